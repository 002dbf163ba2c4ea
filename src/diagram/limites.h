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

// What a project file holds when this program wrote it; a file beyond these
// bounds was made or damaged elsewhere and is refused, since drawing it could
// take any amount of memory and time, and saving it would lose what does not
// fit. Zero stands for a column the file lacks.
// Sheet sides `FolhaMaior` and `FolhaMenor`, in mm: the largest sheet is A0.
inline constexpr double FolhaMaximo = 1189.0;
// Symbol half-size `Tamanho` of a stored symbol.
inline constexpr TLimite LimiteTamanhoLido{0, LimiteSimbolo.Maximo, LimiteSimbolo.Padrao};
// Font sizes in points, as far as the font dialog goes.
inline constexpr TLimite LimiteFonteLida{0, 512, 12};
// Border steps and pen width of a stored page.
inline constexpr TLimite LimiteBordaLida{0, LimiteBorda.Maximo, LimiteBorda.Padrao};
inline constexpr TLimite LimiteLinhaLida{0, LimiteLinha.Maximo, LimiteLinha.Padrao};
// Characters of one text field: what a line edit takes.
inline constexpr int TextoMaximo = 32767;
// Pages of a project: the page count is a 16-bit field.
inline constexpr int PaginasMaximo = 32767;

}  // namespace korvanta
