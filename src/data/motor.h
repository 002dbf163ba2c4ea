// Database engines behind the access object: an SQLite file or a MySQL/MariaDB
// server, each running SQL text with bound parameters.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvanta {

// A value bound to a statement parameter.
struct Parametro {
    enum class Tipo { Inteiro, Texto, Blob };
    Tipo tipo = Tipo::Texto;
    std::int64_t inteiro = 0;
    std::string texto;

    static Parametro Int(std::int64_t v) { return {Tipo::Inteiro, v, {}}; }
    static Parametro Text(std::string v) { return {Tipo::Texto, 0, std::move(v)}; }
    static Parametro Blob(std::string v) { return {Tipo::Blob, 0, std::move(v)}; }
};

// One value read from a row.
struct Celula {
    enum class Tipo { Nulo, Inteiro, Real, Texto };
    Tipo tipo = Tipo::Nulo;
    std::int64_t inteiro = 0;
    double real = 0;
    std::string texto;  // the bytes of a text (or blob) value

    bool nulo() const { return tipo == Tipo::Nulo; }
    std::int64_t asInt() const;
    double asDouble() const;
    // The value as text, whatever its type; numbers in the engine's own form.
    std::string asText() const;
};

using Linha = std::vector<Celula>;
// Called for each row; returning false stops the query.
using LinhaFn = std::function<bool(const Linha&)>;

class Motor {
public:
    virtual ~Motor() = default;
    virtual bool conectado() const = 0;
    virtual bool conecta() = 0;
    virtual void desconecta() = 0;
    // Whether the server still answers; reconnects on demand where that applies.
    virtual bool ping() { return conectado(); }
    virtual bool executa(const std::string& sql, const std::vector<Parametro>& params) = 0;
    virtual bool consulta(const std::string& sql, const std::vector<Parametro>& params, const LinhaFn& fn) = 0;
    virtual std::int64_t ultimoId() = 0;
    // Another connection to the same database that only reads, for reading on
    // another thread at the same time; null where there is none to be had.
    virtual std::unique_ptr<Motor> leitor() { return nullptr; }
    // What made a statement of this connection fail since it was opened: the
    // file held by another writer past the wait, or a file that is not (or no
    // longer) a sound database.
    virtual bool viuOcupado() const { return false; }
    virtual bool viuDanificado() const { return false; }
};

std::unique_ptr<Motor> criaMotorSQLite(const std::string& path, bool readOnly);

struct ParametrosMySQL {
    std::string host, database, user, password;
    unsigned port = 3306;
    unsigned connectTimeoutSeconds = 5;
    unsigned readWriteTimeoutSeconds = 10;
    // TLS with the server's certificate and host name verified; the connection
    // fails when the server offers no TLS or the certificate does not verify.
    bool tls = false;
    std::string caFile;  // PEM file of the trusted authority; empty: the system's
};
std::unique_ptr<Motor> criaMotorMySQL(const ParametrosMySQL& p);

// Whether the SQLite engine would turn this text into a number when storing it
// in a column of numeric affinity (so it must be stored another way to read back
// unchanged).
bool pareceNumero(const std::string& s);

}  // namespace korvanta
