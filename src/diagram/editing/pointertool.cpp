#include "pointertool.h"

#include "chain.h"
#include "drag.h"
#include "toolsupport.h"

namespace korvanta {

using toolsupport::valido;

PressResult PointerTool::press(SessionCore& s, const ToolPress& p) const {
    PressResult resultado;
    if (s.groupLifted_) {
        dropGroup(s);
        s.finish();
        return resultado;
    }
    // A press on an item of a selection of several lifts them all.
    if (!s.busy() && s.selection_.size() > 1 && hitsSelection(s, p)) {
        liftGroup(s, p.g, p.view);
        return resultado;
    }
    s.deselect();
    TEstadoEditor& e = s.estado_;
    auto& links = s.projeto_.DadoLink;
    auto& objetos = s.projeto_.DadoObjeto;

    // First the segment end under the press, then, in the same press, the symbol.
    TDadoLink& lm = e.LinkMovel;
    resultado.emptySpace = !s.busy();
    if (!lm.Ativo) {
        const int i = s.hitIndex().linkAt(s.projeto_, p.page, p.q);
        if (i >= 0) {
            TDadoLink& l = links[static_cast<std::size_t>(i)];
            s.open("MoveItem");
            lm = l;
            lm.PosicaoTop = l.PosX == p.q.x && l.PosY == p.q.y;
            lm.Sequencia = static_cast<std::int16_t>(i);
            l.Ativo = false;
            resultado.emptySpace = false;
        }
    } else {
        dropEnd(s, p);
    }

    TDadoObjeto& om = e.ObjetoMovel;
    if (!om.Ativo) {
        const int i = s.hitIndex().objectAt(s.projeto_, p.page, p.g, p.q);
        if (i >= 0) {
            TDadoObjeto& o = objetos[static_cast<std::size_t>(i)];
            s.open("MoveItem");
            om = o;
            om.Sequencia = static_cast<std::int16_t>(i);
            s.followers_ = endsTouching(s.projeto_, o);
            s.findRouted({static_cast<std::size_t>(i)});
            o.Ativo = false;
            s.objectLifted_ = true;
            resultado.emptySpace = false;
        }
    } else {
        dropSymbol(s, p);
    }
    // Nothing else there: a press on a segment's body selects the segment.
    if (resultado.emptySpace && !s.busy()) {
        const int corpo = segmentBodyAt(s.projeto_, p.page, p.view, p.X, p.Y);
        if (corpo >= 0) {
            s.selection_.links.push_back(static_cast<std::size_t>(corpo));
            ++s.selectionKey_;
            resultado.emptySpace = false;
        }
    }
    return resultado;
}

bool PointerTool::hitsSelection(SessionCore& s, const ToolPress& p) {
    const int o = s.hitIndex().objectAt(s.projeto_, p.page, p.g, p.q);
    if (o >= 0 && s.selection_.hasObject(static_cast<std::size_t>(o))) return true;
    const int l = s.hitIndex().linkAt(s.projeto_, p.page, p.q);
    if (l >= 0 && s.selection_.hasLink(static_cast<std::size_t>(l))) return true;
    if (s.selection_.links.empty()) return false;
    const int corpo = segmentBodyAt(s.projeto_, p.page, p.view, p.X, p.Y);
    return corpo >= 0 && s.selection_.hasLink(static_cast<std::size_t>(corpo));
}

bool PointerTool::drop(SessionCore& s, const ToolPress& p) {
    if (s.groupLifted_) {
        dropGroup(s);
        return true;
    }
    bool posto = false;
    const TDadoLink& lm = s.estado_.LinkMovel;
    if (lm.Ativo && !isDrawingChain(s.projeto_.DadoLink, lm)) {
        dropEnd(s, p);
        posto = true;
    }
    if (s.objectLifted_ && s.estado_.ObjetoMovel.Ativo) {
        dropSymbol(s, p);
        posto = true;
    }
    return posto;
}

// The lifted symbol goes down at the press's grid point with the ends it
// takes along; right-angled chains glued to it are laid again.
void PointerTool::dropSymbol(SessionCore& s, const ToolPress& p) {
    TEstadoEditor& e = s.estado_;
    auto& links = s.projeto_.DadoLink;
    auto& objetos = s.projeto_.DadoObjeto;
    TDadoObjeto& om = e.ObjetoMovel;
    const int k = om.Sequencia;
    om.Ativo = false;
    s.objectLifted_ = false;
    if (valido(k, objetos.size())) {
        TDadoObjeto& o = objetos[static_cast<std::size_t>(k)];
        const int dx = p.g.x - o.PosX;
        const int dy = p.g.y - o.PosY;
        // Carried to another page, the symbol is put down there, where
        // it was seen; the lines it leaves stay on their own page.
        const bool mesmaPagina = o.Pagina == p.page;
        o.Pagina = p.page;
        o.PosX = p.g.x;
        o.PosY = p.g.y;
        o.Ativo = true;
        if (mesmaPagina) moveEnds(links, s.followers_, dx, dy);
        // Right-angled chains are laid again around the symbol where it
        // now lies; off its page they stay as they were.
        if (mesmaPagina) s.reroute(gridBounds(p.view));
        s.routed_.clear();
        for (const SegmentEnd& f : s.followers_) s.refreshLink(f.link);
        s.followers_.clear();
        s.refreshObject(static_cast<std::size_t>(k));
        s.selectOnly(static_cast<std::size_t>(k));
        s.openKey_ = SessionCore::moveKey(false, k);
    }
}

// The carried segment end goes down at the press's quarter point, its chain
// joined; a right-angled chain is laid again from where it now lies.
void PointerTool::dropEnd(SessionCore& s, const ToolPress& p) {
    auto& links = s.projeto_.DadoLink;
    TDadoLink& lm = s.estado_.LinkMovel;
    if (valido(lm.Sequencia, links.size()) && links[static_cast<std::size_t>(lm.Sequencia)].Pagina != p.page) {
        // An end carried to another page cannot leave its segment's
        // page: it goes back where it was, as Escape puts it.
        links[static_cast<std::size_t>(lm.Sequencia)].Ativo = true;
        lm.Ativo = false;
        return;
    }
    toolsupport::moveExtremo(lm, p.q);
    dropSegment(links, lm);
    s.refreshChain(lm.Sequencia, -1);
    s.openKey_ = SessionCore::moveKey(true, lm.Sequencia);
    lm.Ativo = false;
    if (!valido(lm.Sequencia, links.size())) return;
    const auto seg = static_cast<std::size_t>(lm.Sequencia);
    if (!isRightAngled(s.projeto_, chainThrough(links, seg))) return;
    s.routed_ = {gluedChain(s.projeto_, seg)};
    s.reroute(gridBounds(p.view));
}

bool PointerTool::move(SessionCore& s, const GridView& view, int X, int Y) const {
    if (!s.groupLifted_) return Tool::move(s, view, X, Y);
    const GridPoint g = gridPoint(view, X, Y);
    const GridPoint desejado{static_cast<std::int16_t>(g.x - s.groupFrom_.x),
                             static_cast<std::int16_t>(g.y - s.groupFrom_.y)};
    s.groupOffset_ = limitOffset(s.projeto_, s.selection_, desejado, s.groupBounds_);
    return true;
}

// A lifted segment or symbol goes back where it was; a lifted group stays
// where it was, as it was drawn all along.
void PointerTool::putBack(SessionCore& s) const {
    auto& links = s.projeto_.DadoLink;
    const TDadoLink& lm = s.estado_.LinkMovel;
    if (lm.Ativo && !isDrawingChain(links, lm) && valido(lm.Sequencia, links.size()))
        links[static_cast<std::size_t>(lm.Sequencia)].Ativo = true;
    const TDadoObjeto& om = s.estado_.ObjetoMovel;
    if (s.objectLifted_ && om.Ativo && valido(om.Sequencia, s.projeto_.DadoObjeto.size()))
        s.projeto_.DadoObjeto[static_cast<std::size_t>(om.Sequencia)].Ativo = true;
    s.objectLifted_ = false;
    s.groupLifted_ = false;
    s.followers_.clear();
    s.routed_.clear();
}

// A carried segment leaves its chain, which stays joined; a lifted symbol is
// not put back, so it stays removed; a lifted group is removed.
void PointerTool::deleteCarried(SessionCore& s) const {
    auto& links = s.projeto_.DadoLink;
    const TDadoLink& lm = s.estado_.LinkMovel;
    if (lm.Ativo && !isDrawingChain(links, lm) && valido(lm.Sequencia, links.size())) {
        const int proximo = links[static_cast<std::size_t>(lm.Sequencia)].Sequencia;
        removeSegment(links, lm.Sequencia);
        s.refreshChain(lm.Sequencia, proximo);
        s.openText_ = "DeleteItems";
        s.openKey_ = 0;
    }
    if (s.objectLifted_ && s.estado_.ObjetoMovel.Ativo) {
        s.openText_ = "DeleteItems";
        s.openKey_ = 0;
    }
    if (s.groupLifted_) {
        removeItems(s.projeto_, s.selection_);
        s.indexReady_ = false;
        s.openText_ = "DeleteItems";
        s.openKey_ = 0;
        s.groupLifted_ = false;
        s.selection_ = {};
        ++s.selectionKey_;
        s.estado_.ObjetoEdicao.Ativo = false;
    }
}

void PointerTool::liftGroup(SessionCore& s, GridPoint g, const GridView& view) {
    s.open("MoveItem");
    s.openKey_ = 0;
    s.groupLifted_ = true;
    s.groupFrom_ = g;
    s.groupOffset_ = {};
    s.groupBounds_ = gridBounds(view);
    s.followers_ = followersOf(s.projeto_, s.selection_);
    s.findRouted(s.selection_.objetos);
}

void PointerTool::dropGroup(SessionCore& s) {
    moveItems(s.projeto_, s.selection_, s.groupOffset_);
    s.reroute(s.groupBounds_);
    s.indexReady_ = false;
    s.groupLifted_ = false;
    s.groupOffset_ = {};
    s.followers_.clear();
    // The copy the editor keeps follows the moved record.
    s.keepInLine();
}

}  // namespace korvanta
