/*
 * Presses and moves go to the unit of the current tool, and what they change becomes one history
 * step once nothing is carried. Ending work under way has a fixed order: note the drawn segment,
 * let the tool units act, finish the chain, clear the carrying state, and only then call finish(),
 * which does nothing while busy() holds. Nudging and deleting the selection refuse to run while
 * something is carried, and record a step of their own from a copy of the project.
 */
#include "session.h"

#include "drag.h"
#include "tool.h"
#include "toolsupport.h"

#include <algorithm>

namespace korvanta {

using toolsupport::valido;

EditSession::EditSession(TProjeto& projeto, History& history) : SessionCore(projeto, history) {}

void EditSession::rebase(const ProjectChange& change) {
    // The starting snapshot takes the change too, so the step recorded later holds only what the
    // session itself did.
    if (open_) change.redo(*open_);
}

void EditSession::putBack() {
    for (const Tool* t : toolUnits()) t->putBack(*this);
}

void EditSession::endTool() {
    estado_.ObjetoMovel.Ativo = false;
    objectLifted_ = false;
    estado_.LinkMovel.PosicaoTop = true;
    estado_.LinkMovel.Ativo = false;
    tool_ = ONULO;
    locked_ = false;
}

void EditSession::chooseTool(TObjeto tool, const EditStyle& style) {
    // Read before putBack(), because drawnSegment() answers -1 as soon as LinkMovel is inactive.
    const int desenhado = drawnSegment();
    putBack();
    chainFinished(desenhado);
    estado_.ObjetoMovel.Ativo = false;
    estado_.LinkMovel.PosicaoTop = true;
    estado_.LinkMovel.Ativo = false;
    // This method clears neither objectLifted_ nor groupLifted_; finish() records only if
    // putBack() has left both false.
    finish();
    tool_ = tool;
    locked_ = false;
    toolFor(tool).choose(*this, tool, style);
}

EditSession::PressResult EditSession::press(const GridView& view, int X, int Y, const EditStyle& style,
                                            TDateTime now) {
    const ToolPress p{view, quarterPoint(view, X, Y), gridPoint(view, X, Y), currentPage(projeto_), style, now, X, Y};
    // The symbol in hand before the tool acts. If objectLifted_ is false afterwards, this press
    // ended the carrying and the symbol becomes lastPut_.
    const int erguido = objectLifted_ ? estado_.ObjetoMovel.Sequencia : -1;
    // Set before the tool acts, since chainFinished() routes within these bounds, also when a
    // later key ends the chain and no view is at hand.
    bounds_ = gridBounds(view);
    const int desenhado = drawnSegment();
    const PressResult resultado = toolFor(tool_).press(*this, p);
    if (erguido >= 0 && !objectLifted_) lastPut_ = erguido;
    // Only a chain that was being drawn before the press and no longer is counts as finished. With
    // segment 7 newest, a press that adds segment 8 leaves drawnSegment() at 8 and the chain goes
    // on; one that ends it gives -1, and chainFinished(7) runs.
    if (desenhado >= 0 && drawnSegment() < 0) chainFinished(desenhado);
    finish();
    return resultado;
}

int EditSession::lastPut() const {
    const auto& objetos = projeto_.DadoObjeto;
    // Checked at each call, because the record may have been removed since lastPut_ was set.
    return valido(lastPut_, objetos.size()) && objetos[static_cast<std::size_t>(lastPut_)].Ativo ? lastPut_ : -1;
}

bool EditSession::move(const GridView& view, int X, int Y) { return toolFor(tool_).move(*this, view, X, Y); }

// A first Escape ends what is under way; with nothing under way it lets go
// of the selection.
void EditSession::escape() {
    // Taken before settle(), which resets the tool and would hide that anything was under way.
    const bool emCurso = busy() || tool_ != ONULO;
    settle();
    if (!emCurso) clearSelection();
}

void EditSession::settle() {
    const int desenhado = drawnSegment();
    putBack();
    chainFinished(desenhado);
    endTool();
    finish();
}

void EditSession::deleteCarried() {
    const int desenhado = drawnSegment();
    for (const Tool* t : toolUnits()) t->deleteCarried(*this);
    chainFinished(desenhado);
    // Ends and chains gathered at the lift belong to what was carried, so no later put-down may
    // use them.
    followers_.clear();
    routed_.clear();
    endTool();
    finish();
}

void EditSession::reset() {
    estado_ = TEstadoEditor{};
    estado_.LinkMovel.PosicaoTop = true;
    indexReady_ = false;
    // The open step is dropped without being recorded.
    open_.reset();
    openKey_ = 0;
    objectLifted_ = false;
    groupLifted_ = false;
    followers_.clear();
    routed_.clear();
    selection_ = {};
    // The key counts on instead of returning to 0, so a nudge after the reset cannot share a merge
    // key with one before it.
    ++selectionKey_;
    tool_ = ONULO;
    locked_ = false;
    lastPut_ = -1;
}

// --- Selection ---------------------------------------------------------------

void EditSession::releasePrimary() {
    TDadoObjeto& p = estado_.ObjetoEdicao;
    if (p.Ativo && selection_.links.empty() && selection_.objetos.size() == 1 &&
        selection_.hasObject(static_cast<std::size_t>(p.Sequencia))) {
        selection_ = {};
        ++selectionKey_;
    }
    p.Ativo = false;
}

void EditSession::followPlaces(const std::vector<std::size_t>& lugares) {
    for (std::size_t& i : selection_.objetos)
        if (i < lugares.size()) i = lugares[i];
    // New places can break the order the selection lists must keep: {1, 4} with 1 going to 5 and 4
    // going to 2 gives {5, 2}, sorted to {2, 5}.
    std::sort(selection_.objetos.begin(), selection_.objetos.end());
    ++selectionKey_;
    TDadoObjeto& p = estado_.ObjetoEdicao;
    if (p.Ativo && valido(p.Sequencia, lugares.size()))
        p.Sequencia = static_cast<std::int16_t>(lugares[static_cast<std::size_t>(p.Sequencia)]);
    else
        p.Ativo = false;
    keepInLine();
}

void EditSession::setTemplateSize(std::int16_t size) { estado_.ObjetoMovel.Tamanho = size; }

void EditSession::select(Selection s) {
    prune(s, projeto_);
    selection_ = std::move(s);
    ++selectionKey_;
    // Dropping the old primary makes setPrimary() choose the last symbol of the new selection,
    // even when the old one is still in it.
    estado_.ObjetoEdicao.Ativo = false;
    setPrimary();
}

bool EditSession::toggleAt(const GridView& view, int X, int Y) {
    const std::int16_t atual = currentPage(projeto_);
    const GridPoint q = quarterPoint(view, X, Y);
    // A symbol wins over a segment end, and an end over a segment's body, so one press toggles a
    // single item.
    const int o = hitIndex().objectAt(projeto_, atual, gridPoint(view, X, Y), q);
    if (o >= 0) {
        const auto k = static_cast<std::size_t>(o);
        selection_.toggleObject(k);
        // The symbol just added is the one the editor and the bar act on.
        if (selection_.hasObject(k)) primaryIs(k);
    } else {
        int l = hitIndex().linkAt(projeto_, atual, q);
        if (l < 0) l = segmentBodyAt(projeto_, atual, view, X, Y);
        if (l < 0) return false;
        selection_.toggleLink(static_cast<std::size_t>(l));
    }
    ++selectionKey_;
    // If the toggle took out the symbol the editor acts on, another selected one takes its place.
    setPrimary();
    return true;
}

void EditSession::selectInside(const GridView& view, int X1, int Y1, int X2, int Y2, bool add) {
    // Pixels become quarter steps without rounding: with zoom 2, margin 10 and grid 20, pixel 100
    // gives (100 / 2 - 10) / 20 * 4 = 8.
    const auto quarto = [&](int p, double margem) { return (p / view.zoom - margem) / view.grid * 4; };
    const QuarterBox faixa{quarto(std::min(X1, X2), view.marginX), quarto(std::min(Y1, Y2), view.marginY),
                           quarto(std::max(X1, X2), view.marginX), quarto(std::max(Y1, Y2), view.marginY)};
    Selection s = itemsInside(projeto_, currentPage(projeto_), faixa);
    if (add) s.merge(selection_);
    select(std::move(s));
}

void EditSession::selectAll() {
    if (busy()) settle();
    select(allItems(projeto_, currentPage(projeto_)));
}

bool EditSession::nudge(const GridView& view, int dx, int dy) {
    if (busy() || selection_.empty()) return false;
    const GridPoint d = limitOffset(projeto_, selection_, {static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy)},
                                    gridBounds(view));
    if (d.x == 0 && d.y == 0) return false;
    const TProjeto antes = projeto_;
    // Must come before moveItems(), because the chains are found by the symbols' places before the
    // move.
    findRouted(selection_.objetos);
    moveItems(projeto_, selection_, d);
    reroute(gridBounds(view));
    indexReady_ = false;
    // The 2 at bit 40 keeps these keys apart from those of moveKey(), which have a 1 there. The
    // low 40 bits carry selectionKey_, so nudges of one selection share a key and a new selection
    // starts another.
    record("MoveItem", antes, (std::uint64_t{2} << 40) | (selectionKey_ & 0xffffffffffULL));
    setPrimary();
    return true;
}

