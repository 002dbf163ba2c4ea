/*
 * A single mouse-selectable label, stretched across the bar, holds the text; both accessors work
 * directly on it and no copy is kept.
 */
#include "statusbar.h"

#include <QLabel>

namespace korvanta {

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent), texto_(new QLabel(this)) {
    setSizeGripEnabled(true);
    texto_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addWidget(texto_, 1);
}

QString TStatusBar::SimpleText() const { return texto_->text(); }

void TStatusBar::SetSimpleText(const QString& texto) { texto_->setText(texto); }

}  // namespace korvanta
