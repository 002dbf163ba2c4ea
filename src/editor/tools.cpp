// Tools, placement, selection and the editing keys: the paint box's events
// and the main window's keys become calls on the edit session, and what it
// leaves becomes the state of the tool actions and the page.
#include "formdiagrama.h"

#include "spinbutton.h"

#include "colorbutton.h"
#include "dates.h"
#include "idioma.h"

#include <QAction>
#include <QActionGroup>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>
#include <functional>
#include <utility>

namespace korvanta {

namespace {

// Hands a double click on a tool's button to `trava`, which locks the tool.
// The second click's release, which would choose the tool again unlocked,
// is the one that locks it.
class DuploCliqueFerramenta : public QObject {
public:
    DuploCliqueFerramenta(std::function<void()> trava, QObject* pai) : QObject(pai), trava_(std::move(trava)) {}

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        const auto esquerdo = [&] { return static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton; };
        if (evento->type() == QEvent::MouseButtonDblClick && esquerdo()) {
            armado_ = true;
            return true;
        }
        if (evento->type() == QEvent::MouseButtonRelease && armado_ && esquerdo()) {
            armado_ = false;
            if (auto* botao = qobject_cast<QToolButton*>(alvo)) botao->setDown(false);
            if (static_cast<QWidget*>(alvo)->rect().contains(static_cast<QMouseEvent*>(evento)->position().toPoint()))
                trava_();
            return true;
        }
        return QObject::eventFilter(alvo, evento);
    }

private:
    std::function<void()> trava_;
    bool armado_ = false;
};

// The tool's icon with a padlock in its lower right corner.
QIcon iconeTravado(const QIcon& livre) {
    QIcon r;
    for (const int lado : {16, 22, 24, 32, 48, 64}) {
        QPixmap p = livre.pixmap(lado, lado);
        if (p.isNull()) continue;
        QPainter pintor(&p);
        pintor.setRenderHint(QPainter::Antialiasing, true);
        const double s = p.width() * 0.42;  // the padlock's size
        const QRectF corpo(p.width() - s, p.height() - s * 0.62, s, s * 0.62);
        QPainterPath arco;
        arco.addRoundedRect(QRectF(corpo.left() + s * 0.2, corpo.top() - s * 0.42, s * 0.6, s * 0.8), s * 0.3, s * 0.3);
        pintor.setPen(QPen(QColor(150, 60, 0), std::max(1.5, s * 0.14)));
        pintor.setBrush(Qt::NoBrush);
        pintor.drawPath(arco);
        pintor.setPen(QPen(QColor(150, 60, 0), 1));
        pintor.setBrush(QColor(240, 140, 20));
        pintor.drawRoundedRect(corpo, s * 0.1, s * 0.1);
        pintor.end();
        r.addPixmap(p);
    }
    return r;
}

// A locked tool's actions show a padlock and say in their tooltip (whose
// last line is `sufixo`) that the tool is kept; unlocked they look as before.
void marcaTrava(QAction* acao, bool travada, const QString& sufixo) {
    const QVariant livre = acao->property("iconeLivre");
    if (travada && !livre.isValid()) {
        acao->setProperty("iconeLivre", acao->icon());
        acao->setIcon(iconeTravado(acao->icon()));
    } else if (!travada && livre.isValid()) {
        acao->setIcon(livre.value<QIcon>());
        acao->setProperty("iconeLivre", QVariant());
    }
    // A language change gives the tooltip afresh, without the line.
    QString dica = acao->toolTip();
    if (travada == dica.endsWith(sufixo)) return;
    if (travada) dica += sufixo;
    else dica.chop(sufixo.size());
    acao->setToolTip(dica);
}

}  // namespace

GridView TFormDiagrama::FnVista() const {
    GridView v;
    v.zoom = Vista->geometry().sZoom;
    v.marginX = Vista->geometry().sMargemHorizontal;
    v.marginY = Vista->geometry().sMargemVertical;
    v.width = Vista->geometry().sWidth;
    v.height = Vista->geometry().sHeight;
    if (FnPaginaValida()) v.grid = Projeto.DadoPagina[static_cast<std::size_t>(FnPaginaAtual())].PagGrade;
    return v;
}

EditStyle TFormDiagrama::FnEstilo() const {
    EditStyle s;
    s.fillColor = FnCorPreenchimento();
    s.lineColor = FnCorLinha();
    s.fontColor = FontDialog1.Cor;
    s.fontStyles = FontDialog1.Estilos;
    s.symbolSize = iSymbolSize;
    return s;
}

TObjeto TFormDiagrama::FnObjetoDaFerramenta(const QAction* acao) const {
    for (const TFerramenta& f : Ferramentas)
        if (f.Acao == acao) return f.Objeto;
    return ONULO;
}

void TFormDiagrama::FnSincronizaFerramenta() {
    const QString sufixo = QLatin1Char('\n') + FnReadLanguage(QStringLiteral("ToolLockedHint"));
    for (const TFerramenta& f : Ferramentas) marcaTrava(f.Acao, Sessao.locked() && f.Objeto == Sessao.tool(), sufixo);
    for (const TFerramenta& f : Ferramentas)
        if (f.Objeto == Sessao.tool()) {
            if (!f.Acao->isChecked()) f.Acao->setChecked(true);
            return;
        }
}

void TFormDiagrama::AcToolDblClick(QAction* Sender) {
    // The first click of the two has chosen the tool already.
    if (Sessao.tool() != FnObjetoDaFerramenta(Sender)) AcToolClick(Sender);
    Documento.lockTool(true);
}

