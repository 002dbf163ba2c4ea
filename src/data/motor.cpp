/*
 * Runs SQL text with bound parameters on two engines behind one interface. The SQLite class keeps
 * its prepared statements and reads each value in its stored type, while the MySQL class prepares
 * and closes a statement per call and reads every non-null value as text; the cell conversions let
 * callers treat both alike. A connection has to be made first, since statements on a closed one
 * just return false. Queries fill a single row object over and over and pass it to the callback,
 * which must copy whatever it wants to keep. Failures come back as false or null.
 */
#include "motor.h"

#include <mysql.h>
#include <sqlite3.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace korvanta {

// A real is cut towards zero, so 2.9 gives 2 and -2.9 gives -2. Text is read up to the first
// character that does not fit: "12abc" gives 12, "abc" and empty text give 0, and a number beyond
// 64 bits stops at the nearest limit.
std::int64_t Celula::asInt() const {
    switch (tipo) {
    case Tipo::Nulo: return 0;
    case Tipo::Inteiro: return inteiro;
    case Tipo::Real: return static_cast<std::int64_t>(real);
    case Tipo::Texto: return std::strtoll(texto.c_str(), nullptr, 10);
    }
    return 0;
}

// Integers beyond 2^53 may lose their last digits here; asInt keeps them exact. Text without a
// leading number gives 0, the same as null, so callers that must tell them apart ask nulo() first.
double Celula::asDouble() const {
    switch (tipo) {
    case Tipo::Nulo: return 0;
    case Tipo::Inteiro: return static_cast<double>(inteiro);
    case Tipo::Real: return real;
    case Tipo::Texto: return std::strtod(texto.c_str(), nullptr);
    }
    return 0;
}

std::string Celula::asText() const {
    switch (tipo) {
    case Tipo::Nulo: return {};
    case Tipo::Inteiro: return std::to_string(inteiro);
    case Tipo::Real: {
        // As the engine writes a real: 15 significant digits, ".0" on whole numbers.
        char buf[64];
        // to_chars ignores the locale, so the decimal point is always '.'. Fifteen digits hide
        // binary rounding: 0.1 + 0.2 comes out as "0.3".
        const auto res = std::to_chars(buf, buf + sizeof buf, real, std::chars_format::general, 15);
        std::string t(buf, res.ptr);
        // 3.0 is written as "3" and becomes "3.0", so it still reads as a real. The letters keep
        // the suffix off "1e+20", "inf" and "nan".
        if (t.find_first_of(".eni") == std::string::npos) t += ".0";
        return t;
    }
    case Tipo::Texto: return texto;
    }
    return {};
}

// Walks the text once: blanks, a sign, digits with an optional point, an optional exponent,
// blanks. " 12 ", "-.5" and "1e5" pass; "", "0x10" and "1e" do not. The character tests are
// written out so that no locale can change them.
bool pareceNumero(const std::string& s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    auto space = [&](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    auto digit = [&](char c) { return c >= '0' && c <= '9'; };
    while (i < n && space(s[i])) ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false;
    while (i < n && digit(s[i])) { ++i; digits = true; }
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && digit(s[i])) { ++i; digits = true; }
    }
    // One digit on either side of the point is enough: "5." and ".5" go on, while "." and "+" stop
    // here.
    if (!digits) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        bool expDigits = false;
        while (i < n && digit(s[i])) { ++i; expDigits = true; }
        if (!expDigits) return false;
    }
    while (i < n && space(s[i])) ++i;
    // Anything left over, as the "a" in "12a", makes the whole text no number.
    return i == n;
}

namespace {

// ---------------------------------------------------------------- SQLite

class MotorSQLite final : public Motor {
public:
    MotorSQLite(std::string path, bool readOnly) : path_(std::move(path)), readOnly_(readOnly) {}
    ~MotorSQLite() override { desconecta(); }

    bool conectado() const override { return db_ != nullptr; }

