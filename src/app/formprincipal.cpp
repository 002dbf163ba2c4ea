/*
 * Builds the main window, starts the rest of the program from it and shuts it down again. The
 * constructor leaves the window disabled, creates the fixed controls, then starts the splash,
 * configuration and language, and only then the diagram form, which fills the menus and toolbars.
 * The splash enables the window later, and that change triggers the offer of recovered work. Key
 * presses in this window pass through an application-wide filter to the diagram first. Closing
 * asks about unsaved work, then waits a limited time for background sends before quitting.
 */
#include "formprincipal.h"

#include "ajuda.h"
#include "formdiagrama.h"
#include "idioma.h"
#include "paintbox.h"
#include "remoto.h"
#include "statusbar.h"
#include "tesmira.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvanta {

namespace {

QToolBar* novaBarra(QWidget* parent, const char* nome, int botao, Qt::Orientation orientacao,
                    Qt::ToolButtonStyle estilo) {
    auto* barra = new QToolBar(parent);
    barra->setObjectName(QString::fromLatin1(nome));
    barra->setProperty("larguraBotao", botao);
    barra->setProperty("alturaBotao", botao);
    barra->setOrientation(orientacao);
    barra->setToolButtonStyle(estilo);
    barra->setMovable(false);
    barra->setFloatable(false);
    return barra;
}

// A palette: one tool per row, caption beside the image, scrolling when the
// tools do not fit.
QToolBar* novaPaleta(QWidget* pagina, const char* nome) {
    // The bar is created under the scroll area, but setWidget moves it under the viewport. That is
    // why alinhaPaleta can take the bar's parentWidget as the visible area to measure.
    auto* rolagem = new QScrollArea(pagina);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* barra = novaBarra(rolagem, nome, 40, Qt::Vertical, Qt::ToolButtonTextBesideIcon);
    barra->setIconSize(QSize(32, 32));
    rolagem->setWidget(barra);
    auto* layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rolagem);
    return barra;
}

// Palette buttons fill the visible width of their scroll area, so the images
// and captions of a palette line up; the palette is as tall as its tools so
// the scroll area scrolls it.
class LarguraPaleta final : public QObject {
public:
    // Owned by the bar and deleted with it. It watches the viewport, whose width also changes when
    // the vertical scroll bar appears.
    LarguraPaleta(QToolBar* barra, QWidget* vista) : QObject(barra), barra_(barra), vista_(vista) {
        vista->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Resize) ajusta();
        return false;
    }
    void ajusta() {
        // Two pixels are kept free and 40 is the floor: a viewport of 230 gives buttons of 228,
        // one of 30 still gives 40. Buttons without a default action, such as the extension button
        // Qt adds to a toolbar, are left alone, and so are those already at the right width.
        const int largura = std::max(40, vista_->width() - 2);
        for (QToolButton* b : barra_->findChildren<QToolButton*>())
            if (b->defaultAction() && b->width() != largura) b->setFixedWidth(largura);
        barra_->setMinimumHeight(barra_->sizeHint().height());
    }

private:
    QToolBar* barra_;
    QWidget* vista_;
};

// Must run after the tools have been added, since it finds only the buttons that exist at that
// moment. The direct call of ajusta gives the first widths without waiting for a resize event.
void alinhaPaleta(QToolBar* barra) {
    for (QToolButton* b : barra->findChildren<QToolButton*>())
        if (b->defaultAction()) b->setMinimumHeight(40);
    if (auto* vista = barra->parentWidget()) (new LarguraPaleta(barra, vista))->ajusta();
}

}  // namespace

TFormPrincipal::TFormPrincipal(const QString& Arquivo) : QMainWindow(nullptr) {
    setObjectName(QStringLiteral("FormPrincipal"));
    // Nothing can be used until start-up has finished.
    setEnabled(false);
    // FormCreate hands over controls that criaControles has made, so the two calls cannot change
    // places. The setEnabled(false) above also reaches changeEvent, which ignores it because the
    // window is then not enabled.
    criaControles();
    FormCreate(Arquivo);
}

// The filter goes first so that no key event reaches a window being taken down. Clearing the form
// pointers makes the null checks elsewhere skip them. Child widgets are deleted only after this
// body, when FnDestroyTesmira has already closed the configuration databases, so their destructors
// must not rely on those.
TFormPrincipal::~TFormPrincipal() {
    qApp->removeEventFilter(this);
    FormDiagrama = nullptr;
    FormAjuda = nullptr;
    FnDestroyTesmira();
}

