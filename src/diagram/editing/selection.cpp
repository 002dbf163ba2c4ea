/*
 * Finds, moves, removes and copies the symbols and link segments of a page, working on array
 * indices held in a selection. Symbol outlines come from one table of reaches, and every hit test,
 * box and glue search rests on it. A move runs in two stages: the unselected ends that must come
 * along are gathered with their present positions, then items and ends are shifted by the same
 * offset. The index lists of a selection must stay ascending and free of duplicates, because
 * lookups are binary searches. Removal only clears `Ativo`, so indices held elsewhere, `Sequencia`
 * among them, keep their meaning.
 */
#include "selection.h"

#include "catalogo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace korvanta {

namespace {

// The sign is tested before the cast, since a `Sequencia` of -1 would otherwise become a huge
// unsigned index.
bool valido(int i, std::size_t n) { return i >= 0 && static_cast<std::size_t>(i) < n; }

// How far each symbol kind's outline reaches from its centre, in hundredths
// of its half-size: left, top, right, bottom. These are the extremes of the
// shapes the renderers draw; the text symbol, which draws only its caption
// above the centre, takes a box of that line's place. The kinds of the kind
// table take theirs from their drawing steps.
struct Alcance {
    int left, top, right, bottom;
};

// The cases listed here win over the kind table; a kind found in neither place, and not reported
// as unknown, gets the full square of its half-size.
Alcance alcance(TObjeto k) {
    switch (k) {
    case OCONNECTION: return {25, 25, 25, 25};
    case OEVENT: case OSIMPLE: case OCOMPLEX: case ODECISION: case OCARD: case OREFERENCE:
        return {100, 75, 100, 75};
    case OTERMINATOR: case OELLIPSE: case OINOUT: case ODISPLAY: case ODATABASE: case ODELAY:
    case OTRANSMISSION:
        return {100, 50, 100, 50};
    case OMANUALIN: return {100, 75, 100, 50};
    case ODOCUMENT: return {100, 50, 100, 65};
    case OTEXT: return {100, 50, 100, 0};
    case OCONTACTNA: case OCOILNA: return {100, 25, 100, 25};
    case OCONTACTNF: case OCOILNF: return {100, 33, 100, 33};
    case OCOMPUTER: return {75, 50, 75, 75};
    case OSERVER: return {100, 100, 100, 75};
    case OTERMINAL: return {75, 75, 75, 75};
    case OCONTROLLER: case OSENSORAMPLIFIER: return {100, 75, 100, 75};
    case OKorvProcess: return {75, 100, 75, 100};
    case OVIBRATIONSENSOR: case OENERGYSENSOR: return {50, 50, 50, 50};
    case ORUNNINGMACHINE: return {100, 50, 100, 100};
    case OBOILER: return {50, 100, 50, 100};
    case OWORKBENCH: return {75, 100, 100, 100};
    default: break;
    }
    if (const TTipoSimbolo* t = FnTipoCatalogo(k)) {
        const TAlcance a = FnAlcanceCatalogo(*t);
        return {a.left, a.top, a.right, a.bottom};
    }
    if (FnTipoDesconhecido(k)) return {100, 75, 100, 75};  // the placeholder box
    return {100, 100, 100, 100};
}

// Positions stay 16-bit: a move never wraps a position around.
std::int16_t soma(std::int16_t p, int d) {
    // The sum is made in `int` and only then clamped, so 32760 + 20 gives 32767 instead of a
    // negative position.
    const int v = std::clamp(p + d, int{std::numeric_limits<std::int16_t>::min()},
                             int{std::numeric_limits<std::int16_t>::max()});
    return static_cast<std::int16_t>(v);
}

// Keeps the list ascending and leaves it alone when the index is already there; `hasObject` and
// `hasLink` depend on both.
void insereOrdenado(std::vector<std::size_t>& v, std::size_t i) {
    const auto p = std::lower_bound(v.begin(), v.end(), i);
    if (p == v.end() || *p != i) v.insert(p, i);
}

// The place found by the search serves both outcomes: the index is erased from it or inserted at
// it, so the order holds either way.
void alterna(std::vector<std::size_t>& v, std::size_t i) {
    const auto p = std::lower_bound(v.begin(), v.end(), i);
    if (p != v.end() && *p == i) v.erase(p);
    else v.insert(p, i);
}

}  // namespace

