// The Help menu, the feedback forms and the mistranslation report, driven
// through the running main window against the real feedback server.
#include "ajuda.h"
#include "endereco.h"
#include "formidioma.h"
#include "idioma.h"
#include "idiomafixture.h"
#include "mainwindowfixture.h"
#include "navegador.h"
#include "remoto.h"
#include "remotofixture.h"
#include "servidormudo.h"
#include "tesmira.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTimer>

using namespace korvanta;

namespace {

// Gives each test a freshly built main window and a shortcut `f` to its help form. `navegador`
// collects the addresses that the code under test asks to open, so the tests compare `abertos`
// with the links they expect.
class AjudaTest : public RemotoTest {
protected:
    // The order matters: the base set-up and the call to apagaConfiguracao come before the window
    // is built, and FormAjuda is read after it. If the pointer is still null the fatal assertion
    // ends the set-up, and GoogleTest then skips the test body, so tests may use `f` without
    // checking it.
    void SetUp() override {
        RemotoTest::SetUp();
        apagaConfiguracao();
        janela = std::make_unique<TFormPrincipal>();
        FormTesmira->btnSkipAndContinue->click();
        f = FormAjuda;
        ASSERT_NE(f, nullptr);
    }
    // The window is destroyed here and not left to the member destructors: members go in reverse
    // order, so `navegador` would otherwise disappear while the window still exists.
    void TearDown() override { janela.reset(); }

    // Waits for the send under way to end; false when it never did.
    static bool fimDoEnvio(const bool& enviando) {
        // qWaitFor keeps the event loop running while it polls, for at most 30 seconds, so work
        // that finishes through the event loop can clear the flag. The flag is taken by reference
        // because a copy would never change.
        return QTest::qWaitFor([&] { return !enviando; }, 30000);
    }
    // These two overloads let a test fill a one-line and a multi-line field in the same way. They
    // replace the whole text in one step; tests that care about single key strokes use
    // QTest::keyClicks.
    void escreve(QLineEdit* e, const QString& t) { e->setText(t); }
    void escreve(QPlainTextEdit* e, const QString& t) { e->setPlainText(t); }

    // Answers the next message boxes with `botao` and keeps their texts and parents.
    struct Mensagens {
        // A modal box blocks the test inside its own event loop, so it has to be answered from a
        // timer that fires in that loop. The lambda holds `this`, which is sound because the timer
        // is a member and dies with the object.
        explicit Mensagens(QMessageBox::StandardButton botao = QMessageBox::NoButton) {
            QObject::connect(&relogio, &QTimer::timeout, [this, botao] {
                // The cast gives null both when no modal widget is up and when it is not a message
                // box; the tick then does nothing and the next one looks again.
                auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!caixa) return;
                // Text and parent are noted before the box is answered, since the box may be gone
                // once it closes.
                textos << caixa->text();
                pais << caixa->parentWidget();
                // A box without the wanted button is closed instead, so a test never hangs on it.
                if (botao != QMessageBox::NoButton && caixa->button(botao))
                    caixa->button(botao)->click();
                else
                    caixa->close();
            });
            relogio.start(10);
        }
        QTimer relogio;
        QStringList textos;
        QList<QWidget*> pais;
    };

    // The window is owned here; `f` is a borrowed pointer and must not be used after TearDown.
    std::unique_ptr<TFormPrincipal> janela;
    TFormAjuda* f = nullptr;
    Navegador navegador;
};

}  // namespace

TEST_F(AjudaTest, HelpMenuHasEightItemsAndTheSocialSubMenu) {
    // actions() lists the items in menu order, so one comparison of the object names fixes their
    // order and their number.
    const QList<QAction*> itens = janela->Menu_Help->actions();
    QStringList nomes;
    for (QAction* a : itens) nomes << a->objectName();
    EXPECT_EQ(nomes, (QStringList{"AcAbout", "AcOnLineManual", "AcOtherSoftwares", "AcReportABug",
                                  "AcSuggestNewFeature", "AcReceiveNews", "AcSocialMedia", "AcMakeADonation"}));
    // Index 6 is the seventh item, AcSocialMedia in the list above; its sub menu must exist before
    // it is read in the loop below.
    ASSERT_NE(itens[6]->menu(), nullptr);
    QStringList sociais;
    for (QAction* a : itens[6]->menu()->actions()) sociais << a->text();
    EXPECT_EQ(sociais, (QStringList{"Facebook", "Google+", "Linkedin", "YouTube"}));
    EXPECT_EQ(f->AcReportABug->text(), FnReadLanguage(QStringLiteral("ReportABug")));
    EXPECT_EQ(f->AcReportABug->toolTip(), f->AcReportABug->text());
    EXPECT_EQ(f->lProgram->text(), QStringLiteral("Korvanta V1.%1").arg(RevisaoAtual));
    // Qt uses "[*]" in a window title as the place of the modified mark, so it is taken out of the
    // copy before the comparison with the program line.
    EXPECT_EQ(janela->windowTitle().remove(QStringLiteral("[*]")), f->lProgram->text());
}

