// The page view with the large drawing (10,000 captioned symbols and 10,000
// links on the page), each figure against its limit measured in the same run.
//
// Each case is measured on a shown main window (offscreen platform, 1280 ×
// 800) scrolled to the middle of the sheet. Figures printed at the end:
//   move ratio  = one mouse-move frame / bare copy of the region it changes
//                 (putting it back from the view bitmap and copying it to a
//                 window-sized surface); target <= 2
//   zoom ratio  = one zoom step (down and up by 10 % in turn) / the visible
//                 objects of the two zooms drawn in turn by a bare QPainter
//                 from their recorded primitives; target <= 1.3
//   page ratio  = one change of page (between two pages of 10,000 symbols
//                 each) / the visible objects drawn by a bare QPainter;
//                 target <= 1.3
#include "areacanvas.h"
#include "copiaregiao.h"
#include "desenhogrande.h"
#include "formdiagrama.h"
#include "formprincipal.h"
#include "paintbox.h"
#include "primitivas.h"
#include "qpaintercanvas.h"
#include "renderer.h"
#include "spinbutton.h"
#include "tesmira.h"
#include "tempos.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QPushButton>
#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace korvanta;

struct Caso {
    const char* nome;
    int papel;         // paper-list index
    bool retrato;      // portrait sheet
    std::int16_t zoom;
};
constexpr Caso Casos[] = {{"A4_100", 2, true, 100}, {"A0_200", 6, false, 200}};

// What the screen shows at one zoom: the visible page pixels and the
// primitives of the objects and links whose drawing reaches into them.
struct Vista {
    QRect visivel;
    std::vector<Primitiva> primitivas;
};

struct Cenario {
    std::unique_ptr<TFormPrincipal> janela;
    TFormDiagrama* form = nullptr;
    QPoint p1, p2;  // the two paint-box pixels the mouse alternates between
    QRect regiao;   // page pixels a frame changes: the symbol at p1 and at p2
    Vista acima, abaixo;  // at the case's zoom and one step below it
};

std::map<int, Cenario>& cenarios() {
    static std::map<int, Cenario> todos;
    return todos;
}

void rolaAoMeio(Cenario& c) {
    QScrollArea* area = c.janela->ScrollBox1;
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum() / 2);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();
}

// One press on the zoom spin button of the property bar.
void zoom(Cenario& c, TSpinState parte) {
    auto* s = c.janela->findChild<TSpinButton*>(QStringLiteral("spZoom"));
    QTest::mouseClick(s, Qt::LeftButton, {}, s->centroDe(parte));
}

QRect visivel(const Cenario& c) {
    return c.janela->canvas_Diagrama->visibleRegion().boundingRect();
}

// Records what a bare QPainter needs to draw the records of the current page
// that reach into the visible part, at the current zoom.
Vista vista(Cenario& c) {
    TFormDiagrama& f = *c.form;
    Vista v;
    v.visivel = visivel(c);
    const TDadoPagina& pg = *f.document().currentPage();
    const auto atual = static_cast<std::int16_t>(f.document().currentPageIndex());
    const TEscala escala = TEscala::Tela(f.pageView().geometry().iZoom);
    QImage medida = FnNovaImagemPagina(QSize(1, 1));
    QPainter pintorMedida(&medida);
    QPainterCanvas telaMedida(pintorMedida);
    telaMedida.SetFont(QString::fromStdString(pg.FontName), escala.pontos(pg.FontSize));
    QImage alvo = FnNovaImagemPagina(v.visivel.size());
    GravaPrimitivas grava(&alvo, escala.pontos(pg.FontSize));
    const auto& e = f.pageView().geometry();
    for (const TDadoObjeto& o : f.document().project().DadoObjeto) {
        TAreaCanvas area(telaMedida);
        FnDesenhaObjeto(o, area, e.sMargemHorizontal, e.sMargemVertical, e.sZoom, pg.PagGrade, false, atual,
                        pg.TamanhoLinha);
        if (area.area().intersects(v.visivel))
            FnDesenhaObjeto(o, grava, e.sMargemHorizontal - v.visivel.x() / e.sZoom,
                            e.sMargemVertical - v.visivel.y() / e.sZoom, e.sZoom, pg.PagGrade, false, atual,
                            pg.TamanhoLinha);
    }
    for (const TDadoLink& l : f.document().project().DadoLink) {
        TAreaCanvas area(telaMedida);
        FnDesenhaLink(l, area, e.sMargemHorizontal, e.sMargemVertical, e.sZoom, pg.PagGrade, false, atual,
                      pg.TamanhoLinha);
        if (area.area().intersects(v.visivel))
            FnDesenhaLink(l, grava, e.sMargemHorizontal - v.visivel.x() / e.sZoom,
                          e.sMargemVertical - v.visivel.y() / e.sZoom, e.sZoom, pg.PagGrade, false, atual,
                          pg.TamanhoLinha);
    }
    v.primitivas = std::move(grava.lista);
    return v;
}

