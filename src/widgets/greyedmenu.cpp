#include "greyedmenu.h"

#include <QAction>
#include <QStyleOptionMenuItem>
#include <QVariant>

namespace korvanta {

namespace {
constexpr const char* Propriedade = "korvantaGreyed";
}

void TGreyedMenu::SetGreyed(QAction* acao, bool cinza) { acao->setProperty(Propriedade, cinza); }

bool TGreyedMenu::IsGreyed(const QAction* acao) { return acao && acao->property(Propriedade).toBool(); }

void TGreyedMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenu::initStyleOption(option, action);
    if (!IsGreyed(action)) return;
    // The text takes the colours of a disabled item; the item itself stays
    // enabled, so it can still be chosen.
    for (const QPalette::ColorRole papel : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) {
        const QColor cinza = option->palette.color(QPalette::Disabled, papel);
        option->palette.setColor(QPalette::Active, papel, cinza);
        option->palette.setColor(QPalette::Inactive, papel, cinza);
    }
}

}  // namespace korvanta
