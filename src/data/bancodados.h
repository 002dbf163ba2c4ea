// The database access object: one instance per open database (a project file,
// a configuration database, or the remote feedback server). Operations address
// rows by table, column and id, build their statements themselves with bound
// values, apply the field cipher to names and values as asked, and never throw:
// every failure gives a neutral result (false, 0, empty text, today).
#pragma once

#include "motor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvanta {

using TBancosDadosFlags = std::uint32_t;
enum : TBancosDadosFlags {
    BDMYSQL = 1,
    BDSQLITE = 2,
    BDREGRAVACAO = 4,
    BDDIARIO = 8,
    BDMODELO = 16,
    BDARQUIVONOVO = 32,
    BDARQUIVOEXISTENTE = 64,
};

using TCriptoFlags = std::uint32_t;
enum : TCriptoFlags {
    CPTVALOR = 1,
    CPTCOLUNA = 2,
    CPTTABELA = 4,
};

using TBancosDadosId = std::uint32_t;
enum : TBancosDadosId {
    BDCREATE = 1,
};

inline constexpr const char* PROTSQLITE = "sqlite-3";
inline constexpr const char* PROTSQLITEFILE = "sqlite3.dll";
inline constexpr const char* PROTMYSQL = "mysql";
inline constexpr const char* PROTMYSQLFILE = "libmysql.dll";

// A value item of an update: raw items hold numbers, booleans and dates already
// formatted as SQL texts; text items hold text.
struct TValor {
    std::string Valor;
    bool Bruto = false;
    static TValor Raw(std::string v) { return {std::move(v), true}; }
    static TValor Text(std::string v) { return {std::move(v), false}; }
};

class TBancoDados {
public:
    TBancoDados(const std::string& FileSQLite, const std::string& FolderSQLite, const std::string& HostnameMySQL,
                const std::string& DatabaseMySQL, const std::string& UserMySQL, const std::string& PasswordMySQL,
                const std::string& Crypt, bool Global, TBancosDadosFlags Flags);
    ~TBancoDados();
    TBancoDados(const TBancoDados&) = delete;
    TBancoDados& operator=(const TBancoDados&) = delete;

    // Connection and raw statements written by the caller from its own constants.
    bool FnConectaZQuery();
    bool FnExecute(const std::string& Comando);
    // Runs a query and keeps its rows; true when there is at least one. The
    // current row is read with QueryRow() and moved with QueryNext().
    bool FnOpen(const std::string& Comando);
    const Linha* QueryRow() const;
    bool QueryNext();
    void QueryClose();
    std::int32_t FnReadInt(const std::string& Comando);
    // The same with bound values: the statement holds a ? for each of them.
    bool FnExecute(const std::string& Comando, const std::vector<Parametro>& Parametros);
    // The first row of a query with bound values; false when it gave none or failed.
    bool FnReadRow(const std::string& Comando, const std::vector<Parametro>& Parametros, Linha& Primeira);

    std::int32_t FnReadInt(const std::string& Tabela, const std::string& Coluna, std::int32_t ID, TCriptoFlags Flags);
    std::int32_t FnReadInt(const std::string& Tabela, const std::string& Coluna, const std::string& Condicao,
                           TCriptoFlags Flags);
    double FnReadDouble(const std::string& Tabela, const std::string& Coluna, std::int32_t ID, TCriptoFlags Flags);
    bool FnReadBoolean(const std::string& Tabela, const std::string& Coluna, std::int32_t ID, TCriptoFlags Flags);
    double FnReadDateTime(const std::string& Tabela, const std::string& Coluna, std::int32_t ID, TCriptoFlags Flags);
    std::string FnReadString(const std::string& Tabela, const std::string& Coluna, std::int32_t ID,
                             TCriptoFlags Flags);
    std::string FnReadString(const std::string& Tabela, const std::string& Coluna, const std::string& Condicao,
                             TCriptoFlags Flags);
    std::int32_t FnReadCount(const std::string& Tabela, const std::string& Condicao, TCriptoFlags Flags);
    std::int32_t FnReadIfId(const std::string& Tabela, std::int32_t ID, TBancosDadosId IdFlags, TCriptoFlags Flags);
    std::int32_t FnReadId(const std::string& Tabela, const std::string& Colunas, const std::vector<std::string>& Valores,
                          TBancosDadosId IdFlags, TCriptoFlags CriptFlags);

