/*
 * Turns a set of symbols and segments into line-based text and back, and adds such a set to a
 * project page. Writing and reading are both driven by the field tables from `FnTabelaRegistro`,
 * so a field marked `copiado` there travels without a change here. Reading gives either a whole
 * set or nothing. In a set, a segment's `Sequencia` is an index into the set's own links, and
 * `pasteItems` turns it into an index of the project's array.
 */
#include "clipboard.h"

#include "registros.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <type_traits>
#include <variant>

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

// Undoes `escapa` from left to right, taking a backslash and its follower as a pair: an escaped
// backslash followed by `n` gives a backslash and an `n`, not a line feed. An unknown escape gives
// its second character, and a lone backslash at the end is kept.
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

// The end check makes the number fill the whole text, so `12x`, an empty value or a leading space
// fails; `v` is written only on success.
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

// 17 significant digits are enough for a double to read back as the same value.
std::string textoReal(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// A field as the text gives it: numbers in decimal (kinds by their number),
// date-times with every digit they hold, texts escaped.
template <class R>
std::string valorDe(const R& r, const TCampoRegistro<R>& c) {
    return std::visit(
        [&](auto m) -> std::string {
            const auto& v = r.*m;
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) return escapa(v);
            else if constexpr (std::is_same_v<V, double>) return textoReal(v);
            else if constexpr (std::is_same_v<V, bool>) return v ? "1" : "0";
            else if constexpr (std::is_enum_v<V>) return std::to_string(static_cast<std::int32_t>(v));
            else return std::to_string(v);
        },
        c.membro);
}

// False when the text is no value of the field's kind.
template <class R>
bool leValor(R& r, const TCampoRegistro<R>& c, std::string_view texto) {
    return std::visit(
        [&](auto m) {
            auto& v = r.*m;
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                v = desescapa(texto);
                return true;
            } else if constexpr (std::is_same_v<V, double>) {
                return real(texto, v);
            } else if constexpr (std::is_enum_v<V>) {
                std::int32_t k = 0;
                if (!numero(texto, k)) return false;
                v = static_cast<V>(k);
                return true;
            } else {
                // Integers and bools share this path; a bool turns true for any number but zero.
                return numero(texto, v);
            }
        },
        c.membro);
}

// The fields the clipboard carries of a record, by name.
template <class R>
const std::map<std::string_view, const TCampoRegistro<R>*>& copiados() {
    // Built once for each record type. The map points into the field table instead of copying it,
    // so the table's entries must stay in place.
    static const auto m = [] {
        std::map<std::string_view, const TCampoRegistro<R>*> porNome;
        for (const TCampoRegistro<R>& c : FnTabelaRegistro<R>().campos)
            if (c.copiado) porNome.emplace(c.nome, &c);
        return porNome;
    }();
    return m;
}

template <class R>
void escreveBloco(std::string& t, std::string_view bloco, const R& r) {
    t += bloco;
    t += '\n';
    for (const TCampoRegistro<R>& c : FnTabelaRegistro<R>().campos) {
        if (!c.copiado) continue;
        t += c.nome;
        t += '=';
        t += valorDe(r, c);
        t += '\n';
    }
}

// Reads `nome=valor` into r; a field the clipboard does not carry, or one of
// a later program, is passed over.
template <class R>
bool leCampo(R& r, std::string_view nome, std::string_view valor) {
    const auto& campos = copiados<R>();
    const auto c = campos.find(nome);
    // An unknown name counts as success; only a known field with a malformed value fails.
    return c == campos.end() || leValor(r, *c->second, valor);
}

}  // namespace

std::string writeItems(const ItemSet& itens) {
    std::string t(Cabecalho);
    for (const TDadoObjeto& o : itens.objetos) escreveBloco(t, Bloco, o);
    for (const TDadoLink& l : itens.links) escreveBloco(t, BlocoSegmento, l);
    return t;
}

std::optional<ItemSet> readItems(std::string_view texto) {
    if (texto.substr(0, Cabecalho.size()) != Cabecalho) return std::nullopt;
    texto.remove_prefix(Cabecalho.size());
    ItemSet itens;
    // The block whose fields are being read; they go into the last record pushed to the matching
    // list.
    enum class Em { Nada, Simbolo, Segmento, Outro } bloco = Em::Nada;
    while (!texto.empty()) {
        const std::size_t fim = texto.find('\n');
        // Without a final line feed `fim` is npos, and the rest of the text is taken as the last
        // line.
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
            // Set before the fields are read, so a segment whose text gives no `Sequencia` ends
            // its chain instead of linking to some index.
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
        // The first `=` splits the line, so a text value may itself contain that character.
        const std::size_t igual = linha.find('=');
        if (igual == std::string_view::npos || bloco == Em::Nada) return std::nullopt;
        const std::string_view nome = linha.substr(0, igual);
        const std::string_view valor = linha.substr(igual + 1);
        if (bloco == Em::Simbolo && !leCampo(itens.objetos.back(), nome, valor)) return std::nullopt;
        if (bloco == Em::Segmento && !leCampo(itens.links.back(), nome, valor)) return std::nullopt;
    }
    // Kinds are checked after the whole text is read, since a block may give its fields in any
    // order or leave the kind out.
    for (const TDadoObjeto& o : itens.objetos)
        if (o.Objeto < OCONNECTION) return std::nullopt;  // a symbol block holds a symbol
    const auto n = static_cast<std::int16_t>(itens.links.size());
    for (const TDadoLink& l : itens.links)
        if (l.Objeto != OLINE && l.Objeto != OLINK && l.Objeto != OKorvLink) return std::nullopt;
    // A link that leads outside the set is cut: with two segments, 0 and 1 stay while 2 becomes
    // -1. Pasting relies on this to add its base without a further check.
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

// Appends copies of the items to the project and returns their new indices as a selection. One
// offset moves the whole set, so the items keep their places relative to each other.
Selection pasteItems(TProjeto& projeto, const ItemSet& itens, std::int16_t pagina, std::optional<GridPoint> em,
                     const GridBounds& limites) {
    Selection novos;
    if (itens.empty()) return novos;
    // Without a target point the copies land one grid step right and down from their stored
    // positions.
    int dx = 4, dy = 4;
    if (em) {
        // The point `em` is where the first symbol goes, or the first segment's start when there
        // are no symbols; the set is not empty, so one of them exists.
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
        // An id of 0 marks a record that has none yet, so the copy does not share the id of its
        // source.
        o.ID = 0;
        o.Ativo = true;
        o.Pagina = pagina;
        o.PosX = soma(o.PosX, dx);
        o.PosY = soma(o.PosY, dy);
        novos.objetos.push_back(projeto.DadoObjeto.size());
        projeto.DadoObjeto.push_back(o);
    }
    // Taken before the first segment is appended, as the base for the links: with 10 segments
    // already in the project, a set's link to 1 becomes 11.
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
        // Negative values are left alone, so the end of a chain stays an end.
        if (l.Sequencia >= 0) l.Sequencia = static_cast<std::int16_t>(primeiro + static_cast<std::size_t>(l.Sequencia));
        novos.links.push_back(projeto.DadoLink.size());
        projeto.DadoLink.push_back(l);
    }
    return novos;
}

}  // namespace korvanta
