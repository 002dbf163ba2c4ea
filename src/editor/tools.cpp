// Tools, placement, selection and the editing keys: the paint box's events
// and the main window's keys become calls on the edit session, and what it
// leaves becomes the state of the tool actions and the page.
#include "formdiagrama.h"

#include "colorbutton.h"
#include "dates.h"

#include <QAction>
#include <QActionGroup>

namespace korvanta {

GridView TFormDiagrama::FnVista() const {
    GridView v;
    v.zoom = Estado.sZoom;
    v.marginX = Estado.sMargemHorizontal;
    v.marginY = Estado.sMargemVertical;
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
    Sessao.chooseTool(FnObjetoDaFerramenta(Sender), FnEstilo());
    FnAposEdicao();
}

void TFormDiagrama::evPaintBoxMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
    if (Button == Qt::LeftButton && FnPaginaValida()) {
        const EditSession::PressResult r = Sessao.press(FnVista(), X, Y, FnEstilo(), FnNow());
        FnSincronizaFerramenta();
        FnAposEdicao();
        if (r.placed) {
            FnEscrevePagina(true, true);
            FnEditorObjeto();
            return;
        }
    }
    FnEscrevePagina(true, true);
}

void TFormDiagrama::evPaintBoxMouseMove(Qt::KeyboardModifiers, int X, int Y) {
    if (!FnPaginaValida()) return;
    if (Sessao.move(FnVista(), X, Y)) FnEscrevePagina(false, true);
}

void TFormDiagrama::evPaintBoxDblClick() {
    Sessao.usePointer();
    AcPointer->setChecked(true);
    if (Estado.ObjetoEdicao.Ativo) FnEditorObjeto();
}

bool TFormDiagrama::evFormKeyDown(int Key, Qt::KeyboardModifiers) {
    switch (Key) {
    case Qt::Key_PageUp:
        evZoomClick(2);
        return true;
    case Qt::Key_PageDown:
        evZoomClick(3);
        return true;
    case Qt::Key_Escape:
        Sessao.escape();
        break;
    case Qt::Key_Delete:
        AcDeleteExecute();
        return true;
    default:
        return false;
    }
    FnSincronizaFerramenta();
    FnAposEdicao();
    FnEscrevePagina(true, false);
    return true;
}

}  // namespace korvanta
