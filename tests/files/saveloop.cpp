// Saves a growing project into one file again and again until it is killed.
// Generation g holds g symbols whose first caption, like the document's name,
// is g; odd generations are written under the file's name (a new file moved
// over the old one), even ones into the open file. After each completed save
// the generation goes to standard output, one line each.
//
// usage: save_loop FILE
#include "arquivo.h"
#include "bancodados.h"
#include "model.h"
#include "projeto.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

using namespace korvanta;

int main(int argc, char** argv) {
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
        bool ok;
        if (bd && g % 2 == 0) {
            ok = FnSaveFile(*bd, projeto);
        } else {
            bd.reset();
            bd = FnSalvaComo(projeto, arquivo);
            ok = bd != nullptr;
        }
        if (!ok) return 4;
        const std::string linha = marca + "\n";
        if (::write(STDOUT_FILENO, linha.data(), linha.size()) != static_cast<ssize_t>(linha.size())) return 5;
    }
}
