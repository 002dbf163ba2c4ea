/*
 * Opens a SQLite file or a MySQL database and builds the SQL that reads and writes it, with table
 * names, column names and values enciphered according to flags. The constructor picks the folder,
 * cipher key and engine, and for SQLite also creates, replaces or backs up the file before use.
 * After that, statements pass through FnConectaZQuery, which readies the connection, and mostly
 * through executa for writes and primeiraCelula for single values. Engine failures come back as
 * false, zero or an empty value, so a caller often cannot tell a failed read from an absent row.
 * The rows of FnOpen stay in ZQuery, which FnExecute and the next FnOpen clear.
 */
#include "bancodados.h"

#include "dates.h"
#include "formatos.h"
#include "settings.h"

#include <charconv>
#include <filesystem>
#include <limits>
#include <system_error>

namespace fs = std::filesystem;

namespace korvanta {

namespace {

// An optional minus sign and decimal digits, within the signed 32-bit range.
bool leInteiro(const std::string& s, std::int64_t& out) {
    // Decides whether a value is bound as a number or as text. "-12" gives -12, while "", "-",
    // "+5" and "12a" are refused, and so is "2147483648", one past the range; the callers then
    // bind the refused text as it is.
    if (s.empty()) return false;
    std::size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    // from_chars stops quietly at the first foreign character, so the digits are checked
    // beforehand and the end pointer afterwards.
    for (std::size_t j = i; j < s.size(); ++j)
        if (s[j] < '0' || s[j] > '9') return false;
    std::int32_t v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (res.ec != std::errc{} || res.ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}

// Two separators in "a|b|c" make three items. An empty list still counts as one item, with an
// empty name, which is why the loops over a column list test for an empty name.
int itens(const std::string& lista) { return FnStringCount(lista, "|") + 1; }

// Copies a file over its target, creating the target's folders; the target is
// replaced only once the copy is complete.
bool copia(const std::string& de, const std::string& para) {
    // create_directories returns false when the folders already exist, so only the error code
    // tells a failure.
    std::error_code ec;
    const fs::path alvo(para);
    if (alvo.has_parent_path()) fs::create_directories(alvo.parent_path(), ec);
    if (ec) return false;
    // The temporary file lies beside the target, which keeps the rename within one file system;
    // until that rename a previous target is still whole.
    const fs::path tmp = alvo.string() + ".copying";
    if (!fs::copy_file(de, tmp, fs::copy_options::overwrite_existing, ec) || ec) {
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, alvo, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// Cuts year, month and day out of a date written like 2024-03-09, at offsets 0, 5 and 8, giving
// 20240309. Names that begin so sort by day.
std::string hojeAAAAMMDD() {
    std::string d = FnDateToSQL(FnToday());
    return d.substr(0, 4) + d.substr(5, 2) + d.substr(8, 2);
}

}  // namespace

// Failure is reported through Connection alone: an exception from the settings, the file system or
// the engine ends in the handler as false. The caller has to look at Connection after
// construction.
TBancoDados::TBancoDados(const std::string& FileSQLite, const std::string& FolderSQLite,
                         const std::string& HostnameMySQL, const std::string& DatabaseMySQL,
                         const std::string& UserMySQL, const std::string& PasswordMySQL, const std::string& Crypt,
                         bool Global, TBancosDadosFlags Flags) {
    try {
        sStandardSQLiteFile.clear();
        // With one of these three flags an empty folder is kept as it is, and the file name is
        // then used as given. Without them an empty folder means the configuration folder, shared
        // or per user according to Global.
        if (!FolderSQLite.empty() || (Flags & (BDMODELO | BDARQUIVONOVO | BDARQUIVOEXISTENTE)))
            sDiretorioApp = FolderSQLite;
        else
            sDiretorioApp = settings::configFolder(Global);
        sChaveCript = !Crypt.empty() ? Crypt : settings::cryptArquivo();
        // The flags must be stored before the file manager runs: FnConectaZQuery and
        // FnCreateTable, which it uses, choose the engine by BDFlags, not by the argument.
        BDFlags = Flags;
        if (Flags & BDSQLITE) {
            Connection = FnSQLiteFileManager(FileSQLite, Flags);
        } else if (Flags & BDMYSQL) {
            // The connection parameters arrive enciphered, each under its own key.
            Connection = FnMySQLFileManager(FnDecriptografia(HostnameMySQL, settings::value("Remote/HostKey", "h")),
                                            FnDecriptografia(DatabaseMySQL, settings::value("Remote/DatabaseKey", "d")),
                                            FnDecriptografia(UserMySQL, settings::value("Remote/UserKey", "u")),
                                            FnDecriptografia(PasswordMySQL, settings::value("Remote/PasswordKey", "p")));
        } else {
            Connection = false;
        }
    } catch (...) {
        Connection = false;
    }
}

TBancoDados::~TBancoDados() = default;

// Makes the given file the current connection, closing the previous one first. FnSQLiteFileManager
// uses it to switch between the user's file and the shipped one, so a read made in between goes to
// whichever was opened last.
bool TBancoDados::abre(const std::string& path, bool readOnly) {
    if (ZConnection1) ZConnection1->desconecta();
    ZConnection1 = criaMotorSQLite(path, readOnly);
    return ZConnection1->conecta();
}

// Works in three stages: make sure the user's file exists, bring it to the version of the shipped
// copy, then take the daily backup. Each failed copy or opening returns false at once, leaving the
// later stages undone.
bool TBancoDados::FnSQLiteFileManager(const std::string& Arquivo, TBancosDadosFlags Flags) {
    bool BCriaArquivo = false;
    std::error_code ec;
    if (!sDiretorioApp.empty() && !fs::is_directory(sDiretorioApp)) {
        // Only the last level is made: a missing parent is an error.
        std::string dir = sDiretorioApp;
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        if (!fs::create_directory(dir, ec) || ec) return false;
    }
    const bool caminhoCompleto = fs::path(Arquivo).is_absolute();
    const std::string dadosFolder = settings::dataFolder();
    // Shipped copies come from the program's data folder, never from the working folder.
    const std::string mestre = caminhoCompleto ? std::string() : dadosFolder + Arquivo;
    const std::string modelo = dadosFolder + "modelo.sl3";
    // Folder and name are simply joined, so the folder must end in a slash, and an absolute name
    // needs an empty folder.
    const std::string usuario = sDiretorioApp + Arquivo;
    const bool mestreExiste = !mestre.empty() && fs::is_regular_file(mestre, ec);

    // An existing user file is left alone here. A missing one is copied from the shipped file or,
    // with BDMODELO, from the model; with neither flag nor shipped file it is marked for creation,
    // and the opening below makes it.
    if (!fs::exists(usuario, ec)) {
        if (!(Flags & BDMODELO)) {
            if (mestreExiste) {
                if (!copia(mestre, usuario)) return false;
            } else {
                BCriaArquivo = true;
            }
        } else if (fs::is_regular_file(modelo, ec)) {
            if (!copia(modelo, usuario)) return false;
        }
    }
    sStandardSQLiteFile = usuario;

    // Without a shipped copy there is no version to compare, and these flags ask for no
    // comparison. The file is opened once as a test and closed again; FnConectaZQuery connects it
    // at the next statement.
    if (!mestreExiste || (Flags & (BDMODELO | BDARQUIVOEXISTENTE))) {
        if (!abre(sStandardSQLiteFile, false)) return false;
        bool ok = true;
        if (BCriaArquivo) {
            // A new file gets its version record at once, as row 1 with version 1, because the
            // version check and the daily backup both read row 1 of this table.
            ok = FnCreateTable("A_BancoDados", "Versao|Tipo", "INTEGER|STRING", 0) &&
                 FnInsertNew("A_BancoDados", "Versao|Tipo", {"1", "Arquivo"}, 1, 0);
        }
        ZConnection1->desconecta();
        return ok;
    }

    if (!abre(sStandardSQLiteFile, false)) return false;
    // The version is read from the user's file first and then from the shipped one, each over its
    // own connection. A missing table or row reads as version 0.
    const std::int32_t IVersao = FnReadInt("A_BancoDados", "Versao", 1, 0);
    ZConnection1->desconecta();
    if (!abre(mestre, true)) return false;
    const std::int32_t versaoMestre = FnReadInt("A_BancoDados", "Versao", 1, 0);
    // A difference in either direction replaces the file, not just a newer shipped version. With
    // version 3 in use and 5 shipped, the old file goes to Backup/ with the prefix 3_ and the
    // shipped one takes its place whole; rows are not merged.
    if ((Flags & BDREGRAVACAO) || versaoMestre != IVersao) {
        ZConnection1->desconecta();
        // The backup comes before the replacement, and its failure stops the replacement, so the
        // user's data is not overwritten without a copy. A later backup of the same version and
        // name takes the place of the earlier one.
        if (!copia(sStandardSQLiteFile, sDiretorioApp + "Backup/" + std::to_string(IVersao) + "_" + Arquivo))
            return false;
        if (!copia(mestre, sStandardSQLiteFile)) return false;
    }
    // The current connection may still be on the shipped file, opened read-only, so the user's
    // file has to be opened again before it is used.
    if (!abre(sStandardSQLiteFile, false)) return false;
    if (Flags & BDDIARIO) {
        // Data holds the day of the last backup. A null date or a missing row reads as today,
        // which is not earlier than today, so no backup is taken then.
        const double D = FnReadDateTime("A_BancoDados", "Data", 1, 0);
        if (D < FnToday()) {
            std::string pasta = FnReadString("A_BancoDados", "LocalBackupDiario", 1, 0);
            // The file is closed while it is copied, so the folder name has to be read before this
            // point and the connection opened again after the copy.
            ZConnection1->desconecta();
            if (FnStringDelete(pasta, " ", false).empty()) pasta = sDiretorioApp + "Backup/";
            if (!pasta.empty() && pasta.back() != '/') pasta += '/';
            if (!copia(sStandardSQLiteFile, pasta + hojeAAAAMMDD() + "_" + Arquivo)) return false;
            if (!abre(sStandardSQLiteFile, false)) return false;
            // The day is recorded only after the copy succeeded; a failed backup is therefore
            // tried again at the next opening, even on the same day.
            FnWriteDate("A_BancoDados", "Data", 1, FnToday(), 0);
        }
    }
    return true;
}

// Tries the server once with a connection and a ping, then closes it; the result becomes
// Connection. Host and database name are required, while user and password may be empty here.
// Port, certificate file and the TLS rule come from the settings, the last depending on the host.
bool TBancoDados::FnMySQLFileManager(const std::string& Hostname, const std::string& Database,
                                     const std::string& User, const std::string& Password) {
    if (Hostname.empty() || Database.empty()) return false;
    ParametrosMySQL p;
    p.host = Hostname;
    p.database = Database;
    p.user = User;
    p.password = Password;
    const settings::Remoto remoto = settings::remoto();
    p.port = remoto.port;
    p.tls = settings::exigeTLS(Hostname, remoto.tlsLoopback);
    p.caFile = remoto.caFile;
    ZConnection1 = criaMotorMySQL(p);
    const bool ok = ZConnection1->conecta() && ZConnection1->ping();
    ZConnection1->desconecta();
    return ok;
}

// ---------------------------------------------------------------- helpers

std::string TBancoDados::FnNome(const std::string& Nome, bool Cifrado) const {
    // Names recur in every statement; each is enciphered and quoted once.
    std::string chave(1, Cifrado ? '1' : '0');
    // The leading digit keeps the plain and the enciphered form of one name apart in the cache.
    // The cached text also depends on sChaveCript, so the key must not change once names have been
    // used.
    chave += Nome;
    if (auto it = nomes_.find(chave); it != nomes_.end()) return it->second;
    const std::string n = Cifrado ? FnCriptografia(Nome, sChaveCript) : Nome;
    std::string out = "`";
    for (char c : n) {
        out += c;
        // A backquote inside a quoted name is doubled, so that a`b becomes `a``b` and does not end
        // the name early.
        if (c == '`') out += '`';
    }
    out += "`";
    // The limit keeps the cache from growing without end; names beyond it still work but are
    // enciphered anew each time.
    if (nomes_.size() < 4096) nomes_.emplace(std::move(chave), out);
    return out;
}

// Both the writes and the lookup of FnReadId build their text through here, so that a stored value
// and the value it is compared with have the same type. SQLite does not treat a blob and a text of
// equal bytes as equal.
Parametro TBancoDados::valorTexto(const std::string& v, bool cifrar) const {
    if (!cifrar) return Parametro::Text(v);
    std::string c = FnCriptografia(v, sChaveCript);
    // A cipher text made only of digits (or a form such as 1e10) would be turned
    // into a number by a column of numeric affinity; stored as a blob it reads
    // back unchanged.
    if ((BDFlags & BDSQLITE) && pareceNumero(c)) return Parametro::Blob(std::move(c));
    return Parametro::Text(std::move(c));
}

// Runs before each statement. For SQLite it connects again where needed, which is what lets
// FnSQLiteFileManager leave a file closed after testing it; for MySQL it asks the server whether
// it still answers.
bool TBancoDados::FnConectaZQuery() {
    try {
        if (!ZConnection1) return false;
        if (BDFlags & BDSQLITE) return ZConnection1->conecta();
        return ZConnection1->ping();
    } catch (...) {
        return false;
    }
}

bool TBancoDados::executa(const std::string& sql, const std::vector<Parametro>& params) {
    try {
        return FnConectaZQuery() && ZConnection1->executa(sql, params);
    } catch (...) {
        return false;
    }
}

// Fetches the first column of the first row and stops there, since the callback returns false.
// False means no row as well as a failed statement, and `out` then keeps its former content when
// no row came.
bool TBancoDados::primeiraCelula(const std::string& sql, const std::vector<Parametro>& params, Celula& out) {
    try {
        if (!FnConectaZQuery()) return false;
        bool achou = false;
        const bool ok = ZConnection1->consulta(sql, params, [&](const Linha& l) {
            if (!l.empty()) {
                out = l[0];
                achou = true;
            }
            return false;
        });
        return ok && achou;
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------- raw statements

bool TBancoDados::FnExecute(const std::string& Comando) {
    // Frees the rows of an earlier FnOpen, so pointers from QueryRow are invalid afterwards. The
    // FnWrite, FnInsertNew and FnUpdate methods go to executa directly and can be used while
    // walking through those rows.
    QueryClose();
    return executa(Comando, {});
}

// Loads the whole result into memory and stands on its first row, so a caller reads QueryRow
// before the first QueryNext. False covers both an empty result and a failure.
bool TBancoDados::FnOpen(const std::string& Comando) {
    QueryClose();
    try {
        if (!FnConectaZQuery()) return false;
        const bool ok = ZConnection1->consulta(Comando, {}, [&](const Linha& l) {
            ZQuery.linhas.push_back(l);
            return true;
        });
        if (!ok) {
            QueryClose();
            return false;
        }
        return !ZQuery.linhas.empty();
    } catch (...) {
        QueryClose();
        return false;
    }
}

const Linha* TBancoDados::QueryRow() const {
    return ZQuery.atual < ZQuery.linhas.size() ? &ZQuery.linhas[ZQuery.atual] : nullptr;
}

bool TBancoDados::QueryNext() {
    // The position stops just past the last row: with three rows it ends at 3, QueryRow gives
    // null, and further calls keep returning false.
    if (ZQuery.atual < ZQuery.linhas.size()) ++ZQuery.atual;
    return ZQuery.atual < ZQuery.linhas.size();
}

void TBancoDados::QueryClose() {
    ZQuery.linhas.clear();
    ZQuery.atual = 0;
}

std::int32_t TBancoDados::FnReadInt(const std::string& Comando) {
    Celula c;
    return primeiraCelula(Comando, {}, c) ? static_cast<std::int32_t>(c.asInt()) : 0;
}

bool TBancoDados::FnExecute(const std::string& Comando, const std::vector<Parametro>& Parametros) {
    QueryClose();
    return executa(Comando, Parametros);
}

// Unlike FnExecute with parameters, this leaves the rows of FnOpen in place. `Primeira` is
// assigned only when a row arrives.
bool TBancoDados::FnReadRow(const std::string& Comando, const std::vector<Parametro>& Parametros,
                            Linha& Primeira) {
    try {
        if (!FnConectaZQuery()) return false;
        bool achou = false;
        const bool ok = ZConnection1->consulta(Comando, Parametros, [&](const Linha& l) {
            Primeira = l;
            achou = true;
            return false;
        });
        return ok && achou;
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------- reads

std::int32_t TBancoDados::FnReadInt(const std::string& Tabela, const std::string& Coluna, std::int32_t ID,
                                    TCriptoFlags Flags) {
    // Table and column are enciphered each by its own flag, while `id` stays plain, as
    // FnCreateTable makes it. Zero is returned for a missing row or a failure as well as for a
    // stored zero.
    Celula c;
    const std::string sql = "SELECT " + FnNome(Coluna, Flags & CPTCOLUNA) + " FROM " +
                            FnNome(Tabela, Flags & CPTTABELA) + " WHERE `id`=?";
    return primeiraCelula(sql, {Parametro::Int(ID)}, c) ? static_cast<std::int32_t>(c.asInt()) : 0;
}

std::int32_t TBancoDados::FnReadInt(const std::string& Tabela, const std::string& Coluna,
                                    const std::string& Condicao, TCriptoFlags Flags) {
    // Condicao enters the statement as written: the flags do not reach the names and values inside
    // it, so the caller must supply them already quoted and enciphered as the table holds them.
    Celula c;
    const std::string sql = "SELECT " + FnNome(Coluna, Flags & CPTCOLUNA) + " FROM " +
                            FnNome(Tabela, Flags & CPTTABELA) + " WHERE " + Condicao;
    return primeiraCelula(sql, {}, c) ? static_cast<std::int32_t>(c.asInt()) : 0;
}

double TBancoDados::FnReadDouble(const std::string& Tabela, const std::string& Coluna, std::int32_t ID,
                                 TCriptoFlags Flags) {
    Celula c;
    const std::string sql = "SELECT " + FnNome(Coluna, Flags & CPTCOLUNA) + " FROM " +
                            FnNome(Tabela, Flags & CPTTABELA) + " WHERE `id`=?";
    return primeiraCelula(sql, {Parametro::Int(ID)}, c) ? c.asDouble() : 0.0;
}

bool TBancoDados::FnReadBoolean(const std::string& Tabela, const std::string& Coluna, std::int32_t ID,
                                TCriptoFlags Flags) {
    return FnReadInt(Tabela, Coluna, ID, Flags) > 0;
}

double TBancoDados::FnReadDateTime(const std::string& Tabela, const std::string& Coluna, std::int32_t ID,
                                   TCriptoFlags Flags) {
    Celula c;
    const std::string sql = "SELECT " + FnNome(Coluna, Flags & CPTCOLUNA) + " FROM " +
                            FnNome(Tabela, Flags & CPTTABELA) + " WHERE `id`=?";
    // An absent date counts as today rather than as day zero, and a failed read does too. The
    // daily backup depends on this.
    if (!primeiraCelula(sql, {Parametro::Int(ID)}, c) || c.nulo()) return FnToday();
    return FnSQLToDateTime(c.asText());
}

std::string TBancoDados::FnReadString(const std::string& Tabela, const std::string& Coluna, std::int32_t ID,
                                      TCriptoFlags Flags) {
    Celula c;
    const std::string sql = "SELECT " + FnNome(Coluna, Flags & CPTCOLUNA) + " FROM " +
                            FnNome(Tabela, Flags & CPTTABELA) + " WHERE `id`=?";
    if (!primeiraCelula(sql, {Parametro::Int(ID)}, c)) return {};
    // Only the string reads look at CPTVALOR; the numeric and date reads take the cell as it is
    // stored.
    return (Flags & CPTVALOR) ? FnDecriptografia(c.asText(), sChaveCript) : c.asText();
}

std::string TBancoDados::FnReadString(const std::string& Tabela, const std::string& Coluna,
                                      const std::string& Condicao, TCriptoFlags Flags) {
    Celula c;
    const std::string sql = "SELECT " + FnNome(Coluna, Flags & CPTCOLUNA) + " FROM " +
                            FnNome(Tabela, Flags & CPTTABELA) + " WHERE " + Condicao;
    if (!primeiraCelula(sql, {}, c)) return {};
    return (Flags & CPTVALOR) ? FnDecriptografia(c.asText(), sChaveCript) : c.asText();
}

std::int32_t TBancoDados::FnReadCount(const std::string& Tabela, const std::string& Condicao, TCriptoFlags Flags) {
    Celula c;
    std::string sql = "SELECT COUNT(*) FROM " + FnNome(Tabela, Flags & CPTTABELA);
    if (!Condicao.empty()) sql += " WHERE " + Condicao;
    return primeiraCelula(sql, {}, c) ? static_cast<std::int32_t>(c.asInt()) : 0;
}

// Returns how many rows have this id, 0 or 1 for a primary key. With BDCREATE a missing row is
// inserted and counted again, so the result shows whether the insertion worked.
std::int32_t TBancoDados::FnReadIfId(const std::string& Tabela, std::int32_t ID, TBancosDadosId IdFlags,
                                     TCriptoFlags Flags) {
    const std::string sql = "SELECT COUNT(*) FROM " + FnNome(Tabela, Flags & CPTTABELA) + " WHERE `id`=?";
    auto conta = [&]() -> std::int32_t {
        Celula c;
        return primeiraCelula(sql, {Parametro::Int(ID)}, c) ? static_cast<std::int32_t>(c.asInt()) : 0;
    };
    std::int32_t n = conta();
    if (n == 0 && (IdFlags & BDCREATE)) {
        // FnInsertNew with an id calls back here, but with IdFlags 0, so the two methods do not
        // call each other without end.
        FnInsertNew(Tabela, "", {}, ID, Flags);
        n = conta();
    }
    return n;
}

// Finds the id of the row whose columns equal all the values; "Nome|Tipo" gives (`Nome`=?) AND
// (`Tipo`=?). Zero means that none was found or made.
std::int32_t TBancoDados::FnReadId(const std::string& Tabela, const std::string& Colunas,
                                   const std::vector<std::string>& Valores, TBancosDadosId IdFlags,
                                   TCriptoFlags CriptFlags) {
    std::string cond;
    std::vector<Parametro> params;
    const int n = itens(Colunas);
    for (int i = 0; i < n; ++i) {
        const std::string col = FnSplit(Colunas, i);
        if (col.empty()) break;
        const std::string valor = i < static_cast<int>(Valores.size()) ? Valores[static_cast<std::size_t>(i)] : "";
        if (!cond.empty()) cond += " AND ";
        cond += "(" + FnNome(col, CriptFlags & CPTCOLUNA) + "=?)";
        std::int64_t v = 0;
        // A whole number is bound as an integer and left plain even with CPTVALOR. FnInsertNew
        // applies the same test, and the two must stay alike, or a row inserted here would not be
        // found again.
        if (leInteiro(valor, v))
            params.push_back(Parametro::Int(v));
        else
            params.push_back(valorTexto(valor, CriptFlags & CPTVALOR));
    }
    if (cond.empty()) return 0;
    const std::string sql = "SELECT `id` FROM " + FnNome(Tabela, CriptFlags & CPTTABELA) + " WHERE " + cond;
    Celula c;
    if (primeiraCelula(sql, params, c)) return static_cast<std::int32_t>(c.asInt());
    // The new row is found by repeating the query instead of asking for the last id, which works
    // the same on both engines.
    if ((IdFlags & BDCREATE) && FnInsertNew(Tabela, Colunas, Valores, CriptFlags) && primeiraCelula(sql, params, c))
        return static_cast<std::int32_t>(c.asInt());
    return 0;
}

// ---------------------------------------------------------------- writes

std::int32_t TBancoDados::FnNewBlankId(const std::string& Tabela, TCriptoFlags Flags) {
    // DEFAULT VALUES is SQLite's syntax, so with another engine nothing is inserted. Zero stands
    // for no row, and the write methods taking an id refuse it.
    if (!(BDFlags & BDSQLITE)) return 0;
    if (!executa("INSERT INTO " + FnNome(Tabela, Flags & CPTTABELA) + " DEFAULT VALUES", {})) return 0;
    // A row the caller's id cannot name is no new row for it: its record
    // would be saved blank, or over another.
    const std::int64_t id = ZConnection1->ultimoId();
    return id > 0 && id <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(id) : 0;
}

bool TBancoDados::FnWriteInt(const std::string& Tabela, const std::string& Coluna, std::int32_t ID,
                             std::int32_t IValor, TCriptoFlags Flags) {
    // Zero is what the id lookups return for no row, so a failed lookup passed on to a write ends
    // here without touching the table.
    if (ID == 0) return false;
    return FnWriteInt(Tabela, Coluna, "id=" + std::to_string(ID), IValor, Flags);
}

bool TBancoDados::FnWriteInt(const std::string& Tabela, const std::string& Coluna, const std::string& Condition,
                             std::int32_t IValor, TCriptoFlags Flags) {
    return executa("UPDATE " + FnNome(Tabela, Flags & CPTTABELA) + " SET " + FnNome(Coluna, Flags & CPTCOLUNA) +
                       "=? WHERE " + Condition,
                   {Parametro::Int(IValor)});
}

bool TBancoDados::FnWriteString(const std::string& Tabela, const std::string& Coluna, std::int32_t ID,
                                const std::string& Valor, TCriptoFlags Flags) {
    if (ID == 0) return false;
    // Value and id are bound as parameters, so quotes in the text need no escaping; only the names
    // are put into the statement itself.
    return executa("UPDATE " + FnNome(Tabela, Flags & CPTTABELA) + " SET " + FnNome(Coluna, Flags & CPTCOLUNA) +
                       "=? WHERE `id`=?",
                   {valorTexto(Valor, Flags & CPTVALOR), Parametro::Int(ID)});
}

bool TBancoDados::FnWriteDate(const std::string& Tabela, const std::string& Coluna, std::int32_t ID, double DValor,
                              TCriptoFlags Flags) {
    if (ID == 0) return false;
    return executa("UPDATE " + FnNome(Tabela, Flags & CPTTABELA) + " SET " + FnNome(Coluna, Flags & CPTCOLUNA) +
                       "=? WHERE `id`=?",
                   {Parametro::Text(FnDateToSQL(DValor)), Parametro::Int(ID)});
}

bool TBancoDados::FnWriteDateTime(const std::string& Tabela, const std::string& Coluna, std::int32_t ID,
                                  double DValor, TCriptoFlags Flags) {
    if (ID == 0) return false;
    return executa("UPDATE " + FnNome(Tabela, Flags & CPTTABELA) + " SET " + FnNome(Coluna, Flags & CPTCOLUNA) +
                       "=? WHERE `id`=?",
                   {Parametro::Text(FnDateTimeToSQL(DValor)), Parametro::Int(ID)});
}

// Pairs names and types by position: "Versao|Tipo" with "INTEGER|STRING" gives `Versao`
// INTEGER,`Tipo` STRING. The `id` column is added by itself and must not be listed, and at least
// one name is needed for a valid statement. A table that already exists keeps its columns as they
// are.
bool TBancoDados::FnCreateTable(const std::string& Tabela, const std::string& Colunas,
                                const std::string& TipoColunas, TCriptoFlags Flags) {
    std::string lista;
    const int n = itens(Colunas);
    for (int i = 0; i < n; ++i) {
        const std::string col = FnSplit(Colunas, i);
        if (col.empty()) continue;
        if (!lista.empty()) lista += ",";
        // SQLite gives a column declared STRING numeric affinity, not text affinity, so digits
        // stored in it as text become a number. This is the case valorTexto guards against with
        // blobs.
        lista += FnNome(col, Flags & CPTCOLUNA) + " " + FnSplit(TipoColunas, i);
    }
    const std::string tabela = FnNome(Tabela, Flags & CPTTABELA);
    std::string sql;
    if (BDFlags & BDSQLITE)
        sql = "CREATE TABLE IF NOT EXISTS " + tabela + " (`id` INTEGER PRIMARY KEY AUTOINCREMENT, " + lista + ");";
    else if (BDFlags & BDMYSQL)
        sql = "CREATE TABLE IF NOT EXISTS " + tabela + " (`id` mediumint(1) NOT NULL AUTO_INCREMENT, " + lista +
              ", PRIMARY KEY (`id`)) ENGINE=MyISAM  DEFAULT CHARSET=utf8 AUTO_INCREMENT=1;";
    else
        return false;
    return executa(sql, {});
}

bool TBancoDados::FnInsertNew(const std::string& Tabela, const std::string& Colunas,
                              const std::vector<std::string>& Valores, TCriptoFlags Flags) {
    std::string nomes, marcas;
    std::vector<Parametro> params;
    const int n = itens(Colunas);
    for (int i = 0; i < n; ++i) {
        const std::string col = FnSplit(Colunas, i);
        if (col.empty()) continue;
        // A column without a matching value gets the empty string, not null. Position i counts
        // skipped empty names too, so values stay beside their columns.
        const std::string valor = i < static_cast<int>(Valores.size()) ? Valores[static_cast<std::size_t>(i)] : "";
        if (!nomes.empty()) {
            nomes += ",";
            marcas += ",";
        }
        // `id` keeps its plain name even when columns are enciphered, because the other statements
        // look rows up by that name.
        nomes += FnNome(col, (Flags & CPTCOLUNA) && col != "id");
        marcas += "?";
        std::int64_t v = 0;
        if (leInteiro(valor, v))
            params.push_back(Parametro::Int(v));
        else
            params.push_back(valorTexto(valor, Flags & CPTVALOR));
    }
    if (params.empty()) return false;
    return executa("INSERT INTO " + FnNome(Tabela, Flags & CPTTABELA) + " (" + nomes + ") VALUES (" + marcas + ")",
                   params);
}

bool TBancoDados::FnInsertNew(const std::string& Tabela, const std::string& Colunas,
                              const std::vector<std::string>& Valores, std::int32_t ID, TCriptoFlags Flags) {
    // A row that already has this id counts as success and stays unchanged; the given values are
    // not written to it.
    if (FnReadIfId(Tabela, ID, 0, Flags) > 0) return true;
    std::vector<std::string> valores;
    valores.reserve(Valores.size() + 1);
    valores.push_back(std::to_string(ID));
    // Items beyond the column list are kept in step with their columns.
    const int n = itens(Colunas);
    // The id is put in front of both lists: for id 1, "Versao|Tipo" with 1 and Arquivo becomes
    // "id|Versao|Tipo" with 1, 1 and Arquivo. With no columns one spare empty value is added,
    // which the other overload does not reach because its list is only "id".
    for (int i = 0; i < n; ++i)
        valores.push_back(i < static_cast<int>(Valores.size()) ? Valores[static_cast<std::size_t>(i)] : "");
    return FnInsertNew(Tabela, Colunas.empty() ? std::string("id") : "id|" + Colunas, valores, Flags);
}

bool TBancoDados::FnUpdate(const std::string& Tabela, const std::string& Colunas, const std::vector<TValor>& Valores,
                           const std::string& CriptoValor, std::int32_t ID, TCriptoFlags Flags) {
    // The statement depends only on the names and flags: a save rewrites many
    // rows of the same table, so its text is built once.
    const std::string chave = std::to_string(Flags) + '\x1f' + Tabela + '\x1f' + Colunas;
    auto it = sqlUpdate_.find(chave);
    if (it == sqlUpdate_.end()) {
        Atualizacao a;
        std::string sets;
        const int n = itens(Colunas);
        for (int i = 0; i < n; ++i) {
            const std::string col = FnSplit(Colunas, i);
            if (col.empty()) continue;
            if (!sets.empty()) sets += ",";
            sets += FnNome(col, (Flags & CPTCOLUNA) && col != "id") + "=?";
            // The original positions are kept because empty names are skipped: "a||b" yields
            // indices 0 and 2, so the second placeholder takes the third value.
            a.indices.push_back(i);
        }
        if (sets.empty()) return false;
        a.sql = "UPDATE " + FnNome(Tabela, Flags & CPTTABELA) + " SET " + sets + " WHERE `id`=?";
        it = sqlUpdate_.emplace(chave, std::move(a)).first;
    }
    std::vector<Parametro> params;
    params.reserve(it->second.indices.size() + 1);
    const bool listaCifra = !CriptoValor.empty();
    for (const int i : it->second.indices) {
        // For a missing value the reference is bound to a temporary, which the language keeps
        // alive until the end of this pass of the loop.
        const TValor& valor = i < static_cast<int>(Valores.size()) ? Valores[static_cast<std::size_t>(i)] : TValor{};
        // A raw value is not enciphered, whatever the flags say, and becomes an integer if it
        // reads as one. Other values keep their text form.
        if (valor.Bruto) {
            std::int64_t v = 0;
            params.push_back(leInteiro(valor.Valor, v) ? Parametro::Int(v) : Parametro::Text(valor.Valor));
        } else {
            // CriptoValor can exempt single columns: "1|0|1" leaves the second plain. An empty
            // list exempts none, and without CPTVALOR nothing is enciphered.
            const bool cifrar = (Flags & CPTVALOR) && (!listaCifra || FnSplit(CriptoValor, i) != "0");
            Parametro p = valorTexto(valor.Valor, cifrar);
            // A plain text that looks like a number must read back as typed too.
            if (!cifrar && (BDFlags & BDSQLITE) && pareceNumero(p.texto)) p.tipo = Parametro::Tipo::Blob;
            params.push_back(std::move(p));
        }
    }
    // The id belongs to the last placeholder, the one in the WHERE clause, so it must be added
    // after all the values.
    params.push_back(Parametro::Int(ID));
    return executa(it->second.sql, params);
}

bool TBancoDados::FnDelete(const std::string& Tabela, std::int32_t ID, TCriptoFlags Flags) {
    if (ID == 0) return false;
    return executa("DELETE FROM " + FnNome(Tabela, Flags & CPTTABELA) + " WHERE `id`=?", {Parametro::Int(ID)});
}

// ---------------------------------------------------------------- whole tables

bool TBancoDados::FnReadRows(const std::string& Tabela, const std::string& Colunas, TCriptoFlags Flags,
                             const LinhaFn& Fn, bool Decrescente) {
    // Passes each row to Fn with the id in cell 0 and listed column i in cell i + 1, whether or
    // not the table has that column. Values arrive as stored, since CPTVALOR is not applied here,
    // and Fn has to decipher them itself.
    try {
        if (!FnConectaZQuery()) return false;
        const std::string tabela = FnNome(Tabela, Flags & CPTTABELA);
        // Which of the listed columns the table has: old files may have fewer.
        std::vector<std::string> existentes;
        if (BDFlags & BDSQLITE) {
            if (!ZConnection1->consulta("SELECT name FROM pragma_table_info(?)",
                                        {Parametro::Text(tabela.substr(1, tabela.size() - 2))},
                                        [&](const Linha& l) {
                                            existentes.push_back(l[0].asText());
                                            return true;
                                        }))
                return false;
            // A table without columns does not exist, which is reported as failure rather than as
            // an empty table.
            if (existentes.empty()) return false;
        }
        auto existe = [&](const std::string& nome) {
            if (!(BDFlags & BDSQLITE)) return true;
            for (const auto& e : existentes)
                if (e == nome) return true;
            return false;
        };
        const int n = itens(Colunas);
        std::string select = "SELECT `id`";
        std::vector<int> posicao;  // column index in the result, or -1
        int proxima = 1;
        for (int i = 0; i < n; ++i) {
            const std::string col = FnSplit(Colunas, i);
            // The file lists its columns under their enciphered names, so the comparison needs
            // that form, without the quotes FnNome adds.
            const std::string nome = (Flags & CPTCOLUNA) ? FnCriptografia(col, sChaveCript) : col;
            if (!col.empty() && existe(nome)) {
                select += "," + FnNome(col, Flags & CPTCOLUNA);
                // If the table lacks b, the list "a|b|c" selects id, a and c, and the positions
                // become 1, -1, 2. Cell 2 of the row given to Fn is then an empty cell, and c
                // still arrives in cell 3.
                posicao.push_back(proxima++);
            } else {
                posicao.push_back(-1);
            }
        }
        select += " FROM " + tabela + (Decrescente ? " ORDER BY `id` DESC" : " ORDER BY `id`");
        // A table with every listed column gives its rows as they come.
        bool todas = true;
        for (int i = 0; i < n; ++i) todas = todas && posicao[static_cast<std::size_t>(i)] == i + 1;
        if (todas) return ZConnection1->consulta(select, {}, Fn);
        // One row buffer serves the whole result, so Fn must copy what it wants to keep beyond its
        // call.
        Linha saida(static_cast<std::size_t>(n) + 1);
        return ZConnection1->consulta(select, {}, [&](const Linha& l) {
            saida[0] = l[0];
            for (int i = 0; i < n; ++i) {
                const int p = posicao[static_cast<std::size_t>(i)];
                if (p < 0)
                    saida[static_cast<std::size_t>(i) + 1] = Celula{};
                else
                    saida[static_cast<std::size_t>(i) + 1] = l[static_cast<std::size_t>(p)];
            }
            return Fn(saida);
        });
    } catch (...) {
        return false;
    }
}

// Gives a second object with its own connection to the same SQLite database, or null for another
// engine or on failure. It bypasses the public constructor, so no file is created, replaced or
// backed up again.
std::unique_ptr<TBancoDados> TBancoDados::FnLeitor() {
    try {
        if (!(BDFlags & BDSQLITE) || !FnConectaZQuery()) return nullptr;
        std::unique_ptr<Motor> conexao = ZConnection1->leitor();
        if (!conexao) return nullptr;
        std::unique_ptr<TBancoDados> leitor(new TBancoDados());
        leitor->ZConnection1 = std::move(conexao);
        leitor->BDFlags = BDFlags;
        leitor->sStandardSQLiteFile = sStandardSQLiteFile;
        leitor->Connection = true;
        // The reader needs the same key, or enciphered names would not match the tables. Its
        // caches of names and statements start empty and are its own.
        leitor->sChaveCript = sChaveCript;
        return leitor;
    } catch (...) {
        return nullptr;
    }
}

bool TBancoDados::FnBeginTransaction() {
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so a competing writer shows up here as
    // false instead of at a later write. SQLite does not nest transactions: a second begin before
    // FnCommit or FnRollback fails.
    return executa((BDFlags & BDSQLITE) ? "BEGIN IMMEDIATE" : "START TRANSACTION", {});
}

bool TBancoDados::FnCommit() { return executa("COMMIT", {}); }

bool TBancoDados::FnRollback() { return executa("ROLLBACK", {}); }

}  // namespace korvanta
