#include "routing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <queue>
#include <tuple>

namespace korvanta {

namespace {

bool valido(int i, std::size_t n) { return i >= 0 && static_cast<std::size_t>(i) < n; }

// Directions of travel: east, south, west, north (y grows downward).
constexpr std::array<int, 4> kDx{1, 0, -1, 0};
constexpr std::array<int, 4> kDy{0, 1, 0, -1};
int reverse(int d) { return (d + 2) % 4; }
constexpr int kFree = -1;  // a free end: any direction

// What a bend costs, in quarter steps of length: a way with one bend fewer
// may be up to two grid steps longer.
constexpr int kBend = 8;
// Where no way is free, bends cost more than any length: the fewest win.
constexpr int kBendOnly = 1 << 20;
// Grid steps around the two ends that the search looks at, widened in turn
// while it finds no way.
constexpr std::array<int, 3> kMargins{4, 16, 64};

struct Port {
    GridPoint at;
    int outward = kFree;
};

// Where a way may leave or enter a symbol: the middle of each side of its
// outline, on it or the nearest quarter point inside.
std::vector<Port> portsOf(const TDadoObjeto& o) {
    const QuarterBox b = symbolBox(o);
    // The box is exact in hundredths of a quarter step; the small slack
    // keeps a reach of a whole number from flooring one short.
    const auto dentro = [](double d) { return static_cast<int>(std::floor(d + 1e-6)); };
    const int x = o.PosX, y = o.PosY;
    const auto p = [](int px, int py) { return GridPoint{static_cast<std::int16_t>(px), static_cast<std::int16_t>(py)}; };
    return {{p(x + dentro(b.right - x), y), 0},
            {p(x, y + dentro(b.bottom - y)), 1},
            {p(x - dentro(x - b.left), y), 2},
            {p(x, y - dentro(y - b.top)), 3}};
}

// One end of the way: a symbol with its box and ports, or a free point.
struct End {
    int simbolo = -1;
    QuarterBox box;
    std::vector<Port> ports;
};

End endOf(const TProjeto& projeto, int simbolo, GridPoint livre) {
    End e;
    e.simbolo = simbolo;
    if (valido(simbolo, projeto.DadoObjeto.size())) {
        const TDadoObjeto& o = projeto.DadoObjeto[static_cast<std::size_t>(simbolo)];
        e.box = symbolBox(o);
        e.ports = portsOf(o);
    } else {
        e.simbolo = -1;
        e.box = {double(livre.x), double(livre.y), double(livre.x), double(livre.y)};
        e.ports = {{livre, kFree}};
    }
    return e;
}

// A lattice over part of the page: the grid lines, and the lines through
// the ports, so that a way can leave a port off the grid. Edges that cross a
// symbol's outline (edges included) are marked.
class Lattice {
public:
    static constexpr std::uint8_t kOther = 1;  // a third symbol
    static constexpr std::uint8_t kEnd = 2;    // one of the two end symbols
    static constexpr std::uint8_t kStub = 4;   // a port's first step out: an end symbol does not stop it

    Lattice(int x0, int y0, int x1, int y1, const End& a, const End& b) {
        xs_ = lines(x0, x1, a, b, true);
        ys_ = lines(y0, y1, a, b, false);
        nx_ = xs_.size();
        marcas_.assign(nx_ * ys_.size() * 2, 0);
    }

    std::size_t nodes() const { return nx_ * ys_.size(); }
    GridPoint point(std::size_t n) const {
        return {static_cast<std::int16_t>(xs_[n % nx_]), static_cast<std::int16_t>(ys_[n / nx_])};
    }
    // The node at a point, or none.
    int node(GridPoint p) const {
        const auto i = std::lower_bound(xs_.begin(), xs_.end(), p.x);
        const auto j = std::lower_bound(ys_.begin(), ys_.end(), p.y);
        if (i == xs_.end() || *i != p.x || j == ys_.end() || *j != p.y) return -1;
        return static_cast<int>(static_cast<std::size_t>(j - ys_.begin()) * nx_ + static_cast<std::size_t>(i - xs_.begin()));
    }
    // The neighbour of node `n` in direction `d`, or -1 at the edge.
    int step(std::size_t n, int d) const {
        const std::size_t i = n % nx_, j = n / nx_;
        if ((d == 0 && i + 1 >= nx_) || (d == 2 && i == 0) || (d == 1 && j + 1 >= ys_.size()) || (d == 3 && j == 0))
            return -1;
        return static_cast<int>(n) + kDx[static_cast<std::size_t>(d)] +
               kDy[static_cast<std::size_t>(d)] * static_cast<int>(nx_);
    }
    int length(std::size_t n, std::size_t m) const {
        const GridPoint a = point(n), b = point(m);
        return std::abs(a.x - b.x) + std::abs(a.y - b.y);
    }
    // Marks of the edge from `n` in direction `d` (a neighbour exists).
    std::uint8_t marks(std::size_t n, int d) const { return marcas_[edge(n, d)]; }
    void mark(std::size_t n, int d, std::uint8_t marca) { marcas_[edge(n, d)] |= marca; }

