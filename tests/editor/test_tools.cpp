// The editing grammar driven through the real paint box and keys: chains of
// segments, lifting and dropping, hit-testing, Escape and Delete.
#include "segmentos.h"
#include "editorfixture.h"
#include "formseam.h"

#include <QToolBar>
#include <QToolButton>

namespace korvanta {
namespace {

// An active circle of size 1 at a grid point, on the first page unless told otherwise. Its index
// is the place where the caller pushes it, which the tests rely on for the order of hits.
TDadoObjeto objetoEm(std::int16_t x, std::int16_t y, std::int16_t pagina = 0) {
    TDadoObjeto o;
    o.Ativo = true;
    o.Objeto = OCIRCLE;
    o.Pagina = pagina;
    o.PosX = x;
    o.PosY = y;
    o.Tamanho = 1;
    return o;
}

TEST_F(EditorTest, LinkChainOfThreePressesAndARepeatEndsInALink) {
    // Sequencia holds the index of the next segment, and -1 ends the chain. Segment 0 therefore
    // holds 1 and segment 1 holds -1. The corner (12, 4) is stored twice, as the end of one and
    // the start of the next. The last segment alone takes the tool's kind; the one before it is a
    // plain line.
    cadeia("AcLink", {QPoint(4, 4), QPoint(12, 4), QPoint(12, 10)});
    ASSERT_EQ(links().size(), 2u);
    EXPECT_EQ(links()[0].Objeto, OLINE);
    EXPECT_EQ(links()[1].Objeto, OLINK);
    EXPECT_EQ(links()[0].Sequencia, 1);
    EXPECT_EQ(links()[1].Sequencia, -1);
    EXPECT_EQ(inicio(links()[0]), P(4, 4));
    EXPECT_EQ(fim(links()[0]), P(12, 4));
    EXPECT_EQ(inicio(links()[1]), P(12, 4));
    EXPECT_EQ(fim(links()[1]), P(12, 10));
    EXPECT_TRUE(acao("AcPointer")->isChecked());
    EXPECT_FALSE(form->document().state().LinkMovel.Ativo);
    EXPECT_TRUE(acao("AcSaveFile")->isEnabled());
}

TEST_F(EditorTest, TwoPressesOnOnePointMakeNoSegment) {
    // The one point is pressed and then pressed again. That ends the chain at once, and a segment
    // of no length is not stored.
    cadeia("AcLine", {QPoint(4, 4)});
    EXPECT_TRUE(links().empty());
    EXPECT_TRUE(acao("AcPointer")->isChecked());
}

TEST_F(EditorTest, EscapeWhileDrawingKeepsTheSegmentsAndEndsTheChain) {
    ferramenta("AcKorvLink");
    clica(4, 4);
    clica(8, 4);
    clica(8, 9);
    // Starts a third segment that follows the pointer. Escape must drop this one and close the
    // chain at the second, which is why two links are expected and the last holds -1.
    move(20, 20);
    tecla(Qt::Key_Escape);
    ASSERT_EQ(links().size(), 2u);
    EXPECT_EQ(links()[1].Sequencia, -1);
    EXPECT_EQ(links()[1].Objeto, OKorvLink);
    EXPECT_EQ(links()[0].Sequencia, 1);
    EXPECT_FALSE(form->document().state().LinkMovel.Ativo);
    EXPECT_TRUE(acao("AcPointer")->isChecked());
    // The rubber band is gone: the next move draws nothing.
    move(24, 24);
    EXPECT_FALSE(form->pageView().geometry().bPaintRascunho);
}

TEST_F(EditorTest, MovingAChainCornerMovesBothEnds) {
    cadeia("AcLine", {QPoint(4, 4), QPoint(12, 4), QPoint(12, 12)});
    clica(12, 4);  // lifts the corner shared by both segments
    EXPECT_TRUE(form->document().state().LinkMovel.Ativo);
    // While it is carried, segment 0 stays at its index but is inactive, and its moving copy is in
    // LinkMovel. The drop makes the same entry active again, so the links by index stay good.
    EXPECT_FALSE(links()[0].Ativo);
    move(15, 7);
    clica(15, 7);
    EXPECT_TRUE(links()[0].Ativo);
    EXPECT_EQ(fim(links()[0]), P(15, 7));
    // Segment 1 was never lifted. Its start follows because segment 0 names it as the next one,
    // while its far end stays at (12, 12).
    EXPECT_EQ(inicio(links()[1]), P(15, 7));
    EXPECT_EQ(fim(links()[1]), P(12, 12));
}

TEST_F(EditorTest, MovingASegmentStartMovesTheEndOfTheSegmentBeforeIt) {
    // Segment 1 leads into segment 0, so segment 0's start is found first.
    const auto segmento = FnSegmento;
    // Segment 0 runs from (8, 8) to (16, 8) and ends its chain. Segment 1 comes from (8, 16) and
    // names segment 0 as its next, so the segment before stands later in the array.
    muda([&](TProjeto& p) { p.DadoLink.push_back(segmento(8, 8, 16, 8, -1)); });
    muda([&](TProjeto& p) { p.DadoLink.push_back(segmento(8, 16, 8, 8, 0)); });
    clica(8, 8);
    // PosicaoTop tells which end is carried; true means the start. The neighbour to move is then
    // the one whose Sequencia is 0, which an index minus one would miss.
    ASSERT_TRUE(form->document().state().LinkMovel.PosicaoTop);
    clica(6, 5);
    EXPECT_EQ(inicio(links()[0]), P(6, 5));
    EXPECT_EQ(fim(links()[0]), P(16, 8));
    EXPECT_EQ(fim(links()[1]), P(6, 5));
}

TEST_F(EditorTest, DeletingASegmentBridgesTheSegmentBeforeItWhereverItLies) {
    // Segment 2 leads into segment 0, which leads into segment 1: Delete
    // finds the segment before segment 0 by its link, as a move does.
    const auto segmento = FnSegmento;
    muda([&](TProjeto& p) { p.DadoLink.push_back(segmento(8, 8, 16, 8, 1)); });
    muda([&](TProjeto& p) { p.DadoLink.push_back(segmento(16, 8, 16, 16, -1)); });
    muda([&](TProjeto& p) { p.DadoLink.push_back(segmento(8, 16, 8, 8, 0)); });
    clica(16, 8);  // segment 0's end comes first in the scan
    // In LinkMovel, Sequencia is the index of the lifted segment itself and not the next one: it
    // is 0 here, while segment 0 as stored pointed at 1.
    ASSERT_EQ(form->document().state().LinkMovel.Sequencia, 0);
    tecla(Qt::Key_Delete);
    EXPECT_FALSE(links()[0].Ativo);
    EXPECT_EQ(links()[2].Sequencia, 1) << "no longer linked to the removed segment";
    // Segment 1 started at (16, 8), where the removed segment ended. It now starts at (8, 8),
    // where segment 2 ends, so the chain has no gap.
    EXPECT_EQ(inicio(links()[1]), P(8, 8));
    // One undo brings back the segment, the link to it and the moved start together.
    acao("AcUndo")->trigger();
    EXPECT_TRUE(links()[0].Ativo);
    EXPECT_EQ(links()[2].Sequencia, 0);
    EXPECT_EQ(inicio(links()[1]), P(16, 8));
}

TEST_F(EditorTest, DeletingACarriedMiddleSegmentBridgesTheChain) {
    cadeia("AcLink", {QPoint(4, 4), QPoint(12, 4), QPoint(12, 12), QPoint(20, 12)});
    ASSERT_EQ(links().size(), 3u);
    acao("AcSaveFile")->setEnabled(false);
    clica(12, 12);  // the middle segment's end comes first in the scan
    ASSERT_TRUE(form->document().state().LinkMovel.Ativo);
    ASSERT_EQ(form->document().state().LinkMovel.Sequencia, 1);
    // Lifting may not hide the effect of the deletion: Save is disabled once more after the press,
    // so that it is Delete that has to enable it.
    acao("AcSaveFile")->setEnabled(false);
    tecla(Qt::Key_Delete);
    EXPECT_FALSE(links()[1].Ativo);
    // Segment 0 skips the removed one and points at 2, and segment 2 now starts at (12, 4), where
    // segment 1 began. The removed segment keeps its entry, so index 2 still means the same
    // segment.
    EXPECT_EQ(links()[0].Sequencia, 2);
    EXPECT_EQ(inicio(links()[2]), P(12, 4));
    EXPECT_EQ(links()[2].Objeto, OLINK);
    EXPECT_FALSE(form->document().state().LinkMovel.Ativo);
    EXPECT_TRUE(acao("AcSaveFile")->isEnabled()) << "a deletion is an unsaved change";
}

// An offset from the object's grid point, in grid steps, and whether a press there should lift the
// object.
struct CasoAcerto {
    double dx, dy;
    bool acerta;
};

// Takes its window from EditorTest and its cases from the parameter interface, so each offset runs
// on a fresh fixture.
class HitTest : public EditorTest, public ::testing::WithParamInterface<CasoAcerto> {};

TEST_P(HitTest, PressWithinHalfAGridStepLiftsTheObject) {
    muda([&](TProjeto& p) { p.DadoObjeto.push_back(objetoEm(8, 12)); });
    const CasoAcerto c = GetParam();
    clica(8, 12, c.dx, c.dy);
    EXPECT_EQ(form->document().state().ObjetoMovel.Ativo, c.acerta);
    // A hit moves the object out of the page and into ObjetoMovel, so the two flags are opposite
    // in every case.
    EXPECT_EQ(objetos()[0].Ativo, !c.acerta);
}

// Each axis is measured by itself. (0.4, 0.4) is a hit although it lies about 0.57 steps away in a
// straight line, and (-0.6, 0.3) misses because of x alone.
INSTANTIATE_TEST_SUITE_P(Offsets, HitTest,
                         ::testing::Values(CasoAcerto{0.4, 0, true}, CasoAcerto{0, -0.4, true},
                                           CasoAcerto{0.4, 0.4, true}, CasoAcerto{0.6, 0, false},
                                           CasoAcerto{0, -0.6, false}, CasoAcerto{-0.6, 0.3, false}));

TEST_F(EditorTest, LowerIndexIsLiftedAndOtherPagesAreNeverHit) {
    // Index 0 lies on the second page, and indexes 1 and 2 lie on top of each other on the first.
    // The press must pass over 0 and stop at 1. The link added below starts at the same point on
    // the second page and must be passed over too.
    muda([&](TProjeto& p) { p.DadoObjeto.push_back(objetoEm(8, 8, 1)); });
    muda([&](TProjeto& p) { p.DadoObjeto.push_back(objetoEm(8, 8)); });
    muda([&](TProjeto& p) { p.DadoObjeto.push_back(objetoEm(8, 8)); });
    muda([](TProjeto& p) { p.DadoLink.push_back([] {
        TDadoLink l;
        l.Ativo = true;
        l.Objeto = OLINE;
        l.Pagina = 1;
        l.PosX = 8;
        l.PosY = 8;
        l.PosX2 = 16;
        l.PosY2 = 8;
        l.Sequencia = -1;
        return l;
    }()); });
    clica(8, 8);
    EXPECT_TRUE(objetos()[0].Ativo);
    EXPECT_FALSE(objetos()[1].Ativo);
    EXPECT_TRUE(objetos()[2].Ativo);
    EXPECT_TRUE(links()[0].Ativo);
    EXPECT_FALSE(form->document().state().LinkMovel.Ativo);
}

TEST_F(EditorTest, PlacingASymbolSelectsItAndReturnsToThePointer) {
    clicaParte(filho<TSpinButton>("spSymbolSize"), ssUpBtn);
    ferramenta("AcDecision");
    move(10, 10);
    // The symbol is carried from the first move on, before any press; this is the template that
    // the press places.
    EXPECT_TRUE(form->document().state().ObjetoMovel.Ativo);
    clica(10.4, 9.7);
    ASSERT_EQ(objetos().size(), 1u);
    const TDadoObjeto& o = objetos()[0];
    EXPECT_EQ(o.Objeto, ODECISION);
    // The press at (10.4, 9.7) is put on the nearest multiples of four: 12 across and 8 down.
    EXPECT_EQ(P(o.PosX, o.PosY), P(12, 8));
    EXPECT_EQ(o.Tamanho, 2);
    EXPECT_EQ(o.ID, 0);
    EXPECT_GT(o.DataInicio, 40000.0);
    EXPECT_TRUE(acao("AcPointer")->isChecked());
    // Compares addresses, so the selection must be the entry in the project and not a copy of it.
    EXPECT_EQ(form->document().selectedSymbol(), &objetos()[0]);
    EXPECT_TRUE(naTela(form));  // the object editor opened for it
}

TEST_F(EditorTest, DoubleClickOnAnObjectSelectsItAndOpensTheEditor) {
    muda([&](TProjeto& p) { p.DadoObjeto.push_back(objetoEm(4, 8)); });
    muda([&](TProjeto& p) { p.DadoObjeto.push_back(objetoEm(12, 8)); });
    ASSERT_FALSE(naTela(form));
    // As a double click arrives: a press and release, then the double-click
    // event in place of the second press.
    QTest::mouseClick(janela->canvas_Diagrama, Qt::LeftButton, Qt::NoModifier, pixel(12, 8));
    // The first press has lifted the object. The double click has to put it back and select it,
    // hence the checks that it is active again and that nothing is carried.
    QTest::mouseDClick(janela->canvas_Diagrama, Qt::LeftButton, Qt::NoModifier, pixel(12, 8));
    EXPECT_TRUE(objetos()[1].Ativo);
    EXPECT_FALSE(form->document().state().ObjetoMovel.Ativo);
    EXPECT_EQ(form->document().selectedSymbol(), &objetos()[1]);
    EXPECT_TRUE(naTela(form));
}

TEST_F(EditorTest, EscapeReturnsACarriedObjectAndDeleteRemovesIt) {
    muda([&](TProjeto& p) { p.DadoObjeto.push_back(objetoEm(8, 8)); });
    muda([&](TProjeto& p) { p.DadoObjeto.push_back(objetoEm(16, 8)); });
    // Adding the objects has marked the project, so the mark is cleared before the lift and Escape
    // are tried.
    acao("AcSaveFile")->setEnabled(false);
    clica(8, 8);
    move(20, 20);
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(objetos()[0].Ativo);
    EXPECT_EQ(objetos()[0].PosX, 8);
    EXPECT_FALSE(acao("AcSaveFile")->isEnabled()) << "lifted and put back: no change";

    clica(16, 8);
    move(20, 20);
    acao("AcSaveFile")->setEnabled(false);
    tecla(Qt::Key_Delete);
    // Deleting makes the entry inactive and does not take it out of the array, so the test can
    // still look at index 1.
    EXPECT_FALSE(objetos()[1].Ativo);
    EXPECT_FALSE(form->document().state().ObjetoMovel.Ativo);
    EXPECT_TRUE(acao("AcSaveFile")->isEnabled()) << "a deletion is an unsaved change";
}

// Choosing a tool must neither delete what the pointer carries nor leave a
// chain open, whose last link would join the next chain drawn.
TEST_F(EditorTest, ChoosingAToolReturnsCarriedItemsAndEndsAnOpenChain) {
    muda([&](TProjeto& p) { p.DadoObjeto.push_back(objetoEm(8, 8)); });
    cadeia("AcLine", {QPoint(20, 4), QPoint(28, 4)});
    clica(8, 8);
    ASSERT_FALSE(objetos()[0].Ativo);
    ferramenta("AcCircle");
    EXPECT_TRUE(objetos()[0].Ativo);
    EXPECT_EQ(P(objetos()[0].PosX, objetos()[0].PosY), P(8, 8));

    ferramenta("AcPointer");
    clica(28, 4);
    // The press at the line's free end lifts it. Choosing the link tool must then put it back with
    // its end where it was.
    ASSERT_FALSE(links()[0].Ativo);
    ferramenta("AcLink");
    EXPECT_TRUE(links()[0].Ativo);
    EXPECT_EQ(fim(links()[0]), P(28, 4));

    // A chain left open by choosing another tool is ended there.
    clica(4, 20);
    // Stores link 1 and leaves its chain open. Choosing the line tool has to close it with -1 and
    // give it the kind OLINK, as a repeated press would.
    clica(8, 20);
    ferramenta("AcLine");
    EXPECT_EQ(links().back().Sequencia, -1);
    EXPECT_EQ(links().back().Objeto, OLINK);
    cadeia("AcLine", {QPoint(4, 28), QPoint(8, 28)});
    // Link 2 comes from the next chain. Had the chain been left open, link 1 would now point at 2.
    EXPECT_EQ(links()[1].Sequencia, -1);
    EXPECT_EQ(links()[2].Sequencia, -1);
    // A symbol tool's template is no carried object: nothing comes back.
    muda([&](TProjeto& p) { p.DadoObjeto[0].Ativo = false; });
    // The object was made inactive just before, so if the template were taken for a carried object
    // and returned to its place, index 0 would become active again.
    ferramenta("AcServer");
    ferramenta("AcPointer");
    EXPECT_FALSE(objetos()[0].Ativo);
}

TEST_F(EditorTest, RightButtonChangesNothing) {
    muda([&](TProjeto& p) { p.DadoObjeto.push_back(objetoEm(8, 8)); });
    // Adding the object has enabled Save. It is disabled here, so that a right click which changed
    // the project with the pointer, a symbol tool or a line tool would show.
    acao("AcSaveFile")->setEnabled(false);
    clica(8, 8, 0, 0, Qt::RightButton);
    ferramenta("AcServer");
    clica(12, 12, 0, 0, Qt::RightButton);
    ferramenta("AcLine");
    clica(12, 12, 0, 0, Qt::RightButton);
    EXPECT_EQ(objetos().size(), 1u);
    EXPECT_TRUE(objetos()[0].Ativo);
    EXPECT_TRUE(links().empty());
    EXPECT_FALSE(acao("AcSaveFile")->isEnabled());
}

TEST_F(EditorTest, EditingKeysReachTheDiagramFromAnyControlOfTheWindow) {
    auto* botao = janela->tbFlowchart->findChild<QToolButton*>(QStringLiteral("AcPointerButton"));
    ASSERT_NE(botao, nullptr);
    botao->setFocus();
    // The keys go to a tool button that has the focus, not to the diagram. One press of Page Down
    // on another bar then takes the zoom from 200 to 190, a step of ten.
    for (int i = 0; i < 10; ++i) tecla(Qt::Key_PageUp, botao);
    EXPECT_EQ(form->pageView().geometry().iZoom, 200);
    tecla(Qt::Key_PageDown, janela->tbDiagrama);
    EXPECT_EQ(form->pageView().geometry().iZoom, 190);

    ferramenta("AcLine");
    clica(4, 4);
    clica(8, 4);
    // Escape sent to the button must close the chain on the diagram just as it does when sent
    // there directly.
    tecla(Qt::Key_Escape, botao);
    EXPECT_EQ(links().back().Sequencia, -1);
    EXPECT_TRUE(acao("AcPointer")->isChecked());
}

}  // namespace
}  // namespace korvanta
