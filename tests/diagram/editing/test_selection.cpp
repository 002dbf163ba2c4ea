// Groups without a window: segment ends that follow a moved symbol, the
// selection band, nudging within the grid, and a selection moved, removed
// and copied as one step.
#include "sessionfixture.h"

#include "chain.h"
#include "clipboard.h"
#include "segmentos.h"

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

namespace korvanta {
namespace {

TDadoLink segmento(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t seguinte = -1) {
    return FnSegmento(x1, y1, x2, y2, seguinte);
}

using Ponto = std::pair<int, int>;
Ponto inicio(const TDadoLink& l) { return {l.PosX, l.PosY}; }
Ponto fim(const TDadoLink& l) { return {l.PosX2, l.PosY2}; }

TEST(SymbolOutline, APointTouchesASymbolInsideItsOutlineOrOnIt) {
    struct Caso {
        TObjeto tipo;
        std::int16_t tamanho;
        int dx, dy;  // from the centre, quarter steps
        bool toca;
    };
    const Caso casos[] = {
        {OSIMPLE, 1, 4, 3, true},      // a corner of the box: 1 × 0.75 of the half-size
        {OSIMPLE, 1, -4, 0, true},     // on the left edge
        {OSIMPLE, 1, 5, 0, false},     // a quarter step outside
        {OSIMPLE, 1, 0, 4, false},     // below the bottom edge
        {OSIMPLE, 2, 8, -6, true},     // the outline grows with the size
        {OCONNECTION, 1, 1, -1, true}, // the small connector
        {OCONNECTION, 1, 2, 0, false},
        {OCONTACTNF, 3, 0, 3, true},   // a third of the half-size: 3.96 quarter steps
        {OCONTACTNF, 3, 0, 4, false},
        {ODOCUMENT, 1, 0, -2, true},   // the document reaches further down than up
        {ODOCUMENT, 1, 0, -3, false},
    };
    for (const Caso& c : casos) {
        TDadoObjeto o;
        o.Objeto = c.tipo;
        o.Tamanho = c.tamanho;
        o.PosX = 40;
        o.PosY = 40;
        EXPECT_EQ(touchesSymbol(o, static_cast<std::int16_t>(40 + c.dx), static_cast<std::int16_t>(40 + c.dy)), c.toca)
            << c.tipo << " size " << c.tamanho << " at " << c.dx << "," << c.dy;
    }
}

// A process box at (20, 20) reaches 4 quarter steps left and right and 3 up
// and down.
class FollowTest : public SessionTest {
protected:
    FollowTest() {
        simbolo(OSIMPLE, 20, 20);
        auto& l = projeto.DadoLink;
        l.push_back(segmento(4, 20, 16, 20));   // 0: ends on the left edge
        l.push_back(segmento(20, 23, 20, 40));  // 1: starts on the bottom edge
        l.push_back(segmento(40, 4, 22, 19, 3));// 2: ends inside, joined to 3
        l.push_back(segmento(22, 19, 30, 8));   // 3: starts at that joint
        l.push_back(segmento(25, 20, 40, 20));  // 4: starts a quarter step right of the box
        historico.clear();
    }
};

TEST_F(FollowTest, TheEndsOnASymbolMoveWithItAndOneUndoPutsAllBack) {
    const TProjeto antes = projeto;
    clica(20, 20);
    ASSERT_TRUE(estado.ObjetoMovel.Ativo);
    move(28, 32);
    const std::vector<TDadoLink> previa = sessao.followingSegments();
    ASSERT_EQ(previa.size(), 4u) << "three ends on the box, one of them a joint of two segments";
    EXPECT_EQ(sessao.segmentsLeftOut(), (std::vector<std::uint32_t>{0, 1, 2, 3})) << "the page shows them only there";
    clica(28, 32);  // 8 right and 12 down
    EXPECT_TRUE(sessao.segmentsLeftOut().empty());

    const auto& l = projeto.DadoLink;
    EXPECT_EQ(inicio(l[0]), Ponto(4, 20)) << "the far end stays";
    EXPECT_EQ(fim(l[0]), Ponto(24, 32));
    EXPECT_EQ(inicio(l[1]), Ponto(28, 35));
    EXPECT_EQ(fim(l[1]), Ponto(20, 40));
    EXPECT_EQ(fim(l[2]), Ponto(30, 31));
    EXPECT_EQ(inicio(l[3]), Ponto(30, 31)) << "the chain stays joined";
    EXPECT_EQ(l[4], antes.DadoLink[4]) << "an end beside the outline is not attached";
    for (const TDadoLink& p : previa)
        EXPECT_EQ(p, [&] {
            TDadoLink e = l[static_cast<std::size_t>(p.Sequencia)];
            e.Sequencia = p.Sequencia;
            return e;
        }()) << "the preview showed where the drop put it";

    EXPECT_EQ(historico.count(), 1u);
    EXPECT_EQ(historico.undoText(), "MoveItem");
    historico.undo(projeto);
    EXPECT_EQ(projeto, antes);
}

TEST_F(FollowTest, EscapePutsTheSymbolBackAndMovesNoEnd) {
    const TProjeto antes = projeto;
    clica(20, 20);
    move(40, 40);
    ASSERT_FALSE(sessao.segmentsLeftOut().empty());
    sessao.escape();
    EXPECT_EQ(projeto, antes);
    EXPECT_TRUE(sessao.segmentsLeftOut().empty());
    EXPECT_EQ(historico.count(), 0u);
}

TEST_F(FollowTest, ASymbolCarriedToAnotherPageIsPutDownThereAndItsLinesStay) {
    FnNovaPagina(projeto, TFonte{});
    projeto.DadoDocumento[0].Pagina = 0;
    const TProjeto antes = projeto;
    clica(20, 20);
    ASSERT_TRUE(estado.ObjetoMovel.Ativo);
    projeto.DadoDocumento[0].Pagina = 1;  // the next page is shown
    move(28, 32);
    EXPECT_TRUE(sessao.followingSegments().empty()) << "no line trails it off its page";
    EXPECT_TRUE(sessao.segmentsLeftOut().empty()) << "its lines stay drawn on their page";
    clica(28, 32);
    const TDadoObjeto& o = projeto.DadoObjeto[0];
    EXPECT_TRUE(o.Ativo);
    EXPECT_EQ(o.Pagina, 1);
    EXPECT_EQ(Ponto(o.PosX, o.PosY), Ponto(28, 32));
    EXPECT_EQ(projeto.DadoLink, antes.DadoLink);
    projeto.DadoDocumento[0].Pagina = 0;
    historico.undo(projeto);
    EXPECT_EQ(projeto, antes);
}

TEST_F(FollowTest, ASegmentEndCarriedToAnotherPageGoesBackWhereItWas) {
    FnNovaPagina(projeto, TFonte{});
    projeto.DadoDocumento[0].Pagina = 0;
    const TProjeto antes = projeto;
    clica(40, 20);  // the far end of segment 4
    ASSERT_TRUE(estado.LinkMovel.Ativo);
    projeto.DadoDocumento[0].Pagina = 1;
    move(44, 32);
    clica(44, 32);
    EXPECT_FALSE(estado.LinkMovel.Ativo);
    projeto.DadoDocumento[0].Pagina = 0;
    EXPECT_EQ(projeto, antes);
    EXPECT_EQ(historico.count(), 0u);
}

TEST_F(FollowTest, AnEndLiftedWithTheSymbolFollowsThePointerNotTheSymbol) {
    // A segment end on the symbol's centre is lifted by the same press; it
    // goes where the pointer puts it, as before, and is moved only once.
    projeto.DadoLink.push_back(segmento(40, 40, 20, 20));
    const std::size_t s = projeto.DadoLink.size() - 1;
    clica(20, 20);
    ASSERT_TRUE(estado.LinkMovel.Ativo);
    ASSERT_TRUE(estado.ObjetoMovel.Ativo);
    clica(28, 28);
    EXPECT_EQ(fim(projeto.DadoLink[s]), Ponto(28, 28));
    EXPECT_EQ(fim(projeto.DadoLink[0]), Ponto(24, 28)) << "the other ends still follow";
}

// Rectangles in a table of four columns and three rows, 12 quarter steps
// apart; each reaches 4 quarter steps left and right and 3 up and down.
class BandTest : public SessionTest {
protected:
    BandTest() {
        for (int y : {8, 20, 32})
            for (int x : {8, 20, 32, 44}) simbolo(OSIMPLE, x, y);
        sessao.clearSelection();
        historico.clear();
    }
    // Pixels of quarter points: 10 pixels a quarter step.
    void faixa(double x1, double y1, double x2, double y2, bool soma = false) {
        sessao.selectInside(vista, int(x1 * 10), int(y1 * 10), int(x2 * 10), int(y2 * 10), soma);
    }
    std::vector<std::size_t> selecionados() { return sessao.selection().objetos; }
};

TEST_F(BandTest, TheBandSelectsTheRectanglesWhollyInsideIt) {
    struct Caso {
        double x1, y1, x2, y2;
        std::vector<std::size_t> esperados;
    };
    const Caso casos[] = {
        {3, 4, 25, 24, {0, 1, 4, 5}},                      // two columns, two rows, edges inside
        {25, 24, 3, 4, {0, 1, 4, 5}},                      // drawn from the far corner
        {4, 5, 24, 23, {0, 1, 4, 5}},                      // edges on the band's edges
        {3, 4, 23, 24, {0, 4}},                            // cuts the second column: it stays out
        {0, 0, 50, 40, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {13, 12, 15, 40, {}},                              // between two columns
    };
    for (const Caso& c : casos) {
        faixa(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(selecionados(), c.esperados) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
    faixa(3, 4, 13, 12);
    faixa(39, 28, 49, 36, true);  // Shift: added
    EXPECT_EQ(selecionados(), (std::vector<std::size_t>{0, 11}));
    EXPECT_TRUE(estado.ObjetoEdicao.Ativo) << "the editor and the bar act on one of them";
    EXPECT_EQ(historico.count(), 0u) << "selecting changes nothing in the project";
}

TEST_F(BandTest, SegmentsNeedBothEndsInsideAndOtherPagesStayOut) {
    projeto.DadoLink.push_back(segmento(8, 12, 8, 16));    // between two rectangles of the first column
    projeto.DadoLink.push_back(segmento(8, 16, 20, 40));   // leaves the band
    projeto.DadoObjeto.push_back(projeto.DadoObjeto[0]);
    projeto.DadoObjeto.back().Pagina = 1;
    faixa(3, 4, 13, 24);
    EXPECT_EQ(sessao.selection().objetos, (std::vector<std::size_t>{0, 4}));
    EXPECT_EQ(sessao.selection().links, (std::vector<std::size_t>{0}));
    sessao.selectAll();
    EXPECT_EQ(sessao.selection().objetos.size(), 12u);
    EXPECT_EQ(sessao.selection().links.size(), 2u);
}

TEST_F(BandTest, ShiftPressesAddAndTakeOutAndAPlainPressStartsAfresh) {
    EXPECT_TRUE(sessao.toggleAt(vista, 80, 80));
    EXPECT_TRUE(sessao.toggleAt(vista, 200, 200));
    EXPECT_FALSE(sessao.toggleAt(vista, 140, 140)) << "empty space";
    EXPECT_EQ(selecionados(), (std::vector<std::size_t>{0, 5}));
    EXPECT_TRUE(sessao.toggleAt(vista, 200, 200));
    EXPECT_EQ(selecionados(), (std::vector<std::size_t>{0}));
    EXPECT_EQ(estado.ObjetoEdicao.Sequencia, 0);
    sessao.press(vista, 140, 140, estilo, 0);
    EXPECT_TRUE(sessao.selection().empty()) << "a press on empty space lets go";
}

TEST_F(SessionTest, NudgesStayWithinTheGrid) {
    // A4 portrait, 10 mm grid: 20 columns and 29 rows of cells.
    vista.width = 210;
    vista.height = 297;
    vista.marginX = 5;
    vista.marginY = 3.5;
    ASSERT_EQ(gridBounds(vista).maxX, 80);
    ASSERT_EQ(gridBounds(vista).maxY, 116);
    struct Caso {
        GridPoint a, b;  // the two selected symbols
        int dx, dy;
        GridPoint movido;
    };
    const Caso casos[] = {
        {{40, 40}, {48, 48}, 1, 0, {1, 0}},
        {{40, 40}, {48, 48}, -4, 4, {-4, 4}},
        {{0, 40}, {48, 48}, -1, 0, {0, 0}},     // at the left edge
        {{0, 40}, {80, 116}, 4, 4, {0, 0}},     // spans the grid: no room either way
        {{40, 40}, {78, 114}, 4, 4, {2, 2}},    // Shift near the far corner: as far as it goes
        {{-8, 40}, {48, 48}, -1, 0, {0, 0}},    // already beyond: no further out
        {{-8, 40}, {48, 48}, 1, 0, {1, 0}},     // but back in
    };
    for (const Caso& c : casos) {
        projeto.DadoObjeto.clear();
        for (GridPoint p : {c.a, c.b}) {
            TDadoObjeto o;
            o.Ativo = true;
            o.Objeto = OCIRCLE;
            o.Tamanho = 1;
            o.PosX = p.x;
            o.PosY = p.y;
            projeto.DadoObjeto.push_back(o);
        }
        sessao.select({{0, 1}, {}});
        const std::size_t passos = historico.count();
        const bool moveu = sessao.nudge(vista, c.dx, c.dy);
        EXPECT_EQ(moveu, c.movido.x != 0 || c.movido.y != 0);
        EXPECT_EQ(projeto.DadoObjeto[0].PosX, c.a.x + c.movido.x) << c.a.x << " by " << c.dx;
        EXPECT_EQ(projeto.DadoObjeto[0].PosY, c.a.y + c.movido.y);
        EXPECT_EQ(projeto.DadoObjeto[1].PosX, c.b.x + c.movido.x);
        EXPECT_EQ(projeto.DadoObjeto[1].PosY, c.b.y + c.movido.y);
        EXPECT_EQ(historico.count(), passos + (moveu ? 1 : 0));
        historico.clear();
    }
}

// Two boxes joined by a line, a line from the first box to a free point,
// and a three-segment chain beside them.
class GroupTest : public SessionTest {
protected:
    GroupTest() {
        simbolo(OSIMPLE, 8, 8);
        simbolo(OSIMPLE, 32, 8);
        auto& l = projeto.DadoLink;
        l.push_back(segmento(12, 8, 28, 8));    // 0: from box to box
        l.push_back(segmento(8, 11, 8, 30));    // 1: from the first box down to nowhere
        l.push_back(segmento(40, 20, 48, 20, 3));
        l.push_back(segmento(48, 20, 48, 28, 4));
        l.push_back(segmento(48, 28, 56, 28));
        l[4].Objeto = OLINK;
        historico.clear();
        inicial = projeto;
    }
    TProjeto inicial;
};

TEST_F(GroupTest, ASelectionMovesByAPressOnOneOfItsItemsAsOneStep) {
    sessao.select({{0, 1}, {0}});
    clica(32, 8);  // on the second box: the group is lifted
    EXPECT_TRUE(sessao.groupLifted());
    EXPECT_EQ(projeto, inicial) << "nothing moves until it is put down";
    move(36, 16);
    EXPECT_EQ(sessao.groupOffset(), (GridPoint{4, 8}));
    ASSERT_EQ(sessao.followingSegments().size(), 1u) << "the line to nowhere follows its box";
    EXPECT_TRUE(sessao.segmentsLeftOut().empty()) << "a carried group leaves its picture whole";
    clica(36, 16);

    const auto& o = projeto.DadoObjeto;
    const auto& l = projeto.DadoLink;
    EXPECT_EQ(Ponto(o[0].PosX, o[0].PosY), Ponto(12, 16));
    EXPECT_EQ(Ponto(o[1].PosX, o[1].PosY), Ponto(36, 16));
    EXPECT_EQ(inicio(l[0]), Ponto(16, 16));
    EXPECT_EQ(fim(l[0]), Ponto(32, 16)) << "a selected segment moves once, not again for each box";
    EXPECT_EQ(inicio(l[1]), Ponto(12, 19));
    EXPECT_EQ(fim(l[1]), Ponto(8, 30));
    EXPECT_EQ(sessao.selection().objetos.size(), 2u) << "the group stays selected";
    EXPECT_EQ(historico.count(), 1u);
    historico.undo(projeto);
    EXPECT_EQ(projeto, inicial);
}

TEST_F(GroupTest, AMovedSegmentKeepsItsChainJoined) {
    sessao.select({{}, {3}});  // the middle of the chain
    ASSERT_TRUE(sessao.nudge(vista, 0, 4));
    const auto& l = projeto.DadoLink;
    EXPECT_EQ(inicio(l[3]), Ponto(48, 24));
    EXPECT_EQ(fim(l[3]), Ponto(48, 32));
    EXPECT_EQ(fim(l[2]), Ponto(48, 24));
    EXPECT_EQ(inicio(l[2]), Ponto(40, 20)) << "only the joined end follows";
    EXPECT_EQ(inicio(l[4]), Ponto(48, 32));
    EXPECT_EQ(fim(l[4]), Ponto(56, 28));
    historico.undo(projeto);
    EXPECT_EQ(projeto, inicial);
}

TEST_F(GroupTest, ASelectionGoesAsOneStepAndCutsTheChainsItLeaves) {
    sessao.select({{0}, {3}});  // the first box and the middle of the chain
    EXPECT_TRUE(sessao.deleteSelection());
    EXPECT_FALSE(projeto.DadoObjeto[0].Ativo);
    EXPECT_FALSE(projeto.DadoLink[3].Ativo);
    EXPECT_EQ(projeto.DadoLink[2].Sequencia, -1) << "the part before the gap ends there";
    EXPECT_EQ(fim(projeto.DadoLink[2]), Ponto(48, 20)) << "and stays where it was";
    EXPECT_EQ(inicio(projeto.DadoLink[4]), Ponto(48, 28));
    EXPECT_EQ(fim(projeto.DadoLink[1]), Ponto(8, 30)) << "lines on a removed box stay";
    EXPECT_TRUE(sessao.selection().empty());
    EXPECT_EQ(historico.count(), 1u);
    EXPECT_EQ(historico.undoText(), "DeleteItems");
    historico.undo(projeto);
    EXPECT_EQ(projeto, inicial);
}

TEST_F(GroupTest, CopiesTravelThroughTheClipboardTextWithTheirChains) {
    sessao.selectAll();
    const ItemSet copia = copyItems(projeto, sessao.selection());
    const auto lidos = readItems(writeItems(copia));
    ASSERT_TRUE(lidos);
    ASSERT_EQ(lidos->objetos, copia.objetos);
    ASSERT_EQ(lidos->links, copia.links);

    const TProjeto antes = projeto;
    const Selection novos = pasteItems(projeto, *lidos, 0, GridPoint{8, 40}, gridBounds(GridView{}));
    historico.record("PasteItems", antes, projeto);
    ASSERT_EQ(novos.objetos, (std::vector<std::size_t>{2, 3}));
    ASSERT_EQ(novos.links, (std::vector<std::size_t>{5, 6, 7, 8, 9}));
    const auto& l = projeto.DadoLink;
    EXPECT_EQ(Ponto(projeto.DadoObjeto[2].PosX, projeto.DadoObjeto[2].PosY), Ponto(8, 40));
    EXPECT_EQ(inicio(l[5]), Ponto(12, 40)) << "everything keeps its place relative to the first symbol";
    EXPECT_EQ(l[7].Sequencia, 8);
    EXPECT_EQ(l[8].Sequencia, 9);
    EXPECT_EQ(l[9].Sequencia, -1);
    EXPECT_EQ(l[9].Objeto, OLINK);
    EXPECT_EQ(inicio(l[8]), fim(l[7]));

    // Half a chain is a chain of its own.
    const ItemSet meia = copyItems(projeto, {{}, {2, 3}});
    EXPECT_EQ(meia.links[0].Sequencia, 1);
    EXPECT_EQ(meia.links[1].Sequencia, -1);

    historico.undo(projeto);
    EXPECT_EQ(projeto, antes);
}

// A pasted group that would reach past the grid comes back inside as a
// whole, by whole grid steps: the symbol stays on a grid point and the
// segment keeps its place beside it.
TEST(PasteWithinTheGrid, TheGroupIsShiftedBackInsideAsOne) {
    TDadoObjeto simbolo;
    simbolo.Ativo = true;
    simbolo.Objeto = OSIMPLE;
    simbolo.PosX = simbolo.PosY = 8;
    const ItemSet grupo{{simbolo}, {segmento(8, 8, 20, 10)}};  // spans 12 × 2 quarter steps
    struct Caso {
        std::optional<GridPoint> em;
        GridBounds limites;
        Ponto esperado;  // where the symbol lands
    } casos[] = {
        {GridPoint{40, 20}, {100, 60}, {40, 20}},  // inside: at the pointer
        {GridPoint{96, 20}, {100, 60}, {88, 20}},  // the segment's far end would pass the right edge
        {GridPoint{-4, 60}, {100, 60}, {0, 56}},   // left of the grid, and the segment below it
        {std::nullopt, {20, 60}, {8, 12}},         // one step away would pass the edge: not to the right
        {GridPoint{8, 8}, {8, 8}, {0, 4}},         // wider than the grid: its left edge stays inside
    };
    for (const Caso& c : casos) {
        TProjeto projeto;
        pasteItems(projeto, grupo, 0, c.em, c.limites);
        ASSERT_EQ(projeto.DadoObjeto.size(), 1u);
        const TDadoObjeto& o = projeto.DadoObjeto[0];
        EXPECT_EQ(Ponto(o.PosX, o.PosY), c.esperado) << "bounds " << c.limites.maxX << "," << c.limites.maxY;
        EXPECT_EQ(inicio(projeto.DadoLink[0]), c.esperado);
        EXPECT_EQ(fim(projeto.DadoLink[0]), Ponto(c.esperado.first + 12, c.esperado.second + 2));
    }
}

TEST(ClipboardText, ABlockOfAnUnknownKindIsSkippedAndBrokenTextRefused) {
    const std::string cabecalho = "korvanta-items 1\n";
    const auto lido = readItems(cabecalho + "[symbol]\nObjeto=19\nPosX=8\n[note]\nText=hi\n[segment]\nObjeto=11\nPosX2=4\nSequencia=7\n");
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->objetos.size(), 1u);
    ASSERT_EQ(lido->links.size(), 1u);
    EXPECT_EQ(lido->links[0].Sequencia, -1) << "a next segment that is not there";
    EXPECT_FALSE(readItems(cabecalho + "[segment]\nObjeto=19\n")) << "a symbol kind in a segment";
    EXPECT_FALSE(readItems(cabecalho + "[symbol]\nObjeto=10\n")) << "a segment kind in a symbol";
    EXPECT_FALSE(readItems(cabecalho + "[note]\nText=hi\n")) << "nothing to place";
    EXPECT_FALSE(readItems("PosX=1\n"));
}

// The followers and the cut chains of a large selection are found without
// trying every segment on every item; they must be what each item finds
// alone: the ends touching each selected symbol in turn, then the chain
// neighbours of each selected segment, each end once.
std::vector<SegmentEnd> seguidoresUmAUm(const TProjeto& p, const Selection& s) {
    std::vector<SegmentEnd> seguem;
    const auto junta = [&](const SegmentEnd& e) {
        if (!s.hasLink(e.link) && std::find(seguem.begin(), seguem.end(), e) == seguem.end()) seguem.push_back(e);
    };
    for (std::size_t i : s.objetos)
        if (p.DadoObjeto[i].Ativo)
            for (const SegmentEnd& e : endsTouching(p, p.DadoObjeto[i])) junta(e);
    const auto& links = p.DadoLink;
    for (std::size_t i : s.links) {
        const TDadoLink& l = links[i];
        if (!l.Ativo) continue;
        if (l.Sequencia >= 0 && static_cast<std::size_t>(l.Sequencia) < links.size()) {
            const TDadoLink& seguinte = links[static_cast<std::size_t>(l.Sequencia)];
            if (seguinte.Ativo && seguinte.PosX == l.PosX2 && seguinte.PosY == l.PosY2)
                junta({static_cast<std::size_t>(l.Sequencia), true, {l.PosX2, l.PosY2}});
        }
        for (std::size_t a : segmentsBefore(links, static_cast<int>(i)))
            if (links[a].PosX2 == l.PosX && links[a].PosY2 == l.PosY) junta({a, false, {l.PosX, l.PosY}});
    }
    return seguem;
}

TEST(LargeSelections, FollowersAndCutChainsAreWhatEachItemFindsAlone) {
    const TObjeto tipos[] = {OCONNECTION, OSIMPLE, OTERMINATOR, OTEXT, OSERVER, OBOILER, OWORKBENCH, ODOCUMENT};
    for (std::uint32_t semente : {1u, 2u, 3u}) {
        std::mt19937 rng(semente);
        std::uniform_int_distribution<int> coord(-20, 200), tamanho(1, 5), pagina(0, 2), moeda(0, 3), tipo(0, 7);
        TProjeto p;
        for (int i = 0; i < 300; ++i) {
            TDadoObjeto o;
            o.Ativo = moeda(rng) != 0;
            o.Objeto = tipos[tipo(rng)];
            o.Tamanho = static_cast<std::int16_t>(i == 7 ? 60 : tamanho(rng));  // one far larger than any tool makes
            o.Pagina = static_cast<std::int16_t>(pagina(rng));
            o.PosX = static_cast<std::int16_t>(coord(rng));
            o.PosY = static_cast<std::int16_t>(coord(rng));
            p.DadoObjeto.push_back(o);
        }
        std::uniform_int_distribution<int> qualquer(-1, 599);
        for (int i = 0; i < 600; ++i) {
            // Chains: most segments start where the one before ended.
            const bool junto = i > 0 && moeda(rng) != 0;
            const std::int16_t x = junto ? p.DadoLink.back().PosX2 : static_cast<std::int16_t>(coord(rng));
            const std::int16_t y = junto ? p.DadoLink.back().PosY2 : static_cast<std::int16_t>(coord(rng));
            if (junto) p.DadoLink.back().Sequencia = static_cast<std::int16_t>(i);
            TDadoLink l = segmento(x, y, static_cast<std::int16_t>(coord(rng)), static_cast<std::int16_t>(coord(rng)),
                                   static_cast<std::int16_t>(moeda(rng) == 0 ? qualquer(rng) : -1));
            l.Ativo = moeda(rng) != 0;
            l.Pagina = junto ? p.DadoLink.back().Pagina : static_cast<std::int16_t>(pagina(rng));
            p.DadoLink.push_back(l);
        }
        for (int n : {1, 40, 300}) {
            Selection s;
            for (std::size_t i = 0; i < p.DadoObjeto.size(); ++i)
                if (static_cast<int>(rng() % 300) < n) s.objetos.push_back(i);
            for (std::size_t i = 0; i < p.DadoLink.size(); ++i)
                if (static_cast<int>(rng() % 600) < n) s.links.push_back(i);
            const std::string caso = "seed " + std::to_string(semente) + ", " + std::to_string(n);
            EXPECT_EQ(followersOf(p, s), seguidoresUmAUm(p, s)) << caso;

            TProjeto removido = p, umAUm = p;
            removeItems(removido, s);
            for (std::size_t i : s.objetos) umAUm.DadoObjeto[i].Ativo = false;
            for (std::size_t i : s.links) umAUm.DadoLink[i].Ativo = false;
            for (std::size_t i : s.links)
                for (std::size_t a : segmentsBefore(umAUm.DadoLink, static_cast<int>(i))) umAUm.DadoLink[a].Sequencia = -1;
            EXPECT_EQ(removido, umAUm) << caso;
        }
    }
}

}  // namespace
}  // namespace korvanta
