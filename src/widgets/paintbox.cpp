#include "paintbox.h"

#include <QDropEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

namespace korvanta {

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    // Every paint copies a finished bitmap over the whole exposed area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAcceptDrops(true);
}

void TPaintBox::paintEvent(QPaintEvent* event) {
    if (!OnPaint) return;
    QPainter p(this);
    OnPaint(p, event->rect());
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (OnMouseDown) OnMouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}

// The platform turns the second press of a double click into the
// double-click event; it is a press like any other, and the double click
// follows it.
void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick();
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (OnMouseMove) OnMouseMove(event->modifiers(), pos.x(), pos.y());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (OnMouseUp) OnMouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
}

// Unless the handler accepts the wheel, it goes on to scroll the scroll area.
void TPaintBox::wheelEvent(QWheelEvent* event) {
    event->ignore();
    if (OnMouseWheel) OnMouseWheel(event);
}

void TPaintBox::dragEnterEvent(QDragEnterEvent* event) {
    if (OnDragAccept && OnDragAccept(event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void TPaintBox::dragMoveEvent(QDragMoveEvent* event) {
    if (OnDragAccept && OnDragAccept(event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void TPaintBox::dropEvent(QDropEvent* event) {
    if (!OnDragAccept || !OnDragAccept(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QPoint pos = event->position().toPoint();
    if (OnDrop) OnDrop(event->mimeData(), pos.x(), pos.y());
}

}  // namespace korvanta