Cenario& cenario(int indice) {
    Cenario& c = cenarios()[indice];
    if (c.janela) return c;
    const Caso& caso = Casos[indice];
    c.janela = std::make_unique<TFormPrincipal>();
    // The splash keeps the window disabled for its 4 seconds.
    FormTesmira->btnSkipAndContinue->click();
    c.janela->resize(1280, 800);
    c.janela->show();
    (void)QTest::qWaitForWindowExposed(c.janela.get());
    c.form = FormDiagrama;
    TFormDiagrama& f = *c.form;
    TProjeto projeto = f.document().project();
    FnDesenhoGrande(projeto);
    TDadoDocumento& doc = projeto.DadoDocumento[0];
    doc.TamanhoPapel = static_cast<std::int16_t>(caso.papel);
    doc.FolhaMaior = TamanhosPapel[caso.papel].FolhaMaior;
    doc.FolhaMenor = TamanhosPapel[caso.papel].FolhaMenor;
    projeto.DadoPagina[0].PagOrientacao = caso.retrato;
    // A second page holding a copy of the drawing, for the change of page.
    projeto.DadoPagina.push_back(projeto.DadoPagina[0]);
    doc.Paginas = 2;
    const std::size_t n = projeto.DadoObjeto.size(), nl = projeto.DadoLink.size();
    for (std::size_t i = 0; i < n; ++i) {
        projeto.DadoObjeto.push_back(projeto.DadoObjeto[i]);
        projeto.DadoObjeto.back().Pagina = 1;
    }
    for (std::size_t i = 0; i < nl; ++i) {
        projeto.DadoLink.push_back(projeto.DadoLink[i]);
        projeto.DadoLink.back().Pagina = 1;
    }
    f.document().replace(std::move(projeto));
    // One step below the case's zoom, by the keys.
    for (int passos = (caso.zoom - 10 - f.pageView().geometry().iZoom) / 10; passos != 0; passos += passos > 0 ? -1 : 1)
        QTest::keyClick(c.janela->canvas_Diagrama, passos > 0 ? Qt::Key_PageUp : Qt::Key_PageDown);
    rolaAoMeio(c);
    c.abaixo = vista(c);
    zoom(c, ssUpBtn);
    QApplication::processEvents();
    c.acima = vista(c);

    f.findChild<QAction*>(QStringLiteral("AcDecision"))->trigger();
    const QRect v = c.acima.visivel;
    const auto pixel = [&f](QPoint alvo) {
        // The paint-box pixel of the quarter point nearest `alvo`.
        const auto& e = f.pageView().geometry();
        const double G = f.document().currentPage()->PagGrade, z = e.sZoom;
        const auto q = [&](int px, double margem) { return std::nearbyint((px / z - margem) / (G * 0.25)); };
        const double qx = q(alvo.x(), e.sMargemHorizontal), qy = q(alvo.y(), e.sMargemVertical);
        return QPoint(int(std::nearbyint((G * 0.25 * qx + e.sMargemHorizontal) * z)),
                      int(std::nearbyint((G * 0.25 * qy + e.sMargemVertical) * z)));
    };
    c.p1 = pixel(v.center());
    c.p2 = pixel(v.center() + QPoint(40, 30));
    // The region a frame changes: the symbol's bounds at both places.
    QImage rascunho = FnNovaImagemPagina(QSize(1, 1));
    for (const QPoint& p : {c.p1, c.p2}) {
        c.janela->canvas_Diagrama->OnMouseMove(Qt::NoModifier, p.x(), p.y());
        QPainter painter(&rascunho);
        QPainterCanvas tela(painter);
        TAreaCanvas area(tela);
        const TDadoPagina& pg = *f.document().currentPage();
        const auto& e = f.pageView().geometry();
        FnDesenhaObjeto(f.document().state().ObjetoMovel, area, e.sMargemHorizontal, e.sMargemVertical, e.sZoom,
                        pg.PagGrade, false, 0, pg.TamanhoLinha);
        c.regiao |= area.area();
    }
    return c;
}

