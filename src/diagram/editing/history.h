// Undo and redo of project changes. Every change of the project is recorded
// as one named step holding the records it changed, before and after; the
// history keeps every step while the project is open and knows the step at
// which the project was last saved (its clean point).
#pragma once

#include "model.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvanta {

// The records of one array that a change touched, and the array's length
// before and after it.
template <class R>
struct ArrayChange {
    std::size_t sizeBefore = 0;
    std::size_t sizeAfter = 0;
    std::vector<std::pair<std::size_t, R>> before;
    std::vector<std::pair<std::size_t, R>> after;
    bool empty() const { return sizeBefore == sizeAfter && before.empty() && after.empty(); }
};

// What one edit changed in a project. Record ids belong to the project file,
// not to the edit: they are neither compared nor restored, and a record that
// comes back into an array comes back without one (the next save gives it a
// new row). The current page is the view's, not the edit's; it is ignored too.
class ProjectChange {
public:
    static ProjectChange between(const TProjeto& before, const TProjeto& after);
    // The same when the symbols also changed places: `places` gives each old
    // index of `before.DadoObjeto` its new one. The records move whole, ids
    // included, so undo and redo take them back and forth with their rows.
    static ProjectChange between(const TProjeto& before, const TProjeto& after,
                                 const std::vector<std::size_t>& places);
    bool empty() const;
    void undo(TProjeto& projeto) const;
    void redo(TProjeto& projeto) const;
    // Indices of the symbols it changed in place (there before and after).
    std::vector<std::size_t> symbolsChanged() const;
    // Each old symbol index's new one when the change moved symbols to other
    // places; empty when it moved none.
    const std::vector<std::size_t>& symbolPlaces() const { return lugares_; }

private:
    std::vector<std::size_t> lugares_;
    ArrayChange<TDadoObjeto> objetos_;
    ArrayChange<TDadoLink> links_;
    ArrayChange<TDadoDocumento> documentos_;
    ArrayChange<TDadoPagina> paginas_;
    ArrayChange<TDadoCliente> clientes_;
    ArrayChange<TDadoCronograma> cronogramas_;
    ArrayChange<TDadoUsuario> usuarios_;
};

// One step of the history. `text` is the language key of its name.
struct Command {
    std::string text;
    ProjectChange change;
    std::int16_t pageBefore = 0;
    std::int16_t pageAfter = 0;
    // Consecutive steps with the same nonzero key become one (the moves of
    // one item, the segments of one chain).
    std::uint64_t mergeKey = 0;
};

class History {
public:
    // Records the change from `before` to `after` (the project as it is now)
    // as a step named `text`; discards the steps that could be redone. Nothing
    // is recorded when the two do not differ. True when the history changed.
    bool record(const std::string& text, const TProjeto& before, const TProjeto& after,
                std::uint64_t mergeKey = 0);
    // The same for a change that also moved symbols to other places (see
    // ProjectChange::between); it is never merged with another step.
    bool record(const std::string& text, const TProjeto& before, const TProjeto& after,
                const std::vector<std::size_t>& symbolPlaces);

    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ < steps_.size(); }
    // Names of the steps that undo and redo would take; empty when none.
    std::string undoText() const;
    std::string redoText() const;
    // What undo and redo would change; null when there is no such step.
    const ProjectChange* undoChange() const { return canUndo() ? &steps_[index_ - 1].change : nullptr; }
    const ProjectChange* redoChange() const { return canRedo() ? &steps_[index_].change : nullptr; }
    // Take the project one step back or forward; false when there is none.
    bool undo(TProjeto& projeto);
    bool redo(TProjeto& projeto);

    // The project as it is now is the saved one.
    void setClean() {
        clean_ = index_;
        changed();
    }
    bool isClean() const { return clean_ == index_; }
    // The project as it is now differs from every saved state, whatever the
    // steps hold (a project brought back from a recovery copy).
    void setUnsaved() {
        clean_.reset();
        ++revision_;
        changed();
    }
    // Forgets every step: a new or newly opened project, clean.
    void clear();

    std::size_t count() const { return steps_.size(); }
    std::size_t index() const { return index_; }
    // Counts every change of the history, so a form can tell whether its
    // widgets need refreshing.
    std::uint64_t revision() const { return revision_; }
    // Called after every change of the steps, the position or the clean point.
    void setObserver(std::function<void()> observer) { observer_ = std::move(observer); }

private:
    bool push(const std::string& text, ProjectChange change, const TProjeto& before, const TProjeto& after,
              std::uint64_t mergeKey);
    void changed() const {
        if (observer_) observer_();
    }
    std::vector<Command> steps_;
    std::size_t index_ = 0;
    std::optional<std::size_t> clean_ = 0;  // none once the saved state was discarded
    std::uint64_t revision_ = 0;
    std::function<void()> observer_;
};

// The current page of a project (0 without a document).
std::int16_t currentPage(const TProjeto& projeto);

}  // namespace korvanta