// Captions set here are plain English; FnAjustaIdioma replaces those of the menus, palettes and
// creator group. Nothing here may read the language or the configuration, which FormCreate opens
// later.
void TFormPrincipal::criaControles() {
    resize(1260, 790);
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        // Centred on the area the desktop leaves free. With 1920 by 1080 free from the origin, the
        // 1260 by 790 window lands at 330, 145.
        QRect r(QPoint(), size());
        r.moveCenter(tela->availableGeometry().center());
        move(r.topLeft());
    }
    auto* menu = menuBar();
    Menu_File = menu->addMenu(QStringLiteral("File"));
    Menu_File->setObjectName(QStringLiteral("Menu_File"));
    Menu_Edit = menu->addMenu(QStringLiteral("Edit"));
    Menu_Edit->setObjectName(QStringLiteral("Menu_Edit"));
    Menu_View = menu->addMenu(QStringLiteral("View"));
    Menu_View->setObjectName(QStringLiteral("Menu_View"));
    Menu_Language = menu->addMenu(QStringLiteral("Language"));
    Menu_Language->setObjectName(QStringLiteral("Menu_Language"));
    Menu_Help = menu->addMenu(QStringLiteral("Help"));
    Menu_Help->setObjectName(QStringLiteral("Menu_Help"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    TabDiagram = new QWidget(PageControl1);
    PageControl1->addTab(TabDiagram, QStringLiteral("Diagram"));
    setCentralWidget(PageControl1);

    auto* layoutTab = new QVBoxLayout(TabDiagram);
    layoutTab->setContentsMargins(0, 0, 0, 0);
    Panel2 = new QWidget(TabDiagram);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAutoFillBackground(true);
    QPalette fundo = Panel2->palette();
    fundo.setColor(QPalette::Window, QColor(244, 244, 244));
    Panel2->setPalette(fundo);
    layoutTab->addWidget(Panel2);

    auto* layoutPainel = new QVBoxLayout(Panel2);
    layoutPainel->setContentsMargins(1, 1, 3, 4);
    layoutPainel->setSpacing(5);

    tbDiagrama = novaBarra(Panel2, "tbDiagrama", 55, Qt::Horizontal, Qt::ToolButtonTextUnderIcon);
    tbDiagrama->setIconSize(QSize(30, 30));
    QFont letraBarra = tbDiagrama->font();
    letraBarra.setPointSizeF(letraBarra.pointSizeF() * 0.8);
    tbDiagrama->setFont(letraBarra);
    // Tall enough for a caption in two lines under its image.
    tbDiagrama->setFixedHeight(72);
    tbDiagrama->setAutoFillBackground(true);
    QPalette barra = tbDiagrama->palette();
    barra.setColor(QPalette::Window, QColor(215, 228, 242));
    barra.setColor(QPalette::Button, QColor(215, 228, 242));
    tbDiagrama->setPalette(barra);
    // The selectors match the object name given to novaBarra, so renaming the bar there means
    // changing them here too.
    tbDiagrama->setStyleSheet(QStringLiteral(
        "QToolBar#tbDiagrama { border: 1px solid #9fb4d0; border-radius: 2px; background: #d7e4f2;"
        " spacing: 0px; padding: 1px; }"
        "QToolBar#tbDiagrama::separator { width: 4px; }"
        "QToolBar#tbDiagrama QToolButton { padding: 1px; }"));
    layoutPainel->addWidget(tbDiagrama);

    auto* linha = new QHBoxLayout;
    linha->setSpacing(8);
    layoutPainel->addLayout(linha, 1);

    auto* coluna = new QVBoxLayout;
    coluna->setSpacing(8);
    linha->addLayout(coluna);

    PageControl2 = new QTabWidget(Panel2);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    PageControl2->setTabPosition(QTabWidget::East);
    // Every palette tab stays in sight: long captions are shortened (the
    // tooltip reads in full) rather than pushed behind scroll arrows.
    PageControl2->setUsesScrollButtons(false);
    PageControl2->setElideMode(Qt::ElideRight);
    PageControl2->setFixedWidth(236);
    PageControl2->setMinimumHeight(366);
    tsFlowchart = new QWidget;
    tsIndustrial = new QWidget;
    tsResidential = new QWidget;
    tsLighting = new QWidget;
    tsLadder = new QWidget;
    PageControl2->addTab(tsFlowchart, QStringLiteral("Flowchart"));
    PageControl2->addTab(tsIndustrial, QStringLiteral("Industrial"));
    PageControl2->addTab(tsResidential, QStringLiteral("Residential"));
    PageControl2->addTab(tsLighting, QStringLiteral("Lighting"));
    PageControl2->addTab(tsLadder, QStringLiteral("Ladder"));
    PageControl2->setCurrentIndex(0);
    tbFlowchart = novaPaleta(tsFlowchart, "tbFlowchart");
    tbIndustrial = novaPaleta(tsIndustrial, "tbIndustrial");
    tbResidencial = novaPaleta(tsResidential, "tbResidencial");
    tbIluminacao = novaPaleta(tsLighting, "tbIluminacao");
    tbLadder = novaPaleta(tsLadder, "tbLadder");
    coluna->addWidget(PageControl2, 3);

    gCreator = new QGroupBox(QStringLiteral("Creator"), Panel2);
    gCreator->setObjectName(QStringLiteral("gCreator"));
    gCreator->setFixedWidth(236);
    tbCreations = novaPaleta(gCreator, "tbCreations");
    coluna->addWidget(gCreator, 2);

    ScrollBox1 = new QScrollArea(Panel2);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // The drawing keeps its own size and the area scrolls over it, unlike the palettes, which are
    // stretched to their viewport.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->setBackgroundRole(QPalette::Mid);
    canvas_Diagrama = new TPaintBox;
    canvas_Diagrama->setObjectName(QStringLiteral("canvas_Diagrama"));
    ScrollBox1->setWidget(canvas_Diagrama);
    // Right-to-left languages mirror the window, never the drawing.
    ScrollBox1->setLayoutDirection(Qt::LeftToRight);
    canvas_Diagrama->setLayoutDirection(Qt::LeftToRight);
    linha->addWidget(ScrollBox1, 1);

    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);
}

