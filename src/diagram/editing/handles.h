// Resize handles: the small squares on the outline of each selected symbol.
// Dragging one changes the symbol's size, which is one number (`Tamanho`, the
// half-size in grid steps), so every handle scales the whole outline about
// the centre, which stays where it is.
#pragma once

#include "gridview.h"
#include "model.h"
#include "selection.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace korvanta {

// The eight handles, clockwise from the top-left corner.
enum class Handle : std::uint8_t { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };
inline constexpr std::size_t HandleCount = 8;

struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// How far, in pixels, the handles stand out from the drawn outline, and how
// near the pointer must come to one to take it (along both axes).
inline constexpr int HandleOffset = 3;
inline constexpr int HandleReach = 4;

// The pixel of a position in quarter steps, as the page draws it.
int pixelOf(const GridView& v, double quarters, double margin);
// Where the handles of a symbol lie on the view, in the order of `Handle`.
std::array<PixelPoint, HandleCount> handlePoints(const GridView& v, const TDadoObjeto& o);

struct HandleHit {
    std::size_t symbol = 0;
    Handle handle = Handle::TopLeft;
    friend bool operator==(const HandleHit&, const HandleHit&) = default;
};
// The handle of a selected active symbol of page `pagina` under the pixel:
// the nearest within reach, and of two as near the one of the symbol drawn
// on top (the later in the array). None when no handle is within reach.
std::optional<HandleHit> handleAt(const TProjeto& projeto, const Selection& s, std::int16_t pagina,
                                  const GridView& v, int X, int Y);

// The size (within the sizes a user sets) at which the handle would lie
// nearest the pixel: corners by straight distance, side handles along their
// axis only. Of sizes as near, the symbol's own size, else the smaller.
std::int16_t sizeAtHandle(const TDadoObjeto& o, Handle h, const GridView& v, int X, int Y);

// Gives the symbol at `index` the size `size`. The ends of straight chains
// that touch the symbol (on its outline or inside it) scale with it about its
// centre, so an end on the old outline lands on the new one (the nearest
// quarter point on it or inside); right-angled chains glued to it are laid
// again to the new outline within `bounds`. False when nothing changed.
bool resizeSymbol(TProjeto& projeto, std::size_t index, std::int16_t size, const GridBounds& bounds);

}  // namespace korvanta
