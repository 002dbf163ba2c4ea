/*
 * Runs the start-up behind a splash screen and keeps the main window disabled until the splash
 * ends. FnCreateTesmira opens the two configuration databases, loads the language and shows the
 * splash; FnDestroyTesmira takes these down again. Showing the splash starts a check of the stored
 * revisions, which leads to the plain logo, a new-version page or an error page that only allows
 * ending the program. A remote check may follow in the background; it writes its result to the
 * global configuration, where the next verification reads it.
 */
#include "tesmira.h"

#include "ajuda.h"
#include "bancodados.h"
#include "dates.h"
#include "endereco.h"
#include "formatos.h"
#include "idioma.h"
#include "remoto.h"
#include "settings.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>

namespace korvanta {

std::unique_ptr<TBancoDados> bdConfiguracaoGlobal;
std::unique_ptr<TBancoDados> bdConfiguracaoLocal;
TFormTesmira* FormTesmira = nullptr;

namespace {

constexpr int Largura = 645;
// Page numbers follow the order of the addWidget calls in the constructor. The blank page in
// between takes 1, which is why the error page is 2.
constexpr int PaginaNovaVersao = 0;
constexpr int PaginaErro = 2;

QFont letra(const char* familia, int pixels) {
    QFont f(QString::fromLatin1(familia));
    f.setPixelSize(pixels);
    return f;
}

// The label gets a position but no size, so whoever sets its text must call adjustSize afterwards
// or long text is cut off.
QLabel* rotulo(QWidget* pai, const char* nome, int x, int y, int pixels, const char* cor) {
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->move(x, y);
    l->setFont(letra("Franklin Gothic Medium", pixels));
    l->setStyleSheet(QStringLiteral("color: %1").arg(QString::fromLatin1(cor)));
    return l;
}

QPushButton* botao(QWidget* pai, const char* nome, int x, int y, int w, int h) {
    auto* b = new QPushButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(x, y, w, h);
    return b;
}

QWidget* painelPrata() {
    auto* p = new QWidget;
    p->setAutoFillBackground(true);
    QPalette prata = p->palette();
    prata.setColor(QPalette::Window, QColor(192, 192, 192));
    p->setPalette(prata);
    return p;
}

// A date-time column that is empty means "never".
double leData(TBancoDados& bd, const char* coluna) {
    const std::string t = bd.FnReadString("A_Sistema", coluna, 1, 0);
    return t.empty() ? 0 : FnSQLToDateTime(t);
}

}  // namespace

// Picks a language key by the day of the month, in blocks of five: day 5 gives the first, day 6
// the second, day 12 the third, and days 26 to 31 share the last.
const char* FnChaveApresentacao(int Dia) {
    if (Dia <= 5) return "CustomizedMultilingualApplications";
    if (Dia <= 10) return "IndustrialAutomationIntegratedWithAdministrativeApplications";
    if (Dia <= 15) return "CustomizedDevicesConnectedToComputer";
    if (Dia <= 20) return "CustomizedSystemForLabs";
    if (Dia <= 25) return "AdministrativeSoftwares";
    return "HardwareAndSoftwareTechnologicalSolutions";
}

// Has no parent widget and only remembers the main window, so FnDestroyTesmira has to delete it.
// The language must be loaded beforehand, since the constructor calls FnAjustaIdioma.
TFormTesmira::TFormTesmira(QWidget* Principal)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      principal_(Principal) {
    setObjectName(QStringLiteral("FormTesmira"));
    setAutoFillBackground(true);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);

