// Arranging the selected symbols: lining them up, spacing them evenly and
// putting them in front of or behind the others. Each operation changes the
// project in place and says whether anything changed; segment ends that touch
// a moved symbol go with it, as they do when the pointer moves it.
//
// Symbols stay on the lattice they live on: when every selected symbol sits
// on a grid point along an axis, the new places along it are grid points too
// (the nearest, ties to even); otherwise they are quarter points.
#pragma once

#include "model.h"
#include "selection.h"

#include <cstddef>
#include <vector>

namespace korvanta {

enum class Alignment { Left, Centre, Right, Top, Middle, Bottom };

// Lines up the outlines of the selected symbols (two at least) on the
// selection's extreme edge, or on the middle of the span they cover.
bool alignSymbols(TProjeto& projeto, const Selection& s, Alignment a);

enum class Axis { Horizontal, Vertical };

// Equal gaps between the outlines of the selected symbols (three at least)
// along the axis, as common editors space shapes: the first and the last by
// centre stay, the others keep their order by centre between them. Symbols
// with the same centre keep their array order.
bool distributeSymbols(TProjeto& projeto, const Selection& s, Axis axis);

// The array order of `DadoObjeto` is the drawing order. These move the
// selected symbols behind the last or before the first record, keeping the
// order among them and among the others, and record ids; `s` follows them.
// `lugares`, when given, receives each old index's new one. False, and
// nothing moved, when they already come last (first) among the active
// symbols of their page. Segments are always drawn over every symbol, so
// only symbols take part.
bool bringToFront(TProjeto& projeto, Selection& s, std::vector<std::size_t>* lugares = nullptr);
bool sendToBack(TProjeto& projeto, Selection& s, std::vector<std::size_t>* lugares = nullptr);

// The file gives rows back in id order, so a drawing order that differs
// from it is kept in the symbols' `Nivel`: read back, the symbols of each
// page are ordered by (`Nivel`, id). Before a save, this gives the active
// symbols of every page whose array order that key does not reproduce their
// place on the page as `Nivel` (0, 1, 2, …), taking records without an id as
// the save will number them: after every other, in array order. Pages in
// order keep their values, so a file that was never rearranged is written as
// it always was. True when a `Nivel` changed. (Levels are 16 bits: past the
// 32,768th symbol of a page, the rest share the last level and keep id order.)
bool levelsForDrawingOrder(std::vector<TDadoObjeto>& objetos);
// After reading the symbols in id order: the drawing order their levels keep
// (a stable sort by `Nivel`, so equal levels keep id order).
void orderByLevel(std::vector<TDadoObjeto>& objetos);

}  // namespace korvanta
