// Where the pointer finds things: an R-tree of the symbols' centres and the
// segments' end points, keyed by page, so a press looks at the few records
// at that point instead of walking the whole project. It answers what the
// walk in index order answers: the lowest active record of the page there.
#pragma once

#include "gridview.h"
#include "model.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace korvanta {

class HitIndex {
public:
    HitIndex();
    ~HitIndex();
    HitIndex(HitIndex&&) noexcept;
    HitIndex& operator=(HitIndex&&) noexcept;

    // Indexes every record of the project.
    void rebuild(const TProjeto& projeto);
    // Brings one record's entries in line with the project.
    void refreshObject(const TProjeto& projeto, std::size_t i);
    void refreshLink(const TProjeto& projeto, std::size_t i);

    // The lowest active symbol of page `pagina` under a pointer whose
    // nearest grid point is `g` and nearest quarter point `q`, -1 if none: a
    // symbol on the grid is there when it is centred on `g`; one nudged off
    // the grid, when its centre lies within half a grid step of `q` along
    // both axes.
    int objectAt(const TProjeto& projeto, std::int16_t pagina, GridPoint g, GridPoint q) const;
    // The lowest active segment of page `pagina` that starts or ends at
    // `q`, -1 if none.
    int linkAt(const TProjeto& projeto, std::int16_t pagina, GridPoint q) const;

    // How many records of each array the index holds.
    std::size_t objectCount() const { return objetos_.size(); }
    std::size_t linkCount() const { return links_.size(); }

private:
    struct Chave {
        std::int16_t pagina = 0, x = 0, y = 0;
        bool operator==(const Chave&) const = default;
    };
    struct Arvores;  // the R-trees, kept out of the header

    std::unique_ptr<Arvores> arvores_;
    std::vector<Chave> objetos_;
    std::vector<std::pair<Chave, Chave>> links_;
};

}  // namespace korvanta
