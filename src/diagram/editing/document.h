// The open project as the editor edits it. The document owns the project,
// its history and the edit session, and offers every change the program
// makes to a project as a named operation that becomes one history step.
// Whoever shows the project listens to its notices instead of refreshing
// itself after each edit.
#pragma once

#include "arrange.h"
#include "gridview.h"
#include "handles.h"
#include "history.h"
#include "model.h"
#include "projeto.h"
#include "routing.h"
#include "selection.h"
#include "session.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace korvanta {

// What changed, as one notice tells it. Several flags may be set at once.
struct DocumentNotice {
    // The history's steps, position or clean point: what the title's mark,
    // Save and the Undo and Redo texts show.
    bool history = false;
    // Records of the project: what the page shows.
    bool records = false;
    // The pages: their number, the current one or a page's settings (sheet,
    // grid, line width).
    bool pages = false;
    // The tool of the session.
    bool tool = false;
    // The selection or what the pointer carries.
    bool selection = false;
    // A different project altogether (new, opened, brought back).
    bool replaced = false;
    DocumentNotice& operator|=(const DocumentNotice& o);
    bool any() const { return history || records || pages || tool || selection || replaced; }
};

class ProjectDocument {
public:
    using Listener = std::function<void(const DocumentNotice&)>;

    ProjectDocument();
    ProjectDocument(const ProjectDocument&) = delete;
    ProjectDocument& operator=(const ProjectDocument&) = delete;

    const TProjeto& project() const { return projeto_; }
    const History& history() const { return historico_; }
    EditSession& session() { return sessao_; }
    const EditSession& session() const { return sessao_; }
    // What the pointer carries and the symbol the editor acts on.
    const TEstadoEditor& state() const { return sessao_.state(); }

    // The one listener (the editor form); notices made inside a `Batch` come
    // as one when it ends.
    void setListener(Listener l) { ouvinte_ = std::move(l); }
    // Where the current page's grid ends, as the view lays it out: routing
    // keeps new bends within it. Without it, the widest the positions allow.
    void setPageBounds(std::function<GridBounds()> f) { limites_ = std::move(f); }

    // Holds back notices until the last batch open ends, then gives them as one.
    class Batch {
    public:
        explicit Batch(ProjectDocument& d) : d_(d) { ++d_.lote_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        ProjectDocument& d_;
    };

    // One history step named by the language key `step`: `fn` changes the
    // project; nothing is recorded when it changed nothing. True when the
    // project changed. While the pointer carries something, the step it will
    // record starts from this change too.
    bool edit(const char* step, const std::function<void(TProjeto&)>& fn);

    // --- The project as a whole -----------------------------------------
    // A new, empty project (clean, no steps).
    void newProject(double now, const std::string& dateFormat, std::int16_t paperSize, const TFonte& titleFont,
                    const TFonte& textFont);
    // The project read from a file or a recovery copy takes the place of the
    // open one; the history starts again, clean.
    void replace(TProjeto projeto);
    // Writes the project with `write`, which may give new records their ids
    // (ids are the file's, no edit). When it wrote, the project as it is now
    // is the saved one.
    bool save(const std::function<bool(TProjeto&)>& write);
    // The project differs from every saved state (brought back from a copy).
    void markUnsaved();
    // Whether the project holds changes not yet saved.
    bool modified() const { return !historico_.isClean() || sessao_.pending(); }

    // --- Pages -----------------------------------------------------------
    bool hasPage() const;
    int currentPageIndex() const;
    const TDadoPagina* currentPage() const;
    // Shows another page; a view change, no step. What the pointer carries
    // as a group is put down and the selection dropped, as it belongs to the
    // page it was made on.
    void showPage(int pagina);
    // The border of the current page by steps of (dh, dv) within its limits;
    // `reset` sets both to nothing.
    bool stepBorder(int dh, int dv);
    bool resetBorder();
    bool stepGrid(int delta);
    bool toggleGrid();
    bool stepLineWidth(int delta);
    // Adds a page after the last (the text font is the first page's), makes
    // it current.
    bool addPage(const TFonte& textFont);
    // Removes the last page (the drawings on it stay, out of sight); at
    // least the minimum number of pages stays.
    bool removeLastPage();
    // Portrait to landscape and back.
    bool toggleOrientation();
    // A page record as a settings page left it (title, sheet model).
    bool setPage(const TDadoPagina& pagina, const char* step);
    // The text font of the current page, and of the selected symbol.
    bool setTextFont(const TFonte& font);

    // --- Document records -------------------------------------------------
    bool setSettings(const TDadoDocumento& documento, const TDadoPagina& pagina);
    bool setCustomer(const TDadoCliente& cliente);
    bool setTitleFont(const TFonte& font);

    // --- Symbols -----------------------------------------------------------
    // The symbols and segments that move, go and are copied together.
    const Selection& selection() const { return sessao_.selection(); }
    // The selected symbol (the one the object editor and the property bar
    // act on); null when none.
    const TDadoObjeto* selectedSymbol() const;
    // The selected symbol's size; right-angled chains glued to it are laid
    // again to its new outline in the same step.
    bool setSymbolSize(std::int16_t size);
    // The size of the symbol placed next; no change to the project.
    void setTemplateSize(std::int16_t size) { sessao_.setTemplateSize(size); }
    bool setFillColor(TColor color);
    bool setLineColor(TColor color);
    // The object editor's captions and dates of the symbol at `index`.
    bool editSymbol(std::size_t index, const TDadoObjeto& after);
    // The first caption (a text's text) of the symbol at `index`, typed on
    // the page, as one step; the selection stays.
    bool editCaption(std::size_t index, const std::string& text);

