#include "cli.h"
#include "formprincipal.h"

#include <QApplication>

#include <string>

int main(int argc, char** argv) {
    if (korvanta::FnLinhaComandoSemJanela(argc, argv)) return korvanta::FnExecutaLinhaComando(argc, argv);
    std::string arquivo;
    if (const int codigo = korvanta::FnVerificaLinhaEditor(argc, argv, arquivo); codigo >= 0) return codigo;
    korvanta::FnVigiaAberturaDisplay(true);
    QApplication app(argc, argv);
    korvanta::FnVigiaAberturaDisplay(false);
    QApplication::setApplicationName(QStringLiteral("korvanta"));
    korvanta::TFormPrincipal janela(QString::fromLocal8Bit(arquivo.c_str()));
    janela.show();
    return QApplication::exec();
}