    lbProgram = rotulo(this, "lbProgram", 0, 0, 24, "#0f2a4a");
    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(0, 32, 646, 138);
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setPixmap(FnLogo(QSize(646, 138)));
    lApresentacaoTesmira = new QLabel(this);
    lApresentacaoTesmira->setObjectName(QStringLiteral("lApresentacaoTesmira"));
    lApresentacaoTesmira->setGeometry(0, 168, Largura, 32);
    lApresentacaoTesmira->setAlignment(Qt::AlignCenter);
    Label2 = rotulo(this, "Label2", 408, 192, 24, "#0f2a4a");
    Label2->setText(QString::fromStdString(settings::value("About/Website", "")));
    Label2->adjustSize();

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(112, 224, 424, 214);
    QWidget* novaVersao = painelPrata();
    Label4 = rotulo(novaVersao, "Label4", 8, 0, 16, "red");
    Label5 = rotulo(novaVersao, "Label5", 8, 24, 16, "blue");
    Label5->setCursor(Qt::PointingHandCursor);
    // The download page comes from the remote database: shown as it stands, never as markup.
    Label5->setTextFormat(Qt::PlainText);
    // A QLabel has no clicked signal, so eventFilter turns a left-button release on it into
    // Label5Click.
    Label5->installEventFilter(this);
    Label6 = rotulo(novaVersao, "Label6", 8, 48, 16, "red");
    Label7 = rotulo(novaVersao, "Label7", 8, 72, 16, "red");
    btnDownloadNow = botao(novaVersao, "btnDownloadNow", 267, 112, 136, 25);
    btnSkipAndContinue = botao(novaVersao, "btnSkipAndContinue", 267, 144, 136, 25);
    PageControl1->addWidget(novaVersao);
    PageControl1->addWidget(new QWidget);  // never selected
    QWidget* erro = painelPrata();
    lError = rotulo(erro, "lError", 48, 16, 16, "red");
    lDatabaseAccess = rotulo(erro, "lDatabaseAccess", 48, 40, 16, "red");
    lPleaseStartAsAdministrator = rotulo(erro, "lPleaseStartAsAdministrator", 48, 64, 16, "red");
    btnClose2 = botao(erro, "btnClose2", 304, 136, 99, 31);
    PageControl1->addWidget(erro);

    TimerLogo = new QTimer(this);
    TimerLogo->setObjectName(QStringLiteral("TimerLogo"));
    TimerVerificacao = new QTimer(this);
    TimerVerificacao->setObjectName(QStringLiteral("TimerVerificacao"));
    TimerVerificacao->setInterval(TempoVerificacao_ms);
    connect(TimerLogo, &QTimer::timeout, this, [this] { TimerLogoTimer(); });
    connect(TimerVerificacao, &QTimer::timeout, this, [this] { TimerVerificacaoTimer(); });
    connect(btnSkipAndContinue, &QPushButton::clicked, this, [this] { btnSkipAndContinueClick(); });
    connect(btnDownloadNow, &QPushButton::clicked, this, [this] { btnDownloadNowClick(); });
    connect(btnClose2, &QPushButton::clicked, this, [this] { btnClose2Click(); });
    if (principal_) principal_->installEventFilter(this);

    // Creation handler.
    PageControl1->setCurrentIndex(PaginaNovaVersao);
    resize(Largura, AlturaTesmira);
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        // Placed for the height with a page open although the splash starts at AlturaTesmira, so a
        // later resize to AlturaTesmiraPagina stays centred without a move.
        QRect r(QPoint(), QSize(Largura, AlturaTesmiraPagina));
        r.moveCenter(tela->availableGeometry().center());
        move(r.topLeft());
    }
    Label4->clear();
    Label5->clear();
    TimerLogo->setInterval(TempoLogo_ms);
    FnAjustaIdioma();
    lbProgram->setText(QString::fromLatin1(Programa));
    lbProgram->adjustSize();
}

TFormTesmira::~TFormTesmira() {
    if (FormTesmira == this) FormTesmira = nullptr;
}

void TFormTesmira::FnAjustaIdioma() {
    const QString frase = FnReadLanguage(QString::fromLatin1(FnChaveApresentacao(QDate::currentDate().day())));
    lApresentacaoTesmira->setText(frase);
    QFont f(QStringLiteral("AR DESTINE"));
    f.setPointSize(FnAdjustFontSize(20, 45, frase));
    lApresentacaoTesmira->setFont(f);
    btnDownloadNow->setText(FnReadLanguage(QStringLiteral("DownloadNow")));
    btnSkipAndContinue->setText(FnReadLanguage(QStringLiteral("SkipAndContinue")));
    lError->setText(FnReadLanguage(QStringLiteral("Error")));
    btnClose2->setText(FnReadLanguage(QStringLiteral("Close")));
    lPleaseStartAsAdministrator->setText(FnReadLanguage(QStringLiteral("PleaseStartAsAdministrator")));
    lDatabaseAccess->setText(FnReadLanguage(QStringLiteral("DatabaseAccess")));
    for (QLabel* l : {lError, lPleaseStartAsAdministrator, lDatabaseAccess}) l->adjustSize();
}

bool TFormTesmira::event(QEvent* e) {
    // A first showing may bring both events. The second does nothing once TimerLogo is running; on
    // the error page, where it is not, it only fills in the same texts again.
    const bool r = QWidget::event(e);
    // The check runs whenever the splash is shown or becomes the active window
    // (a window manager may never activate a splash screen).
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) FnSoftwareVerification();
    return r;
}

