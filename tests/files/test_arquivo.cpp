#include "segmentos.h"
#include "arquivo.h"
#include "arrange.h"
#include "bancodados.h"
#include "catalogo.h"
#include "clipboard.h"
#include "formatos.h"
#include "model.h"
#include "projeto.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <functional>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvanta;
namespace fs = std::filesystem;

namespace {

const std::string kChave = "kqpd8=!";

std::string cifra(const std::string& s) { return FnCriptografia(s, kChave); }

// Reads what the file really holds, names enciphered by hand.
std::string raw(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string out = "<error>";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        out.clear();
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (!out.empty()) out += ";";
            const auto* p = sqlite3_column_text(st, 0);
            out += p ? reinterpret_cast<const char*>(p) : "<null>";
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

void rawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

std::string col(const std::string& table, const std::string& column, const std::string& where = "") {
    return "SELECT `" + (column == "id" ? column : cifra(column)) + "` FROM `" + cifra(table) + "`" +
           (where.empty() ? "" : " WHERE " + where) + " ORDER BY id";
}

TDadoObjeto objeto(std::int16_t x, const std::string& texto) {
    TDadoObjeto o;
    o.Ativo = true;
    o.Objeto = OSIMPLE;
    o.Tamanho = 1;
    o.Visivel = true;
    o.PosX = x;
    o.PosY = 8;
    o.Texto1 = texto;
    o.FillColor = FnRGB(255, 255, 0);
    o.LineColor = FnRGB(0, 0, 255);
    return o;
}

TProjeto novoProjeto() {
    TProjeto p;
    TFonte titulo{"Arial", 22, FnRGB(0, 0, 128), fsBold | fsItalic};
    FnNovoProjeto(p, 45292.5, "DD/MM/YYYY", 2, titulo, TFonte{});
    return p;
}

class ArquivoTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) { return tmp.filePath(QString::fromStdString(name)).toStdString(); }
    QTemporaryDir tmp;
};

}  // namespace