TEST_F(AjudaTest, LinksOpenOnlyWebAddressesAndCommandsWithoutOneAreDisabled) {
    EXPECT_FALSE(f->AcFacebook->isEnabled()) << "no address set";
    // The social sub menu follows its links: it is off while none of them can be opened and comes
    // on as soon as one can, here Facebook alone.
    EXPECT_FALSE(f->AcSocialMedia->isEnabled());
    EXPECT_FALSE(f->AcMakeADonation->isEnabled());
    settings::setValue("Links/Facebook", "https://example.org/fb");
    settings::setValue("Links/YouTube", "file:///etc/passwd");
    // The enabled states are worked out again by this call, so it has to follow a change of the
    // link settings.
    f->FnAjustaIdioma();
    EXPECT_TRUE(f->AcFacebook->isEnabled());
    EXPECT_TRUE(f->AcSocialMedia->isEnabled());
    EXPECT_FALSE(f->AcYouTube->isEnabled());
    f->AcFacebook->trigger();
    f->AcYouTube->trigger();  // even when reached, a file address is not opened
    // Compared before the table below runs, because the loop really calls FnAbreEndereco and its
    // accepted addresses would add to the list.
    EXPECT_EQ(navegador.abertos, QStringList{"https://example.org/fb"});

    const struct {
        const char* endereco;
        bool web;
    } casos[] = {{"https://example.org/a?b=1", true}, {"HTTP://EXAMPLE.ORG", true}, {" http://example.org ", true},
                 {"file:///etc/passwd", false},       {"javascript:alert(1)", false}, {"ftp://example.org/x", false},
                 {"http://", false},                  {"example.org", false},         {"", false},
                 {"mailto:a@example.org", false}};
    // Both functions must give the same verdict: the one that parses the address and the one that
    // opens it.
    for (const auto& c : casos) {
        EXPECT_EQ(FnEnderecoWeb(QString::fromLatin1(c.endereco)).isValid(), c.web) << c.endereco;
        EXPECT_EQ(FnAbreEndereco(QString::fromLatin1(c.endereco)), c.web) << c.endereco;
    }
}

TEST_F(AjudaTest, ManualOfTheLanguageElsePortugueseElseTheShippedOne) {
    EXPECT_TRUE(f->AcOnLineManual->isEnabled());
    f->AcOnLineManual->trigger();
    ASSERT_EQ(navegador.abertos.size(), 1);
    // takeFirst also empties the list, so the last comparison of this test sees only the addresses
    // opened from here on.
    const QUrl local(navegador.abertos.takeFirst());
    EXPECT_TRUE(local.isLocalFile());
    EXPECT_TRUE(local.toLocalFile().endsWith(QStringLiteral("/manual/index.html")));
    EXPECT_TRUE(QFileInfo(local.toLocalFile()).isFile());

    // Writes straight to the SQLite file that holds the manual addresses, which have one column
    // per language.
    Bruto bd(bdConfiguracaoGlobal->sStandardSQLiteFile);
    bd.executa("UPDATE `Manuais` SET `Português`='https://example.org/pt' WHERE id=1");
    // The German column has no address yet, so the first trigger has to fall back to the
    // Portuguese one.
    sIdioma = QStringLiteral("Deutsch");
    f->FnAjustaIdioma();
    ASSERT_TRUE(f->AcOnLineManual->isEnabled());
    f->AcOnLineManual->trigger();
    bd.executa("UPDATE `Manuais` SET `Deutsch`='https://example.org/de' WHERE id=1");
    // FnAjustaIdioma is not called after the update, yet the German address must open: the command
    // has to look the address up when it runs.
    f->AcOnLineManual->trigger();
    // An address that is not a web address counts as none: the command is off.
    bd.executa("UPDATE `Manuais` SET `Deutsch`='javascript:alert(1)' WHERE id=1");
    // Called directly, so the check does not depend on whether the action is enabled. The list
    // must stay at two entries: a refused German address does not fall back to the Portuguese one
    // or to the shipped manual.
    f->AcOnLineManualExecute();
    EXPECT_EQ(navegador.abertos, (QStringList{"https://example.org/pt", "https://example.org/de"}));
}

