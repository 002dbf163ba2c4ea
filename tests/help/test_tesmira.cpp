// The splash screen: the database check, the new-revision page, the timers
// (fired by the tests) and the remote check against the real server.
#include "ajuda.h"
#include "dates.h"
#include "formprincipal.h"
#include "idiomafixture.h"
#include "navegador.h"
#include "remotofixture.h"
#include "tesmira.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace korvanta;

namespace {

// The state of A_Sistema a start finds; `diasDesdeVerificacao` empty means never checked.
struct Sistema {
    // Tests fill this positionally, so the field order matters: {45, 46, 1.0} means revision 45
    // installed, 46 known, checked a day ago, with the default link.
    int revisao = 45;
    int ultimaRevisao = 0;
    std::optional<double> diasDesdeVerificacao;
    std::string link = "https://example.org/v46";
};

// Each start in a test is prepara, then inicia: the row must be in the file before the form is
// built. A second start in the same test first resets janela, so the new form meets the newly
// prepared row.
class TesmiraTest : public RemotoTest {
protected:
    void SetUp() override {
        RemotoTest::SetUp();
        apagaConfiguracao();
        // A first run makes the user's copies; the test then sets what the start finds.
        TBancoDados g("configglobal.sl3", "", "", "", "", "", settings::chaveCript(), true, BDSQLITE);
        TBancoDados l("configlocal.sl3", "", "", "", "", "", settings::chaveCript(), false, BDSQLITE);
        ASSERT_TRUE(g.Connection && l.Connection);
        // The paths are kept so that Bruto can open the same files beside the program's own
        // connections.
        arquivoGlobal = g.sStandardSQLiteFile;
        arquivoLocal = l.sStandardSQLiteFile;
    }
    // Destroys the window while navegador still exists; left to the destructor, the members would
    // go in reverse order, navegador first.
    void TearDown() override { janela.reset(); }

    void prepara(const Sistema& s) {
        Bruto bd(arquivoGlobal);
        // Dates count in days, so 7.001 is about 86 seconds past a full week. Without a value the
        // column gets empty text, not NULL.
        const std::string data =
            s.diasDesdeVerificacao ? "'" + FnDateTimeToSQL(FnNow() - *s.diasDesdeVerificacao) + "'" : "''";
        // The UPDATE needs the row with id 1 that the first run made; with no such row SQLite
        // would still report success. PrimeiroPing returns to 0, so the installation counts as not
        // yet recorded. The link is pasted between quotes and must hold no apostrophe.
        bd.executa("UPDATE `A_Sistema` SET `Revisao`=" + std::to_string(s.revisao) +
                   ",`UltimaRevisao`=" + std::to_string(s.ultimaRevisao) + ",`UltimaVerificacao`=" + data +
                   ",`Link`='" + s.link + "',`PrimeiroPing`=0 WHERE id=1");
    }
    void inicia() {
        janela = std::make_unique<TFormPrincipal>();
        t = FormTesmira;
        // A failed assertion here leaves only inicia; the calling test would carry on with a null
        // t.
        ASSERT_NE(t, nullptr);
    }
    // Opens its own connection for each read, so it returns what has reached the file rather than
    // what the form holds in memory.
    std::string sistema(const char* coluna) {
        Bruto bd(arquivoGlobal);
        return bd.texto(std::string("SELECT `") + coluna + "` FROM `A_Sistema` WHERE id=1");
    }

    std::string arquivoGlobal, arquivoLocal;
    std::unique_ptr<TFormPrincipal> janela;
    TFormTesmira* t = nullptr;
    Navegador navegador;
};

}  // namespace

