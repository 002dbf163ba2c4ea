// Ranges of the page and view settings the user steps through: the property
// bar's spin buttons keep to them, the file reader brings stored values into
// them and the command line checks against them.
#pragma once

#include <cstdint>

namespace korvanta {

struct TLimite {
    std::int16_t Minimo;
    std::int16_t Maximo;
    std::int16_t Padrao;  // the value of a new project or page

    constexpr bool contem(int valor) const { return valor >= Minimo && valor <= Maximo; }
    constexpr std::int16_t limita(int valor) const {
        return static_cast<std::int16_t>(valor < Minimo ? Minimo : valor > Maximo ? Maximo : valor);
    }
};

// Grid step `PagGrade`, in millimetres.
inline constexpr TLimite LimiteGrade{3, 36, 10};
// Extra border `PagBordaHorizontal` and `PagBordaVertical`, in grid steps.
inline constexpr TLimite LimiteBorda{0, 5, 0};
// Pen width `TamanhoLinha` of a page's symbols and links.
inline constexpr TLimite LimiteLinha{1, 5, 2};
// Symbol half-size `Tamanho` given to new symbols, in grid steps.
inline constexpr TLimite LimiteSimbolo{1, 5, 1};
// Zoom `iZoom` in percent, changed in steps of `PassoZoom`.
inline constexpr TLimite LimiteZoom{50, 200, 100};
inline constexpr std::int16_t PassoZoom = 10;
// A project always has at least one page.
inline constexpr std::int16_t PaginasMinimo = 1;

}  // namespace korvanta
