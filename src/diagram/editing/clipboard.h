// Symbols and segments as the clipboard carries them between pages and
// between editors: a small text of named fields, one block per record, that
// a reader of an older or newer program can still take what it knows from.
#pragma once

#include "gridview.h"
#include "model.h"
#include "selection.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanta {

// The clipboard's private format for symbols.
inline constexpr const char* SymbolsMimeType = "application/x-korvanta-items";

std::string writeItems(const ItemSet& itens);
// The items of a text written by writeItems; none when it is not one or
// holds nothing this program can place.
std::optional<ItemSet> readItems(std::string_view texto);

// Adds copies of the items to page `pagina` as new records, each chain of
// segments joined as among the items. With `em` the first symbol's centre
// (the first segment's start when there is no symbol) lies at that grid
// point and everything else keeps its place relative to it; without it each
// copy lies one grid step right of and below its original. A group that
// would then reach past `limites` is shifted back inside as a whole, by whole
// grid steps, so symbols stay on grid points; one wider than the grid keeps
// its left or top edge inside. Returns the new records.
Selection pasteItems(TProjeto& projeto, const ItemSet& itens, std::int16_t pagina, std::optional<GridPoint> em,
                     const GridBounds& limites);

}  // namespace korvanta
