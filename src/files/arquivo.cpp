#include "arquivo.h"
#include "arrange.h"

#include "bancodados.h"
#include "dates.h"
#include "formatos.h"
#include "limites.h"
#include "model.h"
#include "paralelo.h"
#include "registros.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>
#include <random>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace korvanta {

namespace {

constexpr TCriptoFlags kTodos = CPTVALOR | CPTCOLUNA | CPTTABELA;
constexpr TCriptoFlags kNomes = CPTCOLUNA | CPTTABELA;
constexpr const char* kInteiro = "INTEGER DEFAULT (0)";
constexpr const char* kDataHora = "DATETIME DEFAULT (0)";
constexpr const char* kReal = "DOUBLE DEFAULT (0)";
constexpr const char* kTexto = "STRING";

template <class R>
using Coluna = TCampoRegistro<R>;

// A record's table as the file declares it: its columns and their declared
// types, each list joined as the database access object takes it.
template <class R>
struct Tabela {
    const char* nome;
    const std::vector<Coluna<R>>& colunas;
    std::string lista;  // "A|B|C"
    std::string tipos;
    std::vector<const Coluna<R>*> limitadas;  // the columns with bounds

    explicit Tabela(const TTabelaRegistro<R>& t) : nome(t.nome), colunas(t.campos) {
        for (const auto& col : colunas) {
            if (!lista.empty()) {
                lista += "|";
                tipos += "|";
            }
            lista += col.nome;
            switch (col.tipo) {
            case TTipoCampo::Inteiro: tipos += kInteiro; break;
            case TTipoCampo::DataHora: tipos += kDataHora; break;
            case TTipoCampo::Real: tipos += kReal; break;
            case TTipoCampo::Texto: tipos += kTexto; break;
            }
            if (col.faixa) limitadas.push_back(&col);
        }
    }
};

template <class R>
const Tabela<R>& tabela() {
    static const Tabela<R> t(FnTabelaRegistro<R>());
    return t;
}

// Calls f(table, array) for the five small tables, in file order.
template <class F>
void paraCadaTabelaPequena(TProjeto& p, F&& f) {
    f(tabela<TDadoDocumento>(), p.DadoDocumento);
    f(tabela<TDadoPagina>(), p.DadoPagina);
    f(tabela<TDadoCliente>(), p.DadoCliente);
    f(tabela<TDadoCronograma>(), p.DadoCronograma);
    f(tabela<TDadoUsuario>(), p.DadoUsuario);
}

// Calls f(table, array) for the seven tables in file order: the two large
// ones, symbols and segments, first.
template <class F>
void paraCadaTabela(TProjeto& p, F&& f) {
    f(tabela<TDadoObjeto>(), p.DadoObjeto);
    f(tabela<TDadoLink>(), p.DadoLink);
    paraCadaTabelaPequena(p, f);
}

// The first thing found in a file that this program never writes; reads on
// two threads may find one at the same time.
class Achado {
public:
    void anota(const std::string& tabela, const std::string& campo, const std::string& valor, std::int64_t id) {
        const std::lock_guard trava(m_);
        if (texto_.empty())
            texto_ = tabela + "." + campo + " = " + valor + (id != 0 ? " (id " + std::to_string(id) + ")" : "");
    }
    std::string texto() const {
        const std::lock_guard trava(m_);
        return texto_;
    }

private:
    mutable std::mutex m_;
    std::string texto_;
};

// Characters of a UTF-8 text, as far as `limite` + 1.
std::size_t caracteres(const std::string& s, std::size_t limite) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80 && ++n > limite) break;
    return n;
}

template <class R>
TValor valorDe(const R& r, const Coluna<R>& c) {
    return std::visit(
        [&](auto m) -> TValor {
            const auto& v = r.*m;
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>) {
                return TValor::Raw(FnBoolToSQL(v));
            } else if constexpr (std::is_same_v<V, std::string>) {
                return TValor::Text(v);
            } else if constexpr (std::is_same_v<V, double>) {
                return TValor::Raw(c.tipo == TTipoCampo::DataHora ? FnDateTimeToSQL(v) : FnFloatToSQL(v));
            } else {
                // Integers, enumeration ordinals, colours and style masks; colours
                // as signed 32-bit values.
                return TValor::Raw(FnIntegerToSQL(static_cast<std::int32_t>(v)));
            }
        },
        c.membro);
}

