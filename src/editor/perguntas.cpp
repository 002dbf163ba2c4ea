/*
 * Builds a modal message box with two translated buttons, runs it and reports whether Yes was the
 * button pressed.
 */
#include "perguntas.h"

#include <QMessageBox>
#include <QPushButton>

#include "idioma.h"

namespace korvanta {

bool FnPerguntaSimNao(QWidget* pai, const QString& titulo, const QString& texto, bool simPadrao, bool icone) {
    QMessageBox caixa(icone ? QMessageBox::Question : QMessageBox::NoIcon, titulo, texto, QMessageBox::NoButton, pai);
    QPushButton* sim = caixa.addButton(FnReadLanguage(QStringLiteral("Yes")), QMessageBox::YesRole);
    QPushButton* nao = caixa.addButton(FnReadLanguage(QStringLiteral("No")), QMessageBox::NoRole);
    caixa.setDefaultButton(simPadrao ? sim : nao);
    // Closing the window counts as Escape in Qt, so dismissing the box unanswered gives false.
    caixa.setEscapeButton(nao);
    caixa.exec();
    return caixa.clickedButton() == sim;
}

}  // namespace korvanta
