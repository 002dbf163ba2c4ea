// The help form and the Help menu.
#pragma once

#include <QWidget>

class QMenu;
class QStatusBar;

namespace korvanta {

class TBancoDados;

class TFormAjuda : public QWidget {
public:
    explicit TFormAjuda(QWidget* parent = nullptr);
    // Fills the Help menu; `StatusBar` shows the help form's messages.
    void FnCreateMenuHelp(QMenu* MenuHelp, QStatusBar* StatusBar, TBancoDados* bdConfiguracaoGlobal);
    void FnAjustaIdioma();
};

// The help form of the running program, null before start-up made it.
extern TFormAjuda* FormAjuda;

}  // namespace korvanta
