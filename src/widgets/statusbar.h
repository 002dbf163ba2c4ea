// A status bar in simple-text mode: one text that hovering over actions never
// replaces.
#pragma once

#include <QStatusBar>

class QLabel;

namespace korvanta {

class TStatusBar : public QStatusBar {
public:
    explicit TStatusBar(QWidget* parent = nullptr);
    QString SimpleText() const;
    void SetSimpleText(const QString& texto);

private:
    QLabel* texto_;
};

}  // namespace korvanta