// Date-time text; files written where the time separator is not ':' carry
// another single character there.
double dataHora(const Celula& cel) {
    if (cel.nulo()) return FnToday();
    if (cel.tipo != Celula::Tipo::Texto) return 0.0;  // the column default: the zero date-time
    // Read where it lies unless a separator must change.
    const std::string& lida = cel.texto;
    const auto outroSeparador = [&](std::size_t i) { return (lida[i] < '0' || lida[i] > '9') && lida[i] != ':'; };
    if (lida.size() < 19 || (!outroSeparador(13) && !outroSeparador(16))) return FnSQLToDateTime(lida);
    std::string t = lida;
    for (std::size_t i : {std::size_t{13}, std::size_t{16}})
        if (outroSeparador(i)) t[i] = ':';
    return FnSQLToDateTime(t);
}

// A text's cipher is Base64 of its bytes behind a short prefix: four
// characters for each three bytes of at most four bytes a character.
constexpr std::size_t kCifraMaxima = (TextoMaximo * 4 + 2) / 3 * 4 + 64;

// Reads one cell into its field. A number that does not fit the field, or a
// text longer than any field takes, is noted in `achado`: saving what
// remains of it would write less than the file holds.
template <class R>
void leValor(R& r, const Tabela<R>& t, const Coluna<R>& c, const Celula& cel, const std::string& chave,
             Achado& achado) {
    std::visit(
        [&](auto m) {
            auto& v = r.*m;
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>) {
                v = cel.asInt() > 0;
            } else if constexpr (std::is_same_v<V, std::string>) {
                if (cel.nulo()) {
                    v.clear();
                    return;
                }
                if (cel.texto.size() > kCifraMaxima) {
                    achado.anota(t.nome, c.nome, std::to_string(cel.texto.size()) + " bytes", r.ID);
                    return;
                }
                v = FnDecriptografia(cel.asText(), chave);
                if (caracteres(v, TextoMaximo) > static_cast<std::size_t>(TextoMaximo)) {
                    achado.anota(t.nome, c.nome, std::to_string(v.size()) + " bytes", r.ID);
                    v.clear();
                }
            } else if constexpr (std::is_same_v<V, double>) {
                v = c.tipo == TTipoCampo::DataHora ? dataHora(cel) : cel.asDouble();
            } else {
                const std::int64_t lido = cel.asInt();
                using L = std::conditional_t<std::is_same_v<V, std::int16_t>, std::int16_t, std::int32_t>;
                // Colours are stored as signed 32-bit values of their unsigned bits.
                constexpr std::int64_t maximo = std::is_same_v<V, std::uint32_t>
                                                    ? std::numeric_limits<std::uint32_t>::max()
                                                    : std::numeric_limits<L>::max();
                if (lido < std::numeric_limits<L>::min() || lido > maximo)
                    achado.anota(t.nome, c.nome, std::to_string(lido), r.ID);
                v = static_cast<V>(static_cast<std::int32_t>(lido));
            }
        },
        c.membro);
}

// The ids of every record and the symbols' levels, to put back when a save
// does not complete.
class Ids {
public:
    explicit Ids(TProjeto& p) : p_(p) {
        paraCadaTabela(p_, [&](const auto&, auto& arr) {
            for (const auto& r : arr) ids_.push_back(r.ID);
        });
        for (const TDadoObjeto& o : p_.DadoObjeto) niveis_.push_back(o.Nivel);
    }
    void restaura() {
        std::size_t i = 0;
        paraCadaTabela(p_, [&](const auto&, auto& arr) {
            for (auto& r : arr)
                if (i < ids_.size()) r.ID = ids_[i++];
        });
        for (std::size_t k = 0; k < niveis_.size() && k < p_.DadoObjeto.size(); ++k) p_.DadoObjeto[k].Nivel = niveis_[k];
    }

private:
    TProjeto& p_;
    std::vector<std::int32_t> ids_;
    std::vector<std::int16_t> niveis_;
};

