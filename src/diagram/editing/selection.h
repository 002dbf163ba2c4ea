// Groups of items: the symbols and segments a selection holds, the segment
// ends that touch a symbol, and moving, removing and copying them together.
// A segment end belongs to a symbol only by where it lies: when it is inside
// the symbol's outline or on it, it goes where the symbol goes.
#pragma once

#include "gridview.h"
#include "model.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace korvanta {

// A box in quarter grid steps (y grows downward); the edges belong to it.
struct QuarterBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool contains(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool contains(const QuarterBox& b) const { return contains(b.left, b.top) && contains(b.right, b.bottom); }
};

// The box a symbol's drawn outline fills around its centre.
QuarterBox symbolBox(const TDadoObjeto& o);
// Whether a point lies inside the symbol's outline or on it.
bool touchesSymbol(const TDadoObjeto& o, std::int16_t x, std::int16_t y);

// One end of a segment: its start point (`start`) or its end point, and
// where it lay when it was found.
struct SegmentEnd {
    std::size_t link = 0;
    bool start = false;
    GridPoint at;
    friend bool operator==(const SegmentEnd&, const SegmentEnd&) = default;
};
// The ends of the active segments of the symbol's page that touch it.
std::vector<SegmentEnd> endsTouching(const TProjeto& projeto, const TDadoObjeto& o);
// Moves each end that still lies where it was found by (dx, dy); an end
// that something else moved since, or whose segment is gone, stays.
void moveEnds(std::vector<TDadoLink>& links, const std::vector<SegmentEnd>& ends, int dx, int dy);

// Indices of selected symbols and segments, each list sorted and unique.
struct Selection {
    std::vector<std::size_t> objetos;
    std::vector<std::size_t> links;
    bool empty() const { return objetos.empty() && links.empty(); }
    std::size_t size() const { return objetos.size() + links.size(); }
    bool hasObject(std::size_t i) const;
    bool hasLink(std::size_t i) const;
    // Adds an item when it is missing, takes it out when it is there.
    void toggleObject(std::size_t i);
    void toggleLink(std::size_t i);
    // Adds every item of `outra`.
    void merge(const Selection& outra);
    friend bool operator==(const Selection&, const Selection&) = default;
};

// The active items of page `pagina` that lie wholly inside `faixa`: symbols
// with their outline, segments with both ends.
Selection itemsInside(const TProjeto& projeto, std::int16_t pagina, const QuarterBox& faixa);
// Every active item of page `pagina`.
Selection allItems(const TProjeto& projeto, std::int16_t pagina);
// Leaves out what is no longer an active record.
void prune(Selection& s, const TProjeto& projeto);

// The part of the grid positions may take: 0 … `maxX`, 0 … `maxY` quarter
// steps, from the grid origin to the far corner of the frame's last cell.
struct GridBounds {
    std::int16_t maxX = 0;
    std::int16_t maxY = 0;
};
// The smallest span holding the positions added to it (symbol centres and
// segment ends), in quarter steps.
struct PositionSpan {
    int minX = std::numeric_limits<int>::max(), minY = minX;
    int maxX = std::numeric_limits<int>::min(), maxY = maxX;
    void add(int x, int y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    void add(const TDadoLink& l) {
        add(l.PosX, l.PosY);
        add(l.PosX2, l.PosY2);
    }
    bool empty() const { return minX > maxX; }
};
// The bounds of the page a view shows; none (the widest the positions
// allow) when the view does not know the sheet.
GridBounds gridBounds(const GridView& v);
// The part of `desejado` the selection can move without leaving the bounds;
// items already beyond them may stay there, but go no further out.
GridPoint limitOffset(const TProjeto& projeto, const Selection& s, GridPoint desejado, const GridBounds& b);

// The ends of unselected segments that go where the selection goes: those
// that touch a selected symbol, and those joined in a chain to a selected
// segment, so that its chain stays joined.
std::vector<SegmentEnd> followersOf(const TProjeto& projeto, const Selection& s);
// Moves the selected symbols and segments by `d`, and their followers with
// them.
void moveItems(TProjeto& projeto, const Selection& s, GridPoint d);
// Removes the selected items. A chain that loses a segment is cut there:
// what is left stays where it is, and the segment before the gap ends its
// part of the chain.
void removeItems(TProjeto& projeto, const Selection& s);

// Items as the clipboard and duplication carry them: copies of the records,
// each segment's `Sequencia` the index of the next one among these segments
// (-1 when the next was not taken along).
struct ItemSet {
    std::vector<TDadoObjeto> objetos;
    std::vector<TDadoLink> links;
    bool empty() const { return objetos.empty() && links.empty(); }
};
ItemSet copyItems(const TProjeto& projeto, const Selection& s);

}  // namespace korvanta
