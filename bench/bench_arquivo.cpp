// Saving and opening a large project against the same rows written and read
// through raw prepared SQLite statements in one transaction.
#include "arquivo.h"
#include "bancodados.h"
#include "formatos.h"
#include "model.h"
#include "projeto.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <cstdio>
#include <string>

using namespace korvanta;

namespace {

// The raw benchmarks encipher names and texts under this key. It has to be the one FnSalvaComo
// uses, or BM_Open_RawSQLite would ask for table names that the saved file does not hold.
const std::string kChave = "kqpd8=!";
// The binds in BM_Save_RawSQLite count on this order: entry i is placeholder i + 1, so
// PaginaFilhos is 8, the dates are 9 and 10, Texto1 is 16 and FontStyles is 24. A column added in
// the middle shifts the binds after it.
const char* kObjeto[] = {"Ativo", "Funcao", "Objeto", "Pagina", "Sequencia", "Nivel", "Pai", "PaginaFilhos",
                         "DataInicio", "DataFim", "Valor", "Tamanho", "Visivel", "PosX", "PosY", "Texto1",
                         "Texto2", "Texto3", "Texto4", "Texto5", "FillColor", "LineColor", "FontColor", "FontStyles"};
const char* kLink[] = {"Ativo", "Funcao", "Objeto", "Pagina", "Sequencia", "Visivel", "PosX", "PosY",
                       "PosX2", "PosY2", "PosicaoTop", "FillColor", "LineColor", "FontColor", "FontStyles"};

// Spreads 10,000 symbols evenly over five pages, 2,000 on each, with one link per symbol. The open
// benchmarks check for these counts, so a change here must be made there too.
TProjeto grande() {
    TProjeto p;
    FnNovoProjeto(p, 45292.5, "DD/MM/YYYY", 2, TFonte{"Arial", 22, 0, fsBold}, TFonte{});
    for (int i = 0; i < 4; ++i) FnNovaPagina(p, TFonte{});
    for (int i = 0; i < 10000; ++i) {
        TDadoObjeto o;
        o.Ativo = true;
        o.Visivel = true;
        o.Objeto = static_cast<TObjeto>(15 + i % 16);
        o.Pagina = static_cast<std::int16_t>(i % 5);
        o.Tamanho = 1;
        // Rows of 80, four units apart, and 110 rows before y starts over: i = 8799 lands at (316,
        // 436) and i = 8800 is back at (0, 0).
        o.PosX = static_cast<std::int16_t>(i % 80 * 4);
        o.PosY = static_cast<std::int16_t>(i / 80 % 110 * 4);
        o.Texto1 = "Step " + std::to_string(i);
        o.Texto2 = "second line";
        o.DataInicio = o.DataFim = 45292.5;
        o.FillColor = FnRGB(255, 255, 200);
        p.DadoObjeto.push_back(o);
        TDadoLink l;
        l.Ativo = true;
        l.Visivel = true;
        l.Objeto = i % 3 == 2 ? OLINK : OLINE;
        l.Pagina = o.Pagina;
        // Links go in threes: i = 0 and 1 are OLINE holding 1 and 2, the index of the record
        // pushed next, and i = 2 is an OLINK holding -1.
        l.Sequencia = static_cast<std::int16_t>(i % 3 == 2 ? -1 : i + 1);
        l.PosX = o.PosX;
        l.PosY = o.PosY;
        l.PosX2 = static_cast<std::int16_t>(o.PosX + 4);
        l.PosY2 = o.PosY;
        p.DadoLink.push_back(l);
    }
    return p;
}

// Built on the first call and then kept, so the records are made once. Benchmarks that hand the
// project to FnSalvaComo pass a copy and leave this one as it was.
TProjeto& projeto() {
    static TProjeto p = grande();
    return p;
}

// The folder lasts until the program ends, when QTemporaryDir removes it together with the files
// in it.
QTemporaryDir& pasta() {
    static QTemporaryDir d;
    return d;
}

void BM_Save_FnSaveFile(benchmark::State& state) {
    const std::string f = pasta().filePath("save.kvt").toStdString();
    for (auto _ : state) {
        // Copying the project and deleting the last pass's file stay off the clock. On the first
        // pass there is no file yet, and the failed remove does not matter.
        state.PauseTiming();
        TProjeto p = projeto();  // all records new
        std::remove(f.c_str());
        state.ResumeTiming();
        if (!FnSalvaComo(p, f)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_Save_FnSaveFile)->Unit(benchmark::kMillisecond);

// The limit: create the tables and insert every row with one prepared INSERT
// per table, values enciphered the same way, in one transaction.
void BM_Save_RawSQLite(benchmark::State& state) {
    const std::string f = pasta().filePath("raw.kvt").toStdString();
    // Creates one table and returns its INSERT ready for binding; the caller must finalize it. The
    // id is left out of the INSERT, so SQLite numbers the rows itself.
    auto insere = [](sqlite3* db, const std::string& tabela, const char* const* cols, int n) {
        std::string create = "CREATE TABLE `" + FnCriptografia(tabela, kChave) +
                             "` (`id` INTEGER PRIMARY KEY AUTOINCREMENT";
        std::string insert = "INSERT INTO `" + FnCriptografia(tabela, kChave) + "` (";
        std::string marks;
        for (int i = 0; i < n; ++i) {
            const std::string c = FnCriptografia(cols[i], kChave);
            create += ",`" + c + "` INTEGER DEFAULT (0)";
            insert += (i ? ",`" : "`") + c + "`";
            marks += i ? ",?" : "?";
        }
        // The table has to exist before the INSERT is prepared, as SQLite looks up the table and
        // its columns at that point.
        sqlite3_exec(db, (create + ")").c_str(), nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, (insert + ") VALUES (" + marks + ")").c_str(), -1, &st, nullptr);
        return st;
    };
    for (auto _ : state) {
        state.PauseTiming();
        // A file left from the last pass would make CREATE TABLE fail and the new rows pile up on
        // the old ones.
        std::remove(f.c_str());
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open(f.c_str(), &db);
        // One transaction spans both tables; without it each INSERT would be a commit of its own,
        // 20,000 in all.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* so = insere(db, "DadoObjeto", kObjeto, 24);
        for (const TDadoObjeto& o : projeto().DadoObjeto) {
            // A statement that has been stepped refuses new binds until it is reset. On the first
            // row the reset changes nothing.
            sqlite3_reset(so);
            const std::int64_t ints[] = {o.Ativo, o.Funcao, o.Objeto, o.Pagina, o.Sequencia, o.Nivel, o.Pai,
                                         o.PaginaFilhos};
            for (int i = 0; i < 8; ++i) sqlite3_bind_int64(so, i + 1, ints[i]);
            const std::string d1 = FnDateTimeToSQL(o.DataInicio), d2 = FnDateTimeToSQL(o.DataFim);
            sqlite3_bind_text(so, 9, d1.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(so, 10, d2.c_str(), -1, SQLITE_TRANSIENT);
            const std::int64_t mid[] = {o.Valor, o.Tamanho, o.Visivel, o.PosX, o.PosY};
            for (int i = 0; i < 5; ++i) sqlite3_bind_int64(so, 11 + i, mid[i]);
            const std::string* textos[] = {&o.Texto1, &o.Texto2, &o.Texto3, &o.Texto4, &o.Texto5};
            for (int i = 0; i < 5; ++i) {
                const std::string c = FnCriptografia(*textos[i], kChave);
                // c dies at the end of each turn of this loop, before sqlite3_step uses the value,
                // so SQLite must take its own copy.
                sqlite3_bind_text(so, 16 + i, c.c_str(), -1, SQLITE_TRANSIENT);
            }
            const std::int64_t fim[] = {o.FillColor, o.LineColor, o.FontColor, o.FontStyles};
            for (int i = 0; i < 4; ++i) sqlite3_bind_int64(so, 21 + i, fim[i]);
            sqlite3_step(so);
        }
        // sqlite3_close refuses to close a database that still has open statements, so each one is
        // finalized before it.
        sqlite3_finalize(so);
        sqlite3_stmt* sl = insere(db, "DadoLink", kLink, 15);
        for (const TDadoLink& l : projeto().DadoLink) {
            sqlite3_reset(sl);
            // Same order as kLink: v[0] goes to placeholder 1 and v[14] to placeholder 15.
            const std::int64_t v[] = {l.Ativo, l.Funcao, l.Objeto, l.Pagina, l.Sequencia, l.Visivel, l.PosX, l.PosY,
                                      l.PosX2, l.PosY2, l.PosicaoTop, l.FillColor, l.LineColor, l.FontColor,
                                      l.FontStyles};
            for (int i = 0; i < 15; ++i) sqlite3_bind_int64(sl, i + 1, v[i]);
            sqlite3_step(sl);
        }
        sqlite3_finalize(sl);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_Save_RawSQLite)->Unit(benchmark::kMillisecond);

void BM_Open_FnReadFile(benchmark::State& state) {
    const std::string f = pasta().filePath("open.kvt").toStdString();
    {
        // Writes the file before the clock starts. BM_Open_RawSQLite does the same under the same
        // name, so either can run alone under a filter.
        TProjeto p = projeto();
        FnSalvaComo(p, f);
    }
    for (auto _ : state) {
        auto bd = FnAbreArquivo(f);
        // A new project for each pass, so no read starts from the records of the one before;
        // freeing them counts in the time as well.
        TProjeto p;
        if (!bd || !FnReadFile(*bd, p) || p.DadoObjeto.size() != 10000) state.SkipWithError("open failed");
    }
}
BENCHMARK(BM_Open_FnReadFile)->Unit(benchmark::kMillisecond);

// The limit: one SELECT per table, every column read, texts deciphered.
void BM_Open_RawSQLite(benchmark::State& state) {
    const std::string f = pasta().filePath("open.kvt").toStdString();
    {
        TProjeto p = projeto();
        FnSalvaComo(p, f);
    }
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(f.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        std::size_t lidos = 0;
        for (const std::string tabela : {"DadoObjeto", "DadoLink"}) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, ("SELECT * FROM `" + FnCriptografia(tabela, kChave) + "` ORDER BY id").c_str(),
                               -1, &st, nullptr);
            const int cols = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < cols; ++c) {
                    // Takes the saved table to have kObjeto's order after the id: id is column 0,
                    // so Texto1 to Texto5, entries 15 to 19 of kObjeto, come out at 16 to 20.
                    if (tabela == "DadoObjeto" && c >= 16 && c <= 20) {
                        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                        // A NULL column gives a null pointer, from which no std::string may be
                        // built, hence the empty text.
                        benchmark::DoNotOptimize(FnDecriptografia(t ? t : "", kChave));
                    } else {
                        benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
                    }
                }
                ++lidos;
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        // 10,000 symbols plus 10,000 links. A failed open or prepare shows up here too, since it
        // yields no rows.
        if (lidos != 20000) state.SkipWithError("raw read failed");
    }
}
BENCHMARK(BM_Open_RawSQLite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
