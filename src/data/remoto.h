// The maker's remote feedback database: mistranslation reports, bug reports,
// suggestions, news sign-ups, the installation record and the newest revision.
// Every operation makes its own connection object and frees it when done;
// nothing is cached or retried. The operations block, so the forms run them
// through FnEmSegundoPlano.
#pragma once

#include "programa.h"

#include <QObject>
#include <QThread>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvanta {

class TBancoDados;

// Whether the Remote/* settings name a server at all; without one nothing can
// ever be sent, however often it is tried.
bool FnRemotoConfigurado();

// The connection object for one operation, from the Remote/* settings.
std::unique_ptr<TBancoDados> FnCriaBancoRemoto();

// Whether this machine's submissions to `Tabela` are dropped. The server
// answers for the one machine named and never shows its blacklist.
bool FnListaNegra(TBancoDados& bd, const std::string& Guid, const std::string& Tabela);

// The longest texts, in characters, that the server stores: the name of a
// comment, its text, and each of the three texts of a correction. A longer one
// is refused by the server, so the forms keep it and ask for a shorter one.
inline constexpr std::size_t LimiteNome = 255;
inline constexpr std::size_t LimiteDado = 10000;
inline constexpr std::size_t LimiteCorrecao = 4000;
// Characters of a UTF-8 text, counted as the server counts them.
std::size_t FnCaracteres(const std::string& Texto);

enum class TEnvio { Gravado, Bloqueado, Falhou };

// A bug report, suggestion or news sign-up; `Tabela` is "Bugs", "Sugestoes" or
// "Novidades". The texts are stored exactly as given.
struct TComentario {
    std::string Guid, Nome, Idioma, Dado;
    std::int32_t Revisao = 0;
};
TEnvio FnEnviaComentario(const std::string& Tabela, const TComentario& Comentario);
// Whether the server takes the texts as they are.
bool FnComentarioCabe(const TComentario& Comentario);

// Mistranslation reports: one record per correction, in order. `Gravada[i]`
// tells whether correction i was stored; a blocked machine stores none.
struct TCorrecao {
    std::string Incorreta, Ingles, Correta;
};
bool FnCorrecaoCabe(const TCorrecao& Correcao);
struct TEnvioTraducao {
    bool Bloqueado = false;
    std::vector<bool> Gravada;
};
TEnvioTraducao FnEnviaTraducao(const std::string& Guid, const std::string& Idioma, std::int32_t Revisao,
                               const std::vector<TCorrecao>& Correcoes);

// The periodic check: records the installation when asked and reads the
// newest released revision of this version with its download page.
struct TVerificacao {
    bool Conectou = false;
    bool Instalacao = false;  // the installation record was stored
    std::int32_t Revisao = 0;  // 0 when none is known
    std::string Link;
};
TVerificacao FnVerificacaoRemota(bool RegistraInstalacao, const std::string& Idioma, std::int32_t Revisao);

// Runs `Trabalho` on a thread of its own and then `Conclusao` with its result
// on `Dono`'s thread, unless `Dono` is gone by then.
void FnRegistraSegundoPlano(QThread* Tarefa);
template <class R>
void FnEmSegundoPlano(QObject* Dono, std::function<R()> Trabalho, std::function<void(const R&)> Conclusao) {
    auto resultado = std::make_shared<R>();
    QThread* tarefa = QThread::create([resultado, Trabalho = std::move(Trabalho)] { *resultado = Trabalho(); });
    QObject::connect(tarefa, &QThread::finished, Dono,
                     [resultado, Conclusao = std::move(Conclusao)] { Conclusao(*resultado); });
    QObject::connect(tarefa, &QThread::finished, tarefa, &QObject::deleteLater);
    FnRegistraSegundoPlano(tarefa);
    tarefa->start();
}
// Waits until every operation started so far has ended, at most `Limite_ms`
// milliseconds (no limit when negative); false when some are still under way.
bool FnAguardaSegundoPlano(int Limite_ms = -1);
// Whether an operation started so far is still under way.
bool FnSegundoPlanoAtivo();

}  // namespace korvanta