TEST_F(ArquivoTest, NewFileLayoutAndIds) {
    TProjeto p = novoProjeto();
    for (int i = 0; i < 3; ++i) p.DadoObjeto.push_back(objeto(static_cast<std::int16_t>(4 * i), "o" + std::to_string(i)));
    const std::string f = path("plan.kvt");
    auto bd = FnSalvaComo(p, f);
    ASSERT_TRUE(bd);
    EXPECT_EQ(p.DadoObjeto[0].ID, 1);
    EXPECT_EQ(p.DadoObjeto[2].ID, 3);
    EXPECT_EQ(raw(f, col("DadoObjeto", "id")), "1;2;3");
    EXPECT_EQ(raw(f, col("DadoDocumento", "id")), "1");
    EXPECT_EQ(raw(f, col("DadoCliente", "id")), "1");
    EXPECT_EQ(raw(f, col("DadoPagina", "id")), "1");
    EXPECT_EQ(raw(f, "SELECT id || ',' || Versao || ',' || Tipo FROM A_BancoDados"), "1,1,Arquivo");
    EXPECT_EQ(raw(f, col("DadoObjeto", "Texto1")), cifra("o0") + ";" + cifra("o1") + ";" + cifra("o2"));
    // Declared types are part of the format.
    const std::string ddl = raw(f, "SELECT sql FROM sqlite_master WHERE name='" + cifra("DadoPagina") + "'");
    EXPECT_NE(ddl.find("(`id` INTEGER PRIMARY KEY AUTOINCREMENT, `" + cifra("Ativo") + "` INTEGER DEFAULT (0),`" +
                       cifra("ModeloPagina") + "` INTEGER DEFAULT (0),`" + cifra("Titulo") + "` STRING,"),
              std::string::npos)
        << ddl;
    EXPECT_EQ(raw(f, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%'"), "8");
}

TEST_F(ArquivoTest, IdsStableAcrossSavesDeletesAndSaveAs) {
    TProjeto p = novoProjeto();
    for (int i = 0; i < 3; ++i) p.DadoObjeto.push_back(objeto(static_cast<std::int16_t>(4 * i), "o"));
    const std::string f = path("ids.kvt");
    ASSERT_TRUE(FnSalvaComo(p, f));

    TProjeto lido;
    {
        auto bd = FnAbreArquivo(f);
        ASSERT_TRUE(bd);
        ASSERT_TRUE(FnReadFile(*bd, lido));
        ASSERT_EQ(lido.DadoObjeto.size(), 3u);
        ASSERT_TRUE(FnSaveFile(*bd, lido));
        EXPECT_EQ(raw(f, col("DadoObjeto", "id")), "1;2;3");

        lido.DadoObjeto[1].Ativo = false;
        ASSERT_TRUE(FnSaveFile(*bd, lido));
        EXPECT_EQ(lido.DadoObjeto[1].ID, 0);
        EXPECT_EQ(raw(f, col("DadoObjeto", "id")), "1;3");

        lido.DadoObjeto.push_back(objeto(40, "new"));
        ASSERT_TRUE(FnSaveFile(*bd, lido));
        EXPECT_EQ(lido.DadoObjeto.back().ID, 4);  // ids are never reused
        EXPECT_EQ(raw(f, col("DadoObjeto", "id")), "1;3;4");
    }
    // Save As of the opened project keeps every id in the new file.
    TProjeto de;
    {
        auto bd = FnAbreArquivo(f);
        ASSERT_TRUE(FnReadFile(*bd, de));
    }
    const std::string g = path("copy.kvt");
    ASSERT_TRUE(FnSalvaComo(de, g));
    EXPECT_EQ(raw(g, col("DadoObjeto", "id")), "1;3;4");
    EXPECT_EQ(raw(g, col("DadoObjeto", "PosX")), raw(f, col("DadoObjeto", "PosX")));
}

TEST_F(ArquivoTest, ValuesRoundTripWithTheirStoredForms) {
    TProjeto p = novoProjeto();
    TDadoObjeto o = objeto(4, "a|b");
    o.Texto2 = "say \"hi\"";
    o.Texto3 = "^";
    o.Texto4 = "";
    o.Texto5 = "ação 007";
    o.DataInicio = 45292.5;
    o.FontStyles = fsBold | fsUnderline;
    o.FillColor = FnRGB(255, 255, 255);
    o.Valor = -70000;
    o.PosY = -12;
    p.DadoObjeto.push_back(o);
    p.DadoDocumento[0].FolhaMaior = 279.4;
    p.DadoDocumento[0].FolhaMenor = 297;
    p.DadoPagina[0].ModeloPagina = CRONOGRAMA;
    p.DadoPagina[0].Titulo = "Title";
    TDadoLink l;
    l.Ativo = true;
    l.Objeto = OKorvLink;
    l.Sequencia = -1;
    l.PosX2 = 17;
    p.DadoLink.push_back(l);
    TDadoUsuario u;
    u.Ativo = true;
    u.Nome = "Ann";
    u.Permissao = PLEITURAPAGINAABERTA;
    p.DadoUsuario.push_back(u);

    const std::string f = path("values.kvt");
    ASSERT_TRUE(FnSalvaComo(p, f));
    EXPECT_EQ(raw(f, col("DadoObjeto", "DataInicio")), "2024-01-01 12:00:00");
    EXPECT_EQ(raw(f, col("DadoObjeto", "FontStyles")), "5");
    EXPECT_EQ(raw(f, col("DadoObjeto", "FillColor")), "16777215");
    EXPECT_EQ(raw(f, "SELECT typeof(`" + cifra("FolhaMaior") + "`) FROM `" + cifra("DadoDocumento") + "`"), "real");
    EXPECT_EQ(raw(f, col("DadoDocumento", "FolhaMaior")), "279.4");
    EXPECT_EQ(raw(f, col("DadoDocumento", "FolhaMenor")), "297.0");
    EXPECT_EQ(raw(f, col("DadoPagina", "ModeloPagina")), "5");
    EXPECT_EQ(raw(f, col("DadoObjeto", "Texto4")), "");

    auto bd = FnAbreArquivo(f);
    TProjeto r;
    ASSERT_TRUE(FnReadFile(*bd, r));
    ASSERT_EQ(r.DadoObjeto.size(), 1u);
    const TDadoObjeto& ro = r.DadoObjeto[0];
    EXPECT_EQ(ro.Texto1, "a|b");
    EXPECT_EQ(ro.Texto2, "say \"hi\"");
    EXPECT_EQ(ro.Texto3, "^");
    EXPECT_EQ(ro.Texto4, "");
    EXPECT_EQ(ro.Texto5, "ação 007");
    EXPECT_DOUBLE_EQ(ro.DataInicio, 45292.5);
    EXPECT_EQ(ro.FontStyles, fsBold | fsUnderline);
    EXPECT_EQ(ro.FillColor, FnRGB(255, 255, 255));
    EXPECT_EQ(ro.Valor, -70000);
    EXPECT_EQ(ro.PosY, -12);
    EXPECT_EQ(ro.Objeto, OSIMPLE);
    EXPECT_DOUBLE_EQ(r.DadoDocumento[0].FolhaMaior, 279.4);
    EXPECT_EQ(r.DadoDocumento[0].TituloFontStyles, fsBold | fsItalic);
    EXPECT_EQ(r.DadoPagina[0].Titulo, "Title");
    EXPECT_EQ(r.DadoPagina[0].ModeloPagina, CRONOGRAMA);
    ASSERT_EQ(r.DadoLink.size(), 1u);
    EXPECT_EQ(r.DadoLink[0].Objeto, OKorvLink);
    EXPECT_EQ(r.DadoLink[0].Sequencia, -1);
    ASSERT_EQ(r.DadoUsuario.size(), 1u);
    EXPECT_EQ(r.DadoUsuario[0].Permissao, PLEITURAPAGINAABERTA);
    EXPECT_EQ(r.DadoUsuario[0].Nome, "Ann");
}

TEST_F(ArquivoTest, MissingColumnsAndOddValuesReadNeutral) {
    TProjeto p = novoProjeto();
    p.DadoObjeto.push_back(objeto(4, "kept"));
    p.DadoPagina[0].PagGrade = 20;
    const std::string f = path("old.kvt");
    ASSERT_TRUE(FnSalvaComo(p, f));
    rawExec(f, "ALTER TABLE `" + cifra("DadoObjeto") + "` DROP COLUMN `" + cifra("Tamanho") + "`");
    // Another program's time separator, and a grid step out of range.
    rawExec(f, "UPDATE `" + cifra("DadoObjeto") + "` SET `" + cifra("DataFim") + "`='2024-01-01 12.30.15'");
    rawExec(f, "UPDATE `" + cifra("DadoPagina") + "` SET `" + cifra("PagGrade") + "`=0");
    auto bd = FnAbreArquivo(f);
    TProjeto r;
    ASSERT_TRUE(FnReadFile(*bd, r));
    ASSERT_EQ(r.DadoObjeto.size(), 1u);
    EXPECT_EQ(r.DadoObjeto[0].Tamanho, 0);
    EXPECT_EQ(r.DadoObjeto[0].Texto1, "kept");
    EXPECT_EQ(FnDateTimeToSQL(r.DadoObjeto[0].DataFim), "2024-01-01 12:30:15");
    EXPECT_EQ(r.DadoPagina[0].PagGrade, 3);
}

// Stored date-times read as the date-time parser reads their text, once any
// single character between the time fields is taken for ':': the form every
// save writes, other separators, impossible dates and times, and other forms.
TEST_F(ArquivoTest, DateTimesReadAsTheirTextParses) {
    const std::string textos[] = {"2024-01-01 12:00:00", "1999-12-31 23:59:59", "2024-02-29 00:00:01",
                                  "2023-02-29 10:00:00", "2024-13-01 10:00:00", "2024-04-31 10:00:00",
                                  "2024-00-10 10:00:00", "2024-01-00 10:00:00", "2024-01-01 24:00:00",
                                  "2024-01-01 12:60:00", "2024-01-01 12:30:60", "2024-01-01 12.30.15",
                                  "2024-01-01 12h30m15", "2024-01-01 1:3:5",    "2024-01-01 12:30",
                                  "2024-01-01",          "2024/01/01 12:00:00", "2024-01-01T12:00:00",
                                  "2024-01-01 12:0a:00", "0000-02-29 00:00:00", "2100-02-29 00:00:00"};
    TProjeto p = novoProjeto();
    for (std::size_t i = 0; i < std::size(textos); ++i) p.DadoObjeto.push_back(objeto(static_cast<std::int16_t>(i), "d"));
    const std::string f = path("dates.kvt");
    ASSERT_TRUE(FnSalvaComo(p, f));
    for (std::size_t i = 0; i < std::size(textos); ++i)
        rawExec(f, "UPDATE `" + cifra("DadoObjeto") + "` SET `" + cifra("DataInicio") + "`='" + textos[i] +
                       "' WHERE id=" + std::to_string(i + 1));
    auto bd = FnAbreArquivo(f);
    TProjeto r;
    ASSERT_TRUE(FnReadFile(*bd, r));
    ASSERT_EQ(r.DadoObjeto.size(), std::size(textos));
    for (std::size_t i = 0; i < std::size(textos); ++i) {
        std::string t = textos[i];
        if (t.size() >= 19)
            for (std::size_t k : {std::size_t{13}, std::size_t{16}})
                if (t[k] < '0' || t[k] > '9') t[k] = ':';
        EXPECT_EQ(r.DadoObjeto[i].DataInicio, FnSQLToDateTime(t)) << textos[i];
    }
}

TEST_F(ArquivoTest, FilesWithoutAUsableProjectAreRefused) {
    TProjeto p = novoProjeto();
    const std::string f = path("nodoc.kvt");
    ASSERT_TRUE(FnSalvaComo(p, f));
    rawExec(f, "UPDATE `" + cifra("DadoDocumento") + "` SET `" + cifra("Pagina") + "`=3");
    {
        auto bd = FnAbreArquivo(f);
        TProjeto r;
        EXPECT_FALSE(FnReadFile(*bd, r));
    }
    rawExec(f, "DELETE FROM `" + cifra("DadoDocumento") + "`");
    {
        auto bd = FnAbreArquivo(f);
        TProjeto r;
        EXPECT_FALSE(FnReadFile(*bd, r));
    }
    // Another pass phrase: nothing is found under the expected names.
    const std::string g = path("other.kvt");
    ASSERT_TRUE(FnSalvaComo(p, g));
    TBancoDados outro(g, "", "", "", "", "", "another", false, BDSQLITE | BDARQUIVOEXISTENTE);
    TProjeto r;
    EXPECT_FALSE(FnReadFile(outro, r));
    EXPECT_TRUE(r.DadoObjeto.empty());
}

TEST_F(ArquivoTest, FailedSaveLeavesThePreviousProject) {
    TProjeto p = novoProjeto();
    for (int i = 0; i < 3; ++i) p.DadoObjeto.push_back(objeto(static_cast<std::int16_t>(4 * i), "before"));
    const std::string f = path("atomic.kvt");
    ASSERT_TRUE(FnSalvaComo(p, f));
    // The third object's row refuses to be rewritten, after the first two were.
    rawExec(f, "CREATE TRIGGER stop BEFORE UPDATE ON `" + cifra("DadoObjeto") +
                   "` WHEN old.id = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto bd = FnAbreArquivo(f);
    for (auto& o : p.DadoObjeto) o.Texto1 = "after";
    p.DadoObjeto[0].Ativo = false;
    p.DadoObjeto.push_back(objeto(40, "new"));
    EXPECT_FALSE(FnSaveFile(*bd, p));
    EXPECT_EQ(raw(f, col("DadoObjeto", "Texto1")), cifra("before") + ";" + cifra("before") + ";" + cifra("before"));
    // The records keep the ids that match the file, so the next save is right.
    EXPECT_EQ(p.DadoObjeto[0].ID, 1);
    EXPECT_EQ(p.DadoObjeto[3].ID, 0);
    rawExec(f, "DROP TRIGGER stop");
    ASSERT_TRUE(FnSaveFile(*bd, p));
    EXPECT_EQ(raw(f, col("DadoObjeto", "id")), "2;3;4");
}

TEST_F(ArquivoTest, FailedSaveAsLeavesTheOldFile) {
    TProjeto small = novoProjeto();
    small.DadoObjeto.push_back(objeto(0, "old"));
    const std::string f = path("keep.kvt");
    ASSERT_TRUE(FnSalvaComo(small, f));
    const auto oldSize = fs::file_size(f);

    TProjeto big = novoProjeto();
    for (int i = 0; i < 3000; ++i) big.DadoObjeto.push_back(objeto(static_cast<std::int16_t>(i % 200), std::string(40, 'x')));
    // Writes past the limit fail, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit lim = old;
    lim.rlim_cur = oldSize + 32 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    auto bd = FnSalvaComo(big, f);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(bd);
    EXPECT_EQ(big.DadoObjeto[0].ID, 0);
    EXPECT_EQ(raw(f, col("DadoObjeto", "Texto1")), cifra("old"));
    int leftovers = 0;
    for (const auto& e : fs::directory_iterator(tmp.path().toStdString())) leftovers += e.path().filename() != "keep.kvt";
    EXPECT_EQ(leftovers, 0);
}

TEST_F(ArquivoTest, GarbageAndTruncatedFilesNeverCrash) {
    TProjeto p = novoProjeto();
    for (int i = 0; i < 50; ++i) p.DadoObjeto.push_back(objeto(static_cast<std::int16_t>(i), "t"));
    const std::string good = path("good.kvt");
    ASSERT_TRUE(FnSalvaComo(p, good));
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::mt19937 rng(12345);
    const std::string f = path("fuzz.kvt");
    for (int round = 0; round < 150; ++round) {
        std::string data;
        switch (round % 3) {
        case 0: data = bytes.substr(0, rng() % bytes.size()); break;  // truncated
        case 1:  // damaged
            data = bytes;
            for (int k = 0; k < 20; ++k) data[rng() % data.size()] = static_cast<char>(rng());
            break;
        default:  // noise
            data.resize(rng() % 8192);
            for (char& c : data) c = static_cast<char>(rng());
        }
        {
            std::ofstream out(f, std::ios::binary | std::ios::trunc);
            out << data;
        }
        auto bd = FnAbreArquivo(f);
        if (!bd) continue;
        TProjeto r;
        const bool ok = FnReadFile(*bd, r);
        if (ok) {
            ASSERT_FALSE(r.DadoDocumento.empty());
            ASSERT_LT(r.DadoDocumento[0].Pagina, static_cast<int>(r.DadoPagina.size()));
        }
    }
}

// A removed page leaves the file with the next save, and a page added later
// is a new one, not the removed page come back.
TEST_F(ArquivoTest, RemovedPagesLeaveTheFileAndStayGone) {
    TProjeto p = novoProjeto();
    FnNovaPagina(p, TFonte{});
    FnNovaPagina(p, TFonte{});
    p.DadoPagina[2].Titulo = "removed";
    p.DadoPagina[2].PagGrade = 25;
    const std::string f = path("pages.kvt");
    auto bd = FnSalvaComo(p, f);
    ASSERT_TRUE(bd);
    EXPECT_EQ(raw(f, col("DadoPagina", "id")), "1;2;3");

    p.DadoDocumento[0].Paginas = 2;
    p.DadoDocumento[0].Pagina = 1;
    p.DadoPagina.resize(2);  // as the page spin button removes the last page
    ASSERT_TRUE(FnSaveFile(*bd, p));
    EXPECT_EQ(raw(f, col("DadoPagina", "id")), "1;2");

    FnNovaPagina(p, TFonte{});
    ASSERT_TRUE(FnSaveFile(*bd, p));
    TProjeto lido;
    ASSERT_TRUE(FnReadFile(*bd, lido));
    ASSERT_EQ(lido.DadoPagina.size(), 3u);
    EXPECT_EQ(lido.DadoPagina[2].Titulo, "");
    EXPECT_EQ(lido.DadoPagina[2].PagGrade, 10);
}

// Files saved before that mend may hold rows of removed pages beyond the
// page count; they are not read back as pages.
TEST_F(ArquivoTest, PageRowsBeyondThePageCountAreNotRead) {
    TProjeto p = novoProjeto();
    FnNovaPagina(p, TFonte{});
    FnNovaPagina(p, TFonte{});
    const std::string f = path("old.kvt");
    ASSERT_TRUE(FnSalvaComo(p, f));
    rawExec(f, "UPDATE `" + cifra("DadoDocumento") + "` SET `" + cifra("Paginas") + "` = '" + cifra("1") + "', `" +
                   cifra("Pagina") + "` = '" + cifra("0") + "'");
    TProjeto lido;
    auto bd = FnAbreArquivo(f);
    ASSERT_TRUE(FnReadFile(*bd, lido));
    EXPECT_EQ(lido.DadoDocumento[0].Paginas, 1);
    EXPECT_EQ(lido.DadoPagina.size(), 1u);
    // The next save drops the stale rows.
    ASSERT_TRUE(FnSaveFile(*bd, lido));
    EXPECT_EQ(raw(f, col("DadoPagina", "id")), "1");
}

// A chain keeps its order through a save that drops deleted segments before it:
// each segment names its next one by where that one is read back.
TEST_F(ArquivoTest, ChainsStayJoinedWhenEarlierSegmentsAreDeleted) {
    TProjeto p = novoProjeto();
    const auto segmento = [](std::int16_t x, std::int16_t seguinte) {
        return FnSegmento(x, 4, static_cast<std::int16_t>(x + 4), 4, seguinte);
    };
    // Two loose segments, then the chain 2 -> 3 -> 4.
    p.DadoLink = {segmento(0, -1), segmento(100, -1), segmento(10, 3), segmento(14, 4), segmento(18, -1)};
    const std::string f = path("chain.kvt");
    auto bd = FnSalvaComo(p, f);
    ASSERT_TRUE(bd);
    p.DadoLink[0].Ativo = false;
    p.DadoLink[1].Ativo = false;
    ASSERT_TRUE(FnSaveFile(*bd, p));

    TProjeto lido;
    ASSERT_TRUE(FnReadFile(*bd, lido));
    ASSERT_EQ(lido.DadoLink.size(), 3u);
    EXPECT_EQ(lido.DadoLink[0].PosX, 10);
    EXPECT_EQ(lido.DadoLink[0].Sequencia, 1);
    EXPECT_EQ(lido.DadoLink[1].Sequencia, 2);
    EXPECT_EQ(lido.DadoLink[2].Sequencia, -1);

    // Saving again changes nothing, and the project in memory keeps its own places.
    ASSERT_TRUE(FnSaveFile(*bd, p));
    EXPECT_EQ(p.DadoLink[2].Sequencia, 3);
    TProjeto deNovo;
    ASSERT_TRUE(FnReadFile(*bd, deNovo));
    EXPECT_EQ(deNovo.DadoLink[0].Sequencia, 1);
}

namespace {

// Enough symbols and segments that the two tables are read at the same time.
TProjeto projetoGrande() {
    TProjeto p = novoProjeto();
    for (int i = 0; i < 1200; ++i) {
        TDadoObjeto o = objeto(static_cast<std::int16_t>(i % 300), "s" + std::to_string(i));
        o.Texto5 = i % 7 ? "" : "|\"^";
        o.DataInicio = 45292.5 + i;
        p.DadoObjeto.push_back(std::move(o));
    }
    for (int i = 0; i < 4200; ++i) {
        TDadoLink l;
        l.Ativo = true;
        l.Objeto = i % 2 ? OLINK : OLINE;
        l.Visivel = true;
        l.PosX = static_cast<std::int16_t>(i % 500);
        l.PosY = static_cast<std::int16_t>(i / 500);
        l.PosX2 = static_cast<std::int16_t>(l.PosX + 4);
        l.PosY2 = l.PosY;
        l.Sequencia = static_cast<std::int16_t>(i % 4 == 3 ? -1 : i + 1);
        l.LineColor = FnRGB(static_cast<std::uint8_t>(i % 256), 0, 0);
        p.DadoLink.push_back(l);
    }
    return p;
}

// The first record where two arrays differ; -1 when they are equal.
template <class R>
long primeiraDiferenca(const std::vector<R>& a, const std::vector<R>& b) {
    if (a.size() != b.size()) return static_cast<long>(std::min(a.size(), b.size()));
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) return static_cast<long>(i);
    return -1;
}

}  // namespace

// Symbols and segments of a large project come back as one connection gives
// them, under the pass phrase of the object that reads: every row in id
// order, and a blank record at the end of the array for each row below id 1.
TEST_F(ArquivoTest, LargeProjectsReadAsOnOneConnection) {
    struct Caso {
        const char* nome;
        std::string chave;  // empty: the project pass phrase
        bool semLinks;
    };
    for (const Caso& caso : {Caso{"default", "", false}, Caso{"own-key", "another phrase", false},
                             Caso{"no-links", "", true}}) {
        SCOPED_TRACE(caso.nome);
        TProjeto p = projetoGrande();
        const std::string f = path(std::string(caso.nome) + ".kvt");
        {
            TBancoDados novo(f, "", "", "", "", "", caso.chave, false, BDSQLITE | BDARQUIVONOVO);
            ASSERT_TRUE(novo.Connection && FnCreateFile(novo) && FnSaveFile(novo, p));
        }
        const std::string chave = caso.chave.empty() ? kChave : caso.chave;
        const auto tabela = [&](const char* nome) { return "`" + FnCriptografia(nome, chave) + "`"; };
        if (caso.semLinks) {
            rawExec(f, "DROP TABLE " + tabela("DadoLink"));
            p.DadoLink.clear();
        }
        {
            TBancoDados bd(f, "", "", "", "", "", caso.chave, false, BDSQLITE | BDARQUIVOEXISTENTE);
            TProjeto lido;
            ASSERT_TRUE(FnReadFile(bd, lido));
            EXPECT_EQ(primeiraDiferenca(lido.DadoObjeto, p.DadoObjeto), -1);
            EXPECT_EQ(primeiraDiferenca(lido.DadoLink, p.DadoLink), -1);
            // The small tables, read beside them, too.
            EXPECT_EQ(primeiraDiferenca(lido.DadoDocumento, p.DadoDocumento), -1);
            EXPECT_EQ(primeiraDiferenca(lido.DadoPagina, p.DadoPagina), -1);
            EXPECT_EQ(primeiraDiferenca(lido.DadoUsuario, p.DadoUsuario), -1);
        }
        // Rows below id 1, which no save writes, are found by either
        // connection, and the file is refused rather than read without them.
        rawExec(f, "INSERT INTO " + tabela("DadoObjeto") + " (id) VALUES (0), (-2)");
        TBancoDados bd(f, "", "", "", "", "", caso.chave, false, BDSQLITE | BDARQUIVOEXISTENTE);
        TProjeto lido;
        const TResultadoLeitura r = FnLeProjeto(bd, lido);
        EXPECT_EQ(r.estado, TLeitura::Danificado);
        EXPECT_EQ(r.detalhe.rfind("DadoObjeto.id = ", 0), 0u) << r.detalhe;
    }
}

// A save cut short leaves its journal beside the file, with the file half
// written; only a connection that may write can roll it back. The segments
// read beside the symbols are still those of the last complete save.
TEST_F(ArquivoTest, LargeProjectWithAJournalLeftByASaveCutShort) {
    TProjeto p = projetoGrande();
    const std::string f = path("whole.kvt");
    ASSERT_TRUE(FnSalvaComo(p, f));
    const std::string g = path("cut.kvt");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               ("BEGIN; UPDATE `" + cifra("DadoLink") + "` SET `" + cifra("PosX") + "`=7777; UPDATE `" +
                                cifra("DadoObjeto") + "` SET `" + cifra("PosX") + "`=7777;")
                                   .c_str(),
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The changed pages reach the file while the transaction is open; the
        // copies are what a killed saver leaves.
        ASSERT_EQ(sqlite3_db_cacheflush(db), SQLITE_OK);
        fs::copy_file(f, g);
        fs::copy_file(f + "-journal", g + "-journal");
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // What makes it hard: a connection that only reads cannot read the file.
    ASSERT_EQ(raw(g, col("DadoLink", "PosX", "id=1")), "<error>");
    auto bd = FnAbreArquivo(g);
    ASSERT_TRUE(bd);
    TProjeto lido;
    ASSERT_TRUE(FnReadFile(*bd, lido));
    EXPECT_EQ(primeiraDiferenca(lido.DadoObjeto, p.DadoObjeto), -1);
    EXPECT_EQ(primeiraDiferenca(lido.DadoLink, p.DadoLink), -1);
    EXPECT_FALSE(fs::exists(g + "-journal"));
}

// When the system refuses the second thread, both tables are read on the
// calling one.
TEST_F(ArquivoTest, LargeProjectReadWhenNoThreadCanStart) {
    TProjeto p = projetoGrande();
    const std::string f = path("alone.kvt");
    ASSERT_TRUE(FnSalvaComo(p, f));
    auto bd = FnAbreArquivo(f);
    ASSERT_TRUE(bd);
    TProjeto lido;
    lido.DadoObjeto.reserve(p.DadoObjeto.size());
    lido.DadoLink.reserve(p.DadoLink.size());
    // Room for the read, none for a thread's stack (8 MB here).
    std::size_t usado = 0;
    {
        std::ifstream status("/proc/self/statm");
        status >> usado;
    }
    rlimit old{};
    getrlimit(RLIMIT_AS, &old);
    rlimit lim = old;
    lim.rlim_cur = usado * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + 6 * 1024 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &lim), 0);
    const bool ok = FnReadFile(*bd, lido);
    setrlimit(RLIMIT_AS, &old);
    ASSERT_TRUE(ok);
    EXPECT_EQ(primeiraDiferenca(lido.DadoObjeto, p.DadoObjeto), -1);
    EXPECT_EQ(primeiraDiferenca(lido.DadoLink, p.DadoLink), -1);
}

