// Chain rules on chains whose segments are not in index order: the segment
// before another is the one that links to it, wherever it lies.
#include "segmentos.h"
#include "chain.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvanta {
namespace {

constexpr auto segmento = FnSegmento;

// A (index 2) → B (index 0) → C (index 1): B's predecessor is not at B - 1.
std::vector<TDadoLink> foraDeOrdem() {
    return {segmento(4, 0, 4, 4, 1), segmento(4, 4, 8, 4, -1), segmento(0, 0, 4, 0, 0)};
}

TEST(Chain, TheSegmentBeforeIsFoundByItsLink) {
    const auto links = foraDeOrdem();
    EXPECT_EQ(segmentsBefore(links, 0), std::vector<std::size_t>{2});
    EXPECT_EQ(segmentsBefore(links, 1), std::vector<std::size_t>{0});
    EXPECT_TRUE(segmentsBefore(links, 2).empty());
    auto inativo = links;
    inativo[2].Ativo = false;  // a removed segment is no neighbour
    EXPECT_TRUE(segmentsBefore(inativo, 0).empty());
}

TEST(Chain, DeleteBridgesOverTheSegmentWhereverItsNeighboursLie) {
    struct Caso {
        const char* nome;
        int removido;
        std::vector<TDadoLink> esperado;
    };
    const Caso casos[] = {
        // B goes: A now leads to C, and C starts where A ends.
        {"middle", 0, {segmento(4, 0, 4, 4, 1), segmento(4, 0, 8, 4, -1), segmento(0, 0, 4, 0, 1)}},
        // C goes: B becomes the last segment.
        {"last", 1, {segmento(4, 0, 4, 4, -1), segmento(4, 4, 8, 4, -1), segmento(0, 0, 4, 0, 0)}},
        // A goes: nothing leads to it, the rest stays as it was.
        {"first", 2, {segmento(4, 0, 4, 4, 1), segmento(4, 4, 8, 4, -1), segmento(0, 0, 4, 0, 0)}},
    };
    for (const Caso& c : casos) {
        auto links = foraDeOrdem();
        removeSegment(links, c.removido);
        auto esperado = c.esperado;
        esperado[static_cast<std::size_t>(c.removido)].Ativo = false;
        EXPECT_EQ(links, esperado) << c.nome;
    }
}

TEST(Chain, DeleteAndMoveAgreeOnTheNeighbour) {
    // Moving B's start drags A's end along; deleting B bridges A. Both find A
    // at index 2.
    auto links = foraDeOrdem();
    TDadoLink carregado = links[0];
    carregado.Sequencia = 0;
    carregado.PosicaoTop = true;
    carregado.PosX = 6;
    carregado.PosY = 2;
    dropSegment(links, carregado);
    EXPECT_EQ(links[2].PosX2, 6);
    EXPECT_EQ(links[2].PosY2, 2);

    removeSegment(links, 0);
    EXPECT_EQ(links[2].Sequencia, 1);
    EXPECT_EQ(links[1].PosX, 6);
    EXPECT_EQ(links[1].PosY, 2);
}

TEST(Chain, DroppingAnEndKeepsTheNextSegmentJoined) {
    auto links = foraDeOrdem();
    TDadoLink carregado = links[2];
    carregado.Sequencia = 2;
    carregado.PosicaoTop = false;
    carregado.PosX2 = 5;
    carregado.PosY2 = 1;
    links[2].Ativo = false;  // lifted
    dropSegment(links, carregado);
    EXPECT_TRUE(links[2].Ativo);
    EXPECT_EQ(links[2].PosX2, 5);
    EXPECT_EQ(links[0].PosX, 5) << "B starts where A now ends";
    EXPECT_EQ(links[0].PosY, 1);
}

TEST(Chain, ADrawnChainIsOpenUntilItEnds) {
    std::vector<TDadoLink> links{segmento(0, 0, 4, 0, 1)};
    TDadoLink elastico;
    elastico.Sequencia = 1;
    EXPECT_TRUE(isDrawingChain(links, elastico));
    endChain(links, OLINK);
    EXPECT_FALSE(isDrawingChain(links, elastico));
    EXPECT_EQ(links[0].Sequencia, -1);
    EXPECT_EQ(links[0].Objeto, OLINK);
}

}  // namespace
}  // namespace korvanta