void BM_QuadroMovimento(benchmark::State& state) {
    Cenario& c = cenario(static_cast<int>(state.range(0)));
    bool alterna = false;
    for (auto _ : state) {
        const QPoint p = alterna ? c.p1 : c.p2;
        alterna = !alterna;
        c.janela->canvas_Diagrama->OnMouseMove(Qt::NoModifier, p.x(), p.y());
    }
    state.counters["region_px"] = c.regiao.width() * c.regiao.height();
}

// The least any frame can do (see copiaregiao.h).
void BM_CopiaRegiao(benchmark::State& state) {
    Cenario& c = cenario(static_cast<int>(state.range(0)));
    medeCopiaRegiao(state, c.form->pageView().viewImage(),
                    c.regiao.translated(-c.form->pageView().viewArea().topLeft()), c.janela->size());
}

// One zoom step, down and up in turn, as the spinner or the wheel asks for it.
void BM_PassoZoom(benchmark::State& state) {
    Cenario& c = cenario(static_cast<int>(state.range(0)));
    c.form->evFormKeyDown(Qt::Key_Escape, Qt::NoModifier);
    bool desce = true;
    for (auto _ : state) {
        zoom(c, desce ? ssDownBtn : ssUpBtn);
        desce = !desce;
    }
    if (!desce) zoom(c, ssUpBtn);
}

// One change of page, to the other page and back in turn.
void BM_MudaPagina(benchmark::State& state) {
    Cenario& c = cenario(static_cast<int>(state.range(0)));
    c.form->evFormKeyDown(Qt::Key_Escape, Qt::NoModifier);
    ProjectDocument& d = c.form->document();
    for (auto _ : state) d.showPage(1 - d.currentPageIndex());
    d.showPage(0);
}

// The limit of both: the visible objects drawn by a bare QPainter onto a
// white bitmap of the visible size, at the two zooms in turn.
void BM_DesenhoNu(benchmark::State& state) {
    Cenario& c = cenario(static_cast<int>(state.range(0)));
    QImage imagens[2] = {FnNovaImagemPagina(c.abaixo.visivel.size()), FnNovaImagemPagina(c.acima.visivel.size())};
    const Vista* vistas[2] = {&c.abaixo, &c.acima};
    int i = 0;
    for (auto _ : state) {
        imagens[i].fill(Qt::white);
        reproduz(vistas[i]->primitivas, imagens[i]);
        benchmark::DoNotOptimize(imagens[i].constBits());
        i = 1 - i;
    }
    state.counters["primitives"] = static_cast<double>(c.acima.primitivas.size());
}

void argumentos(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(std::size(Casos)); ++i) b->Arg(i);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_QuadroMovimento)->Apply(argumentos);
BENCHMARK(BM_CopiaRegiao)->Apply(argumentos);
BENCHMARK(BM_PassoZoom)->Apply(argumentos)->MinTime(1.0);
BENCHMARK(BM_MudaPagina)->Apply(argumentos)->MinTime(1.0);
BENCHMARK(BM_DesenhoNu)->Apply(argumentos)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    for (int i = 0; i < static_cast<int>(std::size(Casos)); ++i) {
        const std::string n = "/" + std::to_string(i);
        const auto t = [&](const char* b, const char* sufixo = "") {
            const auto it = relator.tempos.find(std::string(b) + n + sufixo);
            return it == relator.tempos.end() ? 0.0 : it->second;
        };
        const auto razao = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        const double quadro = t("BM_QuadroMovimento"), copia = t("BM_CopiaRegiao");
        const double zoom = t("BM_PassoZoom", "/min_time:1.000"), pagina = t("BM_MudaPagina", "/min_time:1.000");
        const double nu = t("BM_DesenhoNu", "/min_time:1.000");
        std::printf("%s: move frame %.1f us vs region copy %.1f us, ratio %.2f (target <= 2); "
                    "zoom step %.2f ms, page change %.2f ms vs bare drawing of the visible objects %.2f ms, "
                    "ratios %.2f and %.2f (target <= 1.3)\n",
                    Casos[i].nome, quadro, copia, razao(quadro, copia), zoom / 1000, pagina / 1000, nu / 1000,
                    razao(zoom, nu), razao(pagina, nu));
    }
    // The windows must go before the application object does.
    cenarios().clear();
    benchmark::Shutdown();
    return 0;
}
