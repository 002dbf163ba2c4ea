// A spin button that reports which of its parts was pressed: up and down
// arrows, or four arrows around a centre button.
#pragma once

#include <QWidget>

namespace korvanta {

// Pressed part, as the click event reports it.
enum TSpinState : int {
    ssNone = 0,
    ssNormal = 1,
    ssUpBtn = 2,
    ssDownBtn = 3,
    ssLeftBtn = 4,
    ssRightBtn = 5,
    ssCenterBtn = 6,
};

enum class TSpinStyle { stNormalVertical, stStar, stPlainStar };

class TSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TSpinButton(TSpinStyle estilo, QWidget* parent = nullptr);

    TSpinStyle estilo() const { return estilo_; }
    // The part under a point of the widget.
    TSpinState parteEm(QPoint p) const;
    // Centre of a part, for keyboard-free use and tests.
    QPoint centroDe(TSpinState parte) const;

    QSize sizeHint() const override;

    // Tooltip of one part; the pointer over that part shows it, and a part
    // without one shows the widget's own tooltip.
    void SetPartHint(TSpinState parte, const QString& texto);
    QString PartHint(TSpinState parte) const;

signals:
    void clicked(int State);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    TSpinStyle estilo_;
    TSpinState pressionado_ = ssNone;
    QString dicas_[ssCenterBtn + 1];
};

}  // namespace korvanta
