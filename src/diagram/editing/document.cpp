/*
 * Runs each change to the open project through one path: copy the project, let a function alter
 * it, have the history compare the two, then tell the listener. The project, the history and the
 * edit session are shared state, so the session is brought in line after an edit, an undo or a
 * reorder. Notices gather in one pending record while a batch is open and go out when the
 * outermost one closes. Operations that read the selection first put down what the pointer
 * carries, and calls meant for the session are wrapped so that their effects are found by
 * comparing state before and after.
 */
#include "document.h"

#include "clipboard.h"
#include "limites.h"
#include "routing.h"

#include <algorithm>
#include <type_traits>

namespace korvanta {

// Flags are only ever added, so a notice put together from several changes tells each of them.
DocumentNotice& DocumentNotice::operator|=(const DocumentNotice& o) {
    history |= o.history;
    records |= o.records;
    pages |= o.pages;
    tool |= o.tool;
    selection |= o.selection;
    replaced |= o.replaced;
    return *this;
}

ProjectDocument::ProjectDocument() {
    // The lambda keeps `this`, which stays valid because the document can't be copied. A record
    // made inside a batch joins that batch's notice.
    historico_.setObserver([this] { avisa({.history = true}); });
}

ProjectDocument::Batch::~Batch() {
    // The count goes down first, so an inner batch closing inside an outer one (2 to 1) stays
    // silent and only the step to 0 delivers. A batch in which nothing was flagged gives no
    // notice.
    if (--d_.lote_ > 0 || !d_.pendente_.any()) return;
    // The pending notice is emptied before the listener runs. A listener that edits the project
    // then starts a notice of its own instead of getting the old flags again.
    const DocumentNotice n = std::exchange(d_.pendente_, {});
    if (d_.ouvinte_) d_.ouvinte_(n);
}

// Merges into what is pending even when no batch is open, so both ways of delivery share one
// record. With a batch open it stops there and the batch's destructor delivers.
void ProjectDocument::avisa(const DocumentNotice& n) {
    pendente_ |= n;
    if (lote_ > 0 || !pendente_.any()) return;
    const DocumentNotice todos = std::exchange(pendente_, {});
    if (ouvinte_) ouvinte_(todos);
}

bool ProjectDocument::edit(const char* step, const std::function<void(TProjeto&)>& fn) {
    // The history's own notice and the one at the end of this method reach the listener as one.
    Batch lote(*this);
    // A whole copy, since `fn` may touch any record and the history learns what changed only by
    // comparing.
    const TProjeto antes = projeto_;
    fn(projeto_);
    // The history finds what changed once; nothing changed, nothing recorded.
    if (!historico_.record(step, antes, projeto_)) return false;
    // What the pointer carries is put down over this change, not over the
    // project as it was when it was lifted.
    if (sessao_.busy()) sessao_.rebase(*historico_.undoChange());
    // Done after the record and the rebase, so the session is matched with the project as the step
    // left it.
    sessao_.keepInLine();
    // Views of the pages need to hear only when a page record, the current page or the document
    // record differs. Moving a symbol leaves all three equal and sets `records` alone.
    const bool paginas = antes.DadoPagina != projeto_.DadoPagina || korvanta::currentPage(antes) != korvanta::currentPage(projeto_) ||
                         antes.DadoDocumento != projeto_.DadoDocumento;
    avisa({.records = true, .pages = paginas});
    return true;
}

// --- The project as a whole ------------------------------------------------

void ProjectDocument::newProject(double now, const std::string& dateFormat, std::int16_t paperSize,
                                 const TFonte& titleFont, const TFonte& textFont) {
    // Built apart and handed to `replace`, so a new project gets the same clearing of session,
    // history and drag as an opened one.
    TProjeto p;
    FnNovoProjeto(p, now, dateFormat, paperSize, titleFont, textFont);
    replace(std::move(p));
}

void ProjectDocument::replace(TProjeto projeto) {
    Batch lote(*this);
    // The drag holds an index into the old project and a copy of it. Kept, it could put that old
    // project back over the new one.
    redimensiona_.reset();
    projeto_ = std::move(projeto);
    // Nothing that followed the mouse or was selected belongs to this project.
    sessao_.reset();
    historico_.clear();
    avisa({.records = true, .pages = true, .tool = true, .selection = true, .replaced = true});
}

bool ProjectDocument::save(const std::function<bool(TProjeto&)>& write) {
    // A file gets the project as the history has it: what the pointer
    // carries goes back first, so that a lifted symbol is never saved as
    // deleted.
    Batch lote(*this);
    // Settling may record a step, so it has to come before the write for the file to contain it
    // and before `setClean` for that step to count as saved.
    settle();
    // A failed write leaves the clean point where it was, and the project still counts as
    // modified. `write` works on the project itself, so ids it gives out stay without becoming a
    // step.
    if (!write(projeto_)) return false;
    historico_.setClean();
    return true;
}

void ProjectDocument::markUnsaved() { historico_.setUnsaved(); }

// --- Pages -----------------------------------------------------------------

bool ProjectDocument::hasPage() const {
    // The index comes from the project's data and may not fit the page list, so it is checked from
    // both sides. Methods that index `DadoPagina` with the current page call this first.
    const int i = currentPageIndex();
    return !projeto_.DadoDocumento.empty() && i >= 0 && static_cast<std::size_t>(i) < projeto_.DadoPagina.size();
}

int ProjectDocument::currentPageIndex() const { return korvanta::currentPage(projeto_); }

// The pointer goes straight into `DadoPagina`, so don't hold it over a change to the number of
// pages.
const TDadoPagina* ProjectDocument::currentPage() const {
    return hasPage() ? &projeto_.DadoPagina[static_cast<std::size_t>(currentPageIndex())] : nullptr;
}

void ProjectDocument::showPage(int pagina) {
    if (projeto_.DadoDocumento.empty()) return;
    TDadoDocumento& d = projeto_.DadoDocumento[0];
    // The inner `max` keeps the upper bound from falling below 0 when there are no pages, which
    // `clamp` doesn't allow. With 3 pages, asking for page 7 gives 2 and asking for -1 gives 0.
    pagina = std::clamp(pagina, 0, std::max(0, d.Paginas - 1));
    if (pagina == d.Pagina) return;
    Batch lote(*this);
    // Must come before the page number changes, so that the group is put down while its own page
    // is still current.
    if (sessao_.groupLifted()) sessao_.settle();
    // Written directly and not through `edit`, which would make turning a page a step to undo.
    d.Pagina = static_cast<std::int16_t>(pagina);
    sessao_.clearSelection();
    avisa({.records = true, .pages = true, .selection = true});
}

// The result is whether the history found a difference; what `fn` returns isn't looked at. A
// setting already at its limit therefore records no step and gives false.
bool ProjectDocument::editPage(const char* step, const std::function<bool(TDadoPagina&)>& fn) {
    if (!hasPage()) return false;
    const auto i = static_cast<std::size_t>(currentPageIndex());
    return edit(step, [&](TProjeto& p) { fn(p.DadoPagina[i]); });
}

namespace {

// One step within a setting's limits; false when it is at the end already.
template <class T, class L>
bool passoLimitado(T& valor, int delta, const L& limite) {
    // Reckoned in `int`, so a step past the range of a narrow field is clamped before it is
    // stored. With limits 0 to 5, a value of 4 and a delta of 3 give 7, stored as 5; the same step
    // again changes nothing.
    const int novo = std::clamp(static_cast<int>(valor) + delta, static_cast<int>(limite.Minimo),
                                static_cast<int>(limite.Maximo));
    if (novo == valor) return false;
    valor = static_cast<T>(novo);
    return true;
}

}  // namespace

bool ProjectDocument::stepBorder(int dh, int dv) {
    return editPage("ChangeBorder", [&](TDadoPagina& p) {
        // The single `|` is needed: `||` would skip the vertical border whenever the horizontal
        // one had changed.
        return passoLimitado(p.PagBordaHorizontal, dh, LimiteBorda) | passoLimitado(p.PagBordaVertical, dv, LimiteBorda);
    });
}

bool ProjectDocument::resetBorder() {
    // On borders that are 0 already the page compares equal, and no step is recorded.
    return editPage("ChangeBorder", [](TDadoPagina& p) {
        p.PagBordaHorizontal = 0;
        p.PagBordaVertical = 0;
        return true;
    });
}

bool ProjectDocument::stepGrid(int delta) {
    return editPage("ChangeGrid", [&](TDadoPagina& p) { return passoLimitado(p.PagGrade, delta, LimiteGrade); });
}

bool ProjectDocument::toggleGrid() {
    return editPage("ChangeGrid", [](TDadoPagina& p) {
        p.PagUsaGrade = !p.PagUsaGrade;
        return true;
    });
}

bool ProjectDocument::stepLineWidth(int delta) {
    return editPage("ChangeLineWidth",
                    [&](TDadoPagina& p) { return passoLimitado(p.TamanhoLinha, delta, LimiteLinha); });
}

bool ProjectDocument::addPage(const TFonte& textFont) {
    Batch lote(*this);
    const bool mudou = edit("AddPage", [&](TProjeto& p) { FnNovaPagina(p, textFont); });
    // A selection belongs to the page it was made on.
    if (mudou) {
        if (sessao_.groupLifted()) sessao_.settle();
        sessao_.clearSelection();
        avisa({.selection = true});
    }
    return mudou;
}

bool ProjectDocument::removeLastPage() {
    // This also guarantees the document record that the function below takes without asking.
    if (projeto_.DadoDocumento.empty() || projeto_.DadoDocumento[0].Paginas <= PaginasMinimo) return false;
    Batch lote(*this);
    const int antes = currentPageIndex();
    // The drawings of the last page stay in the project, out of sight until
    // a page takes its place again.
    const bool mudou = edit("RemovePage", [](TProjeto& p) {
        TDadoDocumento& d = p.DadoDocumento[0];
        --d.Paginas;
        // The current page must stay below the count. With 3 pages and page 2 showing, the count
        // becomes 2 and the current page 1.
        if (d.Pagina >= d.Paginas) d.Pagina = static_cast<std::int16_t>(d.Paginas - 1);
        // The page records are cut to the same number as the count.
        p.DadoPagina.resize(static_cast<std::size_t>(d.Paginas));
    });
    // The selection is dropped only when the page on view was the one removed. Seen from page 0 of
    // 3, the current index stays and so does the selection.
    if (mudou && currentPageIndex() != antes) {
        if (sessao_.groupLifted()) sessao_.settle();
        sessao_.clearSelection();
        avisa({.selection = true});
    }
    return mudou;
}

bool ProjectDocument::toggleOrientation() {
    return editPage("ChangeOrientation", [](TDadoPagina& p) {
        p.PagOrientacao = !p.PagOrientacao;
        return true;
    });
}

bool ProjectDocument::setPage(const TDadoPagina& pagina, const char* step) {
    return editPage(step, [&](TDadoPagina& p) {
        p = pagina;
        return true;
    });
}

bool ProjectDocument::setTextFont(const TFonte& font) {
    if (!hasPage()) return false;
    const auto i = static_cast<std::size_t>(currentPageIndex());
    // Kept as an index, with -1 for none, because the change is made through the project `edit`
    // passes in and not through the read-only pointer.
    const int selecionado = selectedSymbol() ? static_cast<int>(selectedSymbol() - projeto_.DadoObjeto.data()) : -1;
    return edit("ChangeFont", [&](TProjeto& p) {
        TDadoPagina& pg = p.DadoPagina[i];
        pg.FontSize = font.Tamanho;
        pg.FontName = font.Nome;
        pg.FontColor = font.Cor;
        pg.FontStyles = font.Estilos;
        // Page and symbol change within one edit, so a single undo brings both back. `Valor` is
        // where the symbol takes the font size.
        if (selecionado >= 0) {
            TDadoObjeto& o = p.DadoObjeto[static_cast<std::size_t>(selecionado)];
            o.Valor = font.Tamanho;
            o.FontColor = font.Cor;
            o.FontStyles = font.Estilos;
        }
    });
}

// --- Document records --------------------------------------------------------

bool ProjectDocument::setSettings(const TDadoDocumento& documento, const TDadoPagina& pagina) {
    if (!hasPage()) return false;
    // Read before the document record is replaced, so `pagina` goes to the page that was current
    // when the call was made, even if `documento` names another.
    const auto i = static_cast<std::size_t>(currentPageIndex());
    return edit("ChangeSettings", [&](TProjeto& p) {
        p.DadoDocumento[0] = documento;
        p.DadoPagina[i] = pagina;
    });
}

bool ProjectDocument::setCustomer(const TDadoCliente& cliente) {
    return edit("ChangeSettings", [&](TProjeto& p) {
        // A project may have no customer record yet. Making it inside the edit lets undo take it
        // away again.
        if (p.DadoCliente.empty()) p.DadoCliente.resize(1);
        p.DadoCliente[0] = cliente;
    });
}

bool ProjectDocument::setTitleFont(const TFonte& font) {
    if (projeto_.DadoDocumento.empty()) return false;
    return edit("ChangeFont", [&](TProjeto& p) {
        TDadoDocumento& d = p.DadoDocumento[0];
        d.TituloFontName = font.Nome;
        d.TituloFontSize = font.Tamanho;
        d.TituloFontColor = font.Cor;
        d.TituloFontStyles = font.Estilos;
    });
}

// --- Symbols -------------------------------------------------------------------

const TDadoObjeto* ProjectDocument::selectedSymbol() const {
    // The cast is there because the lookup takes a project it could change; the result is handed
    // on as const, so callers still have to go through an edit.
    return FnObjetoSelecionado(const_cast<TProjeto&>(projeto_), sessao_.state());
}

namespace {

// Turns the selected symbol into an index and edits the record at that place. Gives false with no
// selection, and also when `f` leaves the record as it was, such as choosing the colour it already
// has.
template <class F>
bool editaSelecionado(ProjectDocument& d, const char* step, F&& f) {
    const TDadoObjeto* o = d.selectedSymbol();
    if (!o) return false;
    const auto i = static_cast<std::size_t>(o - d.project().DadoObjeto.data());
    return d.edit(step, [&](TProjeto& p) { f(p.DadoObjeto[i]); });
}

}  // namespace

bool ProjectDocument::setSymbolSize(std::int16_t size) {
    // The symbol placed next takes it too.
    sessao_.setTemplateSize(size);
    const TDadoObjeto* o = selectedSymbol();
    // False here speaks only of the project: the size for the next symbol has been set by now.
    if (!o) return false;
    const auto i = static_cast<std::size_t>(o - projeto_.DadoObjeto.data());
    const GridBounds limite = limites();
    return edit("ChangeSymbolSize", [&](TProjeto& p) { resizeSymbol(p, i, size, limite); });
}

bool ProjectDocument::setFillColor(TColor color) {
    return editaSelecionado(*this, "ChangeColor", [&](TDadoObjeto& o) { o.FillColor = color; });
}

bool ProjectDocument::setLineColor(TColor color) {
    return editaSelecionado(*this, "ChangeColor", [&](TDadoObjeto& o) { o.LineColor = color; });
}

bool ProjectDocument::editSymbol(std::size_t index, const TDadoObjeto& after) {
    if (index >= projeto_.DadoObjeto.size()) return false;
    Batch lote(*this);
    const bool mudou = edit("EditSymbol", [&](TProjeto& p) { p.DadoObjeto[index] = after; });
    sessao_.releasePrimary();
    // Sent even when the record came out equal, because the session's hold on the symbol was
    // released just before. The return value still tells only whether a step was recorded.
    avisa({.records = true, .selection = true});
    return mudou;
}

bool ProjectDocument::editCaption(std::size_t index, const std::string& text) {
    if (index >= projeto_.DadoObjeto.size()) return false;
    Batch lote(*this);
    return edit("EditCaption", [&](TProjeto& p) { p.DadoObjeto[index].Texto1 = text; });
}

// --- Resizing by a handle -----------------------------------------------------------

bool ProjectDocument::beginResize(std::size_t index) {
    // A drag can't start while the session carries something, since both would be changing the
    // project at once, nor on a record that is no longer active.
    if (sessao_.busy() || index >= projeto_.DadoObjeto.size() || !projeto_.DadoObjeto[index].Ativo) return false;
    // Each drag has a key of its own, apart from the keys of moves.
    redimensiona_ = Redimensionamento{index, projeto_, (std::uint64_t{1} << 48) | ++gestos_, historico_.revision()};
    return true;
}

bool ProjectDocument::redimensionando() {
    // Any other change since the last size shown ends the drag, so that
    // going back to the start never drops it.
    if (redimensiona_ && (historico_.revision() != redimensiona_->revisao || sessao_.busy())) redimensiona_.reset();
    return redimensiona_.has_value();
}

bool ProjectDocument::resizeTo(std::int16_t size) {
    if (!redimensionando()) return false;
    // Each size is worked out from the project as it was before the drag, not from the last size
    // shown. Chains laid again on the way leave no trace, and going back to the first size gives
    // the first project exactly.
    TProjeto alvo = redimensiona_->inicio;
    resizeSymbol(alvo, redimensiona_->indice, LimiteSimbolo.limita(size), limites());
    // Pointer moves that end on the same size record nothing.
    if (alvo == projeto_) return false;
    aplicaTamanho(std::move(alvo));
    return true;
}

void ProjectDocument::cancelResize() {
    if (!redimensionando()) return;
    // Recorded under the same key, the way back merges with the sizes shown
    // into no change, and the step is gone.
    if (projeto_ != redimensiona_->inicio) aplicaTamanho(redimensiona_->inicio);
    // Last, because `aplicaTamanho` still takes the key from the drag.
    redimensiona_.reset();
}

void ProjectDocument::aplicaTamanho(TProjeto alvo) {
    Batch lote(*this);
    // Moves the new project in and the shown one out in one go, which leaves the history both
    // sides to compare.
    const TProjeto antes = std::exchange(projeto_, std::move(alvo));
    // The shared key joins the sizes of one drag. Going from size 3 to 4 and then to 5 leaves one
    // step from 3 to 5, and undo returns to 3. The key of the first drag is 2^48 + 1 and of the
    // next 2^48 + 2, so two drags never join.
    historico_.record("ResizeSymbol", antes, projeto_, redimensiona_->chave);
    // Must follow the record. With the older revision kept, `redimensionando` would take this very
    // size for a change from elsewhere and end the drag.
    redimensiona_->revisao = historico_.revision();
    // The copy of the selected symbol that the object editor keeps follows it.
    sessao_.keepInLine();
    avisa({.records = true});
}

std::optional<std::size_t> ProjectDocument::resizing() const {
    return redimensiona_ ? std::optional(redimensiona_->indice) : std::nullopt;
}

// --- Clipboard -------------------------------------------------------------------

bool ProjectDocument::paste(const ItemSet& items, std::optional<GridPoint> at, const GridBounds& bounds,
                            const char* step) {
    if (!hasPage() || items.empty()) return false;
    Batch lote(*this);
    // Anything carried is put down as its own step first, so undoing the paste takes back only the
    // copies.
    sessao_.settle();
    Selection novos;
    const auto pagina = static_cast<std::int16_t>(currentPageIndex());
    const bool mudou = edit(step, [&](TProjeto& p) { novos = pasteItems(p, items, pagina, at, bounds); });
    // The new records exist only once the edit is done, so they are selected after it.
    sessao_.select(std::move(novos));
    avisa({.tool = true, .selection = true});
    return mudou;
}

// --- Arrange ---------------------------------------------------------------------

GridBounds ProjectDocument::limites() const { return limites_ ? limites_() : gridBounds(GridView{}); }

bool ProjectDocument::setRouting(Routing r) {
    if (!hasPage()) return false;
    Batch lote(*this);
    // Comes before the selection is read, because putting something down can change both the
    // selection and the records it points to.
    settle();
    Selection s = selection();
    if (s.links.empty()) return false;
    const GridBounds limite = limites();
    // The segments laid so far, over all chains. It serves to skip chains already done and then to
    // build the new selection.
    std::vector<std::size_t> cadeias;
    const bool mudou = edit("ChangeRouting", [&](TProjeto& p) {
        for (std::size_t l : s.links) {
            // A segment of a chain laid already comes again among its new ones.
            if (std::find(cadeias.begin(), cadeias.end(), l) != cadeias.end() || l >= p.DadoLink.size()) continue;
            GluedChain c;
            setChainRouting(p, l, r, limite, &c);
            cadeias.insert(cadeias.end(), c.segments.begin(), c.segments.end());
        }
    });
    // The chains stay selected, with the segments routing gave them.
    s.links.clear();
    for (std::size_t l : cadeias)
        if (l < projeto_.DadoLink.size() && projeto_.DadoLink[l].Ativo) s.links.push_back(l);
    // `unique` drops only equal neighbours, so the indices have to be sorted first.
    std::sort(s.links.begin(), s.links.end());
    s.links.erase(std::unique(s.links.begin(), s.links.end()), s.links.end());
    sessao_.select(std::move(s));
    avisa({.selection = true});
    return mudou;
}

std::optional<Routing> ProjectDocument::selectedRouting() const {
    // Each chain's last segment, found by walking its joins forward; a walk
    // stops where an earlier one has been, so a long selection costs one
    // look at each segment.
    const auto& links = projeto_.DadoLink;
    // One mark for each segment: -1 not seen, 0 straight, 1 right-angled, 2 on the present walk.
    // With a chain 3, 5, 8 and both 3 and 5 selected, the walk from 3 marks all three, and the one
    // from 5 ends at its first look.
    std::vector<std::int8_t> estilo(links.size(), -1);
    std::optional<Routing> r;
    std::vector<std::size_t> caminho;
    for (std::size_t l : selection().links) {
        caminho.clear();
        std::size_t k = l;
        std::int8_t achado = -1;
        for (;;) {
            if (estilo[k] >= 0) {
                achado = estilo[k];
                break;
            }
            estilo[k] = 2;  // on the way: a loop ends here
            caminho.push_back(k);
            const TDadoLink& a = links[k];
            const int n = a.Sequencia;
            // The chain ends at a segment with no next one, one that names itself, or one whose
            // next is out of range, inactive or doesn't start where this one stops. The test for a
            // negative comes first, as the cast would make it a huge index.
            if (n < 0 || static_cast<std::size_t>(n) >= links.size() || static_cast<std::size_t>(n) == k ||
                !links[static_cast<std::size_t>(n)].Ativo || links[static_cast<std::size_t>(n)].PosX != a.PosX2 ||
                links[static_cast<std::size_t>(n)].PosY != a.PosY2) {
                achado = isRightAngled(projeto_, {k}) ? 1 : 0;
                break;
            }
            k = static_cast<std::size_t>(n);
        }
        // The walk met its own marks, so the chain is a loop without a last segment. It counts as
        // straight.
        if (achado == 2) achado = 0;
        for (std::size_t c : caminho) estilo[c] = achado;
        const Routing esta = achado == 1 ? Routing::RightAngles : Routing::Straight;
        // One chain of the other style settles the answer, and the rest needn't be walked.
        if (r && *r != esta) return std::nullopt;
        r = esta;
    }
    return r;
}

bool ProjectDocument::arranja(const char* step, const std::function<bool(TProjeto&, const Selection&)>& fn) {
    if (!hasPage()) return false;
    Batch lote(*this);
    settle();
    // A copy, so the function works on a fixed set while `edit` brings the session in line.
    const Selection s = selection();
    const GridBounds limite = limites();
    return edit(step, [&](TProjeto& p) {
        // Gathered before the symbols move, while the chains still meet them. Laying them again
        // inside the same edit makes one undo restore symbols and chains together.
        std::vector<GluedChain> cadeias = rightAngledChainsOf(p, s.objetos);
        fn(p, s);
        rerouteAll(p, cadeias, limite);
    });
}

bool ProjectDocument::align(Alignment a) {
    return arranja("AlignItems", [a](TProjeto& p, const Selection& s) { return alignSymbols(p, s, a); });
}

bool ProjectDocument::distribute(Axis axis) {
    return arranja("DistributeItems", [axis](TProjeto& p, const Selection& s) { return distributeSymbols(p, s, axis); });
}

bool ProjectDocument::bringToFront() { return reordena("BringItemsToFront", true); }

bool ProjectDocument::sendToBack() { return reordena("SendItemsToBack", false); }

bool ProjectDocument::reordena(const char* step, bool frente) {
    if (!hasPage()) return false;
    Batch lote(*this);
    settle();
    Selection s = selection();
    // This method doesn't use `edit`, because the history must also be given where each symbol
    // went. The copy, the record and the notice are therefore made here.
    const TProjeto antes = projeto_;
    std::vector<std::size_t> lugares;
    if (!(frente ? korvanta::bringToFront(projeto_, s, &lugares) : korvanta::sendToBack(projeto_, s, &lugares)))
        return false;
    historico_.record(step, antes, projeto_, lugares);
    // `lugares` holds the new index of each symbol by its old one. Bringing the first of three to
    // the front gives {2, 0, 1}, and a selection of symbol 0 becomes symbol 2.
    sessao_.followPlaces(lugares);
    avisa({.records = true, .selection = true});
    return true;
}

// --- History -------------------------------------------------------------------

std::vector<std::pair<std::size_t, TDadoObjeto>> ProjectDocument::undo() { return passo(true); }

std::vector<std::pair<std::size_t, TDadoObjeto>> ProjectDocument::redo() { return passo(false); }

std::vector<std::pair<std::size_t, TDadoObjeto>> ProjectDocument::passo(bool desfazer) {
    Batch lote(*this);
    // What is carried or drawn is finished first, so it is the step undone.
    sessao_.settle();
    endResize();
    std::vector<std::pair<std::size_t, TDadoObjeto>> antes;
    std::vector<std::size_t> lugares;  // where the symbols go, by their index now
    // The step has to be read before it is undone or redone, since that moves the history's
    // position on to another one.
    if (const ProjectChange* c = desfazer ? historico_.undoChange() : historico_.redoChange()) {
        // Taken from the project as it stands, before the step. Indices past the end are symbols
        // that don't exist yet, so they have no earlier state to return.
        for (std::size_t i : c->symbolsChanged())
            if (i < projeto_.DadoObjeto.size()) antes.emplace_back(i, projeto_.DadoObjeto[i]);
        lugares = c->symbolPlaces();
        if (desfazer) {
            // The step stores places in the forward direction, and undo needs the way back. From
            // {2, 0, 1} this makes {1, 2, 0}: the symbol now at 2 returns to 0.
            std::vector<std::size_t> inversa(lugares.size());
            for (std::size_t i = 0; i < lugares.size(); ++i)
                if (lugares[i] < inversa.size()) inversa[lugares[i]] = i;
            lugares = std::move(inversa);
        }
    }
    const bool feito = desfazer ? historico_.undo(projeto_) : historico_.redo(projeto_);
    if (!feito) return {};
    // A step that moved no symbols has no places. The map is used only when it covers the whole
    // symbol list, and before `keepInLine`, so that the session already points at the right
    // records.
    if (!lugares.empty() && lugares.size() == projeto_.DadoObjeto.size()) sessao_.followPlaces(lugares);
    sessao_.keepInLine();
    // A step can hold a change of any kind, so everything but `replaced` is told.
    avisa({.records = true, .pages = true, .tool = true, .selection = true});
    return antes;
}

// --- Pointer and keys ------------------------------------------------------------

template <class F>
auto ProjectDocument::pelaSessao(F&& f) {
    Batch lote(*this);
    // Tool, carrying, revision and selection are noted before the call and compared after it, so
    // the session's methods needn't report what they changed.
    const TObjeto ferramenta = sessao_.tool();
    const bool ocupado = sessao_.busy();
    const std::uint64_t revisao = historico_.revision();
    const Selection antes = sessao_.selection();
    // A recorded step or a lift or drop changes what the page shows; what
    // merely follows the pointer does not.
    const auto avisaMudancas = [&] {
        const bool pagina = historico_.revision() != revisao || sessao_.busy() != ocupado;
        avisa({.records = pagina,
               .tool = sessao_.tool() != ferramenta,
               .selection = pagina || !(sessao_.selection() == antes)});
    };
    // A call that returns something has its result held until the notice is made; a void call has
    // nothing to hold, so the two need separate branches.
    if constexpr (std::is_void_v<decltype(f())>) {
        f();
        avisaMudancas();
    } else {
        auto r = f();
        avisaMudancas();
        return r;
    }
}

void ProjectDocument::chooseTool(TObjeto tool, const EditStyle& style) {
    pelaSessao([&] { sessao_.chooseTool(tool, style); });
}

void ProjectDocument::usePointer() {
    pelaSessao([&] { sessao_.usePointer(); });
}

void ProjectDocument::lockTool(bool on) {
    // A lock counts only with a tool chosen: asking for one with `ONULO` equals not locked and
    // ends here. The notice is given by hand, because `pelaSessao` compares the tool but not its
    // lock.
    if (sessao_.locked() == (on && sessao_.tool() != ONULO)) return;
    sessao_.lockTool(on);
    avisa({.tool = true});
}

EditSession::PressResult ProjectDocument::press(const GridView& view, int X, int Y, const EditStyle& style,
                                                TDateTime now) {
    return pelaSessao([&] { return sessao_.press(view, X, Y, style, now); });
}

void ProjectDocument::escape() {
    pelaSessao([&] { sessao_.escape(); });
}

void ProjectDocument::deleteItems(const char* step) {
    pelaSessao([&] {
        // `busy` is asked first, so Delete with something on the pointer never reaches the rest of
        // the selection's own path.
        if (sessao_.busy()) sessao_.deleteCarried();
        else if (!sessao_.deleteSelection(step)) sessao_.escape();
    });
}

// Unlike a direct `sessao_.settle()`, this compares before and after and tells the listener.
// Methods that call the session directly give their own notice.
void ProjectDocument::settle() {
    pelaSessao([&] { sessao_.settle(); });
}

bool ProjectDocument::toggleAt(const GridView& view, int X, int Y) {
    return pelaSessao([&] { return sessao_.toggleAt(view, X, Y); });
}

void ProjectDocument::selectInside(const GridView& view, int X1, int Y1, int X2, int Y2, bool add) {
    pelaSessao([&] { sessao_.selectInside(view, X1, Y1, X2, Y2, add); });
}

void ProjectDocument::selectAll() {
    pelaSessao([&] { sessao_.selectAll(); });
}

void ProjectDocument::select(Selection s) {
    pelaSessao([&] { sessao_.select(std::move(s)); });
}

bool ProjectDocument::nudge(const GridView& view, int dx, int dy) {
    return pelaSessao([&] { return sessao_.nudge(view, dx, dy); });
}

bool ProjectDocument::startDrag(const GridView& view, int X, int Y) {
    return pelaSessao([&] { return sessao_.startDrag(view, X, Y); });
}

bool ProjectDocument::release(const GridView& view, int X, int Y, bool dragged) {
    if (!dragged) return false;
    return pelaSessao([&] { return sessao_.release(view, X, Y); });
}

}  // namespace korvanta
