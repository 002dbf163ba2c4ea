// Where a pointer pixel falls on the page's grid. Symbols snap to grid points,
// segment ends to quarter grid points; positions are kept in quarter steps.
#pragma once

#include "model.h"

#include <cstdint>

namespace korvanta {

// How the current page lies on the screen: pixels per millimetre, the margins
// of the grid in millimetres, the grid step in millimetres, and the sheet's
// width and height in millimetres (0 when not known).
struct GridView {
    double zoom = PixelsPorMilimetro;
    double marginX = 0;
    double marginY = 0;
    std::int16_t grid = 10;
    double width = 0;
    double height = 0;
};

struct GridPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
    friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

// Nearest quarter grid point of a pixel, in quarter steps.
inline GridPoint quarterPoint(const GridView& v, int X, int Y) {
    return {static_cast<std::int16_t>(FnArredonda((X / v.zoom - v.marginX) / v.grid * 4)),
            static_cast<std::int16_t>(FnArredonda((Y / v.zoom - v.marginY) / v.grid * 4))};
}

// Nearest grid point of a pixel, in quarter steps (always a multiple of 4).
inline GridPoint gridPoint(const GridView& v, int X, int Y) {
    return {static_cast<std::int16_t>(4 * FnArredonda((X / v.zoom - v.marginX) / v.grid)),
            static_cast<std::int16_t>(4 * FnArredonda((Y / v.zoom - v.marginY) / v.grid))};
}

}  // namespace korvanta
