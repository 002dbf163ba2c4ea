// The language form: the language actions with their flags, the mistranslation
// report page, the thank-you page and the auxiliary page whose hidden button
// runs the application's refresh after a language switch.
#pragma once

#include <QIcon>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTranslator;

namespace korvanta {

class TFormIdioma : public QWidget {
public:
    TFormIdioma();

    // Checks the action of the current language, applies this form's texts and
    // the language's formats and writing direction.
    void FnChecaIdioma();
    void FnAjustaIdioma();
    // The language switch: the handler of the 35 language actions.
    void AcIdiomaExecute(QAction* Sender);
    void AcMistranslationExecute();
    void btnMoreWordsClick();
    void btnCloseClick();
    // Sends every complete row to the maker; rows that were stored are emptied.
    void btnSendClick();

    // Used by FnCreateMenuLanguage.
    void FnCriaMenu(QMenu* MenuIdioma, std::function<void()> IntAjustaIdioma);
    // The action of a display name (or AcMistranslation), null when none.
    QAction* FnAcao(const QString& Nome) const;

    QActionGroup* ActionListIdioma = nullptr;  // the radio group of the 35 languages
    std::vector<QAction*> AcoesIdioma;         // every action in menu order, AcMistranslation last
    QAction* AcMistranslation = nullptr;
    std::vector<QIcon> ImageListIdioma;        // 37 images
    QStackedWidget* PageControl1 = nullptr;
    QTableWidget* sgTradutor = nullptr;
    QPushButton* btnMoreWords = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnSend = nullptr;
    QLabel* lFillOneOrBothFields = nullptr;
    QLabel* lNaoEnviado = nullptr;  // shown when rows could not be sent
    QLabel* pThankYou = nullptr;
    QLabel* lSending = nullptr;
    QPushButton* btnExecutaIdioma = nullptr;
    // A report is under way; its end decides what the form shows.
    bool bEnviando = false;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FnTraducaoQt(const QString& Locale);

    std::function<void()> IntAjustaIdioma_;
    // Qt's own texts (standard dialogs) in the current language, when installed.
    QTranslator* TraducaoQt_ = nullptr;
    QString LocaleQt_;
};

}  // namespace korvanta
