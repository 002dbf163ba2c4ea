/*
 * Works out what an edit changed by comparing the project's arrays slot by slot, and keeps the
 * differences as a row of steps that can be taken back and applied again. record builds a
 * ProjectChange from two whole projects, then adds it as a new step or folds it into the last one.
 * Steps below index_ are applied to the project and those from index_ on can be redone, so undo
 * and redo move index_ by one and write the stored records. Records are stored by index, which is
 * why the steps are taken strictly in order.
 */
#include "history.h"

#include <algorithm>

namespace korvanta {

namespace {

// Equal apart from the id (and, for the document, the current page).
template <class R>
bool igual(const R& a, const R& b) {
    // With equal ids the records are compared directly, which saves a copy; otherwise a copy
    // borrows the other's id so that only the rest can differ.
    if (a.ID == b.ID) return a == b;
    R c = a;
    c.ID = b.ID;
    return c == b;
}

// For documents this overload is preferred to the template. It has to stay declared above
// diferenca, or turning the page would count as an edit.
bool igual(const TDadoDocumento& a, const TDadoDocumento& b) {
    if (a.ID == b.ID && a.Pagina == b.Pagina) return a == b;
    TDadoDocumento c = a;
    c.ID = b.ID;
    c.Pagina = b.Pagina;
    return c == b;
}

template <class R>
ArrayChange<R> diferenca(const std::vector<R>& antes, const std::vector<R>& depois) {
    // Going from three records to two with slot 1 altered, before holds slots 1 and 2 and after
    // holds slot 1. Slots are compared by position, so removing a record from the middle also
    // records the later ones that shift down.
    ArrayChange<R> m;
    m.sizeBefore = antes.size();
    m.sizeAfter = depois.size();
    const std::size_t n = std::max(antes.size(), depois.size());
    for (std::size_t i = 0; i < n; ++i) {
        const bool emAntes = i < antes.size(), emDepois = i < depois.size();
        if (emAntes && emDepois && igual(antes[i], depois[i])) continue;
        if (emAntes) m.before.emplace_back(i, antes[i]);
        if (emDepois) m.after.emplace_back(i, depois[i]);
    }
    return m;
}

// Brings the array to `tamanho` and writes `registros` into it. A record
// that stays keeps its id; one that comes back has none.
// An array whose length the change kept keeps its own length, so a change
// can also be carried onto a project that differs elsewhere (see
// EditSession::rebase).
template <class R>
void aplica(std::vector<R>& arr, bool redimensiona, std::size_t tamanho,
            const std::vector<std::pair<std::size_t, R>>& registros) {
    // The old length is read before resizing, since it tells slots that had a record, and so an id
    // to keep, from slots just added, which get id 0.
    const std::size_t antigo = arr.size();
    if (redimensiona) arr.resize(tamanho);
    for (const auto& [i, r] : registros) {
        // An array that kept its own length may be shorter than the one the change was made on;
        // records past its end are dropped.
        if (i >= arr.size()) continue;
        const std::int32_t id = i < antigo ? arr[i].ID : 0;
        arr[i] = r;
        arr[i].ID = id;
    }
}

template <class R>
void desfaz(const ArrayChange<R>& m, std::vector<R>& arr) {
    aplica(arr, m.sizeBefore != m.sizeAfter, m.sizeBefore, m.before);
}

template <class R>
void refaz(const ArrayChange<R>& m, std::vector<R>& arr) {
    aplica(arr, m.sizeBefore != m.sizeAfter, m.sizeAfter, m.after);
}

// The records at their new places: `lugares` gives each old index its new one.
template <class R>
void reordena(std::vector<R>& arr, const std::vector<std::size_t>& lugares, bool inversa) {
    // This also covers a change that moved nothing: its empty list does not match a filled array,
    // so the array stays as it is. The places must otherwise be a permutation, because the records
    // are moved out of their slots.
    if (lugares.size() != arr.size()) return;
    std::vector<R> novos(arr.size());
    for (std::size_t i = 0; i < arr.size(); ++i) {
        // With places 2, 0, 1 the symbols A, B, C become B, C, A; the inverse reads slot 2 first
        // and gives A, B, C again.
        if (inversa) novos[i] = std::move(arr[lugares[i]]);
        else novos[lugares[i]] = std::move(arr[i]);
    }
    arr = std::move(novos);
}

void definePagina(TProjeto& projeto, std::int16_t pagina) {
    if (projeto.DadoDocumento.empty()) return;
    TDadoDocumento& d = projeto.DadoDocumento[0];
    // The page is held to the pages the document has now: page 5 of a three-page document becomes
    // 2, and a count of zero gives page 0.
    const int ultima = std::max(0, static_cast<int>(d.Paginas) - 1);
    d.Pagina = static_cast<std::int16_t>(std::clamp<int>(pagina, 0, ultima));
}

}  // namespace

std::int16_t currentPage(const TProjeto& projeto) {
    return projeto.DadoDocumento.empty() ? std::int16_t{0} : projeto.DadoDocumento[0].Pagina;
}

ProjectChange ProjectChange::between(const TProjeto& before, const TProjeto& after) {
    ProjectChange c;
    c.objetos_ = diferenca(before.DadoObjeto, after.DadoObjeto);
    c.links_ = diferenca(before.DadoLink, after.DadoLink);
    c.documentos_ = diferenca(before.DadoDocumento, after.DadoDocumento);
    c.paginas_ = diferenca(before.DadoPagina, after.DadoPagina);
    c.clientes_ = diferenca(before.DadoCliente, after.DadoCliente);
    c.cronogramas_ = diferenca(before.DadoCronograma, after.DadoCronograma);
    c.usuarios_ = diferenca(before.DadoUsuario, after.DadoUsuario);
    return c;
}

ProjectChange ProjectChange::between(const TProjeto& before, const TProjeto& after,
                                    const std::vector<std::size_t>& places) {
    // The old symbols are moved to their new places before comparing, so a symbol that only moved
    // leaves no record. The indices in objetos_ therefore count in the new order.
    std::vector<TDadoObjeto> movidos = before.DadoObjeto;
    reordena(movidos, places, false);
    ProjectChange c = between(before, after);
    c.objetos_ = diferenca(movidos, after.DadoObjeto);
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i] != i) {
            // The places are kept only if some symbol really moved, so that empty() can still
            // report a change that did nothing.
            c.lugares_ = places;
            break;
        }
    return c;
}