TEST_F(AjudaTest, BugReportWithOnlyTheTextIsStoredWithAnEmptyName) {
    f->AcReportABug->trigger();
    ASSERT_TRUE(f->isVisible());
    // Page 1 of pcAjuda holds the feedback form and page 2 the short messages, such as the thanks
    // and the opening of the browser.
    EXPECT_EQ(f->pcAjuda->currentIndex(), 1);
    EXPECT_EQ(f->windowTitle(), FnReadLanguage(QStringLiteral("ReportABug")));
    EXPECT_EQ(f->leWriteYourSuggestionLabel->text(), FnReadLanguage(QStringLiteral("DescribeTheBug")));
    EXPECT_EQ(f->leCompanyLabel->text(), FnReadLanguage(QStringLiteral("CompanyOptional")));
    // The description takes several lines.
    ASSERT_TRUE(f->mmWriteYourSuggestion->isVisibleTo(f));
    EXPECT_FALSE(f->leWriteYourSuggestion->isVisibleTo(f));
    QTest::keyClicks(f->mmWriteYourSuggestion, QStringLiteral("It crashes on 007"));
    // Return has to start a new line in this field and not send the form; the newline shows up in
    // the stored text below.
    QTest::keyClick(f->mmWriteYourSuggestion, Qt::Key_Return);
    QTest::keyClicks(f->mmWriteYourSuggestion, QStringLiteral("after Save"));
    QTest::mouseClick(f->btnSend, Qt::LeftButton);
    // The send runs beside the window: the thank-you page is up while it does.
    EXPECT_TRUE(f->bEnviando);
    EXPECT_EQ(f->pcAjuda->currentIndex(), 2);
    EXPECT_EQ(f->pThankYou->text(), FnReadLanguage(QStringLiteral("ThankYouForYourSupport")));
    ASSERT_TRUE(fimDoEnvio(f->bEnviando));
    EXPECT_FALSE(f->isVisible());
    // The columns are named in one string with bars between them and come back as text, the
    // revision too. The first is empty because leCompany was never filled.
    EXPECT_EQ(linhas("Bugs", "Nome|Dado|Revisao"),
              (std::vector<std::vector<std::string>>{{"", "It crashes on 007\nafter Save", std::to_string(RevisaoAtual)}}));
    // Sent: the next report starts empty.
    f->AcReportABug->trigger();
    EXPECT_TRUE(f->mmWriteYourSuggestion->toPlainText().isEmpty());
}

TEST_F(AjudaTest, NewsSignUpGoesToNovidades) {
    f->AcReceiveNews->trigger();
    EXPECT_EQ(f->leWriteYourSuggestionLabel->text(), FnReadLanguage(QStringLiteral("WriteYourEmail")));
    escreve(f->leCompany, QStringLiteral("Ann"));
    // The sign-up takes its address in the one-line field, unlike the bug report, which uses
    // mmWriteYourSuggestion.
    escreve(f->leWriteYourSuggestion, QStringLiteral("ann@example.org"));
    QTest::mouseClick(f->btnSend, Qt::LeftButton);
    EXPECT_EQ(f->pThankYou->text(), FnReadLanguage(QStringLiteral("ThankYouForYourInterest")));
    ASSERT_TRUE(fimDoEnvio(f->bEnviando));
    EXPECT_EQ(linhas("Novidades", "Nome|Dado"), (std::vector<std::vector<std::string>>{{"Ann", "ann@example.org"}}));
    // The other two tables must stay empty, which shows that the form opened last decides where
    // the text goes.
    EXPECT_TRUE(linhas("Bugs", "Dado").empty());
    EXPECT_TRUE(linhas("Sugestoes", "Dado").empty());
}