QuarterBox symbolBox(const TDadoObjeto& o) {
    const Alcance a = alcance(o.Objeto);
    // The half-size is `Tamanho` grid steps, four quarter steps each.
    const double q = 4.0 * o.Tamanho / 100.0;
    // For an `OEVENT` of `Tamanho` 2 at (40, 40), q is 0.08, so the reaches 100 and 75 become 8
    // and 6 quarter steps and the box runs from (32, 34) to (48, 46).
    return {o.PosX - a.left * q, o.PosY - a.top * q, o.PosX + a.right * q, o.PosY + a.bottom * q};
}

bool touchesSymbol(const TDadoObjeto& o, std::int16_t x, std::int16_t y) {
    // Compared in whole numbers, so a point on the outline is never lost to rounding.
    const Alcance a = alcance(o.Objeto);
    // Both sides of the comparison are kept a hundred times larger instead of dividing the reach.
    // With `Tamanho` 2 and a right reach of 100, t is 8 and the limit 800; a point 8 quarter steps
    // to the right gives dx = 800 and still touches.
    const long dx = 100L * (x - o.PosX);
    const long dy = 100L * (y - o.PosY);
    const long t = 4L * o.Tamanho;
    return dx >= -a.left * t && dx <= a.right * t && dy >= -a.top * t && dy <= a.bottom * t;
}

// A segment with both ends on the symbol appears twice, start first. Each entry keeps the position
// at which the end was found, which `moveEnds` later compares.
std::vector<SegmentEnd> endsTouching(const TProjeto& projeto, const TDadoObjeto& o) {
    std::vector<SegmentEnd> ends;
    const auto& links = projeto.DadoLink;
    for (std::size_t i = 0; i < links.size(); ++i) {
        const TDadoLink& l = links[i];
        if (!l.Ativo || l.Pagina != o.Pagina) continue;
        if (touchesSymbol(o, l.PosX, l.PosY)) ends.push_back({i, true, {l.PosX, l.PosY}});
        if (touchesSymbol(o, l.PosX2, l.PosY2)) ends.push_back({i, false, {l.PosX2, l.PosY2}});
    }
    return ends;
}

void moveEnds(std::vector<TDadoLink>& links, const std::vector<SegmentEnd>& ends, int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    for (const SegmentEnd& e : ends) {
        if (e.link >= links.size() || !links[e.link].Ativo) continue;
        TDadoLink& l = links[e.link];
        std::int16_t& x = e.start ? l.PosX : l.PosX2;
        std::int16_t& y = e.start ? l.PosY : l.PosY2;
        // An end that has left its recorded place is not touched. This also makes a repeated entry
        // harmless: once the first one has shifted the end, the second no longer matches.
        if (x != e.at.x || y != e.at.y) continue;
        x = soma(x, dx);
        y = soma(y, dy);
    }
}

bool Selection::hasObject(std::size_t i) const { return std::binary_search(objetos.begin(), objetos.end(), i); }
bool Selection::hasLink(std::size_t i) const { return std::binary_search(links.begin(), links.end(), i); }
void Selection::toggleObject(std::size_t i) { alterna(objetos, i); }
void Selection::toggleLink(std::size_t i) { alterna(links, i); }

// Inserting one by one keeps the lists sorted, and items present in both selections stay single.
void Selection::merge(const Selection& outra) {
    for (std::size_t i : outra.objetos) insereOrdenado(objetos, i);
    for (std::size_t i : outra.links) insereOrdenado(links, i);
}

// A symbol counts by its whole outline and a segment by both of its ends. The arrays are walked
// upwards, so plain `push_back` already gives the sorted lists a selection needs.
Selection itemsInside(const TProjeto& projeto, std::int16_t pagina, const QuarterBox& faixa) {
    Selection s;
    for (std::size_t i = 0; i < projeto.DadoObjeto.size(); ++i) {
        const TDadoObjeto& o = projeto.DadoObjeto[i];
        if (o.Ativo && o.Pagina == pagina && faixa.contains(symbolBox(o))) s.objetos.push_back(i);
    }
    for (std::size_t i = 0; i < projeto.DadoLink.size(); ++i) {
        const TDadoLink& l = projeto.DadoLink[i];
        if (l.Ativo && l.Pagina == pagina && faixa.contains(l.PosX, l.PosY) && faixa.contains(l.PosX2, l.PosY2))
            s.links.push_back(i);
    }
    return s;
}

