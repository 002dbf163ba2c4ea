/*
 * Checks the database class TBancoDados against real SQLite files, looking at results both through
 * the class and through Raw, a separate SQLite connection that sees names and values as they are
 * stored. The fixture points the data, machine and user folders into a fresh temporary directory
 * for each test, so tests share no files. Configuration tests plant versioned files first, then
 * open the class and see which copy survived; project tests start from a new file made by
 * projectFile. Copying and backups happen while a TBancoDados is constructed, so some tests build
 * one in a block merely to trigger them.
 */
#include "bancodados.h"
#include "dates.h"
#include "formatos.h"
#include "settings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace korvanta;
namespace fs = std::filesystem;

namespace {

// Raw access to a file, to check what really is stored.
class Raw {
public:
    explicit Raw(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~Raw() { sqlite3_close(db_); }
    // ASSERT_EQ leaves only this function: after a failed statement the calling test is marked as
    // failed but goes on. The macro also needs a void return type, so no success flag can come
    // back.
    void exec(const std::string& sql) {
        char* err = nullptr;
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    }
    // Gives the first column of the first row. Three markers keep apart cases that would otherwise
    // look like empty text: one for SQL that does not compile, such as a query on a missing table,
    // one for no matching row and one for NULL.
    std::string text(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::string out = "<error>";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            out = "<none>";
            if (sqlite3_step(st) == SQLITE_ROW) {
                // This memory belongs to the statement and dies with sqlite3_finalize, so it is
                // copied into out before that.
                const auto* p = sqlite3_column_text(st, 0);
                out = p ? reinterpret_cast<const char*>(p) : "<null>";
            }
        }
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// Plants a configuration file whose row 1 carries the given version. The folder comes first
// because SQLite creates a missing file but not its directory. Raw closes the file on return,
// before the class under test opens it; extra runs last, so it can change the row just inserted.
void makeVersioned(const std::string& path, int versao, const std::string& extra = "") {
    fs::create_directories(fs::path(path).parent_path());
    Raw r(path);
    // Data and LocalBackupDiario are read by the daily backup. The table that the class builds by
    // itself has neither, as the first test shows.
    r.exec("CREATE TABLE A_BancoDados (id INTEGER PRIMARY KEY AUTOINCREMENT, Versao INTEGER, Tipo STRING,"
           " Data STRING, LocalBackupDiario STRING)");
    r.exec("INSERT INTO A_BancoDados (id, Versao, Tipo) VALUES (1, " + std::to_string(versao) + ", 'Arquivo')");
    if (!extra.empty()) r.exec(extra);
}

class BancoDadosTest : public ::testing::Test {
protected:
    // Only conf is created, not machine or user below it, so opening a configuration file there
    // also checks that the class makes that last folder. The paths end in a slash because file
    // names are appended to them directly.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path().toStdString() + "/";
        dataDir = root + "share/";
        machineDir = root + "conf/machine/";
        userDir = root + "conf/user/";
        fs::create_directories(dataDir);
        fs::create_directories(root + "conf");
        settings::setValue("Folders/Data", dataDir);
        settings::setValue("Folders/Machine", machineDir);
        settings::setValue("Folders/User", userDir);
    }
    // The directory is deleted together with tmp, so the settings must not go on pointing into it
    // after the test.
    void TearDown() override {
        for (const char* k : {"Folders/Data", "Folders/Machine", "Folders/User"}) settings::setValue(k, "");
    }

    // Opens a file by its full path, outside the configured folders. Tests that need the key for
    // comparing stored text read it back from sChaveCript.
    std::unique_ptr<TBancoDados> projectFile(const std::string& name, TBancosDadosFlags extra = BDARQUIVONOVO) {
        return std::make_unique<TBancoDados>(root + name, "", "", "", "", "", "", false, BDSQLITE | extra);
    }

    QTemporaryDir tmp;
    std::string root, dataDir, machineDir, userDir;
};

}  // namespace

// With nothing in the data folder to copy, the class builds the file itself, at version 1. The
// flag after the pass phrase selects the folder: true leads to the machine folder, false to the
// user folder.
TEST_F(BancoDadosTest, NewConfigurationFileWithoutMasterCopy) {
    TBancoDados bd("configglobal.sl3", "", "", "", "", "", "secret", true, BDSQLITE);
    EXPECT_TRUE(bd.Connection);
    EXPECT_EQ(bd.sStandardSQLiteFile, machineDir + "configglobal.sl3");
    Raw r(bd.sStandardSQLiteFile);
    // Joining the columns checks the whole row in one query; a NULL in one of them would turn the
    // entire result into NULL.
    EXPECT_EQ(r.text("SELECT id || ',' || Versao || ',' || Tipo FROM A_BancoDados"), "1,1,Arquivo");
    EXPECT_EQ(r.text("SELECT sql FROM sqlite_master WHERE name='A_BancoDados'"),
              "CREATE TABLE `A_BancoDados` (`id` INTEGER PRIMARY KEY AUTOINCREMENT, `Versao` INTEGER,`Tipo` STRING)");
    EXPECT_EQ(bd.FnReadInt("A_BancoDados", "Versao", 1, 0), 1);
}

// Here two levels above the machine folder are missing, unlike in SetUp, where its parent exists.
// The class must give up without creating even the first of them.
TEST_F(BancoDadosTest, MissingParentFolderFails) {
    settings::setValue("Folders/Machine", root + "absent/parent/machine/");
    TBancoDados bd("configglobal.sl3", "", "", "", "", "", "", true, BDSQLITE);
    EXPECT_FALSE(bd.Connection);
    EXPECT_FALSE(fs::exists(root + "absent"));
}

TEST_F(BancoDadosTest, MasterCopyComesFromDataFolderNeverWorkingFolder) {
    // A stray file in the working folder must not become the user's configuration.
    const fs::path oldCwd = fs::current_path();
    // The versions tell the sources apart: 9 can only come from the working folder, 4 only from
    // the data folder.
    fs::create_directories(root + "cwd");
    fs::current_path(root + "cwd");
    makeVersioned(root + "cwd/configlocal.sl3", 9);
    makeVersioned(dataDir + "configlocal.sl3", 4);
    {
        TBancoDados bd("configlocal.sl3", "", "", "", "", "", "", false, BDSQLITE);
        EXPECT_TRUE(bd.Connection);
        EXPECT_EQ(bd.FnReadInt("A_BancoDados", "Versao", 1, 0), 4);
    }
    // The working folder belongs to the whole process, so it is put back for later tests and
    // before tmp is deleted. The checks above are EXPECT, not ASSERT, so a failed one still
    // reaches this line.
    fs::current_path(oldCwd);
}

// Each copy carries a marker table, Marca in the master and Velha in the user's file, so the
// checks can tell which file ended up where. Master version 3 beats version 2, and the backup
// takes the replaced version as its prefix, giving 2_configglobal.sl3.
TEST_F(BancoDadosTest, NewerMasterReplacesUserCopyAfterBackup) {
    makeVersioned(dataDir + "configglobal.sl3", 3, "CREATE TABLE Marca (id INTEGER PRIMARY KEY, De STRING)");
    makeVersioned(machineDir + "configglobal.sl3", 2, "CREATE TABLE Velha (id INTEGER PRIMARY KEY)");
    {
        TBancoDados bd("configglobal.sl3", "", "", "", "", "", "", true, BDSQLITE);
        EXPECT_TRUE(bd.Connection);
        EXPECT_EQ(bd.FnReadInt("A_BancoDados", "Versao", 1, 0), 3);
    }
    const std::string backup = machineDir + "Backup/2_configglobal.sl3";
    // Stops here if the backup is absent, because Raw would create an empty file under that name
    // and the checks below would report on that instead.
    ASSERT_TRUE(fs::exists(backup));
    EXPECT_EQ(Raw(backup).text("SELECT Versao FROM A_BancoDados"), "2");
    EXPECT_EQ(Raw(backup).text("SELECT name FROM sqlite_master WHERE name='Velha'"), "Velha");
    EXPECT_EQ(Raw(machineDir + "configglobal.sl3").text("SELECT name FROM sqlite_master WHERE name='Marca'"), "Marca");

    // Equal versions: the user's copy stays, unless replacement is forced.
    fs::remove_all(machineDir + "Backup");
    // Both files are now at version 3. Minha exists only in the user's copy: it survives an
    // opening that leaves the file alone and vanishes when the master is written over it. Backup
    // was removed first so that its return would show a replacement.
    Raw(machineDir + "configglobal.sl3").exec("CREATE TABLE Minha (id INTEGER PRIMARY KEY)");
    { TBancoDados bd("configglobal.sl3", "", "", "", "", "", "", true, BDSQLITE); }
    EXPECT_FALSE(fs::exists(machineDir + "Backup"));
    EXPECT_EQ(Raw(machineDir + "configglobal.sl3").text("SELECT name FROM sqlite_master WHERE name='Minha'"), "Minha");
    { TBancoDados bd("configglobal.sl3", "", "", "", "", "", "", true, BDSQLITE | BDREGRAVACAO); }
    EXPECT_TRUE(fs::exists(machineDir + "Backup/3_configglobal.sl3"));
    EXPECT_EQ(Raw(machineDir + "configglobal.sl3").text("SELECT name FROM sqlite_master WHERE name='Minha'"), "<none>");
}

// Data holds the day of the last backup. An old date makes the next opening with BDDIARIO copy the
// file and store today; a second opening on the same day then finds nothing to do. Both files have
// version 1, so the version check does not replace the user's copy.
TEST_F(BancoDadosTest, DailyBackupOncePerDay) {
    makeVersioned(dataDir + "configlocal.sl3", 1);
    makeVersioned(userDir + "configlocal.sl3", 1, "UPDATE A_BancoDados SET Data='2020-05-01' WHERE id=1");
    const std::string today = FnDateToSQL(FnToday());
    // Drops the dashes from the SQL date: 2024-01-31 gives 20240131_configlocal.sl3.
    const std::string name = today.substr(0, 4) + today.substr(5, 2) + today.substr(8, 2) + "_configlocal.sl3";
    {
        TBancoDados bd("configlocal.sl3", "", "", "", "", "", "", false, BDSQLITE | BDDIARIO);
        EXPECT_TRUE(bd.Connection);
    }
    ASSERT_TRUE(fs::exists(userDir + "Backup/" + name));
    EXPECT_EQ(Raw(userDir + "configlocal.sl3").text("SELECT Data FROM A_BancoDados"), today);
    // The backup is deleted so that a second one on the same day would be noticed; the stored date
    // alone must prevent it.
    fs::remove(userDir + "Backup/" + name);
    { TBancoDados bd("configlocal.sl3", "", "", "", "", "", "", false, BDSQLITE | BDDIARIO); }
    EXPECT_FALSE(fs::exists(userDir + "Backup/" + name));

    // A configured backup folder is used instead.
    fs::create_directories(root + "daily");
    // Setting the date back makes a backup due again. The folder is given without a closing slash,
    // and the file must still land inside it.
    Raw(userDir + "configlocal.sl3")
        .exec("UPDATE A_BancoDados SET Data='2020-05-01', LocalBackupDiario='" + root + "daily' WHERE id=1");
    { TBancoDados bd("configlocal.sl3", "", "", "", "", "", "", false, BDSQLITE | BDDIARIO); }
    EXPECT_TRUE(fs::exists(root + "daily/" + name));
}

// CPTTABELA enciphers the table name, CPTCOLUNA the column names and CPTVALOR the values,
// independently of each other. The same text under the same key always gives the same result,
// which is what lets names and values be found by equality. Reads must therefore pass the flags
// used for writing, or they address another table or column.
TEST_F(BancoDadosTest, EncipheredNamesUnderEachFlag) {
    auto bd = projectFile("names.kvt");
    ASSERT_TRUE(bd->Connection);
    const std::string key = bd->sChaveCript;
    EXPECT_EQ(key, "kqpd8=!");
    ASSERT_TRUE(bd->FnCreateTable("Objeto", "Nome|Valor", "STRING|INTEGER", CPTTABELA | CPTCOLUNA));
    ASSERT_TRUE(bd->FnInsertNew("Objeto", "Nome|Valor", {"abc", "7"}, CPTTABELA | CPTCOLUNA | CPTVALOR));
    ASSERT_TRUE(bd->FnCreateTable("Objeto", "Nome", "STRING", 0));  // a plain table of the same name

    Raw r(root + "names.kvt");
    const std::string t = FnCriptografia("Objeto", key), c = FnCriptografia("Nome", key);
    EXPECT_EQ(r.text("SELECT sql FROM sqlite_master WHERE name='" + t + "'"),
              "CREATE TABLE `" + t + "` (`id` INTEGER PRIMARY KEY AUTOINCREMENT, `" + c + "` STRING,`" +
                  FnCriptografia("Valor", key) + "` INTEGER)");
    EXPECT_EQ(r.text("SELECT `" + c + "` FROM `" + t + "`"), FnCriptografia("abc", key));
    EXPECT_EQ(r.text("SELECT id FROM `" + t + "`"), "1");  // id is written plain

    EXPECT_EQ(bd->FnReadCount("Objeto", "", CPTTABELA), 1);
    EXPECT_EQ(bd->FnReadCount("Objeto", "", 0), 0);  // the plain one is empty
    EXPECT_EQ(bd->FnReadString("Objeto", "Nome", 1, CPTTABELA | CPTCOLUNA | CPTVALOR), "abc");
    // Without CPTVALOR the text comes back as stored, still enciphered, while the integer below
    // reads as 7 even though its insert had the flag set.
    EXPECT_EQ(bd->FnReadString("Objeto", "Nome", 1, CPTTABELA | CPTCOLUNA), FnCriptografia("abc", key));
    EXPECT_EQ(bd->FnReadInt("Objeto", "Valor", 1, CPTTABELA | CPTCOLUNA), 7);
    EXPECT_EQ(bd->FnReadId("Objeto", "Nome|Valor", {"abc", "7"}, 0, CPTTABELA | CPTCOLUNA | CPTVALOR), 1);
    // The wanted text differs by one letter, and without BDCREATE a failed search gives 0 and adds
    // no row.
    EXPECT_EQ(bd->FnReadId("Objeto", "Nome", {"abd"}, 0, CPTTABELA | CPTCOLUNA | CPTVALOR), 0);
}

// Follows the ids through one table: the first insert gets 1, an explicit 10 moves the counter,
// and blank rows then take 11 and 12.
TEST_F(BancoDadosTest, InsertsAndIds) {
    auto bd = projectFile("ids.kvt");
    ASSERT_TRUE(bd->FnCreateTable("T", "Nome|N", "STRING|INTEGER", 0));
    EXPECT_FALSE(bd->FnInsertNew("T", "", {}, 0));  // no column: nothing written
    EXPECT_TRUE(bd->FnInsertNew("T", "Nome|N", {"first", "1"}, 0));
    EXPECT_TRUE(bd->FnInsertNew("T", "Nome|N", {"tenth", "10"}, 10, 0));
    // Success here means that the row is there, not that it was written: id 10 keeps "tenth".
    EXPECT_TRUE(bd->FnInsertNew("T", "Nome|N", {"again", "99"}, 10, 0));  // exists: untouched
    EXPECT_EQ(bd->FnReadString("T", "Nome", 10, 0), "tenth");
    EXPECT_EQ(bd->FnReadInt("T", "N", "Nome='first'", 0), 1);
    EXPECT_EQ(bd->FnNewBlankId("T", 0), 11);
    EXPECT_EQ(bd->FnNewBlankId("T", 0), 12);

    EXPECT_EQ(bd->FnReadIfId("T", 20, 0, 0), 0);
    // The result is a flag, 1 for a row that exists or was just made, and not the id 20.
    EXPECT_EQ(bd->FnReadIfId("T", 20, BDCREATE, 0), 1);
    EXPECT_EQ(bd->FnReadString("T", "Nome", 20, 0), "");
    // Rows 1, 10, 11, 12 and 20; the rejected insert and the repeated one added none.
    EXPECT_EQ(bd->FnReadCount("T", "", 0), 5);

    // Trailing separators and empty items are skipped with their values.
    EXPECT_TRUE(bd->FnInsertNew("T", "Nome||N|", {"skip", "x", "3", "y"}, 0));
    EXPECT_EQ(bd->FnReadInt("T", "N", "Nome='skip'", 0), 3);

    // BDCREATE turns the search into find-or-insert: the first call adds the row, the second finds
    // the same values and returns the same id.
    const std::int32_t made = bd->FnReadId("T", "Nome|N", {"made", "5"}, BDCREATE, 0);
    EXPECT_GT(made, 20);
    EXPECT_EQ(bd->FnReadId("T", "Nome|N", {"made", "5"}, BDCREATE, 0), made);
    EXPECT_TRUE(bd->FnDelete("T", made, 0));
    EXPECT_EQ(bd->FnReadIfId("T", made, 0, 0), 0);
    EXPECT_FALSE(bd->FnDelete("T", 0, 0));
}

TEST_F(BancoDadosTest, UpdateRawAndTextItems) {
    auto bd = projectFile("update.kvt");
    const TCriptoFlags all = CPTTABELA | CPTCOLUNA | CPTVALOR;
    ASSERT_TRUE(bd->FnCreateTable("R", "A|B|N|D|F", "STRING|STRING|INTEGER|STRING|FLOAT", all));
    const std::int32_t id = bd->FnNewBlankId("R", all);
    ASSERT_EQ(id, 1);
    // The cipher list goes by position: 0 keeps A plain and 1 enciphers B. N, D and F have no
    // entry and stay plain because they are Raw, whereas a Text value without one is enciphered,
    // as the second update shows.
    ASSERT_TRUE(bd->FnUpdate("R", "A|B|N|D|F",
                             {TValor::Text("plain"), TValor::Text("secret"), TValor::Raw("12"),
                              TValor::Raw("2024-01-01 12:00:00"), TValor::Raw("279.4")},
                             "0|1", id, all));
    Raw r(root + "update.kvt");
    const std::string key = bd->sChaveCript;
    // Raw knows nothing of the cipher, so names are enciphered here. No WHERE is needed, since the
    // table holds one row.
    auto col = [&](const char* name) {
        return "SELECT `" + FnCriptografia(name, key) + "` FROM `" + FnCriptografia("R", key) + "`";
    };
    auto type = [&](const char* name) {
        return "SELECT typeof(`" + FnCriptografia(name, key) + "`) FROM `" + FnCriptografia("R", key) + "`";
    };
    EXPECT_EQ(r.text(col("A")), "plain");
    EXPECT_EQ(r.text(col("B")), FnCriptografia("secret", key));
    // typeof shows how SQLite stored the value: "12" must have become a number, not stayed text.
    EXPECT_EQ(r.text(type("N")), "integer");
    EXPECT_EQ(r.text(col("D")), "2024-01-01 12:00:00");
    EXPECT_EQ(r.text(type("F")), "real");
    EXPECT_DOUBLE_EQ(bd->FnReadDouble("R", "F", id, all), 279.4);
    // Dates are day counts from 1899-12-30 with the time as a fraction: 45292 is 2024-01-01 and .5
    // is noon.
    EXPECT_DOUBLE_EQ(bd->FnReadDateTime("R", "D", id, all), 45292.5);
    // A missing cipher item counts as "enciphered".
    ASSERT_TRUE(bd->FnUpdate("R", "A|B", {TValor::Text("x"), TValor::Text("y")}, "0", id, all));
    EXPECT_EQ(r.text(col("B")), FnCriptografia("y", key));
    EXPECT_FALSE(bd->FnUpdate("R", "", {}, "", id, all));
}

TEST_F(BancoDadosTest, AwkwardValuesStoredExactly) {
    auto bd = projectFile("awkward.kvt");
    ASSERT_TRUE(bd->FnCreateTable("V", "S", "STRING", CPTCOLUNA));
    // Separators, quotes and SQL must pass through as plain data. The last two look like numbers:
    // SQLite gives a column declared STRING numeric affinity, which would turn "007" into 7 and
    // "1e10" into 10000000000.
    const std::string values[] = {"a|b|c", "say \"hi\"", "it's", "x; DROP TABLE V; --", "^", "back`quote",
                                  "ação €", "", "007", "1e10"};
    for (const std::string& v : values) {
        for (const TCriptoFlags f : {TCriptoFlags{CPTCOLUNA}, TCriptoFlags{CPTCOLUNA | CPTVALOR}}) {
            const std::int32_t id = bd->FnNewBlankId("V", f);
            ASSERT_GT(id, 0);
            ASSERT_TRUE(bd->FnUpdate("V", "S", {TValor::Text(v)}, "1", id, f));
            EXPECT_EQ(bd->FnReadString("V", "S", id, f), v) << v;
            // The same row is written again through the other write path, with a changed value so
            // that a write without effect would be noticed.
            ASSERT_TRUE(bd->FnWriteString("V", "S", id, v + "!", f));
            EXPECT_EQ(bd->FnReadString("V", "S", id, f), v + "!") << v;
        }
    }
    // Ten values under two flag sets, one row each. The table name was created without CPTTABELA,
    // so flags of 0 find it.
    EXPECT_EQ(bd->FnReadCount("V", "", 0), 20);
}

TEST_F(BancoDadosTest, NumericLookingCipherTextReadsBackExactly) {
    // Find a pass phrase under which a value enciphers to digits only, and one
    // giving an exponent form: a STRING column would turn both into numbers.
    std::string digitsKey, expKey;
    const std::string value = "abc";  // three bytes: four Base64 characters, no padding
    // If the characters are evenly spread, four digits turn up about once in 1,700 keys and a
    // digit, an e and two digits about once in 8,400, so the limit leaves ample room. The search
    // stops once both are found.
    for (int i = 0; i < 200000 && (digitsKey.empty() || expKey.empty()); ++i) {
        const std::string key = "k" + std::to_string(i);
        const std::string c = FnCriptografia(value, key);
        const bool digits = c.find_first_not_of("0123456789") == std::string::npos;
        // Matches text such as 3e45, which SQLite would read as a real number.
        const bool exp = std::isdigit(static_cast<unsigned char>(c[0])) && (c[1] == 'e' || c[1] == 'E') &&
                         c.substr(2).find_first_not_of("0123456789") == std::string::npos;
        if (digits && digitsKey.empty()) digitsKey = key;
        if (exp && expKey.empty()) expKey = key;
    }
    ASSERT_FALSE(digitsKey.empty());
    ASSERT_FALSE(expKey.empty());
    for (const std::string& key : {digitsKey, expKey}) {
        // The key is part of the file name, so the two rounds do not share a file.
        const std::string file = root + "num" + key + ".kvt";
        TBancoDados bd(file, "", "", "", "", "", key, false, BDSQLITE | BDARQUIVONOVO);
        ASSERT_TRUE(bd.FnCreateTable("T", "S", "STRING", 0));
        const std::int32_t id = bd.FnNewBlankId("T", 0);
        ASSERT_TRUE(bd.FnUpdate("T", "S", {TValor::Text(value)}, "1", id, CPTVALOR));
        EXPECT_EQ(bd.FnReadString("T", "S", id, CPTVALOR), value) << FnCriptografia(value, key);
        ASSERT_TRUE(bd.FnWriteString("T", "S", id, value, CPTVALOR));
        EXPECT_EQ(bd.FnReadString("T", "S", id, CPTVALOR), value);
        ASSERT_TRUE(bd.FnInsertNew("T", "S", {value}, CPTVALOR));
        // The second row holds the same value, and the search returns the earlier one. It also
        // shows that comparing, not just reading, works on such cipher text.
        EXPECT_EQ(bd.FnReadId("T", "S", {value}, 0, CPTVALOR), id);
        EXPECT_EQ(bd.FnReadCount("T", "", 0), 2);
    }
}

// Reads that find nothing, be it the table, the column or the row, give a neutral value instead of
// an error: zero, empty text or false. A missing date gives today, so callers cannot recognise it
// by a zero.
TEST_F(BancoDadosTest, NeutralResults) {
    auto bd = projectFile("neutral.kvt");
    ASSERT_TRUE(bd->FnCreateTable("T", "S|N", "STRING|INTEGER", 0));
    ASSERT_TRUE(bd->FnInsertNew("T", "S|N", {"s", "5"}, 1, 0));
    EXPECT_EQ(bd->FnReadInt("Missing", "N", 1, 0), 0);
    EXPECT_EQ(bd->FnReadInt("T", "Missing", 1, 0), 0);
    EXPECT_EQ(bd->FnReadString("T", "Missing", 1, 0), "");
    EXPECT_DOUBLE_EQ(bd->FnReadDouble("T", "Missing", 1, 0), 0.0);
    EXPECT_FALSE(bd->FnReadBoolean("T", "Missing", 1, 0));
    EXPECT_TRUE(bd->FnReadBoolean("T", "N", 1, 0));
    EXPECT_DOUBLE_EQ(bd->FnReadDateTime("T", "Missing", 1, 0), FnToday());
    EXPECT_EQ(bd->FnReadInt("T", "N", 2, 0), 0);  // no such row
    EXPECT_EQ(bd->FnReadCount("Missing", "", 0), 0);
    // Id 0 stands for no row, so each write refuses it.
    EXPECT_FALSE(bd->FnWriteString("T", "S", 0, "x", 0));
    EXPECT_FALSE(bd->FnWriteInt("T", "N", 0, 1, 0));
    EXPECT_FALSE(bd->FnWriteDate("T", "S", 0, 1.0, 0));
    EXPECT_FALSE(bd->FnWriteDateTime("T", "S", 0, 1.0, 0));
    EXPECT_FALSE(bd->FnExecute("NOT SQL"));
    // Valid SQL that yields no row also counts as false; after a true result the first row is
    // already loaded in QueryRow.
    EXPECT_FALSE(bd->FnOpen("SELECT * FROM T WHERE id=99"));
    EXPECT_TRUE(bd->FnOpen("SELECT S, N FROM T"));
    ASSERT_NE(bd->QueryRow(), nullptr);
    EXPECT_EQ((*bd->QueryRow())[1].asInt(), 5);
    EXPECT_EQ(bd->FnReadInt("SELECT COUNT(*) FROM T"), 1);

    // The date form drops the fraction of 45292.75, while the date and time form keeps it as
    // 18:00:00.
    EXPECT_TRUE(bd->FnWriteDate("T", "S", 1, 45292.75, 0));
    EXPECT_EQ(bd->FnReadString("T", "S", 1, 0), "2024-01-01");
    EXPECT_TRUE(bd->FnWriteDateTime("T", "S", 1, 45292.75, 0));
    EXPECT_EQ(bd->FnReadString("T", "S", 1, 0), "2024-01-01 18:00:00");
    EXPECT_TRUE(bd->FnWriteInt("T", "N", 1, -3, 0));
    EXPECT_EQ(bd->FnReadInt("T", "N", 1, 0), -3);

    // An object that never connected must still be callable and give the same neutral results.
    TBancoDados none("", "", "", "", "", "", "", false, 0);
    EXPECT_FALSE(none.Connection);
    EXPECT_EQ(none.FnReadInt("T", "N", 1, 0), 0);
    EXPECT_EQ(none.FnNewBlankId("T", 0), 0);
}

TEST_F(BancoDadosTest, ReadRowsMapsExistingColumns) {
    auto bd = projectFile("rows.kvt");
    const TCriptoFlags f = CPTTABELA | CPTCOLUNA;
    ASSERT_TRUE(bd->FnCreateTable("T", "A|B", "STRING|INTEGER", f));
    for (int i = 0; i < 3; ++i) {
        const std::int32_t id = bd->FnNewBlankId("T", f);
        ASSERT_TRUE(bd->FnUpdate("T", "A|B", {TValor::Text("r" + std::to_string(i)), TValor::Raw(std::to_string(i))},
                                 "", id, f));
    }
    std::vector<std::string> seen;
    ASSERT_TRUE(bd->FnReadRows("T", "A|Missing|B", f, [&](const Linha& l) {
        // The id comes first, then one entry for each requested name, so a missing column leaves a
        // null at its place and B stays at index 3.
        EXPECT_EQ(l.size(), 4u);
        EXPECT_TRUE(l[2].nulo());
        seen.push_back(l[0].asText() + ":" + l[1].asText() + ":" + l[3].asText());
        return true;
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"1:r0:0", "2:r1:1", "3:r2:2"}));
    EXPECT_FALSE(bd->FnReadRows("Missing", "A", f, [](const Linha&) { return true; }));
}

// The second half shows that a rollback leaves the connection ready for another transaction.
TEST_F(BancoDadosTest, TransactionRollsBack) {
    auto bd = projectFile("tx.kvt");
    ASSERT_TRUE(bd->FnCreateTable("T", "S", "STRING", 0));
    ASSERT_TRUE(bd->FnBeginTransaction());
    ASSERT_TRUE(bd->FnInsertNew("T", "S", {"gone"}, 0));
    ASSERT_TRUE(bd->FnRollback());
    EXPECT_EQ(bd->FnReadCount("T", "", 0), 0);
    ASSERT_TRUE(bd->FnBeginTransaction());
    ASSERT_TRUE(bd->FnInsertNew("T", "S", {"kept"}, 0));
    ASSERT_TRUE(bd->FnCommit());
    EXPECT_EQ(bd->FnReadCount("T", "", 0), 1);
}

// A reader beside an access object reads the same file under the same pass
// phrase and cannot change it. None is given while a transaction is open:
// it would not see the transaction's changes.
TEST_F(BancoDadosTest, ReaderBesideReadsTheSameFileOnly) {
    // The file has its own pass phrase, so "hidden" can only be read if the reader was given the
    // same one.
    TBancoDados bd(root + "beside.kvt", "", "", "", "", "", "a phrase of its own", false, BDSQLITE | BDARQUIVONOVO);
    const TCriptoFlags f = CPTTABELA | CPTCOLUNA | CPTVALOR;
    ASSERT_TRUE(bd.FnCreateTable("T", "S", "STRING", f));
    const std::int32_t id = bd.FnNewBlankId("T", f);
    ASSERT_TRUE(bd.FnWriteString("T", "S", id, "hidden", f));
    {
        auto leitor = bd.FnLeitor();
        ASSERT_TRUE(leitor);
        EXPECT_EQ(leitor->FnReadString("T", "S", id, f), "hidden");
        EXPECT_EQ(leitor->FnNewBlankId("T", f), 0);
        EXPECT_FALSE(leitor->FnWriteString("T", "S", id, "changed", f));
    }
    EXPECT_EQ(bd.FnReadString("T", "S", id, f), "hidden");
    ASSERT_TRUE(bd.FnBeginTransaction());
    EXPECT_FALSE(bd.FnLeitor());
    ASSERT_TRUE(bd.FnCommit());
    EXPECT_TRUE(bd.FnLeitor());
    // Another project saved over the name: a reader would open that one.
    {
        TBancoDados outro(root + "other.kvt", "", "", "", "", "", "a phrase of its own", false,
                          BDSQLITE | BDARQUIVONOVO);
        ASSERT_TRUE(outro.FnCreateTable("T", "S", "STRING", f));
        // Same table, pass phrase and id as in beside.kvt: a reader opened by name alone would
        // succeed and return "another".
        ASSERT_TRUE(outro.FnWriteString("T", "S", outro.FnNewBlankId("T", f), "another", f));
    }
    // The rename gives the name to a different file, while bd keeps the one it has open. So
    // FnLeitor must refuse, and bd itself still reads "hidden".
    ASSERT_EQ(std::rename((root + "other.kvt").c_str(), (root + "beside.kvt").c_str()), 0);
    EXPECT_FALSE(bd.FnLeitor());
    EXPECT_EQ(bd.FnReadString("T", "S", id, f), "hidden");
}
