#include "toolbar.h"

#include "colorbutton.h"
#include "spinbutton.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionToolButton>
#include <QTextBoundaryFinder>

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

// Palette buttons show their image at the leading edge (the left, the right
// in a right-to-left language) with the caption after it, so the images and
// captions of a palette line up in two columns.
class EstiloPaleta final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* pintor,
                     const QWidget* widget) const override {
        const auto* botao = qstyleoption_cast<const QStyleOptionToolButton*>(opcao);
        if (elemento != CE_ToolButtonLabel || !botao || botao->toolButtonStyle != Qt::ToolButtonTextBesideIcon) {
            QProxyStyle::drawControl(elemento, opcao, pintor, widget);
            return;
        }
        // Laid out left to right, then mirrored for a right-to-left button.
        const QRect r = botao->rect.adjusted(6, 0, -4, 0);
        const bool ativo = botao->state & State_Enabled;
        const QIcon::Mode modo = !ativo ? QIcon::Disabled : (botao->state & State_MouseOver) ? QIcon::Active : QIcon::Normal;
        const QRect areaIcone(r.left(), r.top() + (r.height() - botao->iconSize.height()) / 2,
                              botao->iconSize.width(), botao->iconSize.height());
        botao->icon.paint(pintor, visualRect(botao->direction, botao->rect, areaIcone), Qt::AlignCenter, modo,
                          (botao->state & State_On) ? QIcon::On : QIcon::Off);
        const QRect areaTexto = r.adjusted(botao->iconSize.width() + 8, 0, 0, 0);
        proxy()->drawItemText(pintor, visualRect(botao->direction, botao->rect, areaTexto),
                              visualAlignment(botao->direction, Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextShowMnemonic,
                              botao->palette, ativo, botao->text, QPalette::ButtonText);
    }
};

QStyle* estiloPaleta() {
    static QPointer<EstiloPaleta> estilo;
    if (!estilo) {
        estilo = new EstiloPaleta(QStyleFactory::create(QApplication::style()->name()));
        estilo->setParent(qApp);
    }
    return estilo;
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
        botao->setObjectName(ActionIn->objectName() + QStringLiteral("Button"));
        if (Toolbar->toolButtonStyle() == Qt::ToolButtonTextBesideIcon) botao->setStyle(estiloPaleta());
    }
    FnAjustaLarguraBotoes(Toolbar);
}

namespace {

// The widest line of a caption.
int larguraLinhas(const QFontMetrics& fm, const QString& texto) {
    int l = 0;
    for (const QString& linha : texto.split(QLatin1Char('\n'))) l = std::max(l, fm.horizontalAdvance(linha));
    return l;
}

// A caption in two lines, broken where the language allows a line break (at
// a space, between two Chinese or Japanese characters) so that the wider line
// is narrowest; a caption with no such place stays as it is.
QString emDuasLinhas(const QFontMetrics& fm, const QString& texto) {
    QString melhor = texto;
    int menor = fm.horizontalAdvance(texto);
    QTextBoundaryFinder quebras(QTextBoundaryFinder::Line, texto);
    for (qsizetype i = quebras.toNextBoundary(); i > 0 && i < texto.size(); i = quebras.toNextBoundary()) {
        const QString partida = texto.left(i).trimmed() + QLatin1Char('\n') + texto.mid(i).trimmed();
        if (const int l = larguraLinhas(fm, partida); l < menor) {
            menor = l;
            melhor = partida;
        }
    }
    return melhor;
}

}  // namespace

void FnAjustaLarguraBotoes(QToolBar* Toolbar) {
    if (Toolbar->toolButtonStyle() != Qt::ToolButtonTextUnderIcon) return;
    // Each button just wide enough for its caption, so captions are never cut
    // short and the bar wastes no room: a caption much wider than a button
    // takes two lines, as the status texts beside it do.
    // Menus keep the caption in one line (the button shows the icon text).
    for (QAction* acao : Toolbar->actions()) {
        auto* botao = qobject_cast<QToolButton*>(Toolbar->widgetForAction(acao));
        if (!botao || botao->defaultAction() != acao) continue;
        const QFontMetrics fm = botao->fontMetrics();
        QString legenda = acao->text();
        legenda.remove(QLatin1Char('&'));
        // Between words at once; inside a run of Chinese or Japanese only
        // when the caption would be very wide, as such a break reads worse.
        const int limite = largura(Toolbar) * (legenda.contains(QLatin1Char(' ')) ? 3 : 4) / 2;
        if (fm.horizontalAdvance(legenda) + 6 > limite) legenda = emDuasLinhas(fm, legenda);
        acao->setIconText(legenda);
        botao->setFixedWidth(std::max(largura(Toolbar), larguraLinhas(fm, legenda) + 6));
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
