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
#include "tesmira.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>

using namespace korvanta;

namespace {

class AjudaTest : public RemotoTest {
protected:
    void SetUp() override {
        RemotoTest::SetUp();
        apagaConfiguracao();
        janela = std::make_unique<TFormPrincipal>();
        FormTesmira->btnSkipAndContinue->click();
        f = FormAjuda;
        ASSERT_NE(f, nullptr);
    }
    void TearDown() override { janela.reset(); }

    // Waits for the send under way to end; false when it never did.
    static bool fimDoEnvio(const bool& enviando) {
        return QTest::qWaitFor([&] { return !enviando; }, 30000);
    }
    void escreve(QLineEdit* e, const QString& t) { e->setText(t); }

    std::unique_ptr<TFormPrincipal> janela;
    TFormAjuda* f = nullptr;
    Navegador navegador;
};

}  // namespace

TEST_F(AjudaTest, HelpMenuHasEightItemsAndTheSocialSubMenu) {
    const QList<QAction*> itens = janela->Menu_Help->actions();
    QStringList nomes;
    for (QAction* a : itens) nomes << a->objectName();
    EXPECT_EQ(nomes, (QStringList{"AcAbout", "AcOnLineManual", "AcOtherSoftwares", "AcReportABug",
                                  "AcSuggestNewFeature", "AcReceiveNews", "AcSocialMedia", "AcMakeADonation"}));
    ASSERT_NE(itens[6]->menu(), nullptr);
    QStringList sociais;
    for (QAction* a : itens[6]->menu()->actions()) sociais << a->text();
    EXPECT_EQ(sociais, (QStringList{"Facebook", "Google+", "Linkedin", "YouTube"}));
    EXPECT_EQ(f->AcReportABug->text(), FnReadLanguage(QStringLiteral("ReportABug")));
    EXPECT_EQ(f->AcReportABug->toolTip(), f->AcReportABug->text());
    EXPECT_EQ(f->lProgram->text(), QStringLiteral("Korvanta V1.%1").arg(RevisaoAtual));
    EXPECT_EQ(janela->windowTitle().remove(QStringLiteral("[*]")), f->lProgram->text());
}

TEST_F(AjudaTest, LinksOpenOnlyWebAddressesAndCommandsWithoutOneAreDisabled) {
    EXPECT_FALSE(f->AcFacebook->isEnabled()) << "no address set";
    EXPECT_FALSE(f->AcSocialMedia->isEnabled());
    EXPECT_FALSE(f->AcMakeADonation->isEnabled());
    settings::setValue("Links/Facebook", "https://example.org/fb");
    settings::setValue("Links/YouTube", "file:///etc/passwd");
    f->FnAjustaIdioma();
    EXPECT_TRUE(f->AcFacebook->isEnabled());
    EXPECT_TRUE(f->AcSocialMedia->isEnabled());
    EXPECT_FALSE(f->AcYouTube->isEnabled());
    f->AcFacebook->trigger();
    f->AcYouTube->trigger();  // even when reached, a file address is not opened
    EXPECT_EQ(navegador.abertos, QStringList{"https://example.org/fb"});

    const struct {
        const char* endereco;
        bool web;
    } casos[] = {{"https://example.org/a?b=1", true}, {"HTTP://EXAMPLE.ORG", true}, {" http://example.org ", true},
                 {"file:///etc/passwd", false},       {"javascript:alert(1)", false}, {"ftp://example.org/x", false},
                 {"http://", false},                  {"example.org", false},         {"", false},
                 {"mailto:a@example.org", false}};
    for (const auto& c : casos) {
        EXPECT_EQ(FnEnderecoWeb(QString::fromLatin1(c.endereco)).isValid(), c.web) << c.endereco;
        EXPECT_EQ(FnAbreEndereco(QString::fromLatin1(c.endereco)), c.web) << c.endereco;
    }
}

