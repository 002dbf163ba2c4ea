/*
 * Answers pointer hits from two R-trees, one of symbol centres and one of segment ends, whose
 * points carry the page as a coordinate. A full build or a refresh of one record copies positions
 * out of the project and also keeps them in plain vectors, because taking an entry out of a tree
 * needs its old point. Queries read the active flag from the project itself, so switching a record
 * on or off needs no refresh, while a new position or page must be refreshed before the next
 * query.
 */
#include "hitindex.h"

// The R-tree still includes a header Boost has since moved.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

namespace korvanta {

namespace bgi = boost::geometry::index;

namespace {

using Ponto = boost::geometry::model::point<int, 3, boost::geometry::cs::cartesian>;
using Entrada = std::pair<Ponto, std::uint32_t>;
using Arvore = bgi::rtree<Entrada, bgi::rstar<16>>;

// The page is the first coordinate, so a query whose corners share a page cannot reach records of
// another.
template <class C>
Ponto ponto(const C& c) {
    return Ponto(c.pagina, c.x, c.y);
}

}  // namespace

struct HitIndex::Arvores {
    Arvore objetos;
    Arvore links;  // two entries a segment: 2i its start, 2i+1 its end

    // The lowest active record among the entries in `area` that `aceita`.
    template <class Area, class Aceita>
    int menor(const TProjeto& projeto, const Arvore& arvore, const Area& area, bool link, Aceita aceita) const {
        int melhor = -1;
        // Entries come in no index order, so the loop cannot stop at the first match and keeps the
        // smallest number so far.
        for (auto it = arvore.qbegin(bgi::intersects(area)); it != arvore.qend(); ++it) {
            // Link entry 7 is the end of segment 3, since 7 / 2 = 3.
            const int i = static_cast<int>(link ? it->second / 2 : it->second);
            if (melhor >= 0 && i >= melhor) continue;
            if (!aceita(it->first)) continue;
            const bool ativo = link ? projeto.DadoLink[static_cast<std::size_t>(i)].Ativo
                                    : projeto.DadoObjeto[static_cast<std::size_t>(i)].Ativo;
            if (ativo) melhor = i;
        }
        return melhor;
    }
};

HitIndex::HitIndex() : arvores_(std::make_unique<Arvores>()) {}
// Defaulted here because unique_ptr can delete Arvores only where that type is complete.
HitIndex::~HitIndex() = default;
HitIndex::HitIndex(HitIndex&&) noexcept = default;
HitIndex& HitIndex::operator=(HitIndex&&) noexcept = default;

void HitIndex::rebuild(const TProjeto& projeto) {
    std::vector<Entrada> entradas;
    objetos_.clear();
    objetos_.reserve(projeto.DadoObjeto.size());
    entradas.reserve(projeto.DadoObjeto.size());
    for (std::size_t i = 0; i < projeto.DadoObjeto.size(); ++i) {
        const TDadoObjeto& o = projeto.DadoObjeto[i];
        objetos_.push_back({o.Pagina, o.PosX, o.PosY});
        entradas.emplace_back(ponto(objetos_.back()), static_cast<std::uint32_t>(i));
    }
    arvores_->objetos = Arvore(entradas);  // packed in one go

    entradas.clear();
    links_.clear();
    links_.reserve(projeto.DadoLink.size());
    for (std::size_t i = 0; i < projeto.DadoLink.size(); ++i) {
        const TDadoLink& l = projeto.DadoLink[i];
        links_.push_back({{l.Pagina, l.PosX, l.PosY}, {l.Pagina, l.PosX2, l.PosY2}});
        entradas.emplace_back(ponto(links_.back().first), static_cast<std::uint32_t>(2 * i));
        entradas.emplace_back(ponto(links_.back().second), static_cast<std::uint32_t>(2 * i + 1));
    }
    arvores_->links = Arvore(entradas);
}

void HitIndex::refreshObject(const TProjeto& projeto, std::size_t i) {
    if (i >= projeto.DadoObjeto.size()) return;
    const TDadoObjeto& o = projeto.DadoObjeto[i];
    const Chave nova{o.Pagina, o.PosX, o.PosY};
    if (i == objetos_.size()) {  // a record added at the end
        objetos_.push_back(nova);
        arvores_->objetos.insert(Entrada(ponto(nova), static_cast<std::uint32_t>(i)));
        return;
    }
    // A number past the next free one means records before it were not indexed yet, so everything
    // is read again.
    if (i > objetos_.size()) {
        rebuild(projeto);
        return;
    }
    // The active flag is not part of the key, so a record only switched on or off stops here.
    if (nova == objetos_[i]) return;
    // Removal matches point and number together, so it must use the remembered key before that is
    // overwritten.
    arvores_->objetos.remove(Entrada(ponto(objetos_[i]), static_cast<std::uint32_t>(i)));
    objetos_[i] = nova;
    arvores_->objetos.insert(Entrada(ponto(nova), static_cast<std::uint32_t>(i)));
}

void HitIndex::refreshLink(const TProjeto& projeto, std::size_t i) {
    if (i >= projeto.DadoLink.size()) return;
    const TDadoLink& l = projeto.DadoLink[i];
    const Chave inicio{l.Pagina, l.PosX, l.PosY};
    const Chave fim{l.Pagina, l.PosX2, l.PosY2};
    if (i == links_.size()) {  // a segment added at the end
        links_.push_back({inicio, fim});
        arvores_->links.insert(Entrada(ponto(inicio), static_cast<std::uint32_t>(2 * i)));
        arvores_->links.insert(Entrada(ponto(fim), static_cast<std::uint32_t>(2 * i + 1)));
        return;
    }
    if (i > links_.size()) {
        rebuild(projeto);
        return;
    }
    auto& [antigoInicio, antigoFim] = links_[i];
    // Each end is compared by itself, so moving one leaves the other's entry alone; a page change
    // alters both.
    if (inicio != antigoInicio) {
        arvores_->links.remove(Entrada(ponto(antigoInicio), static_cast<std::uint32_t>(2 * i)));
        antigoInicio = inicio;
        arvores_->links.insert(Entrada(ponto(inicio), static_cast<std::uint32_t>(2 * i)));
    }
    if (fim != antigoFim) {
        arvores_->links.remove(Entrada(ponto(antigoFim), static_cast<std::uint32_t>(2 * i + 1)));
        antigoFim = fim;
        arvores_->links.insert(Entrada(ponto(fim), static_cast<std::uint32_t>(2 * i + 1)));
    }
}

int HitIndex::objectAt(const TProjeto& projeto, std::int16_t pagina, GridPoint g, GridPoint q) const {
    // `g` lies within two quarters of `q`, so one box holds every candidate.
    const boost::geometry::model::box<Ponto> perto(Ponto(pagina, q.x - 2, q.y - 2), Ponto(pagina, q.x + 2, q.y + 2));
    return arvores_->menor(projeto, arvores_->objetos, perto, false, [g](const Ponto& c) {
        const int x = c.get<1>(), y = c.get<2>();
        // Several grid-centred symbols can fall in the box, but only one centred on g counts. With
        // q at (10, 8) and g at (12, 8) the box spans x 8 to 12: a centre at (8, 8) is refused,
        // (12, 8) passes, and (9, 8) passes as off the grid.
        return (x == g.x && y == g.y) || x % 4 != 0 || y % 4 != 0;
    });
}

int HitIndex::linkAt(const TProjeto& projeto, std::int16_t pagina, GridPoint q) const {
    // A segment of no length is found through both its entries and still gives one number.
    return arvores_->menor(projeto, arvores_->links, Ponto(pagina, q.x, q.y), true, [](const Ponto&) { return true; });
}

}  // namespace korvanta
