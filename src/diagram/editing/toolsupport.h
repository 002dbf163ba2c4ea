// Small rules the edit session and its tools share; included by their
// sources only.
#pragma once

#include "sessioncore.h"

#include <cstddef>

namespace korvanta::toolsupport {

// Whether `i` indexes a container of `n` elements.
inline bool valido(int i, std::size_t n) { return i >= 0 && static_cast<std::size_t>(i) < n; }

// Moves the end of the carried segment that its mode names: the start point
// while `PosicaoTop` is set, the end point otherwise.
inline void moveExtremo(TDadoLink& lm, GridPoint q) {
    if (lm.PosicaoTop) {
        lm.PosX = q.x;
        lm.PosY = q.y;
    } else {
        lm.PosX2 = q.x;
        lm.PosY2 = q.y;
    }
}

// A new symbol or segment takes the colours and lettering chosen on the bar.
template <class R>
void aplicaEstilo(R& r, const EditStyle& style) {
    r.FillColor = style.fillColor;
    r.LineColor = style.lineColor;
    r.FontColor = style.fontColor;
    r.FontStyles = style.fontStyles;
}

}  // namespace korvanta::toolsupport
