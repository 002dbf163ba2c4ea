#include "tesmira.h"

#include "ajuda.h"
#include "bancodados.h"
#include "idioma.h"
#include "settings.h"

#include <QWidget>

namespace korvanta {

std::unique_ptr<TBancoDados> bdConfiguracaoGlobal;
std::unique_ptr<TBancoDados> bdConfiguracaoLocal;

// The splash screen that checks the databases and then enables the main
// window is not there yet, so the main window is enabled at once.
void FnCreateTesmira(QWidget* Sender) {
    Sender->setVisible(false);
    FnDestroyTesmira();
    const std::string chave = settings::chaveCript();
    bdConfiguracaoGlobal =
        std::make_unique<TBancoDados>("configglobal.sl3", "", "", "", "", "", chave, true, BDSQLITE);
    bdConfiguracaoLocal =
        std::make_unique<TBancoDados>("configlocal.sl3", "", "", "", "", "", chave, false, BDSQLITE);
    RevisaoAtual = bdConfiguracaoGlobal->FnReadInt("A_Sistema", "Revisao", 1, 0);
    FnCreateLanguage(bdConfiguracaoGlobal.get(), bdConfiguracaoLocal.get());
    FormAjuda = new TFormAjuda(Sender);
    Sender->setEnabled(true);
}

void FnDestroyTesmira() {
    FnDestroyLanguage();
    bdConfiguracaoGlobal.reset();
    bdConfiguracaoLocal.reset();
}

}  // namespace korvanta
