// A caption typed on the page: F2, or a printable key, over the selected
// symbol (else the one last placed or put down) opens an entry field laid
// over the symbol with its first caption. Enter, or the focus leaving, keeps
// the text as one step; Escape drops it.
#include "formdiagrama.h"

#include "idioma.h"
#include "paintbox.h"
#include "renderer.h"
#include "selection.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <functional>

namespace korvanta {

namespace {

// The entry field: Enter and Escape end it here, as the page's own keys are
// not the field's; the focus leaving ends it as Enter does.
class CampoLegenda : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void(bool)> OnFim;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (OnFim) OnFim(true);
            return;
        case Qt::Key_Escape:
            if (OnFim) OnFim(false);
            return;
        default:
            QLineEdit::keyPressEvent(event);
        }
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        // A pop-up of the field itself (its context menu) keeps it open.
        if (event->reason() != Qt::PopupFocusReason && OnFim) OnFim(true);
    }
};

// Whether a key opens the field with its text: a printable character typed
// without a command modifier.
bool abreComTexto(const QString& texto, Qt::KeyboardModifiers modificadores) {
    if (modificadores & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    return !texto.isEmpty() && texto.at(0).isPrint();
}

}  // namespace

bool TFormDiagrama::FnTeclaLegenda(int Key, Qt::KeyboardModifiers Shift, const QString& Texto) {
    if (Sessao.busy() || (Sessao.tool() != ONULO && !Sessao.locked())) return false;
    if (Key == Qt::Key_F2 && !(Shift & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return FnAbreLegendaNaPagina();
    if (abreComTexto(Texto, Shift)) return FnAbreLegendaNaPagina(Texto);
    return false;
}

int TFormDiagrama::FnSimboloDaLegenda() const {
    if (const TDadoObjeto* s = Documento.selectedSymbol()) return static_cast<int>(s - Projeto.DadoObjeto.data());
    const int ultimo = Sessao.lastPut();
    const TDadoObjeto* o = FnObjetoNoIndice(Projeto, ultimo);
    return o && o->Pagina == FnPaginaAtual() ? ultimo : -1;
}

bool TFormDiagrama::FnAbreLegendaNaPagina(const QString& Inicial) {
    if (!PaintBox_Diagrama || !FnPaginaValida() || iLegendaPagina >= 0) return false;
    const int k = FnSimboloDaLegenda();
    const TDadoObjeto* o = FnObjetoNoIndice(Projeto, k);
    // A kind that draws no first caption has nothing to type on the page.
    if (!o || !FnLegendasDesenhadas(o->Objeto)[0]) return false;
    if (!leLegendaPagina) {
        auto* campo = new CampoLegenda(PaintBox_Diagrama);
        campo->setObjectName(QStringLiteral("leLegendaPagina"));
        campo->OnFim = [this](bool guarda) { FnFechaLegendaNaPagina(guarda); };
        leLegendaPagina = campo;
    }
    iLegendaPagina = k;
    leLegendaPagina->setToolTip(FnReadLanguage(QStringLiteral("CaptionOnPageHint")));
    // The page's lettering at the zoom on view, within sizes one can read.
    const TDadoPagina& pagina = FnPagina();
    QFont fonte(QString::fromStdString(pagina.FontName));
    fonte.setPointSizeF(std::clamp(pagina.FontSize * Vista->geometry().iZoom / 100.0, 8.0, 48.0));
    leLegendaPagina->setFont(fonte);
    FnPosicionaLegendaNaPagina();
    if (Inicial.isEmpty()) {
        leLegendaPagina->setText(QString::fromStdString(o->Texto1));
        leLegendaPagina->selectAll();
    } else {
        // A typed character takes the place of the caption.
        leLegendaPagina->setText(Inicial);
        leLegendaPagina->end(false);
    }
    leLegendaPagina->show();
    leLegendaPagina->raise();
    leLegendaPagina->setFocus(Qt::OtherFocusReason);
    return true;
}

void TFormDiagrama::FnPosicionaLegendaNaPagina() {
    const TDadoObjeto* o = FnObjetoNoIndice(Projeto, iLegendaPagina);
    if (!o || !leLegendaPagina) return;
    const TDadoPagina& pagina = FnPagina();
    const QuarterBox b = symbolBox(*o);
    const auto px = [&](double q, double margem) {
        return static_cast<int>(FnArredonda((pagina.PagGrade * 0.25L * q + margem) * Vista->geometry().sZoom));
    };
    const QRect simbolo(QPoint(px(b.left, Vista->geometry().sMargemHorizontal), px(b.top, Vista->geometry().sMargemVertical)),
                        QPoint(px(b.right, Vista->geometry().sMargemHorizontal), px(b.bottom, Vista->geometry().sMargemVertical)));
    const int altura = leLegendaPagina->sizeHint().height();
    const int largura = std::max(simbolo.width(), leLegendaPagina->fontMetrics().averageCharWidth() * 16);
    QRect r(0, 0, largura, altura);
    r.moveCenter(simbolo.center());
    // Kept on the page, so a symbol at its edge still shows all of the field.
    const QRect caixa = PaintBox_Diagrama->rect();
    r.moveLeft(std::clamp(r.left(), caixa.left(), std::max(caixa.left(), caixa.right() - r.width())));
    r.moveTop(std::clamp(r.top(), caixa.top(), std::max(caixa.top(), caixa.bottom() - r.height())));
    leLegendaPagina->setGeometry(r);
}

void TFormDiagrama::FnFechaLegendaNaPagina(bool Guarda) {
    if (iLegendaPagina < 0 || !leLegendaPagina) return;
    const int k = iLegendaPagina;
    iLegendaPagina = -1;  // the field's own focus-out on hiding finds it closed
    const std::string texto = leLegendaPagina->text().toStdString();
    leLegendaPagina->hide();
    if (PaintBox_Diagrama) PaintBox_Diagrama->window()->setFocus(Qt::OtherFocusReason);
    if (Guarda && FnObjetoNoIndice(Projeto, k)) Documento.editCaption(static_cast<std::size_t>(k), texto);
}

}  // namespace korvanta
