/*
 * Drives the language menu and the form on which users report wrong translations. Choosing a
 * language action sets the shared sIdioma, stores it when a settings database is present,
 * refreshes this form's texts together with the locale, reading direction and Qt translator, and
 * then clicks a hidden button that runs the callback given to FnCriaMenu. The report side reads
 * complete rows from a grid, checks their length, and sends copies of them as a background task.
 * Its completion handler removes the rows that were stored and keeps the rest. The bEnviando flag
 * ties the two halves of a send together, so neither a second send nor reopening the form disturbs
 * one under way.
 */
#include "formidioma.h"

#include "agradecimento.h"
#include "bancodados.h"
#include "formatos.h"
#include "remoto.h"
#include "idioma.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTranslator>

#include <algorithm>

namespace korvanta {

namespace {

// The complete rows of the grid and their numbers: a row counts when it names
// the wrong word or the English one, and the correct word; its cells go
// exactly as typed.
std::vector<TCorrecao> correcoesDaGrade(const QTableWidget* Grade, std::vector<int>& Linhas) {
    // The result and Linhas grow in step, so correction i came from grid row Linhas[i]. Rows are
    // appended without clearing Linhas first, which means the caller must pass an empty vector.
    std::vector<TCorrecao> r;
    auto celula = [Grade](int l, int c) {
        // A cell nobody has typed in has no item at all, so a null pointer here reads as empty
        // text.
        const QTableWidgetItem* i = Grade->item(l, c);
        return i ? i->text() : QString();
    };
    for (int l = 0; l < Grade->rowCount(); ++l) {
        const QString incorreta = celula(l, 0), ingles = celula(l, 1), correta = celula(l, 2);
        // For example, an empty first cell with "House" and "Casa" in the others is kept, while a
        // row holding only a wrong word is skipped without any message.
        if ((incorreta.isEmpty() && ingles.isEmpty()) || correta.isEmpty()) continue;
        Linhas.push_back(l);
        r.push_back({incorreta.toStdString(), ingles.toStdString(), correta.toStdString()});
    }
    return r;
}

// What the form says when a text is longer than the server takes, with the
// longest length and the limit; empty when every text fits.
QString avisoTamanho(const std::vector<TCorrecao>& Correcoes) {
    for (const TCorrecao& c : Correcoes) {
        if (FnCorrecaoCabe(c)) continue;
        // Only the first correction that does not fit is reported, by the longest of its three
        // texts.
        const std::size_t n = std::max({FnCaracteres(c.Incorreta), FnCaracteres(c.Ingles), FnCaracteres(c.Correta)});
        // The numbers are filled into the suffix alone, before it is joined to the translated
        // text, so a percent sign in a translation is never taken for a placeholder.
        return FnReadLanguage(QStringLiteral("TextTooLong")) + QStringLiteral(" (%1 / %2)").arg(n).arg(LimiteCorrecao);
    }
    return {};
}

constexpr int LarguraForm = 539;
// This height is also the baseline of the layout: resizeEvent derives the position of the grid,
// buttons and note from their distance to it.
constexpr int AlturaForm = 220;
constexpr int AlturaMaisPalavras = 600;
constexpr int LinhasIniciais = 5;
// Reaching this row count also marks the grid as enlarged, which AcMistranslationExecute checks to
// restore the tall window.
constexpr int LinhasMaisPalavras = 49;
constexpr int ImagemSemAcao = 9;
constexpr int ImagemMistranslation = 13;
// The number of slots in the image list. The two fixed positions above must stay below it, because
// they are indexed without a check.
constexpr int Imagens = 37;

QIcon bandeira(const QString& nome) { return QIcon(QStringLiteral(":/korvanta/flags/%1.png").arg(nome)); }

// The report item's image, in the flags' size: a page with a red correction mark.
QIcon iconeCorrecao() {
    QImage img(16, 11, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    // With a one-pixel outline this covers x 1 to 14 and y 0 to 10, the full height of the
    // 11-pixel image.
    p.drawRect(1, 0, 13, 10);
    p.setPen(QColor(150, 150, 150));
    for (int y = 3; y <= 7; y += 2) p.drawLine(3, y, 12, y);
    p.setPen(QPen(QColor(210, 20, 20), 2));
    p.drawLine(4, 8, 12, 2);
    // The painter is still active on the image until this call, so painting is finished before the
    // image is converted.
    p.end();
    return QIcon(QPixmap::fromImage(img));
}

}  // namespace

// Builds the icons first, then the actions that copy them, then the three pages. Texts are mostly
// left blank here, since FnAjustaIdioma supplies them and can run again at each change of
// language.
TFormIdioma::TFormIdioma()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FormIdioma"));
    setFixedWidth(LarguraForm);
    resize(LarguraForm, AlturaForm);

