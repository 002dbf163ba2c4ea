// Field cipher and access-object operations against the same work done
// directly on OpenSSL and SQLite in the same run.
#include "bancodados.h"
#include "formatos.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

using namespace korvanta;

namespace {

// Both cipher benchmarks encipher these same bytes, so their times per pass compare directly.
const std::string kName = "NomeColuna";  // 10 bytes

void BM_Cipher_FnCriptografia(benchmark::State& state) {
    FnCriptografia(kName, "kqpd8=!");  // warm the key cache
    for (auto _ : state) benchmark::DoNotOptimize(FnCriptografia(kName, "kqpd8=!"));
}
BENCHMARK(BM_Cipher_FnCriptografia);

// The limit: CFB-8 of the same bytes under a prepared key, register reset per value.
void BM_Cipher_RawOpenSSL(benchmark::State& state) {
    // AES-256 needs 32 key bytes and a 16-byte register. CFB-8 gives as many bytes as it takes, so
    // 64 is ample for the 10 of kName.
    unsigned char key[32] = {1, 2, 3}, iv[16] = {4, 5, 6}, out[64];
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Sets cipher and key once, so the key expansion stays outside the timed loop.
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cfb8(), nullptr, key, iv);
    for (auto _ : state) {
        int n = 0;
        // Null cipher and key keep those already set and put back only the register; without this
        // each value would be chained to the one before.
        EVP_EncryptInit_ex(ctx, nullptr, nullptr, nullptr, iv);
        EVP_EncryptUpdate(ctx, out, &n, reinterpret_cast<const unsigned char*>(kName.data()),
                          static_cast<int>(kName.size()));
        benchmark::DoNotOptimize(out);
    }
    EVP_CIPHER_CTX_free(ctx);
}
BENCHMARK(BM_Cipher_RawOpenSSL);

// A 24-column record as the project file stores it: enciphered table and column
// names, five enciphered text values, the rest numbers.
struct Fixture {
    // Declared first and so destroyed last: bd is gone before the folder is removed.
    QTemporaryDir dir;
    std::string columns, types;
    std::vector<TValor> values;
    std::unique_ptr<TBancoDados> bd;
    // A second connection to the file that bd works on, owned here and closed in the destructor.
    sqlite3* raw = nullptr;
    std::string rawUpdate, rawRead;

    Fixture() {
        // Must be the key under which bd enciphers names, or the raw statements would not find its
        // table and columns.
        const std::string key = "kqpd8=!";
        // The column names of a diagram symbol: names that differ only in letter
        // case after enciphering would collide, and these do not.
        columns = "Texto1|Texto2|Texto3|Texto4|Texto5|Ativo|Funcao|Objeto|Pagina|Sequencia|Nivel|Pai|"
                  "PaginaFilhos|DataInicio|DataFim|Valor|Tamanho|Visivel|PosX|PosY|FillColor|LineColor|"
                  "FontColor|FontStyles";
        // Types and values run parallel to columns, whose first five entries are the texts. Thus i
        // = 0 is a STRING holding "texto 0", and i = 6, Funcao, is an INTEGER holding "42".
        for (int i = 0; i < 24; ++i) {
            if (i) types += "|";
            types += i < 5 ? "STRING" : "INTEGER";
            values.push_back(i < 5 ? TValor::Text("texto " + std::to_string(i)) : TValor::Raw(std::to_string(i * 7)));
        }
        const std::string file = dir.filePath("bench.kvt").toStdString();
        bd = std::make_unique<TBancoDados>(file, "", "", "", "", "", "", false, BDSQLITE | BDARQUIVONOVO);
        const TCriptoFlags f = CPTTABELA | CPTCOLUNA | CPTVALOR;
        bd->FnCreateTable("Objeto", columns, types, f);
        // The update fills row 1, the row that all the update and read benchmarks address, so it
        // has to be made first.
        bd->FnNewBlankId("Objeto", f);
        bd->FnUpdate("Objeto", columns, values, "", 1, f);
        bd->FnExecute("PRAGMA synchronous=OFF");

        sqlite3_open(file.c_str(), &raw);
        // This setting belongs to a connection, not to the file. Both need it, or one side would
        // wait for the disk and the other would not.
        sqlite3_exec(raw, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        rawUpdate = "UPDATE `" + FnCriptografia("Objeto", key) + "` SET ";
        // Column i becomes placeholder i + 1, which leaves 25 for the id in the WHERE clause.
        for (int i = 0; i < 24; ++i)
            rawUpdate += (i ? ",`" : "`") + FnCriptografia(FnSplit(columns, i), key) + "`=?";
        rawUpdate += " WHERE `id`=?";
        rawRead = "SELECT `" + FnCriptografia("Objeto", key) + "` FROM `" + FnCriptografia("Objeto", key) +
                  "` WHERE `id`=?";
    }
    // Runs before the members are destroyed, so the file is closed on this side while its folder
    // still exists. Statements on raw must be finalized by then.
    ~Fixture() { sqlite3_close(raw); }
};

// Made on the first call, which each benchmark makes ahead of its timed loop, so the set-up is not
// measured.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_Update_FnUpdate(benchmark::State& state) {
    Fixture& f = fixture();
    const TCriptoFlags flags = CPTTABELA | CPTCOLUNA | CPTVALOR;
    for (auto _ : state) {
        if (!f.bd->FnUpdate("Objeto", f.columns, f.values, "", 1, flags)) {
            state.SkipWithError("FnUpdate failed");
            break;
        }
    }
}
BENCHMARK(BM_Update_FnUpdate);

