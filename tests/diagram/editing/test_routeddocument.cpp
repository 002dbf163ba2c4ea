// Right-angled chains through the project document: every way a symbol is
// put down or changes size lays its right-angled chains again in the same
// step, so that one undo gives the project back exactly; straight chains
// follow as they always did; the style is chosen per chain and for the
// chains drawn next.
#include "document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace korvanta {
namespace {

// A quarter step is 10 pixels; the sheet is 210 x 297 mm on a 10 mm grid,
// so positions run to 84 across and 120 down.
class RoutedDocumentTest : public ::testing::Test {
public:
    RoutedDocumentTest() {
        doc.newProject(45000.25, "DD/MM/YYYY", 2, TFonte{}, TFonte{});
        vista.zoom = 4.0;
        vista.grid = 10;
        vista.width = 210;
        vista.height = 297;
        simbolo(40, 60);  // A
        simbolo(60, 60);  // B, east of it
    }
    void clica(int qx, int qy) { doc.press(vista, qx * 10, qy * 10, estilo, 45001.5); }
    void simbolo(int qx, int qy) {
        doc.chooseTool(OSIMPLE, estilo);
        clica(qx, qy);
    }
    // A link from (x1, y1) to (x2, y2), finished by a second press there.
    void liga(int x1, int y1, int x2, int y2) {
        doc.chooseTool(OLINK, estilo);
        clica(x1, y1);
        clica(x2, y2);
        clica(x2, y2);
    }
    // The chain whose last segment is the arrow drawn `n`-th (0 first).
    std::size_t seta(int n) const {
        const auto& l = doc.project().DadoLink;
        for (std::size_t i = 0; i < l.size(); ++i)
            if (l[i].Ativo && l[i].Objeto == OLINK && n-- == 0) return i;
        return l.size();
    }
    const TDadoObjeto& objeto(std::size_t i) const { return doc.project().DadoObjeto[i]; }

    // The chain through `s` runs at right angles from A's outline to B's,
    // out of A and into B straight from the side, its head last.
    testing::AssertionResult angulosRetos(std::size_t s, std::size_t a = 0, std::size_t b = 1) const {
        const TProjeto& p = doc.project();
        const GluedChain c = gluedChain(p, s);
        if (c.segments.empty()) return testing::AssertionFailure() << "no chain";
        std::string onde;
        for (std::size_t k : c.segments) {
            const TDadoLink& l = p.DadoLink[k];
            onde += " (" + std::to_string(l.PosX) + "," + std::to_string(l.PosY) + ")-(" + std::to_string(l.PosX2) +
                    "," + std::to_string(l.PosY2) + ")";
            if ((l.PosX != l.PosX2) == (l.PosY != l.PosY2)) return testing::AssertionFailure() << "slanted:" << onde;
        }
        if (c.from != static_cast<int>(a) || c.to != static_cast<int>(b))
            return testing::AssertionFailure() << "glued to " << c.from << " and " << c.to << ":" << onde;
        if (p.DadoLink[c.segments.back()].Objeto != OLINK) return testing::AssertionFailure() << "head:" << onde;
        if (!isRightAngled(p, c.segments)) return testing::AssertionFailure() << "style lost:" << onde;
        return testing::AssertionSuccess();
    }