// --- Files this program never writes ----------------------------------------

namespace {

// A change made to a saved project by another program, and how the reader
// takes the result: refused with its reason (and the field it names), never
// read in part.
struct Adulteracao {
    const char* nome;
    std::function<void(const std::string& arquivo)> faz;
    TLeitura esperado;
    const char* detalhe;  // part of the reason's detail; empty for none
};

std::string texto(std::size_t n, char c = 'x') { return std::string(n, c); }

void atualiza(const std::string& f, const char* tabela, const char* coluna, const std::string& valor) {
    rawExec(f, "UPDATE `" + cifra(tabela) + "` SET `" + cifra(coluna) + "`=" + valor);
}

// Every row of a record table as the file holds it, column by column in
// SQLite's own literal form, so a changed type or a lost digit shows.
std::string tabelaBruta(const std::string& path, const std::string& table) {
    const std::string colunas = raw(path, "SELECT group_concat('quote(`' || name || '`)', ' || ''|'' || ') FROM "
                                          "pragma_table_info('" + cifra(table) + "')");
    return raw(path, "SELECT " + colunas + " FROM `" + cifra(table) + "` ORDER BY id");
}

TDadoObjeto simboloDe(std::int32_t kind, std::int16_t x) {
    TDadoObjeto o = objeto(x, "Q" + std::to_string(kind));
    o.Objeto = TObjeto(kind);
    o.Texto2 = "2 × 16 A";
    o.Tamanho = 2;
    o.DataInicio = 45292.5;
    o.DataFim = 45293.25;
    o.FontStyles = fsBold;
    return o;
}

}  // namespace

