/*
 * Places the resize handles of a symbol in pixels, finds the one under the pointer and turns a
 * pointer position into a new size for the symbol. handleAt and sizeAtHandle both take their
 * positions from handlePoints, so hitting a handle and dragging it agree on where it lies. Both
 * leave the project as it is; resizeSymbol is the step that writes the size and brings the
 * attached segments along. Positions stay in quarter grid steps and become pixels only through
 * pixelOf.
 */
#include "handles.h"

#include "routing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace korvanta {

int pixelOf(const GridView& v, double quarters, double margin) {
    // With grid 10, margin 5 and zoom 2, quarter position 6 lies 15 mm into the grid, 20 mm with
    // the margin, and so at pixel 40.
    return static_cast<int>(FnArredonda((v.grid * 0.25L * quarters + margin) * v.zoom));
}

std::array<PixelPoint, HandleCount> handlePoints(const GridView& v, const TDadoObjeto& o) {
    const QuarterBox b = symbolBox(o);
    const int l = pixelOf(v, b.left, v.marginX) - HandleOffset;
    const int t = pixelOf(v, b.top, v.marginY) - HandleOffset;
    const int r = pixelOf(v, b.right, v.marginX) + HandleOffset;
    const int u = pixelOf(v, b.bottom, v.marginY) + HandleOffset;
    const int mx = l + (r - l) / 2;
    const int my = t + (u - t) / 2;
    return {{{l, t}, {mx, t}, {r, t}, {r, my}, {r, u}, {mx, u}, {l, u}, {l, my}}};
}

std::optional<HandleHit> handleAt(const TProjeto& projeto, const Selection& s, std::int16_t pagina,
                                  const GridView& v, int X, int Y) {
    std::optional<HandleHit> achado;
    int melhor = std::numeric_limits<int>::max();
    for (std::size_t i : s.objetos) {
        // The selection holds bare indices, so one past the end of the array is skipped rather
        // than read.
        if (i >= projeto.DadoObjeto.size()) continue;
        const TDadoObjeto& o = projeto.DadoObjeto[i];
        if (!o.Ativo || o.Pagina != pagina) continue;
        const auto pontos = handlePoints(v, o);
        for (std::size_t h = 0; h < HandleCount; ++h) {
            const int dx = std::abs(X - pontos[h].x), dy = std::abs(Y - pontos[h].y);
            if (dx > HandleReach || dy > HandleReach) continue;
            // The selection is sorted, so a later symbol as near wins.
            const int d = dx * dx + dy * dy;
            if (d <= melhor) {
                melhor = d;
                achado = HandleHit{i, static_cast<Handle>(h)};
            }
        }
    }
    return achado;
}

std::int16_t sizeAtHandle(const TDadoObjeto& o, Handle h, const GridView& v, int X, int Y) {
    // A side handle ignores the other axis: sliding the pointer sideways while dragging Top does
    // not change the size.
    const bool usaX = h != Handle::Top && h != Handle::Bottom;
    const bool usaY = h != Handle::Left && h != Handle::Right;
    const auto distancia = [&](std::int16_t tamanho) {
        // Each size is tried on a copy, with the handles laid out as they would be at that size.
        TDadoObjeto c = o;
        c.Tamanho = tamanho;
        const PixelPoint p = handlePoints(v, c)[static_cast<std::size_t>(h)];
        const long dx = usaX ? X - p.x : 0, dy = usaY ? Y - p.y : 0;
        return dx * dx + dy * dy;
    };
    std::int16_t melhor = LimiteSimbolo.limita(o.Tamanho);
    long menor = distancia(melhor);
    for (std::int16_t t = LimiteSimbolo.Minimo; t <= LimiteSimbolo.Maximo; ++t) {
        const long d = distancia(t);
        // Sizes are tried from the smallest up and only a strictly nearer one replaces the best,
        // so a tie keeps the starting size or else the smaller one.
        if (d < menor) {
            menor = d;
            melhor = t;
        }
    }
    return melhor;
}

namespace {

// An offset from the centre scaled from the old size to the new: the nearest
// quarter point, or, when that falls outside the new outline, the one next to
// it toward the centre.
std::int16_t escala(int offset, std::int16_t antes, std::int16_t depois, bool maisPerto) {
    // An old size of zero cannot be divided by, so the offset stays as it was.
    if (antes <= 0) return static_cast<std::int16_t>(offset);
    const long double exato = static_cast<long double>(offset) * depois / antes;
    // Offset 5 going from size 4 to 3 gives 3.75: the nearest is 4, the cut one 3. Cutting goes
    // toward zero, so -3.75 becomes -3, also nearer the centre.
    return static_cast<std::int16_t>(maisPerto ? FnArredonda(exato) : static_cast<std::int32_t>(std::trunc(exato)));
}

}  // namespace

bool resizeSymbol(TProjeto& projeto, std::size_t index, std::int16_t size, const GridBounds& bounds) {
    if (index >= projeto.DadoObjeto.size()) return false;
    TDadoObjeto& o = projeto.DadoObjeto[index];
    if (o.Tamanho == size) return false;
    std::vector<GluedChain> cadeias = rightAngledChainsOf(projeto, {index});
    // The touching ends must be gathered before the size is written below, while the symbol still
    // has its old outline.
    std::vector<SegmentEnd> pontas = endsTouching(projeto, o);
    // Right-angled chains are laid again as a whole below.
    std::erase_if(pontas, [&](const SegmentEnd& e) {
        return std::any_of(cadeias.begin(), cadeias.end(), [&](const GluedChain& c) {
            return std::find(c.segments.begin(), c.segments.end(), e.link) != c.segments.end();
        });
    });
    const std::int16_t antes = o.Tamanho;
    o.Tamanho = size;
    for (const SegmentEnd& e : pontas) {
        const int dx = e.at.x - o.PosX, dy = e.at.y - o.PosY;
        std::int16_t x = static_cast<std::int16_t>(o.PosX + escala(dx, antes, size, true));
        std::int16_t y = static_cast<std::int16_t>(o.PosY + escala(dy, antes, size, true));
        // The symbol already has its new size here, so this tests the new outline. If rounding
        // left the end outside, both axes are cut toward the centre.
        if (!touchesSymbol(o, x, y)) {
            x = static_cast<std::int16_t>(o.PosX + escala(dx, antes, size, false));
            y = static_cast<std::int16_t>(o.PosY + escala(dy, antes, size, false));
        }
        TDadoLink& l = projeto.DadoLink[e.link];
        (e.start ? l.PosX : l.PosX2) = x;
        (e.start ? l.PosY : l.PosY2) = y;
    }
    rerouteAll(projeto, cadeias, bounds);
    return true;
}

}  // namespace korvanta
