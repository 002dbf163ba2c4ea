// Symbols as the clipboard carries them between pages and between editors:
// a small text of named fields, one block per symbol, that a reader of an
// older or newer program can still take what it knows from.
#pragma once

#include "gridview.h"
#include "model.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanta {

// The clipboard's private format for symbols.
inline constexpr const char* SymbolsMimeType = "application/x-korvanta-items";

std::string writeSymbols(const std::vector<TDadoObjeto>& objetos);
// The symbols of a text written by writeSymbols; none when it is not one.
std::optional<std::vector<TDadoObjeto>> readSymbols(std::string_view texto);

// Adds copies of `objetos` to page `pagina` as new records. With `em` the
// first copy's centre lies at that grid point and the others keep their
// places relative to it; without it each copy lies one grid step right of
// and below its original. Returns the index of the first copy.
std::size_t pasteSymbols(TProjeto& projeto, const std::vector<TDadoObjeto>& objetos, std::int16_t pagina,
                           std::optional<GridPoint> em);

}  // namespace korvanta