TEST_F(AjudaTest, ManualOfTheLanguageElsePortugueseElseTheShippedOne) {
    EXPECT_TRUE(f->AcOnLineManual->isEnabled());
    f->AcOnLineManual->trigger();
    ASSERT_EQ(navegador.abertos.size(), 1);
    const QUrl local(navegador.abertos.takeFirst());
    EXPECT_TRUE(local.isLocalFile());
    EXPECT_TRUE(local.toLocalFile().endsWith(QStringLiteral("/manual/index.html")));
    EXPECT_TRUE(QFileInfo(local.toLocalFile()).isFile());

    Bruto bd(bdConfiguracaoGlobal->sStandardSQLiteFile);
    bd.executa("UPDATE `Manuais` SET `Português`='https://example.org/pt' WHERE id=1");
    sIdioma = QStringLiteral("Deutsch");
    f->FnAjustaIdioma();
    ASSERT_TRUE(f->AcOnLineManual->isEnabled());
    f->AcOnLineManual->trigger();
    bd.executa("UPDATE `Manuais` SET `Deutsch`='https://example.org/de' WHERE id=1");
    f->AcOnLineManual->trigger();
    // An address that is not a web address counts as none: the command is off.
    bd.executa("UPDATE `Manuais` SET `Deutsch`='javascript:alert(1)' WHERE id=1");
    f->AcOnLineManualExecute();
    EXPECT_EQ(navegador.abertos, (QStringList{"https://example.org/pt", "https://example.org/de"}));
}

TEST_F(AjudaTest, BugReportWithOnlyTheTextIsStoredWithAnEmptyName) {
    f->AcReportABug->trigger();
    ASSERT_TRUE(f->isVisible());
    EXPECT_EQ(f->pcAjuda->currentIndex(), 1);
    EXPECT_EQ(f->windowTitle(), FnReadLanguage(QStringLiteral("ReportABug")));
    EXPECT_EQ(f->leWriteYourSuggestionLabel->text(), FnReadLanguage(QStringLiteral("DescribeTheBug")));
    escreve(f->leWriteYourSuggestion, QStringLiteral("It crashes on 007"));
    QTest::mouseClick(f->btnSend, Qt::LeftButton);
    // The send runs beside the window: the thank-you page is up while it does.
    EXPECT_TRUE(f->bEnviando);
    EXPECT_EQ(f->pcAjuda->currentIndex(), 2);
    EXPECT_EQ(f->pThankYou->text(), FnReadLanguage(QStringLiteral("ThankYouForYourSupport")));
    ASSERT_TRUE(fimDoEnvio(f->bEnviando));
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(linhas("Bugs", "Nome|Dado|Revisao"),
              (std::vector<std::vector<std::string>>{{"", "It crashes on 007", std::to_string(RevisaoAtual)}}));
}

TEST_F(AjudaTest, NewsSignUpGoesToNovidades) {
    f->AcReceiveNews->trigger();
    EXPECT_EQ(f->leWriteYourSuggestionLabel->text(), FnReadLanguage(QStringLiteral("WriteYourEmail")));
    escreve(f->leCompany, QStringLiteral("Ann"));
    escreve(f->leWriteYourSuggestion, QStringLiteral("ann@example.org"));
    QTest::mouseClick(f->btnSend, Qt::LeftButton);
    EXPECT_EQ(f->pThankYou->text(), FnReadLanguage(QStringLiteral("ThankYouForYourInterest")));
    ASSERT_TRUE(fimDoEnvio(f->bEnviando));
    EXPECT_EQ(linhas("Novidades", "Nome|Dado"), (std::vector<std::vector<std::string>>{{"Ann", "ann@example.org"}}));
    EXPECT_TRUE(linhas("Bugs", "Dado").empty());
    EXPECT_TRUE(linhas("Sugestoes", "Dado").empty());
}

