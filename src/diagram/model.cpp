/*
 * Turns a paper-list index into its sheet, checking bounds before the array is read.
 */
#include "model.h"

#include <iterator>

namespace korvanta {

std::optional<TTamanhoPapel> FnTamanhoPapel(int indice) {
    if (indice < 0 || indice >= static_cast<int>(std::size(TamanhosPapel))) return std::nullopt;
    return TamanhosPapel[indice];
}

}  // namespace korvanta
