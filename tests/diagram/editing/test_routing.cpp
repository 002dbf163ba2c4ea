// Right-angled links without a window: chains glued to symbols stay made of
// horizontal and vertical segments from outline to outline when a symbol
// moves or grows, go around the other symbols where the grid leaves a way,
// and keep their records, their joins and their head.
#include "routing.h"
#include "segmentos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace korvanta {
namespace {

// A process box reaches its half-size sideways and three quarters of it up
// and down: at size 1, 4 quarter steps and 3.
TDadoObjeto caixa(int x, int y, std::int16_t tamanho = 1) {
    TDadoObjeto o;
    o.Ativo = true;
    o.Objeto = OSIMPLE;
    o.Tamanho = tamanho;
    o.PosX = static_cast<std::int16_t>(x);
    o.PosY = static_cast<std::int16_t>(y);
    return o;
}

TDadoLink seta(int x1, int y1, int x2, int y2) {
    TDadoLink l = FnSegmento(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1), static_cast<std::int16_t>(x2),
                             static_cast<std::int16_t>(y2), -1);
    l.Objeto = OLINK;
    l.ID = 7;
    l.LineColor = FnRGB(200, 0, 0);
    l.FillColor = FnRGB(0, 0, 200);
    return l;
}

const GridBounds kPagina{400, 400};
const RightAngled kTodas = [](const TProjeto&, const std::vector<std::size_t>&) { return true; };

bool meets(const TDadoLink& l, const QuarterBox& b) {
    return std::min(l.PosX, l.PosX2) <= b.right && std::max(l.PosX, l.PosX2) >= b.left &&
           std::min(l.PosY, l.PosY2) <= b.bottom && std::max(l.PosY, l.PosY2) >= b.top;
}

// On the outline: touching it, and a quarter step away on some side is off it.
bool onOutline(const TDadoObjeto& o, int x, int y) {
    const auto toca = [&](int px, int py) {
        return touchesSymbol(o, static_cast<std::int16_t>(px), static_cast<std::int16_t>(py));
    };
    return toca(x, y) && !(toca(x + 1, y) && toca(x - 1, y) && toca(x, y + 1) && toca(x, y - 1));
}

// The chain through segment `s` is right-angled and joined, runs from the
// outline of symbol `a` to that of `b`, leaves and enters them only at its
// ends, ends in the head, and crosses no other symbol (unless `cruza`).
// `dobras` receives its bends.
testing::AssertionResult rightAngledBetween(const TProjeto& p, std::size_t s, std::size_t a, std::size_t b,
                                            int* dobras = nullptr, bool cruza = false) {
    const auto& links = p.DadoLink;
    const std::vector<std::size_t> c = chainThrough(links, s);
    if (c.empty()) return testing::AssertionFailure() << "no chain";
    const TDadoObjeto &A = p.DadoObjeto[a], &B = p.DadoObjeto[b];
    std::string onde;
    for (std::size_t k = 0; k < c.size(); ++k) {
        const TDadoLink& l = links[c[k]];
        onde += " (" + std::to_string(l.PosX) + "," + std::to_string(l.PosY) + ")-(" + std::to_string(l.PosX2) + "," +
                std::to_string(l.PosY2) + ")";
    }
    for (std::size_t k = 0; k < c.size(); ++k) {
        const TDadoLink& l = links[c[k]];
        if ((l.PosX != l.PosX2) == (l.PosY != l.PosY2)) return testing::AssertionFailure() << "slanted or empty:" << onde;
        const bool ultimo = k + 1 == c.size();
        if (l.Objeto != (ultimo ? OLINK : OLINE)) return testing::AssertionFailure() << "head not on the last:" << onde;
        if (ultimo ? l.Sequencia != -1 : l.Sequencia != static_cast<std::int16_t>(c[k + 1]))
            return testing::AssertionFailure() << "joins:" << onde;
        if (k > 0 && (meets(l, symbolBox(A)) || (meets(l, symbolBox(B)) && !ultimo)))
            return testing::AssertionFailure() << "through an end's outline:" << onde;
        if (!ultimo && touchesSymbol(B, l.PosX2, l.PosY2)) return testing::AssertionFailure() << "corner on B:" << onde;
        for (std::size_t o = 0; o < p.DadoObjeto.size() && !cruza; ++o)
            if (o != a && o != b && p.DadoObjeto[o].Ativo && meets(l, symbolBox(p.DadoObjeto[o])))
                return testing::AssertionFailure() << "through symbol " << o << ":" << onde;
    }
    const TDadoLink &primeiro = links[c.front()], &ultimo = links[c.back()];
    if (!onOutline(A, primeiro.PosX, primeiro.PosY) || !onOutline(B, ultimo.PosX2, ultimo.PosY2))
        return testing::AssertionFailure() << "ends off the outlines:" << onde;
    // Out of A straight away: a quarter step along the first segment is off it.
    const int sx = (primeiro.PosX2 > primeiro.PosX) - (primeiro.PosX2 < primeiro.PosX);
    const int sy = (primeiro.PosY2 > primeiro.PosY) - (primeiro.PosY2 < primeiro.PosY);
    if (touchesSymbol(A, static_cast<std::int16_t>(primeiro.PosX + sx), static_cast<std::int16_t>(primeiro.PosY + sy)))
        return testing::AssertionFailure() << "leaves along A's outline:" << onde;
    if (dobras) *dobras = static_cast<int>(c.size()) - 1;
    return testing::AssertionSuccess();
}