TEST_F(ArquivoTest, CraftedFilesAreRefusedWithTheirReason) {
    const std::string T = "`" + cifra("DadoObjeto") + "`";
    const Adulteracao casos[] = {
        {"sheet of 28 m", [](const std::string& f) { atualiza(f, "DadoDocumento", "FolhaMaior", "28000"); },
         TLeitura::Danificado, "DadoDocumento.FolhaMaior"},
        {"negative sheet", [](const std::string& f) { atualiza(f, "DadoDocumento", "FolhaMenor", "-5"); },
         TLeitura::Danificado, "DadoDocumento.FolhaMenor"},
        {"largest symbol size", [](const std::string& f) { atualiza(f, "DadoObjeto", "Tamanho", "32767"); },
         TLeitura::Danificado, "DadoObjeto.Tamanho = 32767 (id 1)"},
        {"negative symbol size", [](const std::string& f) { atualiza(f, "DadoObjeto", "Tamanho", "-32768"); },
         TLeitura::Danificado, "DadoObjeto.Tamanho = -32768"},
        {"size beyond 16 bits", [](const std::string& f) { atualiza(f, "DadoObjeto", "Tamanho", "65537"); },
         TLeitura::Danificado, "DadoObjeto.Tamanho = 65537"},
        {"more pages than 16 bits count", [](const std::string& f) { atualiza(f, "DadoDocumento", "Paginas", "40000"); },
         TLeitura::Danificado, "DadoDocumento.Paginas = 40000"},
        {"huge border", [](const std::string& f) { atualiza(f, "DadoPagina", "PagBordaHorizontal", "32767"); },
         TLeitura::Danificado, "DadoPagina.PagBordaHorizontal"},
        {"huge pen", [](const std::string& f) { atualiza(f, "DadoPagina", "TamanhoLinha", "999"); },
         TLeitura::Danificado, "DadoPagina.TamanhoLinha"},
        {"huge font", [](const std::string& f) { atualiza(f, "DadoPagina", "FontSize", "10000"); },
         TLeitura::Danificado, "DadoPagina.FontSize"},
        {"page title of 40000 characters",
         [](const std::string& f) { atualiza(f, "DadoPagina", "Titulo", "'" + cifra(texto(40000)) + "'"); },
         TLeitura::Danificado, "DadoPagina.Titulo"},
        {"caption of 2 MB", [](const std::string& f) { atualiza(f, "DadoObjeto", "Texto1", "zeroblob(2000000)"); },
         TLeitura::Danificado, "DadoObjeto.Texto1"},
        {"row id 0", [T](const std::string& f) { rawExec(f, "UPDATE " + T + " SET id=0 WHERE id=2"); },
         TLeitura::Danificado, "DadoObjeto.id = 0"},
        {"row id beyond 32 bits",
         [T](const std::string& f) { rawExec(f, "UPDATE " + T + " SET id=4294967297 WHERE id=2"); },
         TLeitura::Danificado, "DadoObjeto.id = 4294967297"},
        {"a trigger",
         [T](const std::string& f) {
             rawExec(f, "CREATE TRIGGER wipe AFTER UPDATE ON " + T + " BEGIN DELETE FROM " + T + "; END");
         },
         TLeitura::Danificado, "trigger wipe"},
        {"a table replaced by an endless view",
         [](const std::string& f) {
             const std::string L = "`" + cifra("DadoLink") + "`";
             rawExec(f, "DROP TABLE " + L + "; CREATE VIEW " + L +
                            " AS WITH RECURSIVE n(id) AS (SELECT 1 UNION ALL SELECT id+1 FROM n) SELECT id FROM n");
         },
         TLeitura::Danificado, "view"},
        {"no document", [](const std::string& f) { rawExec(f, "DELETE FROM `" + cifra("DadoDocumento") + "`"); },
         TLeitura::NaoEProjeto, ""},
        {"another kind of file",
         [](const std::string& f) { std::ofstream(f, std::ios::binary | std::ios::trunc) << "plain text, not a project"; },
         TLeitura::NaoEProjeto, ""},
        {"an empty file", [](const std::string& f) { std::ofstream(f, std::ios::binary | std::ios::trunc); },
         TLeitura::Vazio, ""},
        {"a truncated project",
         [](const std::string& f) { fs::resize_file(f, fs::file_size(f) / 2); },
         TLeitura::Danificado, ""},
        {"a folder",
         [](const std::string& f) {
             fs::remove(f);
             fs::create_directory(f);
         },
         TLeitura::Pasta, ""},
        {"a named pipe",
         [](const std::string& f) {
             fs::remove(f);
             ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
         },
         TLeitura::NaoRegular, ""},
        {"missing", [](const std::string& f) { fs::remove(f); }, TLeitura::NaoEncontrado, ""},
    };
    TProjeto p = novoProjeto();
    for (int i = 0; i < 40; ++i) p.DadoObjeto.push_back(objeto(static_cast<std::int16_t>(i), "caption"));
    for (const Adulteracao& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string f = path(std::string("crafted-") + std::to_string(&c - casos) + ".kvt");
        TProjeto salvo = p;
        ASSERT_TRUE(FnSalvaComo(salvo, f));
        c.faz(f);
        TProjeto lido;
        std::unique_ptr<TBancoDados> bd;
        const TResultadoLeitura r = FnAbreProjeto(f, lido, &bd);
        EXPECT_EQ(r.estado, c.esperado);
        EXPECT_NE(r.detalhe.find(c.detalhe), std::string::npos) << r.detalhe;
        EXPECT_FALSE(bd);
    }
}