TEST_F(TesmiraTest, RevisionsAndLastCheckDecideThePageAndTheTimers) {
    // A known revision different from 45, in either direction, brings up the page. With 45 known,
    // the age of the last check decides: 6 days leaves the check timer idle, 7.001 days starts it.
    const struct {
        const char* caso;
        Sistema s;
        bool pagina;
        bool verifica;
    } casos[] = {
        {"newer revision known", {45, 46, 1.0}, true, false},
        {"older revision known", {45, 44, 1.0}, true, false},
        {"checked 6 days ago", {45, 45, 6.0}, false, false},
        {"checked 7 days ago", {45, 45, 7.001}, false, true},
        {"never checked", {45, 0, std::nullopt}, false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        prepara(c.s);
        inicia();
        // Qt keeps the "[*]" placeholder of the modified mark in the title text, so it is removed
        // before comparing.
        EXPECT_EQ(janela->windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("Korvanta V1.45"));
        EXPECT_EQ(FormAjuda->windowTitle(), QStringLiteral("Korvanta V1.45"));
        EXPECT_TRUE(t->isVisible());
        EXPECT_FALSE(janela->isEnabled());
        EXPECT_EQ(t->height(), c.pagina ? 430 : 224);
        EXPECT_TRUE(t->TimerLogo->isActive());
        EXPECT_EQ(t->TimerLogo->interval(), c.pagina ? 15000 : 4000);
        EXPECT_EQ(t->TimerVerificacao->isActive(), c.verifica);
        // The interval, 47 minutes in milliseconds, is expected even in the cases where the timer
        // is not running.
        EXPECT_EQ(t->TimerVerificacao->interval(), 2820000);
        if (c.pagina) {
            EXPECT_EQ(t->PageControl1->currentIndex(), 0);
            EXPECT_EQ(t->Label5->text(), QStringLiteral("https://example.org/v46"));
            EXPECT_TRUE(t->Label6->text().endsWith(QStringLiteral(": V1.45")));
            EXPECT_TRUE(t->Label7->text().endsWith(QStringLiteral(": V1.%1").arg(c.s.ultimaRevisao)));
            EXPECT_EQ(t->Label4->text(), FnReadLanguage(QStringLiteral("PleaseUpdateYourSoftwareAt")));
        }
        // With no earlier check, the start itself stores its own revision as the latest and the
        // present time as the last check, before any remote check has run. The tolerance is five
        // seconds, as a fraction of a day.
        if (!c.s.diasDesdeVerificacao) {
            EXPECT_EQ(sistema("UltimaRevisao"), "45");
            EXPECT_NEAR(FnSQLToDateTime(sistema("UltimaVerificacao")), FnNow(), 5.0 / 86400);
        }
        // Calls the timer's handler directly instead of waiting 4 or 15 seconds; it must also stop
        // the timer.
        t->TimerLogoTimer();
        EXPECT_FALSE(t->isVisible());
        EXPECT_TRUE(janela->isEnabled());
        EXPECT_FALSE(t->TimerLogo->isActive());
        janela.reset();
    }
}

TEST_F(TesmiraTest, SkipDuringTheNewVersionPageEnablesAtOnceAndDownloadOpensOnlyWebLinks) {
    prepara({45, 46, 1.0});
    inicia();
    ASSERT_EQ(t->TimerLogo->interval(), 15000);
    t->btnSkipAndContinue->click();
    EXPECT_TRUE(janela->isEnabled());
    EXPECT_FALSE(t->isVisible());
    EXPECT_FALSE(t->TimerLogo->isActive()) << "the timer no longer fires";

    t->Label5Click();
    EXPECT_EQ(navegador.abertos, QStringList{"https://example.org/v46"});
    janela.reset();
    prepara({45, 46, 1.0, "file:///etc/passwd"});
    inicia();
    // The label still shows the address as stored; only opening it is refused.
    EXPECT_EQ(t->Label5->text(), QStringLiteral("file:///etc/passwd"));
    t->Label5Click();
    t->btnDownloadNow->click();
    // navegador lives through both starts, so the single entry is the one from the first half of
    // the test.
    EXPECT_EQ(navegador.abertos, QStringList{"https://example.org/v46"}) << "a file address is never opened";
}

TEST_F(TesmiraTest, UnusableUserDatabaseShowsTheErrorPageAndCloseEndsTheProgramWithFailure) {
    prepara({45, 45, 1.0});
    {
        Bruto bd(arquivoLocal);
        // The inner block closes this connection before the program opens the file.
        bd.executa("UPDATE `A_BancoDados` SET `Versao`=0 WHERE id=1");
    }
    // Without shipped copies nothing replaces the damaged one.
    QTemporaryDir semCopias;
    settings::setValue("Folders/Data", semCopias.path().toStdString());
    inicia();
    EXPECT_EQ(t->PageControl1->currentIndex(), 2);
    EXPECT_EQ(t->height(), 430);
    EXPECT_EQ(t->lError->text(), FnReadLanguage(QStringLiteral("Error")) + QLatin1Char(':'));
    EXPECT_EQ(t->lPleaseStartAsAdministrator->text(), FnReadLanguage(QStringLiteral("StartAsAdministrator")));
    EXPECT_FALSE(t->TimerLogo->isActive());
    EXPECT_FALSE(t->TimerVerificacao->isActive());
    EXPECT_FALSE(janela->isEnabled());
    // The click is queued to run inside exec: Qt ignores a request to exit made before the event
    // loop runs. The 1 returned is the failure code.
    QTimer::singleShot(0, t->btnClose2, [this] { t->btnClose2->click(); });
    EXPECT_EQ(QApplication::exec(), 1);
    EXPECT_FALSE(t->isVisible());
    EXPECT_FALSE(janela->isEnabled());
}

TEST_F(TesmiraTest, RemoteCheckRecordsTheInstallationOnceAndKeepsTheNewestRevision) {
    ASSERT_TRUE(operador->FnExecute("INSERT INTO `Atualizacao` (`Nome`,`Versao`,`Revisao`,`Link`) VALUES "
                                    "('Korvanta',1,46,'https://example.org/46')"));
    // The empty link ensures that the address read back later came from the server's row.
    prepara({45, 0, std::nullopt, ""});
    inicia();
    ASSERT_TRUE(t->TimerVerificacao->isActive());
    t->TimerVerificacaoTimer();
    EXPECT_FALSE(t->TimerVerificacao->isActive());
    // The handler returns with the check still under way; qWaitFor keeps processing events until
    // bVerificando clears, for at most 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !t->bVerificando; }, 30000));
    EXPECT_EQ(sistema("PrimeiroPing"), "1");
    EXPECT_EQ(sistema("UltimaRevisao"), "46");
    EXPECT_EQ(sistema("Link"), "https://example.org/46");
    t->TimerVerificacaoTimer();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !t->bVerificando; }, 30000));
    EXPECT_EQ(linhas("Instalacoes", "Programa|Versao|Revisao").size(), 1u) << "recorded once";
    // The record carries the installed revision, 45, not the 46 just learned from the server.
    EXPECT_EQ(linhas("Instalacoes", "Programa|Versao|Revisao")[0], (std::vector<std::string>{"Korvanta", "1", "45"}));

    // The next start announces it.
    janela.reset();
    inicia();
    EXPECT_EQ(t->height(), 430);
    EXPECT_TRUE(t->Label7->text().endsWith(QStringLiteral(": V1.46")));
}