TEST_F(AjudaTest, FailedSendKeepsTheTextsAndSaysSoBlockedOneIsSilent) {
    configuraInalcancavel();
    f->AcSuggestNewFeature->trigger();
    escreve(f->leCompany, QStringLiteral("Acme"));
    escreve(f->leWriteYourSuggestion, QStringLiteral("Dark pages"));
    QTest::mouseClick(f->btnSend, Qt::LeftButton);
    ASSERT_TRUE(fimDoEnvio(f->bEnviando));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->pcAjuda->currentIndex(), 1);
    EXPECT_EQ(f->lNaoEnviado->text(), FnReadLanguage(QStringLiteral("NotSent")));
    EXPECT_EQ(f->leCompany->text(), QStringLiteral("Acme"));
    EXPECT_EQ(f->leWriteYourSuggestion->text(), QStringLiteral("Dark pages"));
    // Closed and opened again, the same form still holds the words; another form starts empty.
    f->hide();
    f->AcSuggestNewFeature->trigger();
    EXPECT_EQ(f->leWriteYourSuggestion->text(), QStringLiteral("Dark pages"));
    f->AcReportABug->trigger();
    EXPECT_TRUE(f->leWriteYourSuggestion->text().isEmpty());
    EXPECT_TRUE(f->lNaoEnviado->text().isEmpty());

    configuraCliente();
    bloqueia(FnMachineGuid(), "Bugs");
    escreve(f->leWriteYourSuggestion, QStringLiteral("dropped"));
    QTest::mouseClick(f->btnSend, Qt::LeftButton);
    ASSERT_TRUE(fimDoEnvio(f->bEnviando));
    EXPECT_FALSE(f->isVisible()) << "a blocked machine is thanked as usual";
    EXPECT_TRUE(linhas("Bugs", "Dado").empty());
}

// A text longer than the server takes stays in the form, which says so and
// sends nothing; shortened, it goes.
TEST_F(AjudaTest, TooLongTextIsKeptWithAMessageAndNotSent) {
    f->AcReportABug->trigger();
    const QString longo(static_cast<qsizetype>(LimiteDado) + 1, QChar(0x00E7));
    escreve(f->leWriteYourSuggestion, longo);
    QTest::mouseClick(f->btnSend, Qt::LeftButton);
    EXPECT_FALSE(f->bEnviando);
    EXPECT_EQ(f->pcAjuda->currentIndex(), 1);
    EXPECT_EQ(f->lNaoEnviado->text(), FnReadLanguage(QStringLiteral("TextTooLong")) + QStringLiteral(" (10001 / 10000)"));
    EXPECT_EQ(f->leWriteYourSuggestion->text(), longo);
    EXPECT_TRUE(linhas("Bugs", "Dado").empty());
    // Another language says the same, with the same figures.
    const QString antes = sIdioma;
    sIdioma = QStringLiteral("Deutsch");
    f->FnAjustaIdioma();
    EXPECT_NE(FnReadLanguage(QStringLiteral("TextTooLong")), QStringLiteral("Too long to send; shorten the text and try again. Nothing was lost."));
    EXPECT_EQ(f->lNaoEnviado->text(), FnReadLanguage(QStringLiteral("TextTooLong")) + QStringLiteral(" (10001 / 10000)"));
    sIdioma = antes;
    f->FnAjustaIdioma();
    escreve(f->leWriteYourSuggestion, longo.left(static_cast<qsizetype>(LimiteDado)));
    QTest::mouseClick(f->btnSend, Qt::LeftButton);
    ASSERT_TRUE(fimDoEnvio(f->bEnviando));
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(linhas("Bugs", "Dado"), (std::vector<std::vector<std::string>>{{longo.left(10000).toStdString()}}));

    TFormIdioma* l = FormIdioma;
    l->AcMistranslationExecute();
    l->sgTradutor->setItem(0, 1, new QTableWidgetItem(QStringLiteral("File")));
    l->sgTradutor->setItem(0, 2, new QTableWidgetItem(QString(static_cast<qsizetype>(LimiteCorrecao) + 1, 'x')));
    QTest::mouseClick(l->btnSend, Qt::LeftButton);
    EXPECT_FALSE(l->bEnviando);
    EXPECT_EQ(l->PageControl1->currentIndex(), 0);
    EXPECT_EQ(l->lNaoEnviado->text(), FnReadLanguage(QStringLiteral("TextTooLong")) + QStringLiteral(" (4001 / 4000)"));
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
    const QString prompt = FnReadLanguage(QStringLiteral("DescribeTheBug"));
    EXPECT_NE(prompt, QStringLiteral("Describe the bug"));
    EXPECT_EQ(f->windowTitle(), FnReadLanguage(QStringLiteral("ReportABug")));
    EXPECT_EQ(f->leWriteYourSuggestionLabel->text(), prompt);
    EXPECT_EQ(f->leWriteYourSuggestion->toolTip(), prompt);
    EXPECT_TRUE(f->leCompany->toolTip().startsWith(FnReadLanguage(QStringLiteral("Company"))));
    EXPECT_EQ(f->btnSend->toolTip(), FnReadLanguage(QStringLiteral("Send")));
    sIdioma = antes;
    f->AcAbout->trigger();
    EXPECT_EQ(f->windowTitle(), f->lProgram->text());
}

