/*
 * Runs the help window, one form whose stack holds the About page, a shared feedback form and a
 * page of thanks, and the help menu's actions that switch between them. An action that opens a
 * page first asks `deixaPagina`, which refuses during a send, stops the donation timer and keeps
 * the typed draft. Send checks the fields, shows page 2 and hands a copy of the comment to
 * background work; `fimEnvio` then empties and hides the form, or brings page 1 back with a
 * message. The open form's text keys are kept in members, so `FnAjustaIdioma` can write the texts
 * again after a language or page change.
 */
#include "ajuda.h"

#include "agradecimento.h"
#include "bancodados.h"
#include "endereco.h"
#include "formatos.h"
#include "idioma.h"
#include "programa.h"
#include "remoto.h"
#include "settings.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <string_view>

namespace korvanta {

// Null when there is no help form: the destructor resets it if it still names the form being
// destroyed, so test it before use.
TFormAjuda* FormAjuda = nullptr;

namespace {

constexpr int Largura = 540;
// The form and its stack start at this height; opening a feedback form or the donation page makes
// both 300 high.
constexpr int Altura = 220;
constexpr int AlturaDoacao = 300;
// The feedback forms are as tall as the donation page, for the description's lines.
constexpr int AlturaFormulario = 300;
// Three seconds, the time the donation page stays before `Timer1Timer` hides the form.
constexpr int TempoDoacao_ms = 3000;

QString texto(const char* chave) { return FnReadLanguage(QString::fromLatin1(chave)); }
// A setting that is missing reads as empty, which the About rows and the menu links take as not
// set. It is read at each call, so a changed setting counts at the next refresh.
QString ajuste(const char* chave) { return QString::fromStdString(settings::value(chave, "")); }

// What the form says when a text is longer than the server takes, with its
// length and the limit; empty when both fit.
QString avisoTamanho(const TComentario& c) {
    if (FnComentarioCabe(c)) return {};
    // The name is looked at first: when both texts are too long, the message gives the name's
    // length. A text of 1050 characters against a limit of 1000 would end in "(1050 / 1000)".
    const bool nome = FnCaracteres(c.Nome) > LimiteNome;
    return texto("TextTooLong") + QStringLiteral(" (%1 / %2)")
                                      .arg(FnCaracteres(nome ? c.Nome : c.Dado))
                                      .arg(nome ? LimiteNome : LimiteDado);
}

// A help image: a rounded square in the colour of its subject with a short mark.
QIcon icone(const QColor& fundo, const QString& marca) {
    QPixmap p(32, 32);
    // A new pixmap's content is undefined, so it is cleared before the square is drawn; otherwise
    // the corners could show garbage.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(fundo);
    g.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    g.setPen(Qt::white);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    // A single sign is drawn at 20 pixels; a mark of two letters drops to 14 so that it fits
    // within the square's 30.
    f.setPixelSize(marca.size() > 1 ? 14 : 20);
    g.setFont(f);
    g.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, marca);
    return QIcon(p);
}

}  // namespace

QString FnNomeVersao() {
    return QStringLiteral("%1 V%2.%3").arg(QString::fromLatin1(Programa)).arg(Versao).arg(RevisaoAtual);
}

// Fits the drawing inside `Tamanho` without distorting it, so one side may come out smaller than
// asked: a 200 by 50 drawing asked to fit 568 by 56 becomes 224 by 56.
QPixmap FnLogo(const QSize& Tamanho) {
    QSvgRenderer svg(QStringLiteral(":/korvanta/images/logo.svg"));
    QSize s = svg.defaultSize();
    s.scale(Tamanho, Qt::KeepAspectRatio);
    // A pixmap of empty size is null and cannot be painted on, so one pixel stands in for it.
    QPixmap p(s.isEmpty() ? QSize(1, 1) : s);
    p.fill(Qt::transparent);
    QPainter g(&p);
    svg.render(&g);
    return p;
}

bool FnEmailValido(const QString& Texto) {
    // One address: a name, one @, and a domain with a dot and no spaces.
    static const QRegularExpression email(QStringLiteral(R"(^[^@\s]+@[^@\s.]+(\.[^@\s.]+)+$)"));
    return email.match(Texto.trimmed()).hasMatch();
}

