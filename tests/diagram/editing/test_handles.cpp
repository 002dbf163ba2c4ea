// Resize handles: where a press takes one, the size a drag gives, where the
// ends of lines touching the symbol go, and the drag as one document step.
#include "document.h"
#include "handles.h"
#include "segmentos.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace korvanta {
namespace {

// A quarter step is 10 pixels. A process box at (40, 60) of half-size 1
// covers 36 … 44 across and 57 … 63 down: its handles stand 3 pixels out,
// at x 357, 400, 443 and y 567, 600, 633.
TProjeto umaCaixa(TObjeto tipo = OSIMPLE, std::int16_t tamanho = 1) {
    TProjeto p;
    TDadoObjeto o;
    o.Ativo = true;
    o.Objeto = tipo;
    o.Tamanho = tamanho;
    o.PosX = 40;
    o.PosY = 60;
    p.DadoObjeto.push_back(o);
    return p;
}

GridView vista() {
    GridView v;
    v.zoom = 4.0;
    v.grid = 10;
    return v;
}

TEST(Handles, APressTakesTheNearestHandleOfASelectedSymbolWithinReach) {
    TProjeto p = umaCaixa();
    const Selection s{{0}, {}};
    struct Caso {
        int x, y;
        std::optional<Handle> h;
    };
    const Caso casos[] = {
        {357, 567, Handle::TopLeft},    {400, 567, Handle::Top},        {443, 567, Handle::TopRight},
        {443, 600, Handle::Right},      {443, 633, Handle::BottomRight}, {400, 633, Handle::Bottom},
        {357, 633, Handle::BottomLeft}, {357, 600, Handle::Left},
        {361, 571, Handle::TopLeft},    // four pixels off along both axes
        {362, 567, std::nullopt},       // five
        {400, 600, std::nullopt},       // the centre lifts, it does not resize
        {380, 567, std::nullopt},       // the outline between two handles
    };
    for (const Caso& c : casos) {
        const auto r = handleAt(p, s, 0, vista(), c.x, c.y);
        EXPECT_EQ(r ? std::optional(r->handle) : std::nullopt, c.h) << c.x << "," << c.y;
    }
    EXPECT_EQ(handleAt(p, {}, 0, vista(), 357, 567), std::nullopt) << "not selected";
    EXPECT_EQ(handleAt(p, s, 1, vista(), 357, 567), std::nullopt) << "another page";
    p.DadoObjeto[0].Ativo = false;
    EXPECT_EQ(handleAt(p, s, 0, vista(), 357, 567), std::nullopt) << "inactive";

    // Two selected boxes whose corners meet: the one drawn on top wins.
    p = umaCaixa();
    TDadoObjeto b = p.DadoObjeto[0];
    b.PosX = 48;
    b.PosY = 66;  // its top-left handle at (437, 627), the first's bottom-right at (443, 633)
    p.DadoObjeto.push_back(b);
    EXPECT_EQ(handleAt(p, {{0, 1}, {}}, 0, vista(), 440, 630), (HandleHit{1, Handle::TopLeft}));
    EXPECT_EQ(handleAt(p, {{0, 1}, {}}, 0, vista(), 442, 632), (HandleHit{0, Handle::BottomRight}));
}

TEST(Handles, TheSizeIsTheOneWhoseHandleLiesNearestThePointer) {
    // At size t the right edge's handle is at x 403 + 40 t, the bottom's at
    // y 603 + 30 t, the left's at 397 - 40 t and the top's at 597 - 30 t.
    struct Caso {
        const char* nome;
        Handle h;
        int x, y;
        std::int16_t era, tamanho;
    };
    const Caso casos[] = {
        {"corner on size 3", Handle::BottomRight, 523, 693, 1, 3},
        {"corner past the largest", Handle::BottomRight, 900, 900, 1, 5},
        {"corner into the centre", Handle::BottomRight, 400, 600, 4, 1},
        {"corner, near across but far down", Handle::BottomRight, 523, 633, 1, 2},
        {"right side: across only", Handle::Right, 523, 100, 1, 3},
        {"bottom side: down only", Handle::Bottom, 0, 663, 1, 2},
        {"left side outward", Handle::Left, 317, 600, 1, 2},
        {"top side outward", Handle::Top, 400, 477, 1, 4},
        {"top-left corner outward", Handle::TopLeft, 237, 477, 2, 4},
        {"half-way from 2 to 3, size 3 stays", Handle::Right, 503, 600, 3, 3},
        {"half-way from 2 to 3, from 1 the smaller", Handle::Right, 503, 600, 1, 2},
    };
    for (const Caso& c : casos) {
        const TDadoObjeto o = umaCaixa(OSIMPLE, c.era).DadoObjeto[0];
        EXPECT_EQ(sizeAtHandle(o, c.h, vista(), c.x, c.y), c.tamanho) << c.nome;
    }
}

TEST(Handles, EndsOfStraightLinesTouchingTheSymbolScaleWithItOntoTheNewOutline) {
    struct Caso {
        const char* nome;
        TObjeto tipo;
        std::int16_t de, para;
        GridPoint ponta, depois;
    };
    const Caso casos[] = {
        {"left edge, grows", OSIMPLE, 1, 3, {36, 60}, {28, 60}},
        {"top edge, grows", OSIMPLE, 1, 3, {40, 57}, {40, 51}},
        {"corner, grows", OSIMPLE, 1, 3, {44, 63}, {52, 69}},
        {"inside, grows", OSIMPLE, 1, 3, {41, 61}, {43, 63}},
        {"left edge, shrinks", OSIMPLE, 3, 1, {28, 60}, {36, 60}},
        {"halves round to even", OSIMPLE, 2, 3, {35, 55}, {32, 52}},
        // 5 x 3/2 = 7.5 rounds to 8, past the new bottom at 7.8: one step in.
        {"rounded out, taken in", ODOCUMENT, 2, 3, {40, 65}, {40, 67}},
        {"outside stays", OSIMPLE, 1, 3, {20, 60}, {20, 60}},
    };
    for (const Caso& c : casos) {
        TProjeto p = umaCaixa(c.tipo, c.de);
        p.DadoLink.push_back(FnSegmento(0, 0, c.ponta.x, c.ponta.y, -1));
        // The other end of a second line shares the point: the two stay joined.
        p.DadoLink.push_back(FnSegmento(c.ponta.x, c.ponta.y, 80, 0, -1));
        ASSERT_TRUE(resizeSymbol(p, 0, c.para, gridBounds(GridView{}))) << c.nome;
        EXPECT_EQ(p.DadoObjeto[0].Tamanho, c.para) << c.nome;
        EXPECT_EQ((GridPoint{p.DadoLink[0].PosX2, p.DadoLink[0].PosY2}), c.depois) << c.nome;
        EXPECT_EQ((GridPoint{p.DadoLink[1].PosX, p.DadoLink[1].PosY}), c.depois) << c.nome;
        EXPECT_EQ((GridPoint{p.DadoLink[0].PosX, p.DadoLink[0].PosY}), (GridPoint{0, 0})) << c.nome;
        if (!(c.depois == c.ponta)) {
            EXPECT_TRUE(touchesSymbol(p.DadoObjeto[0], c.depois.x, c.depois.y)) << c.nome;
        }
    }
    TProjeto p = umaCaixa();
    EXPECT_FALSE(resizeSymbol(p, 0, 1, gridBounds(GridView{}))) << "the same size";
}

class ResizeDocumentTest : public ::testing::Test {
protected:
    ResizeDocumentTest() {
        doc.newProject(45000.25, "DD/MM/YYYY", 2, TFonte{}, TFonte{});
        doc.chooseTool(OSIMPLE, estilo);
        doc.press(vista(), 400, 600, estilo, 45001.5);  // a box at (40, 60), selected
        doc.chooseTool(OLINK, estilo);
        for (int x : {100, 360, 360}) doc.press(vista(), x, 600, estilo, 45001.5);  // an arrow to its left edge
        doc.save([](TProjeto&) { return true; });
    }
    ProjectDocument doc;
    EditStyle estilo;
};

TEST_F(ResizeDocumentTest, ADragShowsEachSizeAtOnceAndIsOneStepThatUndoTakesBackExactly) {
    const TProjeto antes = doc.project();
    const std::size_t passos = doc.history().count();
    ASSERT_TRUE(doc.beginResize(0));
    EXPECT_EQ(doc.resizing(), std::optional<std::size_t>(0));
    for (std::int16_t t : {2, 4, 3}) {
        EXPECT_TRUE(doc.resizeTo(t));
        EXPECT_EQ(doc.project().DadoObjeto[0].Tamanho, t) << "shown at once";
        EXPECT_EQ(doc.project().DadoLink[0].PosX2, 40 - 4 * t) << "the arrow ends on the left edge";
    }
    EXPECT_FALSE(doc.resizeTo(3)) << "the same size changes nothing";
    EXPECT_EQ(doc.resizeTo(9), true) << "past the largest, the largest";
    EXPECT_EQ(doc.project().DadoObjeto[0].Tamanho, LimiteSimbolo.Maximo);
    doc.resizeTo(3);
    doc.endResize();
    EXPECT_EQ(doc.resizing(), std::nullopt);
    EXPECT_EQ(doc.history().count(), passos + 1);
    EXPECT_EQ(doc.history().undoText(), "ResizeSymbol");
    EXPECT_TRUE(doc.modified());
    const TProjeto depois = doc.project();
    doc.undo();
    EXPECT_TRUE(doc.project() == antes);
    EXPECT_FALSE(doc.modified());
    doc.redo();
    EXPECT_TRUE(doc.project() == depois);
}

TEST_F(ResizeDocumentTest, EscapeGivesTheOldSizeBackAndLeavesNoStep) {
    const TProjeto antes = doc.project();
    const std::size_t passos = doc.history().count();
    ASSERT_TRUE(doc.beginResize(0));
    doc.resizeTo(4);
    doc.cancelResize();
    EXPECT_TRUE(doc.project() == antes);
    EXPECT_EQ(doc.history().count(), passos);
    EXPECT_FALSE(doc.modified());
    // A drag that never changed the size leaves nothing either.
    ASSERT_TRUE(doc.beginResize(0));
    doc.endResize();
    EXPECT_EQ(doc.history().count(), passos);
}

TEST_F(ResizeDocumentTest, TheSymbolSizeStepsTakeStraightArrowsToTheNewOutlineToo) {
    doc.select({{0}, {}});
    ASSERT_TRUE(doc.setSymbolSize(3));
    EXPECT_EQ(doc.project().DadoLink[0].PosX2, 28);
    EXPECT_EQ(doc.project().DadoLink[0].PosX, 10);
    ASSERT_TRUE(doc.setSymbolSize(1));
    EXPECT_EQ(doc.project().DadoLink[0].PosX2, 36);
}

TEST_F(ResizeDocumentTest, AnotherChangeDuringTheDragEndsItAndIsKept) {
    ASSERT_TRUE(doc.beginResize(0));
    doc.resizeTo(2);
    ASSERT_TRUE(doc.stepGrid(1));
    EXPECT_FALSE(doc.resizeTo(3));
    doc.cancelResize();
    EXPECT_EQ(doc.project().DadoObjeto[0].Tamanho, 2);
    EXPECT_EQ(doc.currentPage()->PagGrade, LimiteGrade.Padrao + 1);
    EXPECT_FALSE(doc.beginResize(5)) << "no such symbol";
    doc.chooseTool(ONULO, estilo);
    doc.press(vista(), 400, 600, estilo, 45001.5);  // lifts the box
    EXPECT_FALSE(doc.beginResize(0)) << "while something is carried";
}

}  // namespace
}  // namespace korvanta
