#include "arrange.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>

namespace korvanta {

namespace {

// The active selected symbols, in index order.
std::vector<std::size_t> activeSymbols(const TProjeto& projeto, const Selection& s) {
    std::vector<std::size_t> r;
    for (std::size_t i : s.objetos)
        if (i < projeto.DadoObjeto.size() && projeto.DadoObjeto[i].Ativo) r.push_back(i);
    return r;
}

// Grid points (4 quarter steps) when every symbol's centre along the axis is
// on one, else quarter points.
int latticeStep(const TProjeto& projeto, const std::vector<std::size_t>& simbolos, bool horizontal) {
    for (std::size_t i : simbolos) {
        const TDadoObjeto& o = projeto.DadoObjeto[i];
        if ((horizontal ? o.PosX : o.PosY) % 4 != 0) return 1;
    }
    return 4;
}

std::int16_t onLattice(double centro, int passo) {
    const long v = static_cast<long>(FnArredonda(centro / passo)) * passo;
    return static_cast<std::int16_t>(std::clamp<long>(v, std::numeric_limits<std::int16_t>::min(),
                                                      std::numeric_limits<std::int16_t>::max()));
}

// The ends of the active segments of a page, by x, to find those touching a
// symbol without trying every segment on each.
class PageEnds {
public:
    PageEnds(const TProjeto& projeto, std::int16_t pagina) {
        const auto& links = projeto.DadoLink;
        for (std::size_t i = 0; i < links.size(); ++i) {
            const TDadoLink& l = links[i];
            if (!l.Ativo || l.Pagina != pagina) continue;
            ends_.push_back({i, true, {l.PosX, l.PosY}});
            ends_.push_back({i, false, {l.PosX2, l.PosY2}});
        }
        std::stable_sort(ends_.begin(), ends_.end(),
                         [](const SegmentEnd& a, const SegmentEnd& b) { return a.at.x < b.at.x; });
    }
    // In the order `endsTouching` gives them: by segment, start first.
    std::vector<SegmentEnd> touching(const TDadoObjeto& o) const {
        const QuarterBox b = symbolBox(o);
        auto it = std::lower_bound(ends_.begin(), ends_.end(), b.left - 1,
                                   [](const SegmentEnd& e, double x) { return e.at.x < x; });
        std::vector<SegmentEnd> r;
        for (; it != ends_.end() && it->at.x <= b.right + 1; ++it)
            if (touchesSymbol(o, it->at.x, it->at.y)) r.push_back(*it);
        std::sort(r.begin(), r.end(), [](const SegmentEnd& a, const SegmentEnd& b) {
            return a.link != b.link ? a.link < b.link : a.start > b.start;
        });
        return r;
    }

private:
    std::vector<SegmentEnd> ends_;
};

struct Placement {
    std::size_t simbolo;
    std::int16_t x, y;
};

// Puts each symbol at its new centre. The ends touching each are found
// before anything moves; an end touching two moved symbols goes with the
// first, since `moveEnds` leaves an end that was moved already.
bool place(TProjeto& projeto, const std::vector<Placement>& lugares) {
    std::map<std::int16_t, PageEnds> porPagina;
    std::vector<std::vector<SegmentEnd>> seguem;
    bool mudou = false;
    for (const Placement& p : lugares) {
        const TDadoObjeto& o = projeto.DadoObjeto[p.simbolo];
        const bool move = p.x != o.PosX || p.y != o.PosY;
        mudou |= move;
        if (!move) {
            seguem.emplace_back();
            continue;
        }
        auto pagina = porPagina.find(o.Pagina);
        if (pagina == porPagina.end()) pagina = porPagina.emplace(o.Pagina, PageEnds(projeto, o.Pagina)).first;
        seguem.push_back(pagina->second.touching(o));
    }
    for (std::size_t k = 0; k < lugares.size(); ++k) {
        TDadoObjeto& o = projeto.DadoObjeto[lugares[k].simbolo];
        const int dx = lugares[k].x - o.PosX, dy = lugares[k].y - o.PosY;
        o.PosX = lugares[k].x;
        o.PosY = lugares[k].y;
        moveEnds(projeto.DadoLink, seguem[k], dx, dy);
    }
    return mudou;
}

// How far the outline reaches from the centre towards the lower and the
// higher positions of the axis.
std::pair<double, double> reach(const TDadoObjeto& o, bool horizontal) {
    const QuarterBox b = symbolBox(o);
    return horizontal ? std::pair{o.PosX - b.left, b.right - o.PosX} : std::pair{o.PosY - b.top, b.bottom - o.PosY};
}

double centre(const TDadoObjeto& o, bool horizontal) { return horizontal ? o.PosX : o.PosY; }

}  // namespace

bool alignSymbols(TProjeto& projeto, const Selection& s, Alignment a) {
    const std::vector<std::size_t> simbolos = activeSymbols(projeto, s);
    if (simbolos.size() < 2) return false;
    const bool horizontal = a == Alignment::Left || a == Alignment::Centre || a == Alignment::Right;
    double menor = std::numeric_limits<double>::max(), maior = std::numeric_limits<double>::lowest();
    for (std::size_t i : simbolos) {
        const TDadoObjeto& o = projeto.DadoObjeto[i];
        const auto [antes, depois] = reach(o, horizontal);
        menor = std::min(menor, centre(o, horizontal) - antes);
        maior = std::max(maior, centre(o, horizontal) + depois);
    }
    const int passo = latticeStep(projeto, simbolos, horizontal);
    std::vector<Placement> lugares;
    for (std::size_t i : simbolos) {
        const TDadoObjeto& o = projeto.DadoObjeto[i];
        const auto [antes, depois] = reach(o, horizontal);
        double c = 0;
        switch (a) {
        case Alignment::Left: case Alignment::Top: c = menor + antes; break;
        case Alignment::Right: case Alignment::Bottom: c = maior - depois; break;
        case Alignment::Centre: case Alignment::Middle: c = (menor + maior) / 2 + (antes - depois) / 2; break;
        }
        const std::int16_t v = onLattice(c, passo);
        lugares.push_back({i, horizontal ? v : o.PosX, horizontal ? o.PosY : v});
    }
    return place(projeto, lugares);
}

bool distributeSymbols(TProjeto& projeto, const Selection& s, Axis axis) {
    std::vector<std::size_t> simbolos = activeSymbols(projeto, s);
    if (simbolos.size() < 3) return false;
    const bool horizontal = axis == Axis::Horizontal;
    // Index order first, so that a stable sort leaves ties in array order.
    std::stable_sort(simbolos.begin(), simbolos.end(), [&](std::size_t a, std::size_t b) {
        return centre(projeto.DadoObjeto[a], horizontal) < centre(projeto.DadoObjeto[b], horizontal);
    });
    const TDadoObjeto& primeiro = projeto.DadoObjeto[simbolos.front()];
    const TDadoObjeto& ultimo = projeto.DadoObjeto[simbolos.back()];
    const double inicio = centre(primeiro, horizontal) - reach(primeiro, horizontal).first;
    const double fim = centre(ultimo, horizontal) + reach(ultimo, horizontal).second;
    double larguras = 0;
    for (std::size_t i : simbolos) {
        const auto [antes, depois] = reach(projeto.DadoObjeto[i], horizontal);
        larguras += antes + depois;
    }
    const double vao = (fim - inicio - larguras) / static_cast<double>(simbolos.size() - 1);
    const int passo = latticeStep(projeto, simbolos, horizontal);
    std::vector<Placement> lugares;
    double borda = inicio;  // the lower edge of the next outline, kept exact
    for (std::size_t k = 0; k < simbolos.size(); ++k) {
        const TDadoObjeto& o = projeto.DadoObjeto[simbolos[k]];
        const auto [antes, depois] = reach(o, horizontal);
        // The two ends stay exactly where they are.
        const bool extremo = k == 0 || k + 1 == simbolos.size();
        const std::int16_t v =
            extremo ? static_cast<std::int16_t>(centre(o, horizontal)) : onLattice(borda + antes, passo);
        lugares.push_back({simbolos[k], horizontal ? v : o.PosX, horizontal ? o.PosY : v});
        borda += antes + depois + vao;
    }
    return place(projeto, lugares);
}

namespace {

// Moves the selected symbols to one end of the array; see bringToFront.
bool reorder(TProjeto& projeto, Selection& s, bool frente, std::vector<std::size_t>* lugares) {
    auto& objetos = projeto.DadoObjeto;
    const std::vector<std::size_t> movidos = activeSymbols(projeto, s);
    if (movidos.empty()) return false;
    std::vector<bool> movido(objetos.size(), false);
    for (std::size_t i : movidos) movido[i] = true;
    // Nothing to do when, on each page, no other active symbol lies on the
    // far side of a moved one.
    std::map<std::int16_t, std::size_t> limite;  // per page: the last (first) moved one
    for (std::size_t i : movidos) {
        auto [it, novo] = limite.emplace(objetos[i].Pagina, i);
        if (!novo) it->second = frente ? std::min(it->second, i) : std::max(it->second, i);
    }
    bool mudaAlgo = false;
    for (std::size_t i = 0; i < objetos.size() && !mudaAlgo; ++i) {
        const TDadoObjeto& o = objetos[i];
        const auto l = limite.find(o.Pagina);
        if (!o.Ativo || movido[i] || l == limite.end()) continue;
        mudaAlgo = frente ? i > l->second : i < l->second;
    }
    if (!mudaAlgo) return false;

    std::vector<std::size_t> ordem;  // the new array, as old indices
    ordem.reserve(objetos.size());
    const auto junta = [&](bool dosMovidos) {
        for (std::size_t i = 0; i < objetos.size(); ++i)
            if (movido[i] == dosMovidos) ordem.push_back(i);
    };
    junta(!frente);
    junta(frente);
    std::vector<TDadoObjeto> novos;
    novos.reserve(objetos.size());
    std::vector<std::size_t> onde(objetos.size());
    for (std::size_t k = 0; k < ordem.size(); ++k) {
        novos.push_back(std::move(objetos[ordem[k]]));
        onde[ordem[k]] = k;
    }
    objetos = std::move(novos);
    for (std::size_t& i : s.objetos)
        if (i < onde.size()) i = onde[i];
    std::sort(s.objetos.begin(), s.objetos.end());
    if (lugares) *lugares = std::move(onde);
    return true;
}

}  // namespace

bool bringToFront(TProjeto& projeto, Selection& s, std::vector<std::size_t>* lugares) {
    return reorder(projeto, s, true, lugares);
}

bool sendToBack(TProjeto& projeto, Selection& s, std::vector<std::size_t>* lugares) {
    return reorder(projeto, s, false, lugares);
}

bool levelsForDrawingOrder(std::vector<TDadoObjeto>& objetos) {
    // The ids the save will give: records without one follow every other.
    std::int64_t maior = 0;
    for (const TDadoObjeto& o : objetos) maior = std::max<std::int64_t>(maior, o.ID);
    std::map<std::int16_t, std::vector<std::size_t>> paginas;
    std::vector<std::int64_t> id(objetos.size());
    for (std::size_t i = 0; i < objetos.size(); ++i) {
        const TDadoObjeto& o = objetos[i];
        if (!o.Ativo || o.ID < 0) continue;  // neither has a row after the save
        id[i] = o.ID > 0 ? o.ID : ++maior;
        paginas[o.Pagina].push_back(i);
    }
    bool mudou = false;
    for (auto& [pagina, lista] : paginas) {
        const auto chave = [&](std::size_t i) { return std::pair{objetos[i].Nivel, id[i]}; };
        const bool emOrdem = std::is_sorted(lista.begin(), lista.end(),
                                            [&](std::size_t a, std::size_t b) { return chave(a) < chave(b); });
        if (emOrdem) continue;
        std::int16_t nivel = 0;
        for (std::size_t i : lista) {
            mudou |= objetos[i].Nivel != nivel;
            objetos[i].Nivel = nivel;
            if (nivel < std::numeric_limits<std::int16_t>::max()) ++nivel;
        }
    }
    return mudou;
}

void orderByLevel(std::vector<TDadoObjeto>& objetos) {
    std::stable_sort(objetos.begin(), objetos.end(),
                     [](const TDadoObjeto& a, const TDadoObjeto& b) { return a.Nivel < b.Nivel; });
}

}  // namespace korvanta
