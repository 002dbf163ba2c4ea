#pragma once

class QString;
class QWidget;

namespace korvanta {

// Asks a question answered Yes or No, with the buttons in the user's
// language; Escape answers No. `simPadrao` makes Yes the default button.
bool FnPerguntaSimNao(QWidget* pai, const QString& titulo, const QString& texto, bool simPadrao = false,
                      bool icone = true);

}  // namespace korvanta
