#include "colorbutton.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace korvanta {

TColorButton::TColorButton(QWidget* parent) : QToolButton(parent) {
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    atualizaIcone();
    // The owner's click handler sees the old colour first; the dialog opens
    // once every click handler has run.
    connect(this, &QToolButton::clicked, this, [this] {
        QMetaObject::invokeMethod(this, [this] { abreDialogo(); }, Qt::QueuedConnection);
    });
}

void TColorButton::SetButtonColor(const QColor& cor) {
    if (cor == cor_) return;
    cor_ = cor;
    atualizaIcone();
    emit colorChanged();
}

void TColorButton::SetSwatchSize(int lado) {
    lado_ = std::max(4, lado);
    atualizaIcone();
}

void TColorButton::abreDialogo() {
    // The caption may be wrapped to fit under the swatch; a title is one line.
    const QColor escolhida = QColorDialog::getColor(cor_, window(), text().simplified());
    if (escolhida.isValid()) SetButtonColor(escolhida);
}

void TColorButton::atualizaIcone() {
    QPixmap pix(lado_, lado_);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(cor_);
    p.drawRect(0, 0, lado_ - 1, lado_ - 1);
    p.end();
    setIconSize(QSize(lado_, lado_));
    setIcon(QIcon(pix));
}

}  // namespace korvanta