    bool conecta() override {
        if (db_) return true;
        // No engine lock around every call: a connection, like the access
        // object that holds it and its statement cache, is used by one
        // thread at a time.
        const int flags = (readOnly_ ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) |
                          SQLITE_OPEN_NOMUTEX;
        sqlite3* db = nullptr;
        // The engine usually hands back a handle even when opening fails, so it is closed on that
        // path too; closing null does nothing. db_ is set only after success, which keeps
        // conectado() truthful.
        if (sqlite3_open_v2(path_.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return false;
        }
        // A statement that meets another connection's lock keeps trying for up to two seconds
        // before it fails as busy.
        sqlite3_busy_timeout(db, 2000);
        db_ = db;
        return true;
    }

    void desconecta() override {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones and would leave it open.
        for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
        cache_.clear();
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    bool executa(const std::string& sql, const std::vector<Parametro>& params) override {
        sqlite3_stmt* st = prepara(sql, params);
        if (!st) return false;
        int rc;
        // Rows are stepped over and dropped, so a statement that returns some still runs to its
        // end.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        nota(rc);
        // Resetting ends the statement's hold on the database and readies the cached copy for its
        // next use. The result was taken from the step before, so the reset's own code is not
        // needed.
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    }

    bool consulta(const std::string& sql, const std::vector<Parametro>& params, const LinhaFn& fn) override {
        sqlite3_stmt* st = prepara(sql, params);
        if (!st) return false;
        const int cols = sqlite3_column_count(st);
        // One row serves the whole query and le overwrites its cells. The callback must not run
        // the same SQL text on this connection, because prepara would hand it the very statement
        // being stepped here.
        Linha linha(static_cast<std::size_t>(cols));
        int rc;
        bool ok = true;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int c = 0; c < cols; ++c) le(st, c, linha[static_cast<std::size_t>(c)]);
            if (!fn(linha)) break;
        }
        // A callback that stops early leaves rc at SQLITE_ROW, which counts as success; only an
        // engine error makes the query fail. Rows already delivered before such an error stay
        // delivered.
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) ok = false;
        nota(rc);
        sqlite3_reset(st);
        return ok;
    }

    std::int64_t ultimoId() override { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

    // By the name the engine resolved, so a relative path or a working folder
    // changed since never leads to another file. Not while a transaction is
    // open: the other connection would not see its changes. Nor when that
    // name no longer leads to this connection's file once the other has
    // opened it (another file was renamed over it): the two would read
    // different projects.
    std::unique_ptr<Motor> leitor() override {
        // Autocommit is off exactly while an explicit transaction is open.
        if (!db_ || !sqlite3_get_autocommit(db_)) return nullptr;
        const char* nome = sqlite3_db_filename(db_, "main");
        // In-memory and temporary databases have no file name, and a second connection could not
        // reach them.
        if (!nome || !*nome) return nullptr;
        auto outro = std::make_unique<MotorSQLite>(nome, true);
        if (!outro->conecta()) return nullptr;
        // Starts as "moved", so a reader is given out only when the file layer answers and says
        // otherwise.
        int movido = 1;
        if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &movido) != SQLITE_OK || movido) return nullptr;
        return outro;
    }

    bool viuOcupado() const override { return ocupado_; }
    bool viuDanificado() const override { return danificado_; }

private:
    void nota(int rc) {
        // Extended result codes carry the primary one in their low byte: 517, a kind of busy,
        // masks to 5, SQLITE_BUSY. The flags are only ever set here, never cleared, so they
        // outlast later successful statements.
        switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: ocupado_ = true; break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: danificado_ = true; break;
        default: break;
        }
    }

    // Through the column's value, which the engine hands over once: each
    // call by column takes and checks the statement again. The connection is
    // used by one thread at a time, so the value is read as the column would be.
    static void le(sqlite3_stmt* st, int c, Celula& cel) {
        sqlite3_value* v = sqlite3_column_value(st, c);
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            cel.tipo = Celula::Tipo::Nulo;
            cel.inteiro = 0;
            cel.real = 0;
            cel.texto.clear();
            return;
        case SQLITE_INTEGER:
            cel.tipo = Celula::Tipo::Inteiro;
            cel.inteiro = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            cel.tipo = Celula::Tipo::Real;
            cel.real = sqlite3_value_double(v);
            break;
        default: {  // text, and blobs, which hold texts that must not turn into numbers
            cel.tipo = Celula::Tipo::Texto;
            // The text is asked for before its size, since asking may convert the value to UTF-8
            // and change its byte count. Passing the size keeps zero bytes inside the text; a null
            // pointer gives empty text.
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            const int n = sqlite3_value_bytes(v);
            cel.texto.assign(p ? p : "", p ? static_cast<std::size_t>(n) : 0);
            return;
        }
        }
        // Drops the text an earlier row left in the reused cell. The number field of the other
        // type may still hold an old value, so readers must go by tipo.
        cel.texto.clear();
    }

    // Prepared statements are kept per SQL text for the life of the connection.
    sqlite3_stmt* prepara(const std::string& sql, const std::vector<Parametro>& params) {
        if (!db_) return nullptr;
        sqlite3_stmt* st = nullptr;
        if (auto it = cache_.find(sql); it != cache_.end()) {
            st = it->second;
        } else {
            // SQL that is empty or only a comment prepares without error but yields no statement,
            // and is treated as a failure too.
            if (const int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
                rc != SQLITE_OK || !st) {
                nota(rc);
                sqlite3_finalize(st);
                return nullptr;
            }
            // Emptying the cache bounds it when SQL texts vary without end. With 257 held, the
            // next new text finalizes them all and is then stored alone; it was not in the map
            // yet, so it survives. No cached statement may be in mid-step at that moment.
            if (cache_.size() > 256) {
                for (auto& [s, old] : cache_) sqlite3_finalize(old);
                cache_.clear();
            }
            cache_.emplace(sql, st);
        }
        // A reset keeps the old bindings, so values of the previous run are removed here.
        sqlite3_clear_bindings(st);
        // A parameter left unbound would silently count as NULL, so the counts must match exactly.
        if (sqlite3_bind_parameter_count(st) != static_cast<int>(params.size())) return nullptr;
        for (std::size_t i = 0; i < params.size(); ++i) {
            // Parameters are numbered from 1, the vector from 0.
            const int idx = static_cast<int>(i) + 1;
            const Parametro& p = params[i];
            int rc = SQLITE_OK;
            switch (p.tipo) {
            case Parametro::Tipo::Inteiro: rc = sqlite3_bind_int64(st, idx, p.inteiro); break;
            case Parametro::Tipo::Texto:
                // SQLITE_TRANSIENT makes the engine take its own copy, so the caller's strings
                // need not outlive this call.
                rc = sqlite3_bind_text(st, idx, p.texto.data(), static_cast<int>(p.texto.size()), SQLITE_TRANSIENT);
                break;
            // A blob is left alone by column affinity. Bound as text, "007" in a numeric column
            // would be stored as 7; bound as a blob it keeps its three bytes, and le reads it back
            // as text.
            case Parametro::Tipo::Blob:
                rc = sqlite3_bind_blob(st, idx, p.texto.data(), static_cast<int>(p.texto.size()), SQLITE_TRANSIENT);
                break;
            }
            if (rc != SQLITE_OK) return nullptr;
        }
        return st;
    }

    std::string path_;
    bool readOnly_;
    sqlite3* db_ = nullptr;
    // Owns its statements; desconecta and the overflow in prepara finalize them.
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
    bool ocupado_ = false;
    bool danificado_ = false;
};

