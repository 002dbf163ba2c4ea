/*
 * Fills the session's moving symbol with the chosen kind, then turns it into a project record on a
 * press. The press works on a copy, so the template keeps its own values for another placement.
 */
#include "placementtool.h"

#include "toolsupport.h"

namespace korvanta {

void PlacementTool::choose(SessionCore& s, TObjeto kind, const EditStyle& style) const {
    if (kind < OCONNECTION) return;  // no symbol: nothing follows the pointer
    TDadoObjeto& t = s.estado_.ObjetoMovel;
    t.Objeto = kind;
    t.Ativo = true;
    s.prepareTemplate(style);
}

PressResult PlacementTool::press(SessionCore& s, const ToolPress& p) const {
    s.deselect();
    TEstadoEditor& e = s.estado_;
    auto& objetos = s.projeto_.DadoObjeto;
    // Copied before the record is added, because record() is handed the project as it was.
    const TProjeto antes = s.projeto_;
    TDadoObjeto novo = e.ObjetoMovel;
    novo.ID = 0;
    novo.Ativo = true;
    novo.Pagina = p.page;
    novo.PosX = p.g.x;
    novo.PosY = p.g.y;
    novo.Tamanho = p.style.symbolSize;
    toolsupport::aplicaEstilo(novo, p.style);
    novo.DataInicio = p.now;
    novo.DataFim = p.now;
    objetos.push_back(novo);
    // The new record went in last, so its index is size() - 1: 5 for a sixth symbol.
    s.refreshObject(objetos.size() - 1);
    s.record("PlaceSymbol", antes, 0);
    s.lastPut_ = static_cast<int>(objetos.size() - 1);
    if (!s.locked_) {
        s.tool_ = ONULO;
        e.ObjetoMovel.Ativo = false;
    }
    s.selectOnly(objetos.size() - 1);
    PressResult r;
    r.placed = true;
    return r;
}

}  // namespace korvanta
