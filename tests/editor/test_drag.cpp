// Dragging on the page with real mouse events: a press, moves with the left
// button held and a release put down what the press took where the button
// went up, as one step; a click still lifts, and the pointer's shape tells
// what a press would do.
#include "segmentos.h"
#include "editorfixture.h"

#include <QMouseEvent>

#include <array>

namespace korvanta {
namespace {

class DragTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        muda([](TProjeto& p) {
            p.DadoObjeto = {caixa(8, 8), caixa(40, 8)};
            // A line right then down, away from the boxes.
            p.DadoLink = {FnSegmento(8, 24, 24, 24, 1), FnSegmento(24, 24, 24, 40, -1)};
        });
    }
    QPoint px(int qx, int qy) const {
        const auto& e = form->pageView().geometry();
        const double G = form->document().currentPage()->PagGrade;
        return {int(std::nearbyint((G * 0.25 * qx + e.sMargemHorizontal) * e.sZoom)),
                int(std::nearbyint((G * 0.25 * qy + e.sMargemVertical) * e.sZoom))};
    }
    QWidget* tela() const { return janela->canvas_Diagrama; }
    // A move with the left button held, as the platform sends it.
    void moveSegurando(QPoint p) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), tela()->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(tela(), &e);
    }
    // Press at one quarter point, move there in a few steps with the button
    // held, release.
    void arrasta(int x0, int y0, int x1, int y1) {
        const QPoint a = px(x0, y0), b = px(x1, y1);
        QTest::mousePress(tela(), Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= 4; ++i) moveSegurando(a + (b - a) * i / 4);
        QTest::mouseRelease(tela(), Qt::LeftButton, Qt::NoModifier, b);
    }
    void clique(int qx, int qy) { QTest::mouseClick(tela(), Qt::LeftButton, Qt::NoModifier, px(qx, qy)); }
    const TProjeto& projeto() const { return form->document().project(); }
    std::size_t passos() const { return form->document().history().index(); }
};

TEST_F(DragTest, DraggingASymbolPutsItDownWhereReleasedAsOneUndoStep) {
    const TProjeto antes = projeto();
    arrasta(8, 8, 16, 20);
    EXPECT_FALSE(form->document().session().busy()) << "put down at the release";
    EXPECT_EQ(projeto().DadoObjeto[0].PosX, 16);
    EXPECT_EQ(projeto().DadoObjeto[0].PosY, 20);
    EXPECT_EQ(form->document().selection().objetos, std::vector<std::size_t>{0}) << "it stays selected";
    EXPECT_EQ(passos(), 1u);
    acao("AcUndo")->trigger();
    EXPECT_TRUE(projeto() == antes);
}

TEST_F(DragTest, DraggingASegmentByItsMiddleMovesItWithItsChainJoined) {
    const TProjeto antes = projeto();
    arrasta(16, 24, 16, 32);
    EXPECT_FALSE(form->document().session().busy());
    const auto& l = projeto().DadoLink;
    EXPECT_EQ((std::array{l[0].PosX, l[0].PosY, l[0].PosX2, l[0].PosY2}), (std::array<std::int16_t, 4>{8, 32, 24, 32}));
    EXPECT_EQ((std::array{l[1].PosX, l[1].PosY, l[1].PosX2, l[1].PosY2}), (std::array<std::int16_t, 4>{24, 32, 24, 40}))
        << "the next segment's start follows";
    EXPECT_EQ(form->document().selection().links, std::vector<std::size_t>{0});
    EXPECT_EQ(passos(), 1u);
    acao("AcUndo")->trigger();
    EXPECT_TRUE(projeto() == antes);
}

TEST_F(DragTest, ReleasedPastThePagesEdgeItGoesWhereAClickOnTheEdgeWouldPutIt) {
    const QPoint a = px(8, 8);
    QTest::mousePress(tela(), Qt::LeftButton, Qt::NoModifier, a);
    moveSegurando(a + QPoint(20, 20));
    moveSegurando(QPoint(-300, -200));
    QTest::mouseRelease(tela(), Qt::LeftButton, Qt::NoModifier, QPoint(-300, -200));
    ASSERT_FALSE(form->document().session().busy());
    const TDadoObjeto arrastado = projeto().DadoObjeto[0];
    acao("AcUndo")->trigger();
    clique(8, 8);
    // (A null point would mean the middle of the page to QTest.)
    QTest::mouseMove(tela(), QPoint(1, 1));
    QTest::mouseClick(tela(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(arrastado.PosX, projeto().DadoObjeto[0].PosX);
    EXPECT_EQ(arrastado.PosY, projeto().DadoObjeto[0].PosY);
    EXPECT_GE(arrastado.PosX, 0);
    EXPECT_GE(arrastado.PosY, 0);
}

TEST_F(DragTest, AClickStillLiftsAndTheNextClickPutsDownInOneStep) {
    clique(8, 8);
    ASSERT_TRUE(form->document().session().busy()) << "a click lifts";
    QTest::mouseMove(tela(), px(16, 12));
    EXPECT_TRUE(form->document().session().busy()) << "it follows the pointer";
    EXPECT_EQ(passos(), 0u);
    clique(16, 12);
    EXPECT_FALSE(form->document().session().busy());
    EXPECT_EQ(projeto().DadoObjeto[0].PosX, 16);
    EXPECT_EQ(projeto().DadoObjeto[0].PosY, 12);
    EXPECT_EQ(passos(), 1u);
}

TEST_F(DragTest, ThePointersShapeTellsWhatAPressWouldDo) {
    const auto forma = [&](int qx, int qy) {
        QTest::mouseMove(tela(), px(qx, qy));
        return tela()->cursor().shape();
    };
    EXPECT_EQ(forma(60, 60), Qt::ArrowCursor) << "empty page";
    EXPECT_EQ(forma(8, 8), Qt::OpenHandCursor) << "a symbol";
    EXPECT_EQ(forma(16, 24), Qt::OpenHandCursor) << "a segment's middle";
    EXPECT_EQ(forma(24, 40), Qt::OpenHandCursor) << "a segment's end";
    clique(8, 8);
    EXPECT_EQ(forma(12, 12), Qt::SizeAllCursor) << "carrying";
    clique(12, 12);
    acao("AcDecision")->trigger();
    EXPECT_EQ(forma(60, 60), Qt::CrossCursor) << "a drawing tool";
}

}  // namespace
}  // namespace korvanta
