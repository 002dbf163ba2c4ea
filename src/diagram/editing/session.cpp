#include "session.h"

#include "chain.h"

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

bool EditSession::busy() const { return estado_.LinkMovel.Ativo || objectLifted_; }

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
}

void EditSession::endTool() {
    estado_.ObjetoMovel.Ativo = false;
    objectLifted_ = false;
    estado_.LinkMovel.PosicaoTop = true;
    estado_.LinkMovel.Ativo = false;
    estado_.Selecao.Ativo = false;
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
    e.ObjetoEdicao.Ativo = false;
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
        if (!lm.Ativo) {
            const int i = hitIndex().linkAt(projeto_, atual, q);
            if (i >= 0) {
                TDadoLink& l = links[static_cast<std::size_t>(i)];
                open("MoveItem");
                lm = l;
                lm.PosicaoTop = l.PosX == q.x && l.PosY == q.y;
                lm.Sequencia = static_cast<std::int16_t>(i);
                l.Ativo = false;
            }
        } else {
            moveExtremo(lm, q);
            dropSegment(links, lm);
            refreshChain(lm.Sequencia, -1);
            openKey_ = moveKey(true, lm.Sequencia);
            lm.Ativo = false;
        }

        TDadoObjeto& om = e.ObjetoMovel;
        if (!om.Ativo) {
            const int i = hitIndex().objectAt(projeto_, atual, g);
            if (i >= 0) {
                TDadoObjeto& o = objetos[static_cast<std::size_t>(i)];
                open("MoveItem");
                om = o;
                om.Sequencia = static_cast<std::int16_t>(i);
                o.Ativo = false;
                objectLifted_ = true;
            }
        } else {
            const int k = om.Sequencia;
            om.Ativo = false;
            objectLifted_ = false;
            if (valido(k, objetos.size())) {
                TDadoObjeto& o = objetos[static_cast<std::size_t>(k)];
                o.PosX = g.x;
                o.PosY = g.y;
                o.Ativo = true;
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
    finish();
    return resultado;
}

bool EditSession::move(const GridView& view, int X, int Y) {
    const std::int16_t atual = currentPage(projeto_);
    bool segue = false;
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

void EditSession::escape() {
    putBack();
    endTool();
    finish();
}

void EditSession::settle() { escape(); }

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
    endTool();
    finish();
}

void EditSession::reset() {
    indexReady_ = false;
    open_.reset();
    openKey_ = 0;
    objectLifted_ = false;
    tool_ = ONULO;
}

void EditSession::checkSelection() {
    TDadoObjeto& sel = estado_.ObjetoEdicao;
    if (!sel.Ativo) return;
    const int k = sel.Sequencia;
    if (!valido(k, projeto_.DadoObjeto.size()) || !projeto_.DadoObjeto[static_cast<std::size_t>(k)].Ativo) {
        sel.Ativo = false;
        return;
    }
    sel.Objeto = projeto_.DadoObjeto[static_cast<std::size_t>(k)].Objeto;
}

}  // namespace korvanta
