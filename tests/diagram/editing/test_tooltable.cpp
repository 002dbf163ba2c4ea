// The tool table and the units it names: every tool goes to the unit that
// handles it, and what a unit leaves carried is let go of by that unit
// whichever tool is current by then.
#include "catalogo.h"
#include "chaintool.h"
#include "placementtool.h"
#include "pointertool.h"
#include "sessionfixture.h"
#include "tool.h"

#include <algorithm>

namespace korvanta {
namespace {

enum class Unidade { Pointer, Chain, Placement };

Unidade unidadeDe(const Tool& t) {
    if (dynamic_cast<const PointerTool*>(&t)) return Unidade::Pointer;
    if (dynamic_cast<const ChainTool*>(&t)) return Unidade::Chain;
    EXPECT_NE(dynamic_cast<const PlacementTool*>(&t), nullptr);
    return Unidade::Placement;
}

TEST(ToolTable, EachToolGoesToTheUnitThatHandlesIt) {
    struct Caso {
        TObjeto tool;
        Unidade unidade;
    };
    const Caso casos[] = {
        {ONULO, Unidade::Pointer},
        {OLINE, Unidade::Chain},
        {OLINK, Unidade::Chain},
        {OKorvLink, Unidade::Chain},
        {OCONNECTION, Unidade::Placement},  // the first symbol
        {ODECISION, Unidade::Placement},
        {OTEXT, Unidade::Placement},         // a text is placed as a symbol is
        {OCONTACTNA, Unidade::Placement},
        {OWORKBENCH, Unidade::Placement},
    };
    for (const Caso& c : casos) EXPECT_EQ(unidadeDe(toolFor(c.tool)), c.unidade) << c.tool;
    // The kinds of the symbol table, numbered from 100 on, are all placed.
    for (const TTipoSimbolo& t : FnCatalogo()) EXPECT_EQ(unidadeDe(toolFor(t.objeto)), Unidade::Placement) << t.objeto;
}

TEST(ToolTable, EscapeAndDeleteReachEveryUnitOnce) {
    const auto unidades = toolUnits();
    for (TObjeto t : {ONULO, OLINE, OKorvLink, OCIRCLE, OTEXT, TObjeto(150)})
        EXPECT_EQ(std::count(unidades.begin(), unidades.end(), &toolFor(t)), 1) << t;
    EXPECT_EQ(unidades.size(), 3u);
}

// A chain being drawn when the pointer becomes the tool (a double click)
// still ends as drawn on Escape or Delete, one step with the link's head.
TEST_F(SessionTest, AChainLeftDrawingUnderThePointerEndsAsDrawn) {
    for (const bool apaga : {false, true}) {
        ferramenta(OLINK);
        clica(4, 4);
        clica(12, 4);
        move(12, 12);
        sessao.usePointer();
        EXPECT_TRUE(sessao.move(vista, 120, 200));  // the rubber band still follows
        if (apaga) sessao.deleteCarried();
        else sessao.escape();
        ASSERT_EQ(projeto.DadoLink.size(), 1u) << apaga;
        const TDadoLink& l = projeto.DadoLink[0];
        EXPECT_TRUE(l.Ativo);
        EXPECT_EQ(l.Sequencia, -1);
        EXPECT_EQ(l.Objeto, OLINK);
        EXPECT_EQ(l.PosX2, 12);
        EXPECT_EQ(l.PosY2, 4);
        EXPECT_FALSE(sessao.busy());
        EXPECT_EQ(historico.undoText(), "DrawLines");
        EXPECT_EQ(historico.count(), 1u);
        historico.undo(projeto);  // the next round starts from an empty page again
        EXPECT_TRUE(projeto.DadoLink.empty());
    }
}

}  // namespace
}  // namespace korvanta