TEST_F(AjudaTest, FailedSendKeepsTheTextsAndSaysSoBlockedOneIsSilent) {
    // Set before the form is used, so the send starts normally and fails on the connection; the
    // form must then come back from the thank-you page to page 1.
    configuraInalcancavel();
    f->AcSuggestNewFeature->trigger();
    escreve(f->leCompany, QStringLiteral("Acme"));
    escreve(f->mmWriteYourSuggestion, QStringLiteral("Dark pages"));
    QTest::mouseClick(f->btnSend, Qt::LeftButton);
    ASSERT_TRUE(fimDoEnvio(f->bEnviando));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->pcAjuda->currentIndex(), 1);
    EXPECT_EQ(f->lNaoEnviado->text(), FnReadLanguage(QStringLiteral("NotSent")));
    EXPECT_EQ(f->leCompany->text(), QStringLiteral("Acme"));
    EXPECT_EQ(f->mmWriteYourSuggestion->toPlainText(), QStringLiteral("Dark pages"));
    // Closed and opened again, the same form still holds the words; another form starts empty.
    f->hide();
    f->AcSuggestNewFeature->trigger();
    EXPECT_EQ(f->mmWriteYourSuggestion->toPlainText(), QStringLiteral("Dark pages"));
    // Moving to the other form must swap the text and also drop the "not sent" message, which
    // belonged to the suggestion.
    f->AcReportABug->trigger();
    EXPECT_TRUE(f->mmWriteYourSuggestion->toPlainText().isEmpty());
    EXPECT_TRUE(f->lNaoEnviado->text().isEmpty());

    // The server is made reachable again before the machine is blocked for "Bugs", the table of
    // the form now open. The send therefore ends in a refusal by the blacklist and not in a
    // connection failure.
    configuraCliente();
    bloqueia(FnMachineGuid(), "Bugs");
    escreve(f->mmWriteYourSuggestion, QStringLiteral("dropped"));
    QTest::mouseClick(f->btnSend, Qt::LeftButton);
    ASSERT_TRUE(fimDoEnvio(f->bEnviando));
    EXPECT_FALSE(f->isVisible()) << "a blocked machine is thanked as usual";
    EXPECT_TRUE(linhas("Bugs", "Dado").empty());
}

// A text longer than the server takes stays in the form, which says so and
// sends nothing; shortened, it goes.
TEST_F(AjudaTest, TooLongTextIsKeptWithAMessageAndNotSent) {
    f->AcReportABug->trigger();
    // One character above the limit, 10001 in all. The letter takes two bytes in UTF-8, so a count
    // in bytes would give 20002 and the figures in the message would differ.
    const QString longo(static_cast<qsizetype>(LimiteDado) + 1, QChar(0x00E7));
    escreve(f->mmWriteYourSuggestion, longo);
    QTest::mouseClick(f->btnSend, Qt::LeftButton);
    // The length is checked within the click itself, so no send is under way and there is nothing
    // to wait for.
    EXPECT_FALSE(f->bEnviando);
    EXPECT_EQ(f->pcAjuda->currentIndex(), 1);
    EXPECT_EQ(f->lNaoEnviado->text(), FnReadLanguage(QStringLiteral("TextTooLong")) + QStringLiteral(" (10001 / 10000)"));
    EXPECT_EQ(f->mmWriteYourSuggestion->toPlainText(), longo);
    EXPECT_TRUE(linhas("Bugs", "Dado").empty());
    // Another language says the same, with the same figures.
    const QString antes = sIdioma;
    sIdioma = QStringLiteral("Deutsch");
    f->FnAjustaIdioma();
    // Makes sure that the German text differs from the English one; otherwise the next comparison
    // could pass with the message left untranslated.
    EXPECT_NE(FnReadLanguage(QStringLiteral("TextTooLong")), QStringLiteral("Too long to send; shorten the text and try again. Nothing was lost."));
    EXPECT_EQ(f->lNaoEnviado->text(), FnReadLanguage(QStringLiteral("TextTooLong")) + QStringLiteral(" (10001 / 10000)"));
    sIdioma = antes;
    f->FnAjustaIdioma();
    // Exactly 10000 characters: the limit itself is still accepted, and the table must hold the
    // text uncut.
    escreve(f->mmWriteYourSuggestion, longo.left(static_cast<qsizetype>(LimiteDado)));
    QTest::mouseClick(f->btnSend, Qt::LeftButton);
    ASSERT_TRUE(fimDoEnvio(f->bEnviando));
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(linhas("Bugs", "Dado"), (std::vector<std::vector<std::string>>{{longo.left(10000).toStdString()}}));

    TFormIdioma* l = FormIdioma;
    l->AcMistranslationExecute();
    // An English word and a correction make the row complete, so length is the one thing that can
    // stop it. The grid takes ownership of the items.
    l->sgTradutor->setItem(0, 1, new QTableWidgetItem(QStringLiteral("File")));
    l->sgTradutor->setItem(0, 2, new QTableWidgetItem(QString(static_cast<qsizetype>(LimiteCorrecao) + 1, 'x')));
    QTest::mouseClick(l->btnSend, Qt::LeftButton);
    EXPECT_FALSE(l->bEnviando);
    EXPECT_EQ(l->PageControl1->currentIndex(), 0);
    EXPECT_EQ(l->lNaoEnviado->text(), FnReadLanguage(QStringLiteral("TextTooLong")) + QStringLiteral(" (4001 / 4000)"));
    // The overlong cell must keep all 4001 characters: it is neither cut to the limit nor emptied.
    EXPECT_EQ(l->sgTradutor->item(0, 2)->text().size(), 4001);
    l->FnAjustaIdioma();
    EXPECT_EQ(l->lNaoEnviado->text(), FnReadLanguage(QStringLiteral("TextTooLong")) + QStringLiteral(" (4001 / 4000)"));
    EXPECT_TRUE(linhas("AjudaTradutor", "Correta").empty());
}

