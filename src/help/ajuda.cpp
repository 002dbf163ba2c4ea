#include "ajuda.h"

#include <QMenu>

namespace korvanta {

TFormAjuda* FormAjuda = nullptr;

TFormAjuda::TFormAjuda(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setObjectName(QStringLiteral("FormAjuda"));
}

// The Help menu's pages and forms come with the help database; until then
// the menu is present and empty.
void TFormAjuda::FnCreateMenuHelp(QMenu*, QStatusBar*, TBancoDados*) { FnAjustaIdioma(); }

void TFormAjuda::FnAjustaIdioma() {}

}  // namespace korvanta
