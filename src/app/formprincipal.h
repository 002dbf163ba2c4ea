// The main window: menu bar, property bar, tool palettes, the scrollable page
// and the status bar. Its creation starts every part of the program in a
// fixed order; the diagram editor form fills its menus and toolbars.
#pragma once

#include <QMainWindow>

class QGroupBox;
class QMenu;
class QScrollArea;
class QTabWidget;
class QToolBar;

namespace korvanta {

class TPaintBox;
class TStatusBar;

class TFormPrincipal : public QMainWindow {
public:
    // `Arquivo`: the project named on the command line, or empty.
    explicit TFormPrincipal(const QString& Arquivo = QString());
    ~TFormPrincipal() override;

    // Applies the current language to every form; the language switch calls it.
    void FnAjustaIdioma();

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabDiagram = nullptr;
    QWidget* Panel2 = nullptr;
    QToolBar* tbDiagrama = nullptr;
    QTabWidget* PageControl2 = nullptr;
    QWidget* tsFlowchart = nullptr;
    QWidget* tsIndustrial = nullptr;
    QWidget* tsResidential = nullptr;
    QWidget* tsLighting = nullptr;
    QWidget* tsLadder = nullptr;
    QToolBar* tbFlowchart = nullptr;
    QToolBar* tbIndustrial = nullptr;
    QToolBar* tbResidencial = nullptr;
    QToolBar* tbIluminacao = nullptr;
    QToolBar* tbLadder = nullptr;
    QGroupBox* gCreator = nullptr;
    QToolBar* tbCreations = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    TPaintBox* canvas_Diagrama = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    QMenu* Menu_File = nullptr;
    QMenu* Menu_Edit = nullptr;
    QMenu* Menu_View = nullptr;
    QMenu* Menu_Language = nullptr;
    QMenu* Menu_Help = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void criaControles();
    void FormCreate(const QString& Arquivo);
    bool recuperacaoOferecida_ = false;
};

}  // namespace korvanta
