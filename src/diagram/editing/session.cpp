#include "session.h"

#include "chain.h"

#include <algorithm>

namespace korvanta {

namespace {

bool valido(int i, std::size_t n) { return i >= 0 && static_cast<std::size_t>(i) < n; }

// Moves the end of the carried segment that its mode names: the start point
// while `PosicaoTop` is set, the end point otherwise.
void moveExtremo(TDadoLink& lm, GridPoint q) {
    if (lm.PosicaoTop) {
        lm.PosX = q.x;
        lm.PosY = q.y;
    } else {
        lm.PosX2 = q.x;
        lm.PosY2 = q.y;
    }
}

// A new symbol or segment takes the colours and lettering chosen on the bar.
template <class R>
void aplicaEstilo(R& r, const EditStyle& style) {
    r.FillColor = style.fillColor;
    r.LineColor = style.lineColor;
    r.FontColor = style.fontColor;
    r.FontStyles = style.fontStyles;
}

}  // namespace

EditSession::EditSession(TProjeto& projeto, TEstadoEditor& estado, History& history)
    : projeto_(projeto), estado_(estado), history_(history) {}

std::uint64_t EditSession::moveKey(bool link, int index) {
    return (std::uint64_t{1} << 40) | (link ? std::uint64_t{1} << 32 : 0) | static_cast<std::uint32_t>(index);
}

bool EditSession::busy() const { return estado_.LinkMovel.Ativo || objectLifted_ || groupLifted_; }

void EditSession::open(const char* text) {
    if (!open_) {
        open_ = projeto_;
        openKey_ = 0;
    }
    openText_ = text;
}

const HitIndex& EditSession::hitIndex() {
    if (!indexReady_ || indexRevision_ != history_.revision() || index_.objectCount() != projeto_.DadoObjeto.size() ||
        index_.linkCount() != projeto_.DadoLink.size()) {
        index_.rebuild(projeto_);
        indexReady_ = true;
        indexRevision_ = history_.revision();
    }
    return index_;
}

void EditSession::record(const char* text, const TProjeto& before, std::uint64_t key) {
    const bool emDia = indexReady_ && indexRevision_ == history_.revision();
    history_.record(text, before, projeto_, key);
    if (emDia) indexRevision_ = history_.revision();
}

void EditSession::refreshChain(int s, int proximo) {
    if (!indexReady_) return;
    const auto& links = projeto_.DadoLink;
    if (valido(s, links.size())) index_.refreshLink(projeto_, static_cast<std::size_t>(s));
    if (valido(proximo, links.size())) index_.refreshLink(projeto_, static_cast<std::size_t>(proximo));
    if (valido(s, links.size()) && valido(links[static_cast<std::size_t>(s)].Sequencia, links.size()))
        index_.refreshLink(projeto_, static_cast<std::size_t>(links[static_cast<std::size_t>(s)].Sequencia));
    for (std::size_t i : segmentsBefore(links, s)) index_.refreshLink(projeto_, i);
}

void EditSession::finish() {
    if (!open_ || busy()) return;
    record(openText_, *open_, openKey_);
    open_.reset();
    openKey_ = 0;
}

void EditSession::rebase(const ProjectChange& change) {
    if (open_) change.redo(*open_);
}

void EditSession::putBack() {
    auto& links = projeto_.DadoLink;
    TDadoLink& lm = estado_.LinkMovel;
    if (lm.Ativo) {
        if (isDrawingChain(links, lm)) endChain(links, lm.Objeto);
        else if (valido(lm.Sequencia, links.size())) links[static_cast<std::size_t>(lm.Sequencia)].Ativo = true;
    }
    const TDadoObjeto& om = estado_.ObjetoMovel;
    if (objectLifted_ && om.Ativo && valido(om.Sequencia, projeto_.DadoObjeto.size()))
        projeto_.DadoObjeto[static_cast<std::size_t>(om.Sequencia)].Ativo = true;
    objectLifted_ = false;
    groupLifted_ = false;
    followers_.clear();
}

void EditSession::endTool() {
    estado_.ObjetoMovel.Ativo = false;
    objectLifted_ = false;
    estado_.LinkMovel.PosicaoTop = true;
    estado_.LinkMovel.Ativo = false;
    tool_ = ONULO;
}

void EditSession::chooseTool(TObjeto tool, const EditStyle& style) {
    putBack();
    estado_.ObjetoMovel.Ativo = false;
    estado_.LinkMovel.PosicaoTop = true;
    estado_.LinkMovel.Ativo = false;
    finish();
    tool_ = tool;
    TDadoObjeto& t = estado_.ObjetoMovel;
    if (tool >= OCONNECTION) {
        t.Objeto = tool;
        t.Ativo = true;
    }
    if (t.Ativo || isChainTool(tool)) {
        t.Valor = 0;
        t.Tamanho = style.symbolSize;
        t.Visivel = true;
        t.Texto1.clear();
        t.Texto2.clear();
        t.Texto3.clear();
        t.Texto4.clear();
        t.Texto5.clear();
        t.FillColor = style.fillColor;
        t.LineColor = style.lineColor;
        const std::int16_t pagina = currentPage(projeto_);
        if (valido(pagina, projeto_.DadoPagina.size())) {
            t.FontColor = projeto_.DadoPagina[static_cast<std::size_t>(pagina)].FontColor;
            t.FontStyles = projeto_.DadoPagina[static_cast<std::size_t>(pagina)].FontStyles;
        }
    }
}

EditSession::PressResult EditSession::press(const GridView& view, int X, int Y, const EditStyle& style,
                                            TDateTime now) {
    PressResult resultado;
    TEstadoEditor& e = estado_;
    const std::int16_t atual = currentPage(projeto_);
    const GridPoint q = quarterPoint(view, X, Y);
    const GridPoint g = gridPoint(view, X, Y);
    reconcile();
    if (tool_ == ONULO && groupLifted_) {
        dropGroup();
        finish();
        return resultado;
    }
    // A press on an item of a selection of several lifts them all.
    if (tool_ == ONULO && !busy() && selection_.size() > 1) {
        const int o = hitIndex().objectAt(projeto_, atual, g, q);
        const int l = hitIndex().linkAt(projeto_, atual, q);
        if ((o >= 0 && selection_.hasObject(static_cast<std::size_t>(o))) ||
            (l >= 0 && selection_.hasLink(static_cast<std::size_t>(l)))) {
            liftGroup(g, view);
            return resultado;
        }
    }
    e.ObjetoEdicao.Ativo = false;
    selection_ = {};
    ++selectionKey_;
    auto& links = projeto_.DadoLink;
    auto& objetos = projeto_.DadoObjeto;

    if (isChainTool(tool_)) {
        TDadoLink& lm = e.LinkMovel;
        if (lm.PosicaoTop) {
            lm.Objeto = tool_;
            lm.PosX = lm.PosX2 = q.x;
            lm.PosY = lm.PosY2 = q.y;
            lm.Sequencia = static_cast<std::int16_t>(links.size());
            lm.Ativo = true;
            lm.PosicaoTop = false;
            open("DrawLines");
        } else if (q.x == lm.PosX && q.y == lm.PosY) {
            // A second press on the last corner ends the chain.
            if (isDrawingChain(links, lm)) endChain(links, lm.Objeto);
            tool_ = ONULO;
            lm.PosicaoTop = true;
            lm.Ativo = false;
        } else {
            TDadoLink novo;
            novo.Objeto = OLINE;
            novo.Ativo = true;
            novo.Visivel = true;
            novo.Sequencia = static_cast<std::int16_t>(links.size() + 1);
            novo.PosX = lm.PosX;
            novo.PosY = lm.PosY;
            novo.PosX2 = q.x;
            novo.PosY2 = q.y;
            aplicaEstilo(novo, style);
            novo.Pagina = atual;
            links.push_back(novo);
            if (indexReady_) index_.refreshLink(projeto_, links.size() - 1);
            lm.PosX = lm.PosX2 = q.x;
            lm.PosY = lm.PosY2 = q.y;
            lm.Sequencia = static_cast<std::int16_t>(links.size());
            lm.Ativo = true;
        }
        if (lm.Ativo) {
            aplicaEstilo(lm, style);
        }
    } else if (tool_ == ONULO) {
        TDadoLink& lm = e.LinkMovel;
        resultado.emptySpace = !busy();
        if (!lm.Ativo) {
            const int i = hitIndex().linkAt(projeto_, atual, q);
            if (i >= 0) {
                TDadoLink& l = links[static_cast<std::size_t>(i)];
                open("MoveItem");
                lm = l;
                lm.PosicaoTop = l.PosX == q.x && l.PosY == q.y;
                lm.Sequencia = static_cast<std::int16_t>(i);
                l.Ativo = false;
                resultado.emptySpace = false;
            }
        } else if (valido(lm.Sequencia, links.size()) && links[static_cast<std::size_t>(lm.Sequencia)].Pagina != atual) {
            // An end carried to another page cannot leave its segment's
            // page: it goes back where it was, as Escape puts it.
            links[static_cast<std::size_t>(lm.Sequencia)].Ativo = true;
            lm.Ativo = false;
        } else {
            moveExtremo(lm, q);
            dropSegment(links, lm);
            refreshChain(lm.Sequencia, -1);
            openKey_ = moveKey(true, lm.Sequencia);
            lm.Ativo = false;
        }

        TDadoObjeto& om = e.ObjetoMovel;
        if (!om.Ativo) {
            const int i = hitIndex().objectAt(projeto_, atual, g, q);
            if (i >= 0) {
                TDadoObjeto& o = objetos[static_cast<std::size_t>(i)];
                open("MoveItem");
                om = o;
                om.Sequencia = static_cast<std::int16_t>(i);
                followers_ = endsTouching(projeto_, o);
                o.Ativo = false;
                objectLifted_ = true;
                resultado.emptySpace = false;
            }
        } else {
            const int k = om.Sequencia;
            om.Ativo = false;
            objectLifted_ = false;
            if (valido(k, objetos.size())) {
                TDadoObjeto& o = objetos[static_cast<std::size_t>(k)];
                const int dx = g.x - o.PosX;
                const int dy = g.y - o.PosY;
                // Carried to another page, the symbol is put down there, where
                // it was seen; the lines it leaves stay on their own page.
                const bool mesmaPagina = o.Pagina == atual;
                o.Pagina = atual;
                o.PosX = g.x;
                o.PosY = g.y;
                o.Ativo = true;
                if (mesmaPagina) moveEnds(links, followers_, dx, dy);
                if (indexReady_)
                    for (const SegmentEnd& f : followers_) index_.refreshLink(projeto_, f.link);
                followers_.clear();
                if (indexReady_) index_.refreshObject(projeto_, static_cast<std::size_t>(k));
                e.ObjetoEdicao = o;
                e.ObjetoEdicao.Sequencia = static_cast<std::int16_t>(k);
                e.ObjetoEdicao.Ativo = true;
                openKey_ = moveKey(false, k);
            }
        }
    } else {
        const TProjeto antes = projeto_;
        TDadoObjeto novo = e.ObjetoMovel;
        novo.ID = 0;
        novo.Ativo = true;
        novo.Pagina = atual;
        novo.PosX = g.x;
        novo.PosY = g.y;
        novo.Tamanho = style.symbolSize;
        aplicaEstilo(novo, style);
        novo.DataInicio = now;
        novo.DataFim = now;
        objetos.push_back(novo);
        if (indexReady_) index_.refreshObject(projeto_, objetos.size() - 1);
        record("PlaceSymbol", antes, 0);
        tool_ = ONULO;
        e.ObjetoMovel.Ativo = false;
        e.ObjetoEdicao = novo;
        e.ObjetoEdicao.Sequencia = static_cast<std::int16_t>(objetos.size() - 1);
        e.ObjetoEdicao.Ativo = true;
        resultado.placed = true;
    }
    reconcile();
    finish();
    return resultado;
}

bool EditSession::move(const GridView& view, int X, int Y) {
    const std::int16_t atual = currentPage(projeto_);
    bool segue = false;
    if (groupLifted_) {
        const GridPoint g = gridPoint(view, X, Y);
        const GridPoint desejado{static_cast<std::int16_t>(g.x - groupFrom_.x),
                                 static_cast<std::int16_t>(g.y - groupFrom_.y)};
        groupOffset_ = limitOffset(projeto_, selection_, desejado, groupBounds_);
        return true;
    }
    if (estado_.LinkMovel.Ativo) {
        estado_.LinkMovel.Pagina = atual;
        moveExtremo(estado_.LinkMovel, quarterPoint(view, X, Y));
        segue = true;
    }
    if (estado_.ObjetoMovel.Ativo) {
        TDadoObjeto& om = estado_.ObjetoMovel;
        om.Pagina = atual;
        const GridPoint g = gridPoint(view, X, Y);
        om.PosX = g.x;
        om.PosY = g.y;
        segue = true;
    }
    return segue;
}

// A first Escape ends what is under way; with nothing under way it lets go
// of the selection.
void EditSession::escape() {
    const bool emCurso = busy() || tool_ != ONULO;
    settle();
    if (!emCurso) clearSelection();
}

void EditSession::settle() {
    putBack();
    endTool();
    finish();
}

void EditSession::deleteCarried() {
    auto& links = projeto_.DadoLink;
    TDadoLink& lm = estado_.LinkMovel;
    if (lm.Ativo) {
        if (isDrawingChain(links, lm)) {
            endChain(links, lm.Objeto);
        } else if (valido(lm.Sequencia, links.size())) {
            const int proximo = links[static_cast<std::size_t>(lm.Sequencia)].Sequencia;
            removeSegment(links, lm.Sequencia);
            refreshChain(lm.Sequencia, proximo);
            openText_ = "DeleteItems";
            openKey_ = 0;
        }
    }
    // A lifted symbol is not put back: it stays removed.
    if (objectLifted_ && estado_.ObjetoMovel.Ativo) {
        openText_ = "DeleteItems";
        openKey_ = 0;
    }
    if (groupLifted_) {
        removeItems(projeto_, selection_);
        indexReady_ = false;
        openText_ = "DeleteItems";
        openKey_ = 0;
        groupLifted_ = false;
        selection_ = {};
        ++selectionKey_;
        estado_.ObjetoEdicao.Ativo = false;
    }
    followers_.clear();
    endTool();
    finish();
}

void EditSession::reset() {
    indexReady_ = false;
    open_.reset();
    openKey_ = 0;
    objectLifted_ = false;
    groupLifted_ = false;
    followers_.clear();
    selection_ = {};
    ++selectionKey_;
    tool_ = ONULO;
}

void EditSession::checkSelection() {
    TDadoObjeto& sel = estado_.ObjetoEdicao;
    prune(selection_, projeto_);
    if (!sel.Ativo) {
        reconcile();
        return;
    }
    const int k = sel.Sequencia;
    if (!valido(k, projeto_.DadoObjeto.size()) || !projeto_.DadoObjeto[static_cast<std::size_t>(k)].Ativo) {
        sel.Ativo = false;
        setPrimary();
        return;
    }
    sel.Objeto = projeto_.DadoObjeto[static_cast<std::size_t>(k)].Objeto;
}

// --- Selection ---------------------------------------------------------------

void EditSession::reconcile() {
    const TDadoObjeto& p = estado_.ObjetoEdicao;
    if (p.Ativo && valido(p.Sequencia, projeto_.DadoObjeto.size())) {
        const auto k = static_cast<std::size_t>(p.Sequencia);
        if (!selection_.hasObject(k)) {
            selection_ = {};
            selection_.objetos.push_back(k);
            ++selectionKey_;
        }
    } else if (selection_.links.empty() && selection_.objetos.size() == 1) {
        // The one selected symbol was let go of beside the session.
        selection_ = {};
        ++selectionKey_;
    }
}

void EditSession::setPrimary() {
    TDadoObjeto& p = estado_.ObjetoEdicao;
    if (p.Ativo && valido(p.Sequencia, projeto_.DadoObjeto.size()) &&
        selection_.hasObject(static_cast<std::size_t>(p.Sequencia)))
        return;
    if (selection_.objetos.empty()) {
        p.Ativo = false;
        return;
    }
    const std::size_t k = selection_.objetos.back();
    p = projeto_.DadoObjeto[k];
    p.Sequencia = static_cast<std::int16_t>(k);
    p.Ativo = true;
}

const Selection& EditSession::selection() {
    prune(selection_, projeto_);
    reconcile();
    return selection_;
}

void EditSession::select(Selection s) {
    prune(s, projeto_);
    selection_ = std::move(s);
    ++selectionKey_;
    estado_.ObjetoEdicao.Ativo = false;
    setPrimary();
}

bool EditSession::toggleAt(const GridView& view, int X, int Y) {
    reconcile();
    const std::int16_t atual = currentPage(projeto_);
    const GridPoint q = quarterPoint(view, X, Y);
    const int o = hitIndex().objectAt(projeto_, atual, gridPoint(view, X, Y), q);
    if (o >= 0) {
        const auto k = static_cast<std::size_t>(o);
        selection_.toggleObject(k);
        if (selection_.hasObject(k)) {
            // The symbol just added is the one the editor and the bar act on.
            estado_.ObjetoEdicao = projeto_.DadoObjeto[k];
            estado_.ObjetoEdicao.Sequencia = static_cast<std::int16_t>(k);
            estado_.ObjetoEdicao.Ativo = true;
        }
    } else {
        const int l = hitIndex().linkAt(projeto_, atual, q);
        if (l < 0) return false;
        selection_.toggleLink(static_cast<std::size_t>(l));
    }
    ++selectionKey_;
    setPrimary();
    return true;
}

void EditSession::selectInside(const GridView& view, int X1, int Y1, int X2, int Y2, bool add) {
    const auto quarto = [&](int p, double margem) { return (p / view.zoom - margem) / view.grid * 4; };
    const QuarterBox faixa{quarto(std::min(X1, X2), view.marginX), quarto(std::min(Y1, Y2), view.marginY),
                           quarto(std::max(X1, X2), view.marginX), quarto(std::max(Y1, Y2), view.marginY)};
    Selection s = itemsInside(projeto_, currentPage(projeto_), faixa);
    if (add) {
        reconcile();
        s.merge(selection_);
    }
    select(std::move(s));
}

void EditSession::selectAll() {
    if (busy()) settle();
    select(allItems(projeto_, currentPage(projeto_)));
}

bool EditSession::nudge(const GridView& view, int dx, int dy) {
    reconcile();
    if (busy() || selection_.empty()) return false;
    const GridPoint d = limitOffset(projeto_, selection_, {static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy)},
                                    gridBounds(view));
    if (d.x == 0 && d.y == 0) return false;
    const TProjeto antes = projeto_;
    moveItems(projeto_, selection_, d);
    indexReady_ = false;
    record("MoveItem", antes, (std::uint64_t{2} << 40) | (selectionKey_ & 0xffffffffffULL));
    setPrimary();
    return true;
}

