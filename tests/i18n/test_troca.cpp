// A language switch in the running program: every open form at once, the
// writing direction, the caption and the mistranslation report form.
#include "formidioma.h"
#include "idiomafixture.h"
#include "mainwindowfixture.h"

#include "bancodados.h"
#include "tesmira.h"

#include <QWindow>
#include <QAction>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>

#include "paginas.h"
#include "paintbox.h"
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTableWidget>

namespace korvanta {
namespace {

// Switches the language in a complete main window and checks what the user then sees: captions,
// tips, Qt's own dialogs, mirroring and the room left for controls. Each test starts from a
// deleted configuration, picks an entry of the language menu with item() and triggers it, and
// reads the widgets afterwards. Expected texts often come from FnReadLanguage, paired with a check
// that they differ from the untranslated form. The layout direction belongs to the application and
// not to the window, so it is put back after each test.
class TrocaTest : public MainWindowTest {
protected:
    void SetUp() override {
        // Must come before the base SetUp; otherwise a language stored by an earlier test could be
        // read back at the start.
        apagaConfiguracao();
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        // A test that ends in a right-to-left language would otherwise pass its direction on to
        // the next window in the same process.
        QApplication::setLayoutDirection(Qt::LeftToRight);
        MainWindowTest::TearDown();
    }
    QAction* item(const QString& nome) {
        // Matches the visible text or the object name: the report entry changes its text with the
        // language, while "AcMistranslation" stays fixed. Gives null when nothing matches.
        for (QAction* a : janela->Menu_Language->actions())
            if (a->text() == nome || a->objectName() == nome) return a;
        return nullptr;
    }
};

TEST_F(TrocaTest, CaptionShowsTheRevisionOfTheConfiguration) {
    // The revision is read from the master copy, so a new revision of the data needs no change
    // here.
    Bruto mestre(KORVANTA_SHARE_DIR "/configglobal.sl3");
    const std::string revisao = mestre.texto("SELECT Revisao FROM A_Sistema WHERE id=1");
    EXPECT_NE(revisao, "0");
    EXPECT_EQ(RevisaoAtual, std::stoi(revisao));
    // Reads the title from the QWindow, which the platform is given, and not from the widget's
    // property. windowHandle() is null until the native window has been created.
    EXPECT_EQ(janela->windowHandle()->title().toStdString(), "Korvanta V1." + revisao);
}

TEST_F(TrocaTest, SwitchReappliesEveryOpenFormAtOnce) {
    EXPECT_EQ(janela->Menu_File->title(), QStringLiteral("File"));
    ASSERT_NE(item(QStringLiteral("Deutsch")), nullptr);
    // No event loop runs between this and the checks, so the forms have to be updated before
    // trigger() returns.
    item(QStringLiteral("Deutsch"))->trigger();

    EXPECT_EQ(janela->Menu_File->title(), QStringLiteral("Datei"));
    EXPECT_EQ(janela->Menu_File->menuAction()->toolTip(), QStringLiteral("Datei"));
    const QString pagina = FnReadLanguage(QStringLiteral("Page"));
    // Guards the next check: if "Page" had no German text, the label would start with it even when
    // nothing was reapplied.
    EXPECT_NE(pagina, QStringLiteral("Page"));
    EXPECT_TRUE(filho<QLabel>("stPage")->text().startsWith(pagina)) << filho<QLabel>("stPage")->text().toStdString();
    // The page counter after the word must survive the translation.
    EXPECT_TRUE(filho<QLabel>("stPage")->text().endsWith(QStringLiteral("[1/1]")));
    QAction* caldeira = acao("AcBoiler");
    // The asterisk is added to the translated text and is not part of the key, so a switch has to
    // add it again.
    EXPECT_EQ(caldeira->text(), FnReadLanguage(QStringLiteral("Boiler")) + QLatin1Char('*'));
    EXPECT_EQ(caldeira->toolTip(), caldeira->text());
    EXPECT_EQ(FormIdioma->windowTitle(), FnReadLanguage(QStringLiteral("NotifyMistranslations")));
    EXPECT_EQ(FormIdioma->AcMistranslation->text(), FormIdioma->windowTitle());
    EXPECT_NE(FormIdioma->windowTitle(), QStringLiteral("Report a wrong translation"));

    // The action pointer obtained before is used again after switching back, so a switch must
    // retext the existing actions and not replace them.
    item(QStringLiteral("English"))->trigger();
    EXPECT_EQ(janela->Menu_File->title(), QStringLiteral("File"));
    EXPECT_EQ(caldeira->text(), QStringLiteral("Boiler*"));
}

// The menu keeps the program's display names; the tip of each gives the
// name the language has for itself.
TEST_F(TrocaTest, EachLanguageItemTipsItsUsualName) {
    // Pairs of menu name and tip. They may be equal, as for Deutsch, or differ, as for Irish and
    // Gaeilge.
    const std::pair<const char*, const char*> nomes[] = {
        {"Suomalainen", "Suomi"}, {"Slovenský", "Slovenčina"}, {"中国", "中文"},
        {"한국의", "한국어"},     {"Irish", "Gaeilge"},        {"Deutsch", "Deutsch"},
    };
    for (const auto& [nome, usual] : nomes) {
        QAction* a = item(QString::fromUtf8(nome));
        ASSERT_NE(a, nullptr) << nome;
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(usual)) << nome;
    }
    // QMenu does not show the tips of its actions by default, so without this property the names
    // set above would never appear.
    EXPECT_TRUE(janela->Menu_Language->toolTipsVisible());
}

TEST_F(TrocaTest, ChosenLanguageIsBackAfterARestart) {
    item(QStringLiteral("Deutsch"))->trigger();
    // The old window is destroyed before the new one is built; assigning directly would create the
    // second while the first still lives, and both use the same global form pointers.
    janela.reset();
    janela = std::make_unique<TFormPrincipal>();
    // The fixture's pointer still refers to the form of the destroyed window and has to be set
    // anew before it is used.
    form = FormDiagrama;
    EXPECT_EQ(janela->Menu_File->title(), QStringLiteral("Datei"));
    EXPECT_TRUE(item(QStringLiteral("Deutsch"))->isChecked());
    EXPECT_FALSE(item(QStringLiteral("English"))->isChecked());
    EXPECT_EQ(acao("AcMenuSaveAs")->text(), FnReadLanguage(QStringLiteral("SaveAs")));
    EXPECT_NE(acao("AcMenuSaveAs")->text(), QStringLiteral("Save as"));
}

TEST_F(TrocaTest, QtStandardDialogsFollowTheLanguage) {
    // Builds a new button box on each call, so its caption comes from the translation in force at
    // that moment. The ampersand marking the shortcut letter is dropped, since it may differ
    // between languages.
    auto cancelar = [] {
        QDialogButtonBox caixa(QDialogButtonBox::Cancel);
        return caixa.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&'));
    };
    // Calendars made before the switch name months in the new language too.
    // The settings pages are built when first opened.
    acao("AcConfiguration")->trigger();
    QTest::keyClick(form, Qt::Key_Escape);
    // Looks the calendar up at each call and asks its own locale for month 12, so a calendar that
    // kept the locale it was made with is noticed.
    const auto mes = [this] { return filho<QCalendarWidget>("cStartDate")->locale().monthName(12); };
    EXPECT_EQ(cancelar(), QStringLiteral("Cancel"));
    EXPECT_EQ(mes(), QStringLiteral("December"));
    item(QStringLiteral("Deutsch"))->trigger();
    EXPECT_EQ(cancelar(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(mes(), QStringLiteral("Dezember"));
    EXPECT_EQ(filho<QCalendarWidget>("cDocumentDate")->locale().language(), QLocale::German);
    item(QStringLiteral("English"))->trigger();
    EXPECT_EQ(cancelar(), QStringLiteral("Cancel"));
    EXPECT_EQ(mes(), QStringLiteral("December"));
}

// A palette button as drawn: the image area at `x`.
QImage imagemDaFerramenta(QToolBar* paleta, int x) {
    QToolButton* botao = nullptr;
    // Takes the first button that carries an action, passing over any helper buttons the toolbar
    // has.
    for (QToolButton* b : paleta->findChildren<QToolButton*>())
        if (b->defaultAction() && !botao) botao = b;
    if (!botao) return {};
    const QImage imagem = botao->grab().toImage();
    const int lado = botao->iconSize().width();
    // A negative x counts from the right edge: with a grab 120 wide, icons of 16 and x = -6, the
    // square starts at 98 and ends 6 pixels before the edge. It is centred in height.
    return imagem.copy(x < 0 ? imagem.width() + x - lado : x, (imagem.height() - lado) / 2, lado, lado);
}

// Every pixel of the image alike.
bool liso(const QImage& imagem) {
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            if (imagem.pixel(x, y) != imagem.pixel(0, 0)) return false;
    // A null image has no pixels to differ but is not reported as uniform, so the check for a bare
    // row end fails when no button was found.
    return !imagem.isNull();
}

TEST_F(TrocaTest, RightToLeftLanguagesMirrorTheWindowButNotThePage) {
    // The order goes into right-to-left, out of it, in again, from one such language to another,
    // and out at the end, so both the change and its undoing are tested.
    const struct {
        const char* nome;
        bool direitaEsquerda;
    } casos[] = {{"العربية", true}, {"Deutsch", false}, {"עברי", true}, {"فارسی", true}, {"English", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        item(QString::fromUtf8(c.nome))->trigger();
        EXPECT_EQ(janela->isRightToLeft(), c.direitaEsquerda);
        EXPECT_EQ(janela->PageControl2->isRightToLeft(), c.direitaEsquerda);
        // The page and its scroll area stay left to right, so positions on the drawing keep their
        // meaning in a mirrored window.
        EXPECT_FALSE(janela->ScrollBox1->isRightToLeft());
        EXPECT_FALSE(janela->canvas_Diagrama->isRightToLeft());
        // The settings pages read from the right: fields, calendars, buttons.
        EXPECT_EQ(filho<QLineEdit>("leVersion")->x() < filho<QLineEdit>("leDocument")->x(), c.direitaEsquerda);
        // Each comparison is written to be false from left to right and true when mirrored, so one
        // line covers both directions.
        EXPECT_EQ(FnRotuloDe(filho<QLineEdit>("leVersion"))->x() < FnRotuloDe(filho<QLineEdit>("leDocument"))->x(), c.direitaEsquerda);
        EXPECT_EQ(filho<QCalendarWidget>("cDocumentDate")->x() > filho<QComboBox>("cbDateFormat")->x(), c.direitaEsquerda);
        EXPECT_EQ(filho<QCalendarWidget>("cDocumentDate")->isRightToLeft(), c.direitaEsquerda);
        EXPECT_EQ(filho<QPushButton>("btQuotation")->x() < filho<QPushButton>("btCustomerData")->x(), c.direitaEsquerda);
        EXPECT_EQ(filho<QCalendarWidget>("cEndDate")->x() < filho<QCalendarWidget>("cStartDate")->x(), c.direitaEsquerda);
        EXPECT_EQ(filho<QPushButton>("btOKEditorObjeto")->x() < filho<QPushButton>("btCancelEditorObjeto")->x(), c.direitaEsquerda) << "OK then Cancel, in reading order";
        // A palette row starts with its image at the reading side; the other
        // end of a short caption's row is bare.
        EXPECT_FALSE(liso(imagemDaFerramenta(janela->tbFlowchart, c.direitaEsquerda ? -6 : 6)));
        // The opposite end to the line above. Being plain there shows that the image moved to the
        // other side and was not simply drawn at both.
        EXPECT_TRUE(liso(imagemDaFerramenta(janela->tbFlowchart, c.direitaEsquerda ? 6 : -6)));
    }
}

// At the default window size (1280 × 800 screens) every control of the main
// window is in reach in every language: no property-bar command behind the
// bar's overflow arrow, and every palette tab whole in sight.
TEST_F(TrocaTest, EveryControlOfTheMainWindowIsInReachInEveryLanguage) {
    janela->resize(1260, 790);
    for (QAction* idioma : janela->Menu_Language->actions()) {
        // The report entry is not checkable and would open its form instead of choosing a
        // language.
        if (idioma->isSeparator() || !idioma->isCheckable()) continue;
        SCOPED_TRACE(idioma->text().toStdString());
        idioma->trigger();
        // New captions change the sizes asked for. The layout and pending events must be dealt
        // with before positions and visibility are read, or the former language would be measured.
        janela->layout()->activate();
        QApplication::processEvents();
        // This is the name Qt gives to a toolbar's overflow button. It may not exist, which counts
        // as nothing being hidden.
        auto* extensao = janela->tbDiagrama->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        EXPECT_TRUE(!extensao || !extensao->isVisible());
        for (QAction* a : janela->tbDiagrama->actions()) {
            if (!a->isSeparator()) {
                // The toolbar hides the widgets of actions that do not fit, so visibility shows
                // whether each command kept its place.
                EXPECT_TRUE(janela->tbDiagrama->widgetForAction(a)->isVisible()) << a->objectName().toStdString();
            }
        }
        const QTabBar* abas = janela->PageControl2->tabBar();
        for (int i = 0; i < abas->count(); ++i)
            EXPECT_TRUE(abas->rect().contains(abas->tabRect(i))) << abas->tabText(i).toStdString();
        // The scroll arrows of a tab bar are tool buttons too; they appear when the tabs need more
        // room than the bar has.
        for (const QToolButton* seta : abas->findChildren<QToolButton*>()) EXPECT_FALSE(seta->isVisible());
    }
}

TEST_F(TrocaTest, MistranslationFormOpensGrowsClosesAndKeepsItsCells) {
    item(QStringLiteral("AcMistranslation"))->trigger();
    TFormIdioma* f = FormIdioma;
    ASSERT_TRUE(f->isVisible());
    EXPECT_EQ(f->PageControl1->currentIndex(), 0);
    EXPECT_EQ(f->height(), 220);
    EXPECT_EQ(f->sgTradutor->rowCount(), 5);
    EXPECT_EQ(f->sgTradutor->horizontalHeaderItem(0)->text(), QStringLiteral("Wrong word*"));
    EXPECT_EQ(f->btnClose->text(), FnReadLanguage(QStringLiteral("Close")));
    EXPECT_TRUE(f->btnSend->isEnabled());

    // The table takes ownership of the item. The cell is filled before growing, so it must outlast
    // the added rows as well as the closing.
    f->sgTradutor->setItem(2, 1, new QTableWidgetItem(QStringLiteral("Grid")));
    QTest::mouseClick(f->btnMoreWords, Qt::LeftButton);
    EXPECT_EQ(f->height(), 600);
    EXPECT_EQ(f->sgTradutor->rowCount(), 49);
    // The table itself has to grow with the form, not just gain rows out of sight.
    EXPECT_GT(f->sgTradutor->height(), 120);
    QTest::mouseClick(f->btnClose, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());

    item(QStringLiteral("AcMistranslation"))->trigger();
    EXPECT_TRUE(f->isVisible());
    // The second opening finds the form as it was left: large, with 49 rows and the typed word.
    // Closing therefore must not reset it to the small size.
    EXPECT_EQ(f->height(), 600);
    EXPECT_EQ(f->sgTradutor->rowCount(), 49);
    ASSERT_NE(f->sgTradutor->item(2, 1), nullptr);
    EXPECT_EQ(f->sgTradutor->item(2, 1)->text(), QStringLiteral("Grid"));
    // The second opening is not ended by the Close button, so the form is hidden here before the
    // window is torn down.
    f->hide();
}

}  // namespace
}  // namespace korvanta
