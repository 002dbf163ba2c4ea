// Tools, placement, selection and the editing keys: the paint box's events
// and the main window's keys become calls on the edit session, and what it
// leaves becomes the state of the tool actions and the page.
#include "formdiagrama.h"

#include "spinbutton.h"

#include "colorbutton.h"
#include "dates.h"

#include <QAction>
#include <QActionGroup>

#include <cstdlib>

namespace korvanta {

GridView TFormDiagrama::FnVista() const {
    GridView v;
    v.zoom = Estado.sZoom;
    v.marginX = Estado.sMargemHorizontal;
    v.marginY = Estado.sMargemVertical;
    v.width = Estado.sWidth;
    v.height = Estado.sHeight;
    if (FnPaginaValida()) v.grid = Projeto.DadoPagina[static_cast<std::size_t>(FnPaginaAtual())].PagGrade;
    return v;
}

EditStyle TFormDiagrama::FnEstilo() const {
    EditStyle s;
    s.fillColor = FnCorPreenchimento();
    s.lineColor = FnCorLinha();
    s.fontColor = FontDialog1.Cor;
    s.fontStyles = FontDialog1.Estilos;
    s.symbolSize = Estado.iSymbolSize;
    return s;
}

TObjeto TFormDiagrama::FnObjetoDaFerramenta(const QAction* acao) const {
    for (const TFerramenta& f : Ferramentas)
        if (f.Acao == acao) return f.Objeto;
    return ONULO;
}

void TFormDiagrama::FnSincronizaFerramenta() {
    for (const TFerramenta& f : Ferramentas)
        if (f.Objeto == Sessao.tool()) {
            if (!f.Acao->isChecked()) f.Acao->setChecked(true);
            return;
        }
}

void TFormDiagrama::AcToolClick(QAction* Sender) {
    Sender->setChecked(true);
    Documento.chooseTool(FnObjetoDaFerramenta(Sender), FnEstilo());
}

// What the page shows of a press or a recorded step comes with the
// document's notice; here only what follows the pointer is drawn.
void TFormDiagrama::evPaintBoxMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    Vista->endBand();
    if (Button == Qt::LeftButton && FnPaginaValida()) {
        // Shift with the pointer adds to the selection or takes out of it;
        // on empty page space it starts a band that adds.
        if ((Shift & Qt::ShiftModifier) && Sessao.tool() == ONULO && !Sessao.busy()) {
            if (!Documento.toggleAt(FnVista(), X, Y)) Vista->startBand(QPoint(X, Y), true);
            FnAtualizaSobreposicao();
            return;
        }
        const EditSession::PressResult r = Documento.press(FnVista(), X, Y, FnEstilo(), FnNow());
        if (r.emptySpace) Vista->startBand(QPoint(X, Y), false);
        FnEscrevePagina(false, true);
        FnAtualizaSobreposicao();
        if (r.placed) FnEditorObjeto();
        return;
    }
    FnEscrevePagina(false, true);
    FnAtualizaSobreposicao();
}

void TFormDiagrama::evPaintBoxMouseMove(Qt::KeyboardModifiers, int X, int Y) {
    if (!FnPaginaValida()) return;
    if (Vista->banding()) {
        Vista->moveBand(QPoint(X, Y));
        return;
    }
    if (Documento.move(FnVista(), X, Y)) {
        FnEscrevePagina(false, true);
        FnAtualizaSobreposicao();
    }
}

void TFormDiagrama::evPaintBoxMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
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

bool TFormDiagrama::evFormKeyDown(int Key, Qt::KeyboardModifiers Shift) {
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
        Vista->endBand();  // a band being drawn is dropped too
        Documento.escape();
        FnEscrevePagina(false, true);
        FnAtualizaSobreposicao();
        return true;
    case Qt::Key_Delete:
        AcDeleteExecute();
        return true;
    default:
        return false;
    }
}

}  // namespace korvanta
