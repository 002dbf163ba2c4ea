// The page view's mouse-move frame against the bare copy of the region it
// refreshes, and the full rebuild against drawing the page alone.
//
// Each case is measured on a shown main window (offscreen platform) with
// 1,000 objects on the current page, the moving symbol inside the visible
// part of the page. Figures printed at the end:
//   move ratio    = one mouse-move frame / bare copy of the same region
//                   (restoring it from the page bitmap and copying it to the
//                   window's surface); target ≤ 2
//   rebuild ratio = FnEscrevePagina(true, false) / FnDesenhaPagina alone
//   whole copy    = copying the whole page bitmap, what a frame would cost
//                   if it refreshed the full sheet
#include "areacanvas.h"
#include "formdiagrama.h"
#include "formprincipal.h"
#include "paintbox.h"
#include "qpaintercanvas.h"
#include "renderer.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QPainter>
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
    int papel;      // paper-list index
    int zoomPassos;  // steps of 10 % above 100 %
};
constexpr Caso Casos[] = {{"A4_100", 2, 0}, {"A0_200", 6, 10}};

// One main window per case, built on first use.
struct Cenario {
    std::unique_ptr<TFormPrincipal> janela;
    TFormDiagrama* form = nullptr;
    QPoint p1, p2;  // the two paint-box pixels the mouse alternates between
    QRect regiao;   // union of the symbol's bounds at p1 and p2
};

std::map<int, Cenario>& cenarios() {
    static std::map<int, Cenario> todos;
    return todos;
}

Cenario& cenario(int indice) {
    Cenario& c = cenarios()[indice];
    if (c.janela) return c;
    const Caso& caso = Casos[indice];
    c.janela = std::make_unique<TFormPrincipal>();
    c.janela->show();
    (void)QTest::qWaitForWindowExposed(c.janela.get());
    c.form = FormDiagrama;
    TFormDiagrama& f = *c.form;
    TDadoDocumento& doc = f.Projeto.DadoDocumento[0];
    doc.TamanhoPapel = static_cast<std::int16_t>(caso.papel);
    doc.FolhaMaior = TamanhosPapel[caso.papel].FolhaMaior;
    doc.FolhaMenor = TamanhosPapel[caso.papel].FolhaMenor;
    // 1,000 objects of every kind over the sheet, captions included.
    static constexpr TObjeto tipos[] = {OCONNECTION, OEVENT, OTERMINATOR, OCIRCLE, OELLIPSE, OSIMPLE,
                                        OCOMPLEX, ODECISION, OINOUT, OMANUALIN, ODISPLAY, ODATABASE,
                                        ODOCUMENT, OCARD, ODELAY, OTRANSMISSION, OREFERENCE, OTEXT,
                                        OCONTACTNA, OCONTACTNF, OCOILNA, OCOILNF, OCOMPUTER, OSERVER,
                                        OTERMINAL, OCONTROLLER, OKorvProcess, OSENSORAMPLIFIER,
                                        OVIBRATIONSENSOR, OENERGYSENSOR, OMACHINE, OMILLER,
                                        ORUNNINGMACHINE, OBOILER, OWORKBENCH};
    const int colunas = static_cast<int>(doc.FolhaMenor / 10) - 1;
    for (int i = 0; i < 1000; ++i) {
        TDadoObjeto o;
        o.Ativo = true;
        o.Objeto = tipos[i % std::size(tipos)];
        o.PosX = static_cast<std::int16_t>(4 * (i % colunas));
        o.PosY = static_cast<std::int16_t>(4 * (i / colunas) * 2 % 1000);
        o.Tamanho = 1;
        o.Visivel = true;
        o.Texto1 = "T" + std::to_string(i);
        o.FillColor = FnRGB(230, 240, 250);
        f.Projeto.DadoObjeto.push_back(o);
    }
    f.FnEscrevePagina(true, false);
    for (int i = 0; i < caso.zoomPassos; ++i) f.evZoomClick(2);

    f.FnAcao(QStringLiteral("AcDecision"))->trigger();
    f.evSymbolSizeClick(2);
    const auto pixel = [&f](int q) {
        const double G = f.FnPagina().PagGrade;
        return QPoint(int(std::nearbyint((G * 0.25 * q + f.Estado.sMargemHorizontal) * f.Estado.sZoom)),
                      int(std::nearbyint((G * 0.25 * q + f.Estado.sMargemVertical) * f.Estado.sZoom)));
    };
    c.p1 = pixel(12);
    c.p2 = pixel(16);
    // The region a frame refreshes: the symbol's bounds at both places.
    QImage rascunho = FnNovaImagemPagina(f.PaintBmp_Diagrama.size());
    for (const QPoint& p : {c.p1, c.p2}) {
        f.evPaintBoxMouseMove(Qt::NoModifier, p.x(), p.y());
        QPainter painter(&rascunho);
        QPainterCanvas tela(painter);
        TAreaCanvas area(tela);
        const TDadoPagina& pg = f.FnPagina();
        FnDesenhaObjeto(f.Estado.ObjetoMovel, area, f.Estado.sMargemHorizontal, f.Estado.sMargemVertical,
                        f.Estado.sZoom, pg.PagGrade, false, 0, pg.TamanhoLinha);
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
        c.form->evPaintBoxMouseMove(Qt::NoModifier, p.x(), p.y());
    }
    state.counters["region_px"] = c.regiao.width() * c.regiao.height();
    state.counters["sheet_px"] = c.form->PaintBmp_Diagrama.width() * c.form->PaintBmp_Diagrama.height();
}