// A change of language keeps the open form's own title and prompt, and its
// fields say what they take.
TEST_F(AjudaTest, AnOpenFormKeepsItsPromptAcrossALanguageSwitch) {
    f->AcReportABug->trigger();
    const QString antes = sIdioma;
    sIdioma = QStringLiteral("Deutsch");
    f->FnAjustaIdioma();
    // Read after the switch, so it is the German prompt; the check below makes sure that it
    // differs from the English one.
    const QString prompt = FnReadLanguage(QStringLiteral("DescribeTheBug"));
    EXPECT_NE(prompt, QStringLiteral("Describe the bug"));
    EXPECT_EQ(f->windowTitle(), FnReadLanguage(QStringLiteral("ReportABug")));
    EXPECT_EQ(f->leWriteYourSuggestionLabel->text(), prompt);
    EXPECT_EQ(f->mmWriteYourSuggestion->toolTip(), prompt);
    // Just the beginning is compared, because the tool tip may go on after the word for the
    // company.
    EXPECT_TRUE(f->leCompany->toolTip().startsWith(FnReadLanguage(QStringLiteral("Company"))));
    EXPECT_EQ(f->btnSend->toolTip(), FnReadLanguage(QStringLiteral("Send")));
    sIdioma = antes;
    // The About page uses the program line as its title, so the report's title must not linger.
    f->AcAbout->trigger();
    EXPECT_EQ(f->windowTitle(), f->lProgram->text());
}

TEST_F(AjudaTest, DonationPageClosesWhenItsTimerFires) {
    settings::setValue("Links/Doacao", "https://example.org/donate");
    // Enables the donation command, which depends on the address stored just above.
    f->FnAjustaIdioma();
    f->AcMakeADonation->trigger();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->height(), 300);
    EXPECT_EQ(f->pcAjuda->currentIndex(), 2);
    EXPECT_EQ(f->lSending->text(), FnReadLanguage(QStringLiteral("OpeningBrowser")) + QStringLiteral("..."));
    EXPECT_EQ(navegador.abertos, QStringList{"https://example.org/donate"});
    EXPECT_TRUE(f->Timer1->isActive());
    EXPECT_EQ(f->Timer1->interval(), 3000);
    // The timer's slot is called by hand, which spares the test the three seconds; the interval is
    // checked above instead.
    f->Timer1Timer();
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->Timer1->isActive());
}

