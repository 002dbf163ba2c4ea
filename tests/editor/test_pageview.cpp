// The page view under the real main window: sheet, margins, grid, title,
// zoom and its coalescing, and the scratch bitmap that follows the mouse.
#include "editorfixture.h"
#include "formseam.h"
#include "pagina.h"

#include "colorbutton.h"
#include "qpaintercanvas.h"
#include "renderer.h"
#include "segmentos.h"
#include "selection.h"
#include "tesmira.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <functional>

namespace korvanta {
namespace {

// An active symbol centred at (x, y) quarter steps of the first page.
TDadoObjeto simbolo(TObjeto tipo, std::int16_t x, std::int16_t y, std::int16_t tamanho, TColor fundo) {
    TDadoObjeto o;
    o.Ativo = true;
    o.Objeto = tipo;
    o.PosX = x;
    o.PosY = y;
    o.Tamanho = tamanho;
    o.FillColor = fundo;
    return o;
}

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
    const QImage img = form->pageView().wholePage();
    EXPECT_EQ(img.size(), QSize(819, 1158));
    EXPECT_EQ(form->pageView().pageSize(), QSize(819, 1158));
    EXPECT_EQ(janela->canvas_Diagrama->size(), QSize(819, 1158));
    EXPECT_DOUBLE_EQ(form->pageView().geometry().sMargemHorizontal, 5.0);
    EXPECT_DOUBLE_EQ(form->pageView().geometry().sMargemVertical, 3.5);
    // 21 vertical and 30 horizontal lines bound 20 × 29 cells; each is
    // counted across the inside of one cell, where no line of the other
    // direction runs.
    EXPECT_EQ(colunasDaGrade(img, 212, 246), 21);
    EXPECT_EQ(linhasDaGrade(img, 218, 250), 30);
    EXPECT_EQ(filho<QLabel>("stZoom")->text(), QStringLiteral("Zoom\n[100%]"));
    EXPECT_EQ(filho<QLabel>("stPage")->text(), QStringLiteral("Page\n[1/1]"));
}

// A project started or opened is shown from the top-left of its page.
TEST_F(EditorTest, NewAndOpenShowTheTopLeftOfThePage) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("top.kvt"));
    ASSERT_TRUE(salvaComo(form, acao("AcMenuSaveAs"), arquivo));
    auto* spZoom = filho<TSpinButton>("spZoom");
    ASSERT_TRUE(zoomPara(spZoom, form, 200));
    auto* h = janela->ScrollBox1->horizontalScrollBar();
    auto* v = janela->ScrollBox1->verticalScrollBar();
    const std::pair<const char*, std::function<void()>> casos[] = {
        {"new", [&] { acao("AcMenuNew")->trigger(); }},
        {"open", [&] { ASSERT_TRUE(form->FnOpenFile(arquivo)); }},
    };
    for (const auto& [nome, abre] : casos) {
        ASSERT_TRUE(zoomPara(spZoom, form, 150)) << nome;
        h->setValue(h->maximum());
        v->setValue(v->maximum());
        ASSERT_GT(v->value(), 0) << nome;
        abre();
        EXPECT_EQ(h->value(), 0) << nome;
        EXPECT_EQ(v->value(), 0) << nome;
    }
}

