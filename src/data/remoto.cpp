/*
 * Sends feedback records to a remote MySQL database, reads the newest revision from it, and keeps
 * track of the threads such work runs on. Each operation builds its own connection and gives up at
 * once if that failed; submissions then ask the blacklist before inserting, while the periodic
 * check does not. Results are returned as values, with no retries. The thread list has no lock, so
 * registering, waiting and asking belong on one thread.
 */
#include "remoto.h"

#include "bancodados.h"
#include "dates.h"
#include "formatos.h"
#include "settings.h"

#include <QDeadlineTimer>
#include <QPointer>

#include <algorithm>

namespace korvanta {

std::int32_t RevisaoAtual = 0;

namespace {

// The pointers turn null when Qt deletes a finished thread, so entries never dangle and readers
// just skip the null ones.
std::vector<QPointer<QThread>>& tarefas() {
    static std::vector<QPointer<QThread>> t;
    return t;
}

// The statements name their tables and columns from these constants only; every
// value goes as a bound parameter, user text always as text, so a text that
// looks like a number ("007") is stored as typed.
bool insere(TBancoDados& bd, const std::string& Tabela, const std::vector<const char*>& Colunas,
            const std::vector<Parametro>& Valores) {
    // Names and marks grow together: two columns give two names and "?,?". Valores must hold one
    // value per column, in the same order.
    std::string nomes, marcas;
    for (const char* c : Colunas) {
        if (!nomes.empty()) {
            nomes += ',';
            marcas += ',';
        }
        nomes += bd.FnNome(c, false);
        marcas += '?';
    }
    return bd.FnExecute("INSERT INTO " + bd.FnNome(Tabela, false) + " (" + nomes + ") VALUES (" + marcas + ")",
                        Valores);
}

}  // namespace

bool FnRemotoConfigurado() {
    // The password is not asked for, as an account may have none.
    const settings::Remoto r = settings::remoto();
    return !r.host.empty() && !r.database.empty() && !r.user.empty();
}

std::unique_ptr<TBancoDados> FnCriaBancoRemoto() {
    const settings::Remoto r = settings::remoto();
    return std::make_unique<TBancoDados>("", "", r.host, r.database, r.user, r.password, settings::chaveCript(), false,
                                         BDMYSQL);
}

bool FnListaNegra(TBancoDados& bd, const std::string& Guid, const std::string& Tabela) {
    Linha linha;
    // Only a single non-zero value counts as blocked; a failed query or a NULL answer gives false.
    return bd.FnReadRow("SELECT `MaquinaBloqueada`(?, ?)", {Parametro::Text(Guid), Parametro::Text(Tabela)}, linha) &&
           linha.size() == 1 && linha[0].asInt() != 0;
}

std::size_t FnCaracteres(const std::string& Texto) {
    // Every byte but a continuation byte (10xxxxxx) starts a character.
    return static_cast<std::size_t>(std::count_if(Texto.begin(), Texto.end(), [](char c) {
        // "é" is C3 A9: C3 counts and A9 does not, which makes one. A four-byte emoji also counts
        // as one, unlike in FnStringCount.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The limits are inclusive: a name of 255 characters fits and one of 256 does not, however many
// bytes they take.
bool FnComentarioCabe(const TComentario& c) {
    return FnCaracteres(c.Nome) <= LimiteNome && FnCaracteres(c.Dado) <= LimiteDado;
}

bool FnCorrecaoCabe(const TCorrecao& c) {
    return FnCaracteres(c.Incorreta) <= LimiteCorrecao && FnCaracteres(c.Ingles) <= LimiteCorrecao &&
           FnCaracteres(c.Correta) <= LimiteCorrecao;
}

TEnvio FnEnviaComentario(const std::string& Tabela, const TComentario& c) {
    // The table name becomes part of the SQL text, so anything but these three is turned away
    // before a connection is made.
    if (Tabela != "Bugs" && Tabela != "Sugestoes" && Tabela != "Novidades") return TEnvio::Falhou;
    auto bd = FnCriaBancoRemoto();
    // Without a server every statement would wait for its own timeout.
    if (!bd->Connection) return TEnvio::Falhou;
    if (FnListaNegra(*bd, c.Guid, Tabela)) return TEnvio::Bloqueado;
    const bool ok = insere(*bd, Tabela, {"Guid", "Nome", "Programa", "Versao", "Revisao", "Idioma", "Dado", "Data"},
                           {Parametro::Text(c.Guid), Parametro::Text(c.Nome), Parametro::Text(Programa),
                            Parametro::Int(Versao), Parametro::Int(c.Revisao), Parametro::Text(c.Idioma),
                            Parametro::Text(c.Dado), Parametro::Text(FnDateTimeToSQL(FnNow()))});
    return ok ? TEnvio::Gravado : TEnvio::Falhou;
}

TEnvioTraducao FnEnviaTraducao(const std::string& Guid, const std::string& Idioma, std::int32_t Revisao,
                               const std::vector<TCorrecao>& Correcoes) {
    TEnvioTraducao r;
    // Sized before the first early return, so Gravada has an entry for each correction even when
    // nothing was sent.
    r.Gravada.assign(Correcoes.size(), false);
    auto bd = FnCriaBancoRemoto();
    if (!bd->Connection) return r;
    if (FnListaNegra(*bd, Guid, "AjudaTradutor")) {
        r.Bloqueado = true;
        return r;
    }
    // A failed insert does not stop the ones after it, so the caller can keep just the corrections
    // marked false.
    for (std::size_t i = 0; i < Correcoes.size(); ++i) {
        const TCorrecao& c = Correcoes[i];
        r.Gravada[i] = insere(*bd, "AjudaTradutor",
                              {"Guid", "Idioma", "Programa", "Versao", "Revisao", "Incorreta", "Correta", "Ingles", "Data"},
                              {Parametro::Text(Guid), Parametro::Text(Idioma), Parametro::Text(Programa),
                               Parametro::Int(Versao), Parametro::Int(Revisao), Parametro::Text(c.Incorreta),
                               Parametro::Text(c.Correta), Parametro::Text(c.Ingles),
                               Parametro::Text(FnDateTimeToSQL(FnNow()))});
    }
    return r;
}

TVerificacao FnVerificacaoRemota(bool RegistraInstalacao, const std::string& Idioma, std::int32_t Revisao) {
    TVerificacao r;
    auto bd = FnCriaBancoRemoto();
    if (!bd->Connection) return r;
    // Tells an unreachable server from one that knows no revision, since Revisao is 0 in both
    // cases.
    r.Conectou = true;
    if (RegistraInstalacao)
        r.Instalacao = insere(*bd, "Instalacoes", {"Programa", "Versao", "Revisao", "Idioma", "Data"},
                              {Parametro::Text(Programa), Parametro::Int(Versao), Parametro::Int(Revisao),
                               Parametro::Text(Idioma), Parametro::Text(FnDateTimeToSQL(FnNow()))});
    // Revision and link come from one row: the newest of this version.
    Linha linha;
    if (bd->FnReadRow("SELECT `Revisao`,`Link` FROM `Atualizacao` WHERE `Nome`=? AND `Versao`=? "
                      "ORDER BY `Revisao` DESC LIMIT 1",
                      {Parametro::Text(Programa), Parametro::Int(Versao)}, linha) &&
        linha.size() == 2) {
        const std::int64_t v = linha[0].asInt();
        // A NULL or a text without a number reads as 0 and is ignored. 3000000000 is above the
        // 32-bit limit of 2147483647 and is ignored too, where the cast would have changed it.
        // Link is set only together with a valid revision.
        if (v > 0 && v <= INT32_MAX) {
            r.Revisao = static_cast<std::int32_t>(v);
            r.Link = linha[1].asText();
        }
    }
    return r;
}

void FnRegistraSegundoPlano(QThread* Tarefa) {
    auto& t = tarefas();
    // Keeps the list from growing with every operation. A thread not yet started does not count as
    // finished, so one registered before its start stays.
    std::erase_if(t, [](const QPointer<QThread>& p) { return p.isNull() || p->isFinished(); });
    t.emplace_back(Tarefa);
}

bool FnAguardaSegundoPlano(int Limite_ms) {
    // One deadline covers all threads: with a limit of 1000 ms, if the first takes 700, the rest
    // share the remaining 300.
    const QDeadlineTimer prazo = Limite_ms < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(Limite_ms);
    bool todas = true;
    // Goes on after a timeout, since later threads may have ended already. This waits for the work
    // only; a conclusion due on the waiting thread runs once its event loop does.
    for (const QPointer<QThread>& p : tarefas())
        if (p && !p->wait(prazo)) todas = false;
    return todas;
}

bool FnSegundoPlanoAtivo() {
    const auto& t = tarefas();
    // A null entry belongs to a thread that has finished and been deleted.
    return std::any_of(t.begin(), t.end(), [](const QPointer<QThread>& p) { return p && p->isRunning(); });
}

}  // namespace korvanta
