/*
 * Fills a toolbar with action buttons, spinners, colour buttons and labels, sized from the bar's
 * larguraBotao and alturaBotao properties. Both are read as each widget is added, so they must be
 * set beforehand; only the widths of action buttons are worked out again, on every further action.
 */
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
    // An unset property gives 55 pixels; one set to something that does not convert to a number
    // gives 0.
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
    // The bar creates the button during addAction, so it can be looked up only afterwards.
    if (auto* botao = qobject_cast<QToolButton*>(Toolbar->widgetForAction(ActionIn))) {
        botao->setMinimumSize(largura(Toolbar), altura(Toolbar));
        botao->setObjectName(ActionIn->objectName() + QStringLiteral("Button"));
    }
    FnAjustaLarguraBotoes(Toolbar);
}

void FnAjustaLarguraBotoes(QToolBar* Toolbar) {
    if (Toolbar->toolButtonStyle() != Qt::ToolButtonTextUnderIcon) return;
    // Each button just wide enough for its caption, so captions are never cut
    // short and the bar wastes no room.
    for (QAction* acao : Toolbar->actions()) {
        auto* botao = qobject_cast<QToolButton*>(Toolbar->widgetForAction(acao));
        // Widgets added through addWidget have actions here too, but are not buttons of those
        // actions, so they keep their own width.
        if (!botao || botao->defaultAction() != acao) continue;
        // With a base width of 55, a caption 70 pixels wide gives 80 and one 30 wide stays at 55.
        botao->setFixedWidth(std::max(largura(Toolbar), botao->fontMetrics().horizontalAdvance(acao->text()) + 10));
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
    // Integer division: 55 gives 27.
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
