// Property bar, palettes, spin and colour buttons, status texts, the
// modified mark and the word wrap of the texts.
#include "editorfixture.h"
#include "formseam.h"

#include "catalogo.h"
#include "colorbutton.h"
#include "idioma.h"
#include "spinbutton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <tuple>
#include <map>
#include <vector>

namespace korvanta {
namespace {

// Gives the button that shows the action on this bar, or null when the action is not on the bar or
// sits behind another kind of widget. The const_cast is there because widgetForAction takes a
// non-const pointer; the action itself is not changed.
QToolButton* botaoDe(QToolBar* barra, const QAction* acao) {
    return qobject_cast<QToolButton*>(barra->widgetForAction(const_cast<QAction*>(acao)));
}

TEST_F(EditorTest, OneToolActionIsCheckedOnEveryPalette) {
    QAction* link = acao("AcLink");
    // The click goes to one bar, but the checks run over five. They hold because the bars share
    // one QAction, whose checked state each of its buttons shows.
    botaoDe(janela->tbLadder, link)->click();
    EXPECT_TRUE(link->isChecked());
    for (QToolBar* barra : {janela->tbFlowchart, janela->tbLadder, janela->tbIndustrial, janela->tbResidencial,
                            janela->tbIluminacao}) {
        // An assertion and not an expectation, since the next lines use the button and would crash
        // on null.
        ASSERT_NE(botaoDe(barra, link), nullptr) << barra->objectName().toStdString();
        EXPECT_TRUE(botaoDe(barra, link)->isChecked()) << barra->objectName().toStdString();
        EXPECT_FALSE(botaoDe(barra, acao("AcPointer"))->isChecked());
    }
    EXPECT_EQ(janela->tbFlowchart->actions().size(), 21);
    EXPECT_EQ(janela->tbIndustrial->actions().size(), 18);
}

// Residential, Lighting and Ladder keep their own tools first and then offer
// the kind table's, each with an icon drawn by the renderer and placing its
// own kind.
TEST_F(EditorTest, PalettesOfferTheKindTableAfterTheirOwnTools) {
    // Object names in bar order. The comparison below is on whole lists, so a tool that is moved,
    // added or dropped fails as surely as one that is renamed.
    const QStringList computacao = {"AcPointer", "AcText",     "AcLine",     "AcLink",       "AcKorvLink",
                                    "AcComputer", "AcServer", "AcTerminal", "AcController"};
    const std::tuple<QToolBar*, TPaleta, QStringList> paletas[] = {
        {janela->tbResidencial, TPaleta::Residencial, computacao},
        {janela->tbIluminacao, TPaleta::Iluminacao, computacao},
        {janela->tbLadder, TPaleta::Ladder,
         {"AcPointer", "AcText", "AcLine", "AcLink", "AcContactNA", "AcContactNF", "AcCoilNA", "AcCoilNF"}},
    };
    // The expected list starts with the bar's own tools and goes on with the entries of
    // FnCatalogo() whose paleta matches, in table order. A new kind in the table must therefore
    // appear on its bar without any change here.
    for (const auto& [barra, paleta, proprias] : paletas) {
        QStringList esperadas = proprias, vistas;
        for (const TTipoSimbolo& t : FnCatalogo())
            if (t.paleta == paleta) esperadas << QString::fromLatin1(t.acao);
        for (QAction* a : barra->actions()) vistas << a->objectName();
        EXPECT_EQ(vistas, esperadas);
    }
    // Goes through the whole table whatever the palette: triggering the action must make the
    // session's tool the entry's own objeto. Two actions wired to the wrong kinds would pass the
    // name check above and fail here.
    for (const TTipoSimbolo& t : FnCatalogo()) {
        QAction* ferramenta = acao(t.acao);
        ASSERT_NE(ferramenta, nullptr) << t.acao;
        ferramenta->trigger();
        EXPECT_EQ(form->document().session().tool(), t.objeto) << t.acao;
        const QImage icone = ferramenta->icon().pixmap(32, 32).toImage();
        // Counts the pixels that are not fully transparent. A missing icon gives a null pixmap and
        // so an empty image, which leaves the count at 0; at least 21 pixels must have been drawn.
        int tinta = 0;
        for (int y = 0; y < icone.height(); ++y)
            for (int x = 0; x < icone.width(); ++x) tinta += qAlpha(icone.pixel(x, y)) > 0;
        EXPECT_GT(tinta, 20) << t.acao;
    }
    EXPECT_EQ(acao("AcSocket")->text(), QStringLiteral("Socket outlet"));
    EXPECT_EQ(acao("AcSocket")->toolTip(), QStringLiteral("Socket outlet"));

    // One tool from the kind table is taken all the way: button click, pointer move, press on the
    // page, and then exactly one object of that kind in the project.
    botaoDe(janela->tbLadder, acao("AcTimerOn"))->click();
    move(10, 10);
    clica(10, 10);
    ASSERT_EQ(objetos().size(), 1u);
    EXPECT_EQ(objetos()[0].Objeto, OTIMERON);
}

TEST_F(EditorTest, MenusAndTabsCarryTheirCaptionsInOrder) {
    QStringList menus;
    for (QAction* a : janela->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus.join(QLatin1Char(' ')), QStringLiteral("File Edit View Language Help"));
    QStringList arquivo;
    // Separators are not marked here as they are for the Edit menu below. An action without an
    // object name joins as an empty string, so it shows in the expected text as two spaces in a
    // row, after AcExport and after AcMenuPrint.
    for (QAction* a : janela->Menu_File->actions()) arquivo << a->objectName();
    EXPECT_EQ(arquivo.join(QLatin1Char(' ')),
              QStringLiteral("AcMenuNew AcMenuOpen mnRecentes AcMenuSaveAs AcMenuSave AcExport  AcPrintPreview "
                             "AcMenuPrint  AcQuit"));
    EXPECT_EQ(acao("AcQuit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QStringList edicao;
    // Separators are written as a bar, so the grouping is tested along with the order.
    for (QAction* a : janela->Menu_Edit->actions()) edicao << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    EXPECT_EQ(edicao.join(QLatin1Char(' ')),
              QStringLiteral("AcUndo AcRedo | AcCut AcCopy AcPaste AcDuplicate | AcDelete | AcSelectAll | mnArrange | AcRightAngles AcStraight"));
    // The pop-up menu offers the same, then the zoom of the View menu.
    QList<QAction*> popup = janela->Menu_Edit->actions();
    // The expected list is built from the Edit menu's actions, one action taken from the pop-up
    // itself, and the View menu's actions. The borrowed one has no counterpart in either menu, so
    // comparing it with itself proves nothing; the separator check below covers it. Comparing
    // pointers shows that the menus share their actions and do not hold copies.
    const QList<QAction*> doMenu = menuDaPagina(janela->canvas_Diagrama)->actions();
    popup << doMenu.mid(popup.size(), 1) << janela->Menu_View->actions();
    EXPECT_EQ(doMenu, popup);
    // The View menu adds two actions at the end, so the third from the end is the one borrowed
    // from the pop-up.
    EXPECT_TRUE(popup[popup.size() - 3]->isSeparator());
    QStringList vista;
    for (QAction* a : janela->Menu_View->actions()) vista << a->objectName();
    EXPECT_EQ(vista.join(QLatin1Char(' ')), QStringLiteral("AcZoomWholePage AcZoomActualSize"));
    QStringList abas;
    for (int i = 0; i < janela->PageControl2->count(); ++i) abas << janela->PageControl2->tabText(i);
    EXPECT_EQ(abas.join(QLatin1Char(' ')), QStringLiteral("Flowchart Industrial Residential Lighting Ladder"));
    EXPECT_EQ(janela->PageControl2->currentIndex(), 0);
    EXPECT_FALSE(janela->PageControl1->tabBar()->isVisible());
    EXPECT_EQ(acao("AcBoiler")->text(), QStringLiteral("Boiler*"));
    EXPECT_EQ(acao("AcBoiler")->toolTip(), QStringLiteral("Boiler*"));
    EXPECT_EQ(filho<TColorButton>("cbFillColor")->text(), QStringLiteral("Fill\ncolour"));
}

// The controls a user points at: buttons, spin buttons, lists and fields,
// not the toolkit's own parts inside calendars, lists and tab bars.
QList<QWidget*> controles(const QList<QWidget*>& raizes) {
    // Collects in the order of the roots given. The list holds bare pointers, so it is good for as
    // long as those windows keep their widgets.
    QList<QWidget*> lista;
    for (QWidget* raiz : raizes)
        for (QWidget* w : raiz->findChildren<QWidget*>()) {
            // findChildren also goes into dialogs parented to the root. A widget whose window is
            // another one is left out here, so that a window which is itself a root does not have
            // its controls listed twice.
            if (w->window() != raiz || w->objectName().startsWith(QStringLiteral("qt_"))) continue;
            // Climbs from the parent, not from the widget itself, up to the root. A combo box or
            // calendar is thus kept, while a line edit inside a combo box or a button inside a
            // calendar is dropped.
            const QWidget* pai = w->parentWidget();
            bool interno = false;
            for (; pai && pai != raiz; pai = pai->parentWidget())
                interno = interno || qobject_cast<const QCalendarWidget*>(pai) || qobject_cast<const QComboBox*>(pai) ||
                          qobject_cast<const QTabBar*>(pai);
            if (interno) continue;
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<TSpinButton*>(w) || qobject_cast<QComboBox*>(w) ||
                qobject_cast<QLineEdit*>(w) || qobject_cast<QCalendarWidget*>(w))
                lista << w;
        }
    return lista;
}

// Every control of the main window and of the settings pages says what it is
// for; after a language switch it says so in the new language, and back again.
TEST_F(EditorTest, EveryControlHasATooltipThatFollowsTheLanguage) {
    // The settings pages are built when first opened.
    acao("AcConfiguration")->trigger();
    QTest::keyClick(form, Qt::Key_Escape);
    const QList<QWidget*> todos = controles({janela.get(), form});
    // Guards the loops below, which would pass without checking much if the search came back
    // nearly empty.
    ASSERT_GT(todos.size(), 100);
    // Each tooltip by its control and, for tabs and spin-button parts, its index.
    using Chave = std::pair<const QObject*, int>;
    // Reads all tooltips afresh at each call, so the same lambda serves before and after a
    // language switch. The keys are the widgets' addresses, which makes the maps comparable as
    // long as no control is rebuilt in between. Index -1 stands for the control's own tooltip and
    // so stays clear of the tab indices, which start at 0.
    const auto dicas = [&] {
        std::map<Chave, QString> d;
        for (QWidget* w : todos) d[{w, -1}] = w->toolTip();
        for (int i = 0; i < janela->PageControl2->count(); ++i)
            d[{janela->PageControl2, i}] = janela->PageControl2->tabToolTip(i);
        // Spin buttons of the vertical style have just an up and a down part. The other three are
        // left out for them, or the check for empty tooltips would ask for hints on parts that are
        // not there.
        for (auto* spin : janela->tbDiagrama->findChildren<TSpinButton*>())
            for (TSpinState parte : {ssUpBtn, ssDownBtn, ssLeftBtn, ssRightBtn, ssCenterBtn})
                if (spin->estilo() != TSpinStyle::stNormalVertical || parte == ssUpBtn || parte == ssDownBtn)
                    d[{spin, parte}] = spin->PartHint(parte);
        return d;
    };
    const std::map<Chave, QString> ingles = dicas();
    for (const auto& [chave, dica] : ingles) {
        // Field tooltips of the object editor come with the kind it shows.
        if (chave.first->objectName().startsWith(QStringLiteral("txtEntrada"))) continue;
        EXPECT_FALSE(dica.isEmpty()) << chave.first->objectName().toStdString() << " "
                                     << chave.first->metaObject()->className();
    }
    EXPECT_EQ(acao("AcMenuSave")->toolTip(), QStringLiteral("Save (Ctrl+S)"));
    EXPECT_EQ(acao("AcBorder")->toolTip(), QStringLiteral("Border\nRemove the page borders"));

    // Looked up in the language menu itself, so the test also shows that the entry is offered
    // there. The assertion stops the test before a null action is triggered.
    QAction* russo = nullptr;
    for (QAction* a : janela->Menu_Language->actions())
        if (a->objectName() == QStringLiteral("AcRusso")) russo = a;
    ASSERT_NE(russo, nullptr);
    russo->trigger();
    const std::map<Chave, QString> traduzidas = dicas();
    for (const auto& [chave, dica] : ingles) {
        // A tooltip that was empty in English may well be empty in the other language too, so
        // there is nothing to tell apart.
        if (dica.isEmpty()) continue;
        // Asks for a different text, not for a given translation. A hint that reads the same in
        // both languages fails, so a new text needs a translation that differs from the English
        // one.
        EXPECT_NE(traduzidas.at(chave), dica) << dica.toStdString();
    }
    for (QAction* a : janela->Menu_Language->actions())
        if (a->objectName() == QStringLiteral("AcIngles")) a->trigger();
    // Compares the whole maps, empty tooltips included, so a control that kept its translated text
    // or gained one on the way back is caught.
    EXPECT_EQ(dicas(), ingles);
}

TEST_F(EditorTest, EachSpinButtonPartHasItsOwnTooltip) {
    // The parts listed follow the style of each spin button: five for the border and the page, two
    // for the others. On the page button, up and down move between pages while left and right
    // change how many there are.
    const struct {
        const char* spin;
        std::vector<std::pair<TSpinState, const char*>> partes;
    } casos[] = {
        {"spBorder",
         {{ssUpBtn, "Wider border at the top and bottom"}, {ssDownBtn, "Narrower border at the top and bottom"},
          {ssLeftBtn, "Narrower border at the left and right"}, {ssRightBtn, "Wider border at the left and right"},
          {ssCenterBtn, "No border"}}},
        {"spGrid", {{ssUpBtn, "Larger grid step"}, {ssDownBtn, "Smaller grid step"}}},
        {"spPage",
         {{ssUpBtn, "Previous page"}, {ssDownBtn, "Next page"}, {ssLeftBtn, "Remove the last page"},
          {ssRightBtn, "Add a page"}, {ssCenterBtn, "Page"}}},
        {"spZoom", {{ssUpBtn, "Zoom in"}, {ssDownBtn, "Zoom out"}}},
        {"spLineSize", {{ssUpBtn, "Thicker lines on this page"}, {ssDownBtn, "Thinner lines on this page"}}},
        {"spSymbolSize", {{ssUpBtn, "Larger symbols"}, {ssDownBtn, "Smaller symbols"}}},
    };
    for (const auto& c : casos) {
        auto* spin = janela->tbDiagrama->findChild<TSpinButton*>(QString::fromLatin1(c.spin));
        ASSERT_NE(spin, nullptr) << c.spin;
        for (const auto& [parte, texto] : c.partes) {
            // The tip that shows is the one of the part under the pointer.
            QHelpEvent ajuda(QEvent::ToolTip, spin->centroDe(parte), spin->mapToGlobal(spin->centroDe(parte)));
            // sendEvent delivers the event before it returns, so the tip can be read on the next
            // line with no wait for the hover delay. The help event needs the point twice, in the
            // widget's coordinates and in the screen's.
            QApplication::sendEvent(spin, &ajuda);
            EXPECT_EQ(QToolTip::text(), QString::fromLatin1(texto)) << c.spin << " part " << parte;
        }
    }
    // The tip belongs to the application and not to the spin button, so it would otherwise still
    // be showing when the next test starts.
    QToolTip::hideText();
}

// A colour button's caption may be wrapped under its swatch; the dialog it
// opens has it on one line.
TEST_F(EditorTest, TheColourDialogTitleIsOneLine) {
    // Without a line break in the caption, the check of the title at the end would pass even if
    // nothing joined the lines.
    ASSERT_TRUE(filho<TColorButton>("cbFillColor")->text().contains(QLatin1Char('\n')));
    QString titulo;
    int tentativas = 0;
    // Looks for the modal dialog every 10 ms and gives up at the 200th miss, after about two
    // seconds. It is a std::function because it has to name itself to set the next timer. It works
    // on the locals by reference, so the test must not return while a timer is pending; the loop
    // at the end sees to that.
    std::function<void()> fecha = [&] {
        if (QWidget* d = QApplication::activeModalWidget()) {
            titulo = d->windowTitle();
            QTest::keyClick(d, Qt::Key_Escape);
        } else if (++tentativas < 200) {
            QTimer::singleShot(10, fecha);
        }
    };
    // The timer is set before the click, so that it is already pending when the dialog starts its
    // own event loop and can fire inside it.
    QTimer::singleShot(10, fecha);
    filho<TColorButton>("cbFillColor")->click();
    // The dialog opens once the click is handled, and ends in its own loop.
    while (titulo.isEmpty() && tentativas < 200) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(titulo, QStringLiteral("Fill colour"));
}

TEST_F(EditorTest, CreatorButtonsArePresentAndDisabled) {
    const QList<QAction*> acoes = janela->tbCreations->actions();
    ASSERT_EQ(acoes.size(), 5);
    for (QAction* a : acoes) {
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        // The button is checked apart from its action, since it is the button that the user sees
        // greyed out.
        EXPECT_FALSE(botaoDe(janela->tbCreations, a)->isEnabled());
    }
}

TEST_F(EditorTest, PropertyBarHoldsItsControlsInOrder) {
    QStringList nomes;
    // Each entry on the bar gets one word: a bar for a separator, the action's name for a button
    // made from that action, and the widget's own name for a label, spin button or colour button
    // placed on the bar.
    for (QAction* a : janela->tbDiagrama->actions()) {
        QWidget* w = janela->tbDiagrama->widgetForAction(a);
        auto* botao = qobject_cast<QToolButton*>(w);
        if (a->isSeparator()) nomes << QStringLiteral("|");
        else if (botao && botao->defaultAction() == a) nomes << a->objectName();
        else nomes << w->objectName();
    }
    EXPECT_EQ(nomes.join(QLatin1Char(' ')),
              QStringLiteral("AcSaveFile | AcConfiguration | AcOrientation | AcBorder spBorder | AcGrid spGrid | "
                             "AcTitle | stPage spPage | stZoom spZoom | cbFillColor cbLineColor AcFont | "
                             "stLineSize spLineSize | stSymbolSize spSymbolSize | AcCopyToClipboard |"));
    // The button with five parts is a square, the one with two parts is about half as wide and
    // just as high. SpinParts below uses the same two sizes.
    EXPECT_EQ(janela->tbDiagrama->findChild<TSpinButton*>(QStringLiteral("spBorder"))->size(), QSize(55, 55));
    EXPECT_EQ(janela->tbDiagrama->findChild<TSpinButton*>(QStringLiteral("spGrid"))->size(), QSize(27, 55));
}

TEST_F(EditorTest, PageSpinButtonAddsCopiesRemovesAndBringsObjectsBack) {
    auto* spin = filho<TSpinButton>("spPage");
    // Gives the first page values that can be recognised on the page added next. The grid, the
    // border and the line width should be carried over, and the title should not.
    muda([&](TProjeto& p) { paginaAtual(p).PagGrade = 15; });
    muda([&](TProjeto& p) { paginaAtual(p).PagBordaVertical = 2; });
    muda([&](TProjeto& p) { paginaAtual(p).Titulo = "First"; });
    muda([&](TProjeto& p) { paginaAtual(p).TamanhoLinha = 4; });
    clicaParte(spin, ssRightBtn);
    ASSERT_EQ(documento().Paginas, 2);
    // Pagina counts from 0, the label from 1: the new second page is Pagina 1 and reads [2/2].
    // Adding a page also makes it the current one.
    EXPECT_EQ(documento().Pagina, 1);
    EXPECT_EQ(pagina().PagGrade, 15);
    EXPECT_EQ(pagina().PagBordaVertical, 2);
    EXPECT_EQ(pagina().TamanhoLinha, 4);
    EXPECT_TRUE(pagina().Titulo.empty());
    EXPECT_EQ(filho<QLabel>("stPage")->text(), QStringLiteral("Page\n[2/2]"));
    EXPECT_EQ(filho<QLabel>("stLineSize")->text(), QStringLiteral("Line\nwidth\n[4]"));

    // An object on page 2, then page 2 removed: it stays in the array and
    // shows again when a second page is added.
    TDadoObjeto o;
    o.Ativo = true;
    o.Objeto = OCIRCLE;
    // The second page, as pages count from 0.
    o.Pagina = 1;
    o.PosX = 8;
    o.PosY = 8;
    o.Tamanho = 1;
    o.FillColor = FnRGB(255, 0, 0);
    muda([&](TProjeto& p) { p.DadoObjeto.push_back(o); });
    // Handles the pending events first, so that the repaint after a change has been done when the
    // pixel is read. Grid point (8, 8) is the middle of the red circle, so the pixel is red just
    // when page 2 is on view and holds the object.
    const auto vermelhoNoCentro = [&] {
        QApplication::processEvents();
        return naVista(pixel(8, 8)) == qRgb(255, 0, 0);
    };
    EXPECT_TRUE(vermelhoNoCentro());
    {
        // The answer is set up before the click that raises the question, and the block ends it
        // before the next clicks, which expect none.
        RespondePergunta sim("Yes");
        clicaParte(spin, ssLeftBtn);
        EXPECT_TRUE(sim.veio) << "the page held a drawing";
    }
    EXPECT_EQ(documento().Paginas, 1);
    EXPECT_EQ(documento().Pagina, 0);
    // The page record goes when the page is removed, while the object keeps its place in
    // DadoObjeto with Pagina 1.
    EXPECT_EQ(form->document().project().DadoPagina.size(), 1u);
    EXPECT_EQ(filho<QLabel>("stPage")->text(), QStringLiteral("Page\n[1/1]"));
    EXPECT_FALSE(vermelhoNoCentro());
    // One page is left and it cannot be removed: the count stays at 1.
    clicaParte(spin, ssLeftBtn);
    EXPECT_EQ(documento().Paginas, 1);
    clicaParte(spin, ssRightBtn);
    // The page added has index 1 again, which is what the object still carries, so the circle is
    // back on view.
    EXPECT_TRUE(vermelhoNoCentro());
    clicaParte(spin, ssUpBtn);
    EXPECT_EQ(documento().Pagina, 0);
    // A second click upwards on the first page stays at 0 and does not wrap round to the last
    // page.
    clicaParte(spin, ssUpBtn);
    EXPECT_EQ(documento().Pagina, 0);
    clicaParte(spin, ssDownBtn);
    EXPECT_EQ(documento().Pagina, 1);
}

TEST_F(EditorTest, SpinButtonsKeepTheirValuesInRange) {
    // Looks the button up by name and clicks one part n times. The callers ask for more clicks
    // than the range has steps, so the last ones must run into the limit.
    const auto vezes = [&](int n, const char* spin, TSpinState parte) {
        for (int i = 0; i < n; ++i) clicaParte(filho<TSpinButton>(spin), parte);
    };
    // The grid step runs from 3 to 36. That is at most 33 whole steps, so 40 clicks each way reach
    // the limit and press on against it.
    vezes(40, "spGrid", ssUpBtn);
    EXPECT_EQ(pagina().PagGrade, 36);
    vezes(40, "spGrid", ssDownBtn);
    EXPECT_EQ(pagina().PagGrade, 3);
    // Line widths run from 1 to 5, four steps apart, so nine clicks overshoot at both ends.
    vezes(9, "spLineSize", ssUpBtn);
    EXPECT_EQ(pagina().TamanhoLinha, 5);
    vezes(9, "spLineSize", ssDownBtn);
    EXPECT_EQ(pagina().TamanhoLinha, 1);
    vezes(9, "spSymbolSize", ssUpBtn);
    // The project holds no symbol here, so the size is read from its label.
    EXPECT_EQ(filho<QLabel>("stSymbolSize")->text(), QStringLiteral("Symbol\nsize\n[5]"));
    vezes(9, "spSymbolSize", ssDownBtn);
    EXPECT_EQ(filho<QLabel>("stSymbolSize")->text(), QStringLiteral("Symbol\nsize\n[1]"));
    clicaParte(filho<TSpinButton>("spBorder"), ssRightBtn);
    clicaParte(filho<TSpinButton>("spBorder"), ssUpBtn);
    // The two clicks before this widen one border each. The centre part must then clear both at
    // once, which would show nothing if they had been 0 from the start.
    clicaParte(filho<TSpinButton>("spBorder"), ssCenterBtn);
    EXPECT_EQ(pagina().PagBordaHorizontal, 0);
    EXPECT_EQ(pagina().PagBordaVertical, 0);
}

// Every change of the project marks it modified; zoom and keys do not.
TEST_F(EditorTest, EveryChangeOfTheProjectEnablesSave) {
    // Size 1 and a white fill, so that the later checks for size 2 and for yellow can tell the
    // changes from the starting values.
    TDadoObjeto o;
    o.Ativo = true;
    o.Objeto = OSIMPLE;
    o.PosX = 8;
    o.PosY = 8;
    o.Tamanho = 1;
    o.FillColor = FnRGB(255, 255, 255);
    muda([&](TProjeto& p) { p.DadoObjeto.push_back(o); });
    // Selects the object at index 0 and no links. It is called again before each change that needs
    // the symbol selected, so those entries do not depend on what the entry before left selected.
    const auto seleciona = [this] { form->document().select(Selection{{0}, {}}); };
    const auto parte = [this](const char* spin, TSpinState p) { clicaParte(filho<TSpinButton>(spin), p); };
    QAction* salvar = acao("AcSaveFile");
    // The symbol's own changes come while its page is the current one.
    const std::pair<const char*, std::function<void()>> mudancas[] = {
        {"border", [&] { parte("spBorder", ssUpBtn); }},
        {"border reset", [&] {
             parte("spBorder", ssUpBtn);
             // Widening the border has just marked the project. Save is disabled again so that the
             // reset alone can enable it, and the border was widened first so that there is
             // something to reset.
             salvar->setEnabled(false);
             acao("AcBorder")->trigger();
         }},
        {"grid", [&] { parte("spGrid", ssUpBtn); }},
        {"grid toggle", [&] { acao("AcGrid")->trigger(); }},
        {"line width", [&] { parte("spLineSize", ssUpBtn); }},
        {"symbol size of selection", [&] { seleciona(); parte("spSymbolSize", ssUpBtn); }},
        {"fill colour of selection", [&] { seleciona(); filho<TColorButton>("cbFillColor")->SetButtonColor(Qt::yellow); }},
        {"line colour of selection", [&] { seleciona(); filho<TColorButton>("cbLineColor")->SetButtonColor(Qt::blue); }},
        {"add page", [&] { parte("spPage", ssRightBtn); }},
        {"orientation", [&] { acao("AcOrientation")->trigger(); }},
    };
    for (const auto& [nome, mudanca] : mudancas) {
        // Clears the mark before each change; otherwise the first change would enable Save for all
        // that follow. The changes themselves add up, as they run on one project.
        salvar->setEnabled(false);
        mudanca();
        EXPECT_TRUE(salvar->isEnabled()) << nome;
    }
    // The changes reached the selected symbol and not just the mark: one click took the size from
    // 1 to 2, and the two colours are the ones set on the buttons.
    EXPECT_EQ(objetos()[0].Tamanho, 2);
    EXPECT_EQ(objetos()[0].FillColor, FnRGB(255, 255, 0));
    EXPECT_EQ(objetos()[0].LineColor, FnRGB(0, 0, 255));

    salvar->setEnabled(false);
    // With a symbol selected, the size and the colour set below would be changes of the project.
    // With none selected they leave it alone, as does moving from the second page back to the
    // first.
    form->document().select({});
    tecla(Qt::Key_PageUp);
    tecla(Qt::Key_Escape);
    parte("spSymbolSize", ssUpBtn);
    filho<TColorButton>("cbFillColor")->SetButtonColor(Qt::green);
    parte("spPage", ssUpBtn);
    EXPECT_FALSE(salvar->isEnabled());
}

// A document whose current page lies beyond its pages (a damaged file) is
// shown as nothing, and no control fails on it.
TEST_F(EditorTest, CurrentPageBeyondThePagesFailsNowhere) {
    // The project has one page, so index 7 points at no page record.
    muda([&](TProjeto& p) { p.DadoDocumento[0].Pagina = 7; });
    QTest::mouseClick(janela->canvas_Diagrama, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseMove(janela->canvas_Diagrama, QPoint(80, 80));
    for (const char* nome : {"spBorder", "spGrid", "spLineSize", "spSymbolSize"}) {
        auto* spin = filho<TSpinButton>(nome);
        // Clicks each part the button has. All of these handlers work on the current page, so each
        // must cope when there is none.
        for (TSpinState parte : {ssUpBtn, ssDownBtn, ssLeftBtn, ssRightBtn, ssCenterBtn})
            if (spin->estilo() != TSpinStyle::stNormalVertical || parte == ssUpBtn || parte == ssDownBtn)
                clicaParte(spin, parte);
    }
    acao("AcOrientation")->trigger();
    acao("AcBorder")->trigger();
    acao("AcGrid")->trigger();
    ferramenta("AcDecision");
    QTest::mouseClick(janela->canvas_Diagrama, Qt::LeftButton, {}, QPoint(40, 40));
    tecla(Qt::Key_PageUp);
    tecla(Qt::Key_Escape);
    // The press with the symbol tool above placed nothing, since there was no page to put the
    // symbol on.
    EXPECT_TRUE(objetos().empty());
    // Going up from beyond the pages lands on a page that exists.
    clicaParte(filho<TSpinButton>("spPage"), ssUpBtn);
    // Up from page 7 does not give 6 but goes straight to the last page there is, which is index 0
    // in a project of one page.
    EXPECT_EQ(documento().Pagina, 0);
}

TEST_F(EditorTest, NewStartsAnEmptyProjectAtOneHundredPercent) {
    // A line, a second page, a larger zoom and a larger symbol size: each differs from what a new
    // project has, so a value that is not reset shows up below.
    cadeia("AcLine", {QPoint(4, 4), QPoint(8, 4)});
    clicaParte(filho<TSpinButton>("spPage"), ssRightBtn);
    clicaParte(filho<TSpinButton>("spZoom"), ssUpBtn);
    clicaParte(filho<TSpinButton>("spSymbolSize"), ssUpBtn);
    {
        // The unsaved line makes the New command ask first. The answer must be in place before the
        // command is triggered.
        RespondePergunta descarta("Discard");
        acao("AcMenuNew")->trigger();
        EXPECT_TRUE(descarta.veio) << "the line was not saved";
    }
    EXPECT_TRUE(links().empty());
    EXPECT_EQ(documento().Paginas, 1);
    EXPECT_EQ(form->pageView().geometry().iZoom, 100);
    EXPECT_EQ(filho<QLabel>("stSymbolSize")->text(), QStringLiteral("Symbol\nsize\n[1]"));
    EXPECT_EQ(filho<QLabel>("stZoom")->text(), QStringLiteral("Zoom\n[100%]"));
    EXPECT_EQ(filho<QLabel>("stPage")->text(), QStringLiteral("Page\n[1/1]"));
    EXPECT_EQ(form->pageView().pageSize(), QSize(819, 1158));
    // A new project starts with Save enabled, although nothing has been drawn in it yet.
    EXPECT_TRUE(acao("AcSaveFile")->isEnabled());
}

// One case for SpinParts: the style to build and the part to press, which is also the value the
// signal must report.
struct CasoParte {
    TSpinStyle estilo;
    TSpinState parte;
};

class SpinParts : public ::testing::TestWithParam<CasoParte> {};

TEST_P(SpinParts, ClickReportsThePartPressed) {
    const CasoParte c = GetParam();
    TSpinButton spin(c.estilo);
    // The size is set by hand because the button stands alone here, without the property bar. It
    // comes before the click because the point pressed lies inside the resized button.
    spin.resize(c.estilo == TSpinStyle::stNormalVertical ? QSize(27, 55) : QSize(55, 55));
    QSignalSpy spy(&spin, &TSpinButton::clicked);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, spin.centroDe(c.parte));
    // Asserted, because the next line reads the first signal. A count of 2 fails too, so a press
    // and its release must not both report.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), c.parte);
}

// The vertical style is tried on its two parts and the star on all five. For the plain star the
// left and centre parts are tried.
INSTANTIATE_TEST_SUITE_P(
    Parts, SpinParts,
    ::testing::Values(CasoParte{TSpinStyle::stNormalVertical, ssUpBtn},
                      CasoParte{TSpinStyle::stNormalVertical, ssDownBtn}, CasoParte{TSpinStyle::stStar, ssUpBtn},
                      CasoParte{TSpinStyle::stStar, ssDownBtn}, CasoParte{TSpinStyle::stStar, ssLeftBtn},
                      CasoParte{TSpinStyle::stStar, ssRightBtn}, CasoParte{TSpinStyle::stStar, ssCenterBtn},
                      CasoParte{TSpinStyle::stPlainStar, ssLeftBtn},
                      CasoParte{TSpinStyle::stPlainStar, ssCenterBtn}));

TEST(Texts, WrapAtSpacesToTheWidthOrTheLongestWord) {
    // The limit is the larger of the width and the longest word. With width 9, "Tamanho da" would
    // take 10 characters, so the break comes after "Tamanho", and "da linha" fits with 8. With
    // width 10, "preenchimento" has 13 letters and stays whole on its own line. Width 0 turns
    // wrapping off, and two spaces at a break give one line end.
    const struct {
        const char* texto;
        std::int16_t largura;
        const char* esperado;
    } casos[] = {
        {"Tamanho da linha", 9, "Tamanho\r\nda linha"},
        {"FillColors", 10, "FillColors"},
        {"Cor de preenchimento", 10, "Cor de\r\npreenchimento"},
        {"Tamanho da linha", 0, "Tamanho da linha"},
        {"a  b", 1, "a\r\nb"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FnQuebraLinhas(QString::fromUtf8(c.texto), c.largura), QString::fromUtf8(c.esperado))
            << c.texto << " / " << c.largura;
    EXPECT_EQ(FnReadLanguage(QStringLiteral("LineSize"), 9), QStringLiteral("LineSize"));
}

}  // namespace
}  // namespace korvanta