// Moves a symbol as the pointer does (the ends on it go along), then routes
// the right-angled chains found on it before.
void move(TProjeto& p, std::size_t k, int dx, int dy) {
    std::vector<GluedChain> cadeias = chainsGluedTo(p, k, kTodas);
    const std::vector<SegmentEnd> seguem = endsTouching(p, p.DadoObjeto[k]);
    TDadoObjeto& o = p.DadoObjeto[k];
    o.PosX = static_cast<std::int16_t>(o.PosX + dx);
    o.PosY = static_cast<std::int16_t>(o.PosY + dy);
    moveEnds(p.DadoLink, seguem, dx, dy);
    rerouteAll(p, cadeias, kPagina);
}

TEST(GluedSymbol, APointIsGluedToTheTopmostSymbolWhoseOutlineHoldsIt) {
    TProjeto p;
    p.DadoObjeto = {caixa(40, 40), caixa(44, 40), caixa(80, 80), caixa(120, 120)};
    p.DadoObjeto[2].Pagina = 1;
    p.DadoObjeto[3].Ativo = false;
    struct Caso {
        int x, y, pagina, esperado;
    };
    const Caso casos[] = {
        {36, 40, 0, 0},   // on the left edge of the first
        {40, 43, 0, 1},   // on the bottom edge of both: the later one is drawn on top
        {47, 37, 0, 1},   // the second's corner
        {49, 40, 0, -1},  // a quarter step beside it
        {80, 80, 0, -1},  // that symbol lies on page 1
        {80, 80, 1, 2},
        {120, 120, 0, -1},  // removed
    };
    for (const Caso& c : casos)
        EXPECT_EQ(gluedSymbol(p, static_cast<std::int16_t>(c.pagina), static_cast<std::int16_t>(c.x),
                              static_cast<std::int16_t>(c.y)),
                  c.esperado)
            << c.x << "," << c.y;
}

// A at (100, 100) and B to its east, joined by a straight arrow from A's
// right edge to B's left edge.
class RouteTest : public ::testing::Test {
protected:
    RouteTest() {
        projeto.DadoObjeto = {caixa(100, 100), caixa(140, 100)};
        projeto.DadoLink.push_back(seta(104, 100, 136, 100));
    }
    TProjeto projeto;
};

TEST_F(RouteTest, AChainStaysRightAngledAndGluedWhileEitherSymbolGoesRoundInEightDirections) {
    struct Caso {
        std::size_t quem;  // the symbol moved
        int dx, dy;
        int maisDobras;  // at most, on a free page
    };
    const Caso casos[] = {
        {1, 0, -40, 2},   // B north-east of A
        {1, -40, 0, 0},   // north
        {1, -40, 0, 2},   // north-west
        {1, 0, 40, 0},    // west
        {1, 0, 40, 2},    // south-west
        {1, 40, 0, 0},    // south
        {1, 40, 0, 2},    // south-east
        {1, 0, -40, 0},   // east again
        {1, -28, 4, 2},   // close by, a grid step off the line
        {0, 0, -48, 2},   // A goes north: B is south-east of it
        {0, 80, 0, 2},    // A goes east past B: B south-west
        {0, -80, 52, 0},  // A level with B, west of it
        {1, 12, 0, 0},    // B a bit further east, still level
    };
    std::size_t passo = 0;
    for (const Caso& c : casos) {
        move(projeto, c.quem, c.dx, c.dy);
        int dobras = 0;
        ASSERT_TRUE(rightAngledBetween(projeto, 0, 0, 1, &dobras)) << "move " << passo;
        EXPECT_LE(dobras, c.maisDobras) << "move " << passo;
        const GluedChain g = gluedChain(projeto, 0);
        EXPECT_EQ(g.from, 0);
        EXPECT_EQ(g.to, 1) << "the head stays on B, move " << passo;
        const TDadoLink& ultimo = projeto.DadoLink[g.segments.back()];
        EXPECT_EQ(g.segments.back(), 0u) << "the arrow's own record stays last";
        EXPECT_EQ(ultimo.ID, 7);
        ++passo;
    }
}

