#include "chaintool.h"

#include "chain.h"
#include "toolsupport.h"

namespace korvanta {

void ChainTool::choose(SessionCore& s, TObjeto, const EditStyle& style) const { s.prepareTemplate(style); }

PressResult ChainTool::press(SessionCore& s, const ToolPress& p) const {
    s.deselect();
    auto& links = s.projeto_.DadoLink;
    TDadoLink& lm = s.estado_.LinkMovel;
    if (lm.PosicaoTop) {
        lm.Objeto = s.tool_;
        lm.PosX = lm.PosX2 = p.q.x;
        lm.PosY = lm.PosY2 = p.q.y;
        lm.Sequencia = static_cast<std::int16_t>(links.size());
        lm.Ativo = true;
        lm.PosicaoTop = false;
        s.open("DrawLines");
    } else if (p.q.x == lm.PosX && p.q.y == lm.PosY) {
        // A second press on the last corner ends the chain.
        if (isDrawingChain(links, lm)) endChain(links, lm.Objeto);
        if (!s.locked_) s.tool_ = ONULO;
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
        novo.PosX2 = p.q.x;
        novo.PosY2 = p.q.y;
        toolsupport::aplicaEstilo(novo, p.style);
        novo.Pagina = p.page;
        links.push_back(novo);
        s.refreshLink(links.size() - 1);
        lm.PosX = lm.PosX2 = p.q.x;
        lm.PosY = lm.PosY2 = p.q.y;
        lm.Sequencia = static_cast<std::int16_t>(links.size());
        lm.Ativo = true;
    }
    if (lm.Ativo) toolsupport::aplicaEstilo(lm, p.style);
    return {};
}

// The chain being drawn keeps what is drawn: its newest segment becomes its
// end. Whichever tool is chosen since, the rubber band is the chain's.
void ChainTool::putBack(SessionCore& s) const {
    auto& links = s.projeto_.DadoLink;
    const TDadoLink& lm = s.estado_.LinkMovel;
    if (lm.Ativo && isDrawingChain(links, lm)) endChain(links, lm.Objeto);
}

void ChainTool::deleteCarried(SessionCore& s) const { putBack(s); }

}  // namespace korvanta