// The limit: the same statement prepared once, values enciphered and bound, run.
void BM_Update_RawSQLite(benchmark::State& state) {
    Fixture& f = fixture();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f.raw, f.rawUpdate.c_str(), -1, &st, nullptr);
    for (auto _ : state) {
        sqlite3_reset(st);
        for (int i = 0; i < 24; ++i) {
            if (i < 5) {
                // Enciphering stays inside the loop because FnUpdate is also given plain values.
                // SQLite copies c, which is gone before the step.
                const std::string c = FnCriptografia(f.values[static_cast<std::size_t>(i)].Valor, "kqpd8=!");
                sqlite3_bind_text(st, i + 1, c.data(), static_cast<int>(c.size()), SQLITE_TRANSIENT);
            } else {
                // Numbers are held as text in TValor, so "42" is turned into 42 before it is
                // bound.
                sqlite3_bind_int64(st, i + 1, std::atoi(f.values[static_cast<std::size_t>(i)].Valor.c_str()));
            }
        }
        sqlite3_bind_int(st, 25, 1);
        if (sqlite3_step(st) != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(f.raw));
            // Leaves the loop but not the function, so the statement is still finalized below.
            break;
        }
    }
    sqlite3_finalize(st);
}
BENCHMARK(BM_Update_RawSQLite);

void BM_ReadInt_FnReadInt(benchmark::State& state) {
    Fixture& f = fixture();
    // Reads the column Objeto of the table Objeto, where the fixture stored 49 (entry 7 times 7).
    for (auto _ : state) benchmark::DoNotOptimize(f.bd->FnReadInt("Objeto", "Objeto", 1, CPTTABELA | CPTCOLUNA));
}
BENCHMARK(BM_ReadInt_FnReadInt);

void BM_ReadInt_RawSQLite(benchmark::State& state) {
    Fixture& f = fixture();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f.raw, f.rawRead.c_str(), -1, &st, nullptr);
    for (auto _ : state) {
        // The last pass stopped on its row. Without the reset the next step would find no second
        // row and report SQLITE_DONE.
        sqlite3_reset(st);
        sqlite3_bind_int(st, 1, 1);
        if (sqlite3_step(st) != SQLITE_ROW) {
            state.SkipWithError(sqlite3_errmsg(f.raw));
            break;
        }
        benchmark::DoNotOptimize(sqlite3_column_int(st, 0));
    }
    sqlite3_finalize(st);
}
BENCHMARK(BM_ReadInt_RawSQLite);

}  // namespace

BENCHMARK_MAIN();
