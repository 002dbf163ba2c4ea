/*
 * Draws one widget as several buttons, either an up and down pair or a star of four arrows round a
 * centre, and works out which part a point belongs to. The same hit test serves mouse presses and
 * tool tips, so both agree on the borders. A press stores its part in pressionado_, which
 * paintEvent shows in orange, and emits clicked at once; release or leaving the widget clears it.
 * Each change of pressionado_ needs an update() to become visible.
 */
#include "spinbutton.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QToolTip>

#include <cmath>

namespace korvanta {

TSpinButton::TSpinButton(TSpinStyle estilo, QWidget* parent) : QWidget(parent), estilo_(estilo) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

QSize TSpinButton::sizeHint() const {
    return estilo_ == TSpinStyle::stNormalVertical ? QSize(27, 55) : QSize(55, 55);
}

// The centre circle is tested before the arrows, since it overlaps their areas. In a star of 55 by
// 55 the middle is 27.5 and the radius about 9.2: point (40, 20) is 12.5 right and 7.5 up, outside
// the circle, and leans more sideways, so it is the right arrow.
TSpinState TSpinButton::parteEm(QPoint p) const {
    if (!rect().contains(p)) return ssNone;
    const QPointF c = QRectF(rect()).center();
    const double dx = p.x() - c.x();
    const double dy = p.y() - c.y();
    if (estilo_ == TSpinStyle::stNormalVertical) return dy < 0 ? ssUpBtn : ssDownBtn;
    // Star: a centre button, then the arrow whose axis the point leans towards.
    const double raio = std::min(width(), height()) / 6.0;
    if (dx * dx + dy * dy <= raio * raio) return ssCenterBtn;
    // Scaling by half the width and height puts the borders on the diagonals even when the widget
    // is not square. Neither can be zero here, because an empty rectangle contains no point.
    const double nx = dx / (width() / 2.0);
    const double ny = dy / (height() / 2.0);
    if (std::abs(ny) >= std::abs(nx)) return ny < 0 ? ssUpBtn : ssDownBtn;
    return nx < 0 ? ssLeftBtn : ssRightBtn;
}

// Gives a point that parteEm maps back to the same part: at 55 by 55 the up arrow of the star is
// at (27, 9), the down arrow at (27, 46). A value that is no part gives (-1, -1).
QPoint TSpinButton::centroDe(TSpinState parte) const {
    const int w = width(), h = height();
    switch (parte) {
    case ssUpBtn: return {w / 2, estilo_ == TSpinStyle::stNormalVertical ? h / 4 : h / 6};
    case ssDownBtn:
        return {w / 2, estilo_ == TSpinStyle::stNormalVertical ? h * 3 / 4 : h - h / 6};
    case ssLeftBtn: return {w / 6, h / 2};
    case ssRightBtn: return {w - w / 6, h / 2};
    case ssCenterBtn: return {w / 2, h / 2};
    default: return {-1, -1};
    }
}

void TSpinButton::SetPartHint(TSpinState parte, const QString& texto) {
    // The range check guards the array index; other values are ignored.
    if (parte > ssNone && parte <= ssCenterBtn) dicas_[parte] = texto;
}

// A part without its own hint, or a point on no part, falls back to the tool tip of the whole
// widget.
QString TSpinButton::PartHint(TSpinState parte) const {
    if (parte > ssNone && parte <= ssCenterBtn && !dicas_[parte].isEmpty()) return dicas_[parte];
    return toolTip();
}

bool TSpinButton::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* ajuda = static_cast<QHelpEvent*>(event);
    const TSpinState parte = parteEm(ajuda->pos());
    const QString texto = PartHint(parte);
    // A tip still showing from another part has to go when this one has no text.
    if (texto.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // While a tip shows, each move of the pointer asks again, so the text
    // follows the part under the pointer.
    QToolTip::showText(ajuda->globalPos(), texto, this, rect());
    return true;
}

void TSpinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const QPalette& pal = palette();
    const bool plano = estilo_ == TSpinStyle::stPlainStar;
    if (!plano) {
        p.setPen(QPen(pal.color(QPalette::Mid), 1));
        p.setBrush(pal.color(QPalette::Button));
        p.drawRoundedRect(r, 4, 4);
    }
    const QColor seta = isEnabled() ? QColor(45, 90, 160) : pal.color(QPalette::Mid);
    const QColor ativo(230, 120, 20);
    const QPointF c = r.center();

    auto triangulo = [&](TSpinState parte, QPointF ponta, QPointF base1, QPointF base2) {
        p.setPen(Qt::NoPen);
        p.setBrush(pressionado_ == parte ? ativo : seta);
        p.drawPolygon(QPolygonF{ponta, base1, base2});
    };

    if (estilo_ == TSpinStyle::stNormalVertical) {
        const double a = std::min(r.width() * 0.35, r.height() * 0.18);
        p.setPen(QPen(pal.color(QPalette::Mid), 1));
        p.drawLine(QPointF(r.left() + 3, c.y()), QPointF(r.right() - 3, c.y()));
        const double yUp = r.top() + r.height() * 0.25;
        const double yDown = r.top() + r.height() * 0.75;
        triangulo(ssUpBtn, {c.x(), yUp - a * 0.6}, {c.x() - a, yUp + a * 0.6},
                  {c.x() + a, yUp + a * 0.6});
        triangulo(ssDownBtn, {c.x(), yDown + a * 0.6}, {c.x() - a, yDown - a * 0.6},
                  {c.x() + a, yDown - a * 0.6});
        return;
    }
    const double d = std::min(r.width(), r.height()) / 2.0;  // centre to edge
    const double a = d * 0.30;                                // half base of an arrow
    const double n = d * 0.35;                                // start of the arrows
    triangulo(ssUpBtn, {c.x(), c.y() - d + 2}, {c.x() - a, c.y() - n}, {c.x() + a, c.y() - n});
    triangulo(ssDownBtn, {c.x(), c.y() + d - 2}, {c.x() - a, c.y() + n}, {c.x() + a, c.y() + n});
    triangulo(ssLeftBtn, {c.x() - d + 2, c.y()}, {c.x() - n, c.y() - a}, {c.x() - n, c.y() + a});
    triangulo(ssRightBtn, {c.x() + d - 2, c.y()}, {c.x() + n, c.y() - a}, {c.x() + n, c.y() + a});
    p.setPen(plano ? Qt::NoPen : QPen(seta.darker(130), 1));
    p.setBrush(pressionado_ == ssCenterBtn ? ativo : (plano ? seta.lighter(150) : pal.color(QPalette::Light)));
    // Smaller than the area that reacts: at 55 by 55 the circle is drawn with radius 5.7, while
    // parteEm accepts about 9.2. The arrows start at 9.1, so the drawings do not touch.
    const double rc = d * 0.22;
    p.drawEllipse(c, rc, rc);
}

// Acts on the press, not the release, and emits once per press. The signal comes last, after the
// state is set, so nothing here depends on what its receivers do.
void TSpinButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressionado_ = parteEm(event->position().toPoint());
    update();
    if (pressionado_ != ssNone) emit clicked(pressionado_);
}

void TSpinButton::mouseReleaseEvent(QMouseEvent*) {
    pressionado_ = ssNone;
    update();
}

// Clears the highlight as a release does, so it does not stay on once the pointer is gone.
void TSpinButton::leaveEvent(QEvent*) {
    pressionado_ = ssNone;
    update();
}

}  // namespace korvanta
