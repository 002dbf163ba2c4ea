// Pieces the feedback forms share: their lettering and the thank-you page that
// stays up while a report is sent.
#pragma once

class QFont;
class QLabel;
class QPoint;

namespace korvanta {

// "Franklin Gothic Medium" at `pixels` character height; the font database
// stands in a close face where it is not installed.
QFont FnLetraFormulario(int pixels);

struct TPaginaAgradecimento {
    QLabel* pThankYou = nullptr;  // the page: its caption, centred in green, says thanks
    QLabel* lSending = nullptr;   // the red sending notice at `aviso` on the page
};

// A new thank-you page, without parent: the caller adds it to its page control.
TPaginaAgradecimento FnCriaPaginaAgradecimento(const QPoint& aviso);

}  // namespace korvanta
