/*
 * Default behaviour for tools: choosing, putting back and deleting do nothing, while a move drags
 * whatever the session holds as carried.
 */
#include "tool.h"

#include "history.h"
#include "toolsupport.h"

namespace korvanta {

void Tool::choose(SessionCore&, TObjeto, const EditStyle&) const {}

void Tool::putBack(SessionCore&) const {}

void Tool::deleteCarried(SessionCore&) const {}

bool Tool::move(SessionCore& s, const GridView& view, int X, int Y) const {
    const std::int16_t atual = currentPage(s.projeto_);
    bool segue = false;
    if (s.estado_.LinkMovel.Ativo) {
        // Set on every move, so a carried segment end changes page with the pointer.
        s.estado_.LinkMovel.Pagina = atual;
        toolsupport::moveExtremo(s.estado_.LinkMovel, quarterPoint(view, X, Y));
        segue = true;
    }
    // Tested independently of the segment: when both are active, both follow.
    if (s.estado_.ObjetoMovel.Ativo) {
        TDadoObjeto& om = s.estado_.ObjetoMovel;
        om.Pagina = atual;
        const GridPoint g = gridPoint(view, X, Y);
        om.PosX = g.x;
        om.PosY = g.y;
        segue = true;
    }
    return segue;
}

}  // namespace korvanta
