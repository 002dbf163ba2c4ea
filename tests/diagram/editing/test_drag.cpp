// Segments found by their body, moved whole with their chain joined, and a
// right-angled chain laid again when one of its ends is put down.
#include "document.h"
#include "drag.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace korvanta {
namespace {

// At zoom 4 on a 10 mm grid a quarter step is 10 pixels.
GridView vistaSimples() {
    GridView v;
    v.zoom = 4.0;
    v.grid = 10;
    return v;
}

// Ends are given in quarter steps, so under vistaSimples (10, 10) lies at pixel (100, 100). The
// defaults make an active segment on page 0; the body test overrides them to get records that must
// be passed over.
TDadoLink segmento(int x1, int y1, int x2, int y2, std::int16_t pagina = 0, bool ativo = true) {
    TDadoLink l;
    l.Ativo = ativo;
    l.Objeto = OLINE;
    l.Pagina = pagina;
    l.Sequencia = -1;
    l.PosX = static_cast<std::int16_t>(x1);
    l.PosY = static_cast<std::int16_t>(y1);
    l.PosX2 = static_cast<std::int16_t>(x2);
    l.PosY2 = static_cast<std::int16_t>(y2);
    return l;
}

TEST(SegmentBody, IsFoundNearItsLineAwayFromItsEndsOnItsPageOnly) {
    TProjeto p;
    // The order matters, because the expected results are indices into this table: 0 is
    // horizontal, 1 slanted from the end of 0, 2 inactive, and 3 on page 1.
    p.DadoLink = {segmento(10, 10, 30, 10), segmento(30, 10, 50, 30), segmento(10, 40, 30, 40, 0, false),
                  segmento(10, 50, 30, 50, 1)};
    const GridView v = vistaSimples();
    struct Caso {
        const char* nome;
        int X, Y;
        int esperado;
    };
    // Pixels against pixel lines: segment 0 runs from (100, 100) to (300, 100), segment 1 from
    // (300, 100) to (500, 300). The distance counts square to the line: (402, 198) is about 2.8
    // pixels off the slanted one and is found, (404, 196) about 5.7 and is not. (103, 102) is near
    // enough to the line but snaps to the quarter point (10, 10), an end, so the body gives way.
    // (560, 360) lies exactly on the slanted line's extension, which shows that the segment's
    // length bounds the hit.
    const Caso casos[] = {
        {"middle of a horizontal segment", 200, 100, 0},
        {"three pixels beside it", 200, 103, 0},
        {"five pixels beside it", 200, 105, -1},
        {"on its start: a press takes the end", 100, 100, -1},
        {"near its start: the nearest quarter point is the end", 103, 102, -1},
        {"the end two segments share", 300, 100, -1},
        {"middle of a slanted segment", 400, 200, 1},
        {"beside the slanted one, across its line", 402, 198, 1},
        {"farther beside it", 404, 196, -1},
        {"an inactive segment", 200, 400, -1},
        {"a segment of another page", 200, 500, -1},
        {"past the end of the line", 560, 360, -1},
    };
    for (const Caso& c : casos) EXPECT_EQ(segmentBodyAt(p, 0, v, c.X, c.Y), c.esperado) << c.nome;
    // The same pixel that found nothing on page 0 finds the segment here, and the result is its
    // index in the whole table, not among the page's segments.
    EXPECT_EQ(segmentBodyAt(p, 1, v, 200, 500), 3);
}

class SegmentDragTest : public ::testing::Test {
protected:
    SegmentDragTest() {
        doc.newProject(45000.25, "DD/MM/YYYY", 2, TFonte{}, TFonte{});
        vista = vistaSimples();
        // A line of three segments: right, down, right.
        doc.chooseTool(OLINE, estilo);
        // Four distinct points give the three segments; the last point is pressed a second time to
        // finish the line.
        for (auto [x, y] : {std::pair{8, 8}, {32, 8}, {32, 32}, {56, 32}, {56, 32}}) clica(x, y);
        doc.escape();
        meio = segmentoEm(32, 8, 32, 32);
    }
    void clica(int qx, int qy) { doc.press(vista, qx * 10, qy * 10, estilo, 45001.5); }
    // Matches the ends in their stored order, start first, and returns the table's size when no
    // active segment fits. Tests therefore compare the result with size() before relying on it.
    std::size_t segmentoEm(int x1, int y1, int x2, int y2) const {
        const auto& l = doc.project().DadoLink;
        for (std::size_t i = 0; i < l.size(); ++i)
            if (l[i].Ativo && l[i].PosX == x1 && l[i].PosY == y1 && l[i].PosX2 == x2 && l[i].PosY2 == y2) return i;
        return l.size();
    }

