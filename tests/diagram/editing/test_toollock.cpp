// The tool lock: a locked tool stays after each placement and each finished
// chain, each one its own step, until Escape, the pointer or another tool;
// and the symbol last placed or put down, which typing on the page edits.
#include "document.h"
#include "sessionfixture.h"

#include <vector>

namespace korvanta {
namespace {

TEST_F(SessionTest, ALockedPlacementToolPlacesAgainAndAnUnlockedOneOnce) {
    struct Caso {
        TObjeto tool;
        bool locked;
        std::size_t simbolos;  // after presses at two free places
        TObjeto depois;        // the tool after them
    };
    const Caso casos[] = {
        {OCIRCLE, false, 1, ONULO}, {OCIRCLE, true, 2, OCIRCLE},
        {OTEXT, false, 1, ONULO},   {OTEXT, true, 2, OTEXT},
        {ODECISION, true, 2, ODECISION},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tool << (c.locked ? " locked" : " unlocked"));
        ferramenta(c.tool);
        sessao.lockTool(c.locked);
        clica(8, 8);
        EXPECT_EQ(sessao.locked(), c.locked);
        // The template follows the pointer again only while the tool is kept.
        EXPECT_EQ(sessao.move(vista, 300, 300), c.locked);
        clica(24, 24);
        ASSERT_EQ(projeto.DadoObjeto.size(), c.simbolos);
        EXPECT_EQ(sessao.tool(), c.depois);
        EXPECT_EQ(projeto.DadoObjeto.back().Objeto, c.tool);
        EXPECT_EQ(projeto.DadoObjeto.back().PosX, c.simbolos == 2 ? 24 : 8);
        // Each symbol is a step of its own, and the last one is selected.
        EXPECT_EQ(historico.count(), c.simbolos);
        EXPECT_EQ(historico.undoText(), "PlaceSymbol");
        EXPECT_EQ(sessao.lastPut(), static_cast<int>(c.simbolos - 1));
        if (c.locked) {
            EXPECT_TRUE(sessao.selection().hasObject(1));
        }
        sessao.escape();
        EXPECT_FALSE(sessao.locked());
        EXPECT_EQ(sessao.tool(), ONULO);
        EXPECT_EQ(projeto.DadoObjeto.size(), c.simbolos) << "Escape keeps what was placed";
        historico.undo(projeto);
        EXPECT_EQ(projeto.DadoObjeto.size(), c.simbolos - 1) << "undo takes back one placement";
        desfazTudo();
        historico.clear();
        sessao.reset();
    }
}

TEST_F(SessionTest, ALockedChainToolDrawsTheNextChainAfterOneEnds) {
    ferramenta(OLINK);
    sessao.lockTool(true);
    for (int y : {4, 12}) {
        clica(4, y);
        clica(20, y);
        clica(20, y);  // a second press on the last corner ends the chain
        EXPECT_EQ(sessao.tool(), OLINK);
        EXPECT_FALSE(sessao.busy());
    }
    ASSERT_EQ(projeto.DadoLink.size(), 2u);
    for (const TDadoLink& l : projeto.DadoLink) {
        EXPECT_EQ(l.Objeto, OLINK);  // each chain ends in its head
        EXPECT_EQ(l.Sequencia, -1);  // and the two are not joined
    }
    EXPECT_EQ(historico.count(), 2u);
    sessao.usePointer();
    EXPECT_FALSE(sessao.locked());
    // Unlocked, the tool goes back to the pointer when its chain ends.
    ferramenta(OLINE);
    clica(4, 20);
    clica(12, 20);
    clica(12, 20);
    EXPECT_EQ(sessao.tool(), ONULO);
}

TEST_F(SessionTest, TheLockEndsWithEscapeThePointerOrAnotherTool) {
    const std::vector<std::pair<const char*, std::function<void()>>> fins{
        {"escape", [&] { sessao.escape(); }},
        {"pointer", [&] { ferramenta(ONULO); }},
        {"pointer by a double click", [&] { sessao.usePointer(); }},
        {"another tool", [&] { ferramenta(OCIRCLE); }},
        {"the same tool chosen again", [&] { ferramenta(OSIMPLE); }},
        {"delete", [&] { sessao.deleteCarried(); }},
    };
    for (const auto& [nome, fim] : fins) {
        SCOPED_TRACE(nome);
        ferramenta(OSIMPLE);
        sessao.lockTool(true);
        ASSERT_TRUE(sessao.locked());
        fim();
        EXPECT_FALSE(sessao.locked());
    }
    // The pointer is never locked.
    ferramenta(ONULO);
    sessao.lockTool(true);
    EXPECT_FALSE(sessao.locked());
}

TEST_F(SessionTest, TheLastSymbolPutIsTheOnePlacedOrPutDownLast) {
    EXPECT_EQ(sessao.lastPut(), -1);
    simbolo(OSIMPLE, 8, 8);
    simbolo(OCIRCLE, 24, 8);
    EXPECT_EQ(sessao.lastPut(), 1);
    sessao.clearSelection();
    clica(8, 8);  // lifts the first
    EXPECT_EQ(sessao.lastPut(), 1) << "lifting is not putting down";
    clica(8, 20);
    EXPECT_EQ(sessao.lastPut(), 0);
    // Escape puts a lifted symbol back: nothing was put down.
    sessao.clearSelection();
    clica(24, 8);
    sessao.escape();
    EXPECT_EQ(sessao.lastPut(), 0);
    sessao.select(Selection{{0}, {}});
    sessao.deleteSelection();
    EXPECT_EQ(sessao.lastPut(), -1) << "a removed symbol is no longer there to edit";
}

TEST(ToolLockDocument, LockingTellsTheFormAndTheCaptionKeepsTheSelection) {
    ProjectDocument doc;
    doc.newProject(45000.25, "DD/MM/YYYY", 2, TFonte{}, TFonte{});
    std::vector<DocumentNotice> avisos;
    doc.setListener([&](const DocumentNotice& n) { avisos.push_back(n); });
    GridView vista;
    vista.zoom = 4.0;
    vista.grid = 10;
    const EditStyle estilo;
    doc.chooseTool(OSIMPLE, estilo);
    avisos.clear();
    doc.lockTool(true);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_TRUE(avisos[0].tool);
    doc.lockTool(true);
    EXPECT_EQ(avisos.size(), 1u) << "nothing changed, nothing told";
    doc.press(vista, 80, 80, estilo, 45001.5);
    ASSERT_NE(doc.selectedSymbol(), nullptr);
    EXPECT_TRUE(doc.editCaption(0, "Open valve"));
    EXPECT_FALSE(doc.editCaption(0, "Open valve")) << "the same text records nothing";
    EXPECT_FALSE(doc.editCaption(5, "x"));
    ASSERT_NE(doc.selectedSymbol(), nullptr);
    EXPECT_EQ(doc.selectedSymbol()->Texto1, "Open valve");
    EXPECT_EQ(doc.state().ObjetoEdicao.Texto1, "Open valve");
    EXPECT_EQ(doc.session().tool(), OSIMPLE) << "a caption typed on the page keeps the tool";
    doc.escape();
    EXPECT_TRUE(avisos.back().tool);
    EXPECT_FALSE(doc.session().locked());
}

}  // namespace
}  // namespace korvanta
