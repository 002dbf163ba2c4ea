#include "toolbar.h"

#include "colorbutton.h"
#include "spinbutton.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace korvanta {

namespace {

int largura(QToolBar* t) {
    const QVariant v = t->property("larguraBotao");
    return v.isValid() ? v.toInt() : 55;
}
int altura(QToolBar* t) {
    const QVariant v = t->property("alturaBotao");
    return v.isValid() ? v.toInt() : 55;
}

TSpinButton* spinner(QToolBar* t, TSpinStyle estilo, int w) {
    auto* s = new TSpinButton(estilo, t);
    s->setFixedSize(w, altura(t));
    t->addWidget(s);
    return s;
}

}  // namespace

void FnAddButtonToolbar(QToolBar* Toolbar, QAction* ActionIn) {
    Toolbar->addAction(ActionIn);
    if (auto* botao = qobject_cast<QToolButton*>(Toolbar->widgetForAction(ActionIn))) {
        botao->setMinimumSize(largura(Toolbar), altura(Toolbar));
        // Wide enough for its caption, so captions are never cut short.
        if (Toolbar->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            botao->setMinimumWidth(std::max(largura(Toolbar), botao->fontMetrics().horizontalAdvance(ActionIn->text()) + 6));
        botao->setObjectName(ActionIn->objectName() + QStringLiteral("Button"));
    }
}

void FnAddSeparatorsToolbar(QToolBar* Toolbar) { Toolbar->addSeparator(); }

TSpinButton* FnAddSpinnerStarToolbar(QToolBar* Toolbar) {
    return spinner(Toolbar, TSpinStyle::stStar, largura(Toolbar));
}

TSpinButton* FnAddSpinnerPlainStarToolbar(QToolBar* Toolbar) {
    return spinner(Toolbar, TSpinStyle::stPlainStar, largura(Toolbar));
}

TSpinButton* FnAddSpinnerVerticalToolbar(QToolBar* Toolbar) {
    return spinner(Toolbar, TSpinStyle::stNormalVertical, largura(Toolbar) / 2);
}

TColorButton* FnAddColorButtonToolbar(QToolBar* Toolbar) {
    auto* botao = new TColorButton(Toolbar);
    botao->SetSwatchSize(altura(Toolbar) / 2);
    botao->setMinimumHeight(altura(Toolbar));
    Toolbar->addWidget(botao);
    return botao;
}

QLabel* FnAddStaticTextToolbar(QToolBar* Toolbar) {
    auto* texto = new QLabel(Toolbar);
    texto->setAlignment(Qt::AlignCenter);
    texto->setFixedSize(largura(Toolbar) + 5, altura(Toolbar));
    Toolbar->addWidget(texto);
    return texto;
}

}  // namespace korvanta