// A row counts as complete when it has the correct word and at least one of the wrong word and the
// English one.
TEST_F(AjudaTest, MistranslationSendStoresCompleteRowsInOrderAndEmptiesOnlyThose) {
    TFormIdioma* l = FormIdioma;
    l->AcMistranslationExecute();
    // An empty text leaves the cell without an item, as an untouched cell is, so the form also has
    // to cope with null items.
    auto poe = [&](int r, const char* a, const char* b, const char* c) {
        for (int col = 0; col < 3; ++col) {
            const char* t = col == 0 ? a : col == 1 ? b : c;
            if (*t) l->sgTradutor->setItem(r, col, new QTableWidgetItem(QString::fromUtf8(t)));
        }
    };
    // A missing item reads as an empty text, so a cell that was emptied and one never filled
    // compare alike.
    auto celulas = [&](int r) {
        QStringList s;
        for (int col = 0; col < 3; ++col) s << (l->sgTradutor->item(r, col) ? l->sgTradutor->item(r, col)->text() : "");
        return s;
    };
    poe(0, "Arquivo", "File", "Ficheiro");
    poe(1, "", "", "only the correct word");
    // Row 2 stays blank and row 1 is incomplete, so the send has to skip both and still reach row
    // 3.
    poe(3, "", "Edit", "Editar \"já\"");
    QTest::mouseClick(l->btnSend, Qt::LeftButton);
    EXPECT_TRUE(l->bEnviando);
    EXPECT_EQ(l->PageControl1->currentIndex(), 1);
    ASSERT_TRUE(fimDoEnvio(l->bEnviando));
    EXPECT_FALSE(l->isVisible());
    EXPECT_EQ(linhas("AjudaTradutor", "Incorreta|Ingles|Correta"),
              (std::vector<std::vector<std::string>>{{"Arquivo", "File", "Ficheiro"}, {"", "Edit", "Editar \"já\""}}));
    // Rows 0 and 3 were stored and are cleared, while row 1 keeps its lone word for the user to
    // finish.
    EXPECT_EQ(celulas(0), (QStringList{"", "", ""}));
    EXPECT_EQ(celulas(1), (QStringList{"", "", "only the correct word"}));
    EXPECT_EQ(celulas(3), (QStringList{"", "", ""}));

    // Unreachable: everything stays and the form says so; blocked: silent, nothing emptied.
    poe(2, "a", "", "b");
    // Row 2 now has a wrong word and a correction, so there is something to send; row 1 is still
    // incomplete and plays no part.
    configuraInalcancavel();
    l->AcMistranslationExecute();
    QTest::mouseClick(l->btnSend, Qt::LeftButton);
    ASSERT_TRUE(fimDoEnvio(l->bEnviando));
    EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(l->PageControl1->currentIndex(), 0);
    EXPECT_EQ(l->lNaoEnviado->text(), FnReadLanguage(QStringLiteral("NotSent")));
    EXPECT_EQ(celulas(2), (QStringList{"a", "", "b"}));

    configuraCliente();
    bloqueia(FnMachineGuid(), "AjudaTradutor");
    QTest::mouseClick(l->btnSend, Qt::LeftButton);
    ASSERT_TRUE(fimDoEnvio(l->bEnviando));
    EXPECT_FALSE(l->isVisible());
    // The form closes as after a success, yet the row stays in the grid, because nothing was
    // stored.
    EXPECT_EQ(celulas(2), (QStringList{"a", "", "b"}));
    // Still the two rows of the first send: neither the unreachable server nor the blocked machine
    // added one.
    EXPECT_EQ(linhas("AjudaTradutor", "Correta").size(), 2u);
}

TEST_F(AjudaTest, QuotesAndBarsTypedIntoTheFormAreRemovedWithOneMessage) {
    f->AcReportABug->trigger();
    Mensagens mensagens;
    // The keys arrive one at a time, so a box opens at each forbidden character: two quotes and a
    // bar here and a backtick in the next field make four. The blank before the bar is kept.
    QTest::keyClicks(f->mmWriteYourSuggestion, QStringLiteral("say \"hi\" |"));
    QTest::keyClicks(f->leCompany, QStringLiteral("A`B"));
    // Stopped before the checks, so the helper answers boxes during the typing alone.
    mensagens.relogio.stop();
    EXPECT_EQ(f->mmWriteYourSuggestion->toPlainText(), QStringLiteral("say hi "));
    EXPECT_EQ(f->leCompany->text(), QStringLiteral("AB"));
    EXPECT_EQ(mensagens.textos.size(), 4) << "one message for each character removed";
    // Over the always-on-top help form, never behind it.
    for (QWidget* pai : mensagens.pais) EXPECT_EQ(pai, f);
}

