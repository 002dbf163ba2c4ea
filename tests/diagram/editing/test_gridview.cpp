// Pixel to grid: ties go to the even neighbour, at every zoom.
#include "gridview.h"

#include <gtest/gtest.h>

namespace korvanta {
namespace {

struct Caso {
    int zoomPercent;
    double margem;
    int pixel;
    std::int16_t grade;    // nearest grid point, quarter steps
    std::int16_t quarto;   // nearest quarter point
};

GridView vista(int zoomPercent, double margem) {
    GridView v;
    v.zoom = zoomPercent / 100.0 * PixelsPorMilimetro;
    v.marginX = v.marginY = margem;
    v.grid = 10;
    return v;
}

// A 10 mm grid is 39 px at 100 % and 78 px at 200 %. The rows marked "tie"
// fall exactly halfway between two points, where std::round would go up.
TEST(GridView, SnapsToTheNearestPointAndTiesToEven) {
    const Caso casos[] = {
        {100, 0, 0, 0, 0},
        {100, 0, 19, 0, 2},
        {100, 0, 20, 4, 2},
        {100, 0, -20, -4, -2},
        {100, 5, 39, 0, 2},      // tie: half a step after the margin
        {100, 5, 117, 8, 10},    // tie: 2.5 steps
        {100, 3.75, 39, 4, 2},   // tie: 2.5 quarter steps
        {200, 0, 39, 0, 2},      // tie: half a step
        {200, 0, 117, 8, 6},     // tie: 1.5 steps, up to the even point
        {200, 0, 195, 8, 10},    // tie: 2.5 steps
        {200, 0, 273, 16, 14},   // tie: 3.5 steps
        {200, 0, 58, 4, 3},
        {200, 5, 78, 0, 2},      // tie: half a step after the margin
        {200, 3.75, 78, 4, 2},   // tie: 2.5 quarter steps
    };
    for (const Caso& c : casos) {
        const GridView v = vista(c.zoomPercent, c.margem);
        EXPECT_EQ(gridPoint(v, c.pixel, c.pixel), (GridPoint{c.grade, c.grade}))
            << c.zoomPercent << "% margin " << c.margem << " pixel " << c.pixel;
        EXPECT_EQ(quarterPoint(v, c.pixel, c.pixel), (GridPoint{c.quarto, c.quarto}))
            << c.zoomPercent << "% margin " << c.margem << " pixel " << c.pixel;
    }
}

}  // namespace
}  // namespace korvanta
