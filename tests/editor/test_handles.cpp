// The resize handles and the palette tools dragged onto the page, driven
// through real mouse events on the paint box and drops sent to it.
#include "editorfixture.h"
#include "handles.h"
#include "segmentos.h"

#include <QDropEvent>
#include <QMimeData>
#include <QToolButton>

namespace korvanta {
namespace {

// Each test sends events to the paint box or a tool button, then reads the result from the form's
// document, so the event handling in between is tested too.
class HandleTest : public EditorTest {
protected:
    QWidget* caixaPintura() const { return filho<QWidget>("canvas_Diagrama"); }
    // This refers to the live project, so a test that needs the earlier state must copy it before
    // acting, as `antes` does.
    const TProjeto& projeto() const { return form->document().project(); }
    // Tests compare this with a count taken just before the action, so steps recorded earlier do
    // not matter.
    std::size_t passos() const { return form->document().history().count(); }
    // Built afresh on each call from the page view's zoom and margins and the current page's grid,
    // so handle positions follow the view as it stands.
    GridView vista() const {
        const TGeometriaVista& e = form->pageView().geometry();
        GridView v;
        v.zoom = e.sZoom;
        v.marginX = e.sMargemHorizontal;
        v.marginY = e.sMargemVertical;
        v.grid = form->document().currentPage()->PagGrade;
        return v;
    }
    // Where handle `h` of symbol `i` would lie at size `tamanho`.
    QPoint alca(std::size_t i, Handle h, std::int16_t tamanho) const {
        // The size is set on a copy, so a test can ask where a handle will lie at a size the
        // symbol has not reached, without changing the project.
        TDadoObjeto o = projeto().DadoObjeto[i];
        o.Tamanho = tamanho;
        // The handle's numeric value is the index into the points, so the enumeration and
        // handlePoints must keep the same order.
        const PixelPoint p = handlePoints(vista(), o)[static_cast<std::size_t>(h)];
        return {p.x, p.y};
    }
    // A move with the left button held, which QTest::mouseMove does not send.
    void arrasta(const QPoint& p) {
        // In a Qt move event the button that caused it is NoButton, while the buttons held are
        // passed separately. sendEvent returns after delivery, so the result can be checked at
        // once.
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(caixaPintura()->mapToGlobal(p)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(caixaPintura(), &e);
    }
    // A box at (24, 16) and a straight arrow from (4, 16) to its left edge,
    // the box selected by a click that lifts it and one that puts it down.
    void caixaComSeta() {
        muda([&](TProjeto& p) {
            p.DadoObjeto.push_back(caixa(24, 16));
            // The arrow ends at x 20 because a box of size 1 reaches 4 to each side of its centre:
            // 24 - 4 = 20.
            p.DadoLink.push_back(FnSegmento(4, 16, 20, 16, -1));
        });
        QTest::mouseClick(caixaPintura(), Qt::LeftButton, Qt::NoModifier, pixel(24, 16));
        QTest::mouseClick(caixaPintura(), Qt::LeftButton, Qt::NoModifier, pixel(24, 16));
        ASSERT_EQ(form->document().selection().objetos, std::vector<std::size_t>{0});
    }
    // Whether the view shows a dark pixel within one of `p`.
    bool tracoEm(const QPoint& p) const {
        const PageView& v = form->pageView();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                // `p` is in paint box coordinates, while the image starts at the view area's top
                // left corner, so that corner is subtracted.
                const QPoint q = p + QPoint(dx, dy) - v.viewArea().topLeft();
                // The bounds test comes first because QImage::pixel needs a point inside the
                // image. Grey runs from 0 to 255, so below 100 counts as a drawn line.
                if (v.viewImage().rect().contains(q) && qGray(v.viewImage().pixel(q)) < 100) return true;
            }
        return false;
    }
};

TEST_F(HandleTest, DraggingACornerHandleResizesLiveAndIsOneStepThatUndoTakesBack) {
    caixaComSeta();
    const TProjeto antes = projeto();
    const std::size_t n = passos();
    // The right edge of size 3, half-way down: blank before the drag.
    const QPoint bordaNova = pixel(36, 16);
    // Without this check, a dark pixel already there would let the later test for the new edge
    // pass for nothing.
    ASSERT_FALSE(tracoEm(bordaNova));

    QTest::mousePress(caixaPintura(), Qt::LeftButton, Qt::NoModifier, alca(0, Handle::BottomRight, 1));
    // The pointer is 3 and 2 pixels off the exact corner for size 2, so the size has to settle on
    // a whole number.
    arrasta(alca(0, Handle::BottomRight, 2) + QPoint(3, 2));
    EXPECT_EQ(projeto().DadoObjeto[0].Tamanho, 2) << "shown while dragging";
    arrasta(alca(0, Handle::BottomRight, 3));
    EXPECT_EQ(projeto().DadoObjeto[0].Tamanho, 3);
    EXPECT_TRUE(tracoEm(bordaNova)) << "the page shows the new size";
    QTest::mouseRelease(caixaPintura(), Qt::LeftButton, Qt::NoModifier, alca(0, Handle::BottomRight, 3));

    EXPECT_EQ(projeto().DadoObjeto[0].Tamanho, 3);
    EXPECT_EQ(projeto().DadoObjeto[0].PosX, 24) << "the centre stays";
    // Size 3 reaches 3 * 4 = 12 from the centre, so the left edge moves from 20 to 24 - 12 = 12
    // and takes the arrow's end along.
    EXPECT_EQ(projeto().DadoLink[0].PosX2, 12) << "the arrow ends on the new left edge";
    // The drag passed through size 2 on its way to 3, yet the history grows by one step only.
    EXPECT_EQ(passos(), n + 1);
    EXPECT_EQ(form->document().history().undoText(), "ResizeSymbol");
    EXPECT_EQ(form->document().selection().objetos, std::vector<std::size_t>{0}) << "still selected";
    // The pointer moving on afterwards changes nothing.
    QTest::mouseMove(caixaPintura(), alca(0, Handle::BottomRight, 5));
    EXPECT_EQ(projeto().DadoObjeto[0].Tamanho, 3);

    acao("AcUndo")->trigger();
    // Comparing the whole project also covers the arrow, whose end moved with the box.
    EXPECT_TRUE(projeto() == antes);
    EXPECT_FALSE(tracoEm(bordaNova));
}

TEST_F(HandleTest, EscapeDuringTheDragGivesTheOldSizeBackWithoutAStep) {
    caixaComSeta();
    const TProjeto antes = projeto();
    const std::size_t n = passos();
    QTest::mousePress(caixaPintura(), Qt::LeftButton, Qt::NoModifier, alca(0, Handle::Left, 1));
    arrasta(alca(0, Handle::Left, 4));
    // This proves the drag had taken hold, so the equality after Escape shows a real return to the
    // old size.
    ASSERT_EQ(projeto().DadoObjeto[0].Tamanho, 4);
    QTest::keyClick(caixaPintura(), Qt::Key_Escape);
    EXPECT_TRUE(projeto() == antes);
    EXPECT_EQ(passos(), n);
    // The button still counts as held after Escape, so these moves look just like those of a
    // running drag.
    arrasta(alca(0, Handle::Left, 5));
    QTest::mouseRelease(caixaPintura(), Qt::LeftButton, Qt::NoModifier, alca(0, Handle::Left, 5));
    EXPECT_TRUE(projeto() == antes) << "the rest of the drag does nothing";
    EXPECT_EQ(passos(), n);
}

TEST_F(HandleTest, ThePointerOverAHandleShowsItsResizeCursor) {
    caixaComSeta();
    const struct {
        Handle h;
        Qt::CursorShape forma;
    } casos[] = {
        {Handle::TopLeft, Qt::SizeFDiagCursor}, {Handle::BottomRight, Qt::SizeFDiagCursor},
        {Handle::TopRight, Qt::SizeBDiagCursor}, {Handle::BottomLeft, Qt::SizeBDiagCursor},
        {Handle::Left, Qt::SizeHorCursor},       {Handle::Top, Qt::SizeVerCursor},
    };
    for (const auto& c : casos) {
        // The box still has size 1, so these points are where its handles lie now.
        QTest::mouseMove(caixaPintura(), alca(0, c.h, 1));
        EXPECT_EQ(caixaPintura()->cursor().shape(), c.forma) << static_cast<int>(c.h);
    }
    // The last case left a resize cursor, so finding the arrow here shows that it is reset away
    // from the handles.
    QTest::mouseMove(caixaPintura(), pixel(60, 60));
    EXPECT_EQ(caixaPintura()->cursor().shape(), Qt::ArrowCursor);
}

// A drag of a palette's tool, as the paint box receives it.
struct Soltura {
    // Drag and drop events keep only a pointer to this data, so it has to outlive both events sent
    // in `solta`.
    QMimeData dados;
    explicit Soltura(const char* ferramenta) {
        dados.setData(QStringLiteral("application/x-korvanta-tool"), QByteArray(ferramenta));
    }
    // Whether the box takes it as it enters; dropped there when it does.
    bool solta(QWidget* caixa, const QPoint& p) {
        QDragEnterEvent entra(p, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(caixa, &entra);
        // As in a real drag, a widget that refuses the entering drag is sent no drop.
        if (!entra.isAccepted()) return false;
        QDropEvent solta(QPointF(p), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(caixa, &solta);
        return solta.isAccepted();
    }
};

TEST_F(HandleTest, AToolDroppedOnThePagePlacesItsSymbolThereAsOneStep) {
    const std::size_t n = passos();
    ASSERT_FALSE(form->isVisible());
    Soltura decisao("AcDecision");
    // The point is off the grid both ways: 20.4 goes down to 20 and 11.7 goes up to 12, where
    // cutting off the fraction would give 11.
    ASSERT_TRUE(decisao.solta(caixaPintura(), pixel(20.4, 11.7)));
    ASSERT_EQ(projeto().DadoObjeto.size(), 1u);
    const TDadoObjeto& o = projeto().DadoObjeto[0];
    EXPECT_EQ(o.Objeto, ODECISION);
    EXPECT_EQ(P(o.PosX, o.PosY), P(20, 12)) << "on the grid point nearest the drop";
    EXPECT_EQ(passos(), n + 1);
    EXPECT_TRUE(form->isVisible()) << "the object editor opens as after a click";
    EXPECT_TRUE(acao("AcPointer")->isChecked());

    // Neither a chain tool nor anything else is taken.
    Soltura linha("AcLink"), outra("AcNothing");
    EXPECT_FALSE(linha.solta(caixaPintura(), pixel(8, 8)));
    EXPECT_FALSE(outra.solta(caixaPintura(), pixel(8, 8)));
    QMimeData texto;
    // The text names a tool that was accepted above, but it comes as plain text, so the refusal
    // shows that the data format counts.
    texto.setText(QStringLiteral("AcDecision"));
    QDragEnterEvent entra(pixel(8, 8), Qt::CopyAction, &texto, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(caixaPintura(), &entra);
    EXPECT_FALSE(entra.isAccepted());
    EXPECT_EQ(projeto().DadoObjeto.size(), 1u);
}

TEST_F(HandleTest, AKeptToolDroppedStaysKeptAndOpensNoEditor) {
    acao("AcCircle")->trigger();
    // The lock follows the choice of tool, since choosing one with a plain click leaves it
    // unlocked.
    form->document().lockTool(true);
    Soltura circulo("AcCircle");
    ASSERT_TRUE(circulo.solta(caixaPintura(), pixel(8, 8)));
    // The same data is dropped twice, and the second drop must find the tool still kept.
    ASSERT_TRUE(circulo.solta(caixaPintura(), pixel(16, 8)));
    EXPECT_EQ(projeto().DadoObjeto.size(), 2u);
    EXPECT_TRUE(acao("AcCircle")->isChecked());
    EXPECT_TRUE(form->document().session().locked());
    EXPECT_FALSE(form->isVisible());

    // Another tool dropped is chosen as a click on its button would: unlocked.
    Soltura decisao("AcDecision");
    ASSERT_TRUE(decisao.solta(caixaPintura(), pixel(24, 8)));
    EXPECT_EQ(projeto().DadoObjeto[2].Objeto, ODECISION);
    EXPECT_FALSE(form->document().session().locked());
    EXPECT_TRUE(acao("AcPointer")->isChecked());
}

TEST_F(HandleTest, APressOnAToolButtonMovedLessThanTheDragDistanceStillChoosesTheTool) {
    auto* botao = filho<QToolButton>("AcDecisionButton");
    ASSERT_NE(botao, nullptr);
    const QPoint meio = botao->rect().center();
    QTest::mousePress(botao, Qt::LeftButton, Qt::NoModifier, meio);
    // One pixel is below Qt's usual drag distance of 10. The event is built by hand because
    // `arrasta` sends only to the paint box.
    QMouseEvent e(QEvent::MouseMove, QPointF(meio + QPoint(1, 0)), QPointF(botao->mapToGlobal(meio + QPoint(1, 0))),
                  Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(botao, &e);
    // The release is still inside the button, which a Qt button needs to count the press as a
    // click.
    QTest::mouseRelease(botao, Qt::LeftButton, Qt::NoModifier, meio + QPoint(1, 0));
    EXPECT_TRUE(acao("AcDecision")->isChecked());
    EXPECT_EQ(form->document().session().tool(), ODECISION);
}

}  // namespace
}  // namespace korvanta