    ProjectDocument doc;
    GridView vista;
    EditStyle estilo;
    // Index of the vertical middle segment, the one with a neighbour at both ends.
    std::size_t meio = 0;
};

TEST_F(SegmentDragTest, APressOnTheBodySelectsTheSegmentAndShiftTogglesIt) {
    ASSERT_LT(meio, doc.project().DadoLink.size());
    // A copy, so that it keeps the old state while the document changes.
    const TProjeto antes = doc.project();
    const auto passos = doc.history().index();
    // Pixel (320, 200) is 12 quarter steps from either end of the middle segment, so the press
    // meets its body and not an end.
    clica(32, 20);
    EXPECT_FALSE(doc.session().busy()) << "selected, not lifted";
    EXPECT_EQ(doc.selection().links, std::vector<std::size_t>{meio});
    EXPECT_TRUE(doc.project() == antes);
    EXPECT_EQ(doc.history().index(), passos);

    // Emptied first, so that the first toggle has to add the segment and the second to take it
    // out.
    doc.select({});
    ASSERT_TRUE(doc.toggleAt(vista, 320, 200));
    EXPECT_EQ(doc.selection().links, std::vector<std::size_t>{meio});
    ASSERT_TRUE(doc.toggleAt(vista, 320, 200));
    EXPECT_TRUE(doc.selection().empty());
}

TEST_F(SegmentDragTest, DraggedByItsBodyTheSegmentMovesWholeAndItsChainStaysJoined) {
    const TProjeto antes = doc.project();
    const auto passos = doc.history().index();
    clica(32, 20);
    // The press before this selected the segment; a drag has to start on something selected, at a
    // point that lies on it.
    ASSERT_TRUE(doc.startDrag(vista, 320, 200));
    doc.move(vista, 390, 230);
    // From pixel 320 to 400 is 80 pixels, or 8 quarter steps: x goes from 32 to 40 and y stays.
    // The move to (390, 230) on the way leaves no trace in the result.
    ASSERT_TRUE(doc.release(vista, 400, 200, true));
    EXPECT_FALSE(doc.session().busy());
    EXPECT_EQ(doc.history().index(), passos + 1) << "one step";
    EXPECT_EQ(doc.history().undoText(), "MoveItem");
    // Comparing with meio also checks that the moved segment keeps its index.
    EXPECT_EQ(segmentoEm(40, 8, 40, 32), meio);
    EXPECT_LT(segmentoEm(8, 8, 40, 8), doc.project().DadoLink.size()) << "the segment before follows";
    EXPECT_LT(segmentoEm(40, 32, 56, 32), doc.project().DadoLink.size()) << "the segment after follows";
    EXPECT_EQ(doc.selection().links, std::vector<std::size_t>{meio}) << "it stays selected";
    doc.undo();
    EXPECT_TRUE(doc.project() == antes);
}

TEST_F(SegmentDragTest, StartingADragOffTheSelectionLiftsNothing) {
    clica(32, 20);
    EXPECT_FALSE(doc.startDrag(vista, 700, 700)) << "empty page";
    // Pixel (440, 320) is on the third segment, which runs from (320, 320) to (560, 320) and is
    // not selected.
    EXPECT_FALSE(doc.startDrag(vista, 440, 320)) << "another segment's body";
    EXPECT_FALSE(doc.session().busy());
    EXPECT_FALSE(doc.release(vista, 400, 200, true)) << "nothing carried, nothing put down";
}

// Two symbols and a right-angled link from A to B: putting its head's end
// down elsewhere lays the chain again at right angles, in the same step.
class EndDropTest : public ::testing::Test {
public:
    EndDropTest() {
        doc.newProject(45000.25, "DD/MM/YYYY", 2, TFonte{}, TFonte{});
        vista = vistaSimples();
        vista.width = 210;
        vista.height = 297;
        // The symbols get indices 0, 1 and 2 in this order, the numbers the tests expect from
        // gluedChain.
        for (auto [x, y] : {std::pair{40, 60}, {60, 60}, {60, 100}}) {
            doc.chooseTool(OSIMPLE, estilo);
            clica(x, y);
        }
        // Set before the link is drawn, since it applies to new chains.
        doc.session().setNewChainRouting(Routing::RightAngles);
        doc.chooseTool(OLINK, estilo);
        // The boxes reach 4 quarter steps to either side of their centres, so the link runs from
        // the right edge of the first, 40 + 4, to the left edge of the second, 60 - 4.
        clica(44, 60);
        clica(56, 60);
        clica(56, 60);
    }
    // Public like the other members, because the case lambdas reach them through an EndDropTest
    // reference, which protected access would refuse inside the derived test class.
    void clica(int qx, int qy) { doc.press(vista, qx * 10, qy * 10, estilo, 45001.5); }
    // Finds the first active segment that carries the head; its second point is the head's end. It
    // is looked up again after each edit, as laying the chain anew may change the records.
    std::size_t seta() const {
        const auto& l = doc.project().DadoLink;
        for (std::size_t i = 0; i < l.size(); ++i)
            if (l[i].Ativo && l[i].Objeto == OLINK) return i;
        return l.size();
    }
    bool retos() const {
        for (std::size_t k : chainThrough(doc.project().DadoLink, seta())) {
            const TDadoLink& l = doc.project().DadoLink[k];
            // A right-angled segment changes exactly one coordinate. Equal answers mean both
            // change, as from (56, 60) to (70, 40), or neither does, a segment of no length; both
            // fail.
            if ((l.PosX != l.PosX2) == (l.PosY != l.PosY2)) return false;
        }
        return true;
    }

