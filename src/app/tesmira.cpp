#include "tesmira.h"

#include "ajuda.h"

#include <QWidget>

namespace korvanta {

std::int32_t RevisaoAtual = 0;

// Until the configuration databases are installed the revision is 0 and no
// splash screen is shown, so the main window is enabled at once instead of
// when the splash closes.
void FnCreateTesmira(QWidget* Sender) {
    Sender->setVisible(false);
    RevisaoAtual = 0;
    FormAjuda = new TFormAjuda(Sender);
    Sender->setEnabled(true);
}

}  // namespace korvanta