    // Every slot starts as an empty icon, so a language whose image number is outside the range
    // simply goes without a flag.
    ImageListIdioma.assign(Imagens, QIcon());
    for (const TIdiomaInfo& i : FnIdiomas())
        if (i.Imagem >= 0 && i.Imagem < Imagens) ImageListIdioma[static_cast<std::size_t>(i.Imagem)] = bandeira(i.Bandeira);
    // The two fixed images are written after the flags and win over any language that uses the
    // same slot.
    ImageListIdioma[ImagemSemAcao] = bandeira(QStringLiteral("europeanunion"));
    ImageListIdioma[ImagemMistranslation] = iconeCorrecao();

    ActionListIdioma = new QActionGroup(this);
    ActionListIdioma->setExclusive(true);
    for (const TIdiomaInfo& i : FnIdiomas()) {
        auto* acao = new QAction(i.Nome, ActionListIdioma);
        acao->setObjectName(i.Acao);
        acao->setCheckable(true);
        acao->setToolTip(i.NomeUsual.isEmpty() ? i.Nome : i.NomeUsual);
        if (i.Imagem >= 0 && i.Imagem < Imagens) acao->setIcon(ImageListIdioma[static_cast<std::size_t>(i.Imagem)]);
        connect(acao, &QAction::triggered, this, [this, acao] { AcIdiomaExecute(acao); });
        // A menu item with a flag shows no check mark in every style: the
        // chosen language is also written in bold.
        connect(acao, &QAction::toggled, acao, [acao](bool marcado) {
            QFont f = acao->font();
            f.setBold(marcado);
            acao->setFont(f);
        });
        // The languages come first in this list and the report action is added last. The report
        // action stays outside the exclusive group, so triggering it never unchecks the current
        // language.
        AcoesIdioma.push_back(acao);
    }
    // Checking an action from code emits toggled but not triggered: the entry turns bold while
    // AcIdiomaExecute, and with it the database write, is not run.
    if (!AcoesIdioma.empty()) AcoesIdioma.front()->setChecked(true);
    AcMistranslation = new QAction(QStringLiteral("NotifyMistranslations"), this);
    AcMistranslation->setObjectName(QStringLiteral("AcMistranslation"));
    AcMistranslation->setIcon(ImageListIdioma[ImagemMistranslation]);
    connect(AcMistranslation, &QAction::triggered, this, [this] { AcMistranslationExecute(); });
    AcoesIdioma.push_back(AcMistranslation);

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 0, LarguraForm, AlturaForm);

    // Report page.
    auto* relatorio = new QWidget;
    relatorio->setAutoFillBackground(true);
    QPalette claro = relatorio->palette();
    claro.setColor(QPalette::Window, claro.color(QPalette::Light));
    relatorio->setPalette(claro);
    sgTradutor = new QTableWidget(LinhasIniciais, 3, relatorio);
    sgTradutor->setObjectName(QStringLiteral("sgTradutor"));
    sgTradutor->setGeometry(8, 32, 512, 120);
    sgTradutor->verticalHeader()->hide();
    sgTradutor->horizontalHeader()->setDefaultSectionSize(163);
    sgTradutor->setTabKeyNavigation(true);
    sgTradutor->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // The header items have to exist from the start, because FnAjustaIdioma sets their texts
    // without testing for null.
    for (int c = 0; c < 3; ++c) sgTradutor->setHorizontalHeaderItem(c, new QTableWidgetItem);
    btnMoreWords = new QPushButton(relatorio);
    btnMoreWords->setObjectName(QStringLiteral("btnMoreWords"));
    btnMoreWords->setGeometry(312, 8, 208, 21);
    btnMoreWords->setFont(FnLetraFormulario(13));
    btnClose = new QPushButton(relatorio);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(312, 152, 99, 31);
    btnClose->setFont(FnLetraFormulario(16));
    btnSend = new QPushButton(relatorio);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnSend->setGeometry(421, 152, 99, 31);
    btnSend->setFont(FnLetraFormulario(16));
    lFillOneOrBothFields = new QLabel(relatorio);
    lFillOneOrBothFields->setObjectName(QStringLiteral("lFillOneOrBothFields"));
    lFillOneOrBothFields->move(8, 160);
    lFillOneOrBothFields->setFont(FnLetraFormulario(16));
    lNaoEnviado = new QLabel(relatorio);
    lNaoEnviado->setObjectName(QStringLiteral("lNaoEnviado"));
    lNaoEnviado->setGeometry(8, 0, 300, 32);
    lNaoEnviado->setWordWrap(true);
    QFont pequena = lNaoEnviado->font();
    pequena.setPixelSize(10);
    lNaoEnviado->setFont(pequena);
    lNaoEnviado->setStyleSheet(QStringLiteral("color: red"));
    // The order in which pages are added fixes their indexes: 0 for the report, 1 for the
    // thank-you page, 2 for the auxiliary one. The setCurrentIndex calls rely on it.
    PageControl1->addWidget(relatorio);

