// Right-angled links: a chain whose ends are glued to symbols is laid again
// as horizontal and vertical segments on the grid, from one outline to the
// other, around the other symbols of the page where the grid leaves a way.
//
// Glue is found by place alone, as moving a symbol finds the ends it takes
// along: an end glued to a symbol lies on its outline or inside it.
#pragma once

#include "gridview.h"
#include "model.h"
#include "selection.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace korvanta {

// The symbol a point of page `pagina` is glued to: of the active symbols
// whose outline holds it, the one drawn on top (the last in the array); -1
// when none does.
int gluedSymbol(const TProjeto& projeto, std::int16_t pagina, std::int16_t x, std::int16_t y);

// The active segments of the chain through segment `s`, from its first to
// its last, following `Sequencia` forward and the segment joined before each
// backward; empty when `s` is no active segment.
std::vector<std::size_t> chainThrough(const std::vector<TDadoLink>& links, std::size_t s);

// A chain and the symbols its start (the first segment's start point) and its
// end (the last segment's end point, where a link draws its head) are glued
// to, -1 for a free end.
struct GluedChain {
    std::vector<std::size_t> segments;
    int from = -1;
    int to = -1;
};
GluedChain gluedChain(const TProjeto& projeto, std::size_t s);

// The corners of a right-angled way for the chain, start to end. A glued end
// lies where the middle of one side of the symbol's outline meets it (the
// nearest quarter point on it or just inside), and the way leaves and enters
// straight out from that side. The way is the shortest on the grid with a
// charge for each bend, through no other symbol's outline; where none is
// left, the one with the fewest bends. Free ends stay where they are. The
// way stays within `bounds` (what lies beyond already may stay there).
std::vector<GridPoint> rightAngledRoute(const TProjeto& projeto, const GluedChain& c, const GridBounds& bounds);

// Lays the chain along the corners: its records are reused in order, the
// last one (with the head) staying last; records are added after the last
// record of the array, or left inactive, as the corners need, and the
// `Sequencia` joins are set again. `c.segments` follows.
void layChain(TProjeto& projeto, GluedChain& c, const std::vector<GridPoint>& corners);

// Routes the chain again and lays it; false when it lies so already.
bool reroute(TProjeto& projeto, GluedChain& c, const GridBounds& bounds);

// Whether a chain (its segments, first to last) is laid at right angles.
using RightAngled = std::function<bool(const TProjeto&, const std::vector<std::size_t>&)>;

// The right-angled chains (every chain, with an empty predicate) that start
// or end on the symbol; taken before a move or a resize, they are the chains
// to route once it is done (a smaller outline may no longer reach their ends).
std::vector<GluedChain> chainsGluedTo(const TProjeto& projeto, std::size_t simbolo, const RightAngled& rightAngled);
// Routes each again; true when any changed.
bool rerouteAll(TProjeto& projeto, std::vector<GluedChain>& chains, const GridBounds& bounds);

// How a chain is laid, kept in `Funcao` of its last segment (the one that
// carries the chain's kind). Straight is 0, what every chain held before
// there was a choice, so a file that uses no right angles is written as it
// always was; any value but 1 reads as straight and is kept as it is.
enum class Routing : std::int16_t { Straight = 0, RightAngles = 1 };
bool isRightAngled(const TProjeto& projeto, const std::vector<std::size_t>& chain);
// Sets the style of the chain through segment `s`, routing it at once when
// it becomes right-angled; `c` receives the chain. True when anything changed.
bool setChainRouting(TProjeto& projeto, std::size_t s, Routing r, const GridBounds& bounds, GluedChain* c = nullptr);
// The right-angled chains glued to any of the symbols, each once: taken
// before they move or change size, routed with `rerouteAll` after.
std::vector<GluedChain> rightAngledChainsOf(const TProjeto& projeto, const std::vector<std::size_t>& simbolos);

}  // namespace korvanta