// ---------------------------------------------------------------- MySQL

class MotorMySQL final : public Motor {
public:
    explicit MotorMySQL(ParametrosMySQL p) : p_(std::move(p)) {}
    ~MotorMySQL() override { desconecta(); }

    bool conectado() const override { return db_ != nullptr; }

    bool conecta() override {
        if (db_) return true;
        // Connections are made on worker threads too: the library is set up once.
        static const bool iniciada = mysql_library_init(0, nullptr, nullptr) == 0;
        // The static is initialized once even when several threads arrive together. A failure is
        // remembered as well, and every later attempt ends here.
        if (!iniciada) return false;
        MYSQL* db = mysql_init(nullptr);
        if (!db) return false;
        // A server that does not answer must not hold the program for minutes.
        const unsigned connectTimeout = p_.connectTimeoutSeconds;
        const unsigned rwTimeout = p_.readWriteTimeoutSeconds;
        // Forces TCP, as the client library may otherwise use a local socket for "localhost".
        const unsigned protocol = MYSQL_PROTOCOL_TCP;
        mysql_optionsv(db, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
        mysql_optionsv(db, MYSQL_OPT_READ_TIMEOUT, &rwTimeout);
        mysql_optionsv(db, MYSQL_OPT_WRITE_TIMEOUT, &rwTimeout);
        mysql_optionsv(db, MYSQL_OPT_PROTOCOL, &protocol);
        // Texts are UTF-8 and may hold four-byte characters, which the older "utf8" set of the
        // server cannot carry.
        mysql_optionsv(db, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        if (p_.tls) {
            const my_bool sim = 1;
            mysql_optionsv(db, MYSQL_OPT_SSL_ENFORCE, &sim);
            mysql_optionsv(db, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &sim);
            if (!p_.caFile.empty()) mysql_optionsv(db, MYSQL_OPT_SSL_CA, p_.caFile.c_str());
        }
        // With TLS asked for, a connection that ends up without a cipher is closed as a failure.
        // mysql_close also frees the handle when connecting failed.
        if (!mysql_real_connect(db, p_.host.c_str(), p_.user.c_str(), p_.password.c_str(), p_.database.c_str(),
                                p_.port, nullptr, 0) ||
            (p_.tls && !mysql_get_ssl_cipher(db))) {
            mysql_close(db);
            return false;
        }
        db_ = db;
        return true;
    }

    void desconecta() override {
        if (db_) mysql_close(db_);
        db_ = nullptr;
    }

    bool ping() override {
        if (db_ && mysql_ping(db_) == 0) return true;
        // The dead handle has to go first, because conecta returns at once while db_ is set. The
        // new connection is a new session: an open transaction or temporary tables of the old one
        // are gone.
        desconecta();
        return conecta() && mysql_ping(db_) == 0;
    }

    bool executa(const std::string& sql, const std::vector<Parametro>& params) override {
        return roda(sql, params, nullptr);
    }

    bool consulta(const std::string& sql, const std::vector<Parametro>& params, const LinhaFn& fn) override {
        return roda(sql, params, &fn);
    }

    std::int64_t ultimoId() override { return db_ ? static_cast<std::int64_t>(mysql_insert_id(db_)) : 0; }

private:
    // Closes the statement on every way out of roda, which also discards unread rows so that the
    // connection can take the next statement.
    struct Stmt {
        MYSQL_STMT* s;
        ~Stmt() {
            if (s) mysql_stmt_close(s);
        }
    };

    // Shared by executa and consulta; a null fn means that no rows are wanted.
    bool roda(const std::string& sql, const std::vector<Parametro>& params, const LinhaFn* fn) {
        if (!db_) return false;
        Stmt st{mysql_stmt_init(db_)};
        if (!st.s || mysql_stmt_prepare(st.s, sql.c_str(), sql.size()) != 0) return false;
        if (mysql_stmt_param_count(st.s) != params.size()) return false;
        std::vector<MYSQL_BIND> binds(params.size());
        // The binds point into these two vectors, so they get their full size now; growing them
        // later would leave dangling pointers.
        std::vector<long long> ints(params.size());
        std::vector<unsigned long> lengths(params.size());
        for (std::size_t i = 0; i < params.size(); ++i) {
            MYSQL_BIND& b = binds[i];
            std::memset(&b, 0, sizeof b);
            if (params[i].tipo == Parametro::Tipo::Inteiro) {
                ints[i] = params[i].inteiro;
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = &ints[i];
            } else {
                // Texts and blobs go the same way, with an explicit length, so zero bytes inside
                // them are kept.
                lengths[i] = params[i].texto.size();
                b.buffer_type = MYSQL_TYPE_STRING;
                b.buffer = const_cast<char*>(params[i].texto.data());
                b.buffer_length = lengths[i];
                b.length = &lengths[i];
            }
        }
        if (!binds.empty() && mysql_stmt_bind_param(st.s, binds.data()) != 0) return false;
        if (mysql_stmt_execute(st.s) != 0) return false;
        if (!fn) return true;

        MYSQL_RES* meta = mysql_stmt_result_metadata(st.s);
        // A statement without a result set fails as a query, though by now it has been executed.
        if (!meta) return false;
        const unsigned cols = mysql_num_fields(meta);
        mysql_free_result(meta);
        std::vector<MYSQL_BIND> out(cols);
        std::vector<unsigned long> outLen(cols);
        std::vector<my_bool> isNull(cols);
        for (unsigned c = 0; c < cols; ++c) {
            std::memset(&out[c], 0, sizeof out[c]);
            // No buffer is given, so a fetch reports only each value's length and whether it is
            // null. The bytes are fetched afterwards into a string of the right size, which avoids
            // guessing a maximum.
            out[c].buffer_type = MYSQL_TYPE_STRING;
            out[c].length = &outLen[c];
            out[c].is_null = &isNull[c];
        }
        if (cols && mysql_stmt_bind_result(st.s, out.data()) != 0) return false;
        Linha linha(cols);
        for (;;) {
            const int rc = mysql_stmt_fetch(st.s);
            if (rc == MYSQL_NO_DATA) break;
            // Truncation is expected with those empty buffers and is no error.
            if (rc != 0 && rc != MYSQL_DATA_TRUNCATED) return false;
            for (unsigned c = 0; c < cols; ++c) {
                Celula& cel = linha[c];
                if (isNull[c]) {
                    cel = Celula{};
                    continue;
                }
                // For an 8-byte value outLen is 8: the string gets 8 bytes, and the column fetch
                // fills them from offset 0. Empty values skip the fetch and stay non-null.
                cel.texto.assign(outLen[c], '\0');
                if (outLen[c] > 0) {
                    MYSQL_BIND b;
                    std::memset(&b, 0, sizeof b);
                    b.buffer_type = MYSQL_TYPE_STRING;
                    b.buffer = cel.texto.data();
                    b.buffer_length = outLen[c];
                    if (mysql_stmt_fetch_column(st.s, &b, c, 0) != 0) return false;
                }
                // The server sends every value as text; numbers are read from it.
                cel.tipo = Celula::Tipo::Texto;
            }
            if (!(*fn)(linha)) break;
        }
        return true;
    }

    ParametrosMySQL p_;
    MYSQL* db_ = nullptr;
};

}  // namespace

// Only builds the object; nothing is opened until conecta is called.
std::unique_ptr<Motor> criaMotorSQLite(const std::string& path, bool readOnly) {
    return std::make_unique<MotorSQLite>(path, readOnly);
}

std::unique_ptr<Motor> criaMotorMySQL(const ParametrosMySQL& p) { return std::make_unique<MotorMySQL>(p); }

}  // namespace korvanta