// A global configuration that cannot be written (another program holds it for
// writing) cannot remember the installation record: it is not sent, and the
// check runs once in the run although its date could not be stored.
TEST_F(TesmiraTest, ConfigurationThatCannotBeWrittenChecksOnceAndNeverRecordsTheInstallation) {
    prepara({45, 45, 8.0, ""});
    inicia();
    ASSERT_TRUE(t->TimerVerificacao->isActive());
    Bruto escritor(arquivoGlobal);
    // Takes SQLite's write lock, which lasts until the ROLLBACK. It comes after inicia, so that
    // only the check meets the locked file.
    escritor.executa("BEGIN IMMEDIATE");
    escritor.executa("UPDATE `A_Sistema` SET `Link`='' WHERE id=1");
    t->TimerVerificacaoTimer();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !t->bVerificando; }, 30000));
    EXPECT_TRUE(linhas("Instalacoes", "Programa").empty());
    t->TimerLogoTimer();
    // The stored date is still 8 days old, so the date alone would start the timer again; what
    // prevents it is the memory of this run's check.
    t->FnSoftwareVerification();
    EXPECT_FALSE(t->TimerVerificacao->isActive()) << "checked already in this run";
    t->TimerVerificacaoTimer();
    EXPECT_FALSE(t->bVerificando);
    escritor.executa("ROLLBACK");
    EXPECT_EQ(sistema("PrimeiroPing"), "0");
}