// Qt tries the substitutes in the order given, and only where the named family is not installed.
void FnSubstituiFontes() {
    QFont::insertSubstitutions(QStringLiteral("Franklin Gothic Medium"),
                               {QStringLiteral("Roboto Condensed Medium"), QStringLiteral("Roboto Condensed"),
                                QStringLiteral("Liberation Sans Narrow")});
    QFont::insertSubstitutions(QStringLiteral("AR DESTINE"),
                               {QStringLiteral("Kaushan Script"), QStringLiteral("Liberation Serif")});
}

// Builds all three pages once. The order in which they join the stack gives the numbers the other
// methods use: 0 About, 1 feedback, 2 thanks. Most texts stay empty here until `FnAjustaIdioma`
// fills them.
TFormAjuda::TFormAjuda(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FormAjuda"));
    resize(Largura, Altura);
    setFixedWidth(Largura);

    pcAjuda = new QStackedWidget(this);
    pcAjuda->setObjectName(QStringLiteral("pcAjuda"));
    // The stack is placed by hand, with no layout, so code that resizes the form must resize the
    // stack as well.
    pcAjuda->setGeometry(0, 0, Largura, Altura);

    // About: the banner and five white lines on black.
    auto* sobre = new QWidget;
    // A plain child widget does not paint its palette's Window colour unless told to fill its
    // background.
    sobre->setAutoFillBackground(true);
    QPalette preto = sobre->palette();
    preto.setColor(QPalette::Window, Qt::black);
    preto.setColor(QPalette::WindowText, Qt::white);
    sobre->setPalette(preto);
    imgBanner = new QLabel(sobre);
    imgBanner->setObjectName(QStringLiteral("imgBanner"));
    imgBanner->setGeometry(0, 0, Largura, 56);
    imgBanner->setAlignment(Qt::AlignCenter);
    imgBanner->setPixmap(FnLogo(QSize(568, 56)));
    int topo = 64;
    // Rows are made in the order they are shown, with Label4 above Label3, at 64, 88, 112, 136 and
    // 160; the last ends at 182, just above the Close button. `posicionaSobre` uses the same start
    // and step, so change them together.
    for (QLabel** l : {&lProgram, &Label1, &Label2, &Label4, &Label3}) {
        *l = new QLabel(sobre);
        (*l)->setFont(FnLetraFormulario(16));
        (*l)->setGeometry(48, topo, Largura - 56, 22);
        (*l)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        topo += 24;
    }
    lProgram->setObjectName(QStringLiteral("lProgram"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label4->setObjectName(QStringLiteral("Label4"));
    Label3->setObjectName(QStringLiteral("Label3"));
    lProgram->setText(FnNomeVersao());
    btnClose = new QPushButton(sobre);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(421, 183, 99, 31);
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
    pcAjuda->addWidget(sobre);

    // Feedback: two labelled edits and Send.
    auto* comentario = new QWidget;
    comentario->setAutoFillBackground(true);
    QPalette claro = comentario->palette();
    claro.setColor(QPalette::Window, claro.color(QPalette::Light));
    comentario->setPalette(claro);
    // Makes an edit at `y` with its label 18 pixels above: `y` 40 puts the label from 22 to 39.
    // The inner handler captures `e` by value, because that local pointer is gone by the time text
    // is typed.
    auto rotulada = [&](const char* nome, int y, QLabel*& rotulo) {
        auto* e = new QLineEdit(comentario);
        e->setObjectName(QString::fromLatin1(nome));
        e->setGeometry(16, y, 504, 23);
        rotulo = new QLabel(comentario);
        rotulo->setGeometry(16, y - 18, 504, 17);
        rotulo->setBuddy(e);
        connect(e, &QLineEdit::textChanged, this, [this, e] { leChange(e); });
        return e;
    };
    leCompany = rotulada("leCompany", 40, leCompanyLabel);
    leCompany->setMaxLength(200);
    leWriteYourSuggestion = rotulada("leWriteYourSuggestion", 96, leWriteYourSuggestionLabel);
    // Takes the same place as the line edit above and shares its label; `abreFormulario` shows one
    // of the two, the line edit for an e-mail address and this one for longer texts.
    mmWriteYourSuggestion = new QPlainTextEdit(comentario);
    mmWriteYourSuggestion->setObjectName(QStringLiteral("mmWriteYourSuggestion"));
    mmWriteYourSuggestion->setGeometry(16, 96, 504, 110);
    // Tab moves on to the next field instead of putting a tab into the text.
    mmWriteYourSuggestion->setTabChangesFocus(true);
    connect(mmWriteYourSuggestion, &QPlainTextEdit::textChanged, this, [this] { mmChange(); });
    btnSend = new QPushButton(comentario);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnSend->setGeometry(421, 255, 99, 31);
    btnSend->setFont(FnLetraFormulario(16));
    connect(btnSend, &QPushButton::clicked, this, [this] { btnSendClick(); });
    lbOptionalFilling = new QLabel(comentario);
    lbOptionalFilling->setObjectName(QStringLiteral("lbOptionalFilling"));
    lbOptionalFilling->setGeometry(16, 264, 390, 20);
    // The optional field says so in its own label.
    lbOptionalFilling->hide();
    // The place for refusals and failed sends, between the text and the Send button. Its being
    // empty means there is nothing to say, and `FnAjustaIdioma` relies on that.
    lNaoEnviado = new QLabel(comentario);
    lNaoEnviado->setObjectName(QStringLiteral("lNaoEnviado"));
    lNaoEnviado->setGeometry(16, 210, 504, 40);
    lNaoEnviado->setWordWrap(true);
    lNaoEnviado->setStyleSheet(QStringLiteral("color: red"));
    pcAjuda->addWidget(comentario);

    // Thank-you page.
    const TPaginaAgradecimento agradecimento = FnCriaPaginaAgradecimento(QPoint(8, 8));
    pThankYou = agradecimento.pThankYou;
    lSending = agradecimento.lSending;
    // This page serves both the wait during a send and the donation, so each sets its texts before
    // showing it.
    pcAjuda->addWidget(pThankYou);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer repeats, so its handler has to stop it.
    Timer1->setSingleShot(false);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    // The actions below pick their icons by position, so a new icon belongs at the end, or the
    // numbers passed to `acao` must change too.
    ImageListAjuda = {
        icone(QColor(0x2e, 0x86, 0xde), QStringLiteral("?")),   // 0 manual
        icone(QColor(0x7f, 0x8c, 0x8d), QStringLiteral("i")),   // 1
        icone(QColor(0xc0, 0x39, 0x2b), QStringLiteral("!")),   // 2 bug
        icone(QColor(0xf3, 0x9c, 0x12), QStringLiteral("+")),   // 3 suggestion
        icone(QColor(0x27, 0xae, 0x60), QStringLiteral("$")),   // 4 donation
        icone(QColor(0x8e, 0x44, 0xad), QStringLiteral("@")),   // 5 news
        icone(QColor(0x3b, 0x59, 0x98), QStringLiteral("f")),   // 6 Facebook
        icone(QColor(0xdb, 0x44, 0x37), QStringLiteral("G+")),  // 7 Google+
        icone(QColor(0x00, 0x77, 0xb5), QStringLiteral("in")),  // 8 Linkedin
        icone(QColor(0x16, 0xa0, 0x85), QStringLiteral("#")),   // 9 social media
        icone(QColor(0xff, 0x00, 0x00), QStringLiteral("▶")),   // 10 YouTube
        icone(QColor(0x7f, 0x8c, 0x8d), QStringLiteral("i")),   // 11
        icone(QColor(0x0f, 0x2a, 0x4a), QStringLiteral("K")),   // 12 about
        icone(QColor(0x34, 0x49, 0x5e), QStringLiteral("…")),   // 13 other software
    };
    // The form owns each action and is also the context of its connection, so no handler runs once
    // the form is gone.
    auto acao = [this](const char* nome, int imagem, auto&& efeito) {
        auto* a = new QAction(QString::fromLatin1(nome), this);
        a->setObjectName(QString::fromLatin1(nome));
        a->setIcon(ImageListAjuda[static_cast<std::size_t>(imagem)]);
        connect(a, &QAction::triggered, this, efeito);
        return a;
    };
    // Returns a handler that reads the setting when the command is chosen, not now. It keeps only
    // the pointer to the key, which must therefore be a string literal.
    auto link = [](const char* ajusteLink) { return [ajusteLink] { FnAbreEndereco(ajuste(ajusteLink)); }; };
    AcAbout = acao("AcAbout", 12, [this] { AcAboutExecute(); });
    AcOnLineManual = acao("AcOnLineManual", 0, [this] { AcOnLineManualExecute(); });
    AcOtherSoftwares = acao("AcOtherSoftwares", 13, link("Links/OutrosSoftwares"));
    AcReportABug = acao("AcReportABug", 2, [this] { AcReportABugExecute(); });
    AcSuggestNewFeature = acao("AcSuggestNewFeature", 3, [this] { AcSuggestNewFeatureExecute(); });
    AcReceiveNews = acao("AcReceiveNews", 5, [this] { AcReceiveNewsExecute(); });
    AcFacebook = acao("AcFacebook", 6, link("Links/Facebook"));
    AcGooglePlus = acao("AcGooglePlus", 7, link("Links/GooglePlus"));
    AcLinkedin = acao("AcLinkedin", 8, link("Links/Linkedin"));
    AcYouTube = acao("AcYouTube", 10, link("Links/YouTube"));
    AcMakeADonation = acao("AcMakeADonation", 4, [this] { AcMakeADonationExecute(); });
    // These names are the same in all languages, so they are set once; `FnAjustaIdioma` only
    // copies them into the tooltips.
    AcFacebook->setText(QStringLiteral("Facebook"));
    AcGooglePlus->setText(QStringLiteral("Google+"));
    AcLinkedin->setText(QStringLiteral("Linkedin"));
    AcYouTube->setText(QStringLiteral("YouTube"));
    menuSocial_ = new QMenu(this);
    menuSocial_->addActions({AcFacebook, AcGooglePlus, AcLinkedin, AcYouTube});
    // A submenu's entry is the action that QMenu itself makes and owns, which is why this one does
    // not come from `acao`.
    AcSocialMedia = menuSocial_->menuAction();
    AcSocialMedia->setObjectName(QStringLiteral("AcSocialMedia"));
    AcSocialMedia->setIcon(ImageListAjuda[9]);
    pcAjuda->setCurrentIndex(0);
}

TFormAjuda::~TFormAjuda() {
    // The test keeps the pointer when it already names another form.
    if (FormAjuda == this) FormAjuda = nullptr;
}

void TFormAjuda::FnCreateMenuHelp(QMenu* MenuHelp, QStatusBar*, TBancoDados* bdConfiguracaoGlobal) {
    FnAjustaIdioma();
    bdConfiguracao = bdConfiguracaoGlobal;
    MenuHelp->addActions({AcAbout, AcOnLineManual, AcOtherSoftwares, AcReportABug, AcSuggestNewFeature,
                          AcReceiveNews, AcSocialMedia, AcMakeADonation});
    // `FnAjustaIdioma` has already set which links can be chosen, but before `bdConfiguracao` was
    // given. This second pass lets the manual's address from that table count.
    atualizaLinks();
}

// Writes the form's and the menu's texts in the current language. It runs when the menu is made,
// when a hidden form is shown, and after a page change on a form already on screen. It may be
// repeated freely: typed texts are left alone.
void TFormAjuda::FnAjustaIdioma() {
    // Only an open feedback form has a title of its own; pages 0 and 2 carry the program's name
    // and version.
    const bool formulario = pcAjuda->currentIndex() == 1 && tituloForm_;
    setWindowTitle(formulario ? texto(tituloForm_) : FnNomeVersao());
    Label1->setText(texto("Company") + QStringLiteral(": Tesmira"));
    Label2->setText(texto("Developer") + QStringLiteral(": ") + ajuste("About/Developer"));
    Label4->setText(texto("Website") + QStringLiteral(": ") + ajuste("About/Website"));
    Label3->setText(texto("Contact") + QStringLiteral(": ") + ajuste("About/Contact"));
    posicionaSobre();
    btnClose->setText(texto("Close"));
    btnClose->setToolTip(btnClose->text());
    leWriteYourSuggestionLabel->setText(texto(promptForm_));
    btnSend->setText(texto("Send"));
    leCompanyLabel->setText(texto("CompanyOptional"));
    // The fields say what they take when the pointer rests on them.
    leWriteYourSuggestion->setToolTip(leWriteYourSuggestionLabel->text());
    mmWriteYourSuggestion->setToolTip(leWriteYourSuggestionLabel->text());
    leCompany->setToolTip(texto("Company") + QStringLiteral(" (") + texto("OptionalFilling") + QLatin1Char(')'));
    btnSend->setToolTip(btnSend->text());
    lbOptionalFilling->setText(QStringLiteral("* ") + texto("OptionalFilling"));
    lSending->setText(texto("Sending") + QStringLiteral("..."));
    lSending->adjustSize();
    if (!lNaoEnviado->text().isEmpty() && avisoForm_) {
        // A length message gives the text's length, which only the form knows.
        const QString longo = std::string_view(avisoForm_) == "TextTooLong" ? avisoTamanho(comentario()) : QString();
        // If the text has been shortened since the message appeared, there is no length to report
        // and the plain message is used.
        lNaoEnviado->setText(longo.isEmpty() ? texto(avisoForm_) : longo);
    }
    const std::pair<QAction*, const char*> acoes[] = {
        {AcAbout, "About"},         {AcOnLineManual, "OnLineManual"},         {AcOtherSoftwares, "OtherSoftwares"},
        {AcReportABug, "ReportABug"}, {AcSuggestNewFeature, "SuggestNewFeature"}, {AcReceiveNews, "ReceiveNews"},
        {AcSocialMedia, "SocialMedia"}};
    for (const auto& [a, chave] : acoes) {
        a->setText(texto(chave));
        a->setToolTip(a->text());
    }
    for (QAction* a : {AcFacebook, AcGooglePlus, AcLinkedin, AcYouTube}) a->setToolTip(a->text());
    AcMakeADonation->setText(texto("MakeADonation"));
    AcMakeADonation->setToolTip(AcMakeADonation->text());
    atualizaLinks();
}

// A row of the About page whose setting is empty is not shown; the rows
// below it move up.
void TFormAjuda::posicionaSobre() {
    // A null key marks a row that does not depend on a setting and is always shown.
    const std::pair<QLabel*, const char*> linhas[] = {
        {lProgram, nullptr}, {Label1, nullptr}, {Label2, "About/Developer"}, {Label4, "About/Website"},
        {Label3, "About/Contact"}};
    int topo = 64;
    for (const auto& [l, chave] : linhas) {
        // A setting of spaces alone counts as empty. With no website, Label4 is hidden and Label3
        // moves up from 160 to 136.
        const bool mostra = !chave || !ajuste(chave).trimmed().isEmpty();
        l->setHidden(!mostra);
        if (!mostra) continue;
        l->move(48, topo);
        topo += 24;
    }
}

// A command whose address is not set cannot be chosen.
void TFormAjuda::atualizaLinks() {
    const std::pair<QAction*, const char*> links[] = {
        {AcOtherSoftwares, "Links/OutrosSoftwares"}, {AcFacebook, "Links/Facebook"},
        {AcGooglePlus, "Links/GooglePlus"},          {AcLinkedin, "Links/Linkedin"},
        {AcYouTube, "Links/YouTube"},                {AcMakeADonation, "Links/Doacao"}};
    bool social = false;
    for (const auto& [a, chave] : links) {
        a->setEnabled(FnEnderecoWeb(ajuste(chave)).isValid());
        // The submenu can be opened when at least one of its four links works; the two commands
        // outside it must not count towards that.
        if (a != AcOtherSoftwares && a != AcMakeADonation) social = social || a->isEnabled();
    }
    AcSocialMedia->setEnabled(social);
    // The manual has its own rule, because a file on disk will do where no web address is set.
    AcOnLineManual->setEnabled(!FnEnderecoManual().isEmpty());
}

void TFormAjuda::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // `bordas` hides and shows the form to change its frame. Without this return, a form the user
    // had moved would jump back to the centre each time.
    if (trocandoBordas_) return;
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        // The size with the title bar and borders is used, so that the whole window is centred and
        // not just its inside.
        QRect r(QPoint(), frameGeometry().size());
        r.moveCenter(tela->availableGeometry().center());
        move(r.topLeft());
    }
    FnAjustaIdioma();
}