bool EditSession::deleteSelection(const char* passo) {
    if (busy() || selection_.empty()) return false;
    const TProjeto antes = projeto_;
    removeItems(projeto_, selection_);
    indexReady_ = false;
    record(passo, antes, 0);
    clearSelection();
    return true;
}

std::optional<std::pair<int, int>> EditSession::followOffset() const {
    const TDadoObjeto& om = estado_.ObjetoMovel;
    if (groupLifted_) return std::pair<int, int>(groupOffset_.x, groupOffset_.y);
    if (!objectLifted_ || !om.Ativo || !valido(om.Sequencia, projeto_.DadoObjeto.size())) return std::nullopt;
    const TDadoObjeto& o = projeto_.DadoObjeto[static_cast<std::size_t>(om.Sequencia)];
    if (om.Pagina != o.Pagina) return std::nullopt;  // carried off the page of its lines
    // The record still holds the place the symbol was lifted from, so carried at 46 with its
    // record at 40 gives an offset of 6.
    return std::pair<int, int>(om.PosX - o.PosX, om.PosY - o.PosY);
}

std::vector<TDadoLink> EditSession::followingSegments() const {
    std::vector<TDadoLink> r;
    const auto d = followOffset();
    if (!d) return r;
    const auto [dx, dy] = *d;
    const auto& links = projeto_.DadoLink;
    for (const SegmentEnd& f : followers_) {
        if (f.link >= links.size() || !links[f.link].Ativo) continue;
        // A segment with both ends following appears twice in followers_; the second end finds the
        // first one's copy, so both moves land in one result.
        auto copia = std::find_if(r.begin(), r.end(), [&](const TDadoLink& l) {
            return l.Sequencia == static_cast<std::int16_t>(f.link);
        });
        if (copia == r.end()) {
            r.push_back(links[f.link]);
            r.back().Sequencia = static_cast<std::int16_t>(f.link);
            copia = r.end() - 1;
        }
        // Moved as the drop will move it: only an end still where it was found.
        std::vector<TDadoLink> um{links[f.link]};
        moveEnds(um, {{0, f.start, f.at}}, dx, dy);
        if (f.start) {
            copia->PosX = um[0].PosX;
            copia->PosY = um[0].PosY;
        } else {
            copia->PosX2 = um[0].PosX2;
            copia->PosY2 = um[0].PosY2;
        }
    }
    return r;
}

std::vector<std::uint32_t> EditSession::segmentsLeftOut() const {
    std::vector<std::uint32_t> r;
    if (groupLifted_ || !followOffset()) return r;
    const auto& links = projeto_.DadoLink;
    for (const SegmentEnd& f : followers_)
        if (f.link < links.size() && links[f.link].Ativo) r.push_back(static_cast<std::uint32_t>(f.link));
    // A segment followed by both ends is listed twice, and sorting brings the duplicates together
    // for unique().
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

}  // namespace korvanta