void TFormDiagrama::FnVigiaDuploClique(QToolBar* Toolbar) {
    for (const TFerramenta& f : Ferramentas)
        if (QWidget* botao = Toolbar->widgetForAction(f.Acao); botao && !botao->property("duploClique").toBool()) {
            botao->setProperty("duploClique", true);
            botao->installEventFilter(
                new DuploCliqueFerramenta([this, acao = f.Acao] { AcToolDblClick(acao); }, botao));
        }
    FnVigiaArrasto(Toolbar);
}

void TFormDiagrama::AcToolClick(QAction* Sender) {
    Sender->setChecked(true);
    Documento.chooseTool(FnObjetoDaFerramenta(Sender), FnEstilo());
}

// What the page shows of a press or a recorded step comes with the
// document's notice; here only what follows the pointer is drawn.
void TFormDiagrama::evPaintBoxMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    FnFechaLegendaNaPagina(true);
    Vista->endBand();
    FnArrastoPressao(false, X, Y);
    if (Button == Qt::LeftButton && FnPaginaValida()) {
        if (!(Shift & Qt::ShiftModifier) && FnPressionaAlca(X, Y)) return;
        // Shift with the pointer adds to the selection or takes out of it;
        // on empty page space it starts a band that adds.
        if ((Shift & Qt::ShiftModifier) && Sessao.tool() == ONULO && !Sessao.busy()) {
            if (!Documento.toggleAt(FnVista(), X, Y)) Vista->startBand(QPoint(X, Y), true);
            FnAtualizaSobreposicao();
            return;
        }
        // Shift while placing keeps the tool for the next placements.
        if ((Shift & Qt::ShiftModifier) && Sessao.tool() != ONULO) Documento.lockTool(true);
        FnArrastoPressao(Sessao.tool() == ONULO, X, Y);
        const EditSession::PressResult r = Documento.press(FnVista(), X, Y, FnEstilo(), FnNow());
        if (r.emptySpace) Vista->startBand(QPoint(X, Y), false);
        FnEscrevePagina(false, true);
        FnAtualizaSobreposicao();
        // A kept tool places one symbol after another: the object editor,
        // which would take the keyboard and cover the page, stays closed and
        // the caption is typed on the page.
        FnMostraCursor(X, Y);
        if (r.placed && !Sessao.locked()) FnEditorObjeto();
        return;
    }
    FnEscrevePagina(false, true);
    FnAtualizaSobreposicao();
}

void TFormDiagrama::evPaintBoxMouseMove(Qt::KeyboardModifiers, int X, int Y) {
    if (!FnPaginaValida() || FnArrastaAlca(X, Y)) return;
    if (Vista->banding()) {
        Vista->moveBand(QPoint(X, Y));
        return;
    }
    if (FnArrastoMovimento(X, Y)) return;
    if (Documento.move(FnVista(), X, Y)) {
        // The overlay first, so that the page's repaint takes its old and
        // new place in the same paint.
        FnAtualizaSobreposicao();
        FnEscrevePagina(false, true);
    }
    FnMostraCursor(X, Y);
}

void TFormDiagrama::evPaintBoxMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
    if (Button == Qt::LeftButton && FnSoltaAlca()) return;
    if (Button == Qt::LeftButton && FnArrastoSolta(X, Y)) return;
    if (Button != Qt::LeftButton || !Vista->banding()) return;
    const bool soma = Vista->bandAdds();
    const QPoint inicio = Vista->endBand()->first;
    // A press and release in one place is a click, not a band.
    if (FnPaginaValida() && (std::abs(X - inicio.x()) > 3 || std::abs(Y - inicio.y()) > 3))
        Documento.selectInside(FnVista(), inicio.x(), inicio.y(), X, Y, soma);
    FnAtualizaSobreposicao();
}

void TFormDiagrama::evPaintBoxDblClick() {
    Documento.usePointer();
    AcPointer->setChecked(true);
    if (Estado.ObjetoEdicao.Ativo) FnEditorObjeto();
}

bool TFormDiagrama::evFormKeyDown(int Key, Qt::KeyboardModifiers Shift, const QString& Texto) {
    // The caption field on the page takes its own keys.
    if (iLegendaPagina >= 0) return false;
    switch (Key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The arrows nudge the selection by a quarter of a grid step, with
        // Shift by a whole one; without a selection they scroll the page.
        if (!FnPaginaValida() || Sessao.busy() || Documento.selection().empty()) return false;
        const int passo = (Shift & Qt::ShiftModifier) ? 4 : 1;
        const int dx = Key == Qt::Key_Left ? -passo : Key == Qt::Key_Right ? passo : 0;
        const int dy = Key == Qt::Key_Up ? -passo : Key == Qt::Key_Down ? passo : 0;
        Documento.nudge(FnVista(), dx, dy);
        return true;
    }
    case Qt::Key_PageUp:
        evZoomClick(ssUpBtn);
        return true;
    case Qt::Key_PageDown:
        evZoomClick(ssDownBtn);
        return true;
    case Qt::Key_Escape:
        if (FnCancelaAlca()) return true;
        Vista->endBand();  // a band being drawn is dropped too
        Documento.escape();
        FnEscrevePagina(false, true);
        FnAtualizaSobreposicao();
        return true;
    case Qt::Key_Delete:
        AcDeleteExecute();
        return true;
    default:
        return FnTeclaLegenda(Key, Shift, Texto);
    }
}

}  // namespace korvanta
