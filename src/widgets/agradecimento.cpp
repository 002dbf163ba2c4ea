/*
 * Builds the thank-you page as a green label that carries the red sending notice, and supplies the
 * notice's font; both captions are left for the caller to fill.
 */
#include "agradecimento.h"

#include <QFont>
#include <QLabel>
#include <QPoint>

namespace korvanta {

QFont FnLetraFormulario(int pixels) {
    QFont f(QStringLiteral("Franklin Gothic Medium"));
    f.setPixelSize(pixels);
    return f;
}

TPaginaAgradecimento FnCriaPaginaAgradecimento(const QPoint& aviso) {
    TPaginaAgradecimento p;
    p.pThankYou = new QLabel;
    p.pThankYou->setObjectName(QStringLiteral("pThankYou"));
    p.pThankYou->setAlignment(Qt::AlignCenter);
    p.pThankYou->setWordWrap(true);
    // Starting from the label's own font changes the size but keeps the family.
    QFont agradece = p.pThankYou->font();
    agradece.setPixelSize(35);
    p.pThankYou->setFont(agradece);
    p.pThankYou->setStyleSheet(QStringLiteral("color: green"));
    // As a child of the page, the notice is placed relative to it and is deleted with it.
    p.lSending = new QLabel(p.pThankYou);
    p.lSending->setObjectName(QStringLiteral("lSending"));
    p.lSending->move(aviso);
    p.lSending->setFont(FnLetraFormulario(16));
    p.lSending->setStyleSheet(QStringLiteral("color: red"));
    return p;
}

}  // namespace korvanta