Selection allItems(const TProjeto& projeto, std::int16_t pagina) {
    // Positions are 16-bit, so a box this wide lets the page and `Ativo` tests alone decide.
    QuarterBox tudo{-1e9, -1e9, 1e9, 1e9};
    return itemsInside(projeto, pagina, tudo);
}

void prune(Selection& s, const TProjeto& projeto) {
    // `erase_if` keeps the order of what remains, so the list needs no sorting afterwards.
    std::erase_if(s.objetos, [&](std::size_t i) {
        return i >= projeto.DadoObjeto.size() || !projeto.DadoObjeto[i].Ativo;
    });
    std::erase_if(s.links, [&](std::size_t i) { return i >= projeto.DadoLink.size() || !projeto.DadoLink[i].Ativo; });
}

GridBounds gridBounds(const GridView& v) {
    constexpr auto maximo = std::numeric_limits<std::int16_t>::max();
    // Without a usable size or grid there is nothing to measure, so the widest 16-bit limit stands
    // in and the division below never sees a zero grid.
    if (v.width <= 0 || v.height <= 0 || v.grid <= 0) return {maximo, maximo};
    // The margins leave whole cells between them.
    const auto celulas = [&](double lado, double margem) {
        // A side of 1000 with margins of 20 and a grid of 10 leaves 96 cells, thus a limit of 384
        // quarter steps. Margins wider than the side give 0, not a negative limit.
        const double n = std::max(0.0, static_cast<double>(FnArredonda((lado - 2 * margem) / v.grid)));
        return static_cast<std::int16_t>(std::min(4.0 * n, double{maximo}));
    };
    return {celulas(v.width, v.marginX), celulas(v.height, v.marginY)};
}

// One offset is worked out for the whole selection, from its extreme positions, so that items keep
// their distances when a border stops them.
GridPoint limitOffset(const TProjeto& projeto, const Selection& s, GridPoint desejado, const GridBounds& b) {
    PositionSpan span;
    for (std::size_t i : s.objetos)
        if (i < projeto.DadoObjeto.size()) span.add(projeto.DadoObjeto[i].PosX, projeto.DadoObjeto[i].PosY);
    for (std::size_t i : s.links)
        if (i < projeto.DadoLink.size()) span.add(projeto.DadoLink[i]);
    if (span.empty()) return {0, 0};
    const auto limita = [](int d, int menor, int maior, int limite) {
        // With positions from 8 to 40 and a limit of 100, the offset may run from -8 to 60, so a
        // wish of 90 becomes 60. Where an item already lies outside, the bound on that side is 0:
        // it may come back but go no farther. The lower bound is never above the upper one, as
        // `clamp` requires.
        const int abaixo = std::min(0, menor) - menor;           // ≤ 0
        const int acima = std::max(int{limite}, maior) - maior;  // ≥ 0
        return static_cast<std::int16_t>(std::clamp(d, abaixo, acima));
    };
    // The axes are limited apart, so a selection held at one border can still slide along it.
    return {limita(desejado.x, span.minX, span.maxX, b.maxX), limita(desejado.y, span.minY, span.maxY, b.maxY)};
}

