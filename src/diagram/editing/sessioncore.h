// What the edit session shares with its tools: the project and the history it
// works on, what the pointer carries (the editor state, the session's own), the step under way, the selection, what the
// pointer carries and the hit index, with the few rules every tool follows
// (open a step, record it, keep the index and the selection in line).
#pragma once

#include "gridview.h"
#include "history.h"
#include "hitindex.h"
#include "model.h"
#include "routing.h"
#include "selection.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace korvanta {

// What a new item takes from the property bar and the text font.
struct EditStyle {
    TColor fillColor = FnRGB(255, 255, 255);
    TColor lineColor = 0;
    TColor fontColor = 0;
    TFontStyles fontStyles = 0;
    std::int16_t symbolSize = 1;
};

// What a press did beyond the project.
struct PressResult {
    bool placed = false;      // a new symbol, selected: its editor opens
    bool emptySpace = false;  // the pointer found nothing there and carried nothing
};

struct SessionCore {
    SessionCore(TProjeto& projeto, History& history) : projeto_(projeto), history_(history) {
        estado_.LinkMovel.PosicaoTop = true;
    }

    // Whether the pointer carries something or a chain is being drawn.
    bool busy() const;
    // The index the pointer's presses look things up in, brought in line
    // with the project first.
    const HitIndex& hitIndex();

    // Merge key of the moves of one item, so consecutive moves become one step.
    static std::uint64_t moveKey(bool link, int index);

    // Opens the step that what is now lifted or drawn will be recorded as
    // (the project as it stands is its start), or renames the open one.
    void open(const char* text);
    // Records the open step once nothing is carried any more.
    void finish();
    // Records a step of the session's own; the index, which followed every
    // record it changed, stays in line with the history.
    void record(const char* text, const TProjeto& before, std::uint64_t key);
    // Segment `s` and the segments joined to it, `proximo` the one that
    // followed it before the change, after a chain rule moved their ends.
    void refreshChain(int s, int proximo);
    // The records at these indices changed: the index follows them when it
    // is in use.
    void refreshLink(std::size_t i);
    void refreshObject(std::size_t i);
    void refreshLinks(std::vector<std::size_t> i);

    // The right-angled chains glued to the symbols, taken before they move:
    // `reroute` lays them again once they are put down, in the same step.
    void findRouted(const std::vector<std::size_t>& simbolos);
    void reroute(const GridBounds& bounds);
    // The chain whose last segment is `ultimo` was just finished: it takes
    // the style chosen for new chains, and is routed when that is right angles.
    void chainFinished(int ultimo);
    // The newest segment of the chain being drawn, -1 when none is.
    int drawnSegment() const;

    // `ObjetoEdicao` names one of the selected symbols whenever any is
    // selected: it is kept when it is one of them, else it becomes the last.
    void setPrimary();
    // Symbol `k` alone is selected, and is the one the editor acts on.
    void selectOnly(std::size_t k);
    // Symbol `k`, which is selected, is the one the editor acts on; its copy
    // is taken afresh.
    void primaryIs(std::size_t k);
    // After the project changed under the selection (an edit, undo, redo):
    // what is no longer an active record leaves it, and the copy of the
    // selected symbol is taken afresh.
    void keepInLine();
    // A press lets go of the selection before its tool acts.
    void deselect();
    // The template a drawing tool starts from takes the bar's size and
    // colours and the current page's lettering.
    void prepareTemplate(const EditStyle& style);

    TProjeto& projeto_;
    TEstadoEditor estado_;
    History& history_;
    TObjeto tool_ = ONULO;
    // The tool stays after a placement or a finished chain, until Escape,
    // the pointer or another tool is chosen.
    bool locked_ = false;
    // The symbol last placed or put down by the pointer (-1: none yet).
    int lastPut_ = -1;
    bool objectLifted_ = false;  // ObjetoMovel is an object lifted by the pointer
    // The project before the item now carried was lifted or the chain now
    // drawn was started; recorded as one step once nothing is carried.
    std::optional<TProjeto> open_;
    const char* openText_ = "MoveItem";
    std::uint64_t openKey_ = 0;
    Selection selection_;
    std::uint64_t selectionKey_ = 0;  // changes with every new selection
    // Ends of segments that touch the lifted symbol or group, found when it
    // was lifted; they go where it goes.
    std::vector<SegmentEnd> followers_;
    std::vector<GluedChain> routed_;
    // How new chains are laid, and the bounds of the page the last press
    // was on (a chain is finished by a press or by a key after one).
    Routing chainRouting_ = Routing::Straight;
    GridBounds bounds_;
    bool groupLifted_ = false;
    GridPoint groupFrom_;
    GridPoint groupOffset_;
    GridBounds groupBounds_;
    // Rebuilt whenever the history moved without the session (undo, redo,
    // edits of the forms) or the project was replaced.
    HitIndex index_;
    bool indexReady_ = false;
    std::uint64_t indexRevision_ = 0;
};

}  // namespace korvanta