    std::int32_t FnNewBlankId(const std::string& Tabela, TCriptoFlags Flags);
    bool FnWriteInt(const std::string& Tabela, const std::string& Coluna, std::int32_t ID, std::int32_t IValor,
                    TCriptoFlags Flags);
    bool FnWriteInt(const std::string& Tabela, const std::string& Coluna, const std::string& Condition,
                    std::int32_t IValor, TCriptoFlags Flags);
    bool FnWriteString(const std::string& Tabela, const std::string& Coluna, std::int32_t ID, const std::string& Valor,
                       TCriptoFlags Flags);
    bool FnWriteDate(const std::string& Tabela, const std::string& Coluna, std::int32_t ID, double DValor,
                     TCriptoFlags Flags);
    bool FnWriteDateTime(const std::string& Tabela, const std::string& Coluna, std::int32_t ID, double DValor,
                         TCriptoFlags Flags);
    bool FnCreateTable(const std::string& Tabela, const std::string& Colunas, const std::string& TipoColunas,
                       TCriptoFlags Flags);
    bool FnInsertNew(const std::string& Tabela, const std::string& Colunas, const std::vector<std::string>& Valores,
                     TCriptoFlags Flags);
    bool FnInsertNew(const std::string& Tabela, const std::string& Colunas, const std::vector<std::string>& Valores,
                     std::int32_t ID, TCriptoFlags Flags);
    bool FnUpdate(const std::string& Tabela, const std::string& Colunas, const std::vector<TValor>& Valores,
                  const std::string& CriptoValor, std::int32_t ID, TCriptoFlags Flags);
    bool FnDelete(const std::string& Tabela, std::int32_t ID, TCriptoFlags Flags);

    // Reads every row of a table in id order in one query, from the last id
    // down when `Decrescente`. The row handed to Fn holds `id` first, then one
    // cell per listed column; a column the table lacks comes back as a null
    // cell. Values are not deciphered. False when the table cannot be read.
    bool FnReadRows(const std::string& Tabela, const std::string& Colunas, TCriptoFlags Flags, const LinhaFn& Fn,
                    bool Decrescente = false);

    // A second access object on this SQLite file, read-only, with this one's
    // pass phrase, for reading on another thread while this one reads too.
    // Null when there is none: not SQLite, no connection to be had, inside
    // a transaction, or the file cannot be opened again.
    std::unique_ptr<TBancoDados> FnLeitor();

    // Whether a statement failed because another program held the file past
    // the wait, or because the file is not a sound database.
    bool FnOcupado() const { return ZConnection1 && ZConnection1->viuOcupado(); }
    bool FnDanificado() const { return ZConnection1 && ZConnection1->viuDanificado(); }

    // Groups the following statements so that they take effect together or not at all.
    bool FnBeginTransaction();
    bool FnCommit();
    bool FnRollback();

    // The name as it stands in statements: enciphered when asked, back-quoted.
    std::string FnNome(const std::string& Nome, bool Cifrado) const;

    std::unique_ptr<Motor> ZConnection1;
    TBancosDadosFlags BDFlags = 0;
    std::string sStandardSQLiteFile;
    bool Connection = false;
    std::string sChaveCript;

private:
    TBancoDados() = default;
    bool FnSQLiteFileManager(const std::string& Arquivo, TBancosDadosFlags Flags);
    bool FnMySQLFileManager(const std::string& Hostname, const std::string& Database, const std::string& User,
                            const std::string& Password);
    bool abre(const std::string& path, bool readOnly);
    bool primeiraCelula(const std::string& sql, const std::vector<Parametro>& params, Celula& out);
    bool executa(const std::string& sql, const std::vector<Parametro>& params);
    Parametro valorTexto(const std::string& v, bool cifrar) const;

    struct Consulta {
        std::vector<Linha> linhas;
        std::size_t atual = 0;
    };
    Consulta ZQuery;
    struct Atualizacao {
        std::string sql;
        std::vector<int> indices;  // list positions of the named columns
    };
    std::unordered_map<std::string, Atualizacao> sqlUpdate_;
    mutable std::unordered_map<std::string, std::string> nomes_;
    // Folder of the SQLite file being set up. Each object keeps its own, so
    // that objects made on other threads (background writes, remote sends)
    // never set up their files in another object's folder.
    std::string sDiretorioApp;
};

}  // namespace korvanta