// Gathers ends of unselected segments only, each once: first those lying on selected symbols, then
// those joined to selected segments in a chain. It must run before positions change, as both
// searches compare places.
std::vector<SegmentEnd> followersOf(const TProjeto& projeto, const Selection& s) {
    const auto& objetos = projeto.DadoObjeto;
    const auto& links = projeto.DadoLink;
    std::vector<SegmentEnd> seguem;
    std::unordered_set<std::uint64_t> vistas;
    const auto junta = [&](const SegmentEnd& e) {
        // A selected segment is shifted whole by `moveItems`; listing its ends here would ask for
        // a second shift.
        if (s.hasLink(e.link)) return;
        // The index sits from bit 33 up, the start flag in bit 32, x and y in the lower halves.
        // Going through `uint16_t` stops a negative coordinate from filling the higher bits with
        // ones.
        const std::uint64_t chave = std::uint64_t{e.link} << 33 | std::uint64_t{e.start} << 32 |
                                    std::uint64_t{std::uint16_t(e.at.x)} << 16 | std::uint16_t(e.at.y);
        if (vistas.insert(chave).second) seguem.push_back(e);
    };

    // The ends touching each selected symbol, in the order of the symbols and
    // then of the segments, as each symbol would find them alone. A symbol
    // is looked for only in the cells of a coarse grid that its outline
    // covers, so a selection of thousands does not try every end on each.
    constexpr int Celula = 32;  // quarter steps
    const auto celula = [](std::int16_t pagina, int cx, int cy) {
        // Cutting cell numbers to 16 bits can at worst bring distant cells together, which adds
        // candidates but no false hits, because `tenta` checks page and outline again.
        return std::uint64_t{std::uint16_t(pagina)} << 32 | std::uint64_t{std::uint16_t(cx)} << 16 | std::uint16_t(cy);
    };
    // Rounds down on both sides of zero: -5 falls in cell -1, where integer division would put it
    // in cell 0 along with 5.
    const auto divide = [](double v) { return static_cast<int>(std::floor(v / Celula)); };
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> porCelula;  // places in s.objetos
    std::vector<std::size_t> enormes;  // symbols of a size no editor gives, tried on every end
    for (std::size_t k = 0; k < s.objetos.size(); ++k) {
        const std::size_t i = s.objetos[k];
        if (i >= objetos.size() || !objetos[i].Ativo) continue;
        const QuarterBox b = symbolBox(objetos[i]);
        const int x0 = divide(b.left), x1 = divide(b.right), y0 = divide(b.top), y1 = divide(b.bottom);
        // A symbol covering 8 by 8 cells still goes into the grid; 9 by 8 makes 72 and sends it to
        // the list tried on every end.
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > 64) {
            enormes.push_back(k);
            continue;
        }
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx) porCelula[celula(objetos[i].Pagina, cx, cy)].push_back(k);
    }
    if (!porCelula.empty() || !enormes.empty()) {
        // The walk below goes by segment, so hits are collected per symbol and joined afterwards
        // to give the order by symbol.
        std::vector<std::vector<SegmentEnd>> tocam(s.objetos.size());
        const auto tenta = [&](std::size_t k, std::size_t j, bool inicio, std::int16_t x, std::int16_t y) {
            const TDadoObjeto& o = objetos[s.objetos[k]];
            if (o.Pagina == links[j].Pagina && touchesSymbol(o, x, y)) tocam[k].push_back({j, inicio, {x, y}});
        };
        for (std::size_t j = 0; j < links.size(); ++j) {
            const TDadoLink& l = links[j];
            if (!l.Ativo) continue;
            // Start before end, the same order `endsTouching` gives.
            for (const bool inicio : {true, false}) {
                const std::int16_t x = inicio ? l.PosX : l.PosX2, y = inicio ? l.PosY : l.PosY2;
                if (const auto c = porCelula.find(celula(l.Pagina, divide(x), divide(y))); c != porCelula.end())
                    for (std::size_t k : c->second) tenta(k, j, inicio, x, y);
                for (std::size_t k : enormes) tenta(k, j, inicio, x, y);
            }
        }
        // An end lying on two selected symbols is in two lists; `junta` keeps the first.
        for (const auto& lista : tocam)
            for (const SegmentEnd& e : lista) junta(e);
    }

    // The segments before each selected one in its chain, all found in one walk.
    std::unordered_map<std::size_t, std::vector<std::size_t>> anteriores;
    // `Sequencia` only points forward, so this builds the reverse map, and only for selected
    // targets. A segment that names itself is left out.
    if (!s.links.empty())
        for (std::size_t j = 0; j < links.size(); ++j)
            if (links[j].Ativo && valido(links[j].Sequencia, links.size()) &&
                static_cast<std::size_t>(links[j].Sequencia) != j && s.hasLink(static_cast<std::size_t>(links[j].Sequencia)))
                anteriores[static_cast<std::size_t>(links[j].Sequencia)].push_back(j);
    for (std::size_t i : s.links) {
        if (i >= links.size() || !links[i].Ativo) continue;
        const TDadoLink& l = links[i];
        if (valido(l.Sequencia, links.size())) {
            const TDadoLink& seguinte = links[static_cast<std::size_t>(l.Sequencia)];
            // A join counts only while the two points coincide; a next segment that starts
            // elsewhere stays where it is.
            if (seguinte.Ativo && seguinte.PosX == l.PosX2 && seguinte.PosY == l.PosY2)
                junta({static_cast<std::size_t>(l.Sequencia), true, {l.PosX2, l.PosY2}});
        }
        if (const auto a = anteriores.find(i); a != anteriores.end())
            for (std::size_t j : a->second)
                if (links[j].PosX2 == l.PosX && links[j].PosY2 == l.PosY) junta({j, false, {l.PosX, l.PosY}});
    }
    return seguem;
}