// The least any frame can do: put the region back from the page bitmap and
// copy it onto a surface the size of the window.
void BM_CopiaRegiao(benchmark::State& state) {
    Cenario& c = cenario(static_cast<int>(state.range(0)));
    const QImage& pagina = c.form->PaintBmp_Diagrama;
    QImage rascunho = pagina.copy();
    QImage superficie(c.janela->size(), QImage::Format_ARGB32_Premultiplied);
    const QRect r = c.regiao & pagina.rect();
    for (auto _ : state) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(rascunho.scanLine(y) + r.left() * 4, pagina.constScanLine(y) + r.left() * 4,
                        static_cast<std::size_t>(r.width()) * 4);
        QPainter p(&superficie);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), rascunho, r);
        p.end();
        benchmark::DoNotOptimize(superficie.constBits());
    }
}

void BM_CopiaPaginaInteira(benchmark::State& state) {
    Cenario& c = cenario(static_cast<int>(state.range(0)));
    QImage rascunho = c.form->PaintBmp_Diagrama.copy();
    const QImage& pagina = c.form->PaintBmp_Diagrama;
    for (auto _ : state) {
        std::memcpy(rascunho.bits(), pagina.constBits(), static_cast<std::size_t>(pagina.sizeInBytes()));
        benchmark::DoNotOptimize(rascunho.constBits());
    }
}

void BM_Reconstrucao(benchmark::State& state) {
    Cenario& c = cenario(static_cast<int>(state.range(0)));
    for (auto _ : state) c.form->FnEscrevePagina(true, false);
}

void BM_DesenhaPagina(benchmark::State& state) {
    Cenario& c = cenario(static_cast<int>(state.range(0)));
    QImage img = c.form->PaintBmp_Diagrama.copy();
    for (auto _ : state) {
        QPainter p(&img);
        FnDesenhaPagina(p, c.form->Projeto, 0, TEscala::Tela(c.form->Estado.iZoom));
    }
}

void argumentos(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(std::size(Casos)); ++i) b->Arg(i);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_QuadroMovimento)->Apply(argumentos);
BENCHMARK(BM_CopiaRegiao)->Apply(argumentos);
BENCHMARK(BM_CopiaPaginaInteira)->Apply(argumentos);
BENCHMARK(BM_Reconstrucao)->Apply(argumentos)->Iterations(5);
BENCHMARK(BM_DesenhaPagina)->Apply(argumentos)->Iterations(5);

// Keeps each result's time per iteration so the ratios can be printed.
class Relator : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> tempos;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) tempos[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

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
        const double quadro = t("BM_QuadroMovimento"), copia = t("BM_CopiaRegiao");
        const double reconstrucao = t("BM_Reconstrucao", "/iterations:5");
        const double desenho = t("BM_DesenhaPagina", "/iterations:5");
        std::printf("%s: move frame %.1f us, region copy %.1f us, move ratio %.2f (target <= 2); "
                    "whole-page copy %.1f us; rebuild %.1f ms vs drawing %.1f ms, ratio %.2f\n",
                    Casos[i].nome, quadro, copia, copia > 0 ? quadro / copia : 0.0, t("BM_CopiaPaginaInteira"),
                    reconstrucao / 1000, desenho / 1000, desenho > 0 ? reconstrucao / desenho : 0.0);
    }
    // The windows must go before the application object does.
    cenarios().clear();
    benchmark::Shutdown();
    return 0;
}
