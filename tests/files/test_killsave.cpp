// A process that keeps saving a growing project is killed at random moments;
// after every kill the file opens and holds either the project of the last
// save reported complete or that of the save under way, whole, and what the
// cut-short saves leave beside it does not pile up. The same for the recovery
// copy that an editor writes in the background.
#include "arquivo.h"
#include "bancodados.h"
#include "model.h"
#include "recuperacao.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace korvanta {
namespace {

using Relogio = std::chrono::steady_clock;

// Runs `programa [opcao] arquivo`, lets it work for `espera`, kills it with
// SIGKILL and returns what it wrote to standard output.
std::string rodaEMata(const char* programa, const char* opcao, const std::string& arquivo,
                      std::chrono::milliseconds espera) {
    int tubo[2];
    if (::pipe(tubo) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(tubo[1], STDOUT_FILENO);
        ::close(tubo[0]);
        ::close(tubo[1]);
        if (opcao) ::execl(programa, programa, opcao, arquivo.c_str(), static_cast<char*>(nullptr));
        else ::execl(programa, programa, arquivo.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(tubo[1]);
    std::this_thread::sleep_for(espera);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::string saida;
    char bloco[4096];
    for (ssize_t n; (n = ::read(tubo[0], bloco, sizeof bloco)) > 0;) saida.append(bloco, static_cast<std::size_t>(n));
    ::close(tubo[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver ended by itself: " << status;
    return saida;
}

// The last generation a run reported as saved; `anterior` when none.
int ultimaGeracao(const std::string& saida, int anterior) {
    int g = anterior;
    std::size_t inicio = 0;
    for (std::size_t fim; (fim = saida.find('\n', inicio)) != std::string::npos; inicio = fim + 1)
        g = std::stoi(saida.substr(inicio, fim - inicio));
    return g;
}

// The generation a project holds, or -1 when it mixes generations.
int geracaoDoProjeto(const TProjeto& p, std::string& porque) {
    const std::string marca = p.DadoDocumento[0].NomeDocumento;
    const int g = marca.empty() ? -1 : std::stoi(marca);
    if (static_cast<int>(p.DadoObjeto.size()) != g) {
        porque = "document of generation " + marca + " with " + std::to_string(p.DadoObjeto.size()) + " symbols";
        return -1;
    }
    for (const TDadoObjeto& o : p.DadoObjeto)
        if (o.Texto1 != marca) {
            porque = "symbol of generation " + o.Texto1 + " in generation " + marca;
            return -1;
        }
    return g;
}

// The generation a file holds, or -1 when it does not open, does not read or
// mixes generations.
int geracaoDoArquivo(const std::string& arquivo, std::string& porque) {
    auto bd = FnAbreArquivo(arquivo);
    TProjeto p;
    if (!bd || !FnReadFile(*bd, p)) {
        porque = "does not read as a project";
        return -1;
    }
    return geracaoDoProjeto(p, porque);
}

TEST(KilledSave, TheFileHoldsTheLastOrTheNextProjectAfterEveryKill) {
    QTemporaryDir dir;
    const std::string arquivo = dir.filePath(QStringLiteral("plan.kvt")).toStdString();
    std::mt19937 sorte(20261215);
    std::uniform_int_distribution<int> espera(40, 600);
    const auto limite = Relogio::now() + std::chrono::seconds(25);
    int mortes = 0, verificados = 0, perdas = 0, anterior = 0;
    while (mortes < 40 && Relogio::now() < limite) {
        const int relatada = ultimaGeracao(rodaEMata(SAVE_LOOP, nullptr, arquivo, std::chrono::milliseconds(espera(sorte))), anterior);
        ++mortes;
        if (!std::filesystem::exists(arquivo)) {
            // Only before the first save ever completed.
            if (relatada != 0) {
                ++perdas;
                ADD_FAILURE() << "kill " << mortes << ": the file is gone after generation " << relatada;
            }
            continue;
        }
        ++verificados;
        std::string porque;
        const int g = geracaoDoArquivo(arquivo, porque);
        if (g < 0 || (g != relatada && g != relatada + 1)) {
            ++perdas;
            ADD_FAILURE() << "kill " << mortes << ": last saved generation " << relatada << ", file "
                          << (g < 0 ? porque : "holds generation " + std::to_string(g));
            break;
        }
        // What cut-short saves leave beside the file goes with the next
        // complete one under a new name: after a run that saved twice, at most
        // the temporary of the save under way and its journal are left.
        if (relatada >= anterior + 2) {
            int sobras = 0;
            for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString()))
                if (e.path().filename().string().rfind(".plan.kvt.", 0) == 0) ++sobras;
            EXPECT_LE(sobras, 2) << "kill " << mortes;
        }
        anterior = g;
    }
    std::cout << "kills tried " << mortes << ", files checked " << verificados << ", losses " << perdas
              << ", last generation " << anterior << std::endl;
    RecordProperty("kills", mortes);
    RecordProperty("checked", verificados);
    RecordProperty("losses", perdas);
    EXPECT_GE(mortes, 20);
    EXPECT_GT(anterior, 20) << "the saver hardly saved at all";
    EXPECT_EQ(perdas, 0);
}

// The editor that wrote a copy is gone after each kill, so the copy is offered;
// the next run takes it over and goes on from it, as a restarted editor does.
TEST(KilledSave, TheRecoveryCopyHoldsTheLastOrTheNextProjectAfterEveryKill) {
    QTemporaryDir dir;
    const std::string pasta = dir.filePath(QStringLiteral("recovery")).toStdString();
    std::mt19937 sorte(20261216);
    std::uniform_int_distribution<int> espera(60, 500);
    const auto limite = Relogio::now() + std::chrono::seconds(20);
    int mortes = 0, verificados = 0, perdas = 0, anterior = 0;
    while (mortes < 30 && Relogio::now() < limite) {
        const int relatada =
            ultimaGeracao(rodaEMata(SAVE_LOOP, "--recovery", pasta, std::chrono::milliseconds(espera(sorte))), anterior);
        ++mortes;
        auto orfas = FnCopiasOrfas(pasta);
        if (orfas.empty()) {
            if (relatada != 0) {
                ++perdas;
                ADD_FAILURE() << "kill " << mortes << ": no copy is offered after generation " << relatada;
            }
            continue;
        }
        ++verificados;
        ASSERT_EQ(orfas.size(), 1u) << "kill " << mortes;
        TProjeto p;
        TOrigemCopia origem;
        std::string porque = "does not read as a project";
        int g = FnLeCopia(orfas[0]->caminho(), p, origem) ? geracaoDoProjeto(p, porque) : -1;
        if (g >= 0 && (origem.arquivo != "plan-" + std::to_string(g) + ".kvt" || origem.hora != g)) {
            porque = "generation " + std::to_string(g) + " with the origin " + origem.arquivo;
            g = -1;
        }
        if (g < 0 || (g != relatada && g != relatada + 1)) {
            ++perdas;
            ADD_FAILURE() << "kill " << mortes << ": last written generation " << relatada << ", copy "
                          << (g < 0 ? porque : "holds generation " + std::to_string(g));
            break;
        }
        // Offering the copy removed what the killed writes left beside it.
        int outros = 0;
        for (const auto& e : std::filesystem::directory_iterator(pasta))
            if (e.path() != orfas[0]->caminho() && e.path().string() != orfas[0]->caminho() + ".lock") ++outros;
        EXPECT_EQ(outros, 0) << "kill " << mortes;
        anterior = g;
    }
    std::cout << "recovery copy: kills tried " << mortes << ", copies checked " << verificados << ", losses "
              << perdas << ", last generation " << anterior << std::endl;
    RecordProperty("kills", mortes);
    RecordProperty("checked", verificados);
    RecordProperty("losses", perdas);
    EXPECT_GE(mortes, 20);
    EXPECT_GT(anterior, 20) << "the writer hardly wrote at all";
    EXPECT_EQ(perdas, 0);
}

}  // namespace
}  // namespace korvanta