template <class R>
bool salvaTabela(TBancoDados& bd, const Tabela<R>& t, std::vector<R>& arr) {
    std::vector<TValor> valores(t.colunas.size());
    for (R& r : arr) {
        if (r.Ativo && r.ID > 0) {
            if (bd.FnReadIfId(t.nome, r.ID, BDCREATE, kTodos) == 0) return false;
        } else if (!r.Ativo && r.ID > 0) {
            if (!bd.FnDelete(t.nome, r.ID, kTodos)) return false;
            r.ID = 0;
        } else if (r.Ativo && r.ID == 0) {
            r.ID = bd.FnNewBlankId(t.nome, kTodos);
            if (r.ID == 0) return false;
        }
        if (r.ID > 0) {
            for (std::size_t i = 0; i < t.colunas.size(); ++i) valores[i] = valorDe(r, t.colunas[i]);
            if (!bd.FnUpdate(t.nome, t.lista, valores, "", r.ID, kTodos)) return false;
        }
    }
    // Rows that no record holds any more leave the file: a removed page, a
    // symbol whose placing was undone. A table that cannot be read has none.
    std::vector<std::int32_t> mantidos;
    for (const R& r : arr)
        if (r.ID > 0) mantidos.push_back(r.ID);
    std::sort(mantidos.begin(), mantidos.end());
    std::vector<std::int32_t> sobras;
    bd.FnReadRows(t.nome, t.colunas.front().nome, kNomes, [&](const Linha& l) {
        const auto id = static_cast<std::int32_t>(l[0].asInt());
        if (!std::binary_search(mantidos.begin(), mantidos.end(), id)) sobras.push_back(id);
        return true;
    });
    for (std::int32_t id : sobras)
        if (!bd.FnDelete(t.nome, id, kTodos)) return false;
    return true;
}

// The highest id in a table, from a look at its last page only.
std::int32_t ultimoId(TBancoDados& bd, const char* tabela) {
    return bd.FnReadInt("SELECT MAX(`id`) FROM " + bd.FnNome(tabela, true));
}

// Records are read in id order, from id 1. The last id bounds the rows
// without a look at each (a count would read the whole table).
template <class R>
void reservaAteUltimoId(TBancoDados& bd, const Tabela<R>& t, std::vector<R>& arr) {
    arr.reserve(static_cast<std::size_t>(std::clamp(ultimoId(bd, t.nome), 0, 1 << 16)));
}

template <class R>
void preparaLeitura(TBancoDados& bd, const Tabela<R>& t, std::vector<R>& arr) {
    arr.clear();
    reservaAteUltimoId(bd, t, arr);
}

// Appends the record of row `l`, whose id is `id`. Rows are numbered from 1
// and records hold 32-bit ids: another row is noted in `achado`, since a save
// would drop it or write it over another.
template <class R>
void novoRegistro(std::vector<R>& arr, const Tabela<R>& t, std::int64_t id, const Linha& l, const std::string& chave,
                  Achado& achado) {
    if (id < 1 || id > std::numeric_limits<std::int32_t>::max()) {
        achado.anota(t.nome, "id", std::to_string(id), 0);
        return;
    }
    R& r = arr.emplace_back();
    r.ID = static_cast<std::int32_t>(id);
    r.Ativo = true;
    for (std::size_t c = 0; c < t.colunas.size(); ++c) leValor(r, t, t.colunas[c], l[c + 1], chave, achado);
}

// False when nothing or not all of the table could be read: a missing or
// empty table, or a failed query.
template <class R>
bool leTabela(TBancoDados& bd, const Tabela<R>& t, std::vector<R>& arr, Achado& achado) {
    preparaLeitura(bd, t, arr);
    const std::string& chave = bd.sChaveCript;
    const bool ok = bd.FnReadRows(t.nome, t.lista, kNomes, [&](const Linha& l) {
        novoRegistro(arr, t, l[0].asInt(), l, chave, achado);
        return true;
    });
    return ok && !arr.empty();
}

// Whether reading segments beside the symbols pays: a second connection and
// thread cost about what reading a few thousand segments does. The last ids
// bound the rows and take no more than a look at each table's last page.
bool valeLerAoMesmoTempo(TBancoDados& bd) {
    if (FnNucleos() < 2) return false;
    return ultimoId(bd, tabela<TDadoLink>().nome) >= 4000 && ultimoId(bd, tabela<TDadoObjeto>().nome) >= 1000;
}