    // --- Resizing by a handle ------------------------------------------------
    // A drag on a handle of the symbol at `index` (nothing carried): each
    // `resizeTo` shows its size at once (see resizeSymbol), and together they
    // are one step; `endResize` keeps it, `cancelResize` gives the old size
    // back and leaves no step. Undo, redo, save or another project end it as
    // `endResize` does.
    bool beginResize(std::size_t index);
    bool resizeTo(std::int16_t size);
    void endResize() { redimensiona_.reset(); }
    void cancelResize();
    // The symbol being resized, if any.
    std::optional<std::size_t> resizing() const;

    // --- Clipboard ---------------------------------------------------------
    // Copies of `items` on the current page as one step; they become the
    // selection. See pasteItems for `at` and `bounds`.
    bool paste(const ItemSet& items, std::optional<GridPoint> at, const GridBounds& bounds, const char* step);

    // --- Routing of chains -------------------------------------------------------
    // The chains of the selected segments take the style as one step; right
    // angles lay them at once. The chains stay selected. False when nothing
    // changed.
    bool setRouting(Routing r);
    // The style of the selected segments' chains: none when no segment is
    // selected or they differ.
    std::optional<Routing> selectedRouting() const;

    // --- Arrange -------------------------------------------------------------
    // On the selected symbols, each one step; false when nothing changed;
    // right-angled chains glued to a moved symbol are laid again.
    // Lines up two or more on an edge or a middle.
    bool align(Alignment a);
    // Equal gaps between three or more along the axis.
    bool distribute(Axis axis);
    // Draws them over (under) the other symbols of their page. The records
    // change places, ids kept; the selection and the selected symbol follow.
    bool bringToFront();
    bool sendToBack();

    // --- History -----------------------------------------------------------
    // What is under way ends first. Returns the symbols the step changed in
    // place, as they were before it.
    std::vector<std::pair<std::size_t, TDadoObjeto>> undo();
    std::vector<std::pair<std::size_t, TDadoObjeto>> redo();

    // --- Pointer and keys ----------------------------------------------------
    // The session's edits, each telling what it changed. What follows the
    // pointer is the view's to draw: a move gives no notice, and a press
    // one only when it lifted, put down or recorded something.
    void chooseTool(TObjeto tool, const EditStyle& style);
    void usePointer();
    // Keeps the session's tool for the next placements (see EditSession).
    void lockTool(bool on);
    EditSession::PressResult press(const GridView& view, int X, int Y, const EditStyle& style, TDateTime now);
    bool move(const GridView& view, int X, int Y) { return sessao_.move(view, X, Y); }
    void escape();
    // Delete: what the pointer carries, else the selection (as the step
    // `step`); with neither, what is under way ends as with Escape.
    void deleteItems(const char* step = "DeleteItems");
    void settle();
    bool toggleAt(const GridView& view, int X, int Y);
    void selectInside(const GridView& view, int X1, int Y1, int X2, int Y2, bool add);
    void selectAll();
    void select(Selection s);
    bool nudge(const GridView& view, int dx, int dy);

    // --- Dragging ------------------------------------------------------------
    // The pointer went past the drag distance with the button held since a
    // press at (X, Y) that left nothing carried: the selection is lifted when
    // the press was on one of its items (see EditSession::startDrag).
    bool startDrag(const GridView& view, int X, int Y);
    // The left button went up at (X, Y). After a drag (`dragged`) what the
    // press lifted is put down there as one step, the step a second press
    // would record, and stays selected; after a click it stays carried.
    // True when something was put down.
    bool release(const GridView& view, int X, int Y, bool dragged);
    // What a press at the pixel would do, for the cursor.
    PointerTarget targetAt(const GridView& view, int X, int Y) { return sessao_.targetAt(view, X, Y); }

private:
    // Runs a session call and tells what it changed beside the history.
    template <class F>
    auto pelaSessao(F&& f);
    void avisa(const DocumentNotice& n);
    bool editPage(const char* step, const std::function<bool(TDadoPagina&)>& fn);
    GridBounds limites() const;
    std::vector<std::pair<std::size_t, TDadoObjeto>> passo(bool desfazer);
    bool arranja(const char* step, const std::function<bool(TProjeto&, const Selection&)>& fn);
    bool reordena(const char* step, bool frente);

    TProjeto projeto_;
    History historico_;
    EditSession sessao_{projeto_, historico_};
    Listener ouvinte_;
    std::function<GridBounds()> limites_;
    int lote_ = 0;
    DocumentNotice pendente_;
    // The handle drag under way: its symbol, the project before it and the
    // key that makes its sizes one step.
    struct Redimensionamento {
        std::size_t indice = 0;
        TProjeto inicio;
        std::uint64_t chave = 0;
        std::uint64_t revisao = 0;  // of the history when it last showed a size
    };
    std::optional<Redimensionamento> redimensiona_;
    std::uint64_t gestos_ = 0;
    void aplicaTamanho(TProjeto alvo);
    bool redimensionando();
};

}  // namespace korvanta
