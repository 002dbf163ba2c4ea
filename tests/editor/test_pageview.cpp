// The page view under the real main window: sheet, margins, grid, title,
// zoom and its coalescing, and the scratch bitmap that follows the mouse.
#include "editorfixture.h"

#include "colorbutton.h"
#include "qpaintercanvas.h"
#include "renderer.h"
#include "tesmira.h"

#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

namespace korvanta {
namespace {

// Grid lines crossing a band of the page bitmap: columns with a grey pixel
// somewhere in rows [y0, y1), the frame excluded.
int colunasDaGrade(const QImage& img, int y0, int y1) {
    int n = 0;
    for (int x = 1; x < img.width() - 1; ++x) {
        bool achou = false;
        for (int y = y0; y < y1 && !achou; ++y) achou = cinza(img.pixel(x, y));
        n += achou;
    }
    return n;
}

int linhasDaGrade(const QImage& img, int x0, int x1) {
    int n = 0;
    for (int y = 1; y < img.height() - 1; ++y) {
        bool achou = false;
        for (int x = x0; x < x1 && !achou; ++x) achou = cinza(img.pixel(x, y));
        n += achou;
    }
    return n;
}

void rodaRoda(QWidget* alvo, int delta, int vezes) {
    for (int i = 0; i < vezes; ++i) {
        const QPointF p(50, 50);
        QWheelEvent ev(p, alvo->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton,
                       Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(alvo, &ev);
    }
}

TEST_F(EditorTest, NewProjectShowsA4SheetWithTwentyByTwentyNineGrid) {
    // The revision comes from the shipped configuration.
    EXPECT_GT(RevisaoAtual, 0);
    EXPECT_EQ(janela->windowHandle()->title(), QStringLiteral("Korvanta V1.%1").arg(RevisaoAtual));
    EXPECT_TRUE(janela->isEnabled());
    const QImage& img = form->PaintBmp_Diagrama;
    EXPECT_EQ(img.size(), QSize(819, 1158));
    EXPECT_EQ(janela->canvas_Diagrama->size(), QSize(819, 1158));
    EXPECT_DOUBLE_EQ(form->Estado.sMargemHorizontal, 5.0);
    EXPECT_DOUBLE_EQ(form->Estado.sMargemVertical, 3.5);
    // 21 vertical and 30 horizontal lines bound 20 × 29 cells; each is
    // counted across the inside of one cell, where no line of the other
    // direction runs.
    EXPECT_EQ(colunasDaGrade(img, 212, 246), 21);
    EXPECT_EQ(linhasDaGrade(img, 218, 250), 30);
    EXPECT_EQ(form->stZoom->text(), QStringLiteral("Zoom\n[100%]"));
    EXPECT_EQ(form->stPage->text(), QStringLiteral("Page\n[1/1]"));
}

TEST_F(EditorTest, CtrlWheelZoomStopsAtTheLimitsWithNothingPending) {
    rodaRoda(janela->canvas_Diagrama, 120, 15);
    EXPECT_EQ(form->Estado.iZoom, 200);
    EXPECT_EQ(form->Estado.iMouseWheelZoom, 0);
    EXPECT_FALSE(form->Estado.bAtualizando);
    EXPECT_DOUBLE_EQ(form->Estado.sZoom, 7.8);
    EXPECT_EQ(form->PaintBmp_Diagrama.size(), QSize(1638, 2317));
    EXPECT_EQ(form->stZoom->text(), QStringLiteral("Zoom\n[200%]"));

    rodaRoda(janela->canvas_Diagrama, -120, 20);
    EXPECT_EQ(form->Estado.iZoom, 50);
    EXPECT_EQ(form->Estado.iMouseWheelZoom, 0);

    // Without Ctrl the wheel only scrolls.
    QWheelEvent ev(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(janela->canvas_Diagrama, &ev);
    EXPECT_EQ(form->Estado.iZoom, 50);
}

TEST_F(EditorTest, ZoomRequestsDuringARedrawAreAppliedByTheTimer) {
    form->Estado.bAtualizando = true;  // a redraw is under way
    form->evZoomClick(2);
    form->evZoomClick(2);
    EXPECT_EQ(form->Estado.iZoom, 100);
    EXPECT_EQ(form->Estado.iMouseWheelZoom, 2);
    form->Estado.bAtualizando = false;  // its paint has completed
    form->TimerTela->start();
    QTRY_COMPARE(form->Estado.iZoom, std::int16_t(120));
    EXPECT_EQ(form->Estado.iMouseWheelZoom, 0);
}

// Ctrl+wheel zooms around the pointer: the millimetre of the page under it
// stays under it, for steps gathered during a redraw and for single steps.
TEST_F(EditorTest, CtrlWheelKeepsThePagePointUnderThePointer) {
    // A landscape A2 sheet, larger than the view at every zoom.
    documento().TamanhoPapel = 4;
    documento().FolhaMaior = TamanhosPapel[4].FolhaMaior;
    documento().FolhaMenor = TamanhosPapel[4].FolhaMenor;
    pagina().PagOrientacao = false;
    form->FnZoomPara(50);
    auto* area = janela->ScrollBox1;
    QWidget* vista = area->viewport();
    area->horizontalScrollBar()->setValue(100);
    area->verticalScrollBar()->setValue(100);
    const QPoint ponteiro(vista->width() / 3, vista->height() / 2);
    QWidget* caixa = janela->canvas_Diagrama;
    // The page millimetre under the pointer.
    const auto sobPonteiro = [&] { return QPointF(caixa->mapFrom(vista, ponteiro)) / form->Estado.sZoom; };
    const auto roda = [&](int delta) {
        const QPointF p = caixa->mapFrom(vista, ponteiro);
        QWheelEvent ev(p, caixa->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(caixa, &ev);
    };
    const QPointF antes = sobPonteiro();
    ASSERT_EQ(caixa->mapFrom(vista, ponteiro), QPoint(100, 100) + ponteiro);

    // 50 → 200 % in one redraw.
    form->Estado.bAtualizando = true;
    for (int i = 0; i < 15; ++i) roda(120);
    form->Estado.bAtualizando = false;
    form->TimerTela->start();
    QTRY_COMPARE(form->Estado.iZoom, std::int16_t(200));
    EXPECT_EQ(caixa->size(), form->PaintBmp_Diagrama.size());
    // Half a pixel: the scroll position is a whole pixel.
    const double meioPixel = 0.5 / form->Estado.sZoom + 1e-9;
    EXPECT_NEAR(sobPonteiro().x(), antes.x(), meioPixel);
    EXPECT_NEAR(sobPonteiro().y(), antes.y(), meioPixel);

    // Back down one step at a time.
    for (int zoom = 190; zoom >= 50; zoom -= 10) {
        const QPointF passo = sobPonteiro();
        roda(-120);
        ASSERT_EQ(form->Estado.iZoom, zoom);
        EXPECT_NEAR(sobPonteiro().x(), passo.x(), 0.5 / form->Estado.sZoom + 1e-9) << zoom;
        EXPECT_NEAR(sobPonteiro().y(), passo.y(), 0.5 / form->Estado.sZoom + 1e-9) << zoom;
    }
}

// Ctrl+0 picks the largest zoom step that shows the whole sheet, Ctrl+1 goes
// back to 100 %; both are in the View menu and the page's pop-up menu.
TEST_F(EditorTest, WholePageAndActualSizeZoom) {
    for (QMenu* menu : {janela->Menu_View, form->pmEdit}) {
        EXPECT_TRUE(menu->actions().contains(form->AcZoomWholePage));
        EXPECT_TRUE(menu->actions().contains(form->AcZoomActualSize));
    }
    EXPECT_EQ(janela->Menu_View->title(), QStringLiteral("View"));
    auto* area = janela->ScrollBox1;
    for (bool retrato : {true, false}) {
        if (pagina().PagOrientacao != retrato) form->AcOrientation->trigger();
        form->FnZoomPara(200);
        area->verticalScrollBar()->setValue(500);
        QTest::keyClick(janela.get(), Qt::Key_0, Qt::ControlModifier);
        const int zoom = form->Estado.iZoom;
        const QSize vista = area->maximumViewportSize();
        const auto cabe = [&](int z) {
            const QSize s = FnTamanhoBitmap(FnLayoutPagina(form->Projeto, form->FnPaginaAtual()),
                                            z / 100.0 * PixelsPorMilimetro);
            return s.width() <= vista.width() && s.height() <= vista.height();
        };
        EXPECT_TRUE(cabe(zoom) || zoom == 50) << zoom;
        EXPECT_TRUE(zoom == 200 || !cabe(zoom + 10)) << zoom;
        EXPECT_EQ(form->PaintBmp_Diagrama.size(), janela->canvas_Diagrama->size());
        if (cabe(zoom)) {
            // The whole sheet is in view: nothing is left to scroll to.
            EXPECT_EQ(area->verticalScrollBar()->value(), 0);
            EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
        }
        QTest::keyClick(janela.get(), Qt::Key_1, Qt::ControlModifier);
        EXPECT_EQ(form->Estado.iZoom, 100);
        EXPECT_EQ(form->stZoom->text(), QStringLiteral("Zoom\n[100%]"));
        EXPECT_EQ(form->PaintBmp_Diagrama.size(),
                  FnTamanhoBitmap(FnLayoutPagina(form->Projeto, form->FnPaginaAtual()), PixelsPorMilimetro));
    }
}

TEST_F(EditorTest, TitleTakesTheFirstGridRow) {
    const QImage sem = form->PaintBmp_Diagrama.copy();
    pagina().Titulo = "Plant overview";
    form->FnEscrevePagina(true, false);
    const QImage& com = form->PaintBmp_Diagrama;
    // Without a title the first row line lies at round(3.5 × 3.9) = 14; with
    // one the grid starts a step lower, at round(13.5 × 3.9) = 53.
    const auto linhaCinza = [](const QImage& img, int y) {
        for (int x = 30; x < 700; ++x)
            if (cinza(img.pixel(x, y))) return true;
        return false;
    };
    EXPECT_TRUE(linhaCinza(sem, 14));
    EXPECT_FALSE(linhaCinza(com, 14));
    EXPECT_TRUE(linhaCinza(com, 53));
    EXPECT_EQ(linhasDaGrade(com, 218, 250), 29);
    // The columns start at the first row line: none above it, left of the
    // centred title text.
    EXPECT_EQ(colunasDaGrade(com.copy(0, 0, 300, 100), 16, 50), 0);
    EXPECT_EQ(colunasDaGrade(sem.copy(0, 0, 300, 100), 16, 50), 8);
}

TEST_F(EditorTest, SmallSheetWithWideBordersAndCoarseGridDrawsNoGrid) {
    documento().FolhaMaior = 148;
    documento().FolhaMenor = 105;
    documento().TamanhoPapel = 0;
    pagina().PagGrade = 36;
    form->AcOrientationExecute();
    EXPECT_FALSE(pagina().PagOrientacao);
    form->evStarBorderClick(5);
    for (int i = 0; i < 7; ++i) {
        form->evStarBorderClick(2);
        form->evStarBorderClick(5);
    }
    EXPECT_EQ(pagina().PagBordaHorizontal, 5);
    EXPECT_EQ(pagina().PagBordaVertical, 5);
    const QImage& img = form->PaintBmp_Diagrama;
    EXPECT_EQ(img.size(), QSize(577, 410));
    EXPECT_EQ(colunasDaGrade(img, 5, img.height() - 5), 0);
    EXPECT_EQ(linhasDaGrade(img, 5, img.width() - 5), 0);
}

TEST_F(EditorTest, OrientationToggledTwiceRestoresSheetAndMargins) {
    const QSize antes = form->PaintBmp_Diagrama.size();
    const double mh = form->Estado.sMargemHorizontal, mv = form->Estado.sMargemVertical;
    form->AcOrientation->trigger();
    EXPECT_EQ(form->PaintBmp_Diagrama.size(), QSize(1158, 819));
    form->AcOrientation->trigger();
    EXPECT_EQ(form->PaintBmp_Diagrama.size(), antes);
    EXPECT_DOUBLE_EQ(form->Estado.sMargemHorizontal, mh);
    EXPECT_DOUBLE_EQ(form->Estado.sMargemVertical, mv);
}

// The scratch bitmap is refreshed only where the moving item was and is, and
// a symbol is drawn once and copied to each new place, so after any path of
// the mouse it must equal the page with the item drawn there directly.
class ScratchTest : public EditorTest {
protected:
    void confere(const QPoint& p, const std::string& caso) {
        move(p.x(), p.y());
        QImage ref = form->PaintBmp_Diagrama.copy();
        {
            QPainter painter(&ref);
            QPainterCanvas tela(painter);
            tela.SetFont(QString::fromStdString(pagina().FontName), pagina().FontSize);
            const auto& e = form->Estado;
            FnDesenhaObjeto(e.ObjetoMovel, tela, e.sMargemHorizontal, e.sMargemVertical, e.sZoom,
                            pagina().PagGrade, false, 0, pagina().TamanhoLinha);
            FnDesenhaLink(e.LinkMovel, tela, e.sMargemHorizontal, e.sMargemVertical, e.sZoom,
                          pagina().PagGrade, false, 0, pagina().TamanhoLinha);
        }
        ASSERT_EQ(form->PaintBmp_Rasc, ref) << caso << " at " << p.x() << "," << p.y();
    }
};

TEST_F(ScratchTest, EverySymbolToolFollowsTheMouseExactly) {
    objetos().push_back([] {
        TDadoObjeto o;
        o.Ativo = true;
        o.Objeto = OSIMPLE;
        o.PosX = 16;
        o.PosY = 16;
        o.Tamanho = 2;
        o.FillColor = FnRGB(200, 230, 200);
        return o;
    }());
    form->FnEscrevePagina(true, false);
    form->evSymbolSizeClick(2);
    form->cbFillColor->SetButtonColor(QColor(250, 240, 200));
    for (const TFerramenta& f : form->Ferramentas) {
        if (f.Objeto < OCONNECTION) continue;
        f.Acao->trigger();
        for (const QPoint& p : {QPoint(8, 8), QPoint(12, 8), QPoint(16, 20), QPoint(61, 90)})
            confere(p, f.Nome);
        form->evFormKeyDown(Qt::Key_Escape, Qt::NoModifier);
    }
    // A change of size shows at once on the symbol that follows the mouse.
    ferramenta("AcDecision");
    confere(QPoint(8, 8), "size 2");
    form->evSymbolSizeClick(2);
    confere(QPoint(12, 12), "size 3");
}

TEST_F(ScratchTest, CarriedObjectWithCaptionsAndRubberBandFollowExactly) {
    TDadoObjeto o;
    o.Ativo = true;
    o.Objeto = ODECISION;
    o.PosX = 8;
    o.PosY = 8;
    o.Tamanho = 2;
    o.Texto1 = "Pump";
    o.Texto2 = "P-101";
    o.Texto3 = "L";
    o.FillColor = FnRGB(255, 255, 255);
    objetos().push_back(o);
    form->FnEscrevePagina(true, false);
    clica(8, 8);
    ASSERT_TRUE(form->Estado.ObjetoMovel.Ativo);
    for (const QPoint& p : {QPoint(12, 8), QPoint(16, 20), QPoint(9, 9)}) confere(p, "carried decision");
    tecla(Qt::Key_Escape);

    ferramenta("AcLink");
    clica(4, 4);
    for (const QPoint& p : {QPoint(12, 8), QPoint(30, 20), QPoint(5, 40)}) confere(p, "rubber band");
}

}  // namespace
}  // namespace korvanta
