// A menu that can show an item greyed while it stays selectable: a recent
// file that is missing still offers to be removed from the list.
#pragma once

#include <QMenu>

namespace korvanta {

class TGreyedMenu : public QMenu {
public:
    using QMenu::QMenu;

    // Marks an item of this menu as greyed (or not).
    static void SetGreyed(QAction* acao, bool cinza);
    static bool IsGreyed(const QAction* acao);

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

}  // namespace korvanta
