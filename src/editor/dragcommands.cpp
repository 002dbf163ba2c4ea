// Dragging on the page and the pointer's shape: a press, a move past the
// system's drag distance with the left button held and the release put
// down what the press lifted (or the selection a press landed on) where the
// button went up, as one step; a press and release in one place stays a
// click, which lifts and puts down as before.
#include "formdiagrama.h"

#include "paintbox.h"

#include <QApplication>

#include <algorithm>

namespace korvanta {

Qt::CursorShape TFormDiagrama::cursorAt(int X, int Y) {
    if (!FnPaginaValida()) return Qt::ArrowCursor;
    // Resize handles of a selected symbol come first.
    if (const auto alca = FnCursorAlca(X, Y)) return *alca;
    switch (Documento.targetAt(FnVista(), X, Y)) {
    case PointerTarget::Drawing:
        return Qt::CrossCursor;
    case PointerTarget::Carrying:
        return arrasto_.arrastou ? Qt::ClosedHandCursor : Qt::SizeAllCursor;
    case PointerTarget::Item:
        return Qt::OpenHandCursor;
    case PointerTarget::Nothing:
        break;
    }
    return Qt::ArrowCursor;
}

void TFormDiagrama::FnMostraCursor(int X, int Y) {
    if (!PaintBox_Diagrama) return;
    const Qt::CursorShape forma = cursorAt(X, Y);
    if (PaintBox_Diagrama->cursor().shape() != forma) PaintBox_Diagrama->setCursor(forma);
}

void TFormDiagrama::FnArrastoPressao(bool armado, int X, int Y) {
    arrasto_ = {};
    arrasto_.armado = armado;
    arrasto_.inicio = QPoint(X, Y);
}

namespace {

// The page holds the button's moves while it is down, also past its edge:
// what a drag carries stays where a click could put it.
QPoint naPagina(const QWidget* pagina, int X, int Y) {
    if (!pagina) return {X, Y};
    return {std::clamp(X, 0, std::max(0, pagina->width() - 1)), std::clamp(Y, 0, std::max(0, pagina->height() - 1))};
}

}  // namespace

bool TFormDiagrama::FnArrastoMovimento(int X, int Y) {
    if (!arrasto_.armado) return false;
    const QPoint p = naPagina(PaintBox_Diagrama, X, Y);
    X = p.x();
    Y = p.y();
    if (!arrasto_.arrastou) {
        if ((QPoint(X, Y) - arrasto_.inicio).manhattanLength() < QApplication::startDragDistance()) return false;
        arrasto_.arrastou = true;
        // A press that lifted nothing may have landed on the selection (a
        // segment it selected by its body): the drag takes it along.
        if (!Sessao.busy()) Documento.startDrag(FnVista(), arrasto_.inicio.x(), arrasto_.inicio.y());
    }
    if (Documento.move(FnVista(), X, Y)) {
        // The overlay first, so that the page's repaint takes its old and
        // new place in the same paint.
        FnAtualizaSobreposicao();
        FnEscrevePagina(false, true);
    }
    FnMostraCursor(X, Y);
    return true;
}

bool TFormDiagrama::FnArrastoSolta(int X, int Y) {
    const bool arrastou = arrasto_.armado && arrasto_.arrastou;
    arrasto_ = {};
    if (!arrastou || !FnPaginaValida()) return false;
    const QPoint p = naPagina(PaintBox_Diagrama, X, Y);
    X = p.x();
    Y = p.y();
    Documento.release(FnVista(), X, Y, true);
    FnEscrevePagina(false, true);
    FnAtualizaSobreposicao();
    FnMostraCursor(X, Y);
    return true;
}

}  // namespace korvanta
