// The font dialog of the text and title fonts: the toolkit's font chooser
// with a colour button, since record fonts carry a colour.
#pragma once

#include "projeto.h"

#include <QDialog>
#include <QFont>

class QFontDialog;

namespace korvanta {

class TColorButton;

class TDialogoFonte : public QDialog {
    Q_OBJECT
public:
    TDialogoFonte(const TFonte& inicial, const QString& titulo, QWidget* parent = nullptr);

    // The font as chosen so far. A face that the system only serves through
    // a substitute keeps the name it was given while the user leaves it.
    TFonte Fonte() const;
    void DefineFonte(const TFonte& fonte);

    QFontDialog* Seletor = nullptr;
    TColorButton* btCor = nullptr;

private:
    TFonte inicial_;
};

QFont FnQFont(const TFonte& fonte);

// Runs the dialog over `parent`; on OK `fonte` takes the choice and the result is true.
bool FnExecutaDialogoFonte(TFonte& fonte, const QString& titulo, QWidget* parent);

}  // namespace korvanta