    // Thank-you page.
    const TPaginaAgradecimento agradecimento = FnCriaPaginaAgradecimento(QPoint(4, 4));
    pThankYou = agradecimento.pThankYou;
    lSending = agradecimento.lSending;
    PageControl1->addWidget(pThankYou);

    // Auxiliary page: the refresh that a language switch runs.
    auto* auxiliar = new QWidget;
    btnExecutaIdioma = new QPushButton(auxiliar);
    btnExecutaIdioma->setObjectName(QStringLiteral("btnExecutaIdioma"));
    btnExecutaIdioma->hide();
    connect(btnExecutaIdioma, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a click before FnCriaMenu has stored a
        // callback must do nothing.
        if (IntAjustaIdioma_) IntAjustaIdioma_();
    });
    PageControl1->addWidget(auxiliar);
    PageControl1->setCurrentIndex(0);

    connect(btnMoreWords, &QPushButton::clicked, this, [this] { btnMoreWordsClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    connect(btnSend, &QPushButton::clicked, this, [this] { btnSendClick(); });
}

// The object name is the steadier key: the report action's text is replaced at each change of
// language, while its object name stays the same. Returns null when nothing matches.
QAction* TFormIdioma::FnAcao(const QString& Nome) const {
    for (QAction* a : AcoesIdioma)
        if (a->text() == Nome || a->objectName() == Nome) return a;
    return nullptr;
}

// The menu shows the actions but does not own them. The callback is only stored here;
// FnChecaIdioma brings this form up to date without running it.
void TFormIdioma::FnCriaMenu(QMenu* MenuIdioma, std::function<void()> IntAjustaIdioma) {
    for (QAction* a : AcoesIdioma) MenuIdioma->addAction(a);
    MenuIdioma->setToolTipsVisible(true);
    IntAjustaIdioma_ = std::move(IntAjustaIdioma);
    FnChecaIdioma();
}

// An unknown name in sIdioma leaves the checked action as it was, but the texts are still
// refreshed. The exclusive group unchecks the previous language by itself.
void TFormIdioma::FnChecaIdioma() {
    if (FnIdiomaPorNome(sIdioma)) {
        for (QAction* a : ActionListIdioma->actions())
            if (a->text() == sIdioma) a->setChecked(true);
    }
    FnAjustaIdioma();
    update();
}

// Can be repeated at any time, and is also run each time the report page is opened. Besides this
// form's texts it changes application-wide state: formats, default locale, layout direction and
// Qt's translator.
void TFormIdioma::FnAjustaIdioma() {
    const QString titulo = FnReadLanguage(QStringLiteral("NotifyMistranslations"));
    setWindowTitle(titulo);
    AcMistranslation->setText(titulo);
    lSending->setText(FnReadLanguage(QStringLiteral("Sending")) + QStringLiteral("..."));
    lSending->adjustSize();
    pThankYou->setText(FnReadLanguage(QStringLiteral("ThankYouForYourSupport")));
    lFillOneOrBothFields->setText(QLatin1Char('*') + FnReadLanguage(QStringLiteral("FillOneOrBothFields")));
    lFillOneOrBothFields->adjustSize();
    btnMoreWords->setText(FnReadLanguage(QStringLiteral("MoreWords")));
    sgTradutor->horizontalHeaderItem(0)->setText(FnReadLanguage(QStringLiteral("IncorrectWord")) + QLatin1Char('*'));
    sgTradutor->horizontalHeaderItem(1)->setText(FnReadLanguage(QStringLiteral("EnglishWord")) + QLatin1Char('*'));
    sgTradutor->horizontalHeaderItem(2)->setText(FnReadLanguage(QStringLiteral("CorrectWord")));
    btnClose->setText(FnReadLanguage(QStringLiteral("Close")));
    btnSend->setText(FnReadLanguage(QStringLiteral("Send")));
    // The message is rebuilt from the key kept in its "chave" property, since the displayed text
    // cannot be translated back. If the rows have been shortened since a length warning, the plain
    // warning without numbers remains.
    if (!lNaoEnviado->text().isEmpty()) {
        // A length message gives the text's length, which only the grid knows.
        const QString chave = lNaoEnviado->property("chave").toString();
        std::vector<int> linhas;
        const QString longo = chave == QLatin1String("TextTooLong") ? avisoTamanho(correcoesDaGrade(sgTradutor, linhas))
                                                                    : QString();
        lNaoEnviado->setText(longo.isEmpty() ? FnReadLanguage(chave) : longo);
    }

    FnAplicaFormatos();
    // Qt's own conversions and dialogs follow the language too; right-to-left
    // scripts mirror the windows.
    const TIdiomaInfo* idioma = FnIdiomaPorNome(sIdioma);
    // The default must be set before the windows drop their own locale below, because that is the
    // one they then fall back to. An unknown language gives British English, left-to-right layout
    // and no Qt translator.
    QLocale::setDefault(idioma ? QLocale(idioma->Locale) : QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Widgets made before keep the locale they were made with until told:
    // each window and what it holds takes the new one, so calendars name
    // months and days in the language at once.
    for (QWidget* janela : QApplication::topLevelWidgets()) janela->unsetLocale();
    QApplication::setLayoutDirection(idioma && idioma->DireitaEsquerda ? Qt::RightToLeft : Qt::LeftToRight);
    FnTraducaoQt(idioma ? idioma->Locale : QString());
}

void TFormIdioma::FnTraducaoQt(const QString& Locale) {
    if (Locale == LocaleQt_) return;
    // Remembered before loading is tried, so a locale without a translation file is not searched
    // for again until the locale changes.
    LocaleQt_ = Locale;
    delete TraducaoQt_;  // also takes it out of the application
    TraducaoQt_ = nullptr;
    if (Locale.isEmpty()) return;
    auto* traducao = new QTranslator(this);
    if (traducao->load(QLocale(Locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(traducao))
        TraducaoQt_ = traducao;
    else
        delete traducao;
}

// The order matters: sIdioma first, since everything after it reads it, then the stored choice,
// then this form, and last the callback for the rest of the program.
void TFormIdioma::AcIdiomaExecute(QAction* Sender) {
    sIdioma = Sender->text();
    // Without a database the switch still takes effect, but the choice is not stored.
    if (bdSelecoes) {
        // A configuration made without the shipped copy lacks the row that
        // holds the choice: it is made before the first write.
        bdSelecoes->FnCreateTable("Selecoes", "Idioma", "TEXT", 0);
        bdSelecoes->FnReadIfId("Selecoes", 1, BDCREATE, 0);
        bdSelecoes->FnWriteString("Selecoes", "Idioma", 1, sIdioma.toStdString(), 0);
    }
    FnChecaIdioma();
    // The click works although the button is hidden, and runs the callback directly before
    // returning.
    btnExecutaIdioma->click();
}

void TFormIdioma::AcMistranslationExecute() {
    // The form is centred only when it was hidden, so choosing the command again does not move a
    // window the user has placed.
    if (!isVisible()) {
        if (const QScreen* tela = QGuiApplication::primaryScreen()) {
            QRect r(QPoint(), size());
            r.moveCenter(tela->availableGeometry().center());
            move(r.topLeft());
        }
    }
    show();
    raise();
    // The thank-you page of a report under way stays until it ends.
    if (bEnviando) return;
    PageControl1->setCurrentIndex(0);
    // btnSendClick shrinks the window without removing rows, so a grid already enlarged to 49 rows
    // gets its tall window back here.
    if (sgTradutor->rowCount() >= LinhasMaisPalavras) resize(LarguraForm, AlturaMaisPalavras);
    FnAjustaIdioma();
}

void TFormIdioma::btnMoreWordsClick() {
    resize(LarguraForm, AlturaMaisPalavras);
    // Raising the row count keeps what was already typed, and a second click changes nothing.
    sgTradutor->setRowCount(LinhasMaisPalavras);
}

void TFormIdioma::btnCloseClick() { hide(); }

// Checks run from cheapest to final: a send under way, text length, an empty report, a missing
// server. Only after all of them is bEnviando set, so no early return can leave it on.
void TFormIdioma::btnSendClick() {
    if (bEnviando) return;
    std::vector<int> linhas;
    const std::vector<TCorrecao> correcoes = correcoesDaGrade(sgTradutor, linhas);
    // The server refuses a longer text: the grid keeps it and the form says why.
    if (const QString longo = avisoTamanho(correcoes); !longo.isEmpty()) {
        lNaoEnviado->setProperty("chave", QStringLiteral("TextTooLong"));
        lNaoEnviado->setText(longo);
        return;
    }
    // The thank-you page replaces the grid during the send, so the rows cannot be edited and the
    // row numbers held by the completion handler stay valid.
    PageControl1->setCurrentIndex(1);
    resize(LarguraForm, AlturaForm);
    repaint();
    // With no complete row there is nothing to send and the form just closes. Half-filled rows
    // remain in the grid.
    if (correcoes.empty()) {
        lNaoEnviado->clear();
        hide();
        return;
    }
    // Without a feedback server nothing can ever be sent: the form says so and the rows stay.
    if (!FnRemotoConfigurado()) {
        lNaoEnviado->setProperty("chave", QStringLiteral("SendingNotSetUp"));
        lNaoEnviado->setText(FnReadLanguage(QStringLiteral("SendingNotSetUp")));
        PageControl1->setCurrentIndex(0);
        return;
    }
    bEnviando = true;
    const std::string guid = FnMachineGuid(), idioma = sIdioma.toStdString();
    const std::int32_t revisao = RevisaoAtual;
    // The work receives copies of everything it needs and touches no widget; the grid and labels
    // are used only in the completion handler.
    FnEmSegundoPlano<TEnvioTraducao>(
        this, [guid, idioma, revisao, correcoes] { return FnEnviaTraducao(guid, idioma, revisao, correcoes); },
        [this, linhas](const TEnvioTraducao& r) {
            bEnviando = false;
            bool falhou = false;
            // A blocked result skips the loop, so no row is cleared, nothing counts as failed, and
            // the form closes without a warning.
            if (!r.Bloqueado) {
                for (std::size_t i = 0; i < linhas.size(); ++i) {
                    // Results are matched by position. If rows 0 and 3 were sent and Gravada is
                    // true, false, row 0 is emptied and row 3 stays. A result list that is too
                    // short counts the remaining rows as failed.
                    if (i < r.Gravada.size() && r.Gravada[i]) {
                        // takeItem hands the item over to the caller, so it has to be deleted
                        // here. The emptied row itself stays in the grid.
                        for (int c = 0; c < 3; ++c) delete sgTradutor->takeItem(linhas[i], c);
                    } else {
                        falhou = true;
                    }
                }
            }
            if (!falhou) {
                lNaoEnviado->clear();
                hide();
                return;
            }
            // What could not be stored stays in the grid for another try.
            lNaoEnviado->setProperty("chave", QStringLiteral("NotSent"));
            lNaoEnviado->setText(FnReadLanguage(QStringLiteral("NotSent")));
            PageControl1->setCurrentIndex(0);
            // The user may have closed the window during the send, so it is brought back to show
            // the failure.
            show();
            raise();
        });
}

// The grid grows with the form; the buttons and the note stay below it.
void TFormIdioma::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int h = height();
    PageControl1->resize(LarguraForm, h);
    sgTradutor->setGeometry(8, 32, 512, h - (AlturaForm - 120));
    btnClose->move(312, h - (AlturaForm - 152));
    btnSend->move(421, h - (AlturaForm - 152));
    lFillOneOrBothFields->move(8, h - (AlturaForm - 160));
}

}  // namespace korvanta