void TFormAjuda::keyPressEvent(QKeyEvent* event) {
    // Escape closes the form as a dialog's Cancel does, except while a send
    // is under way; a closed feedback form keeps what was typed.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (!bEnviando) close();
        // The key is taken even while a send keeps the form open, so it does not go on to the
        // parent window.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Gives the form its close button or takes it away. Changing a window's flags hides it, so
// visibility is read first and the form shown again if it was on screen. The guard must stay set
// across `show`, which delivers `showEvent` before it returns.
void TFormAjuda::bordas(bool MenuSistema) {
    const bool visivel = isVisible();
    trocandoBordas_ = true;
    setWindowFlag(Qt::WindowCloseButtonHint, MenuSistema);
    setWindowFlag(Qt::WindowSystemMenuHint, MenuSistema);
    if (visivel) show();
    trocandoBordas_ = false;
}

// Call this before changing the page or `Formulario`: the draft is filed according to both as they
// still stand. On false the caller must leave everything as it is.
bool TFormAjuda::deixaPagina() {
    if (bEnviando) {
        // The page of the send under way stays until it ends.
        show();
        raise();
        return false;
    }
    // The donation page's timer would close the page that opens now, and
    // what was typed into a form stays until it is sent.
    Timer1->stop();
    guardaRascunho();
    return true;
}

void TFormAjuda::AcAboutExecute() {
    if (!deixaPagina()) return;
    pcAjuda->setCurrentIndex(0);
    // Must be read before `bordas` and `show`. A hidden form gets its texts from `showEvent`, but
    // one on screen is only shown again inside `bordas`, where `showEvent` returns early.
    const bool visivel = isVisible();
    bordas(true);
    show();
    raise();
    btnClose->setFocus();
    if (visivel) FnAjustaIdioma();  // the title of a form on screen gives way to the program's
}

// Tries the current language's address, then the Portuguese one, then the manual on disk. Empty
// means there is nothing to open, and the menu command is then disabled.
QString TFormAjuda::FnEnderecoManual() const {
    QString endereco;
    if (bdConfiguracao) {
        auto le = [this](const QString& coluna) {
            return QString::fromStdString(bdConfiguracao->FnReadString("Manuais", coluna.toStdString(), 1, 0)).trimmed();
        };
        // The language's name serves as the column's name, so the table is asked only for a
        // language the program knows.
        if (FnIdiomaPorNome(sIdioma)) endereco = le(sIdioma);
        if (endereco.isEmpty()) endereco = le(QStringLiteral("Português"));
    }
    // An address that is set but is not a valid web address gives nothing; the manual on disk is
    // used only when no address is set.
    if (!endereco.isEmpty()) return FnEnderecoWeb(endereco).isValid() ? endereco : QString();
    // No online manual: the one shipped with the program.
    const QString local = QString::fromStdString(settings::dataFolder()) + QStringLiteral("manual/index.html");
    // Returned as a file URL, which is how `AcOnLineManualExecute` tells it from a web address.
    return QFileInfo(local).isFile() ? QUrl::fromLocalFile(local).toString() : QString();
}

void TFormAjuda::AcOnLineManualExecute() {
    // Looked up again at each use, since the language or the file may have changed since the
    // command was enabled.
    const QString endereco = FnEnderecoManual();
    if (endereco.isEmpty()) return;
    const QUrl url(endereco);
    // The shipped manual is our own file from the data folder, never an address from outside.
    if (url.isLocalFile()) {
        // If the desktop has no program for the file, the manual opens in the form's own viewer.
        if (!QDesktopServices::openUrl(url)) FnMostraManualLocal();
        return;
    }
    if (FnAbreEndereco(endereco)) return;
    // No browser could be started: say so, and offer the manual that needs none.
    if (QMessageBox::question(this, texto("OnLineManual"), texto("NoBrowserForManual"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes)
        FnMostraManualLocal();
}

bool TFormAjuda::FnMostraManualLocal() {
    const QString local = QString::fromStdString(settings::dataFolder()) + QStringLiteral("manual/index.html");
    if (!QFileInfo(local).isFile()) return false;
    // The viewer is made on first use and then kept: closing it only hides it, so `tbManual` stays
    // valid for the next call.
    if (!tbManual) {
        // A window of the main window, so the always-on-top help form does not cover it.
        tbManual = new QTextBrowser(parentWidget());
        // A widget given a parent would be embedded in it; this flag makes it a window of its own
        // that the parent still owns.
        tbManual->setWindowFlags(Qt::Window);
        tbManual->setObjectName(QStringLiteral("tbManual"));
        tbManual->setAttribute(Qt::WA_DeleteOnClose, false);
        tbManual->setOpenExternalLinks(true);
        tbManual->resize(820, 640);
    }
    tbManual->setWindowTitle(texto("OnLineManual"));
    tbManual->setSource(QUrl::fromLocalFile(local));
    tbManual->show();
    tbManual->raise();
    return true;
}

void TFormAjuda::guardaRascunho() {
    // A feedback form that was closed still has page 1 current, so its text is saved when the next
    // page opens. On the other pages there is no form being edited.
    if (pcAjuda->currentIndex() != 1) return;
    rascunhos_[static_cast<std::size_t>(Formulario)] = {leCompany->text(), FnTextoPrincipal()};
}

QString TFormAjuda::FnTextoPrincipal() const {
    // This must match the field that `abreFormulario` shows, since the hidden one may still hold
    // another form's text.
    return Formulario == fmReceiveNews ? leWriteYourSuggestion->text() : mmWriteYourSuggestion->toPlainText();
}

void TFormAjuda::abreFormulario(TFormulario Tipo, const char* Titulo, const char* Prompt) {
    if (!deixaPagina()) return;
    // A message belongs to the form it was given for: opening that form again still shows it,
    // while opening another clears it. With no message pending, `naoEnviado_` is empty and differs
    // from any form.
    if (naoEnviado_ != Tipo) {
        lNaoEnviado->clear();
        avisoForm_ = nullptr;
    }
    Formulario = Tipo;
    // Only the pointers are kept, for later language changes, so callers must pass string
    // literals.
    tituloForm_ = Titulo;
    promptForm_ = Prompt;
    const auto& [empresa, principal] = rascunhos_[static_cast<std::size_t>(Tipo)];
    leCompany->setText(empresa);
    const bool email = Tipo == fmReceiveNews;
    leWriteYourSuggestion->setVisible(email);
    mmWriteYourSuggestion->setVisible(!email);
    // The label's shortcut must lead to the visible field. The cast gives both branches of the
    // choice one type.
    leWriteYourSuggestionLabel->setBuddy(email ? static_cast<QWidget*>(leWriteYourSuggestion) : mmWriteYourSuggestion);
    if (email)
        leWriteYourSuggestion->setText(principal);
    else
        mmWriteYourSuggestion->setPlainText(principal);
    resize(Largura, AlturaFormulario);
    pcAjuda->resize(Largura, AlturaFormulario);
    pcAjuda->setCurrentIndex(1);
    const bool visivel = isVisible();
    bordas(true);
    show();
    raise();
    // Showing a hidden form refreshes its texts already; one on screen
    // takes the new page's title and prompt here.
    if (visivel) FnAjustaIdioma();
}

void TFormAjuda::AcReportABugExecute() { abreFormulario(fmReportBug, "ReportABug", "DescribeTheBug"); }
void TFormAjuda::AcSuggestNewFeatureExecute() {
    abreFormulario(fmSuggestions, "SuggestNewFeature", "WriteYourSuggestion");
}
void TFormAjuda::AcReceiveNewsExecute() { abreFormulario(fmReceiveNews, "ReceiveNews", "WriteYourEmail"); }

void TFormAjuda::leChange(QLineEdit* Edicao) {
    const QString limpo = FnInputValidade(Edicao->text(), this);
    // Setting the text calls this method again; the inner call ends the chain provided that
    // `FnInputValidade` leaves its own result unchanged.
    if (limpo != Edicao->text()) Edicao->setText(limpo);
}

// Gathers what is sent from the fields as they are now. The length check uses this same result, so
// what is measured is what goes out.
TComentario TFormAjuda::comentario() const {
    TComentario c;
    c.Guid = FnMachineGuid();
    c.Nome = leCompany->text().toStdString();
    c.Idioma = sIdioma.toStdString();
    c.Dado = FnTextoPrincipal().toStdString();
    c.Revisao = RevisaoAtual;
    return c;
}

void TFormAjuda::mmChange() {
    const QString texto = mmWriteYourSuggestion->toPlainText();
    const QString limpo = FnInputValidade(texto, this);
    if (limpo == texto) return;
    // The cursor stays where the removed character was.
    const int posicao = std::max(0, mmWriteYourSuggestion->textCursor().position() - int(texto.size() - limpo.size()));
    // Replacing the text puts the cursor at the start and calls this method again, which then
    // finds nothing to remove. If the refused character was the fifth of ten, the cursor stood at
    // 5 and goes back to 4.
    mmWriteYourSuggestion->setPlainText(limpo);
    QTextCursor c = mmWriteYourSuggestion->textCursor();
    // Kept within the new text, because a position beyond its end is not accepted.
    c.setPosition(std::min(posicao, int(limpo.size())));
    mmWriteYourSuggestion->setTextCursor(c);
}

void TFormAjuda::btnSendClick() {
    if (bEnviando) return;
    // What cannot be sent is said on the form, and the texts stay.
    auto recusa = [this](const char* chave, QWidget* campo) {
        // The key is stored, not just the words, so the message can be written again in another
        // language.
        avisoForm_ = chave;
        naoEnviado_ = Formulario;
        lNaoEnviado->setText(texto(chave));
        if (campo) campo->setFocus();
    };
    // Checked first, since without a configured service no correction to the fields would help.
    if (!FnRemotoConfigurado()) return recusa("SendingNotSetUp", nullptr);
    if (Formulario == fmReceiveNews && !FnEmailValido(leWriteYourSuggestion->text()))
        return recusa("NotAnEmail", leWriteYourSuggestion);
    // The server refuses a longer text: the form keeps it and says why.
    if (const QString longo = avisoTamanho(comentario()); !longo.isEmpty()) {
        // This records the key and the form; the next line replaces the plain words with those
        // that give the length.
        recusa("TextTooLong", nullptr);
        lNaoEnviado->setText(longo);
        return;
    }
    const char* agradecimento = Formulario == fmReceiveNews ? "ThankYouForYourInterest" : "ThankYouForYourSupport";
    const std::string tabela = Formulario == fmReportBug ? "Bugs" : Formulario == fmSuggestions ? "Sugestoes" : "Novidades";
    pThankYou->setText(texto(agradecimento));
    lSending->setText(texto("Sending") + QStringLiteral("..."));
    lSending->adjustSize();
    pcAjuda->setCurrentIndex(2);
    // Takes the close button away until `fimEnvio` gives it back or hides the form.
    bordas(false);
    // Paints the page at once, without waiting for the event loop.
    repaint();
    // The background work gets copies of the comment and the table's name and touches no widget,
    // since widgets may be used only from the window's thread.
    const TComentario c = comentario();
    // From here until `fimEnvio`, a second Send, Escape and the opening of other pages are
    // refused.
    bEnviando = true;
    FnEmSegundoPlano<TEnvio>(
        this, [tabela, c] { return FnEnviaComentario(tabela, c); }, [this](const TEnvio& r) { fimEnvio(r); });
}

void TFormAjuda::fimEnvio(TEnvio Resultado) {
    bEnviando = false;
    // Any result but `Falhou` counts as finished, so the texts are let go.
    if (Resultado != TEnvio::Falhou) {
        naoEnviado_.reset();
        avisoForm_ = nullptr;
        lNaoEnviado->clear();
        // `Formulario` still names the form that was sent, because `deixaPagina` let no other open
        // meanwhile. The draft goes along with the fields, or the sent text would return at the
        // next opening.
        rascunhos_[static_cast<std::size_t>(Formulario)] = {};
        leCompany->clear();
        leWriteYourSuggestion->clear();
        mmWriteYourSuggestion->clear();
        hide();
        return;
    }
    // Nothing was stored: the words stay for another try, and the user is told.
    naoEnviado_ = Formulario;
    avisoForm_ = "NotSent";
    lNaoEnviado->setText(texto("NotSent"));
    // The fields were never cleared, so going back to page 1 shows them as they were sent.
    pcAjuda->setCurrentIndex(1);
    bordas(true);
    show();
    raise();
}

void TFormAjuda::AcMakeADonationExecute() {
    if (!deixaPagina()) return;
    lSending->setText(texto("OpeningBrowser") + QStringLiteral("..."));
    pThankYou->setText(texto("ThankYouForYourSupport"));
    resize(Largura, AlturaDoacao);
    pcAjuda->resize(Largura, AlturaDoacao);
    pcAjuda->setCurrentIndex(2);
    bordas(false);
    show();
    // Set again because showing a hidden form runs `FnAjustaIdioma`, which puts "Sending" in this
    // label.
    lSending->setText(texto("OpeningBrowser") + QStringLiteral("..."));
    lSending->adjustSize();
    FnAbreEndereco(ajuste("Links/Doacao"));
    Timer1->setInterval(TempoDoacao_ms);
    // The wait is counted from after the browser was asked to open. Opening another page before it
    // ends stops the timer in `deixaPagina`.
    Timer1->start();
}

void TFormAjuda::Timer1Timer() {
    // Without this the timer would fire every three seconds and hide whatever page was opened
    // later by other means.
    Timer1->stop();
    hide();
}

}  // namespace korvanta
