// The editor as the program starts it, with one edit made for it: the first
// symbol of the project named on the command line gets the caption
// "recovered" (an unnamed project gets such a symbol). "edited" on standard
// output says the edit is made; the tests then kill it.
#include "formdiagrama.h"
#include "formprincipal.h"
#include "tesmira.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

using namespace korvanta;

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    TFormPrincipal janela(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    FormTesmira->btnSkipAndContinue->click();
    janela.show();
    QTimer::singleShot(0, [] {
        TFormDiagrama* form = FormDiagrama;
        form->document().edit("EditSymbol", [](TProjeto& p) {
            if (p.DadoObjeto.empty()) {
                TDadoObjeto o;
                o.Ativo = true;
                o.Objeto = OSIMPLE;
                o.Tamanho = 1;
                p.DadoObjeto.push_back(o);
            }
            p.DadoObjeto[0].Texto1 = "recovered";
        });
        std::puts("edited");
        std::fflush(stdout);
    });
    return QApplication::exec();
}
