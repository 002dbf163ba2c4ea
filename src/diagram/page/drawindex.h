// Where the records of a project lie on their pages, so that drawing a part
// of a page visits only the records that may touch it.
//
// Every record is kept with a box that holds everything it draws at any
// screen zoom from 50 to 200 %: a symbol's box is measured once, with its
// captions, at 200 % and scaled down with a slack for the rounding of each
// offset, of the text widths and of the pen; a segment's box is its two end
// points widened by its head and pen. The boxes are filed in a uniform grid
// of millimetre cells per page, so a region of a page finds its records
// without walking the project.
#pragma once

#include "model.h"

#include <QRect>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace korvanta {

struct TEscala;

class DrawIndex {
public:
    DrawIndex();
    ~DrawIndex();
    DrawIndex(DrawIndex&&) noexcept;
    DrawIndex& operator=(DrawIndex&&) noexcept;

    // Brings the index in line with the project: records added, dropped or
    // changed in anything that moves what they draw, and every record of a
    // page whose grid, text font or pen changed. Unchanged records cost one
    // comparison each. A caller that knows no caption changed since the last
    // call (no edit was recorded) may leave the captions uncompared.
    void atualiza(const TProjeto& projeto, bool comparaTextos = true);

    // The records of page `pagina` that may touch `regiao` (pixels of the
    // whole page at the screen scale `escala`), each list in array order,
    // which is the order they are drawn in. Outside the screen zooms every
    // record of the page is listed.
    void consulta(const TProjeto& projeto, int pagina, const TEscala& escala, const QRect& regiao,
                  std::vector<std::uint32_t>& objetos, std::vector<std::uint32_t>& links) const;

    // Page pixels that object `i` (segment `i`) may cover at `escala`; empty
    // for a record the index does not hold. The index must be up to date.
    QRect caixaObjeto(const TProjeto& projeto, std::size_t i, const TEscala& escala) const;
    QRect caixaLink(const TProjeto& projeto, std::size_t i, const TEscala& escala) const;

private:
    struct Dados;
    std::unique_ptr<Dados> d_;
};

}  // namespace korvanta