// Each position is clamped alone, so an offset that passes the 16-bit range would distort the
// group; `limitOffset` gives one that fits the bounds.
void moveItems(TProjeto& projeto, const Selection& s, GridPoint d) {
    if (d.x == 0 && d.y == 0) return;
    // The ends that follow are found before anything moves.
    const std::vector<SegmentEnd> seguem = followersOf(projeto, s);
    for (std::size_t i : s.objetos)
        if (i < projeto.DadoObjeto.size()) {
            TDadoObjeto& o = projeto.DadoObjeto[i];
            o.PosX = soma(o.PosX, d.x);
            o.PosY = soma(o.PosY, d.y);
        }
    for (std::size_t i : s.links)
        if (i < projeto.DadoLink.size()) {
            TDadoLink& l = projeto.DadoLink[i];
            l.PosX = soma(l.PosX, d.x);
            l.PosY = soma(l.PosY, d.y);
            l.PosX2 = soma(l.PosX2, d.x);
            l.PosY2 = soma(l.PosY2, d.y);
        }
    moveEnds(projeto.DadoLink, seguem, d.x, d.y);
}

void removeItems(TProjeto& projeto, const Selection& s) {
    for (std::size_t i : s.objetos)
        if (i < projeto.DadoObjeto.size()) projeto.DadoObjeto[i].Ativo = false;
    auto& links = projeto.DadoLink;
    for (std::size_t i : s.links)
        if (i < links.size()) links[i].Ativo = false;
    // Each segment left whose chain went on into a removed one ends there.
    for (std::size_t j = 0; j < links.size(); ++j) {
        TDadoLink& l = links[j];
        // Only the link into the removed segment is cut; segments after it stay active and keep
        // their own `Sequencia`.
        if (l.Ativo && valido(l.Sequencia, links.size()) && static_cast<std::size_t>(l.Sequencia) != j &&
            s.hasLink(static_cast<std::size_t>(l.Sequencia)))
            l.Sequencia = -1;
    }
}

ItemSet copyItems(const TProjeto& projeto, const Selection& s) {
    ItemSet c;
    for (std::size_t i : s.objetos)
        if (i < projeto.DadoObjeto.size() && projeto.DadoObjeto[i].Ativo) c.objetos.push_back(projeto.DadoObjeto[i]);
    std::vector<std::size_t> tomados;
    for (std::size_t i : s.links)
        if (i < projeto.DadoLink.size() && projeto.DadoLink[i].Ativo) tomados.push_back(i);
    for (std::size_t i : tomados) {
        TDadoLink l = projeto.DadoLink[i];
        // A place in `tomados` is also the place in `c.links`, so joins are renumbered to the
        // copy. With segments 3, 5 and 9 taken, a `Sequencia` of 5 becomes 1, while one of 12
        // becomes -1 and the chain ends there. The search relies on the selection being sorted.
        const auto p = valido(l.Sequencia, projeto.DadoLink.size())
                           ? std::lower_bound(tomados.begin(), tomados.end(), static_cast<std::size_t>(l.Sequencia))
                           : tomados.end();
        l.Sequencia = p != tomados.end() && *p == static_cast<std::size_t>(l.Sequencia)
                          ? static_cast<std::int16_t>(p - tomados.begin())
                          : std::int16_t{-1};
        c.links.push_back(l);
    }
    return c;
}

}  // namespace korvanta