    ProjectDocument doc;
    GridView vista;
    EditStyle estilo;
};

TEST_F(RoutedDocumentTest, ASymbolCarriedRoundInEightDirectionsKeepsItsChainRightAngledOneStepEach) {
    doc.session().setNewChainRouting(Routing::RightAngles);
    liga(44, 60, 56, 60);
    const std::size_t s = seta(0);
    ASSERT_TRUE(angulosRetos(s));
    // B goes round A, one grid step more than its reach away.
    const GridPoint para[] = {{60, 40}, {40, 36}, {20, 40}, {16, 60}, {20, 80}, {40, 84}, {60, 80}, {60, 60}};
    GridPoint b{60, 60};
    for (const GridPoint& g : para) {
        // A save between them keeps the moves of B from merging into one step.
        doc.save([](TProjeto&) { return true; });
        const TProjeto antes = doc.project();
        const std::size_t passos = doc.history().index();
        clica(b.x, b.y);  // lifts B
        ASSERT_TRUE(doc.session().busy());
        clica(g.x, g.y);  // puts it down
        ASSERT_FALSE(doc.session().busy()) << "dropped at " << g.x << "," << g.y;
        EXPECT_EQ(objeto(1).PosX, g.x);
        EXPECT_EQ(objeto(1).PosY, g.y);
        EXPECT_TRUE(angulosRetos(s)) << "B at " << g.x << "," << g.y;
        EXPECT_EQ(doc.history().index(), passos + 1) << "one step";
        const TProjeto depois = doc.project();
        doc.undo();
        EXPECT_TRUE(doc.project() == antes) << "undo gives the project back, B at " << g.x << "," << g.y;
        doc.redo();
        EXPECT_TRUE(doc.project() == depois);
        b = g;
    }
}

TEST_F(RoutedDocumentTest, EveryWayOfMovingOrSizingRoutesTheChainInTheSameStep) {
    simbolo(20, 100);  // C, south-west: a third for aligning and distributing
    struct Caso {
        const char* nome;
        Selection selecao;
        std::function<void(RoutedDocumentTest&)> opera;
        std::function<bool(const TProjeto&)> feito;
    };
    const Caso casos[] = {
        {"nudge B up a grid step", {{1}, {}},
         [](RoutedDocumentTest& t) { t.doc.nudge(t.vista, 0, -4); },
         [](const TProjeto& p) { return p.DadoObjeto[1].PosY == 56; }},
        {"carry A and C as a group", {{0, 2}, {}},
         [](RoutedDocumentTest& t) {
             t.clica(40, 60);
             t.doc.move(t.vista, 400, 720);
             t.clica(40, 72);
         },
         [](const TProjeto& p) { return p.DadoObjeto[0].PosY == 72 && p.DadoObjeto[2].PosY == 112; }},
        {"B grows", {{1}, {}},
         [](RoutedDocumentTest& t) { t.doc.setSymbolSize(3); },
         [](const TProjeto& p) { return p.DadoObjeto[1].Tamanho == 3; }},
        {"B dragged to size 3 by a handle", {{1}, {}},
         [](RoutedDocumentTest& t) {
             t.doc.beginResize(1);
             t.doc.resizeTo(2);
             t.doc.resizeTo(3);
             t.doc.endResize();
         },
         [](const TProjeto& p) { return p.DadoObjeto[1].Tamanho == 3; }},
        {"align B's bottom on C's", {{1, 2}, {}},
         [](RoutedDocumentTest& t) { t.doc.align(Alignment::Bottom); },
         [](const TProjeto& p) { return p.DadoObjeto[1].PosY == 100; }},
        {"distribute A, B and C down", {{0, 1, 2}, {}},
         [](RoutedDocumentTest& t) { t.doc.distribute(Axis::Vertical); },
         [](const TProjeto& p) { return p.DadoObjeto[1].PosY == 80; }},
    };
    doc.session().setNewChainRouting(Routing::RightAngles);
    liga(44, 60, 56, 60);
    const std::size_t s = seta(0);
    const TProjeto inicio = doc.project();
    for (const Caso& c : casos) {
        doc.select(c.selecao);
        const TProjeto antes = doc.project();
        ASSERT_TRUE(antes == inicio) << c.nome;
        const std::size_t passos = doc.history().index();
        c.opera(*this);
        EXPECT_TRUE(c.feito(doc.project())) << c.nome;
        EXPECT_TRUE(angulosRetos(s)) << c.nome;
        EXPECT_EQ(doc.history().index(), passos + 1) << c.nome;
        doc.undo();
        EXPECT_TRUE(doc.project() == antes) << c.nome;
    }
}

TEST_F(RoutedDocumentTest, AfterAResizeTheArrowEndsOnTheNewOutline) {
    doc.session().setNewChainRouting(Routing::RightAngles);
    liga(44, 60, 56, 60);
    const std::size_t s = seta(0);
    for (const std::int16_t tamanho : {3, 5, 2, 1}) {
        doc.select({{1}, {}});
        ASSERT_TRUE(doc.setSymbolSize(tamanho));
        ASSERT_TRUE(angulosRetos(s)) << tamanho;
        const TDadoLink& ultimo = doc.project().DadoLink[gluedChain(doc.project(), s).segments.back()];
        EXPECT_EQ(ultimo.PosX2, 60 - 4 * tamanho) << "on the left edge of size " << tamanho;
        EXPECT_EQ(ultimo.PosY2, 60);
    }
}

TEST_F(RoutedDocumentTest, StraightChainsFollowAsBeforeAndTheStyleIsChosenPerChainAsOneStep) {
    // Two straight arrows into B: one from A, one slanted from above.
    liga(44, 60, 56, 60);
    liga(30, 20, 60, 57);
    const std::size_t reta = seta(0), inclinada = seta(1);
    EXPECT_EQ(doc.project().DadoLink[inclinada].Funcao, 0) << "a chain drawn straight keeps what files always held";

    // Straight, B moved: the ends on it follow it and nothing is routed.
    clica(60, 60);
    clica(64, 48);
    const auto& l = doc.project().DadoLink;
    EXPECT_EQ(l[reta].PosX, 44);
    EXPECT_EQ(l[reta].PosY, 60);
    EXPECT_EQ(l[reta].PosX2, 60);
    EXPECT_EQ(l[reta].PosY2, 48);
    EXPECT_EQ(l[inclinada].PosX2, 64);
    EXPECT_EQ(l[inclinada].PosY2, 45);
    EXPECT_EQ(l.size(), 2u);

    // Right angles on the first: one step, routed at once; the other stays.
    doc.select({{}, {reta}});
    EXPECT_EQ(doc.selectedRouting(), Routing::Straight);
    const TProjeto antes = doc.project();
    const std::size_t passos = doc.history().index();
    ASSERT_TRUE(doc.setRouting(Routing::RightAngles));
    EXPECT_EQ(doc.history().index(), passos + 1);
    EXPECT_EQ(doc.history().undoText(), "ChangeRouting");
    EXPECT_TRUE(angulosRetos(reta));
    EXPECT_EQ(doc.selectedRouting(), Routing::RightAngles) << "the routed chain stays selected";
    std::vector<std::size_t> cadeia = gluedChain(doc.project(), reta).segments;
    std::sort(cadeia.begin(), cadeia.end());
    EXPECT_EQ(doc.selection().links, cadeia);
    EXPECT_EQ(doc.project().DadoLink[inclinada], antes.DadoLink[inclinada]);
    EXPECT_FALSE(doc.setRouting(Routing::RightAngles)) << "laid so already: no step";

    doc.select({{}, {reta, inclinada}});
    EXPECT_EQ(doc.selectedRouting(), std::nullopt) << "two styles";

    // Straight again keeps the corners where routing left them.
    doc.select({{}, {reta}});
    const TProjeto roteado = doc.project();
    ASSERT_TRUE(doc.setRouting(Routing::Straight));
    EXPECT_EQ(doc.project().DadoLink[reta].Funcao, 0);
    for (std::size_t k = 0; k < roteado.DadoLink.size(); ++k) {
        TDadoLink a = roteado.DadoLink[k];
        a.Funcao = doc.project().DadoLink[k].Funcao;
        EXPECT_EQ(doc.project().DadoLink[k], a) << k;
    }
    doc.undo();
    doc.undo();
    EXPECT_TRUE(doc.project() == antes);
}

TEST_F(RoutedDocumentTest, AChainDrawnWithRightAnglesIsRoutedWhenFinishedHoweverItEnds) {
    struct Caso {
        const char* nome;
        std::function<void(RoutedDocumentTest&)> termina;
    };
    const Caso casos[] = {
        {"a second press on the last corner", [](RoutedDocumentTest& t) { t.clica(56, 62); }},
        {"Escape", [](RoutedDocumentTest& t) { t.doc.escape(); }},
        {"another tool", [](RoutedDocumentTest& t) { t.doc.chooseTool(OSIMPLE, t.estilo); }},
    };
    for (const Caso& c : casos) {
        doc.session().setNewChainRouting(Routing::RightAngles);
        const std::size_t passos = doc.history().index();
        doc.chooseTool(OLINK, estilo);
        clica(44, 60);
        clica(50, 70);  // a slanted corner on the way
        clica(56, 62);  // on B's left edge
        c.termina(*this);
        EXPECT_TRUE(angulosRetos(seta(0))) << c.nome;
        EXPECT_EQ(doc.history().index(), passos + 1) << c.nome;
        doc.undo();
        EXPECT_TRUE(doc.project().DadoLink.empty() || seta(0) == doc.project().DadoLink.size()) << c.nome;
    }
}

}  // namespace
}  // namespace korvanta
