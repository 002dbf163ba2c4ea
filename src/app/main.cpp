#include "cli.h"
#include "formprincipal.h"
#include "remoto.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (korvanta::FnLinhaComandoSemJanela(argc, argv)) return korvanta::FnExecutaLinhaComando(argc, argv);
    std::string arquivo;
    if (const int codigo = korvanta::FnVerificaLinhaEditor(argc, argv, arquivo); codigo >= 0) return codigo;
    korvanta::FnVigiaAberturaDisplay(true);
    QApplication app(argc, argv);
    korvanta::FnVigiaAberturaDisplay(false);
    QApplication::setApplicationName(QStringLiteral("korvanta"));
    int codigo = 0;
    {
        korvanta::TFormPrincipal janela(QString::fromLocal8Bit(arquivo.c_str()));
        janela.show();
        codigo = QApplication::exec();
    }
    // A send to a server that stalls may still be under way: the program ends
    // without running the libraries' exit handlers beneath it.
    if (korvanta::FnSegundoPlanoAtivo()) {
        std::fflush(nullptr);
        std::_Exit(codigo);
    }
    return codigo;
}