    // Marks every edge that meets the closed box: those along a line that
    // crosses the box, from the one that reaches its near side (from the
    // line before it, or spanning it when no line falls inside) to the one
    // that starts inside it.
    void block(const QuarterBox& b, std::uint8_t marca) {
        const auto [i0, i1] = span(xs_, b.left, b.right);
        const auto [j0, j1] = span(ys_, b.top, b.bottom);
        for (std::size_t j = j0; j < j1; ++j)
            for (std::size_t i = i0 > 0 ? i0 - 1 : 0; i < std::min(i1, nx_ - 1); ++i) marcas_[2 * (j * nx_ + i)] |= marca;
        for (std::size_t i = i0; i < i1; ++i)
            for (std::size_t j = j0 > 0 ? j0 - 1 : 0; j < std::min(j1, ys_.size() - 1); ++j)
                marcas_[2 * (j * nx_ + i) + 1] |= marca;
    }

private:
    // Each node owns its edge east (slot 0) and its edge south (slot 1).
    std::size_t edge(std::size_t n, int d) const {
        if (d == 2) n -= 1;
        if (d == 3) n -= nx_;
        return 2 * n + (d == 0 || d == 2 ? 0 : 1);
    }
    // The lines of the lattice: the grid lines from `lo` to `hi` and the
    // lines through the ports of both ends.
    static std::vector<int> lines(int lo, int hi, const End& a, const End& b, bool vertical) {
        std::vector<int> v;
        int c = lo - ((lo % 4) + 4) % 4;  // the grid line at or before `lo`
        if (c < lo) c += 4;
        for (; c <= hi; c += 4) v.push_back(c);
        for (const End* e : {&a, &b})
            for (const Port& p : e->ports) v.push_back(vertical ? p.at.x : p.at.y);
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    }
    // The lines from the first at or after `lo` to the last at or before
    // `hi`, as a half-open range of indices.
    static std::pair<std::size_t, std::size_t> span(const std::vector<int>& v, double lo, double hi) {
        const auto a = std::lower_bound(v.begin(), v.end(), lo, [](int c, double x) { return c < x; });
        const auto b = std::upper_bound(v.begin(), v.end(), hi, [](double x, int c) { return x < c; });
        return {static_cast<std::size_t>(a - v.begin()), static_cast<std::size_t>(std::max(a, b) - v.begin())};
    }

    std::vector<int> xs_, ys_;
    std::size_t nx_ = 0;
    std::vector<std::uint8_t> marcas_;  // two edges a node
};

// The search: shortest by length plus `bend` a bend, from the ports of `a`
// to those of `b`, on edges whose marks pass.
class Search {
public:
    Search(const Lattice& l, int bend, bool ignoreOthers) : l_(l), bend_(bend), ignoreOthers_(ignoreOthers) {}

    // Whether the last run, finding no way, came to the window's edge: a
    // wider window may then hold one.
    bool reachedEdge() const { return reachedEdge_; }