bool EditSession::deleteSelection(const char* passo) {
    reconcile();
    prune(selection_, projeto_);
    if (busy() || selection_.empty()) return false;
    const TProjeto antes = projeto_;
    removeItems(projeto_, selection_);
    indexReady_ = false;
    record(passo, antes, 0);
    clearSelection();
    return true;
}

void EditSession::liftGroup(GridPoint g, const GridView& view) {
    open("MoveItem");
    openKey_ = 0;
    groupLifted_ = true;
    groupFrom_ = g;
    groupOffset_ = {};
    groupBounds_ = gridBounds(view);
    followers_ = followersOf(projeto_, selection_);
}

void EditSession::dropGroup() {
    moveItems(projeto_, selection_, groupOffset_);
    indexReady_ = false;
    groupLifted_ = false;
    groupOffset_ = {};
    followers_.clear();
    setPrimary();
    if (estado_.ObjetoEdicao.Ativo) {
        // The copy the editor keeps follows the moved record.
        const auto k = static_cast<std::size_t>(estado_.ObjetoEdicao.Sequencia);
        estado_.ObjetoEdicao = projeto_.DadoObjeto[k];
        estado_.ObjetoEdicao.Sequencia = static_cast<std::int16_t>(k);
        estado_.ObjetoEdicao.Ativo = true;
    }
}

std::optional<std::pair<int, int>> EditSession::followOffset() const {
    const TDadoObjeto& om = estado_.ObjetoMovel;
    if (groupLifted_) return std::pair<int, int>(groupOffset_.x, groupOffset_.y);
    if (!objectLifted_ || !om.Ativo || !valido(om.Sequencia, projeto_.DadoObjeto.size())) return std::nullopt;
    const TDadoObjeto& o = projeto_.DadoObjeto[static_cast<std::size_t>(om.Sequencia)];
    if (om.Pagina != o.Pagina) return std::nullopt;  // carried off the page of its lines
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
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

}  // namespace korvanta