// The splash shows the download page from the remote database as plain text,
// and a click on it (which activates it again) does not start it over: the
// check does not run again, so its time does not restart.
TEST_F(TesmiraTest, TheLinkShowsAsTypedAndClickingTheSplashDoesNotStartItOver) {
    const std::string link = "https://example.org/<b>46</b>";
    prepara({45, 46, 1.0, link});
    inicia();
    // Rendered as rich text the label would drop the tags and be narrower than the full string, so
    // its width tells the two apart.
    EXPECT_GE(t->Label5->sizeHint().width(), t->Label5->fontMetrics().horizontalAdvance(QString::fromStdString(link)))
        << "the tags show as written, not as bold";
    janela.reset();

    prepara({45, 0, std::nullopt});
    inicia();
    ASSERT_TRUE(t->TimerLogo->isActive());
    ASSERT_NE(sistema("UltimaVerificacao"), "") << "the first showing checked";
    // The emptied date serves as a marker: starting over would fill it in again, as the first
    // showing did.
    Bruto(arquivoGlobal).executa("UPDATE `A_Sistema` SET `UltimaVerificacao`='' WHERE id=1");
    QEvent ativa(QEvent::WindowActivate);
    QApplication::sendEvent(t, &ativa);
    EXPECT_EQ(sistema("UltimaVerificacao"), "");
    EXPECT_TRUE(t->TimerLogo->isActive());
}

TEST_F(TesmiraTest, UnreachableServerOnlyRefreshesTheLastCheck) {
    configuraInalcancavel();
    prepara({45, 45, 8.0, ""});
    inicia();
    ASSERT_TRUE(t->TimerVerificacao->isActive());
    t->TimerVerificacaoTimer();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !t->bVerificando; }, 30000));
    EXPECT_EQ(sistema("PrimeiroPing"), "0");
    // The revision stays as prepared while the date moves to now, so a failed attempt also counts
    // as the last check.
    EXPECT_EQ(sistema("UltimaRevisao"), "45");
    EXPECT_NEAR(FnSQLToDateTime(sistema("UltimaVerificacao")), FnNow(), 5.0 / 86400);
}

TEST(Apresentacao, TaglineFollowsTheDayOfTheMonth) {
    // The days sit mostly at the edges of the ranges: 5 and 6, 10 and 11, 25 and 26, then 31 as
    // the last possible day.
    const std::pair<int, const char*> casos[] = {
        {1, "CustomizedMultilingualApplications"},
        {5, "CustomizedMultilingualApplications"},
        {6, "IndustrialAutomationIntegratedWithAdministrativeApplications"},
        {10, "IndustrialAutomationIntegratedWithAdministrativeApplications"},
        {11, "CustomizedDevicesConnectedToComputer"},
        {16, "CustomizedSystemForLabs"},
        {25, "AdministrativeSoftwares"},
        {26, "HardwareAndSoftwareTechnologicalSolutions"},
        {31, "HardwareAndSoftwareTechnologicalSolutions"},
    };
    for (const auto& [dia, chave] : casos) EXPECT_STREQ(FnChaveApresentacao(dia), chave) << dia;
}
