#include "cli.h"
#include "formprincipal.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (korvanta::FnLinhaComandoSemJanela(argc, argv)) return korvanta::FnExecutaLinhaComando(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvanta"));
    korvanta::TFormPrincipal janela(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    janela.show();
    return QApplication::exec();
}