// Reads the symbols on two connections at once, the second from the last
// id down once it has read the segments, until the two meet: each row goes
// to the one that claims it first, so that both finish together whatever the
// other work on the cores; `depoisDoPrimeiro` runs on the first connection's
// thread once it is done. The result is that of one connection; false as
// leTabela.
bool leObjetosAosDois(TBancoDados& bd, TBancoDados& leitor, std::vector<TDadoObjeto>& arr, Achado& achado,
                      const std::function<void()>& antesDoLeitor, const std::function<void()>& depoisDoPrimeiro) {
    using R = TDadoObjeto;
    const Tabela<R>& t = tabela<TDadoObjeto>();
    preparaLeitura(bd, t, arr);
    std::mutex m;
    std::int64_t ateOPrimeiro = 0;  // the highest id the first connection took
    std::int64_t desdeOSegundo = std::numeric_limits<std::int64_t>::max();  // the lowest the second took
    std::vector<R> doFim;  // the second connection's rows, last id first
    const auto le = [&](TBancoDados& conexao, bool doInicio, std::vector<R>& destino) {
        const std::string& chave = conexao.sChaveCript;
        bool encontrou = false;
        const bool ok = conexao.FnReadRows(
            t.nome, t.lista, kNomes,
            [&](const Linha& l) {
                const std::int64_t id = l[0].asInt();
                if (id < 1) {  // first in id order, last from the end
                    achado.anota(t.nome, "id", std::to_string(id), 0);
                    return doInicio;
                }
                {
                    const std::lock_guard trava(m);
                    if (doInicio ? id >= desdeOSegundo : id <= ateOPrimeiro) {
                        encontrou = true;
                        return false;
                    }
                    (doInicio ? ateOPrimeiro : desdeOSegundo) = id;
                }
                novoRegistro(destino, t, id, l, chave, achado);
                return true;
            },
            !doInicio);
        return ok || encontrou;
    };
    bool primeiroOk = false;
    // Room for all of them: however many the second connection reads, its
    // records are never moved to grow. Taken here, from this thread's heap,
    // as every large block of the read is (see leTabelas).
    doFim.reserve(arr.capacity());
    FnEmParalelo(2, [&](std::size_t i, std::size_t) {
        if (i == 0) {
            primeiroOk = le(bd, true, arr);
            depoisDoPrimeiro();
        } else {
            antesDoLeitor();
            le(leitor, false, doFim);
        }
    });
    // Where the first connection stopped short, one connection would have
    // stopped there too.
    if (primeiroOk)
        arr.insert(arr.end(), std::make_move_iterator(doFim.rbegin()), std::make_move_iterator(doFim.rend()));
    return primeiroOk && !arr.empty();
}

// Every table, the two large ones, symbols and segments, at the same time
// when that pays: on a second, read-only connection to the file go the
// segments and the small tables, and then it helps with the symbols. What
// that connection cannot read (a missing table, or a journal left by a save
// cut short, which only a writer may roll back) is read again on the first
// one, so the result is always that of one connection.
void leTabelas(TBancoDados& bd, TProjeto& p, Achado& achado) {
    std::unique_ptr<TBancoDados> leitor = valeLerAoMesmoTempo(bd) ? bd.FnLeitor() : nullptr;
    if (!leitor) {
        leTabela(bd, tabela<TDadoObjeto>(), p.DadoObjeto, achado);
        leTabela(bd, tabela<TDadoLink>(), p.DadoLink, achado);
        paraCadaTabelaPequena(p, [&](const auto& t, auto& arr) { leTabela(bd, t, arr, achado); });
        return;
    }
    // The small tables go to whichever connection is free first: the second
    // once it has read the segments, or the first once the symbols are done.
    // The segments' array is taken on this thread too: a thread's first
    // touch of fresh memory costs a fault for each small page, and the heap
    // of the thread that reads comes laid over huge pages where it can.
    reservaAteUltimoId(bd, tabela<TDadoLink>(), p.DadoLink);
    bool linksLidos = false;
    std::atomic<bool> pequenasTomadas{false};
    std::array<bool, 5> lidas{};
    const auto lePequenas = [&](TBancoDados& conexao) {
        if (pequenasTomadas.exchange(true)) return;
        std::size_t i = 0;
        paraCadaTabelaPequena(p, [&](const auto& t, auto& arr) { lidas[i++] = leTabela(conexao, t, arr, achado); });
    };
    leObjetosAosDois(
        bd, *leitor, p.DadoObjeto, achado,
        [&] {
            linksLidos = leTabela(*leitor, tabela<TDadoLink>(), p.DadoLink, achado);
            if (linksLidos) lePequenas(*leitor);
        },
        [&] { lePequenas(bd); });
    leitor.reset();
    if (!linksLidos) leTabela(bd, tabela<TDadoLink>(), p.DadoLink, achado);
    std::size_t i = 0;
    paraCadaTabelaPequena(p, [&](const auto& t, auto& arr) {
        if (!lidas[i++]) leTabela(bd, t, arr, achado);
    });
}

