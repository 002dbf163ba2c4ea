// Arranging symbols without a window: lining up and spacing outlines with
// the segments that touch them following, the drawing order, and the levels
// that keep that order through the file's id order.
#include "arrange.h"
#include "segmentos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace korvanta {
namespace {

TDadoObjeto simbolo(int x, int y, std::int16_t tamanho = 1, std::int32_t id = 0, std::int16_t pagina = 0) {
    TDadoObjeto o;
    o.ID = id;
    o.Ativo = true;
    o.Objeto = OSIMPLE;  // reaches the whole half-size sideways, three quarters of it up and down
    o.Tamanho = tamanho;
    o.PosX = static_cast<std::int16_t>(x);
    o.PosY = static_cast<std::int16_t>(y);
    o.Pagina = pagina;
    return o;
}

using Ponto = std::pair<int, int>;

std::vector<Ponto> centros(const TProjeto& p) {
    std::vector<Ponto> r;
    for (const TDadoObjeto& o : p.DadoObjeto) r.emplace_back(o.PosX, o.PosY);
    return r;
}

// Three rectangles selected, of sizes 1, 2 and 1, and one left out; segment 0
// ends on the left edge of the first, segment 1 joins the first's right edge
// to the second's left edge, segment 2 touches nothing.
class AlignTest : public ::testing::Test {
protected:
    AlignTest() {
        auto& o = projeto.DadoObjeto;
        o.push_back(simbolo(20, 20));     // x 16…24, y 17…23
        o.push_back(simbolo(40, 32, 2));  // x 32…48, y 26…38
        o.push_back(simbolo(60, 8));      // x 56…64, y 5…11
        o.push_back(simbolo(100, 100));
        auto& l = projeto.DadoLink;
        l.push_back(FnSegmento(0, 20, 16, 20, -1));
        l.push_back(FnSegmento(24, 20, 32, 32, -1));
        l.push_back(FnSegmento(200, 200, 210, 210, -1));
        s.objetos = {0, 1, 2};
    }
    TProjeto projeto;
    Selection s;
};

TEST_F(AlignTest, OutlinesLineUpOnTheSelectionsEdgeOrMiddleAndTouchingEndsFollow) {
    struct Caso {
        Alignment a;
        std::vector<Ponto> esperados;  // the three selected centres
    };
    const Caso casos[] = {
        {Alignment::Left, {{20, 20}, {24, 32}, {20, 8}}},
        {Alignment::Right, {{60, 20}, {56, 32}, {60, 8}}},
        {Alignment::Centre, {{40, 20}, {40, 32}, {40, 8}}},  // the middle of 16…64
        // Top edge 5: the size-2 rectangle's centre 11 goes to the nearest
        // grid point, since all three sit on grid points.
        {Alignment::Top, {{20, 8}, {40, 12}, {60, 8}}},
        {Alignment::Bottom, {{20, 36}, {40, 32}, {60, 36}}},  // edge 38: 35 → 36
        {Alignment::Middle, {{20, 20}, {40, 20}, {60, 20}}},  // 21.5 → 20
    };
    for (const Caso& c : casos) {
        const TProjeto antes = projeto;
        TProjeto p = projeto;
        EXPECT_TRUE(alignSymbols(p, s, c.a)) << int(c.a);
        TProjeto esperado = antes;
        for (std::size_t i = 0; i < 3; ++i) {
            esperado.DadoObjeto[i].PosX = static_cast<std::int16_t>(c.esperados[i].first);
            esperado.DadoObjeto[i].PosY = static_cast<std::int16_t>(c.esperados[i].second);
        }
        // Segment 1 starts on the first rectangle and ends on the second.
        auto& l1 = esperado.DadoLink[1];
        l1.PosX = static_cast<std::int16_t>(l1.PosX + c.esperados[0].first - 20);
        l1.PosY = static_cast<std::int16_t>(l1.PosY + c.esperados[0].second - 20);
        l1.PosX2 = static_cast<std::int16_t>(l1.PosX2 + c.esperados[1].first - 40);
        l1.PosY2 = static_cast<std::int16_t>(l1.PosY2 + c.esperados[1].second - 32);
        auto& l0 = esperado.DadoLink[0];
        l0.PosX2 = static_cast<std::int16_t>(l0.PosX2 + c.esperados[0].first - 20);
        l0.PosY2 = static_cast<std::int16_t>(l0.PosY2 + c.esperados[0].second - 20);
        EXPECT_EQ(p, esperado) << "only the selected symbols and the ends on them move; alignment " << int(c.a);
    }
}

TEST_F(AlignTest, OffTheGridTheOutlinesLineUpExactlyAndNothingLinedUpAlreadyIsAChange) {
    projeto.DadoObjeto[0].PosY = 21;  // nudged a quarter step: quarter points along y
    ASSERT_TRUE(alignSymbols(projeto, s, Alignment::Top));
    EXPECT_EQ(centros(projeto)[0], Ponto(20, 8));
    EXPECT_EQ(centros(projeto)[1], Ponto(40, 11)) << "top edge on 5 too";
    const TProjeto antes = projeto;
    EXPECT_FALSE(alignSymbols(projeto, s, Alignment::Top));
    EXPECT_EQ(projeto, antes);

    // Ties and too few: two equal symbols on one point, or one symbol alone.
    Selection dois;
    dois.objetos = {3, 4};
    projeto.DadoObjeto.push_back(simbolo(100, 100));
    EXPECT_FALSE(alignSymbols(projeto, dois, Alignment::Left));
    Selection um;
    um.objetos = {1};
    for (Alignment a : {Alignment::Left, Alignment::Middle}) EXPECT_FALSE(alignSymbols(projeto, um, a));
    projeto.DadoObjeto[4].Ativo = false;  // a removed symbol does not count
    projeto.DadoObjeto[4].PosX = 8;
    EXPECT_FALSE(alignSymbols(projeto, dois, Alignment::Left));
}

TEST(Distribute, EqualGapsBetweenOutlinesTheEndsStayAndTiesKeepArrayOrder) {
    struct Caso {
        const char* nome;
        std::vector<TDadoObjeto> simbolos;  // all selected
        Axis eixo;
        std::vector<Ponto> esperados;
        bool muda;
    };
    const Caso casos[] = {
        {"one in between", {simbolo(8, 0), simbolo(12, 0), simbolo(40, 0)}, Axis::Horizontal,
         {{8, 0}, {24, 0}, {40, 0}}, true},
        // Outlines 4…12, 12…28 and 56…64: gaps of 14 put the middle one's
        // centre on 34, half way between two grid points: the even one, 32.
        {"sizes differ", {simbolo(8, 0), simbolo(60, 0), simbolo(20, 0, 2)}, Axis::Horizontal,
         {{8, 0}, {60, 0}, {32, 0}}, true},
        {"same centre: array order", {simbolo(8, 0), simbolo(24, 40), simbolo(24, 4), simbolo(56, 0)},
         Axis::Horizontal, {{8, 0}, {24, 40}, {40, 4}, {56, 0}}, true},
        {"listed out of order", {simbolo(56, 0), simbolo(24, 4), simbolo(8, 0), simbolo(24, 40)},
         Axis::Horizontal, {{56, 0}, {24, 4}, {8, 0}, {40, 40}}, true},
        {"vertically", {simbolo(0, 0), simbolo(0, 32), simbolo(0, 4)}, Axis::Vertical,
         {{0, 0}, {0, 32}, {0, 16}}, true},  // outlines -3…3 and 29…35: gaps of 10
        {"already even", {simbolo(8, 0), simbolo(20, 0), simbolo(32, 0)}, Axis::Horizontal,
         {{8, 0}, {20, 0}, {32, 0}}, false},
        {"two only", {simbolo(8, 0), simbolo(40, 0)}, Axis::Horizontal, {{8, 0}, {40, 0}}, false},
    };
    for (const Caso& c : casos) {
        TProjeto p;
        p.DadoObjeto = c.simbolos;
        p.DadoLink.push_back(FnSegmento(4, 0, 0, 0, -1));  // from the first one's left edge
        Selection s;
        for (std::size_t i = 0; i < c.simbolos.size(); ++i) s.objetos.push_back(i);
        const TProjeto antes = p;
        EXPECT_EQ(distributeSymbols(p, s, c.eixo), c.muda) << c.nome;
        EXPECT_EQ(centros(p), c.esperados) << c.nome;
        EXPECT_EQ(p.DadoLink, antes.DadoLink) << c.nome << ": the first one stays, and so does its segment";
    }
}

TEST(Distribute, TheEndsOnAMovedSymbolFollowIt) {
    TProjeto p;
    p.DadoObjeto = {simbolo(8, 0), simbolo(12, 0), simbolo(40, 0)};
    p.DadoLink.push_back(FnSegmento(12, 3, 12, 40, -1));  // starts on the middle one's bottom edge
    Selection s;
    s.objetos = {0, 1, 2};
    ASSERT_TRUE(distributeSymbols(p, s, Axis::Horizontal));
    EXPECT_EQ(Ponto(p.DadoLink[0].PosX, p.DadoLink[0].PosY), Ponto(24, 3));
    EXPECT_EQ(Ponto(p.DadoLink[0].PosX2, p.DadoLink[0].PosY2), Ponto(12, 40));
}

// Ids 1…6 in array order: 1, 2, 4 and 5 on page 0, 3 on page 1, 6 removed.
std::vector<TDadoObjeto> empilhados() {
    std::vector<TDadoObjeto> v;
    for (std::int32_t id = 1; id <= 6; ++id) v.push_back(simbolo(4 * id, 0, 1, id, id == 3 ? 1 : 0));
    v[5].Ativo = false;
    return v;
}

std::vector<std::int32_t> ids(const std::vector<TDadoObjeto>& v) {
    std::vector<std::int32_t> r;
    for (const TDadoObjeto& o : v) r.push_back(o.ID);
    return r;
}

TEST(DrawingOrder, FrontAndBackMoveTheSelectedSymbolsAndKeepEveryRecord) {
    struct Caso {
        bool frente;
        std::vector<std::size_t> selecionados;
        std::vector<std::int32_t> esperados;  // ids in the new array order
        std::vector<std::size_t> depois;      // the selection after
    };
    const Caso casos[] = {
        {true, {1}, {1, 3, 4, 5, 6, 2}, {5}},
        {true, {0, 3}, {2, 3, 5, 6, 1, 4}, {4, 5}},
        {true, {0, 2}, {2, 4, 5, 6, 1, 3}, {4, 5}},  // the one of page 1 has nothing over it, but goes along
        {true, {4}, {1, 2, 3, 4, 5, 6}, {4}},        // last of its page: only a removed one follows
        {true, {3, 4}, {1, 2, 3, 4, 5, 6}, {3, 4}},
        {false, {3}, {4, 1, 2, 3, 5, 6}, {0}},
        {false, {1, 4}, {2, 5, 1, 3, 4, 6}, {0, 1}},
        {false, {0}, {1, 2, 3, 4, 5, 6}, {0}},
        {false, {2}, {1, 2, 3, 4, 5, 6}, {2}},  // alone on page 1
    };
    for (const Caso& c : casos) {
        TProjeto p;
        p.DadoObjeto = empilhados();
        Selection s;
        s.objetos = c.selecionados;
        const bool muda = c.esperados != ids(p.DadoObjeto);
        std::vector<std::size_t> lugares;
        EXPECT_EQ(c.frente ? bringToFront(p, s, &lugares) : sendToBack(p, s, &lugares), muda)
            << (c.frente ? "front " : "back ") << testing::PrintToString(c.selecionados);
        EXPECT_EQ(ids(p.DadoObjeto), c.esperados) << testing::PrintToString(c.selecionados);
        EXPECT_EQ(s.objetos, c.depois);
        const auto original = empilhados();
        for (std::size_t i = 0; i < original.size() && muda; ++i)
            EXPECT_EQ(p.DadoObjeto[lugares[i]], original[i]) << "each record whole, at its new place";
    }
}

// What the file gives back: the active symbols with a row, new ones numbered
// after the others in array order, in id order, then ordered by level.
std::vector<std::int32_t> relido(std::vector<TDadoObjeto> v) {
    std::int32_t maior = 0;
    for (const TDadoObjeto& o : v) maior = std::max(maior, o.ID);
    for (TDadoObjeto& o : v)
        if (o.Ativo && o.ID == 0) o.ID = ++maior;
    std::erase_if(v, [](const TDadoObjeto& o) { return !o.Ativo || o.ID <= 0; });
    std::sort(v.begin(), v.end(), [](const TDadoObjeto& a, const TDadoObjeto& b) { return a.ID < b.ID; });
    orderByLevel(v);
    return ids(v);
}

// The ids of page `pagina` in array order, new records numbered as the save does.
std::vector<std::int32_t> naPagina(std::vector<TDadoObjeto> v, std::int16_t pagina) {
    std::int32_t maior = 0;
    for (const TDadoObjeto& o : v) maior = std::max(maior, o.ID);
    std::vector<std::int32_t> r;
    for (TDadoObjeto& o : v) {
        if (o.Ativo && o.ID == 0) o.ID = ++maior;
        if (o.Ativo && o.ID > 0 && o.Pagina == pagina) r.push_back(o.ID);
    }
    return r;
}

std::vector<std::int32_t> daPagina(const std::vector<std::int32_t>& relidos, const std::vector<TDadoObjeto>& v,
                                   std::int16_t pagina) {
    const auto todos = naPagina(v, pagina);
    std::vector<std::int32_t> r;
    for (std::int32_t id : relidos)
        if (std::find(todos.begin(), todos.end(), id) != todos.end()) r.push_back(id);
    return r;
}

TEST(DrawingOrder, LevelsKeepTheOrderThroughIdOrderAndAreLeftAloneWhenIdOrderKeepsIt) {
    struct Caso {
        const char* nome;
        std::vector<std::int32_t> ordem;  // ids of empilhados() in the array order to save; 0 a new record
        bool niveisMudam;
    };
    const Caso casos[] = {
        {"never rearranged", {1, 2, 3, 4, 5, 6}, false},
        {"new ones last", {1, 2, 3, 4, 5, 6, 0, 0}, false},
        {"brought to front", {1, 3, 4, 5, 6, 2}, true},
        {"a new one sent to back", {0, 1, 2, 3, 4, 5, 6}, true},
        {"the other page only", {3, 1, 2, 4, 5, 6}, false},  // page 0 in id order, page 1 holds one
        {"reversed", {6, 5, 4, 3, 2, 1}, true},
    };
    for (const Caso& c : casos) {
        const auto base = empilhados();
        std::vector<TDadoObjeto> v;
        for (std::int32_t id : c.ordem) {
            v.push_back(id > 0 ? base[static_cast<std::size_t>(id - 1)] : simbolo(0, 0));
            v.back().Nivel = 0;
        }
        EXPECT_EQ(levelsForDrawingOrder(v), c.niveisMudam) << c.nome;
        const auto lidos = relido(v);
        for (std::int16_t pagina : {0, 1})
            EXPECT_EQ(daPagina(lidos, v, pagina), naPagina(v, pagina)) << c.nome << ", page " << pagina;
        EXPECT_FALSE(levelsForDrawingOrder(v)) << c.nome << ": a second save changes nothing";
    }

    // Levels of an earlier order that the user undid: written again.
    std::mt19937 rng(26);
    std::vector<TDadoObjeto> v = empilhados();
    for (int volta = 0; volta < 50; ++volta) {
        std::shuffle(v.begin(), v.end(), rng);
        levelsForDrawingOrder(v);
        const auto lidos = relido(v);
        for (std::int16_t pagina : {0, 1}) ASSERT_EQ(daPagina(lidos, v, pagina), naPagina(v, pagina)) << volta;
    }
}

TEST(DrawingOrder, ReadingWithoutLevelsKeepsIdOrder) {
    std::vector<TDadoObjeto> v = empilhados();
    orderByLevel(v);
    EXPECT_EQ(ids(v), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace korvanta
