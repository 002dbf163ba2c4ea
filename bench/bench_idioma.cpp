// Text retrieval against one raw prepared SELECT of the same cell in the same
// run (the target is a ratio of at most 2), and the time of a whole language
// switch of the running program (every form re-applied).
#include "bancodados.h"
#include "formatos.h"
#include "formidioma.h"
#include "formprincipal.h"
#include "idioma.h"
#include "settings.h"
#include "tempos.h"
#include "tesmira.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

using namespace korvanta;

namespace {

const QString kChave = QStringLiteral("DoYouWantToSaveTheChanges?");

TFormPrincipal* janela = nullptr;

QAction* idioma(const char* nome) { return FormIdioma->FnAcao(QString::fromUtf8(nome)); }

void BM_Idioma_FnReadLanguage(benchmark::State& state) {
    idioma("Deutsch")->trigger();
    for (auto _ : state) benchmark::DoNotOptimize(FnReadLanguage(kChave));
}
BENCHMARK(BM_Idioma_FnReadLanguage);

// The limit: the same cell through a statement prepared once, the enciphered
// key bound on each run.
void BM_Idioma_RawSelect(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(bdIdioma->sStandardSQLiteFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT `Deutsch` FROM `Idioma` WHERE `Controle`=?", -1, &st, nullptr);
    const std::string k = FnCriptografia(kChave.toStdString(), settings::criptoIdioma());
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_Idioma_RawSelect);

// A whole switch: storing the choice, the language form, the main window, the
// diagram editor with its settings pages and actions.
void BM_Idioma_TrocaCompleta(benchmark::State& state) {
    bool alemao = false;
    for (auto _ : state) {
        idioma(alemao ? "Deutsch" : "日本語")->trigger();
        alemao = !alemao;
    }
}
BENCHMARK(BM_Idioma_TrocaCompleta)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Configuration in a throw-away folder, made from the shipped master copies.
    QTemporaryDir casa;
    const QByteArray raiz = casa.path().toLocal8Bit();
    setenv("XDG_CONFIG_HOME", (raiz + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (raiz + "/data").constData(), 1);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    janela = new TFormPrincipal;
    FormTesmira->btnSkipAndContinue->click();
    janela->show();

    benchmark::Initialize(&argc, argv);
    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    const double leitura = relator.tempos["BM_Idioma_FnReadLanguage"];
    const double bruto = relator.tempos["BM_Idioma_RawSelect"];
    if (leitura > 0 && bruto > 0)
        std::printf("FnReadLanguage / raw prepared SELECT: %.2f (limit 2)\n", leitura / bruto);
    delete janela;
    return 0;
}