    std::vector<GridPoint> run(const End& a, const End& b) {
        reachedEdge_ = false;
        const std::size_t n = l_.nodes() * 4;
        custo_.assign(n, std::numeric_limits<int>::max());
        veioDe_.assign(n, -1);
        std::vector<int> alvos;
        for (const Port& p : b.ports)
            if (const int k = l_.node(p.at); k >= 0) alvos.push_back(k);
        if (alvos.empty()) return {};
        const auto h = [&](std::size_t node) {
            int melhor = std::numeric_limits<int>::max();
            for (int t : alvos) melhor = std::min(melhor, l_.length(node, static_cast<std::size_t>(t)));
            return melhor;
        };
        using Item = std::tuple<int, int, int>;  // estimate, distance left, state
        std::priority_queue<Item, std::vector<Item>, std::greater<>> fila;
        for (const Port& p : a.ports) {
            const int k = l_.node(p.at);
            if (k < 0) continue;
            for (int d = 0; d < 4; ++d) {
                if (p.outward != kFree && d != p.outward) continue;
                const std::size_t s = static_cast<std::size_t>(k) * 4 + static_cast<std::size_t>(d);
                custo_[s] = 0;
                fila.emplace(h(static_cast<std::size_t>(k)), h(static_cast<std::size_t>(k)), static_cast<int>(s));
            }
        }
        while (!fila.empty()) {
            const auto [f, resto, si] = fila.top();
            fila.pop();
            const auto s = static_cast<std::size_t>(si);
            const std::size_t node = s / 4;
            const int dir = static_cast<int>(s % 4);
            const int g = custo_[s];
            if (f - resto != g) continue;  // a better way reached it since
            if (g > 0 && std::find(alvos.begin(), alvos.end(), static_cast<int>(node)) != alvos.end())
                return path(s);
            for (int d = 0; d < 4; ++d) {
                if (d == reverse(dir)) continue;
                const int m = l_.step(node, d);
                if (m < 0) {
                    reachedEdge_ = true;
                    continue;
                }
                if (!passes(l_.marks(node, d))) continue;
                const int ng = g + l_.length(node, static_cast<std::size_t>(m)) + (d != dir ? bend_ : 0);
                const std::size_t t = static_cast<std::size_t>(m) * 4 + static_cast<std::size_t>(d);
                if (ng >= custo_[t]) continue;
                custo_[t] = ng;
                veioDe_[t] = static_cast<int>(s);
                const int hm = h(static_cast<std::size_t>(m));
                fila.emplace(ng + hm, hm, static_cast<int>(t));
            }
        }
        return {};
    }

private:
    bool passes(std::uint8_t m) const {
        if (!ignoreOthers_ && (m & Lattice::kOther)) return false;
        return !(m & Lattice::kEnd) || (m & Lattice::kStub);
    }
    // The corners of the way that ends in state `s`.
    std::vector<GridPoint> path(std::size_t s) const {
        std::vector<std::size_t> estados;
        for (int e = static_cast<int>(s); e >= 0; e = veioDe_[static_cast<std::size_t>(e)])
            estados.push_back(static_cast<std::size_t>(e));
        std::reverse(estados.begin(), estados.end());
        std::vector<GridPoint> cantos{l_.point(estados.front() / 4)};
        for (std::size_t k = 1; k < estados.size(); ++k) {
            // A corner where the direction changes; the first state's
            // direction is the way out of the port.
            if (k + 1 < estados.size() && estados[k] % 4 == estados[k + 1] % 4) continue;
            cantos.push_back(l_.point(estados[k] / 4));
        }
        return cantos;
    }