// A file held by a writer is told as busy after a short wait, not as no project.
TEST_F(ArquivoTest, AFileAnotherProgramWritesIsBusy) {
    TProjeto p = novoProjeto();
    const std::string f = path("busy.kvt");
    ASSERT_TRUE(FnSalvaComo(p, f));
    sqlite3* escritor = nullptr;
    ASSERT_EQ(sqlite3_open(f.c_str(), &escritor), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(escritor, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    TProjeto lido;
    EXPECT_EQ(FnAbreProjeto(f, lido).estado, TLeitura::Ocupado);
    sqlite3_exec(escritor, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(escritor);
    EXPECT_TRUE(FnAbreProjeto(f, lido));
}

// Ids the records cannot hold are never handed out: a save that would need
// one fails whole, and the file keeps what it had.
TEST_F(ArquivoTest, ASaveNeedingAnIdBeyondThirtyTwoBitsFailsWhole) {
    TProjeto p = novoProjeto();
    p.DadoObjeto.push_back(objeto(4, "first"));
    const std::string f = path("sequence.kvt");
    ASSERT_TRUE(FnSalvaComo(p, f));
    rawExec(f, "UPDATE sqlite_sequence SET seq=2147483647 WHERE name='" + cifra("DadoObjeto") + "'");
    TProjeto lido;
    std::unique_ptr<TBancoDados> bd;
    ASSERT_TRUE(FnAbreProjeto(f, lido, &bd));
    lido.DadoObjeto.push_back(objeto(8, "second"));
    EXPECT_FALSE(FnSaveFile(*bd, lido));
    EXPECT_EQ(lido.DadoObjeto[1].ID, 0);
    bd.reset();
    EXPECT_EQ(raw(f, col("DadoObjeto", "id")), "1");
}

// Installation, lighting and ladder symbols are stored by their kind like any
// other and come back as they were.
TEST_F(ArquivoTest, EveryKindOfTheKindTableRoundTrips) {
    TProjeto p = novoProjeto();
    std::int16_t x = 0;
    for (const TTipoSimbolo& t : FnCatalogo()) p.DadoObjeto.push_back(simboloDe(t.objeto, x += 8));
    const std::string f = path("house.kvt");
    ASSERT_TRUE(FnSalvaComo(p, f));
    TProjeto lido;
    auto bd = FnAbreArquivo(f);
    ASSERT_TRUE(bd);
    ASSERT_TRUE(FnReadFile(*bd, lido));
    EXPECT_EQ(primeiraDiferenca(lido.DadoObjeto, p.DadoObjeto), -1);
    EXPECT_EQ(raw(f, col("DadoObjeto", "Objeto", "id IN (1, 47)")), "100;160");
}

// A kind written by a later build opens as it is and a save, in place or as a
// new file, writes its row back unchanged, byte for byte.
TEST_F(ArquivoTest, UnknownKindKeepsItsRowThroughSaves) {
    TProjeto p = novoProjeto();
    p.DadoObjeto.push_back(simboloDe(OSOCKET, 4));
    p.DadoObjeto.push_back(simboloDe(4321, 8));
    p.DadoObjeto.push_back(simboloDe(OSIMPLE, 12));
    const std::string f = path("later.kvt");
    ASSERT_TRUE(FnSalvaComo(p, f));
    const std::string antes = tabelaBruta(f, "DadoObjeto");
    ASSERT_NE(antes.find("|4321|"), std::string::npos) << antes;

    TProjeto lido;
    {
        auto bd = FnAbreArquivo(f);
        ASSERT_TRUE(bd);
        ASSERT_TRUE(FnReadFile(*bd, lido));
        ASSERT_EQ(lido.DadoObjeto.size(), 3u);
        EXPECT_EQ(lido.DadoObjeto[1].Objeto, 4321);
        EXPECT_TRUE(FnTipoDesconhecido(lido.DadoObjeto[1].Objeto));
        ASSERT_TRUE(FnSaveFile(*bd, lido));
    }
    EXPECT_EQ(tabelaBruta(f, "DadoObjeto"), antes);
    const std::string g = path("later-copy.kvt");
    ASSERT_TRUE(FnSalvaComo(lido, g));
    EXPECT_EQ(tabelaBruta(g, "DadoObjeto"), antes);
}

// --- One table of fields per record -----------------------------------------

// A symbol and a segment with every field set travel through the project
// file and the clipboard text: the file keeps every field, each in the column
// of its name, and the clipboard carries the same fields but those a paste
// sets anew.
namespace {

// The columns of a table as the file declares them, names deciphered.
std::vector<std::string> colunas(const std::string& arquivo, const std::string& tabela) {
    std::vector<std::string> nomes;
    const std::string lista = raw(arquivo, "SELECT name FROM pragma_table_info('" + cifra(tabela) + "')");
    for (std::size_t i = 0; i <= lista.size();) {
        const std::size_t fim = std::min(lista.find(';', i), lista.size());
        const std::string nome = lista.substr(i, fim - i);
        nomes.push_back(nome == "id" ? nome : FnDecriptografia(nome, kChave));
        i = fim + 1;
    }
    return nomes;
}

// The keys of each block of a clipboard text, block by block.
std::vector<std::vector<std::string>> chaves(const std::string& texto) {
    std::vector<std::vector<std::string>> blocos;
    std::size_t i = texto.find('\n') + 1;
    while (i < texto.size()) {
        const std::size_t fim = texto.find('\n', i);
        const std::string linha = texto.substr(i, fim - i);
        i = fim + 1;
        if (linha.front() == '[') blocos.emplace_back();
        else blocos.back().push_back(linha.substr(0, linha.find('=')));
    }
    return blocos;
}

// A symbol whose fields all differ from a new record's and from each other.
TDadoObjeto simboloCheio() {
    TDadoObjeto o;
    o.Ativo = true;
    o.Funcao = 3;
    o.Objeto = ODECISION;
    o.Pagina = 1;
    o.Sequencia = 5;
    o.Nivel = 6;
    o.Pai = 7;
    o.PaginaFilhos = 8;
    o.DataInicio = 45292.5;
    o.DataFim = 45293.25;
    o.Valor = -70000;
    o.Tamanho = 4;
    o.Visivel = true;
    o.PosX = 12;
    o.PosY = -16;
    o.Texto1 = "a|b";
    o.Texto2 = "say \"hi\"\nnext line";
    o.Texto3 = "back\\slash";
    o.Texto4 = "ação";
    o.Texto5 = "^";
    o.FillColor = FnRGB(255, 254, 253);
    o.LineColor = FnRGB(1, 2, 3);
    o.FontColor = FnRGB(4, 5, 6);
    o.FontStyles = fsBold | fsStrikeOut;
    return o;
}

// A chain of two segments, the first as full as the symbol.
std::vector<TDadoLink> cadeiaCheia() {
    TDadoLink l;
    l.Ativo = true;
    l.Funcao = 2;
    l.Objeto = OLINE;
    l.Pagina = 1;
    l.Sequencia = 1;
    l.Visivel = true;
    l.PosX = 4;
    l.PosY = 8;
    l.PosX2 = 20;
    l.PosY2 = 24;
    l.PosicaoTop = true;
    l.FillColor = FnRGB(7, 8, 9);
    l.LineColor = FnRGB(10, 11, 12);
    l.FontColor = FnRGB(13, 14, 15);
    l.FontStyles = fsItalic;
    TDadoLink ultimo = l;
    ultimo.Objeto = OKorvLink;
    ultimo.Sequencia = -1;
    ultimo.PosX = 20;
    ultimo.PosY = 24;
    ultimo.PosX2 = 40;
    return {l, ultimo};
}

// The same items as the clipboard text of earlier builds gives them, fields in
// another order.
constexpr const char* kTextoAnterior = R"(korvanta-items 1
[symbol]
Objeto=21
Funcao=3
Nivel=6
Pai=7
PaginaFilhos=8
Valor=-70000
Tamanho=4
Visivel=1
PosX=12
PosY=-16
FillColor=16645887
LineColor=197121
FontColor=394500
FontStyles=9
DataInicio=45292.5
DataFim=45293.25
Texto1=a|b
Texto2=say "hi"\nnext line
Texto3=back\\slash
Texto4=ação
Texto5=^
[segment]
Objeto=10
Funcao=2
Sequencia=1
Visivel=1
PosX=4
PosY=8
PosX2=20
PosY2=24
FillColor=591879
LineColor=789258
FontColor=986637
FontStyles=2
[segment]
Objeto=12
Funcao=2
Sequencia=-1
Visivel=1
PosX=20
PosY=24
PosX2=40
PosY2=24
FillColor=591879
LineColor=789258
FontColor=986637
FontStyles=2
)";

}  // namespace

TEST_F(ArquivoTest, ASymbolAndASegmentTravelWholeThroughTheFileAndAsCopiedThroughTheClipboard) {
    TProjeto p = novoProjeto();
    FnNovaPagina(p, TFonte{});
    p.DadoObjeto.push_back(simboloCheio());
    p.DadoLink = cadeiaCheia();

    const std::string f = path("full.kvt");
    ASSERT_TRUE(FnSalvaComo(p, f));
    const std::vector<std::string> colunasObjeto = colunas(f, "DadoObjeto");
    const std::vector<std::string> colunasLink = colunas(f, "DadoLink");
    EXPECT_EQ(colunasObjeto,
              (std::vector<std::string>{"id", "Ativo", "Funcao", "Objeto", "Pagina", "Sequencia", "Nivel", "Pai",
                                        "PaginaFilhos", "DataInicio", "DataFim", "Valor", "Tamanho", "Visivel",
                                        "PosX", "PosY", "Texto1", "Texto2", "Texto3", "Texto4", "Texto5",
                                        "FillColor", "LineColor", "FontColor", "FontStyles"}));
    EXPECT_EQ(colunasLink, (std::vector<std::string>{"id", "Ativo", "Funcao", "Objeto", "Pagina", "Sequencia",
                                                     "Visivel", "PosX", "PosY", "PosX2", "PosY2", "PosicaoTop",
                                                     "FillColor", "LineColor", "FontColor", "FontStyles"}));
    // Each field in the column of its name, in the form the format gives it.
    const auto t = [](const char* s) { return "'" + cifra(s) + "'"; };
    EXPECT_EQ(tabelaBruta(f, "DadoObjeto"),
              "1|1|3|21|1|5|6|7|8|'2024-01-01 12:00:00'|'2024-01-02 06:00:00'|-70000|4|1|12|-16|" + t("a|b") + "|" +
                  t("say \"hi\"\nnext line") + "|" + t("back\\slash") + "|" + t("ação") + "|" + t("^") +
                  "|16645887|197121|394500|9");
    EXPECT_EQ(tabelaBruta(f, "DadoLink"),
              "1|1|2|10|1|1|1|4|8|20|24|1|591879|789258|986637|2;2|1|2|12|1|-1|1|20|24|40|24|1|591879|789258|986637|2");

    TProjeto lido;
    ASSERT_TRUE(FnAbreProjeto(f, lido));
    TDadoObjeto simbolo = simboloCheio();
    simbolo.ID = 1;
    std::vector<TDadoLink> cadeia = cadeiaCheia();
    cadeia[0].ID = 1;
    cadeia[1].ID = 2;
    ASSERT_EQ(lido.DadoObjeto, std::vector<TDadoObjeto>{simbolo});
    ASSERT_EQ(lido.DadoLink, cadeia);

    // The clipboard carries the file's columns but what a paste sets anew.
    const ItemSet copia{{simboloCheio()}, cadeiaCheia()};
    const std::string texto = writeItems(copia);
    // Keys sorted: the clipboard names its fields in any order.
    const auto semAsDaColagem = [](std::vector<std::string> nomes, const std::set<std::string>& fora) {
        std::erase_if(nomes, [&](const std::string& n) { return n == "id" || fora.contains(n); });
        std::sort(nomes.begin(), nomes.end());
        return nomes;
    };
    std::vector<std::vector<std::string>> blocos = chaves(texto);
    for (auto& b : blocos) std::sort(b.begin(), b.end());
    const std::vector<std::string> deLink = semAsDaColagem(colunasLink, {"Ativo", "Pagina", "PosicaoTop"});
    EXPECT_EQ(blocos, (std::vector<std::vector<std::string>>{
                          semAsDaColagem(colunasObjeto, {"Ativo", "Pagina", "Sequencia"}), deLink, deLink}));

    // What a paste sets anew comes back as in a new record; a symbol block
    // is a live symbol.
    TDadoObjeto simboloColado = simboloCheio();
    simboloColado.Pagina = 0;
    simboloColado.Sequencia = 0;
    std::vector<TDadoLink> cadeiaColada = cadeiaCheia();
    for (TDadoLink& l : cadeiaColada) {
        l.Pagina = 0;
        l.PosicaoTop = false;
    }
    for (const std::string& escrito : {texto, std::string(kTextoAnterior)}) {
        const auto colados = readItems(escrito);
        ASSERT_TRUE(colados) << escrito;
        EXPECT_EQ(colados->objetos, std::vector<TDadoObjeto>{simboloColado}) << escrito;
        EXPECT_EQ(colados->links, cadeiaColada) << escrito;
    }
}

// --- Drawing order ---------------------------------------------------------

namespace {

// The captions of the live symbols of page `pagina`, in array order.
std::string ordem(const TProjeto& p, std::int16_t pagina) {
    std::string r;
    for (const TDadoObjeto& o : p.DadoObjeto)
        if (o.Ativo && o.Pagina == pagina) r += (r.empty() ? "" : " ") + o.Texto1;
    return r;
}

// Symbols a, b, c, d on the first page with p, q on a second between them.
TProjeto projetoEmCamadas() {
    TProjeto p = novoProjeto();
    FnNovaPagina(p, TFonte{});
    for (const char* t : {"a", "p", "b", "c", "q", "d"}) {
        p.DadoObjeto.push_back(objeto(static_cast<std::int16_t>(4 * p.DadoObjeto.size()), t));
        p.DadoObjeto.back().Pagina = static_cast<std::int16_t>(*t == 'p' || *t == 'q' ? 1 : 0);
    }
    return p;
}

std::string lido(const std::string& f, TProjeto* projeto = nullptr) {
    TProjeto r;
    auto bd = FnAbreArquivo(f);
    if (!bd || !FnReadFile(*bd, r)) return "<unreadable>";
    if (projeto) *projeto = r;
    return ordem(r, 0) + " | " + ordem(r, 1);
}

std::string bytes(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST_F(ArquivoTest, TheDrawingOrderOfEachPageTravelsThroughSaveAndReopen) {
    const struct {
        const char* nome;
        std::vector<std::size_t> selecao;  // indices into projetoEmCamadas
        bool frente;
        bool novoAntes;  // a symbol without an id yet is added first, and the last one removed
        const char* esperado;
    } casos[] = {
        {"first to front", {0}, true, false, "b c d a | p q"},
        {"last to back", {5}, false, false, "d a b c | p q"},
        {"two to front, their order kept", {0, 2}, true, false, "c d a b | p q"},
        {"with a new one and a removed one", {0}, true, true, "b c new a | p q"},
        {"second page", {1}, true, false, "a b c d | q p"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TProjeto p = projetoEmCamadas();
        const std::string f = path(std::string("order-") + std::to_string(&c - casos) + ".kvt");
        auto bd = FnSalvaComo(p, f);
        ASSERT_TRUE(bd);
        if (c.novoAntes) {
            p.DadoObjeto[5].Ativo = false;
            p.DadoObjeto.push_back(objeto(40, "new"));
        }
        Selection s{c.selecao, {}};
        ASSERT_TRUE(c.frente ? bringToFront(p, s) : sendToBack(p, s));
        ASSERT_TRUE(FnSaveFile(*bd, p));
        bd.reset();
        EXPECT_EQ(ordem(p, 0) + " | " + ordem(p, 1), c.esperado);
        TProjeto aberto;
        EXPECT_EQ(lido(f, &aberto), c.esperado);
        // Saved as another file, and saved again unchanged, it keeps it.
        const std::string g = path("again-" + std::to_string(&c - casos) + ".kvt");
        ASSERT_TRUE(FnSalvaComo(aberto, g));
        EXPECT_EQ(lido(g), c.esperado);
    }
}

TEST_F(ArquivoTest, AProjectNeverRearrangedIsWrittenAsItAlwaysWas) {
    TProjeto p = projetoEmCamadas();
    const std::string f = path("plain.kvt");
    auto bd = FnSalvaComo(p, f);
    ASSERT_TRUE(bd);
    EXPECT_EQ(raw(f, col("DadoObjeto", "Nivel")), "0;0;0;0;0;0");
    const std::string antes = bytes(f);
    ASSERT_TRUE(FnSaveFile(*bd, p));
    EXPECT_EQ(bytes(f), antes) << "saved again unchanged, byte for byte";
    // Removing one and adding one keeps every page in id order.
    p.DadoObjeto[2].Ativo = false;
    p.DadoObjeto.push_back(objeto(40, "new"));
    ASSERT_TRUE(FnSaveFile(*bd, p));
    bd.reset();
    EXPECT_EQ(raw(f, col("DadoObjeto", "Nivel")), "0;0;0;0;0;0");
    EXPECT_EQ(lido(f), "a c d new | p q");
}

TEST_F(ArquivoTest, AFailedSaveGivesTheLevelsBackWithTheIds) {
    TProjeto p = projetoEmCamadas();
    const std::string f = path("levels.kvt");
    ASSERT_TRUE(FnSalvaComo(p, f));
    rawExec(f, "CREATE TRIGGER stop BEFORE UPDATE OF `" + cifra("Nivel") + "` ON `" + cifra("DadoObjeto") +
                   "` WHEN new.`" + cifra("Nivel") + "` > 0 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto bd = FnAbreArquivo(f);
    Selection s{{0}, {}};
    ASSERT_TRUE(bringToFront(p, s));
    const TProjeto antes = p;
    EXPECT_FALSE(FnSaveFile(*bd, p));
    EXPECT_EQ(p, antes) << "levels and ids as they were";
    rawExec(f, "DROP TRIGGER stop");
    ASSERT_TRUE(FnSaveFile(*bd, p));
    bd.reset();
    EXPECT_EQ(lido(f), "b c d a | p q");
}
