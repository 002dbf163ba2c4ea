/*
 * A step opens with a snapshot of the project and is recorded once busy() turns false. The hit
 * index is rebuilt only when its revision or record counts no longer match; otherwise changed
 * records are refreshed one by one and record() carries its revision forward. Right-angled chains
 * are collected before symbols move and laid again afterwards. The symbol being edited is a copy
 * in ObjetoEdicao whose Sequencia holds its index in the project, which ties it to the selection.
 */
#include "sessioncore.h"

#include "chain.h"
#include "toolsupport.h"

#include <algorithm>

namespace korvanta {

using toolsupport::valido;

std::uint64_t SessionCore::moveKey(bool link, int index) {
    // Bit 40 marks a single item's move, bit 32 a segment, and the low 32 bits hold the index.
    // Symbol 3 gives 2^40 + 3 and segment 3 gives 2^40 + 2^32 + 3, so the two never merge.
    return (std::uint64_t{1} << 40) | (link ? std::uint64_t{1} << 32 : 0) | static_cast<std::uint32_t>(index);
}

bool SessionCore::busy() const { return estado_.LinkMovel.Ativo || objectLifted_ || groupLifted_; }

const HitIndex& SessionCore::hitIndex() {
    // The record counts are compared as well, since records can be added during an open step,
    // before the history's revision changes.
    if (!indexReady_ || indexRevision_ != history_.revision() || index_.objectCount() != projeto_.DadoObjeto.size() ||
        index_.linkCount() != projeto_.DadoLink.size()) {
        index_.rebuild(projeto_);
        indexReady_ = true;
        indexRevision_ = history_.revision();
    }
    return index_;
}

void SessionCore::open(const char* text) {
    // Only the first call takes the snapshot; a later one changes just the name, so the step still
    // starts where the carrying began.
    if (!open_) {
        open_ = projeto_;
        openKey_ = 0;
    }
    openText_ = text;
}

void SessionCore::finish() {
    if (!open_ || busy()) return;
    record(openText_, *open_, openKey_);
    open_.reset();
    openKey_ = 0;
}

void SessionCore::record(const char* text, const TProjeto& before, std::uint64_t key) {
    // Asked before recording, which may change the revision. An index that was already behind is
    // left so, and hitIndex() rebuilds it.
    const bool emDia = indexReady_ && indexRevision_ == history_.revision();
    history_.record(text, before, projeto_, key);
    if (emDia) indexRevision_ = history_.revision();
}

void SessionCore::refreshLink(std::size_t i) {
    // An index not in use needs no refresh, as hitIndex() rebuilds it before the next lookup.
    if (indexReady_) index_.refreshLink(projeto_, i);
}

void SessionCore::refreshObject(std::size_t i) {
    if (indexReady_) index_.refreshObject(projeto_, i);
}

void SessionCore::refreshChain(int s, int proximo) {
    if (!indexReady_) return;
    const auto& links = projeto_.DadoLink;
    // Both the former and the present follower are refreshed: if segment 4 led to 5 and now leads
    // to 7, then 4, 5 and 7 are done, and after them the segments before 4.
    if (valido(s, links.size())) index_.refreshLink(projeto_, static_cast<std::size_t>(s));
    if (valido(proximo, links.size())) index_.refreshLink(projeto_, static_cast<std::size_t>(proximo));
    if (valido(s, links.size()) && valido(links[static_cast<std::size_t>(s)].Sequencia, links.size()))
        index_.refreshLink(projeto_, static_cast<std::size_t>(links[static_cast<std::size_t>(s)].Sequencia));
    for (std::size_t i : segmentsBefore(links, s)) index_.refreshLink(projeto_, i);
}

void SessionCore::findRouted(const std::vector<std::size_t>& simbolos) {
    routed_ = rightAngledChainsOf(projeto_, simbolos);
}

void SessionCore::reroute(const GridBounds& bounds) {
    if (routed_.empty()) return;
    std::vector<std::size_t> tocados;
    // An edit beside the session while the symbol was carried may have laid
    // a chain anew: each is taken again from its last segment, which stays.
    const auto& links = projeto_.DadoLink;
    // A chain is dropped when its last segment is gone, or when the chain through that segment no
    // longer ends there.
    std::erase_if(routed_, [&](GluedChain& c) {
        const std::size_t ultimo = c.segments.back();
        if (ultimo >= links.size() || !links[ultimo].Ativo) return true;
        c.segments = chainThrough(links, ultimo);
        return c.segments.empty() || c.segments.back() != ultimo;
    });
    // Gathered before and after rerouteAll(), so that segments a chain had and those it has now
    // are both refreshed.
    for (const GluedChain& c : routed_) tocados.insert(tocados.end(), c.segments.begin(), c.segments.end());
    rerouteAll(projeto_, routed_, bounds);
    for (const GluedChain& c : routed_) tocados.insert(tocados.end(), c.segments.begin(), c.segments.end());
    routed_.clear();
    refreshLinks(std::move(tocados));
}

void SessionCore::refreshLinks(std::vector<std::size_t> i) {
    // Added segments come after the last record, in order, as the index takes them.
    std::sort(i.begin(), i.end());
    i.erase(std::unique(i.begin(), i.end()), i.end());
    for (std::size_t k : i) refreshLink(k);
}

int SessionCore::drawnSegment() const {
    const auto& links = projeto_.DadoLink;
    // The segment being drawn is the last record: with 8 segments the answer is 7.
    return estado_.LinkMovel.Ativo && isDrawingChain(links, estado_.LinkMovel) ? static_cast<int>(links.size()) - 1 : -1;
}

void SessionCore::chainFinished(int ultimo) {
    auto& links = projeto_.DadoLink;
    // A call with -1, when nothing was drawn, ends here, as does one for a segment that leads on
    // to another. Straight chains stay as drawn.
    if (!valido(ultimo, links.size()) || links[static_cast<std::size_t>(ultimo)].Sequencia != -1 ||
        chainRouting_ != Routing::RightAngles)
        return;
    // The old segments are noted before the routing changes the chain; those in `c` are added
    // after it.
    std::vector<std::size_t> tocados = chainThrough(links, static_cast<std::size_t>(ultimo));
    GluedChain c;
    setChainRouting(projeto_, static_cast<std::size_t>(ultimo), chainRouting_, bounds_, &c);
    tocados.insert(tocados.end(), c.segments.begin(), c.segments.end());
    refreshLinks(std::move(tocados));
}

void SessionCore::setPrimary() {
    TDadoObjeto& p = estado_.ObjetoEdicao;
    // A primary that is still selected keeps its copy as it is; keepInLine() is what renews it.
    if (p.Ativo && valido(p.Sequencia, projeto_.DadoObjeto.size()) &&
        selection_.hasObject(static_cast<std::size_t>(p.Sequencia)))
        return;
    if (selection_.objetos.empty()) {
        p.Ativo = false;
        return;
    }
    // The list is sorted, so this is the selected symbol with the highest index.
    const std::size_t k = selection_.objetos.back();
    p = projeto_.DadoObjeto[k];
    p.Sequencia = static_cast<std::int16_t>(k);
    p.Ativo = true;
}

void SessionCore::selectOnly(std::size_t k) {
    selection_ = {};
    selection_.objetos.push_back(k);
    // A new key keeps later nudges from merging with those of the selection before.
    ++selectionKey_;
    primaryIs(k);
}

void SessionCore::primaryIs(std::size_t k) {
    TDadoObjeto& p = estado_.ObjetoEdicao;
    p = projeto_.DadoObjeto[k];
    p.Sequencia = static_cast<std::int16_t>(k);
    p.Ativo = true;
}

void SessionCore::keepInLine() {
    prune(selection_, projeto_);
    TDadoObjeto& p = estado_.ObjetoEdicao;
    // The copy is renewed only while its symbol is still selected after pruning; otherwise it is
    // switched off, and setPrimary() picks another if any symbol is left.
    if (p.Ativo && valido(p.Sequencia, projeto_.DadoObjeto.size()) &&
        selection_.hasObject(static_cast<std::size_t>(p.Sequencia)))
        primaryIs(static_cast<std::size_t>(p.Sequencia));
    else
        p.Ativo = false;
    setPrimary();
}

void SessionCore::deselect() {
    estado_.ObjetoEdicao.Ativo = false;
    selection_ = {};
    ++selectionKey_;
}

void SessionCore::prepareTemplate(const EditStyle& style) {
    TDadoObjeto& t = estado_.ObjetoMovel;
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
    // Without a valid current page the template keeps the lettering it had.
    if (valido(pagina, projeto_.DadoPagina.size())) {
        t.FontColor = projeto_.DadoPagina[static_cast<std::size_t>(pagina)].FontColor;
        t.FontStyles = projeto_.DadoPagina[static_cast<std::size_t>(pagina)].FontStyles;
    }
}

}  // namespace korvanta
