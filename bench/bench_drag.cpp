// Dragging on the large drawing (10,000 captioned symbols and 10,000 links on
// an A0 page): one frame of a drag, against its limit measured in the same run.
//
// A symbol near the middle of the view is pressed on and dragged with the
// left button held, back and forth between two points; the links glued to it
// follow. Figures printed at the end:
//   drag ratio = one mouse-move frame of the drag / bare copy of the region it
//                changes (the symbol and its following links at both points,
//                put back from the view bitmap and copied to a window-sized
//                surface); target <= 2
// Measured twice: on the drawing as it is (every symbol captioned), and on
// the same drawing with the captions taken out. In both the carried symbol is
// copied as a bitmap and only its links are drawn each frame.
#include "areacanvas.h"
#include "copiaregiao.h"
#include "desenhogrande.h"
#include "formdiagrama.h"
#include "formprincipal.h"
#include "paintbox.h"
#include "qpaintercanvas.h"
#include "renderer.h"
#include "tempos.h"
#include "tesmira.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace korvanta;

struct Cenario {
    std::unique_ptr<TFormPrincipal> janela;
    TFormDiagrama* form = nullptr;
    QPoint p1, p2;  // the two paint-box pixels the drag alternates between
    QRect regiao;   // page pixels a frame changes
};

std::map<int, Cenario>& cenarios() {
    static std::map<int, Cenario> todos;
    return todos;
}
constexpr const char* Casos[] = {"captioned", "uncaptioned"};

// A move with the left button held, as the platform sends it.
void moveSegurando(QWidget* tela, QPoint p) {
    QMouseEvent e(QEvent::MouseMove, QPointF(p), tela->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(tela, &e);
}

// The page pixels the carried symbol and the links following it cover now.
QRect areaCarregada(const TFormDiagrama& f) {
    const auto& e = f.pageView().geometry();
    const TDadoPagina& pg = *f.document().currentPage();
    QImage rascunho = FnNovaImagemPagina(QSize(1, 1));
    QPainter painter(&rascunho);
    QPainterCanvas tela(painter);
    TAreaCanvas area(tela);
    FnDesenhaObjeto(f.document().state().ObjetoMovel, area, e.sMargemHorizontal, e.sMargemVertical, e.sZoom,
                    pg.PagGrade, false, 0, pg.TamanhoLinha);
    for (const TDadoLink& l : f.document().session().followingSegments())
        FnDesenhaLink(l, area, e.sMargemHorizontal, e.sMargemVertical, e.sZoom, pg.PagGrade, false, 0,
                      pg.TamanhoLinha);
    return area.area();
}

Cenario& cenario(int caso) {
    Cenario& c = cenarios()[caso];
    if (c.janela) return c;
    // One window at a time: the editor form is the program's one.
    for (auto& [k, outro] : cenarios())
        if (k != caso && outro.janela) {
            QTest::mouseRelease(outro.janela->canvas_Diagrama, Qt::LeftButton, Qt::NoModifier, outro.p1);
            outro.janela.reset();
        }
    c.janela = std::make_unique<TFormPrincipal>();
    // The splash would keep the window from taking the mouse for its 4 seconds.
    FormTesmira->btnSkipAndContinue->click();
    c.janela->resize(1280, 800);
    c.janela->show();
    (void)QTest::qWaitForWindowExposed(c.janela.get());
    c.form = FormDiagrama;
    TFormDiagrama& f = *c.form;
    TProjeto projeto;
    FnDesenhoGrande(projeto);
    if (caso == 1)
        for (TDadoObjeto& o : projeto.DadoObjeto) o.Texto1 = o.Texto2 = "";
    f.document().replace(std::move(projeto));
    QApplication::processEvents();
    QScrollArea* area = c.janela->ScrollBox1;
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum() / 2);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();

    // The symbol nearest the middle of what is on view.
    QWidget* tela = c.janela->canvas_Diagrama;
    const QPoint meio = tela->visibleRegion().boundingRect().center();
    const auto& e = f.pageView().geometry();
    const double G = f.document().currentPage()->PagGrade;
    const auto pixel = [&](std::int16_t qx, std::int16_t qy) {
        return QPoint(int(std::nearbyint((G * 0.25 * qx + e.sMargemHorizontal) * e.sZoom)),
                      int(std::nearbyint((G * 0.25 * qy + e.sMargemVertical) * e.sZoom)));
    };
    int melhor = std::numeric_limits<int>::max();
    for (const TDadoObjeto& o : f.document().project().DadoObjeto) {
        const QPoint p = pixel(o.PosX, o.PosY);
        if ((p - meio).manhattanLength() < melhor) {
            melhor = (p - meio).manhattanLength();
            c.p1 = p;
        }
    }
    c.p2 = c.p1 + QPoint(40, 30);
    QTest::mousePress(tela, Qt::LeftButton, Qt::NoModifier, c.p1);
    for (const QPoint& p : {c.p2, c.p1, c.p2}) {
        moveSegurando(tela, p);
        c.regiao |= areaCarregada(f);
    }
    return c;
}

void BM_QuadroArrasto(benchmark::State& state) {
    Cenario& c = cenario(static_cast<int>(state.range(0)));
    if (!c.form->document().session().busy()) {
        state.SkipWithError("the press lifted nothing");
        return;
    }
    // As the move frame is measured: from the page's mouse-move hook, which
    // the paint box calls for each move the platform sends.
    TPaintBox* tela = c.janela->canvas_Diagrama;
    bool alterna = false;
    for (auto _ : state) {
        const QPoint p = alterna ? c.p2 : c.p1;
        tela->OnMouseMove(Qt::NoModifier, p.x(), p.y());
        alterna = !alterna;
    }
    state.counters["region_px"] = c.regiao.width() * c.regiao.height();
    state.counters["following_links"] = static_cast<double>(c.form->document().session().followingSegments().size());
}

// The least any frame can do (see copiaregiao.h).
void BM_CopiaRegiao(benchmark::State& state) {
    Cenario& c = cenario(static_cast<int>(state.range(0)));
    const PageView& v = c.form->pageView();
    medeCopiaRegiao(state, v.viewImage(), c.regiao.translated(-v.viewArea().topLeft()), c.janela->size());
}

// Each case's frame and its copy one after the other, so one window serves both.
BENCHMARK(BM_QuadroArrasto)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopiaRegiao)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuadroArrasto)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopiaRegiao)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    for (int i = 0; i < static_cast<int>(std::size(Casos)); ++i) {
        const auto t = [&](const char* b) {
            const auto it = relator.tempos.find(std::string(b) + "/" + std::to_string(i));
            return it == relator.tempos.end() ? 0.0 : it->second;
        };
        const double quadro = t("BM_QuadroArrasto"), copia = t("BM_CopiaRegiao");
        std::printf("A0, 10,000 %s symbols and 10,000 links: drag frame %.1f us vs region copy %.1f us, ratio %.2f "
                    "(target <= 2)\n",
                    Casos[i], quadro, copia, copia > 0 ? quadro / copia : 0.0);
    }
    // The windows must go before the application object does.
    for (auto& [k, c] : cenarios())
        if (c.janela) QTest::mouseRelease(c.janela->canvas_Diagrama, Qt::LeftButton, Qt::NoModifier, c.p1);
    cenarios().clear();
    benchmark::Shutdown();
    return 0;
}