// A segment names the next one of its chain by its place in the array. The file
// holds only the live segments and gives them back in id order, so each is
// written with the place its next segment takes there; a next segment that is
// not live ends the chain.
bool gravaSequencias(TBancoDados& bd, const std::vector<TDadoLink>& links) {
    std::vector<std::size_t> vivos;
    for (std::size_t i = 0; i < links.size(); ++i)
        if (links[i].Ativo && links[i].ID > 0) vivos.push_back(i);
    std::sort(vivos.begin(), vivos.end(), [&](std::size_t a, std::size_t b) { return links[a].ID < links[b].ID; });
    std::vector<int> lugar(links.size(), -1);
    for (std::size_t r = 0; r < vivos.size(); ++r) lugar[vivos[r]] = static_cast<int>(r);
    for (std::size_t i : vivos) {
        const TDadoLink& l = links[i];
        if (l.Sequencia < 0 || static_cast<std::size_t>(l.Sequencia) >= links.size()) continue;
        const int noArquivo = lugar[static_cast<std::size_t>(l.Sequencia)];
        if (noArquivo != l.Sequencia &&
            !bd.FnUpdate(tabela<TDadoLink>().nome, "Sequencia", {TValor::Raw(std::to_string(noArquivo))}, "", l.ID, kTodos))
            return false;
    }
    return true;
}

// The file gives the symbols back in id order; where the drawing order of a
// page differs from it, their levels keep it (see levelsForDrawingOrder).
// Once every live symbol has its row, the levels that had to change are
// written over the ones just saved; a project never rearranged changes none.
bool gravaNiveis(TBancoDados& bd, std::vector<TDadoObjeto>& objetos) {
    std::vector<std::int16_t> antes;
    antes.reserve(objetos.size());
    for (const TDadoObjeto& o : objetos) antes.push_back(o.Nivel);
    if (!levelsForDrawingOrder(objetos)) return true;
    for (std::size_t i = 0; i < objetos.size(); ++i) {
        const TDadoObjeto& o = objetos[i];
        if (o.Nivel != antes[i] && o.Ativo && o.ID > 0 &&
            !bd.FnUpdate(tabela<TDadoObjeto>().nome, "Nivel", {TValor::Raw(std::to_string(o.Nivel))}, "", o.ID, kTodos))
            return false;
    }
    return true;
}

bool sincroniza(const fs::path& caminho, int modo) {
    const int fd = ::open(caminho.c_str(), modo);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void sincronizaPasta(const fs::path& pasta) { sincroniza(pasta, O_RDONLY | O_DIRECTORY); }

// Temporary files of earlier saves under the name `destino` that never
// completed (the program was killed while writing), except `atual`.
void removeSobras(const fs::path& destino, const fs::path& atual) {
    const std::string prefixo = "." + destino.filename().string() + ".";
    std::error_code ec;
    std::vector<fs::path> sobras;
    for (const auto& e : fs::directory_iterator(destino.parent_path(), ec)) {
        const std::string nome = e.path().filename().string();
        if (nome.rfind(prefixo, 0) != 0 || e.path().filename() == atual.filename()) continue;
        std::string resto = nome.substr(prefixo.size());
        for (const char* fim : {".tmp-journal", ".tmp"}) {
            const std::string f = fim;
            if (resto.size() > f.size() && resto.compare(resto.size() - f.size(), f.size(), f) == 0) {
                resto.resize(resto.size() - f.size());
                if (resto.find_first_not_of("0123456789") == std::string::npos) sobras.push_back(e.path());
                break;
            }
        }
    }
    for (const fs::path& p : sobras) fs::remove(p, ec);
}

}  // namespace

