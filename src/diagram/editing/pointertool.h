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

    // For dragging: whether the press is on an item of the
    // selection, a segment's body too; lifting the selection from a grid
    // point; and putting down what is carried, lifting nothing else.
    static bool hitsSelection(SessionCore& s, const ToolPress& p);
    static void liftGroup(SessionCore& s, GridPoint g, const GridView& view);
    static bool drop(SessionCore& s, const ToolPress& p);

private:
    static void dropGroup(SessionCore& s);
    static void dropEnd(SessionCore& s, const ToolPress& p);
    static void dropSymbol(SessionCore& s, const ToolPress& p);
};

}  // namespace korvanta
