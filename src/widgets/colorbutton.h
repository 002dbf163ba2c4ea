// A tool button with a colour swatch; clicking it opens the colour dialog.
#pragma once

#include <QColor>
#include <QToolButton>

namespace korvanta {

class TColorButton : public QToolButton {
    Q_OBJECT
public:
    explicit TColorButton(QWidget* parent = nullptr);

    QColor ButtonColor() const { return cor_; }
    // Setting a different colour fires colorChanged.
    void SetButtonColor(const QColor& cor);
    // Side of the square swatch in pixels.
    void SetSwatchSize(int lado);

signals:
    void colorChanged();

private:
    void abreDialogo();
    void atualizaIcone();

    QColor cor_{Qt::black};
    int lado_ = 16;
};

}  // namespace korvanta