void TFormTesmira::FnSoftwareVerification() {
    if (!bdConfiguracaoGlobal || !bdConfiguracaoLocal) return;
    // Once the splash is under way, a click on it (which activates it again)
    // neither restarts its time nor checks again.
    if (TimerLogo->isActive()) return;
    // A version that reads as 0 in either database ends the start here. TimerLogo is not started
    // on this path, so fecha is not reached and the main window stays disabled; btnClose2 is the
    // way out.
    if (bdConfiguracaoGlobal->FnReadInt("A_BancoDados", "Versao", 1, 0) == 0 ||
        bdConfiguracaoLocal->FnReadInt("A_BancoDados", "Versao", 1, 0) == 0) {
        PageControl1->setCurrentIndex(PaginaErro);
        lError->setText(FnReadLanguage(QStringLiteral("Error")) + QLatin1Char(':'));
        lPleaseStartAsAdministrator->setText(FnReadLanguage(QStringLiteral("StartAsAdministrator")));
        lDatabaseAccess->setText(FnReadLanguage(QStringLiteral("DatabaseAccess")));
        for (QLabel* l : {lError, lPleaseStartAsAdministrator, lDatabaseAccess}) l->adjustSize();
        resize(Largura, AlturaTesmiraPagina);
        if (!isVisible()) show();
        return;
    }
    TBancoDados& bd = *bdConfiguracaoGlobal;
    std::int32_t U = bd.FnReadInt("A_Sistema", "UltimaRevisao", 1, 0);
    double D = leData(bd, "UltimaVerificacao");
    const QString link = QString::fromStdString(bd.FnReadString("A_Sistema", "Link", 1, 0));
    // Compared with D + 7 below: a check recorded at 100.5 falls due again at 107.5.
    const double agora = FnNow();
    // No check is on record, so the running revision counts as the latest and the remote check is
    // started here. With D set to agora, the D + 7 test below fails and does not start it again.
    if (D == 0) {
        bd.FnWriteInt("A_Sistema", "UltimaRevisao", 1, RevisaoAtual, 0);
        U = RevisaoAtual;
        D = agora;
        bd.FnWriteDateTime("A_Sistema", "UltimaVerificacao", 1, agora, 0);
        if (!bVerificado) TimerVerificacao->start();
    }
    // A check done in this run counts even when the configuration could not record it.
    if (RevisaoAtual == U && agora >= D + 7 && !bVerificado) TimerVerificacao->start();
    // Any difference is announced, not only a higher number, unless either value is 0. With
    // RevisaoAtual 12 and U 15 the page names 12 as current and 15 as new. No remote check is
    // started in that case, because the test above needs the two to be equal.
    if (RevisaoAtual != 0 && U != 0 && RevisaoAtual != U) {
        PageControl1->setCurrentIndex(PaginaNovaVersao);
        Label4->setText(FnReadLanguage(QStringLiteral("PleaseUpdateYourSoftwareAt")));
        Label5->setText(link);
        Label6->setText(FnReadLanguage(QStringLiteral("CurrentVersion")) +
                        QStringLiteral(": V%1.%2").arg(Versao).arg(RevisaoAtual));
        Label7->setText(FnReadLanguage(QStringLiteral("NewVersion")) + QStringLiteral(": V%1.%2").arg(Versao).arg(U));
        for (QLabel* l : {Label4, Label5, Label6, Label7}) l->adjustSize();
        resize(Largura, AlturaTesmiraPagina);
        if (!isVisible()) show();
        TimerLogo->setInterval(TempoNovaVersao_ms);
    }
    TimerLogo->start();
    update();
}

// Enabling the main window is what finishes start-up: its changeEvent then offers recovered work.
// The timer repeats, so it is stopped here, also when the button comes first.
void TFormTesmira::fecha() {
    TimerLogo->stop();
    hide();
    if (principal_) principal_->setEnabled(true);
}

void TFormTesmira::TimerLogoTimer() { fecha(); }

void TFormTesmira::btnSkipAndContinueClick() { fecha(); }

// Leaves without calling fecha, so the main window is not enabled on the way. Label5Click opens
// the same address but lets the splash carry on.
void TFormTesmira::btnDownloadNowClick() {
    FnAbreEndereco(Label5->text());
    QCoreApplication::quit();
}

void TFormTesmira::Label5Click() { FnAbreEndereco(Label5->text()); }

