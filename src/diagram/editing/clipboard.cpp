#include "clipboard.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <map>

namespace korvanta {

namespace {

constexpr std::string_view Cabecalho = "korvanta-items 1\n";
constexpr std::string_view Bloco = "[symbol]";
constexpr std::string_view BlocoSegmento = "[segment]";

// Texts keep every character: backslash, line feed and carriage return are
// written as escapes so that one field stays on one line.
std::string escapa(const std::string& s) {
    std::string r;
    for (char c : s) {
        if (c == '\\') r += "\\\\";
        else if (c == '\n') r += "\\n";
        else if (c == '\r') r += "\\r";
        else r += c;
    }
    return r;
}

std::string desescapa(std::string_view s) {
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char c = s[++i];
            r += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        } else {
            r += s[i];
        }
    }
    return r;
}

template <class T>
bool numero(std::string_view s, T& v) {
    long long n = 0;
    const auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (erro != std::errc() || fim != s.data() + s.size()) return false;
    v = static_cast<T>(n);
    return true;
}

bool real(std::string_view s, double& v) {
    const auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), v);
    return erro == std::errc() && fim == s.data() + s.size();
}

std::string textoReal(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

template <class R>
using Leitor = std::function<bool(R&, std::string_view)>;

template <class R, class T>
Leitor<R> campoNumero(T R::*m) {
    return [m](R& o, std::string_view v) { return numero(v, o.*m); };
}

template <class R>
Leitor<R> campoTipo() {
    return [](R& o, std::string_view v) {
        std::int32_t k = 0;
        if (!numero(v, k)) return false;
        o.Objeto = static_cast<TObjeto>(k);
        return true;
    };
}

template <class R>
Leitor<R> campoTexto(std::string R::*m) {
    return [m](R& o, std::string_view v) {
        o.*m = desescapa(v);
        return true;
    };
}

const std::map<std::string_view, Leitor<TDadoObjeto>>& leitores() {
    using O = TDadoObjeto;
    static const std::map<std::string_view, Leitor<O>> m = {
        {"Objeto", campoTipo<O>()},
        {"Funcao", campoNumero(&O::Funcao)},
        {"Nivel", campoNumero(&O::Nivel)},
        {"Pai", campoNumero(&O::Pai)},
        {"PaginaFilhos", campoNumero(&O::PaginaFilhos)},
        {"Valor", campoNumero(&O::Valor)},
        {"Tamanho", campoNumero(&O::Tamanho)},
        {"Visivel", campoNumero(&O::Visivel)},
        {"PosX", campoNumero(&O::PosX)},
        {"PosY", campoNumero(&O::PosY)},
        {"FillColor", campoNumero(&O::FillColor)},
        {"LineColor", campoNumero(&O::LineColor)},
        {"FontColor", campoNumero(&O::FontColor)},
        {"FontStyles", campoNumero(&O::FontStyles)},
        {"DataInicio", [](O& o, std::string_view v) { return real(v, o.DataInicio); }},
        {"DataFim", [](O& o, std::string_view v) { return real(v, o.DataFim); }},
        {"Texto1", campoTexto(&O::Texto1)},
        {"Texto2", campoTexto(&O::Texto2)},
        {"Texto3", campoTexto(&O::Texto3)},
        {"Texto4", campoTexto(&O::Texto4)},
        {"Texto5", campoTexto(&O::Texto5)},
    };
    return m;
}

// `Sequencia` of a segment is the index of the next one among the copied
// segments, -1 for the last of a chain.
const std::map<std::string_view, Leitor<TDadoLink>>& leitoresSegmento() {
    using L = TDadoLink;
    static const std::map<std::string_view, Leitor<L>> m = {
        {"Objeto", campoTipo<L>()},
        {"Funcao", campoNumero(&L::Funcao)},
        {"Sequencia", campoNumero(&L::Sequencia)},
        {"Visivel", campoNumero(&L::Visivel)},
        {"PosX", campoNumero(&L::PosX)},
        {"PosY", campoNumero(&L::PosY)},
        {"PosX2", campoNumero(&L::PosX2)},
        {"PosY2", campoNumero(&L::PosY2)},
        {"FillColor", campoNumero(&L::FillColor)},
        {"LineColor", campoNumero(&L::LineColor)},
        {"FontColor", campoNumero(&L::FontColor)},
        {"FontStyles", campoNumero(&L::FontStyles)},
    };
    return m;
}

}  // namespace

