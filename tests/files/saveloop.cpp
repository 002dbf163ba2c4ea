// Saves a growing project into one file again and again until it is killed.
// Generation g holds g symbols whose first caption, like the document's name,
// is g; odd generations are written under the file's name (a new file moved
// over the old one), even ones into the open file. After each completed save
// the generation goes to standard output, one line each.
//
// With --recovery the generations go to this process's recovery copy in
// FOLDER instead, written on the copy's worker thread, with the file name
// "plan-G.kvt" as the copy's origin; a run goes on from the copy that an
// earlier, killed run left, taking it over as a restarted editor does.
//
// usage: save_loop FILE | save_loop --recovery FOLDER
#include "arquivo.h"
#include "bancodados.h"
#include "model.h"
#include "projeto.h"
#include "recuperacao.h"

#include <QCoreApplication>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

using namespace korvanta;

namespace {

// The next generation of `projeto`, as described above.
void cresce(TProjeto& projeto, int g) {
    const std::string marca = std::to_string(g);
    for (TDadoObjeto& o : projeto.DadoObjeto) o.Texto1 = marca;
    TDadoObjeto novo;
    novo.Ativo = true;
    novo.Objeto = OSIMPLE;
    novo.Tamanho = 1;
    novo.PosX = static_cast<std::int16_t>(4 * (g % 40));
    novo.PosY = static_cast<std::int16_t>(4 * (g / 40 % 50));
    novo.Texto1 = marca;
    projeto.DadoObjeto.push_back(novo);
    projeto.DadoDocumento[0].NomeDocumento = marca;
}

bool relata(int g) {
    const std::string linha = std::to_string(g) + "\n";
    return ::write(STDOUT_FILENO, linha.data(), linha.size()) == static_cast<ssize_t>(linha.size());
}

int copias(const std::string& pasta) {
    TProjeto projeto;
    CopiaRecuperacao copia(pasta);
    auto orfas = FnCopiasOrfas(pasta);
    if (orfas.size() > 1) return 6;
    if (!orfas.empty()) {
        TOrigemCopia origem;
        if (!FnLeCopia(orfas[0]->caminho(), projeto, origem) || !copia.adota(*orfas[0], 1)) return 3;
    } else {
        FnNovoProjeto(projeto, 45292.5, "DD/MM/YYYY", 2, TFonte{}, TFonte{});
    }
    for (auto g = static_cast<int>(projeto.DadoObjeto.size()) + 1;; ++g) {
        cresce(projeto, g);
        TOrigemCopia origem;
        origem.arquivo = "plan-" + std::to_string(g) + ".kvt";
        origem.hora = g;
        origem.tamanho = g;
        if (!copia.grava(projeto, origem, static_cast<std::uint64_t>(g) + 1)) return 4;
        copia.espera();
        if (copia.gravada() != static_cast<std::uint64_t>(g) + 1) return 4;
        if (!relata(g)) return 5;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--recovery") {
        // The copy's lock names the program that holds it.
        QCoreApplication app(argc, argv);
        return copias(argv[2]);
    }
    if (argc != 2) return 2;
    const std::string arquivo = argv[1];
    TProjeto projeto;
    std::unique_ptr<TBancoDados> bd;
    // A file left by an earlier run is where this one goes on from.
    if (std::filesystem::exists(arquivo)) {
        bd = FnAbreArquivo(arquivo);
        if (!bd || !FnReadFile(*bd, projeto)) return 3;
    } else {
        FnNovoProjeto(projeto, 45292.5, "DD/MM/YYYY", 2, TFonte{}, TFonte{});
    }
    for (auto g = static_cast<int>(projeto.DadoObjeto.size()) + 1;; ++g) {
        cresce(projeto, g);
        bool ok;
        if (bd && g % 2 == 0) {
            ok = FnSaveFile(*bd, projeto);
        } else {
            bd.reset();
            bd = FnSalvaComo(projeto, arquivo);
            ok = bd != nullptr;
        }
        if (!ok) return 4;
        if (!relata(g)) return 5;
    }
}