bool FnCreateFile(TBancoDados& BDCriaArquivo) {
    bool ok = false;
    TProjeto vazio;
    paraCadaTabela(vazio, [&](const auto& t, auto&) { ok = BDCriaArquivo.FnCreateTable(t.nome, t.lista, t.tipos, kNomes); });
    return ok;
}

bool FnSaveFile(TBancoDados& BDSalvaArquivo, TProjeto& projeto) {
    Ids ids(projeto);
    if (!BDSalvaArquivo.FnBeginTransaction()) return false;
    bool ok = true;
    paraCadaTabela(projeto, [&](const auto& t, auto& arr) {
        if (ok) ok = salvaTabela(BDSalvaArquivo, t, arr);
    });
    if (ok) ok = gravaSequencias(BDSalvaArquivo, projeto.DadoLink);
    if (ok) ok = gravaNiveis(BDSalvaArquivo, projeto.DadoObjeto);
    if (ok && BDSalvaArquivo.FnCommit()) return true;
    BDSalvaArquivo.FnRollback();
    ids.restaura();
    return false;
}

namespace {

// Notes the first value of `arr` beyond its column's bounds.
template <class R>
void confereFaixas(const Tabela<R>& t, const std::vector<R>& arr, Achado& achado) {
    if (t.limitadas.empty()) return;
    for (const R& r : arr)
        for (const Coluna<R>* c : t.limitadas)
            std::visit(
                [&](auto m) {
                    const auto& v = r.*m;
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_arithmetic_v<V>) {
                        const double d = static_cast<double>(v);
                        if (!(d >= c->faixa->minimo && d <= c->faixa->maximo))
                            achado.anota(t.nome, c->nome, std::is_integral_v<V> ? std::to_string(v) : std::to_string(d),
                                         r.ID);
                    }
                },
                c->membro);
}

// Sizes that no project of this program holds: each would make drawing the
// page take memory and time out of all proportion to the file. The sheet and
// the pages are looked at first.
void confereTamanhos(TProjeto& p, Achado& achado) {
    paraCadaTabelaPequena(p, [&](const auto& t, const auto& arr) { confereFaixas(t, arr, achado); });
    confereFaixas(tabela<TDadoObjeto>(), p.DadoObjeto, achado);
    confereFaixas(tabela<TDadoLink>(), p.DadoLink, achado);
    if (p.DadoPagina.size() > static_cast<std::size_t>(PaginasMaximo))
        achado.anota("DadoPagina", "rows", std::to_string(p.DadoPagina.size()), 0);
}

// What the file holds besides tables: a view could stand for a table and
// never end, a trigger could change the file at the next save. This program
// writes neither.
std::string outrosObjetos(TBancoDados& bd) {
    Linha linha;
    if (bd.FnReadRow("SELECT type, name FROM sqlite_master WHERE type IN ('view', 'trigger') LIMIT 1", {}, linha))
        return linha[0].asText() + " " + linha[1].asText();
    return {};
}

}  // namespace

TResultadoLeitura FnLeProjeto(TBancoDados& BDLeArquivo, TProjeto& projeto) {
    const auto falha = [&](TLeitura estado, std::string detalhe = {}) {
        return TResultadoLeitura{estado, std::move(detalhe)};
    };
    // The schema is read first: a file another program is writing, or one
    // that is no database, is told before any table is looked for.
    Linha linha;
    const bool esquema = BDLeArquivo.FnReadRow("SELECT count(*) FROM sqlite_master", {}, linha);
    if (BDLeArquivo.FnOcupado()) return falha(TLeitura::Ocupado);
    if (!esquema) return falha(BDLeArquivo.FnDanificado() ? TLeitura::Danificado : TLeitura::NaoEProjeto);
    if (std::string outro = outrosObjetos(BDLeArquivo); !outro.empty()) return falha(TLeitura::Danificado, outro);
    Achado achado;
    leTabelas(BDLeArquivo, projeto, achado);
    if (BDLeArquivo.FnOcupado()) return falha(TLeitura::Ocupado);
    if (BDLeArquivo.FnDanificado()) return falha(TLeitura::Danificado);
    if (projeto.DadoDocumento.empty() || !projeto.DadoDocumento[0].Ativo) return falha(TLeitura::NaoEProjeto);
    confereTamanhos(projeto, achado);
    if (std::string texto = achado.texto(); !texto.empty()) return falha(TLeitura::Danificado, texto);
    TDadoDocumento& d = projeto.DadoDocumento[0];
    const int paginas = static_cast<int>(projeto.DadoPagina.size());
    if (d.Pagina < 0 || d.Pagina >= paginas) return falha(TLeitura::NaoEProjeto);
    // The page count never names pages the file does not hold.
    d.Paginas = static_cast<std::int16_t>(std::clamp<int>(d.Paginas, d.Pagina + 1, paginas));
    // Rows beyond the count are pages removed before the save that kept them.
    projeto.DadoPagina.resize(static_cast<std::size_t>(d.Paginas));
    for (TDadoPagina& p : projeto.DadoPagina)
        p.PagGrade = LimiteGrade.limita(p.PagGrade);
    orderByLevel(projeto.DadoObjeto);
    return {};
}