std::string writeItems(const ItemSet& itens) {
    std::string t(Cabecalho);
    const auto campo = [&t](const char* nome, const std::string& valor) {
        t += nome;
        t += '=';
        t += valor;
        t += '\n';
    };
    for (const TDadoObjeto& o : itens.objetos) {
        t += Bloco;
        t += '\n';
        campo("Objeto", std::to_string(static_cast<std::int32_t>(o.Objeto)));
        campo("Funcao", std::to_string(o.Funcao));
        campo("Nivel", std::to_string(o.Nivel));
        campo("Pai", std::to_string(o.Pai));
        campo("PaginaFilhos", std::to_string(o.PaginaFilhos));
        campo("Valor", std::to_string(o.Valor));
        campo("Tamanho", std::to_string(o.Tamanho));
        campo("Visivel", o.Visivel ? "1" : "0");
        campo("PosX", std::to_string(o.PosX));
        campo("PosY", std::to_string(o.PosY));
        campo("FillColor", std::to_string(o.FillColor));
        campo("LineColor", std::to_string(o.LineColor));
        campo("FontColor", std::to_string(o.FontColor));
        campo("FontStyles", std::to_string(o.FontStyles));
        campo("DataInicio", textoReal(o.DataInicio));
        campo("DataFim", textoReal(o.DataFim));
        campo("Texto1", escapa(o.Texto1));
        campo("Texto2", escapa(o.Texto2));
        campo("Texto3", escapa(o.Texto3));
        campo("Texto4", escapa(o.Texto4));
        campo("Texto5", escapa(o.Texto5));
    }
    for (const TDadoLink& l : itens.links) {
        t += BlocoSegmento;
        t += '\n';
        campo("Objeto", std::to_string(static_cast<std::int32_t>(l.Objeto)));
        campo("Funcao", std::to_string(l.Funcao));
        campo("Sequencia", std::to_string(l.Sequencia));
        campo("Visivel", l.Visivel ? "1" : "0");
        campo("PosX", std::to_string(l.PosX));
        campo("PosY", std::to_string(l.PosY));
        campo("PosX2", std::to_string(l.PosX2));
        campo("PosY2", std::to_string(l.PosY2));
        campo("FillColor", std::to_string(l.FillColor));
        campo("LineColor", std::to_string(l.LineColor));
        campo("FontColor", std::to_string(l.FontColor));
        campo("FontStyles", std::to_string(l.FontStyles));
    }
    return t;
}

