// A tool: what a press, a move, Escape and Delete do while it is the tool of
// the edit session. The session keeps the shared state and the steps, and
// hands each event to the unit that the tool table names for its tool; the
// units themselves hold no state, so one of each serves every session.
//
// Adding a tool is adding one unit (a class derived from `Tool` in its own
// file pair) and one row of the table in tooltable.cpp.
#pragma once

#include "gridview.h"
#include "model.h"
#include "sessioncore.h"

#include <cstdint>
#include <span>

namespace korvanta {

// A left press, at a pixel of the current page snapped both ways.
struct ToolPress {
    const GridView& view;
    GridPoint q;        // the nearest quarter point: segment ends snap here
    GridPoint g;        // the nearest grid point: symbols snap here
    std::int16_t page;  // the current page
    const EditStyle& style;
    TDateTime now;      // dates a new symbol
    int X = 0, Y = 0;   // the pixel itself: a segment's body is found near it
};

class Tool {
public:
    virtual ~Tool() = default;
    // The tool was chosen as `kind`: what it draws from is made ready.
    virtual void choose(SessionCore& s, TObjeto kind, const EditStyle& style) const;
    // A left press; the session has brought the selection in line before and
    // records the step after.
    virtual PressResult press(SessionCore& s, const ToolPress& p) const = 0;
    // The pointer moved: what it carries (a segment end, a symbol, a
    // template) follows it. True when something follows and needs drawing.
    virtual bool move(SessionCore& s, const GridView& view, int X, int Y) const;
    // Escape, or a new tool: what this unit left carried goes back where it
    // was, and a chain it was drawing ends as drawn.
    virtual void putBack(SessionCore& s) const;
    // Delete: what this unit left carried is removed; a chain just ends.
    virtual void deleteCarried(SessionCore& s) const;
};

// The unit that handles `kind`; a kind no row names is placed as a symbol.
const Tool& toolFor(TObjeto kind);
// Every unit of the table once, in table order: Escape and Delete ask each
// to let go of what it carries, whichever tool left it carried.
std::span<const Tool* const> toolUnits();

}  // namespace korvanta