bool FnReadFile(TBancoDados& BDLeArquivo, TProjeto& projeto) {
    return static_cast<bool>(FnLeProjeto(BDLeArquivo, projeto));
}

TResultadoLeitura FnAbreProjeto(const std::string& caminho, TProjeto& projeto, std::unique_ptr<TBancoDados>* bd) {
    std::error_code ec;
    const auto estado = fs::status(caminho, ec);
    if (!fs::exists(estado)) return {TLeitura::NaoEncontrado, {}};
    if (fs::is_directory(estado)) return {TLeitura::Pasta, {}};
    // A pipe or a device would block the reader, or never end.
    if (!fs::is_regular_file(estado)) return {TLeitura::NaoRegular, {}};
    {
        const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return {TLeitura::Ilegivel, {}};
        char cabecalho[16] = {};
        const ssize_t lidos = ::read(fd, cabecalho, sizeof cabecalho);
        ::close(fd);
        if (lidos < 0) return {TLeitura::Ilegivel, {}};
        // Opening an empty file would make it an empty database.
        if (lidos == 0) return {TLeitura::Vazio, {}};
        if (lidos < 16 || std::memcmp(cabecalho, "SQLite format 3", 16) != 0) return {TLeitura::NaoEProjeto, {}};
    }
    auto aberto = FnAbreArquivo(caminho);
    if (!aberto) return {TLeitura::Ilegivel, {}};
    TResultadoLeitura r = FnLeProjeto(*aberto, projeto);
    if (r && bd) *bd = std::move(aberto);
    return r;
}

std::unique_ptr<TBancoDados> FnAbreArquivo(const std::string& caminho) {
    auto bd = std::make_unique<TBancoDados>(caminho, "", "", "", "", "", "", false, BDSQLITE | BDARQUIVOEXISTENTE);
    if (!bd->Connection) return nullptr;
    return bd;
}

std::unique_ptr<TBancoDados> FnSalvaComo(TProjeto& projeto, const std::string& caminho,
                                         const std::function<bool(TBancoDados&)>& completa) {
    const fs::path destino = fs::absolute(caminho);
    std::random_device rd;
    const fs::path temporario =
        destino.parent_path() / ("." + destino.filename().string() + "." + std::to_string(rd() % 1000000) + ".tmp");
    std::error_code ec;
    fs::remove(temporario, ec);
    Ids ids(projeto);
    bool ok = false;
    {
        TBancoDados novo(temporario.string(), "", "", "", "", "", "", false, BDSQLITE | BDARQUIVONOVO);
        // Nobody reads the new file before it is complete, and it is synced
        // once, whole, before it takes the name: its statements need not
        // reach the disk one by one.
        ok = novo.Connection && novo.FnExecute("PRAGMA synchronous = OFF") &&
             novo.FnExecute("PRAGMA journal_mode = MEMORY") && FnCreateFile(novo) && FnSaveFile(novo, projeto) &&
             (!completa || completa(novo));
    }
    if (ok) ok = sincroniza(temporario, O_RDONLY);
    if (ok) {
        fs::rename(temporario, destino, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temporario, ec);
        fs::remove(temporario.string() + "-journal", ec);
        ids.restaura();
        return nullptr;
    }
    sincronizaPasta(destino.parent_path());
    removeSobras(destino, temporario);
    auto bd = FnAbreArquivo(destino.string());
    if (!bd) ids.restaura();
    return bd;
}

}  // namespace korvanta