std::optional<ItemSet> readItems(std::string_view texto) {
    if (texto.substr(0, Cabecalho.size()) != Cabecalho) return std::nullopt;
    texto.remove_prefix(Cabecalho.size());
    ItemSet itens;
    enum class Em { Nada, Simbolo, Segmento, Outro } bloco = Em::Nada;
    while (!texto.empty()) {
        const std::size_t fim = texto.find('\n');
        const std::string_view linha = texto.substr(0, fim);
        texto.remove_prefix(fim == std::string_view::npos ? texto.size() : fim + 1);
        if (linha.empty()) continue;
        if (linha == Bloco) {
            TDadoObjeto o;
            o.Ativo = true;
            itens.objetos.push_back(o);
            bloco = Em::Simbolo;
            continue;
        }
        if (linha == BlocoSegmento) {
            TDadoLink l;
            l.Ativo = true;
            l.Sequencia = -1;
            itens.links.push_back(l);
            bloco = Em::Segmento;
            continue;
        }
        if (linha.front() == '[' && linha.back() == ']') {
            bloco = Em::Outro;  // a kind of record this program does not know
            continue;
        }
        const std::size_t igual = linha.find('=');
        if (igual == std::string_view::npos || bloco == Em::Nada) return std::nullopt;
        const std::string_view nome = linha.substr(0, igual);
        const std::string_view valor = linha.substr(igual + 1);
        if (bloco == Em::Simbolo) {
            const auto leitor = leitores().find(nome);
            if (leitor != leitores().end() && !leitor->second(itens.objetos.back(), valor)) return std::nullopt;
        } else if (bloco == Em::Segmento) {
            const auto leitor = leitoresSegmento().find(nome);
            if (leitor != leitoresSegmento().end() && !leitor->second(itens.links.back(), valor))
                return std::nullopt;
        }
    }
    for (const TDadoObjeto& o : itens.objetos)
        if (o.Objeto < OCONNECTION) return std::nullopt;  // a symbol block holds a symbol
    const auto n = static_cast<std::int16_t>(itens.links.size());
    for (const TDadoLink& l : itens.links)
        if (l.Objeto != OLINE && l.Objeto != OLINK && l.Objeto != OKorvLink) return std::nullopt;
    for (TDadoLink& l : itens.links)
        if (l.Sequencia < 0 || l.Sequencia >= n) l.Sequencia = -1;
    if (itens.empty()) return std::nullopt;
    return itens;
}

namespace {

// The offset `d` corrected so that the span menor … maior, moved by it, lies
// in 0 … limite; the correction is a whole number of grid steps.
int dentro(int d, int menor, int maior, int limite) {
    const auto passos = [](int q) { return (q + 3) / 4 * 4; };  // q ≥ 0, up to a grid step
    if (maior + d > limite) d -= passos(maior + d - limite);
    if (menor + d < 0) d += passos(-(menor + d));
    return d;
}

}  // namespace

Selection pasteItems(TProjeto& projeto, const ItemSet& itens, std::int16_t pagina, std::optional<GridPoint> em,
                     const GridBounds& limites) {
    Selection novos;
    if (itens.empty()) return novos;
    int dx = 4, dy = 4;
    if (em) {
        const GridPoint origem = !itens.objetos.empty()
                                     ? GridPoint{itens.objetos.front().PosX, itens.objetos.front().PosY}
                                     : GridPoint{itens.links.front().PosX, itens.links.front().PosY};
        dx = em->x - origem.x;
        dy = em->y - origem.y;
    }
    PositionSpan span;
    for (const TDadoObjeto& o : itens.objetos) span.add(o.PosX, o.PosY);
    for (const TDadoLink& l : itens.links) span.add(l);
    dx = dentro(dx, span.minX, span.maxX, limites.maxX);
    dy = dentro(dy, span.minY, span.maxY, limites.maxY);
    const auto soma = [](std::int16_t p, int d) {
        return static_cast<std::int16_t>(std::clamp(p + d, -32768, 32767));
    };
    for (TDadoObjeto o : itens.objetos) {
        o.ID = 0;
        o.Ativo = true;
        o.Pagina = pagina;
        o.PosX = soma(o.PosX, dx);
        o.PosY = soma(o.PosY, dy);
        novos.objetos.push_back(projeto.DadoObjeto.size());
        projeto.DadoObjeto.push_back(o);
    }
    const std::size_t primeiro = projeto.DadoLink.size();
    for (TDadoLink l : itens.links) {
        l.ID = 0;
        l.Ativo = true;
        l.Pagina = pagina;
        l.PosicaoTop = false;
        l.PosX = soma(l.PosX, dx);
        l.PosY = soma(l.PosY, dy);
        l.PosX2 = soma(l.PosX2, dx);
        l.PosY2 = soma(l.PosY2, dy);
        if (l.Sequencia >= 0) l.Sequencia = static_cast<std::int16_t>(primeiro + static_cast<std::size_t>(l.Sequencia));
        novos.links.push_back(projeto.DadoLink.size());
        projeto.DadoLink.push_back(l);
    }
    return novos;
}

}  // namespace korvanta