TEST_F(AjudaTest, AboutClosesFromInsideAndShowsOnlyTheRowsThatHaveText) {
    settings::setValue("About/Website", "https://example.org");
    f->AcAbout->trigger();
    ASSERT_TRUE(f->isVisible());
    EXPECT_TRUE(f->Label2->isHidden()) << "no developer set";
    EXPECT_TRUE(f->Label3->isHidden()) << "no contact set";
    ASSERT_FALSE(f->Label4->isHidden());
    // Rows are 24 pixels apart. With Label2 and Label3 hidden, Label4 sits one step below Label1.
    EXPECT_EQ(f->Label4->y(), f->Label1->y() + 24) << "the web site moves up into the empty row";
    EXPECT_EQ(f->btnClose->text(), FnReadLanguage(QStringLiteral("Close")));
    QTest::mouseClick(f->btnClose, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());

    settings::setValue("About/Developer", "Ann");
    settings::setValue("About/Contact", "ann@example.org");
    // The new settings must show without a call to FnAjustaIdioma, so the page has to read them
    // when it opens. With both rows filled, Label3 comes one step below Label4.
    f->AcAbout->trigger();
    EXPECT_FALSE(f->Label2->isHidden());
    EXPECT_FALSE(f->Label3->isHidden());
    EXPECT_EQ(f->Label3->y(), f->Label4->y() + 24);
    QTest::keyClick(f->btnClose, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    // Escape closes a feedback form too, which keeps what was typed.
    f->AcSuggestNewFeature->trigger();
    escreve(f->mmWriteYourSuggestion, QStringLiteral("kept"));
    // The key goes to the text field, which has the focus in normal use; it must still reach the
    // form and close it.
    QTest::keyClick(f->mmWriteYourSuggestion, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    f->AcSuggestNewFeature->trigger();
    EXPECT_EQ(f->mmWriteYourSuggestion->toPlainText(), QStringLiteral("kept"));
}

// The donation page's timer never closes a page opened after it, and what was
// typed into a form stays while other pages come and go.
TEST_F(AjudaTest, DonationTimerStopsWhenAnotherPageOpensAndTypedTextStays) {
    settings::setValue("Links/Doacao", "https://example.org/donate");
    f->FnAjustaIdioma();
    // Tried with a feedback form and with the About page, since each of them has to stop the
    // running timer when it opens.
    for (QAction* seguinte : {f->AcReportABug, f->AcAbout}) {
        f->AcMakeADonation->trigger();
        ASSERT_TRUE(f->Timer1->isActive());
        seguinte->trigger();
        EXPECT_FALSE(f->Timer1->isActive()) << seguinte->objectName().toStdString();
        EXPECT_TRUE(f->isVisible());
    }
    f->AcReportABug->trigger();
    escreve(f->leCompany, QStringLiteral("Acme"));
    escreve(f->mmWriteYourSuggestion, QStringLiteral("first line\nsecond line"));
    f->AcReceiveNews->trigger();
    EXPECT_TRUE(f->leWriteYourSuggestion->text().isEmpty()) << "each form keeps its own text";
    escreve(f->leWriteYourSuggestion, QStringLiteral("ann@"));
    f->AcMakeADonation->trigger();
    // Ends the donation page by its timer, so the texts below have survived a page change and a
    // closing of the window.
    f->Timer1Timer();
    f->AcReportABug->trigger();
    EXPECT_EQ(f->leCompany->text(), QStringLiteral("Acme"));
    EXPECT_EQ(f->mmWriteYourSuggestion->toPlainText(), QStringLiteral("first line\nsecond line"));
    f->AcReceiveNews->trigger();
    EXPECT_EQ(f->leWriteYourSuggestion->text(), QStringLiteral("ann@"));
}

TEST(Email, AddressesThatAreOneMailboxAreAccepted) {
    // Blanks around the address are ignored, but one inside it is not. The domain needs a dot with
    // something after it, and two addresses joined by a comma are refused.
    const std::pair<const char*, bool> casos[] = {
        {"ann@example.org", true}, {" ann.lee+news@mail.example.co.uk ", true}, {"not an email", false},
        {"", false},               {"ann@example", false},                     {"ann@@example.org", false},
        {"ann lee@example.org", false}, {"@example.org", false},               {"ann@example.", false},
        {"ann@example.org, bob@example.org", false}};
    for (const auto& [texto, valido] : casos) EXPECT_EQ(FnEmailValido(QString::fromUtf8(texto)), valido) << texto;
}

// Before anything is sent the form is checked: no server set up, or a news
// sign-up without an e-mail address, is said on the form and the text stays.
TEST_F(AjudaTest, FormsSayWhatKeepsThemFromBeingSentAndKeepTheText) {
    f->AcReceiveNews->trigger();
    escreve(f->leWriteYourSuggestion, QStringLiteral("not an email"));
    QTest::mouseClick(f->btnSend, Qt::LeftButton);
    EXPECT_FALSE(f->bEnviando);
    EXPECT_EQ(f->pcAjuda->currentIndex(), 1);
    EXPECT_EQ(f->lNaoEnviado->text(), FnReadLanguage(QStringLiteral("NotAnEmail")));
    EXPECT_EQ(f->leWriteYourSuggestion->text(), QStringLiteral("not an email"));

    for (const char* ajuste : {"Remote/Host", "Remote/Database", "Remote/User"}) {
        // Restores the full configuration first, so each pass lacks exactly one of the three
        // settings and shows that this one alone stops the send.
        configuraCliente();
        settings::setValue(ajuste, "");
        f->AcReportABug->trigger();
        escreve(f->mmWriteYourSuggestion, QStringLiteral("no server"));
        QTest::mouseClick(f->btnSend, Qt::LeftButton);
        EXPECT_FALSE(f->bEnviando) << ajuste;
        EXPECT_TRUE(f->isVisible()) << ajuste;
        EXPECT_EQ(f->lNaoEnviado->text(), FnReadLanguage(QStringLiteral("SendingNotSetUp"))) << ajuste;
        EXPECT_EQ(f->mmWriteYourSuggestion->toPlainText(), QStringLiteral("no server")) << ajuste;
    }
    // The mistranslation report too: its rows stay in the grid.
    TFormIdioma* l = FormIdioma;
    // The last pass left Remote/User empty, so this form must be stopped for the same reason
    // although its row is complete.
    l->AcMistranslationExecute();
    l->sgTradutor->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Arquivo")));
    l->sgTradutor->setItem(0, 2, new QTableWidgetItem(QStringLiteral("Ficheiro")));
    QTest::mouseClick(l->btnSend, Qt::LeftButton);
    EXPECT_FALSE(l->bEnviando);
    EXPECT_EQ(l->PageControl1->currentIndex(), 0);
    EXPECT_EQ(l->lNaoEnviado->text(), FnReadLanguage(QStringLiteral("SendingNotSetUp")));
    // Fatal, because the next line reads through the pointer.
    ASSERT_NE(l->sgTradutor->item(0, 2), nullptr);
    EXPECT_EQ(l->sgTradutor->item(0, 2)->text(), QStringLiteral("Ficheiro"));
    EXPECT_TRUE(linhas("Novidades", "Dado").empty());
    EXPECT_TRUE(linhas("Bugs", "Dado").empty());
    EXPECT_TRUE(linhas("AjudaTradutor", "Correta").empty());
}

// Without a browser the manual command says so and offers the manual shipped
// with the program, shown in a window of its own.
TEST_F(AjudaTest, ManualWithoutABrowserOffersTheShippedOne) {
    Bruto bd(bdConfiguracaoGlobal->sStandardSQLiteFile);
    bd.executa("UPDATE `Manuais` SET `Português`='https://example.org/pt' WHERE id=1");
    f->FnAjustaIdioma();
    // Removes the handlers for the schemes of both the web manual and the local one, so opening an
    // address is left to the platform and is expected to fail here.
    for (const char* esquema : {"http", "https", "file"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(esquema));
    // Accepts the offer. The trigger below does not return until its box is answered, so the
    // helper must exist beforehand.
    Mensagens mensagens(QMessageBox::Yes);
    f->AcOnLineManual->trigger();
    mensagens.relogio.stop();
    EXPECT_EQ(mensagens.textos, QStringList{FnReadLanguage(QStringLiteral("NoBrowserForManual"))});
    ASSERT_NE(f->tbManual, nullptr);
    EXPECT_TRUE(f->tbManual->isVisible());
    EXPECT_TRUE(f->tbManual->source().toLocalFile().endsWith(QStringLiteral("/manual/index.html")));
    // A correct source address does not prove that the page was loaded, so some text must be there
    // too.
    EXPECT_FALSE(f->tbManual->toPlainText().trimmed().isEmpty());
}

// Quitting while a send waits on a server that accepted the connection and
// never answers ends within a few seconds and says what was not sent.
TEST_F(AjudaTest, QuittingDuringAStalledSendIsBoundedAndSaysSo) {
    const ServidorMudo mudo;
    ASSERT_NE(mudo.porta(), 0);
    configuraRemoto("127.0.0.1", ambiente("KORVANTA_TEST_FEEDBACK_USER"), ambiente("KORVANTA_TEST_FEEDBACK_PASSWORD"));
    // Written after configuraRemoto, whose arguments carry no port, so the program connects to the
    // silent server's port.
    settings::setValue("Remote/Port", std::to_string(mudo.porta()));

    f->AcReportABug->trigger();
    escreve(f->mmWriteYourSuggestion, QStringLiteral("stalls"));
    QTest::mouseClick(f->btnSend, Qt::LeftButton);
    ASSERT_TRUE(f->bEnviando);
    // The close itself opens a message box and would block without this helper.
    Mensagens mensagens;
    janela->close();
    mensagens.relogio.stop();
    // The background work must still be running once close has returned, which shows that the
    // close gave up waiting and did not simply outlast the send.
    EXPECT_TRUE(FnSegundoPlanoAtivo()) << "the close did not wait for the stalled send";
    EXPECT_EQ(mensagens.textos, QStringList{FnReadLanguage(QStringLiteral("NotSentAtQuit"))});
    // A wait of zero reports that work is left; the call after it uses the default wait while
    // `mudo` still exists and before the fixture is torn down.
    EXPECT_FALSE(FnAguardaSegundoPlano(0));
    FnAguardaSegundoPlano();
}
