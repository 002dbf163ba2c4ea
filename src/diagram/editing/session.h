// The edit session: what the pointer and the keys do to the project. The
// forms hand it presses, moves and keys in pixels and show what it leaves in
// the editor state; every change it makes goes into the history as one step.
//
// Everything is click based: a press picks something up or puts it down.
// The tool is the session's state: the pointer (ONULO), a chain tool (OLINE,
// OLINK, OKorvLink) or the kind of symbol that the next press places. What a
// tool does lives in its own unit (see tool.h); the session keeps the state
// they share and hands each event to the current tool's unit.
#pragma once

#include "drag.h"
#include "gridview.h"
#include "history.h"
#include "hitindex.h"
#include "model.h"
#include "selection.h"
#include "sessioncore.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace korvanta {

class EditSession : private SessionCore {
public:
    EditSession(TProjeto& projeto, History& history);

    // What the pointer carries and the symbol the editor acts on.
    const TEstadoEditor& state() const { return estado_; }

    TObjeto tool() const { return tool_; }
    static bool isChainTool(TObjeto tool) { return tool == OLINE || tool == OLINK || tool == OKorvLink; }

    // Choosing a tool is no command to delete: what the pointer carried goes
    // back to its place, and a chain being drawn ends where it is, so that its
    // open link cannot join the next chain drawn.
    void chooseTool(TObjeto tool, const EditStyle& style);

    using PressResult = korvanta::PressResult;
    // A left press at a pixel of the current page; `now` dates a new symbol.
    PressResult press(const GridView& view, int X, int Y, const EditStyle& style, TDateTime now);
    // The pointer moved; true when something follows it and needs drawing.
    bool move(const GridView& view, int X, int Y);
    // Escape: a chain being drawn ends and keeps what is drawn; a carried
    // item goes back where it was. The pointer tool is chosen.
    void escape();
    // Delete: a carried segment leaves its chain, which stays joined; a
    // carried symbol is removed; a chain being drawn just ends. The pointer
    // tool is chosen.
    void deleteCarried();
    // Ends whatever is under way as Escape does, so that the project holds
    // only recorded changes (before undo, redo or save).
    void settle();

    // Whether the pointer carries something or a chain is being drawn.
    using SessionCore::busy;
    // Whether the project differs from the last recorded step because of
    // what is under way.
    bool pending() const { return open_ && *open_ != projeto_; }
    // The project as the history has it: without what is under way.
    const TProjeto& recorded() const { return open_ ? *open_ : projeto_; }
    // The pointer becomes the tool; what is carried stays carried.
    void usePointer() {
        tool_ = ONULO;
        locked_ = false;
    }
    // A locked tool stays after each placement and each finished chain;
    // choosing a tool unlocks it, and Escape or the pointer ends it. The
    // pointer itself is never locked.
    void lockTool(bool on) { locked_ = on && tool_ != ONULO; }
    bool locked() const { return locked_ && tool_ != ONULO; }
    // The symbol last placed, or put down after the pointer lifted it; -1
    // when none (or its record is gone).
    int lastPut() const;
    // How the chains drawn from now on are laid (they are routed when
    // finished); no change to the project.
    Routing newChainRouting() const { return chainRouting_; }
    void setNewChainRouting(Routing r) { chainRouting_ = r; }
    // A change made beside the session (a property, a page) while an item
    // is carried: the step the session will record starts from it too.
    void rebase(const ProjectChange& change);
    // Forgets what was carried, the selection and the tool (a new or
    // reopened project).
    void reset();
    // The selection after the project changed under it (an edit beside the
    // session, undo, redo): what is gone leaves it.
    using SessionCore::keepInLine;
    // The object editor is done with the selected symbol: it is let go of,
    // and so is the selection when it was that symbol alone.
    void releasePrimary();
    // The symbol placed next takes this size.
    void setTemplateSize(std::int16_t size);

    // The index the pointer's presses look things up in, brought in line
    // with the project first.
    using SessionCore::hitIndex;

    // Merge key of the moves of one item, so consecutive moves become one step.
    using SessionCore::moveKey;

    // The selection: the symbols and segments that move, go and are copied
    // together. `ObjetoEdicao` is the symbol of it that the object editor and
    // the property bar act on.
    const Selection& selection() const { return selection_; }
    // Symbols that changed places (`lugares` gives each old index its new
    // one) keep their selection, and the one the editor acts on stays it.
    void followPlaces(const std::vector<std::size_t>& lugares);
    // Makes `s` the selection (without what is not an active record).
    void select(Selection s);
    void clearSelection() { select({}); }
    // Shift with a press: the symbol or segment end at the pixel joins the
    // selection or leaves it. False when there is nothing there.
    bool toggleAt(const GridView& view, int X, int Y);
    // The items of the current page wholly inside the pixel rectangle
    // become the selection, or join it with `add`.
    void selectInside(const GridView& view, int X1, int Y1, int X2, int Y2, bool add);
    // Every item of the current page.
    void selectAll();
    // Moves the selection by (dx, dy) quarter steps, as far as the grid's
    // bounds let it; consecutive nudges of one selection are one step.
    // False when nothing moved.
    bool nudge(const GridView& view, int dx, int dy);
    // Removes the selected items as one step named `passo`; false when none
    // was selected.
    bool deleteSelection(const char* passo = "DeleteItems");
    // A group lifted by a press on one of its items follows the pointer by
    // this offset until the next press puts it down.
    bool groupLifted() const { return groupLifted_; }
    GridPoint groupOffset() const { return groupOffset_; }
    // The segments whose ends follow what is carried, as they would lie if
    // it were put down now (copies; their index in `Sequencia`).
    std::vector<TDadoLink> followingSegments() const;
    // The segments the page leaves out while a lifted symbol is carried on
    // their page (indices, sorted): they follow it, so they show only where
    // they would go. A carried group leaves them drawn, as it leaves itself.
    std::vector<std::uint32_t> segmentsLeftOut() const;

    // --- Dragging (drag.cpp) ---
    // The pointer went past the drag distance with the button held after a
    // press at (X, Y) that left nothing carried: when the selection holds the
    // item there (a segment selected by its body), it is lifted as a group
    // from there. True when something was lifted.
    bool startDrag(const GridView& view, int X, int Y);
    // The button went up at (X, Y) after a drag: what the pointer carries is
    // put down there as the next press would put it, in the step its lift
    // opened, and stays selected. True when something was put down.
    bool release(const GridView& view, int X, int Y);
    // What a press at the pixel would do, for the cursor.
    PointerTarget targetAt(const GridView& view, int X, int Y);

private:
    // Every tool unit lets go of what it left carried.
    void putBack();
    void endTool();
    // How far (dx, dy) the segments that follow what is carried would move;
    // none while nothing carried takes segments along on the page.
    std::optional<std::pair<int, int>> followOffset() const;
};

}  // namespace korvanta
