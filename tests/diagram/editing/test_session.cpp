// The edit session without a window: what a press hits, and which presses
// and keys make which steps of the history.
#include "sessionfixture.h"

namespace korvanta {
namespace {

TEST_F(SessionTest, APressLiftsTheFirstItemAtItsPoint) {
    cadeia(OLINE, {{4, 4}, {12, 4}});
    simbolo(OCIRCLE, 12, 4);       // shares the chain's end point
    simbolo(OCIRCLE, 20, 20);
    projeto.DadoObjeto.push_back(projeto.DadoObjeto[1]);
    projeto.DadoObjeto.back().Pagina = 1;  // same point, another page
    struct Caso {
        GridPoint ponto;
        bool link;
        bool inicio;  // the segment's start point was hit
        int objeto;   // index of the lifted symbol, -1 for none
    };
    const Caso casos[] = {
        {{4, 4}, true, true, -1},    // a segment's start; (4, 4) is a grid point but holds no symbol
        {{12, 4}, true, false, 0},   // a segment's end and a symbol lift together
        {{20, 20}, false, false, 1},
        {{19, 20}, false, false, 1},   // a quarter point whose nearest grid point holds it
        {{22, 20}, false, false, -1},  // halfway between grid points: to the even one, 24
        {{23, 20}, false, false, -1},
        {{8, 4}, false, false, -1},    // on the segment but at no end
    };
    const TProjeto antes = projeto;
    for (const Caso& c : casos) {
        clica(c.ponto.x, c.ponto.y);
        EXPECT_EQ(estado.LinkMovel.Ativo, c.link) << c.ponto.x << "," << c.ponto.y;
        if (c.link) {
            EXPECT_EQ(estado.LinkMovel.PosicaoTop, c.inicio);
        }
        EXPECT_EQ(estado.ObjetoMovel.Ativo, c.objeto >= 0);
        if (c.objeto >= 0) {
            EXPECT_EQ(estado.ObjetoMovel.Sequencia, c.objeto);
        }
        sessao.escape();
        EXPECT_EQ(projeto, antes) << "Escape puts everything back";
    }
}

TEST_F(SessionTest, ALiftAndDropOnTheSameSpotIsNoChange) {
    simbolo(OCIRCLE, 8, 8);
    historico.setClean();
    const std::size_t passos = historico.count();
    clica(8, 8);
    EXPECT_TRUE(sessao.pending()) << "lifted: the symbol is off the page";
    clica(8, 8);
    EXPECT_FALSE(sessao.pending());
    EXPECT_EQ(historico.count(), passos);
    EXPECT_TRUE(historico.isClean());
}

TEST_F(SessionTest, ConsecutiveMovesOfOneItemAreOneStep) {
    simbolo(OCIRCLE, 8, 8);
    simbolo(OCIRCLE, 40, 40);
    const TProjeto colocados = projeto;
    clica(8, 8);
    clica(12, 8);
    clica(12, 8);
    clica(16, 8);
    clica(16, 8);
    clica(16, 16);
    EXPECT_EQ(historico.count(), 3u);  // two placings and one move
    EXPECT_EQ(historico.undoText(), "MoveItem");
    clica(40, 40);  // another item: a step of its own
    clica(44, 40);
    EXPECT_EQ(historico.count(), 4u);
    historico.undo(projeto);
    historico.undo(projeto);
    EXPECT_EQ(projeto, colocados);
    // Moved back where it was, the merged step is no change at all.
    historico.redo(projeto);
    clica(16, 16);
    clica(8, 8);
    EXPECT_EQ(historico.count(), 2u);
    EXPECT_EQ(projeto, colocados);
}

TEST_F(SessionTest, AChainIsOneStepAndEscapeKeepsWhatIsDrawn) {
    ferramenta(OKorvLink);
    clica(0, 0);
    clica(8, 0);
    clica(8, 8);
    move(20, 20);
    EXPECT_TRUE(sessao.busy());
    EXPECT_EQ(historico.count(), 0u) << "nothing is recorded while the chain is drawn";
    sessao.escape();
    EXPECT_EQ(sessao.tool(), ONULO);
    ASSERT_EQ(projeto.DadoLink.size(), 2u);
    EXPECT_EQ(projeto.DadoLink[1].Objeto, OKorvLink);
    EXPECT_EQ(historico.undoText(), "DrawLines");
    historico.undo(projeto);
    EXPECT_TRUE(projeto.DadoLink.empty());
}

TEST_F(SessionTest, DeletingACarriedSegmentIsOneStepThatUndoRejoins) {
    cadeia(OLINE, {{0, 0}, {8, 0}, {8, 8}, {16, 8}});
    const TProjeto desenhado = projeto;
    clica(8, 8);  // the middle segment's end, then...
    ASSERT_TRUE(estado.LinkMovel.Ativo);
    ASSERT_EQ(estado.LinkMovel.Sequencia, 1);
    sessao.deleteCarried();
    EXPECT_FALSE(projeto.DadoLink[1].Ativo);
    EXPECT_EQ(projeto.DadoLink[0].Sequencia, 2);
    EXPECT_EQ(projeto.DadoLink[2].PosX, 8);
    EXPECT_EQ(projeto.DadoLink[2].PosY, 0);
    EXPECT_EQ(historico.undoText(), "DeleteItems");
    historico.undo(projeto);
    EXPECT_EQ(projeto, desenhado);
}

TEST_F(SessionTest, DeleteRemovesALiftedSymbol) {
    simbolo(OCIRCLE, 8, 8);
    clica(8, 8);
    sessao.deleteCarried();
    EXPECT_FALSE(projeto.DadoObjeto[0].Ativo);
    EXPECT_EQ(historico.undoText(), "DeleteItems");
}

TEST_F(SessionTest, ChoosingAToolPutsBackWhatWasCarried) {
    simbolo(OCIRCLE, 8, 8);
    const TProjeto colocado = projeto;
    const std::size_t passos = historico.count();
    clica(8, 8);
    move(20, 20);
    ferramenta(OLINE);
    EXPECT_EQ(projeto, colocado);
    EXPECT_EQ(historico.count(), passos);
    EXPECT_EQ(sessao.tool(), OLINE);
}

TEST_F(SessionTest, UndoOfAPlacingDropsTheSelection) {
    simbolo(OCIRCLE, 8, 8);
    EXPECT_TRUE(estado.ObjetoEdicao.Ativo);
    EXPECT_EQ(historico.undoText(), "PlaceSymbol");
    historico.undo(projeto);
    sessao.keepInLine();
    EXPECT_FALSE(estado.ObjetoEdicao.Ativo);
    EXPECT_TRUE(projeto.DadoObjeto.empty());
}

TEST_F(SessionTest, AChangeBesideACarriedItemStaysItsOwnStep) {
    simbolo(OCIRCLE, 8, 8);
    clica(8, 8);  // lifted
    const TProjeto antes = projeto;
    projeto.DadoPagina[0].PagGrade = 20;
    historico.record("ChangeGrid", antes, projeto);
    sessao.rebase(ProjectChange::between(antes, projeto));
    clica(12, 8);  // dropped
    EXPECT_EQ(historico.undoText(), "MoveItem");
    historico.undo(projeto);
    EXPECT_EQ(projeto.DadoPagina[0].PagGrade, 20) << "undoing the move leaves the grid";
    EXPECT_EQ(projeto.DadoObjeto[0].PosX, 8);
    historico.undo(projeto);
    EXPECT_EQ(projeto.DadoPagina[0].PagGrade, 10);
}

}  // namespace
}  // namespace korvanta
