// The language state over fresh configuration databases: each test starts as
// a first run, with the user's copies made from the shipped master copies.
#pragma once

#include "bancodados.h"
#include "formatos.h"
#include "idioma.h"
#include "settings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QStandardPaths>

#include <memory>
#include <ostream>
#include <string>

// Failures show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace korvanta {

// A plain connection beside the program's, to look at and change the files.
class Bruto {
public:
    explicit Bruto(const std::string& caminho) { sqlite3_open(caminho.c_str(), &db_); }
    ~Bruto() { sqlite3_close(db_); }
    Bruto(const Bruto&) = delete;
    Bruto& operator=(const Bruto&) = delete;

    void executa(const std::string& sql) {
        char* erro = nullptr;
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &erro), SQLITE_OK) << sql << ": " << erro;
    }
    // First column of the first row as text; "<none>" when there is no row, "<null>" for NULL.
    std::string texto(const std::string& sql, const std::string& parametro = {}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return "<error>";
        if (!parametro.empty()) sqlite3_bind_text(st, 1, parametro.c_str(), -1, SQLITE_TRANSIENT);
        std::string r = "<none>";
        if (sqlite3_step(st) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            r = sqlite3_column_type(st, 0) == SQLITE_NULL ? "<null>" : std::string(t ? t : "");
        }
        sqlite3_finalize(st);
        return r;
    }
    int inteiro(const std::string& sql) { return std::stoi(texto(sql)); }

private:
    sqlite3* db_ = nullptr;
};

inline std::string cifraIdioma(const std::string& s) { return FnCriptografia(s, settings::criptoIdioma()); }
inline std::string decifraIdioma(const std::string& s) { return FnDecriptografia(s, settings::criptoIdioma()); }

// Removes the user's copies of the configuration, so the next start is a first run.
inline void apagaConfiguracao() {
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/korvanta"))
        .removeRecursively();
}

class IdiomaTest : public ::testing::Test {
protected:
    void SetUp() override {
        apagaConfiguracao();
        abre();
    }
    void TearDown() override {
        FnDestroyLanguage();
        global.reset();
        local.reset();
    }
    // Opens the two databases as the start-up does and starts the language state.
    void abre() {
        FnDestroyLanguage();
        global = std::make_unique<TBancoDados>("configglobal.sl3", "", "", "", "", "", settings::chaveCript(), true,
                                               BDSQLITE);
        local = std::make_unique<TBancoDados>("configlocal.sl3", "", "", "", "", "", settings::chaveCript(), false,
                                              BDSQLITE);
        ASSERT_TRUE(global->Connection);
        ASSERT_TRUE(local->Connection);
        FnCreateLanguage(global.get(), local.get());
    }
    std::string arquivoGlobal() const { return global->sStandardSQLiteFile; }
    std::string arquivoLocal() const { return local->sStandardSQLiteFile; }

    std::unique_ptr<TBancoDados> global, local;
};

}  // namespace korvanta
