// Direct manipulation that goes past a click: the resize handles of the
// selected symbols, and symbol tools dragged from a palette onto the page.
#include "formdiagrama.h"

#include "handles.h"
#include "paintbox.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include <optional>

namespace korvanta {

namespace {

// What a tool dragged from a palette carries: the object name of its action.
const QString MimeFerramenta = QStringLiteral("application/x-korvanta-tool");

Qt::CursorShape cursorDaAlca(Handle h) {
    switch (h) {
    case Handle::TopLeft:
    case Handle::BottomRight: return Qt::SizeFDiagCursor;
    case Handle::TopRight:
    case Handle::BottomLeft: return Qt::SizeBDiagCursor;
    case Handle::Left:
    case Handle::Right: return Qt::SizeHorCursor;
    case Handle::Top:
    case Handle::Bottom: break;
    }
    return Qt::SizeVerCursor;
}

// Starts a drag of the tool once the pointer, pressed on its button, has
// gone the system's drag distance; a press and release in place stays a
// click that chooses the tool.
class ArrastoFerramenta : public QObject {
public:
    ArrastoFerramenta(QAction* acao, QObject* pai) : QObject(pai), acao_(acao) {}

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (evento->type() == QEvent::MouseButtonPress) {
            const auto* e = static_cast<QMouseEvent*>(evento);
            if (e->button() == Qt::LeftButton) inicio_ = e->position().toPoint();
        } else if (evento->type() == QEvent::MouseMove && inicio_) {
            const auto* e = static_cast<QMouseEvent*>(evento);
            if (!(e->buttons() & Qt::LeftButton)) {
                inicio_.reset();
            } else if ((e->position().toPoint() - *inicio_).manhattanLength() >= QApplication::startDragDistance()) {
                inicio_.reset();
                arrasta(static_cast<QWidget*>(alvo));
                return true;
            }
        } else if (evento->type() == QEvent::MouseButtonRelease) {
            inicio_.reset();
        }
        return QObject::eventFilter(alvo, evento);
    }

private:
    void arrasta(QWidget* botao) {
        // The button lets go: the drag, not a click, is what the press became.
        if (auto* b = qobject_cast<QToolButton*>(botao)) b->setDown(false);
        auto* dados = new QMimeData;
        dados->setData(MimeFerramenta, acao_->objectName().toUtf8());
        auto* drag = new QDrag(botao);
        drag->setMimeData(dados);
        const QPixmap figura = acao_->icon().pixmap(32, 32);
        if (!figura.isNull()) {
            drag->setPixmap(figura);
            drag->setHotSpot(QPoint(figura.width() / 2, figura.height() / 2));
        }
        drag->exec(Qt::CopyAction);
    }

    QAction* acao_;
    std::optional<QPoint> inicio_;
};

}  // namespace

std::optional<HandleHit> TFormDiagrama::FnAlcaEm(int X, int Y) const {
    if (!FnPaginaValida() || Sessao.tool() != ONULO || Sessao.busy()) return std::nullopt;
    return handleAt(Projeto, Documento.selection(), static_cast<std::int16_t>(FnPaginaAtual()), FnVista(), X, Y);
}

bool TFormDiagrama::FnPressionaAlca(int X, int Y) {
    const auto h = FnAlcaEm(X, Y);
    if (!h || !Documento.beginResize(h->symbol)) return false;
    alca_ = h->handle;
    return true;
}

bool TFormDiagrama::FnArrastaAlca(int X, int Y) {
    const std::optional<std::size_t> i = Documento.resizing();
    if (!i || *i >= Projeto.DadoObjeto.size()) return false;
    Documento.resizeTo(sizeAtHandle(Projeto.DadoObjeto[*i], alca_, FnVista(), X, Y));
    return true;
}

bool TFormDiagrama::FnSoltaAlca() {
    if (!Documento.resizing()) return false;
    Documento.endResize();
    return true;
}

bool TFormDiagrama::FnCancelaAlca() {
    if (!Documento.resizing()) return false;
    Documento.cancelResize();
    return true;
}

std::optional<Qt::CursorShape> TFormDiagrama::FnCursorAlca(int X, int Y) const {
    if (Documento.resizing()) return cursorDaAlca(alca_);
    const auto h = FnAlcaEm(X, Y);
    if (!h) return std::nullopt;
    return cursorDaAlca(h->handle);
}

void TFormDiagrama::FnVigiaArrasto(QToolBar* Toolbar) {
    for (const TFerramenta& f : Ferramentas) {
        if (f.Objeto == ONULO || EditSession::isChainTool(f.Objeto)) continue;
        if (QWidget* botao = Toolbar->widgetForAction(f.Acao); botao && !botao->property("arrasta").toBool()) {
            botao->setProperty("arrasta", true);
            botao->installEventFilter(new ArrastoFerramenta(f.Acao, botao));
        }
    }
}

QAction* TFormDiagrama::FnFerramentaArrastada(const QMimeData* Dados) const {
    if (!Dados || !Dados->hasFormat(MimeFerramenta)) return nullptr;
    const QString nome = QString::fromUtf8(Dados->data(MimeFerramenta));
    for (const TFerramenta& f : Ferramentas)
        if (f.Acao->objectName() == nome)
            return f.Objeto == ONULO || EditSession::isChainTool(f.Objeto) ? nullptr : f.Acao;
    return nullptr;
}

bool TFormDiagrama::evPaintBoxDragAccept(const QMimeData* Dados) const {
    return FnPaginaValida() && FnFerramentaArrastada(Dados);
}

void TFormDiagrama::evPaintBoxDrop(const QMimeData* Dados, int X, int Y) {
    QAction* acao = FnFerramentaArrastada(Dados);
    if (!acao || !FnPaginaValida()) return;
    // As a click with the tool there; a tool kept for the next placements
    // stays kept.
    if (!(Sessao.locked() && Sessao.tool() == FnObjetoDaFerramenta(acao))) AcToolClick(acao);
    evPaintBoxMouseDown(Qt::LeftButton, Qt::NoModifier, X, Y);
}

}  // namespace korvanta