// Boxes of size 1 in a row from (x, y0) to (x, y1), 6 quarter steps apart
// so that their outlines overlap and no grid line passes between them.
void parede(TProjeto& p, int x0, int y0, int x1, int y1) {
    const int dx = x1 > x0 ? 8 : 0, dy = y1 > y0 ? 6 : 0;
    for (int x = x0, y = y0; x <= x1 && y <= y1; x += dx, y += dy) {
        p.DadoObjeto.push_back(caixa(x, y));
        if (dx == 0 && dy == 0) break;
    }
    p.DadoObjeto.push_back(caixa(x1, y1));
}

TEST_F(RouteTest, TheWayGoesAroundOtherSymbolsWhereTheGridLeavesOne) {
    struct Caso {
        const char* nome;
        int bx, by;  // where B goes
        void (*obstaculos)(TProjeto&);
    };
    const Caso casos[] = {
        {"a big box between", 200, 100, [](TProjeto& p) { p.DadoObjeto.push_back(caixa(150, 100, 3)); }},
        {"a wall with a way round its end", 200, 100, [](TProjeto& p) { parede(p, 150, 40, 150, 160); }},
        {"boxes on both corners of the bend", 200, 180,
         [](TProjeto& p) {
             p.DadoObjeto.push_back(caixa(200, 100, 2));
             p.DadoObjeto.push_back(caixa(100, 180, 2));
         }},
        {"a narrow way between two walls", 200, 100,
         [](TProjeto& p) {
             parede(p, 150, 20, 150, 92);
             parede(p, 150, 108, 150, 180);
         }},
        {"a box on the level just past A", 200, 100, [](TProjeto& p) { p.DadoObjeto.push_back(caixa(112, 100)); }},
    };
    for (const Caso& c : casos) {
        TProjeto p = projeto;
        c.obstaculos(p);
        move(p, 1, c.bx - 140, c.by - 100);
        EXPECT_TRUE(rightAngledBetween(p, 0, 0, 1)) << c.nome;
    }
}

TEST_F(RouteTest, BoxedInTheWayHasTheFewestBends) {
    // A ring of boxes around (160, 100) with no gap a grid line passes.
    const auto anel = [](TProjeto& p) {
        parede(p, 144, 84, 176, 84);
        parede(p, 144, 116, 176, 116);
        parede(p, 144, 84, 144, 116);
        parede(p, 176, 84, 176, 116);
    };
    struct Caso {
        int ax, ay;
        int dobras;
    };
    const Caso casos[] = {{100, 100, 0}, {100, 60, 1}, {120, 40, 1}};
    for (const Caso& c : casos) {
        TProjeto p = projeto;
        anel(p);
        move(p, 1, 160 - 140, 0);
        move(p, 0, c.ax - 100, c.ay - 100);
        int dobras = -1;
        EXPECT_TRUE(rightAngledBetween(p, 0, 0, 1, &dobras, true)) << c.ax << "," << c.ay;
        EXPECT_EQ(dobras, c.dobras) << c.ax << "," << c.ay;
    }
}

TEST_F(RouteTest, AfterAResizeTheHeadEndsOnTheNewOutline) {
    struct Caso {
        std::int16_t de, para;
    };
    const Caso casos[] = {{1, 3}, {1, 5}, {3, 1}, {2, 1}};
    for (const Caso& c : casos) {
        TProjeto p = projeto;
        move(p, 1, 40, 0);  // room to grow: B at (180, 100)
        p.DadoObjeto[1].Objeto = ODECISION;  // a diamond in the box: the tip on its corner
        p.DadoObjeto[1].Tamanho = c.de;
        std::vector<GluedChain> cadeias = chainsGluedTo(p, 1, kTodas);
        rerouteAll(p, cadeias, kPagina);
        ASSERT_TRUE(rightAngledBetween(p, 0, 0, 1)) << "size " << c.de;

        cadeias = chainsGluedTo(p, 1, kTodas);  // found before the size changes
        ASSERT_EQ(cadeias.size(), 1u);
        p.DadoObjeto[1].Tamanho = c.para;
        EXPECT_TRUE(rerouteAll(p, cadeias, kPagina));
        EXPECT_TRUE(rightAngledBetween(p, 0, 0, 1)) << c.de << " to " << c.para;
        const TDadoLink& l = p.DadoLink[0];
        EXPECT_EQ(l.PosX2, 180 - 4 * c.para) << "the tip on the left edge of the new outline";
    }
}

