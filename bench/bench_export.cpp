// The whole process of a headless export, measured by running the program as
// a child process, against the program's least run in the same benchmark:
//   start-up ratio = one-symbol PNG export / `korvanta --version`; target ≤ 2
//   drawing ratio  = 10,000-object PNG export / one-symbol PNG export; target ≤ 2
//   DXF ratio      = 10,000-object DXF export / SVG export of the same page; target ≤ 2
//                    (with the PDF and PNG figures of that page beside them)
// The two projects are written here first: one captioned symbol on an A4
// page, and 10,000 captioned symbols with 10,000 arrow links on one A0 page.
#include "ambiente.h"
#include "arquivo.h"
#include "bancodados.h"
#include "model.h"
#include "projeto.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using namespace korvanta;

// The projects go to BENCH_EXPORT_DIR when it is set, and stay there for a
// look at one export by hand (a profiler, strace); else to a throw-away folder.
std::string caminho(const char* nome) {
    if (const char* fixa = std::getenv("BENCH_EXPORT_DIR")) return std::string(fixa) + "/" + nome;
    return pasta().filePath(QString::fromLatin1(nome)).toStdString();
}

TProjeto projetoNovo(int papel) {
    TProjeto p;
    FnNovoProjeto(p, 45292.5, "DD/MM/YYYY", static_cast<std::int16_t>(papel), TFonte{"Arial", 22, 0, fsBold},
                  TFonte{});
    p.DadoDocumento[0].FolhaMaior = TamanhosPapel[papel].FolhaMaior;
    p.DadoDocumento[0].FolhaMenor = TamanhosPapel[papel].FolhaMenor;
    return p;
}

TDadoObjeto simbolo(TObjeto tipo, int x, int y, std::string legenda) {
    TDadoObjeto o;
    o.Ativo = true;
    o.Visivel = true;
    o.Objeto = tipo;
    o.Tamanho = 1;
    o.PosX = static_cast<std::int16_t>(x);
    o.PosY = static_cast<std::int16_t>(y);
    o.Texto1 = std::move(legenda);
    o.FillColor = FnRGB(230, 240, 250);
    return o;
}

// One decision with its caption on an A4 page.
void escreveUmSimbolo(const std::string& arquivo) {
    TProjeto p = projetoNovo(2);
    p.DadoObjeto.push_back(simbolo(ODECISION, 20, 20, "start"));
    if (!FnSalvaComo(p, arquivo)) std::abort();
}

// 10,000 captioned symbols in 80 rows of 125 on a landscape A0 sheet, each
// with an arrow link from its right side towards its neighbour.
void escreveDezMil(const std::string& arquivo) {
    TProjeto p = projetoNovo(6);
    p.DadoPagina[0].PagOrientacao = false;
    static constexpr TObjeto tipos[] = {OSIMPLE, ODECISION, OTERMINATOR, OINOUT, ODOCUMENT, ODATABASE};
    for (int i = 0; i < 10000; ++i) {
        const int x = 3 * (i % 125) + 2, y = 4 * (i / 125) + 4;
        p.DadoObjeto.push_back(simbolo(tipos[i % std::size(tipos)], x, y, "S" + std::to_string(i)));
        TDadoLink l;
        l.Ativo = true;
        l.Visivel = true;
        l.Objeto = OLINK;
        l.PosX = static_cast<std::int16_t>(x + 1);
        l.PosY = static_cast<std::int16_t>(y + 1);
        l.PosX2 = static_cast<std::int16_t>(x + 2);
        l.PosY2 = static_cast<std::int16_t>(y + 2);
        l.PosicaoTop = true;
        l.Sequencia = static_cast<std::int16_t>(i % 30000);
        p.DadoLink.push_back(l);
    }
    if (!FnSalvaComo(p, arquivo)) std::abort();
}

