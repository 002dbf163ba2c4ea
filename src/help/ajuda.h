// The help form and the Help menu: the About page, the manual, the maker's
// pages, the three feedback forms (bug report, suggestion, news sign-up) and
// the donation page.
#pragma once

#include <QIcon>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTextBrowser;
class QTimer;

namespace korvanta {

class TBancoDados;
enum class TEnvio;
struct TComentario;

enum TFormulario { fmReportBug, fmSuggestions, fmReceiveNews };

// "Korvanta V1.<revision>", the caption of the main window and the help form.
QString FnNomeVersao();
// The logo picture, drawn to fit `Tamanho` with its proportions kept.
QPixmap FnLogo(const QSize& Tamanho);
// The named fonts of the forms fall back to close free fonts when missing.
void FnSubstituiFontes();
// Whether `Texto` reads as one e-mail address (name@domain.tld).
bool FnEmailValido(const QString& Texto);

class TFormAjuda : public QWidget {
public:
    explicit TFormAjuda(QWidget* parent = nullptr);
    ~TFormAjuda() override;

    // Fills the Help menu. The status bar is not used.
    void FnCreateMenuHelp(QMenu* MenuHelp, QStatusBar* StatusBar, TBancoDados* bdConfiguracaoGlobal);
    void FnAjustaIdioma();

    void AcAboutExecute();
    void AcOnLineManualExecute();
    void AcReportABugExecute();
    void AcSuggestNewFeatureExecute();
    void AcReceiveNewsExecute();
    void AcMakeADonationExecute();
    void btnSendClick();
    void Timer1Timer();
    // The address the manual command opens: the current language's online
    // manual, else the Portuguese one, else the shipped offline manual; empty
    // when there is none.
    QString FnEnderecoManual() const;
    // The manual shipped with the program, shown in a window of its own for
    // when no browser can be started; false when there is none.
    bool FnMostraManualLocal();
    // The main text of the open feedback form: the description or suggestion
    // (several lines) or the e-mail address (one line).
    QString FnTextoPrincipal() const;

    QStackedWidget* pcAjuda = nullptr;
    QLabel* imgBanner = nullptr;
    QLabel* lProgram = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* btnClose = nullptr;
    QLineEdit* leCompany = nullptr;
    QLabel* leCompanyLabel = nullptr;
    QLineEdit* leWriteYourSuggestion = nullptr;
    QLabel* leWriteYourSuggestionLabel = nullptr;
    // The bug description and the suggestion take several lines; it stands
    // where `leWriteYourSuggestion` stands for the e-mail address.
    QPlainTextEdit* mmWriteYourSuggestion = nullptr;
    QPushButton* btnSend = nullptr;
    QLabel* lbOptionalFilling = nullptr;
    QLabel* lNaoEnviado = nullptr;  // shown when a send failed
    QLabel* pThankYou = nullptr;
    QLabel* lSending = nullptr;
    QTimer* Timer1 = nullptr;
    QTextBrowser* tbManual = nullptr;  // made when first needed

    std::vector<QIcon> ImageListAjuda;
    QAction* AcAbout = nullptr;
    QAction* AcOnLineManual = nullptr;
    QAction* AcOtherSoftwares = nullptr;
    QAction* AcReportABug = nullptr;
    QAction* AcSuggestNewFeature = nullptr;
    QAction* AcReceiveNews = nullptr;
    QAction* AcSocialMedia = nullptr;
    QAction* AcFacebook = nullptr;
    QAction* AcGooglePlus = nullptr;
    QAction* AcLinkedin = nullptr;
    QAction* AcYouTube = nullptr;
    QAction* AcMakeADonation = nullptr;

    TFormulario Formulario = fmReportBug;
    TBancoDados* bdConfiguracao = nullptr;
    // A send is under way; its end decides what the form shows.
    bool bEnviando = false;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void abreFormulario(TFormulario Tipo, const char* Titulo, const char* Prompt);
    void bordas(bool MenuSistema);
    void leChange(QLineEdit* Edicao);
    void mmChange();
    void posicionaSobre();
    void guardaRascunho();
    // Leaves the page on screen for another one; false while a send is under way.
    bool deixaPagina();
    void fimEnvio(TEnvio Resultado);
    // The report as the form's fields hold it now.
    TComentario comentario() const;
    void atualizaLinks();

    QMenu* menuSocial_ = nullptr;
    // The kind of form whose texts a failed send kept.
    std::optional<TFormulario> naoEnviado_;
    // What was typed into each kind of form and not sent yet: company and main text.
    std::array<std::pair<QString, QString>, 3> rascunhos_;
    bool trocandoBordas_ = false;
    // Keys of the open feedback form's title and prompt, kept for a change of language.
    const char* tituloForm_ = nullptr;
    const char* promptForm_ = "WriteYourSuggestion";
    // Key of the warning the feedback form shows, kept for a change of language.
    const char* avisoForm_ = nullptr;
};

// The help form of the running program, null before start-up made it.
extern TFormAjuda* FormAjuda;

}  // namespace korvanta