    ProjectDocument doc;
    GridView vista;
    EditStyle estilo;
};

TEST_F(EndDropTest, TheHeadPutDownByClickOrByDragLaysTheChainAgainInOneStep) {
    struct Caso {
        const char* nome;
        std::function<void(EndDropTest&)> poe;  // lifts the head's end at (56, 60), puts it down
        int para;                               // the symbol the head ends on, -1 free
        GridPoint fim;                          // where the head ends, when free
    };
    const Caso casos[] = {
        {"a click on free page",
         [](EndDropTest& t) {
             t.clica(56, 60);
             t.clica(70, 40);
         },
         -1, {70, 40}},
        {"a drag to free page",
         [](EndDropTest& t) {
             t.clica(56, 60);
             t.doc.move(t.vista, 650, 450);
             t.doc.release(t.vista, 700, 400, true);
         },
         -1, {70, 40}},
        {"a drag onto the third symbol",
         [](EndDropTest& t) {
             t.clica(56, 60);
             // Released at (60, 98), inside the third symbol, which is centred on (60, 100) and
             // reaches 3 quarter steps up and down. No move comes before the release.
             t.doc.release(t.vista, 600, 980, true);
         },
         2, {}},
    };
    ASSERT_TRUE(retos());
    for (const Caso& c : casos) {
        const TProjeto antes = doc.project();
        const auto passos = doc.history().index();
        c.poe(*this);
        ASSERT_FALSE(doc.session().busy()) << c.nome;
        EXPECT_TRUE(retos()) << c.nome;
        const GluedChain g = gluedChain(doc.project(), seta());
        EXPECT_EQ(g.from, 0) << c.nome;
        EXPECT_EQ(g.to, c.para) << c.nome;
        const TDadoLink& cabeca = doc.project().DadoLink[seta()];
        // On a symbol the case gives no point, so there the glue alone is checked.
        if (c.para < 0) {
            EXPECT_EQ((GridPoint{cabeca.PosX2, cabeca.PosY2}), c.fim) << c.nome;
        }
        EXPECT_EQ(doc.history().index(), passos + 1) << c.nome;
        // Besides checking the undo, this puts the head back at (56, 60), where the next case
        // lifts it.
        doc.undo();
        EXPECT_TRUE(doc.project() == antes) << c.nome;
    }
}

TEST_F(EndDropTest, AStraightChainsEndGoesDownWhereItIsPutAsBefore) {
    // The routing is changed for the selected chain, so its arrow segment is selected first.
    doc.select({{}, {seta()}});
    ASSERT_TRUE(doc.setRouting(Routing::Straight));
    clica(56, 60);
    clica(70, 40);
    const TDadoLink& cabeca = doc.project().DadoLink[seta()];
    EXPECT_EQ((GridPoint{cabeca.PosX2, cabeca.PosY2}), (GridPoint{70, 40}));
    // From (44, 60) to (70, 40) both coordinates change, so a right-angled chain would need at
    // least two segments.
    EXPECT_EQ(doc.project().DadoLink.size(), 1u) << "slanted, not laid again";
}

}  // namespace
}  // namespace korvanta