TEST_F(EditorTest, CtrlWheelZoomStopsAtTheLimitsWithNothingPending) {
    rodaRoda(janela->canvas_Diagrama, 120, 15);
    EXPECT_EQ(form->pageView().geometry().iZoom, 200);
    EXPECT_EQ(form->pageView().geometry().iMouseWheelZoom, 0);
    EXPECT_FALSE(form->pageView().geometry().bAtualizando);
    EXPECT_DOUBLE_EQ(form->pageView().geometry().sZoom, 7.8);
    EXPECT_EQ(form->pageView().pageSize(), QSize(1638, 2317));
    EXPECT_EQ(filho<QLabel>("stZoom")->text(), QStringLiteral("Zoom\n[200%]"));

    rodaRoda(janela->canvas_Diagrama, -120, 20);
    EXPECT_EQ(form->pageView().geometry().iZoom, 50);
    EXPECT_EQ(form->pageView().geometry().iMouseWheelZoom, 0);

    // Without Ctrl the wheel only scrolls.
    QWheelEvent ev(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(janela->canvas_Diagrama, &ev);
    EXPECT_EQ(form->pageView().geometry().iZoom, 50);
}

TEST_F(EditorTest, ZoomRequestsDuringARedrawAreAppliedByTheTimer) {
    PageView& vista = vistaDe(form);
    vista.geometry().bAtualizando = true;  // a redraw is under way
    clicaParte(filho<TSpinButton>("spZoom"), ssUpBtn);
    clicaParte(filho<TSpinButton>("spZoom"), ssUpBtn);
    EXPECT_EQ(form->pageView().geometry().iZoom, 100);
    EXPECT_EQ(form->pageView().geometry().iMouseWheelZoom, 2);
    vista.geometry().bAtualizando = false;  // its paint has completed
    vista.zoomSteps(0);
    // Waited for, then checked here: QtTest's QTRY macros tell only QtTest of a failure.
    (void)QTest::qWaitFor([&] { return form->pageView().geometry().iZoom == 120; });
    EXPECT_EQ(form->pageView().geometry().iZoom, 120);
    EXPECT_EQ(form->pageView().geometry().iMouseWheelZoom, 0);
}

// Ctrl+wheel zooms around the pointer: the millimetre of the page under it
// stays under it, for steps gathered during a redraw and for single steps.
TEST_F(EditorTest, CtrlWheelKeepsThePagePointUnderThePointer) {
    // A landscape A2 sheet, larger than the view at every zoom.
    muda([&](TProjeto& p) { p.DadoDocumento[0].TamanhoPapel = 4; });
    muda([&](TProjeto& p) { p.DadoDocumento[0].FolhaMaior = TamanhosPapel[4].FolhaMaior; });
    muda([&](TProjeto& p) { p.DadoDocumento[0].FolhaMenor = TamanhosPapel[4].FolhaMenor; });
    muda([&](TProjeto& p) { paginaAtual(p).PagOrientacao = false; });
    ASSERT_TRUE(zoomPara(filho<TSpinButton>("spZoom"), form, 50));
    auto* area = janela->ScrollBox1;
    QWidget* vista = area->viewport();
    area->horizontalScrollBar()->setValue(100);
    area->verticalScrollBar()->setValue(100);
    const QPoint ponteiro(vista->width() / 3, vista->height() / 2);
    QWidget* caixa = janela->canvas_Diagrama;
    // The page millimetre under the pointer.
    const auto sobPonteiro = [&] { return QPointF(caixa->mapFrom(vista, ponteiro)) / form->pageView().geometry().sZoom; };
    const auto roda = [&](int delta) {
        const QPointF p = caixa->mapFrom(vista, ponteiro);
        QWheelEvent ev(p, caixa->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(caixa, &ev);
    };
    const QPointF antes = sobPonteiro();
    ASSERT_EQ(caixa->mapFrom(vista, ponteiro), QPoint(100, 100) + ponteiro);

    // 50 → 200 % in one redraw.
    PageView& paginaVista = vistaDe(form);
    paginaVista.geometry().bAtualizando = true;
    for (int i = 0; i < 15; ++i) roda(120);
    paginaVista.geometry().bAtualizando = false;
    paginaVista.zoomSteps(0);
    (void)QTest::qWaitFor([&] { return form->pageView().geometry().iZoom == 200; });
    ASSERT_EQ(form->pageView().geometry().iZoom, 200);
    EXPECT_EQ(caixa->size(), form->pageView().pageSize());
    // Half a pixel: the scroll position is a whole pixel.
    const double meioPixel = 0.5 / form->pageView().geometry().sZoom + 1e-9;
    EXPECT_NEAR(sobPonteiro().x(), antes.x(), meioPixel);
    EXPECT_NEAR(sobPonteiro().y(), antes.y(), meioPixel);

    // Back down one step at a time.
    for (int zoom = 190; zoom >= 50; zoom -= 10) {
        const QPointF passo = sobPonteiro();
        roda(-120);
        ASSERT_EQ(form->pageView().geometry().iZoom, zoom);
        EXPECT_NEAR(sobPonteiro().x(), passo.x(), 0.5 / form->pageView().geometry().sZoom + 1e-9) << zoom;
        EXPECT_NEAR(sobPonteiro().y(), passo.y(), 0.5 / form->pageView().geometry().sZoom + 1e-9) << zoom;
    }
}

// Ctrl+0 picks the largest zoom step that shows the whole sheet, Ctrl+1 goes
// back to 100 %; both are in the View menu and the page's pop-up menu.
TEST_F(EditorTest, WholePageAndActualSizeZoom) {
    for (QMenu* menu : {janela->Menu_View, menuDaPagina(janela->canvas_Diagrama)}) {
        EXPECT_TRUE(menu->actions().contains(acao("AcZoomWholePage")));
        EXPECT_TRUE(menu->actions().contains(acao("AcZoomActualSize")));
    }
    EXPECT_EQ(janela->Menu_View->title(), QStringLiteral("View"));
    auto* area = janela->ScrollBox1;
    for (bool retrato : {true, false}) {
        if (pagina().PagOrientacao != retrato) acao("AcOrientation")->trigger();
        ASSERT_TRUE(zoomPara(filho<TSpinButton>("spZoom"), form, 200));
        area->verticalScrollBar()->setValue(500);
        QTest::keyClick(janela.get(), Qt::Key_0, Qt::ControlModifier);
        const int zoom = form->pageView().geometry().iZoom;
        const QSize vista = area->maximumViewportSize();
        const auto cabe = [&](int z) {
            const QSize s = FnTamanhoBitmap(FnLayoutPagina(form->document().project(), form->document().currentPageIndex()),
                                            z / 100.0 * PixelsPorMilimetro);
            return s.width() <= vista.width() && s.height() <= vista.height();
        };
        EXPECT_TRUE(cabe(zoom) || zoom == 50) << zoom;
        EXPECT_TRUE(zoom == 200 || !cabe(zoom + 10)) << zoom;
        EXPECT_EQ(form->pageView().pageSize(), janela->canvas_Diagrama->size());
        if (cabe(zoom)) {
            // The whole sheet is in view: nothing is left to scroll to.
            EXPECT_EQ(area->verticalScrollBar()->value(), 0);
            EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
        }
        QTest::keyClick(janela.get(), Qt::Key_1, Qt::ControlModifier);
        EXPECT_EQ(form->pageView().geometry().iZoom, 100);
        EXPECT_EQ(filho<QLabel>("stZoom")->text(), QStringLiteral("Zoom\n[100%]"));
        EXPECT_EQ(form->pageView().pageSize(),
                  FnTamanhoBitmap(FnLayoutPagina(form->document().project(), form->document().currentPageIndex()), PixelsPorMilimetro));
    }
}

TEST_F(EditorTest, TitleTakesTheFirstGridRow) {
    const QImage sem = form->pageView().wholePage();
    muda([&](TProjeto& p) { paginaAtual(p).Titulo = "Plant overview"; });
    const QImage com = form->pageView().wholePage();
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
    muda([&](TProjeto& p) { p.DadoDocumento[0].FolhaMaior = 148; });
    muda([&](TProjeto& p) { p.DadoDocumento[0].FolhaMenor = 105; });
    muda([&](TProjeto& p) { p.DadoDocumento[0].TamanhoPapel = 0; });
    muda([&](TProjeto& p) { paginaAtual(p).PagGrade = 36; });
    acao("AcOrientation")->trigger();
    EXPECT_FALSE(pagina().PagOrientacao);
    auto* borda = filho<TSpinButton>("spBorder");
    clicaParte(borda, ssRightBtn);
    for (int i = 0; i < 7; ++i) {
        clicaParte(borda, ssUpBtn);
        clicaParte(borda, ssRightBtn);
    }
    EXPECT_EQ(pagina().PagBordaHorizontal, 5);
    EXPECT_EQ(pagina().PagBordaVertical, 5);
    const QImage img = form->pageView().wholePage();
    EXPECT_EQ(img.size(), QSize(577, 410));
    EXPECT_EQ(colunasDaGrade(img, 5, img.height() - 5), 0);
    EXPECT_EQ(linhasDaGrade(img, 5, img.width() - 5), 0);
}

TEST_F(EditorTest, OrientationToggledTwiceRestoresSheetAndMargins) {
    const QSize antes = form->pageView().pageSize();
    const double mh = form->pageView().geometry().sMargemHorizontal, mv = form->pageView().geometry().sMargemVertical;
    acao("AcOrientation")->trigger();
    EXPECT_EQ(form->pageView().pageSize(), QSize(1158, 819));
    acao("AcOrientation")->trigger();
    EXPECT_EQ(form->pageView().pageSize(), antes);
    EXPECT_DOUBLE_EQ(form->pageView().geometry().sMargemHorizontal, mh);
    EXPECT_DOUBLE_EQ(form->pageView().geometry().sMargemVertical, mv);
}

// The view keeps only the part of the page around what is shown: the
// visible part is drawn at a rebuild, what scrolls into view as it comes,
// the margin between events. Whatever the pieces, the pixels must be those
// of the same part of the whole page drawn at once, also for symbols cut by
// the edge of a piece and for captions wider than their symbols.
TEST_F(EditorTest, ViewEqualsTheWholePageDrawingAtEveryZoomAndScrollPosition) {
    TProjeto projeto = form->document().project();
    projeto.DadoDocumento[0].FolhaMaior = 420;  // A3, so that even 50 % scrolls
    projeto.DadoDocumento[0].FolhaMenor = 297;
    projeto.DadoDocumento[0].TamanhoPapel = 3;
    static constexpr TObjeto tipos[] = {OSIMPLE,  ODECISION, OTERMINATOR, OCIRCLE,    ODATABASE, ODOCUMENT,
                                        OTEXT,    OCONTACTNA, OCOILNF,    OCOMPUTER, OBOILER,   OWORKBENCH};
    int n = 0;
    for (std::int16_t y = 2; y < 160; y += 7)
        for (std::int16_t x = 1 + (y % 2) * 3; x < 112; x += 9, ++n) {
            TDadoObjeto o;
            o.Ativo = true;
            o.Objeto = tipos[n % std::size(tipos)];
            o.PosX = x;
            o.PosY = y;
            o.Tamanho = static_cast<std::int16_t>(1 + n % 2);
            o.Texto1 = "Overhanging caption " + std::to_string(n);
            if (n % 3 == 0) o.Texto2 = "second line";
            if (n % 4 == 0) o.Texto3 = "TAG-" + std::to_string(n);
            o.FontStyles = n % 5 == 0 ? fsBold | fsItalic : 0;
            o.FillColor = FnRGB(200, 220, static_cast<std::uint8_t>(n * 37 % 256));
            projeto.DadoObjeto.push_back(o);
            TDadoLink l;
            l.Ativo = true;
            l.Objeto = n % 3 == 0 ? OLINE : n % 3 == 1 ? OLINK : OKorvLink;
            l.PosX = x;
            l.PosY = y;
            l.PosX2 = static_cast<std::int16_t>(x + 9);
            l.PosY2 = static_cast<std::int16_t>(y + (n % 2 ? 7 : -3));
            l.FillColor = FnRGB(0, 0, 0);
            projeto.DadoLink.push_back(l);
        }
    paginaAtual(projeto).Titulo = "Overview";
    form->document().replace(std::move(projeto));

    QScrollBar* h = janela->ScrollBox1->horizontalScrollBar();
    QScrollBar* v = janela->ScrollBox1->verticalScrollBar();
    struct Rolagem {
        double x, y;  // fractions of the scroll ranges
    };
    const struct {
        std::int16_t zoom;
        std::vector<Rolagem> rolagens;
    } casos[] = {
        {50, {{0, 0}, {1, 1}, {0.3, 0.6}}},
        {100, {{0, 0}, {0.13, 0.07}, {0.14, 0.09}, {0.5, 0.31}, {1, 1}, {0.02, 0.95}}},
        {160, {{0.5, 0.5}, {0.51, 0.5}, {0.51, 0.53}, {0.9, 0.1}, {0, 0}}},
        {200, {{0.37, 0.61}, {0.39, 0.6}, {0.7, 0.2}, {1, 0}, {0.2, 0.2}}},
    };
    const auto visivel = [&] { return janela->canvas_Diagrama->visibleRegion().boundingRect(); };
    for (const auto& caso : casos) {
        ASSERT_TRUE(zoomPara(filho<TSpinButton>("spZoom"), form, caso.zoom));
        const QImage inteira = form->pageView().wholePage();
        ASSERT_EQ(inteira.size(), form->pageView().pageSize());
        const std::string zoom = std::to_string(caso.zoom) + " %";
        // Right after the rebuild, before any margin is drawn.
        QImage tela = janela->canvas_Diagrama->grab(visivel()).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(tela, inteira.copy(visivel())) << zoom;
        for (const Rolagem& r : caso.rolagens) {
            h->setValue(int(r.x * h->maximum()));
            v->setValue(int(r.y * v->maximum()));
            QApplication::processEvents();
            const QRect area = visivel();
            tela = janela->canvas_Diagrama->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(tela, inteira.copy(area)) << zoom << " scrolled to " << area.x() << "," << area.y();
        }
        // Once the margin is drawn, all the view holds is right too.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->pageView().viewImage() == inteira.copy(form->pageView().viewArea()); }))
            << zoom;
        if (caso.zoom >= 160) {
            EXPECT_LT(form->pageView().viewImage().sizeInBytes(), inteira.sizeInBytes() / 2) << zoom;
        }
    }
}

// The scratch bitmap is refreshed only where the moving item was and is, and
// a symbol is drawn once and copied to each new place, so after any path of
// the mouse what it shows must equal the whole page with the item drawn
// there directly.
class ScratchTest : public EditorTest {
protected:
    // The whole page with what follows the mouse drawn on it directly.
    QImage comMovel() {
        QImage ref = form->pageView().wholePage();
        QPainter painter(&ref);
        QPainterCanvas tela(painter);
        const auto& e = form->pageView().geometry();
        tela.SetFont(QString::fromStdString(pagina().FontName), TEscala::Tela(e.iZoom).pontos(pagina().FontSize));
        FnDesenhaObjeto(form->document().state().ObjetoMovel, tela, e.sMargemHorizontal, e.sMargemVertical, e.sZoom,
                        pagina().PagGrade, false, 0, pagina().TamanhoLinha);
        FnDesenhaLink(form->document().state().LinkMovel, tela, e.sMargemHorizontal, e.sMargemVertical, e.sZoom,
                      pagina().PagGrade, false, 0, pagina().TamanhoLinha);
        return ref;
    }
    void confere(const QPoint& p, const std::string& caso) {
        move(p.x(), p.y());
        const QImage ref = comMovel();
        // What the paint box shows of the scratch bitmap.
        const QRect visivel = janela->canvas_Diagrama->visibleRegion().boundingRect();
        ASSERT_FALSE(visivel.isEmpty());
        ASSERT_TRUE(form->pageView().viewArea().contains(visivel));
        ASSERT_EQ(form->pageView().scratchImage().copy(visivel.translated(-form->pageView().viewArea().topLeft())), ref.copy(visivel))
            << caso << " at " << p.x() << "," << p.y();
    }
};

TEST_F(ScratchTest, EverySymbolToolFollowsTheMouseExactly) {
    muda([&](TProjeto& p) { p.DadoObjeto.push_back(simbolo(OSIMPLE, 16, 16, 2, FnRGB(200, 230, 200))); });
    auto* tamanho = filho<TSpinButton>("spSymbolSize");
    clicaParte(tamanho, ssUpBtn);
    filho<TColorButton>("cbFillColor")->SetButtonColor(QColor(250, 240, 200));
    // Every tool of the tool table; those that place a symbol are followed.
    const QList<QAction*> ferramentas = acao("AcPointer")->actionGroup()->actions();
    ASSERT_GT(ferramentas.size(), 30);
    for (QAction* f : ferramentas) {
        f->trigger();
        if (form->document().session().tool() >= OCONNECTION)
            for (const QPoint& p : {QPoint(8, 8), QPoint(12, 8), QPoint(16, 20), QPoint(61, 90)})
                confere(p, f->objectName().toStdString());
        tecla(Qt::Key_Escape);
    }
    // A change of size shows at once on the symbol that follows the mouse.
    ferramenta("AcDecision");
    confere(QPoint(8, 8), "size 2");
    clicaParte(tamanho, ssUpBtn);
    confere(QPoint(12, 12), "size 3");
}

TEST_F(ScratchTest, CarriedObjectWithCaptionsAndRubberBandFollowExactly) {
    TDadoObjeto o = simbolo(ODECISION, 8, 8, 2, FnRGB(255, 255, 255));
    o.Texto1 = "Pump";
    o.Texto2 = "P-101";
    o.Texto3 = "L";
    muda([&](TProjeto& p) { p.DadoObjeto.push_back(o); });
    clica(8, 8);
    ASSERT_TRUE(form->document().state().ObjetoMovel.Ativo);
    for (const QPoint& p : {QPoint(12, 8), QPoint(16, 20), QPoint(9, 9)}) confere(p, "carried decision");
    tecla(Qt::Key_Escape);

    ferramenta("AcLink");
    clica(4, 4);
    for (const QPoint& p : {QPoint(12, 8), QPoint(30, 20), QPoint(5, 40)}) confere(p, "rubber band");
}

// A captioned symbol is copied too: over its own fill, over another symbol,
// over grid lines and over bare page, at several zooms, what the scratch
// bitmap shows is the symbol drawn there. Captions wholly inside the fill and
// captions reaching past it are both copied.
TEST_F(ScratchTest, CarriedCaptionedSymbolsAreCopiedExactly) {
    muda([&](TProjeto& p) { p.DadoObjeto.push_back(simbolo(OSIMPLE, 40, 40, 6, FnRGB(40, 90, 160))); });
    const struct {
        TObjeto tipo;
        const char* texto1;
        const char* texto2;
        const char* texto3;
        const char* nome;
    } casos[] = {
        {OSIMPLE, "Pump", "", "", "caption inside"},
        {OSIMPLE, "P-10123 feed water", "Line 7", "", "caption past the fill"},
        {ODECISION, "Level", "high?", "no", "caption beside"},
        {OTEXT, "Note: check valve V-12", "", "", "text symbol"},
        {OCONTACTNA, "K1", "S2", "", "ladder captions"},
    };
    auto* spZoom = filho<TSpinButton>("spZoom");
    for (const int zoom : {100, 160, 70}) {
        ASSERT_TRUE(zoomPara(spZoom, form, zoom));
        for (const auto& c : casos) {
            TDadoObjeto o = simbolo(c.tipo, 8, 8, 2, FnRGB(250, 240, 200));
            o.Texto1 = c.texto1;
            o.Texto2 = c.texto2;
            o.Texto3 = c.texto3;
            o.FontColor = FnRGB(120, 0, 40);
            muda([&](TProjeto& p) { p.DadoObjeto.push_back(o); });
            clica(8, 8);
            ASSERT_TRUE(form->document().state().ObjetoMovel.Ativo) << c.nome;
            const std::string nome = std::string(c.nome) + " at " + std::to_string(zoom) + " %";
            for (const QPoint& p : {QPoint(13, 9), QPoint(40, 40), QPoint(37, 44), QPoint(44, 35), QPoint(21, 64)})
                confere(p, nome);
            EXPECT_TRUE(form->pageView().copiesCarriedSymbol()) << nome;
            tecla(Qt::Key_Escape);
            muda([&](TProjeto& p) { p.DadoObjeto.pop_back(); });
        }
    }
}

// Every paint while a symbol is carried shows it, not only the one its move
// asked for: the lines trailing it, a window or tooltip over the page and a
// grab all paint the page again.
TEST_F(ScratchTest, ACarriedSymbolStaysOnScreenThroughLaterPaints) {
    TDadoObjeto o = simbolo(OSIMPLE, 8, 8, 1, FnRGB(255, 255, 255));
    o.Texto1 = "Read input";
    muda([&](TProjeto& p) {
        p.DadoObjeto.push_back(o);
        p.DadoLink.push_back(FnSegmento(8, 8, 8, 40, -1));  // a line from inside it
    });
    clica(8, 8);
    ASSERT_TRUE(form->document().state().ObjetoMovel.Ativo);
    move(40, 40);
    QApplication::processEvents();

    const QImage sem = form->pageView().wholePage();
    const QImage com = comMovel();
    const QRect visivel = janela->canvas_Diagrama->visibleRegion().boundingRect();
    const QImage tela = janela->canvas_Diagrama->grab(visivel).toImage().convertToFormat(QImage::Format_RGB32);
    // Of the pixels the symbol changes, those on screen as it draws them (the
    // dashed lines to its new place may cover a few).
    int doSimbolo = 0, mostrados = 0;
    for (int y = 0; y < visivel.height(); ++y)
        for (int x = 0; x < visivel.width(); ++x) {
            const QPoint p = visivel.topLeft() + QPoint(x, y);
            if (com.pixel(p) == sem.pixel(p)) continue;
            ++doSimbolo;
            if (tela.pixel(x, y) == com.pixel(p)) ++mostrados;
        }
    ASSERT_GT(doSimbolo, 100);
    EXPECT_GT(mostrados, doSimbolo * 9 / 10) << mostrados << " of " << doSimbolo << " pixels of the symbol shown";
}

// The lines whose ends touch a lifted symbol go where it goes: while it is
// carried they show only where they would go, not also where they were (an
// arrowhead left pointing at nothing), and whatever ends the carry leaves
// the view as the project draws it.
TEST_F(EditorTest, LinesOfACarriedSymbolLeaveTheirOldPlace) {
    enum Fim { Escape, Ferramenta, Grava, Desfaz, Apaga, Solta };
    const struct {
        TObjeto tipo;
        Fim fim;
        const char* nome;
    } casos[] = {{OLINK, Escape, "arrow, Escape"},
                 {OKorvLink, Escape, "diamond, Escape"},
                 {OLINK, Ferramenta, "arrow, the pointer chosen"},
                 {OKorvLink, Grava, "diamond, saved"},
                 {OKorvLink, Desfaz, "diamond, Undo"},
                 {OLINK, Apaga, "arrow, Delete"},
                 {OKorvLink, Solta, "diamond, put down"}};
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        {
            // What the last case left is not saved.
            RespondePergunta descarta("Discard");
            acao("AcMenuNew")->trigger();
        }
        const TDadoObjeto o = simbolo(OSIMPLE, 16, 16, 1, FnRGB(255, 255, 255));
        // From the right into the symbol's right edge, the head outside it.
        const auto borda = static_cast<std::int16_t>(std::floor(symbolBox(o).right));
        TDadoLink l = FnSegmento(48, 16, borda, 16, -1);
        l.Objeto = caso.tipo;
        form->document().edit("PlaceSymbol", [&](TProjeto& p) {
            p.DadoObjeto.push_back(o);
            p.DadoLink.push_back(l);
        });

        // The page as the view draws it, with the segment and the symbol or without.
        const auto desenho = [&](bool comLinha, bool comSimbolo) {
            TProjeto p = form->document().project();
            p.DadoLink[0].Ativo = comLinha;
            p.DadoObjeto[0].Ativo = comSimbolo;
            const TEscala escala = TEscala::Tela(form->pageView().geometry().iZoom);
            QImage imagem = FnNovaImagemPagina(FnTamanhoBitmap(FnLayoutPagina(p, 0), escala.sZoom));
            QPainter painter(&imagem);
            FnDesenhaPagina(painter, p, 0, escala);
            return imagem;
        };
        const QImage antes = form->pageView().wholePage();
        ASSERT_EQ(desenho(true, true), antes);
        const QImage semLinha = desenho(false, true);
        const QImage vazia = desenho(false, false);
        // The pixels the segment draws around its tip: its head.
        const QPoint ponta = pixel(borda, 16);
        const int raio = int(pagina().PagGrade * form->pageView().geometry().sZoom / 2) + 2;
        std::vector<QPoint> cabeca;
        for (int y = ponta.y() - raio; y <= ponta.y() + raio; ++y)
            for (int x = ponta.x() - raio; x <= ponta.x() + raio; ++x)
                if (antes.pixel(x, y) != semLinha.pixel(x, y)) cabeca.emplace_back(x, y);
        ASSERT_GT(cabeca.size(), 30u);

        const QRect visivel = janela->canvas_Diagrama->visibleRegion().boundingRect();
        const auto tela = [&] {
            return janela->canvas_Diagrama->grab(visivel).toImage().convertToFormat(QImage::Format_RGB32);
        };
        // Pixels of the head at its old place that the screen shows as `ref` does.
        const auto comoEm = [&](const QImage& ref) {
            const QImage t = tela();
            int n = 0;
            for (const QPoint& p : cabeca) n += t.pixel(p - visivel.topLeft()) == ref.pixel(p);
            return n;
        };
        ASSERT_EQ(comoEm(antes), int(cabeca.size()));

        clica(16, 16);
        ASSERT_TRUE(form->document().state().ObjetoMovel.Ativo);
        move(16, 40);  // the pointer may still be at the last case's place
        move(16, 44);
        EXPECT_EQ(comoEm(vazia), int(cabeca.size())) << "carried";

        switch (caso.fim) {
        case Escape:
        case Ferramenta:
        case Grava:
            if (caso.fim == Escape) tecla(Qt::Key_Escape);
            else if (caso.fim == Ferramenta) ferramenta("AcPointer");
            else ASSERT_TRUE(salvaComo(form, acao("AcMenuSaveAs"), pasta.filePath(QStringLiteral("carried.kvt"))));
            EXPECT_EQ(form->pageView().wholePage(), antes) << "everything back where it was";
            EXPECT_EQ(comoEm(antes), int(cabeca.size()));
            break;
        case Desfaz:
            // The carry ends first; then the step that drew them goes back.
            acao("AcUndo")->trigger();
            EXPECT_TRUE(objetos().empty() || !objetos()[0].Ativo);
            EXPECT_EQ(comoEm(vazia), int(cabeca.size()));
            break;
        case Apaga:
            tecla(Qt::Key_Delete);
            EXPECT_FALSE(objetos()[0].Ativo);
            EXPECT_EQ(fim(links()[0]), P(borda, 16)) << "the line stays where it was";
            EXPECT_EQ(comoEm(antes), int(cabeca.size())) << "drawn again";
            break;
        case Solta:
            clica(16, 44);
            EXPECT_EQ(fim(links()[0]), P(borda, 44));
            EXPECT_EQ(comoEm(vazia), int(cabeca.size())) << "the head went with the symbol";
            break;
        }
        // The view holds the page as the project draws it now.
        ASSERT_TRUE(form->pageView().viewArea().contains(visivel));
        EXPECT_EQ(form->pageView().viewImage().copy(visivel.translated(-form->pageView().viewArea().topLeft())),
                  form->pageView().wholePage().copy(visivel));
    }
}

}  // namespace
}  // namespace korvanta