// Runs the program with `args` and waits for it; aborts the benchmark when it fails.
void roda(benchmark::State& state, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string programa = KORVANTA_BIN;
    argv.push_back(programa.data());
    std::vector<std::string> copia = args;
    for (std::string& a : copia) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int erro = posix_spawn(&pid, programa.c_str(), &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    int estado = 0;
    if (erro != 0 || waitpid(pid, &estado, 0) != pid || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        state.SkipWithError("the program failed");
}

void BM_Versao(benchmark::State& state) {
    for (auto _ : state) roda(state, {"--version"});
}

void BM_ExportaUmSimbolo(benchmark::State& state) {
    for (auto _ : state) roda(state, {"--export", caminho("one.png"), caminho("one.kvt")});
}

void BM_ExportaDezMil(benchmark::State& state) {
    for (auto _ : state) roda(state, {"--export", caminho("large.png"), caminho("large.kvt")});
}

// The three in turn in each iteration, so that a machine whose load changes
// during the run weighs on all three alike: the ratios come from here.
void BM_Alternado(benchmark::State& state) {
    using Relogio = std::chrono::steady_clock;
    double versao = 0, um = 0, dezMil = 0;
    const auto mede = [&](double& soma, const std::vector<std::string>& args) {
        const auto inicio = Relogio::now();
        roda(state, args);
        soma += std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count();
    };
    for (auto _ : state) {
        mede(versao, {"--version"});
        mede(um, {"--export", caminho("one.png"), caminho("one.kvt")});
        mede(dezMil, {"--export", caminho("large.png"), caminho("large.kvt")});
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["version_ms"] = versao / n;
    state.counters["one_ms"] = um / n;
    state.counters["large_ms"] = dezMil / n;
    state.counters["one_per_version"] = um / versao;
    state.counters["large_per_one"] = dezMil / um;
}

// The large page in each format in turn, so that the ratio of DXF to SVG
// holds on a machine whose load changes.
void BM_Formatos(benchmark::State& state) {
    using Relogio = std::chrono::steady_clock;
    static constexpr const char* sufixos[] = {"png", "svg", "pdf", "dxf"};
    double soma[std::size(sufixos)] = {};
    for (auto _ : state)
        for (std::size_t i = 0; i < std::size(sufixos); ++i) {
            const auto inicio = Relogio::now();
            roda(state, {"--export", caminho((std::string("large.") + sufixos[i]).c_str()), caminho("large.kvt")});
            soma[i] += std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count();
        }
    const double n = static_cast<double>(state.iterations());
    for (std::size_t i = 0; i < std::size(sufixos); ++i) state.counters[std::string(sufixos[i]) + "_ms"] = soma[i] / n;
    state.counters["dxf_per_svg"] = soma[3] / soma[1];
}

// Child processes run on their own clock: wall time is what a user waits.
BENCHMARK(BM_Versao)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ExportaUmSimbolo)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ExportaDezMil)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Alternado)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Formatos)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

class Relator : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::map<std::string, double>> contadores;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            for (const auto& [nome, valor] : r.counters) contadores[r.run_name.function_name][nome] = valor;
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (!pasta().isValid()) return 1;
    FnAmbienteDoPrograma(pasta().path().toLocal8Bit());
    escreveUmSimbolo(caminho("one.kvt"));
    escreveDezMil(caminho("large.kvt"));

    benchmark::Initialize(&argc, argv);
    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    const auto& c = relator.contadores["BM_Alternado"];
    if (c.count("one_per_version"))
        std::printf("in turn: --version %.1f ms; one-symbol export %.1f ms, ratio %.2f (target <= 2); "
                    "10,000-object export %.1f ms, ratio to one symbol %.2f (target <= 2)\n",
                    c.at("version_ms"), c.at("one_ms"), c.at("one_per_version"), c.at("large_ms"),
                    c.at("large_per_one"));
    const auto& f = relator.contadores["BM_Formatos"];
    if (f.count("dxf_per_svg"))
        std::printf("10,000 objects by format: PNG %.1f ms, SVG %.1f ms, PDF %.1f ms, DXF %.1f ms; "
                    "DXF to SVG %.2f (target <= 2)\n",
                    f.at("png_ms"), f.at("svg_ms"), f.at("pdf_ms"), f.at("dxf_ms"), f.at("dxf_per_svg"));
    benchmark::Shutdown();
    return 0;
}