void TFormPrincipal::FormCreate(const QString& Arquivo) {
    // Comes first: it opens the configuration databases, loads the language and creates FormAjuda,
    // all used in the lines that follow. It also hides this window and shows the splash.
    FnCreateTesmira(this);
    // "[*]" is where the window shows the project's unsaved-changes mark.
    setWindowTitle(FnNomeVersao() + QStringLiteral("[*]"));
    FnCreateMenuLanguage(Menu_Language, [this] { FnAjustaIdioma(); });
    FormAjuda->FnCreateMenuHelp(Menu_Help, StatusBar1, bdConfiguracaoGlobal.get());
    PageControl1->tabBar()->hide();
    PageControl1->setCurrentIndex(0);
    // The toolbars are filled before alinhaPaleta runs and before the creator group is measured,
    // because both depend on the tools being there.
    TFormDiagrama* diagrama = CriaDiagrama(canvas_Diagrama, StatusBar1);
    diagrama->FnDefineTituloPrograma(FnNomeVersao());
    diagrama->FnCreateMenuFile(Menu_File);
    diagrama->FnCreateMenuEdit(Menu_Edit);
    diagrama->FnCreateMenuView(Menu_View);
    diagrama->FnCreateToolbarMain(tbDiagrama);
    diagrama->FnCreateToolbarFlowchart(tbFlowchart);
    diagrama->FnCreateToolbarLadder(tbLadder);
    diagrama->FnCreateToolbarIndustrial(tbIndustrial);
    diagrama->FnCreateToolbarResidencial(tbResidencial);
    diagrama->FnCreateToolbarIluminacao(tbIluminacao);
    diagrama->FnCreateToolbarCreations(tbCreations);
    for (QToolBar* t : {tbFlowchart, tbLadder, tbIndustrial, tbResidencial, tbIluminacao, tbCreations})
        alinhaPaleta(t);
    // The creator group takes what its tools need; the palettes above it, the rest.
    gCreator->setMaximumHeight(gCreator->sizeHint().height());
    // Key preview: the editing keys reach the diagram whichever control of
    // this window has the focus.
    qApp->installEventFilter(this);
    FnAjustaIdioma();
    diagrama->FnOpenFile(Arquivo);
    diagrama->FnIniciaRecuperacao();
}

