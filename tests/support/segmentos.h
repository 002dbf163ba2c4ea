// A line segment for chain fixtures: from (x1, y1) to (x2, y2) in quarter grid
// steps, leading into the segment at index `seguinte` (-1 ends the chain).
#pragma once

#include "model.h"

#include <cstdint>

namespace korvanta {

inline TDadoLink FnSegmento(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                            std::int16_t seguinte) {
    TDadoLink l;
    l.Ativo = true;
    l.Objeto = OLINE;
    l.PosX = x1;
    l.PosY = y1;
    l.PosX2 = x2;
    l.PosY2 = y2;
    l.Sequencia = seguinte;
    return l;
}

}  // namespace korvanta
