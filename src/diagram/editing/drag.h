// Dragging with the pointer: a press, a move past the system's drag distance
// with the button held and a release put down what the press lifted where
// the button went up, as the second press of a click would, in the same
// step. Segments are also found by their body, away from their ends, so a
// press there selects the segment and a drag moves it whole.
#pragma once

#include "gridview.h"
#include "model.h"

#include <cstdint>

namespace korvanta {

// The lowest active segment of page `pagina` whose drawn line passes within
// `tolerancia` pixels of the pixel (X, Y) while the pixel's nearest quarter
// point is neither of its ends (a press there takes the end); -1 if none.
int segmentBodyAt(const TProjeto& projeto, std::int16_t pagina, const GridView& v, int X, int Y,
                  double tolerancia = 4.0);

// What a press of the pointer at a pixel would do, for the cursor to show.
enum class PointerTarget {
    Nothing,   // empty page: a band starts there
    Item,      // a symbol, a segment end or a segment's body: it is lifted or selected
    Carrying,  // something follows the pointer: the press puts it down
    Drawing,   // a drawing tool is chosen: the press places or draws
};

}  // namespace korvanta