TEST_F(RouteTest, RecordsAreReusedTheHeadStaysAndStraightChainsAreLeftAsTheyAre) {
    // A second arrow into B whose chain is drawn straight, told apart by
    // what the predicate reads; a line elsewhere; a third symbol.
    projeto.DadoLink[0].Funcao = 1;
    projeto.DadoLink.push_back(seta(140, 60, 140, 97));
    projeto.DadoLink.push_back(FnSegmento(300, 300, 320, 300, -1));
    projeto.DadoObjeto.push_back(caixa(300, 200));
    const RightAngled marcadas = [](const TProjeto& p, const std::vector<std::size_t>& c) {
        return p.DadoLink[c.back()].Funcao == 1;
    };
    const TProjeto antes = projeto;

    std::vector<GluedChain> cadeias = chainsGluedTo(projeto, 1, marcadas);
    ASSERT_EQ(cadeias.size(), 1u);
    const std::vector<SegmentEnd> seguem = endsTouching(projeto, projeto.DadoObjeto[1]);
    projeto.DadoObjeto[1].PosY = 160;
    moveEnds(projeto.DadoLink, seguem, 0, 60);
    ASSERT_TRUE(rerouteAll(projeto, cadeias, kPagina));
    ASSERT_TRUE(rightAngledBetween(projeto, 0, 0, 1));
    const auto& l = projeto.DadoLink;
    // Out of A's right edge and down into B's top: one record added.
    EXPECT_EQ(cadeias[0].segments, (std::vector<std::size_t>{3, 0}));
    for (std::size_t k : {3u}) {
        TDadoLink esperado = antes.DadoLink[0];  // the style of the chain, no row yet
        esperado.ID = 0;
        esperado.Objeto = OLINE;
        esperado.Funcao = 0;
        esperado.PosX = l[k].PosX;
        esperado.PosY = l[k].PosY;
        esperado.PosX2 = l[k].PosX2;
        esperado.PosY2 = l[k].PosY2;
        esperado.Sequencia = l[k].Sequencia;
        EXPECT_EQ(l[k], esperado);
    }
    EXPECT_EQ(l[0].ID, 7);
    EXPECT_EQ(l[1].PosY2, 157) << "the straight chain followed B as before and was not routed";
    EXPECT_EQ(l[1].PosX, 140);
    EXPECT_EQ(l[2], antes.DadoLink[2]);
    EXPECT_EQ(projeto.DadoObjeto[2], antes.DadoObjeto[2]);

    // Back level: one segment again; the added records go, the arrow stays.
    const std::vector<SegmentEnd> volta = endsTouching(projeto, projeto.DadoObjeto[1]);
    projeto.DadoObjeto[1].PosY = 100;
    moveEnds(projeto.DadoLink, volta, 0, -60);
    ASSERT_TRUE(rerouteAll(projeto, cadeias, kPagina));
    EXPECT_EQ(cadeias[0].segments, (std::vector<std::size_t>{0}));
    EXPECT_FALSE(l[3].Ativo) << "the added record goes";
    TDadoLink esperado = antes.DadoLink[0];
    EXPECT_EQ(l[0], esperado) << "the same straight arrow as at first";
    EXPECT_FALSE(rerouteAll(projeto, cadeias, kPagina)) << "laid so already";
}

TEST(LayChain, ALongChainLaidShorterLeavesItsMiddleRecordsAndItsJoinsStayValid) {
    TProjeto p;
    p.DadoObjeto = {caixa(20, 20), caixa(100, 20)};
    auto& l = p.DadoLink;
    l.push_back(FnSegmento(40, 40, 24, 20, -1));  // 0: another chain, unrelated
    l.push_back(FnSegmento(24, 20, 40, 20, 3));   // 1: first of the chain
    l.push_back(FnSegmento(60, 40, 96, 20, -1));  // 2: last, the head
    l.push_back(FnSegmento(40, 20, 60, 40, 2));   // 3: middle
    l[2].Objeto = OLINK;
    GluedChain c = gluedChain(p, 3);
    EXPECT_EQ(c.segments, (std::vector<std::size_t>{1, 3, 2}));
    EXPECT_EQ(c.from, 0);
    EXPECT_EQ(c.to, 1);
    ASSERT_TRUE(reroute(p, c, kPagina));
    EXPECT_EQ(c.segments, (std::vector<std::size_t>{2}));
    EXPECT_FALSE(l[1].Ativo);
    EXPECT_FALSE(l[3].Ativo);
    EXPECT_TRUE(rightAngledBetween(p, 2, 0, 1));
    EXPECT_EQ(l[0].Sequencia, -1) << "a chain of its own, untouched";
}

}  // namespace
}  // namespace korvanta