bool ProjectChange::empty() const {
    return lugares_.empty() && objetos_.empty() && links_.empty() && documentos_.empty() && paginas_.empty() &&
           clientes_.empty() && cronogramas_.empty() && usuarios_.empty();
}

// The symbol records go in first, as their indices count in the new order, and only then do the
// symbols move back. redo runs these two steps the other way round.
void ProjectChange::undo(TProjeto& p) const {
    desfaz(objetos_, p.DadoObjeto);
    reordena(p.DadoObjeto, lugares_, true);
    desfaz(links_, p.DadoLink);
    desfaz(documentos_, p.DadoDocumento);
    desfaz(paginas_, p.DadoPagina);
    desfaz(clientes_, p.DadoCliente);
    desfaz(cronogramas_, p.DadoCronograma);
    desfaz(usuarios_, p.DadoUsuario);
}

void ProjectChange::redo(TProjeto& p) const {
    reordena(p.DadoObjeto, lugares_, false);
    refaz(objetos_, p.DadoObjeto);
    refaz(links_, p.DadoLink);
    refaz(documentos_, p.DadoDocumento);
    refaz(paginas_, p.DadoPagina);
    refaz(clientes_, p.DadoCliente);
    refaz(cronogramas_, p.DadoCronograma);
    refaz(usuarios_, p.DadoUsuario);
}