    const Lattice& l_;
    int bend_;
    bool ignoreOthers_;
    bool reachedEdge_ = false;
    std::vector<int> custo_;
    std::vector<int> veioDe_;
};

// The window of the search: both ends with `margem` grid steps around,
// within the bounds (what lies beyond them already stays reachable).
struct Window {
    int x0, y0, x1, y1;
    bool operator==(const Window&) const = default;
};
Window windowFor(const End& a, const End& b, int margem, const GridBounds& bounds) {
    const int m = 4 * margem;
    const int left = static_cast<int>(std::floor(std::min(a.box.left, b.box.left)));
    const int top = static_cast<int>(std::floor(std::min(a.box.top, b.box.top)));
    const int right = static_cast<int>(std::ceil(std::max(a.box.right, b.box.right)));
    const int bottom = static_cast<int>(std::ceil(std::max(a.box.bottom, b.box.bottom)));
    return {std::max(left - m, std::min(0, left)), std::max(top - m, std::min(0, top)),
            std::min(right + m, std::max(int{bounds.maxX}, right)),
            std::min(bottom + m, std::max(int{bounds.maxY}, bottom))};
}

Lattice latticeFor(const TProjeto& projeto, std::int16_t pagina, const Window& w, const End& a, const End& b) {
    Lattice l(w.x0, w.y0, w.x1, w.y1, a, b);
    for (std::size_t i = 0; i < projeto.DadoObjeto.size(); ++i) {
        const TDadoObjeto& o = projeto.DadoObjeto[i];
        if (!o.Ativo || o.Pagina != pagina || static_cast<int>(i) == a.simbolo || static_cast<int>(i) == b.simbolo)
            continue;
        const QuarterBox bx = symbolBox(o);
        if (bx.right < w.x0 || bx.left > w.x1 || bx.bottom < w.y0 || bx.top > w.y1) continue;
        l.block(bx, Lattice::kOther);
    }
    for (const End* e : {&a, &b}) {
        if (e->simbolo < 0) continue;
        l.block(e->box, Lattice::kEnd);
        for (const Port& p : e->ports) {
            const int k = l.node(p.at);
            if (k >= 0 && l.step(static_cast<std::size_t>(k), p.outward) >= 0)
                l.mark(static_cast<std::size_t>(k), p.outward, Lattice::kStub);
        }
    }
    return l;
}

// The last resort, when the two outlines leave no way between them: one
// bend from the nearest pair of ports.
std::vector<GridPoint> oneBend(const End& a, const End& b) {
    Port melhorA = a.ports.front(), melhorB = b.ports.front();
    int menor = std::numeric_limits<int>::max();
    for (const Port& p : a.ports)
        for (const Port& q : b.ports)
            if (const int d = std::abs(p.at.x - q.at.x) + std::abs(p.at.y - q.at.y); d < menor) {
                menor = d;
                melhorA = p;
                melhorB = q;
            }
    std::vector<GridPoint> r{melhorA.at};
    if (melhorA.at.x != melhorB.at.x && melhorA.at.y != melhorB.at.y) r.push_back({melhorB.at.x, melhorA.at.y});
    if (!(melhorB.at == melhorA.at)) r.push_back(melhorB.at);
    return r;
}

std::vector<GridPoint> cornersOf(const std::vector<TDadoLink>& links, const std::vector<std::size_t>& segs) {
    std::vector<GridPoint> r;
    if (segs.empty()) return r;
    r.push_back({links[segs.front()].PosX, links[segs.front()].PosY});
    for (std::size_t s : segs) r.push_back({links[s].PosX2, links[s].PosY2});
    return r;
}

}  // namespace

int gluedSymbol(const TProjeto& projeto, std::int16_t pagina, std::int16_t x, std::int16_t y) {
    for (std::size_t i = projeto.DadoObjeto.size(); i-- > 0;) {
        const TDadoObjeto& o = projeto.DadoObjeto[i];
        if (o.Ativo && o.Pagina == pagina && touchesSymbol(o, x, y)) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::size_t> chainThrough(const std::vector<TDadoLink>& links, std::size_t s) {
    if (s >= links.size() || !links[s].Ativo) return {};
    // The segment joined before each: active, leading into it, its end on
    // the start; the first such in index order, as the chain rules take it.
    std::vector<int> antes(links.size(), -1);
    for (std::size_t j = 0; j < links.size(); ++j) {
        const TDadoLink& l = links[j];
        if (!l.Ativo || !valido(l.Sequencia, links.size()) || static_cast<std::size_t>(l.Sequencia) == j) continue;
        const auto k = static_cast<std::size_t>(l.Sequencia);
        if (antes[k] < 0 && links[k].PosX == l.PosX2 && links[k].PosY == l.PosY2) antes[k] = static_cast<int>(j);
    }
    std::vector<bool> visto(links.size(), false);
    std::size_t primeiro = s;
    visto[s] = true;
    while (antes[primeiro] >= 0 && !visto[static_cast<std::size_t>(antes[primeiro])]) {
        primeiro = static_cast<std::size_t>(antes[primeiro]);
        visto[primeiro] = true;
    }
    std::vector<std::size_t> r{primeiro};
    std::fill(visto.begin(), visto.end(), false);
    visto[primeiro] = true;
    for (;;) {
        const TDadoLink& l = links[r.back()];
        if (!valido(l.Sequencia, links.size())) break;
        const auto k = static_cast<std::size_t>(l.Sequencia);
        if (visto[k] || !links[k].Ativo || antes[k] != static_cast<int>(r.back())) break;
        visto[k] = true;
        r.push_back(k);
    }
    return r;
}

GluedChain gluedChain(const TProjeto& projeto, std::size_t s) {
    GluedChain c;
    c.segments = chainThrough(projeto.DadoLink, s);
    if (c.segments.empty()) return c;
    const TDadoLink& primeiro = projeto.DadoLink[c.segments.front()];
    const TDadoLink& ultimo = projeto.DadoLink[c.segments.back()];
    c.from = gluedSymbol(projeto, primeiro.Pagina, primeiro.PosX, primeiro.PosY);
    c.to = gluedSymbol(projeto, ultimo.Pagina, ultimo.PosX2, ultimo.PosY2);
    return c;
}

std::vector<GridPoint> rightAngledRoute(const TProjeto& projeto, const GluedChain& c, const GridBounds& bounds) {
    const auto& links = projeto.DadoLink;
    if (c.segments.empty()) return {};
    const TDadoLink& primeiro = links[c.segments.front()];
    const TDadoLink& ultimo = links[c.segments.back()];
    const End a = endOf(projeto, c.from, {primeiro.PosX, primeiro.PosY});
    const End b = endOf(projeto, c.to, {ultimo.PosX2, ultimo.PosY2});
    if (a.simbolo < 0 && b.simbolo < 0 && a.ports.front().at == b.ports.front().at) return cornersOf(links, c.segments);

    std::optional<Window> anterior;
    for (int margem : kMargins) {
        const Window w = windowFor(a, b, margem, bounds);
        if (anterior && w == *anterior) continue;  // the bounds stopped its growth
        anterior = w;
        const Lattice l = latticeFor(projeto, primeiro.Pagina, w, a, b);
        Search busca(l, kBend, false);
        if (auto r = busca.run(a, b); !r.empty()) return r;
        // When either end is boxed in, a search from it stays inside the
        // box, and no wider window helps.
        if (!busca.reachedEdge()) break;
        busca.run(b, a);
        if (!busca.reachedEdge()) break;
    }
    const Lattice l = latticeFor(projeto, primeiro.Pagina, windowFor(a, b, kMargins.front(), bounds), a, b);
    if (auto r = Search(l, kBendOnly, true).run(a, b); !r.empty()) return r;
    return oneBend(a, b);
}

void layChain(TProjeto& projeto, GluedChain& c, const std::vector<GridPoint>& corners) {
    auto& links = projeto.DadoLink;
    if (c.segments.empty() || corners.size() < 2) return;
    const std::size_t precisa = corners.size() - 1;
    const std::size_t ultimo = c.segments.back();
    // The records of the new chain: the old ones but the last in order, new
    // ones after them, the last one last.
    std::vector<std::size_t> registros(c.segments.begin(), c.segments.end() - 1);
    const TDadoLink modelo = links[c.segments.front()];
    std::vector<std::size_t> sobras;
    if (registros.size() > precisa - 1) {
        sobras.assign(registros.begin() + static_cast<std::ptrdiff_t>(precisa - 1), registros.end());
        registros.resize(precisa - 1);
    }
    while (registros.size() < precisa - 1) {
        TDadoLink novo = modelo;
        novo.ID = 0;
        novo.Objeto = OLINE;
        novo.Funcao = 0;  // the chain's style lives on its last segment alone
        novo.Ativo = true;
        links.push_back(novo);
        registros.push_back(links.size() - 1);
    }
    registros.push_back(ultimo);
    // Segments that led into the old first one lead into the new first one.
    if (registros.front() != c.segments.front())
        for (std::size_t j = 0; j < links.size(); ++j)
            if (links[j].Ativo && links[j].Sequencia == static_cast<std::int16_t>(c.segments.front()) &&
                std::find(c.segments.begin(), c.segments.end(), j) == c.segments.end())
                links[j].Sequencia = static_cast<std::int16_t>(registros.front());
    for (std::size_t k = 0; k < registros.size(); ++k) {
        TDadoLink& l = links[registros[k]];
        l.PosX = corners[k].x;
        l.PosY = corners[k].y;
        l.PosX2 = corners[k + 1].x;
        l.PosY2 = corners[k + 1].y;
        if (k + 1 < registros.size()) l.Sequencia = static_cast<std::int16_t>(registros[k + 1]);
    }
    for (std::size_t s : sobras) {
        links[s].Ativo = false;
        links[s].Sequencia = -1;
    }
    c.segments = std::move(registros);
}

bool reroute(TProjeto& projeto, GluedChain& c, const GridBounds& bounds) {
    const std::vector<GridPoint> cantos = rightAngledRoute(projeto, c, bounds);
    if (cantos.size() < 2 || cantos == cornersOf(projeto.DadoLink, c.segments)) return false;
    layChain(projeto, c, cantos);
    return true;
}

std::vector<GluedChain> chainsGluedTo(const TProjeto& projeto, std::size_t simbolo, const RightAngled& rightAngled) {
    std::vector<GluedChain> r;
    if (simbolo >= projeto.DadoObjeto.size() || !projeto.DadoObjeto[simbolo].Ativo) return r;
    const TDadoObjeto& o = projeto.DadoObjeto[simbolo];
    const auto& links = projeto.DadoLink;
    for (const SegmentEnd& e : endsTouching(projeto, o)) {
        GluedChain c;
        c.segments = chainThrough(links, e.link);
        if (c.segments.empty()) continue;
        // Only the chain's own two ends glue it; a corner on the outline does not.
        const bool inicio = e.start && e.link == c.segments.front();
        const bool fim = !e.start && e.link == c.segments.back();
        if (!inicio && !fim) continue;
        if (std::any_of(r.begin(), r.end(), [&](const GluedChain& g) { return g.segments == c.segments; })) continue;
        if (rightAngled && !rightAngled(projeto, c.segments)) continue;
        const TDadoLink& primeiro = links[c.segments.front()];
        const TDadoLink& ultimo = links[c.segments.back()];
        const auto colado = [&](std::int16_t x, std::int16_t y, std::int16_t pagina) {
            return touchesSymbol(o, x, y) ? static_cast<int>(simbolo) : gluedSymbol(projeto, pagina, x, y);
        };
        c.from = colado(primeiro.PosX, primeiro.PosY, primeiro.Pagina);
        c.to = colado(ultimo.PosX2, ultimo.PosY2, ultimo.Pagina);
        r.push_back(std::move(c));
    }
    return r;
}

bool rerouteAll(TProjeto& projeto, std::vector<GluedChain>& chains, const GridBounds& bounds) {
    bool mudou = false;
    for (GluedChain& c : chains) mudou |= reroute(projeto, c, bounds);
    return mudou;
}

bool isRightAngled(const TProjeto& projeto, const std::vector<std::size_t>& chain) {
    return !chain.empty() && chain.back() < projeto.DadoLink.size() &&
           projeto.DadoLink[chain.back()].Funcao == static_cast<std::int16_t>(Routing::RightAngles);
}

bool setChainRouting(TProjeto& projeto, std::size_t s, Routing r, const GridBounds& bounds, GluedChain* c) {
    GluedChain cadeia = gluedChain(projeto, s);
    if (cadeia.segments.empty()) return false;
    std::int16_t& funcao = projeto.DadoLink[cadeia.segments.back()].Funcao;
    bool mudou = false;
    if (r == Routing::RightAngles) {
        mudou = funcao != static_cast<std::int16_t>(Routing::RightAngles);
        funcao = static_cast<std::int16_t>(Routing::RightAngles);
        mudou |= reroute(projeto, cadeia, bounds);
    } else if (funcao == static_cast<std::int16_t>(Routing::RightAngles)) {
        // Straight keeps the corners where they are; it only stops routing.
        funcao = static_cast<std::int16_t>(Routing::Straight);
        mudou = true;
    }
    if (c) *c = std::move(cadeia);
    return mudou;
}

std::vector<GluedChain> rightAngledChainsOf(const TProjeto& projeto, const std::vector<std::size_t>& simbolos) {
    std::vector<GluedChain> r;
    for (std::size_t k : simbolos)
        for (GluedChain& c : chainsGluedTo(projeto, k, isRightAngled))
            if (std::none_of(r.begin(), r.end(), [&](const GluedChain& g) { return g.segments == c.segments; }))
                r.push_back(std::move(c));
    return r;
}

}  // namespace korvanta
