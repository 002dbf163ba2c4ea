#include "clipboard.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <map>

namespace korvanta {

namespace {

constexpr std::string_view Cabecalho = "korvanta-items 1\n";
constexpr std::string_view Bloco = "[symbol]";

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

using Leitor = std::function<bool(TDadoObjeto&, std::string_view)>;

template <class T>
Leitor campoNumero(T TDadoObjeto::*m) {
    return [m](TDadoObjeto& o, std::string_view v) { return numero(v, o.*m); };
}

const std::map<std::string_view, Leitor>& leitores() {
    static const std::map<std::string_view, Leitor> m = {
        {"Objeto", [](TDadoObjeto& o, std::string_view v) {
             std::int32_t k = 0;
             if (!numero(v, k)) return false;
             o.Objeto = static_cast<TObjeto>(k);
             return true;
         }},
        {"Funcao", campoNumero(&TDadoObjeto::Funcao)},
        {"Nivel", campoNumero(&TDadoObjeto::Nivel)},
        {"Pai", campoNumero(&TDadoObjeto::Pai)},
        {"PaginaFilhos", campoNumero(&TDadoObjeto::PaginaFilhos)},
        {"Valor", campoNumero(&TDadoObjeto::Valor)},
        {"Tamanho", campoNumero(&TDadoObjeto::Tamanho)},
        {"Visivel", campoNumero(&TDadoObjeto::Visivel)},
        {"PosX", campoNumero(&TDadoObjeto::PosX)},
        {"PosY", campoNumero(&TDadoObjeto::PosY)},
        {"FillColor", campoNumero(&TDadoObjeto::FillColor)},
        {"LineColor", campoNumero(&TDadoObjeto::LineColor)},
        {"FontColor", campoNumero(&TDadoObjeto::FontColor)},
        {"FontStyles", campoNumero(&TDadoObjeto::FontStyles)},
        {"DataInicio", [](TDadoObjeto& o, std::string_view v) { return real(v, o.DataInicio); }},
        {"DataFim", [](TDadoObjeto& o, std::string_view v) { return real(v, o.DataFim); }},
        {"Texto1", [](TDadoObjeto& o, std::string_view v) { o.Texto1 = desescapa(v); return true; }},
        {"Texto2", [](TDadoObjeto& o, std::string_view v) { o.Texto2 = desescapa(v); return true; }},
        {"Texto3", [](TDadoObjeto& o, std::string_view v) { o.Texto3 = desescapa(v); return true; }},
        {"Texto4", [](TDadoObjeto& o, std::string_view v) { o.Texto4 = desescapa(v); return true; }},
        {"Texto5", [](TDadoObjeto& o, std::string_view v) { o.Texto5 = desescapa(v); return true; }},
    };
    return m;
}

}  // namespace

std::string writeSymbols(const std::vector<TDadoObjeto>& objetos) {
    std::string t(Cabecalho);
    const auto campo = [&t](const char* nome, const std::string& valor) {
        t += nome;
        t += '=';
        t += valor;
        t += '\n';
    };
    for (const TDadoObjeto& o : objetos) {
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
    return t;
}

std::optional<std::vector<TDadoObjeto>> readSymbols(std::string_view texto) {
    if (texto.substr(0, Cabecalho.size()) != Cabecalho) return std::nullopt;
    texto.remove_prefix(Cabecalho.size());
    std::vector<TDadoObjeto> objetos;
    while (!texto.empty()) {
        const std::size_t fim = texto.find('\n');
        const std::string_view linha = texto.substr(0, fim);
        texto.remove_prefix(fim == std::string_view::npos ? texto.size() : fim + 1);
        if (linha.empty()) continue;
        if (linha == Bloco) {
            TDadoObjeto o;
            o.Ativo = true;
            objetos.push_back(o);
            continue;
        }
        const std::size_t igual = linha.find('=');
        if (igual == std::string_view::npos || objetos.empty()) return std::nullopt;
        const auto leitor = leitores().find(linha.substr(0, igual));
        if (leitor == leitores().end()) continue;  // a field this program does not know
        if (!leitor->second(objetos.back(), linha.substr(igual + 1))) return std::nullopt;
    }
    for (const TDadoObjeto& o : objetos)
        if (o.Objeto < OCONNECTION) return std::nullopt;  // only symbols travel
    if (objetos.empty()) return std::nullopt;
    return objetos;
}

std::size_t pasteSymbols(TProjeto& projeto, const std::vector<TDadoObjeto>& objetos, std::int16_t pagina,
                           std::optional<GridPoint> em) {
    const std::size_t primeiro = projeto.DadoObjeto.size();
    if (objetos.empty()) return primeiro;
    const int dx = em ? em->x - objetos.front().PosX : 4;
    const int dy = em ? em->y - objetos.front().PosY : 4;
    for (TDadoObjeto o : objetos) {
        o.ID = 0;
        o.Ativo = true;
        o.Pagina = pagina;
        o.PosX = static_cast<std::int16_t>(o.PosX + dx);
        o.PosY = static_cast<std::int16_t>(o.PosY + dy);
        projeto.DadoObjeto.push_back(o);
    }
    return primeiro;
}

}  // namespace korvanta
