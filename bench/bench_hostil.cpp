// Files made or damaged by other programs, through the whole headless
// program (`korvanta --thumbnail 256`, what a file manager runs for every
// project it shows), against the same run on a sound one-symbol project in
// the same benchmark: for each crafted file the wall time and the peak memory
// of the child, and their ratios to the sound file's. Target: every crafted
// file refused (exit 1), within 1.5 times the sound file's time and memory,
// or, for a file whose own bytes are many (the 64 MB blob), in proportion to
// them: reading a value once costs its size.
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
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using namespace korvanta;

std::string caminho(const std::string& nome) { return pasta().filePath(QString::fromStdString(nome)).toStdString(); }

// A crafted file: the sound project changed by one statement on its tables.
struct Adulterado {
    const char* nome;
    const char* sql;  // {T} stands for an enciphered table name, {C} for a column's
    const char* tabela;
    const char* coluna;
};

const Adulterado adulterados[] = {
    {"sheet_28m", "UPDATE {T} SET {C}=28000", "DadoDocumento", "FolhaMaior"},
    {"symbol_size_32767", "UPDATE {T} SET {C}=32767", "DadoObjeto", "Tamanho"},
    // Letters, not digits: the column's numeric affinity would store digits as a number.
    {"title_10MB", "UPDATE {T} SET {C}=replace(hex(zeroblob(5000000)), '0', 'x')", "DadoPagina", "Titulo"},
    {"caption_blob_64MB", "UPDATE {T} SET {C}=zeroblob(64000000)", "DadoObjeto", "Texto1"},
    {"endless_view", "DROP TABLE {T}; CREATE VIEW {T} AS WITH RECURSIVE n(id) AS (SELECT 1 UNION ALL "
                     "SELECT id+1 FROM n) SELECT id FROM n", "DadoLink", ""},
    {"pages_40000", "UPDATE {T} SET {C}=40000", "DadoDocumento", "Paginas"},
};

void escreve() {
    TProjeto p;
    FnNovoProjeto(p, 45292.5, "DD/MM/YYYY", 2, TFonte{"Arial", 22, 0, fsBold}, TFonte{});
    TDadoObjeto o;
    o.Ativo = o.Visivel = true;
    o.Objeto = ODECISION;
    o.Tamanho = 1;
    o.PosX = o.PosY = 20;
    o.Texto1 = "start";
    p.DadoObjeto.push_back(o);
    if (!FnSalvaComo(p, caminho("sound.kvt"))) std::abort();
    for (const Adulterado& a : adulterados) {
        TProjeto copia = p;
        const std::string f = caminho(std::string(a.nome) + ".kvt");
        if (!FnSalvaComo(copia, f)) std::abort();
        TBancoDados bd(f, "", "", "", "", "", "", false, BDSQLITE | BDARQUIVOEXISTENTE);
        std::string sql = a.sql;
        for (std::size_t i; (i = sql.find("{T}")) != std::string::npos;) sql.replace(i, 3, bd.FnNome(a.tabela, true));
        for (std::size_t i; (i = sql.find("{C}")) != std::string::npos;) sql.replace(i, 3, bd.FnNome(a.coluna, true));
        for (std::size_t ini = 0; ini < sql.size();) {
            const std::size_t fim = sql.find(';', ini);
            if (!bd.FnExecute(sql.substr(ini, fim - ini))) std::abort();
            ini = fim == std::string::npos ? sql.size() : fim + 1;
        }
    }
}

struct Medida {
    double ms = 0;
    double mb = 0;
    int saida = -1;
};

Medida roda(const std::string& projeto) {
    std::string programa = KORVANTA_BIN;
    std::vector<std::string> args = {programa, "--thumbnail", "256", projeto, caminho("thumb.png")};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
    const auto inicio = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Medida m;
    if (posix_spawn(&pid, programa.c_str(), &acoes, nullptr, argv.data(), environ) == 0) {
        int estado = 0;
        rusage uso{};
        if (wait4(pid, &estado, 0, &uso) == pid && WIFEXITED(estado)) m.saida = WEXITSTATUS(estado);
        m.mb = static_cast<double>(uso.ru_maxrss) / 1024.0;
    }
    posix_spawn_file_actions_destroy(&acoes);
    m.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    return m;
}

// The sound file and one crafted file in turn in each iteration.
void BM_Adulterado(benchmark::State& state) {
    const Adulterado& a = adulterados[state.range(0)];
    state.SetLabel(a.nome);
    Medida sao, mau;
    int saida = 0;
    for (auto _ : state) {
        const Medida s = roda(caminho("sound.kvt"));
        const Medida m = roda(caminho(std::string(a.nome) + ".kvt"));
        if (s.saida != 0) state.SkipWithError("the sound file failed");
        saida = m.saida;
        sao.ms += s.ms;
        mau.ms += m.ms;
        sao.mb = std::max(sao.mb, s.mb);
        mau.mb = std::max(mau.mb, m.mb);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["exit"] = saida;
    state.counters["ms"] = mau.ms / n;
    state.counters["peak_MB"] = mau.mb;
    state.counters["time_ratio"] = mau.ms / sao.ms;
    state.counters["memory_ratio"] = mau.mb / sao.mb;
}

BENCHMARK(BM_Adulterado)->DenseRange(0, std::size(adulterados) - 1)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (!pasta().isValid()) return 1;
    FnAmbienteDoPrograma(pasta().path().toLocal8Bit());
    escreve();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
