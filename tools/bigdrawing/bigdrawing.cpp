// Writes the large drawing the page view is measured with as a project file:
//   korvanta-bigdrawing FILE.kvt [SYMBOLS]
// SYMBOLS defaults to 10,000 captioned symbols, each with one link.
#include "arquivo.h"
#include "bancodados.h"
#include "desenhogrande.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FILE.kvt [SYMBOLS]\n", argv[0]);
        return 2;
    }
    const int simbolos = argc == 3 ? std::atoi(argv[2]) : 10000;
    if (simbolos < 1 || simbolos > 13400) {
        std::fprintf(stderr, "SYMBOLS must lie in 1 ... 13400, the symbols one A0 page holds here\n");
        return 2;
    }
    korvanta::TProjeto projeto;
    korvanta::FnDesenhoGrande(projeto, simbolos);
    if (!korvanta::FnSalvaComo(projeto, argv[1])) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
