// Peak memory of the editor with the large drawing (10,000 captioned symbols
// and 10,000 links on one A0 page): the main window is shown (offscreen
// platform, 1280 × 800), the drawing is opened from its file, zoomed to
// 200 %, scrolled across the whole sheet with the margin drawn between
// steps, and a symbol is dragged; then the process's high-water mark
// (VmHWM) is read and compared with the limit of 150 MB.
//
// Run it on its own: the figure is the peak of the whole process.
#include "arquivo.h"
#include "bancodados.h"
#include "desenhogrande.h"
#include "formdiagrama.h"
#include "formprincipal.h"
#include "paintbox.h"
#include "tesmira.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace korvanta;

constexpr double kLimiteMb = 150.0;

// A field of /proc/self/status in megabytes (the kernel gives kB).
double statusMb(const char* campo) {
    std::ifstream status("/proc/self/status");
    std::string linha;
    while (std::getline(status, linha))
        if (linha.rfind(campo, 0) == 0) return std::stod(linha.substr(std::string(campo).size())) / 1024.0;
    return 0;
}

double pico = 0;

void BM_MemoriaA0a200(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("big.kvt"));
        {
            TProjeto projeto;
            FnDesenhoGrande(projeto);
            if (!FnSalvaComo(projeto, arquivo.toStdString())) {
                state.SkipWithError("the drawing could not be written");
                return;
            }
        }
        TFormPrincipal janela;
        // The splash keeps the window disabled for its 4 seconds.
        FormTesmira->btnSkipAndContinue->click();
        janela.resize(1280, 800);
        janela.show();
        (void)QTest::qWaitForWindowExposed(&janela);
        TFormDiagrama& f = *FormDiagrama;
        if (!f.FnOpenFile(arquivo) || f.document().project().DadoObjeto.size() != 10000) {
            state.SkipWithError("the drawing could not be opened");
            return;
        }
        for (int i = 0; i < 10; ++i) QTest::keyClick(janela.canvas_Diagrama, Qt::Key_PageUp);
        QApplication::processEvents();
        // Across the sheet in steps of about half a window, row by row.
        QScrollBar* h = janela.ScrollBox1->horizontalScrollBar();
        QScrollBar* v = janela.ScrollBox1->verticalScrollBar();
        for (int y = 0; y <= v->maximum(); y += 400) {
            v->setValue(y);
            for (int x = 0; x <= h->maximum(); x += 600) {
                h->setValue(x);
                QApplication::processEvents();
                QApplication::processEvents();
            }
        }
        // A symbol in view picked up, carried and put down.
        h->setValue(h->maximum() / 2);
        v->setValue(v->maximum() / 2);
        QApplication::processEvents();
        const TDadoObjeto& o = f.document().project().DadoObjeto[5000];
        const double G = f.document().currentPage()->PagGrade;
        const auto& e = f.pageView().geometry();
        const auto px = [&](std::int16_t q, double margem) { return int(std::nearbyint((G * 0.25 * q + margem) * e.sZoom)); };
        const QPoint centro(px(o.PosX, e.sMargemHorizontal), px(o.PosY, e.sMargemVertical));
        TPaintBox* caixa = janela.canvas_Diagrama;
        caixa->OnMouseDown(Qt::LeftButton, Qt::NoModifier, centro.x(), centro.y());
        for (int i = 1; i <= 40; ++i) {
            caixa->OnMouseMove(Qt::NoModifier, centro.x() + i * 7, centro.y() + i * 3);
            QApplication::processEvents();
        }
        caixa->OnMouseDown(Qt::LeftButton, Qt::NoModifier, centro.x() + 280, centro.y() + 120);
        QApplication::processEvents();
        pico = statusMb("VmHWM:");
        state.counters["peak_MB"] = pico;
        state.counters["limit_MB"] = kLimiteMb;
        state.counters["ratio"] = pico / kLimiteMb;
    }
}
BENCHMARK(BM_MemoriaA0a200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("A0 at 200 %% with 10,000 symbols and links: peak %.0f MB against %.0f MB, ratio %.2f (target <= 1)\n",
                pico, kLimiteMb, pico / kLimiteMb);
    benchmark::Shutdown();
    return 0;
}