TEST_F(AjudaTest, DonationPageClosesWhenItsTimerFires) {
    settings::setValue("Links/Doacao", "https://example.org/donate");
    f->FnAjustaIdioma();
    f->AcMakeADonation->trigger();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->height(), 300);
    EXPECT_EQ(f->pcAjuda->currentIndex(), 2);
    EXPECT_EQ(f->lSending->text(), FnReadLanguage(QStringLiteral("OpeningBrowser")) + QStringLiteral("..."));
    EXPECT_EQ(navegador.abertos, QStringList{"https://example.org/donate"});
    EXPECT_TRUE(f->Timer1->isActive());
    EXPECT_EQ(f->Timer1->interval(), 3000);
    f->Timer1Timer();
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->Timer1->isActive());
}

TEST_F(AjudaTest, MistranslationSendStoresCompleteRowsInOrderAndEmptiesOnlyThose) {
    TFormIdioma* l = FormIdioma;
    l->AcMistranslationExecute();
    auto poe = [&](int r, const char* a, const char* b, const char* c) {
        for (int col = 0; col < 3; ++col) {
            const char* t = col == 0 ? a : col == 1 ? b : c;
            if (*t) l->sgTradutor->setItem(r, col, new QTableWidgetItem(QString::fromUtf8(t)));
        }
    };
    auto celulas = [&](int r) {
        QStringList s;
        for (int col = 0; col < 3; ++col) s << (l->sgTradutor->item(r, col) ? l->sgTradutor->item(r, col)->text() : "");
        return s;
    };
    poe(0, "Arquivo", "File", "Ficheiro");
    poe(1, "", "", "only the correct word");
    poe(3, "", "Edit", "Editar \"já\"");
    QTest::mouseClick(l->btnSend, Qt::LeftButton);
    EXPECT_TRUE(l->bEnviando);
    EXPECT_EQ(l->PageControl1->currentIndex(), 1);
    ASSERT_TRUE(fimDoEnvio(l->bEnviando));
    EXPECT_FALSE(l->isVisible());
    EXPECT_EQ(linhas("AjudaTradutor", "Incorreta|Ingles|Correta"),
              (std::vector<std::vector<std::string>>{{"Arquivo", "File", "Ficheiro"}, {"", "Edit", "Editar \"já\""}}));
    EXPECT_EQ(celulas(0), (QStringList{"", "", ""}));
    EXPECT_EQ(celulas(1), (QStringList{"", "", "only the correct word"}));
    EXPECT_EQ(celulas(3), (QStringList{"", "", ""}));

    // Unreachable: everything stays and the form says so; blocked: silent, nothing emptied.
    poe(2, "a", "", "b");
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
    EXPECT_EQ(celulas(2), (QStringList{"a", "", "b"}));
    EXPECT_EQ(linhas("AjudaTradutor", "Correta").size(), 2u);
}

TEST_F(AjudaTest, QuotesAndBarsTypedIntoTheFormAreRemovedWithOneMessage) {
    f->AcReportABug->trigger();
    int mensagens = 0;
    QTimer fecha;
    QObject::connect(&fecha, &QTimer::timeout, [&] {
        if (QWidget* caixa = QApplication::activeModalWidget()) {
            ++mensagens;
            caixa->close();
        }
    });
    fecha.start(10);
    QTest::keyClicks(f->leWriteYourSuggestion, QStringLiteral("say \"hi\" |"));
    QTest::keyClicks(f->leCompany, QStringLiteral("A`B"));
    fecha.stop();
    EXPECT_EQ(f->leWriteYourSuggestion->text(), QStringLiteral("say hi "));
    EXPECT_EQ(f->leCompany->text(), QStringLiteral("AB"));
    EXPECT_EQ(mensagens, 4) << "one message for each character removed";
}
