// Placement of a symbol or a text: the chosen kind follows the pointer as a
// template, and a press puts a dated copy down as one step, selects it and
// gives the tool back to the pointer; a locked tool keeps its template for
// the next press.
#pragma once

#include "tool.h"

namespace korvanta {

class PlacementTool : public Tool {
public:
    void choose(SessionCore& s, TObjeto kind, const EditStyle& style) const override;
    PressResult press(SessionCore& s, const ToolPress& p) const override;
};

}  // namespace korvanta
