// A drawing surface that only forwards its events: the owner paints finished
// bitmaps in the paint callback and turns mouse events into edits.
#pragma once

#include <QWidget>

#include <functional>

class QMimeData;
class QWheelEvent;

namespace korvanta {

class TPaintBox : public QWidget {
public:
    explicit TPaintBox(QWidget* parent = nullptr);

    std::function<void(QPainter&, const QRect&)> OnPaint;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnMouseDown;
    std::function<void(Qt::KeyboardModifiers, int, int)> OnMouseMove;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnMouseUp;
    std::function<void()> OnDblClick;
    std::function<void(QWheelEvent*)> OnMouseWheel;
    // Something dragged over the box: whether it takes it, and its drop at
    // a pixel. Without the first, nothing is taken.
    std::function<bool(const QMimeData*)> OnDragAccept;
    std::function<void(const QMimeData*, int, int)> OnDrop;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace korvanta