// The main window is never enabled after this error: the program ends, and
// says so in its exit status.
void TFormTesmira::btnClose2Click() {
    hide();
    QCoreApplication::exit(1);
}

// Watches two objects and consumes the events of neither. The raise is put off until the main
// window's showing is done, and visibility is tested again because the splash may have closed
// meanwhile.
bool TFormTesmira::eventFilter(QObject* watched, QEvent* e) {
    // The main window appears after the splash; the splash stays in front of it.
    if (watched == principal_ && e->type() == QEvent::Show && isVisible())
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) raise();
        });
    if (watched == Label5 && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        Label5Click();
    return QWidget::eventFilter(watched, e);
}

void TFormTesmira::TimerVerificacaoTimer() {
    TimerVerificacao->stop();
    if (bVerificando || bVerificado || !bdConfiguracaoGlobal) return;
    // Both are set before the work starts, so a failed check is not tried again in this run and
    // another tick cannot start a second one.
    bVerificando = true;
    bVerificado = true;
    // The installation is marked recorded before it is sent, and unmarked when
    // the send fails: a configuration that cannot keep the mark (read-only)
    // never has the installation recorded twice.
    const bool registra = bdConfiguracaoGlobal->FnReadInt("A_Sistema", "PrimeiroPing", 1, 0) == 0 &&
                          bdConfiguracaoGlobal->FnWriteInt("A_Sistema", "PrimeiroPing", 1, 1, 0);
    // Copied to plain values now, so that the background function reads neither the form nor the
    // language variable, which may change meanwhile.
    const std::string idioma = sIdioma.toStdString();
    const std::int32_t revisao = RevisaoAtual;
    FnEmSegundoPlano<TVerificacao>(
        this, [registra, idioma, revisao] { return FnVerificacaoRemota(registra, idioma, revisao); },
        [this, registra](const TVerificacao& r) {
            bVerificando = false;
            if (!bdConfiguracaoGlobal) return;
            TBancoDados& bd = *bdConfiguracaoGlobal;
            if (registra && !r.Instalacao) bd.FnWriteInt("A_Sistema", "PrimeiroPing", 1, 0, 0);
            // Without a positive revision the stored revision and link stay as they were. The time
            // below is written in either case, so a check without an answer also waits until D +
            // 7.
            if (r.Revisao > 0) {
                bd.FnWriteInt("A_Sistema", "UltimaRevisao", 1, r.Revisao, 0);
                bd.FnWriteString("A_Sistema", "Link", 1, r.Link, 0);
            }
            bd.FnWriteDateTime("A_Sistema", "UltimaVerificacao", 1, FnNow(), 0);
        });
}

// The order matters. What an earlier call left is taken down first, the databases open before the
// revision and the language are read, and the language is ready before TFormTesmira, whose
// constructor uses it. Showing the splash triggers the check through event, so it comes last.
void FnCreateTesmira(QWidget* Sender) {
    Sender->setVisible(false);
    FnDestroyTesmira();
    FnSubstituiFontes();
    const std::string chave = settings::chaveCript();
    bdConfiguracaoGlobal =
        std::make_unique<TBancoDados>("configglobal.sl3", "", "", "", "", "", chave, true, BDSQLITE);
    bdConfiguracaoLocal =
        std::make_unique<TBancoDados>("configlocal.sl3", "", "", "", "", "", chave, false, BDSQLITE);
    RevisaoAtual = bdConfiguracaoGlobal->FnReadInt("A_Sistema", "Revisao", 1, 0);
    FnCreateLanguage(bdConfiguracaoGlobal.get(), bdConfiguracaoLocal.get());
    FormAjuda = new TFormAjuda(Sender);
    FormTesmira = new TFormTesmira(Sender);
    FormTesmira->show();
}

void FnDestroyTesmira() {
    // Deleting the splash first also ends its timers, so they cannot start a remote check during
    // the wait below. Deleting null does nothing, which lets FnCreateTesmira call this on the very
    // first start.
    delete FormTesmira;
    FormTesmira = nullptr;
    // Operations under way end before the databases they report to close, but
    // a server that stalls does not hold the end of the program: what it
    // still has under way is dropped, and the user was told so on closing.
    FnAguardaSegundoPlano(TempoEsperaEnvios_ms);
    // The language was created with plain pointers to both databases, so it goes before them.
    FnDestroyLanguage();
    bdConfiguracaoGlobal.reset();
    bdConfiguracaoLocal.reset();
}

}  // namespace korvanta
