#include "drag.h"

#include "pointertool.h"
#include "session.h"
#include "tool.h"
#include "toolsupport.h"

#include <algorithm>
#include <cmath>

namespace korvanta {

using toolsupport::valido;

int segmentBodyAt(const TProjeto& projeto, std::int16_t pagina, const GridView& v, int X, int Y, double tolerancia) {
    const GridPoint q = quarterPoint(v, X, Y);
    // The pointer and the tolerance in quarter steps, with a quarter step to
    // spare for rounding: segments whose box is farther off are passed over
    // without working out their pixels.
    const double passo = v.zoom * v.grid / 4;
    const double qx = (X / v.zoom - v.marginX) / v.grid * 4, qy = (Y / v.zoom - v.marginY) / v.grid * 4;
    const double folga = tolerancia / passo + 1;
    const auto& links = projeto.DadoLink;
    for (std::size_t i = 0; i < links.size(); ++i) {
        const TDadoLink& l = links[i];
        if (!l.Ativo || l.Pagina != pagina) continue;
        if (qx < std::min(l.PosX, l.PosX2) - folga || qx > std::max(l.PosX, l.PosX2) + folga ||
            qy < std::min(l.PosY, l.PosY2) - folga || qy > std::max(l.PosY, l.PosY2) + folga)
            continue;
        if ((l.PosX == q.x && l.PosY == q.y) || (l.PosX2 == q.x && l.PosY2 == q.y)) continue;
        const double x1 = FnPosicaoDispositivo(v.grid, l.PosX, v.marginX, v.zoom);
        const double y1 = FnPosicaoDispositivo(v.grid, l.PosY, v.marginY, v.zoom);
        const double x2 = FnPosicaoDispositivo(v.grid, l.PosX2, v.marginX, v.zoom);
        const double y2 = FnPosicaoDispositivo(v.grid, l.PosY2, v.marginY, v.zoom);
        // The nearest point of the line to the pixel, kept between the ends.
        const double dx = x2 - x1, dy = y2 - y1, comprimento = dx * dx + dy * dy;
        double t = comprimento > 0 ? ((X - x1) * dx + (Y - y1) * dy) / comprimento : 0;
        t = std::clamp(t, 0.0, 1.0);
        if (std::hypot(X - (x1 + t * dx), Y - (y1 + t * dy)) <= tolerancia) return static_cast<int>(i);
    }
    return -1;
}

namespace {

// A press at a pixel as the pointer's drag sees it: no style, no date.
ToolPress pressao(const TProjeto& projeto, const GridView& view, int X, int Y) {
    static const EditStyle semEstilo;
    return {view, quarterPoint(view, X, Y), gridPoint(view, X, Y), currentPage(projeto), semEstilo, 0, X, Y};
}

}  // namespace

bool EditSession::startDrag(const GridView& view, int X, int Y) {
    if (tool_ != ONULO || busy() || selection_.empty()) return false;
    const ToolPress p = pressao(projeto_, view, X, Y);
    if (!PointerTool::hitsSelection(*this, p)) return false;
    PointerTool::liftGroup(*this, p.g, view);
    return true;
}

bool EditSession::release(const GridView& view, int X, int Y) {
    if (tool_ != ONULO || !busy()) return false;
    const ToolPress p = pressao(projeto_, view, X, Y);
    bounds_ = gridBounds(view);
    // What is carried is where the button went up, even with no move there.
    toolFor(ONULO).move(*this, view, X, Y);
    const int erguido = objectLifted_ ? estado_.ObjetoMovel.Sequencia : -1;
    const int extremo = estado_.LinkMovel.Ativo ? estado_.LinkMovel.Sequencia : -1;
    if (!PointerTool::drop(*this, p)) return false;
    if (erguido >= 0 && !objectLifted_) lastPut_ = erguido;
    // A segment dragged by one end stays selected, as a dragged symbol does.
    const auto& links = projeto_.DadoLink;
    if (erguido < 0 && valido(extremo, links.size()) && links[static_cast<std::size_t>(extremo)].Ativo)
        select({{}, {static_cast<std::size_t>(extremo)}});
    finish();
    return true;
}

PointerTarget EditSession::targetAt(const GridView& view, int X, int Y) {
    if (tool_ != ONULO) return PointerTarget::Drawing;
    if (busy()) return PointerTarget::Carrying;
    const ToolPress p = pressao(projeto_, view, X, Y);
    const HitIndex& indice = hitIndex();
    if (indice.objectAt(projeto_, p.page, p.g, p.q) >= 0 || indice.linkAt(projeto_, p.page, p.q) >= 0 ||
        segmentBodyAt(projeto_, p.page, view, X, Y) >= 0)
        return PointerTarget::Item;
    return PointerTarget::Nothing;
}

}  // namespace korvanta