bool History::record(const std::string& text, const TProjeto& before, const TProjeto& after,
                     std::uint64_t mergeKey) {
    ProjectChange change = ProjectChange::between(before, after);
    // Leaving before the steps are cut means that an edit without effect does not lose the steps
    // that could be redone.
    if (change.empty()) return false;
    steps_.resize(index_);
    // The saved state lay among the steps just discarded and cannot be reached again: saved at 3,
    // undone to 1, then edited.
    if (clean_ && *clean_ > index_) clean_.reset();
    // A step that ends at the saved state is not merged into, because index_ would stay equal to
    // clean_ and the altered project would count as saved.
    if (mergeKey != 0 && index_ > 0 && steps_.back().mergeKey == mergeKey && clean_ != index_) {
        // One step from the state before the previous step to now.
        Command& topo = steps_.back();
        // Undoing the last step on a copy of before gives the state where the merged step starts;
        // its pageBefore stays valid for the same reason.
        TProjeto inicio = before;
        topo.change.undo(inicio);
        topo.change = ProjectChange::between(inicio, after);
        topo.pageAfter = currentPage(after);
        // The merged edits can cancel out, as when an item is moved and then moved back. The step
        // then goes, and index_ may land on the clean point again.
        if (topo.change.empty()) {
            steps_.pop_back();
            --index_;
        }
        ++revision_;
        changed();
        return true;
    }
    return push(text, std::move(change), before, after, mergeKey);
}

bool History::record(const std::string& text, const TProjeto& before, const TProjeto& after,
                     const std::vector<std::size_t>& symbolPlaces) {
    ProjectChange change = ProjectChange::between(before, after, symbolPlaces);
    if (change.empty()) return false;
    steps_.resize(index_);
    if (clean_ && *clean_ > index_) clean_.reset();
    // Key 0 also keeps the next step from being merged into this one, which would lose the symbol
    // places.
    return push(text, std::move(change), before, after, 0);
}

bool History::push(const std::string& text, ProjectChange change, const TProjeto& before, const TProjeto& after,
                   std::uint64_t mergeKey) {
    steps_.push_back({text, std::move(change), currentPage(before), currentPage(after), mergeKey});
    ++index_;
    ++revision_;
    changed();
    return true;
}

std::vector<std::size_t> ProjectChange::symbolsChanged() const {
    std::vector<std::size_t> r;
    // A record beyond the new length was removed, not changed in place.
    for (const auto& [i, record] : objetos_.before)
        if (i < objetos_.sizeAfter) r.push_back(i);
    // A symbol that changed places changed both the place it left and the
    // one it took.
    for (std::size_t i = 0; i < lugares_.size(); ++i)
        if (lugares_[i] != i) r.push_back(i);
    // unique drops only neighbouring duplicates, so the indices are sorted first.
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

std::string History::undoText() const { return canUndo() ? steps_[index_ - 1].text : std::string(); }

std::string History::redoText() const { return canRedo() ? steps_[index_].text : std::string(); }

bool History::undo(TProjeto& projeto) {
    if (!canUndo()) return false;
    // index_ goes down first, so at index 3 step 2 is undone, and it remains in the list for redo.
    const Command& c = steps_[--index_];
    c.change.undo(projeto);
    // The page is set after the change, because undoing may alter the page count it is held to.
    definePagina(projeto, c.pageBefore);
    ++revision_;
    changed();
    return true;
}

bool History::redo(TProjeto& projeto) {
    if (!canRedo()) return false;
    const Command& c = steps_[index_++];
    c.change.redo(projeto);
    definePagina(projeto, c.pageAfter);
    ++revision_;
    changed();
    return true;
}

void History::clear() {
    steps_.clear();
    index_ = 0;
    // Clean point and position are both 0, so the project counts as saved. The revision counts on
    // instead of restarting, so a form that remembers an earlier value sees a difference.
    clean_ = 0;
    ++revision_;
    changed();
}

}  // namespace korvanta
