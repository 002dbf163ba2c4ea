// The pointer: a press lifts the symbol or segment end under it, or the
// whole selection when it hits one of several selected items, and the next
// press puts down what it carries. A press on empty space tells the form so,
// which starts a band there.
#pragma once

#include "tool.h"

namespace korvanta {

class PointerTool : public Tool {
public:
    PressResult press(SessionCore& s, const ToolPress& p) const override;
    bool move(SessionCore& s, const GridView& view, int X, int Y) const override;
    void putBack(SessionCore& s) const override;
    void deleteCarried(SessionCore& s) const override;

private:
    static void liftGroup(SessionCore& s, GridPoint g, const GridView& view);
    static void dropGroup(SessionCore& s);
};

}  // namespace korvanta