// Captions are looked up again from fixed keys, not translated from the text on show, so the
// language can be switched any number of times. The tab tooltips copy the tab texts and so must be
// set after them.
void TFormPrincipal::FnAjustaIdioma() {
    PageControl2->setTabText(PageControl2->indexOf(tsFlowchart), FnReadLanguage(QStringLiteral("Flowchart")));
    PageControl2->setTabText(PageControl2->indexOf(tsIndustrial), FnReadLanguage(QStringLiteral("Industrial")));
    PageControl2->setTabText(PageControl2->indexOf(tsResidential), FnReadLanguage(QStringLiteral("Residential")));
    PageControl2->setTabText(PageControl2->indexOf(tsLighting), FnReadLanguage(QStringLiteral("Lighting")));
    PageControl2->setTabText(PageControl2->indexOf(tsLadder), FnReadLanguage(QStringLiteral("Ladder")));
    // Tabs on the side are read sideways; the tooltip reads upright.
    for (int i = 0; i < PageControl2->count(); ++i) PageControl2->setTabToolTip(i, PageControl2->tabText(i));
    gCreator->setTitle(FnReadLanguage(QStringLiteral("Creator")));
    const std::pair<QMenu*, const char*> menus[] = {
        {Menu_File, "File"}, {Menu_Edit, "Edit"}, {Menu_View, "View"}, {Menu_Language, "Language"}, {Menu_Help, "Help"}};
    for (const auto& [menu, chave] : menus) {
        const QString texto = FnReadLanguage(QString::fromLatin1(chave));
        menu->setTitle(texto);
        menu->menuAction()->setToolTip(texto);
    }
    if (FormAjuda) FormAjuda->FnAjustaIdioma();
    if (FormDiagrama) FormDiagrama->FnAjustaIdioma();
    update();
}

// Being installed on the application, it sees events of other objects too, so it checks for a
// widget before the cast and for this window, which leaves typing in dialogs and other top-level
// windows alone. Returning true consumes a key the diagram used; other keys go on to the focused
// control. Qt offers an ignored key press to the parent widgets in turn, so evFormKeyDown can be
// asked more than once about one press.
bool TFormPrincipal::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && FormDiagrama && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        if (FormDiagrama->evFormKeyDown(tecla->key(), tecla->modifiers(), tecla->text())) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormPrincipal::closeEvent(QCloseEvent* event) {
    // A refusal leaves the window open and the recovery data untouched; that data is dropped only
    // once the close is certain.
    if (FormDiagrama && !FormDiagrama->FnConfirmaDescarte()) {
        event->ignore();
        return;
    }
    event->accept();
    // Saved or dropped on purpose: nothing is left to recover.
    if (FormDiagrama) FormDiagrama->FnDescartaRecuperacao();
    // Sends under way get a few seconds to end; a server that answers no
    // more does not keep the program from ending, and the user hears what was lost.
    if (FnSegundoPlanoAtivo()) {
        // The window goes out of sight before the wait, which may last up to TempoEsperaEnvios_ms.
        // The message after it therefore has no parent window.
        hide();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool terminadas = FnAguardaSegundoPlano(TempoEsperaEnvios_ms);
        QApplication::restoreOverrideCursor();
        if (!terminadas)
            QMessageBox::warning(nullptr, FnNomeVersao(), FnReadLanguage(QStringLiteral("NotSentAtQuit")));
    }
    QApplication::quit();
}

void TFormPrincipal::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Once start-up has finished and the window can be used, the work of
    // editors that did not close is offered, also beside a project named on
    // the command line.
    if (event->type() == QEvent::EnabledChange && isEnabled() && !recuperacaoOferecida_) {
        // Set before the offer, so that disabling and enabling the window again does not repeat
        // it.
        recuperacaoOferecida_ = true;
        // Put off to the next turn of the event loop so the enabling finishes before the offer
        // starts. FormDiagrama is checked again there because it may be gone by then.
        QTimer::singleShot(0, this, [] {
            if (FormDiagrama) FormDiagrama->FnOfereceRecuperacao();
        });
    }
}

}  // namespace korvanta
