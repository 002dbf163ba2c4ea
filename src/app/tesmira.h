// Start-up of the application shell: the configuration databases, the
// running revision and the splash screen, which checks the databases,
// announces a newer revision and, once per week at most, asks the maker's
// server for the newest one and records the installation.
#pragma once

#include "programa.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace korvanta {

class TBancoDados;

inline constexpr int TempoLogo_ms = 4000;
inline constexpr int TempoNovaVersao_ms = 15000;
inline constexpr int TempoVerificacao_ms = 2820000;  // 47 minutes
inline constexpr int AlturaTesmira = 224;
inline constexpr int AlturaTesmiraPagina = 430;
// How long quitting waits for sends still under way.
inline constexpr int TempoEsperaEnvios_ms = 3000;

// The per-machine and the per-user configuration databases, open for the whole run.
extern std::unique_ptr<TBancoDados> bdConfiguracaoGlobal;
extern std::unique_ptr<TBancoDados> bdConfiguracaoLocal;

// The tagline's key for a day of the month (1 to 31).
const char* FnChaveApresentacao(int Dia);

class TFormTesmira : public QWidget {
public:
    // `Principal` is the main window that the splash enables when it goes.
    explicit TFormTesmira(QWidget* Principal);
    ~TFormTesmira() override;

    void FnAjustaIdioma();
    // Checks the configuration databases and the known newest revision, and
    // starts the timers accordingly.
    void FnSoftwareVerification();
    void TimerLogoTimer();
    void TimerVerificacaoTimer();
    void btnSkipAndContinueClick();
    void btnDownloadNowClick();
    void btnClose2Click();
    void Label5Click();

    QLabel* lbProgram = nullptr;
    QLabel* imgLogo = nullptr;
    QLabel* lApresentacaoTesmira = nullptr;
    QLabel* Label2 = nullptr;
    QStackedWidget* PageControl1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* btnDownloadNow = nullptr;
    QPushButton* btnSkipAndContinue = nullptr;
    QLabel* lError = nullptr;
    QLabel* lDatabaseAccess = nullptr;
    QLabel* lPleaseStartAsAdministrator = nullptr;
    QPushButton* btnClose2 = nullptr;
    QTimer* TimerLogo = nullptr;
    QTimer* TimerVerificacao = nullptr;
    // The remote check is under way.
    bool bVerificando = false;
    // The remote check ran in this run; it runs at most once per run.
    bool bVerificado = false;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fecha();
    QWidget* principal_;
};

// The splash form of the running program, null outside a run.
extern TFormTesmira* FormTesmira;

// Hides the main window `Sender`, opens the configuration, reads the running
// revision, starts the language state and creates the help and splash forms.
void FnCreateTesmira(QWidget* Sender);
// Ends the splash and the language state and closes the configuration databases.
void FnDestroyTesmira();

}  // namespace korvanta
