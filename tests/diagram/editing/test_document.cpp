// The document's operations, each as one step: what it changes, that undo
// gives the project back exactly and redo the change again, and what it
// tells its listener.
#include "document.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace korvanta {
namespace {

// Googletest builds this fixture afresh for each test, so a test starts from a project with one
// page, no symbols and nothing selected. The listener appends what the document reports to avisos,
// and a test that counts notices clears avisos right before the operation it is about.
class DocumentTest : public ::testing::Test {
protected:
    DocumentTest() {
        // The listener is attached after the project is created, so notices from the creation
        // itself do not reach avisos.
        doc.newProject(45000.25, "DD/MM/YYYY", 2, TFonte{}, TFonte{});
        doc.setListener([this](const DocumentNotice& n) { avisos.push_back(n); });
        // With these view settings ten view units make one quarter point: a press at (120, 80)
        // puts a symbol down at PosX 12. That is why the helpers multiply quarter points by 10
        // while some tests pass view units directly.
        vista.zoom = 4.0;
        vista.grid = 10;
    }
    // A symbol placed at quarter point (qx, qy), then selected.
    void simbolo(TObjeto t, int qx, int qy) {
        // The tool serves for one symbol: tests that press the same spot again after this helper
        // lift the symbol instead of placing a second one.
        doc.chooseTool(t, estilo);
        doc.press(vista, qx * 10, qy * 10, estilo, 45001.5);
    }
    // The page is looked up on each call, so the result follows the page on view. There is no null
    // check, so a page must be on view.
    const TDadoPagina& pagina() const { return *doc.currentPage(); }

    ProjectDocument doc;
    std::vector<DocumentNotice> avisos;
    GridView vista;
    EditStyle estilo;
};

// One row of a table of operations. opera returns whether the document changed, and feito inspects
// the resulting project. A row whose operation must change nothing leaves feito empty, and its
// loop must not call it, because calling an empty std::function throws.
struct Caso {
    const char* nome;
    const char* passo;  // the step's name in the history
    std::function<bool(ProjectDocument&)> opera;
    std::function<bool(const TProjeto&)> feito;
};

TEST_F(DocumentTest, EachOperationIsOneStepThatUndoAndRedoTakeBackAndForth) {
    simbolo(OSIMPLE, 8, 8);
    ASSERT_NE(doc.selectedSymbol(), nullptr);
    // Both helpers read index 0 and not the page on view, because "add page" moves the view to
    // page 1 while the other cases still look at the first page and the first symbol.
    const auto pg = [](const TProjeto& p) -> const TDadoPagina& { return p.DadoPagina[0]; };
    const auto simb = [](const TProjeto& p) -> const TDadoObjeto& { return p.DadoObjeto[0]; };
    TFonte fonte{"Courier", 20, FnRGB(1, 2, 3), fsBold};
    // The edited records are whole copies taken before the table runs. They stay valid as input
    // for later cases because each case ends by undoing its change. Otherwise "settings", which
    // writes a whole page record, would also put back older values of other fields.
    TDadoDocumento cabecalho = doc.project().DadoDocumento[0];
    cabecalho.NomeProjeto = "Plant 7";
    TDadoPagina comTitulo = pagina();
    comTitulo.Titulo = "Pump room";
    TDadoCliente cliente;
    cliente.Nome = "Orion Ltd";
    TDadoObjeto legendado = doc.project().DadoObjeto[0];
    legendado.Texto1 = "pump";
    // The toggle cases capture the old value in era by value, while the table is being built and
    // before any operation has run. Reading it through pagina() at check time would compare the
    // changed page with itself. The other captures are references, so the records above must
    // outlive the table.
    const Caso casos[] = {
        {"border", "ChangeBorder", [](ProjectDocument& d) { return d.stepBorder(1, 2); },
         [&](const TProjeto& p) { return pg(p).PagBordaHorizontal == 1 && pg(p).PagBordaVertical == 2; }},
        {"grid", "ChangeGrid", [](ProjectDocument& d) { return d.stepGrid(-1); },
         [&](const TProjeto& p) { return pg(p).PagGrade == 9; }},
        {"grid toggle", "ChangeGrid", [](ProjectDocument& d) { return d.toggleGrid(); },
         [&, era = pagina().PagUsaGrade](const TProjeto& p) { return pg(p).PagUsaGrade != era; }},
        {"line width", "ChangeLineWidth", [](ProjectDocument& d) { return d.stepLineWidth(1); },
         [&](const TProjeto& p) { return pg(p).TamanhoLinha == LimiteLinha.Padrao + 1; }},
        {"orientation", "ChangeOrientation", [](ProjectDocument& d) { return d.toggleOrientation(); },
         [&, era = pagina().PagOrientacao](const TProjeto& p) { return pg(p).PagOrientacao != era; }},
        {"add page", "AddPage", [&](ProjectDocument& d) { return d.addPage(fonte); },
         [](const TProjeto& p) { return p.DadoPagina.size() == 2 && p.DadoDocumento[0].Pagina == 1; }},
        {"title", "ChangeTitle", [&](ProjectDocument& d) { return d.setPage(comTitulo, "ChangeTitle"); },
         [&](const TProjeto& p) { return pg(p).Titulo == "Pump room"; }},
        {"text font", "ChangeFont", [&](ProjectDocument& d) { return d.setTextFont(fonte); },
         [&](const TProjeto& p) {
             // Setting the text font has to reach the page's default and the selected symbol
             // alike: the size 20 from fonte shows up as the symbol's Valor, the bold flag as its
             // FontStyles.
             return pg(p).FontName == "Courier" && simb(p).Valor == 20 && simb(p).FontStyles == fsBold;
         }},
        {"title font", "ChangeFont", [&](ProjectDocument& d) { return d.setTitleFont(fonte); },
         [](const TProjeto& p) { return p.DadoDocumento[0].TituloFontName == "Courier"; }},
        {"settings", "ChangeSettings", [&](ProjectDocument& d) { return d.setSettings(cabecalho, comTitulo); },
         [](const TProjeto& p) { return p.DadoDocumento[0].NomeProjeto == "Plant 7" && p.DadoPagina[0].Titulo == "Pump room"; }},
        {"customer", "ChangeSettings", [&](ProjectDocument& d) { return d.setCustomer(cliente); },
         [](const TProjeto& p) { return p.DadoCliente.at(0).Nome == "Orion Ltd"; }},
        {"symbol size", "ChangeSymbolSize", [](ProjectDocument& d) { return d.setSymbolSize(3); },
         [&](const TProjeto& p) { return simb(p).Tamanho == 3; }},
        {"fill colour", "ChangeColor", [](ProjectDocument& d) { return d.setFillColor(FnRGB(9, 8, 7)); },
         [&](const TProjeto& p) { return simb(p).FillColor == FnRGB(9, 8, 7); }},
        {"line colour", "ChangeColor", [](ProjectDocument& d) { return d.setLineColor(FnRGB(7, 8, 9)); },
         [&](const TProjeto& p) { return simb(p).LineColor == FnRGB(7, 8, 9); }},
        {"object editor", "EditSymbol", [&](ProjectDocument& d) { return d.editSymbol(0, legendado); },
         [&](const TProjeto& p) { return simb(p).Texto1 == "pump"; }},
        {"caption on the page", "EditCaption", [](ProjectDocument& d) { return d.editCaption(0, "Open valve"); },
         [&](const TProjeto& p) { return simb(p).Texto1 == "Open valve"; }},
        {"duplicate", "DuplicateItems",
         [&](ProjectDocument& d) {
             // The case passes no target position, so the paste has to choose one. The check asks
             // for a copy to the right of the original, since a copy lying exactly on top could
             // not be told apart on the page.
             return d.paste(copyItems(d.project(), d.selection()), std::nullopt, gridBounds(vista), "DuplicateItems");
         },
         [](const TProjeto& p) { return p.DadoObjeto.size() == 2 && p.DadoObjeto[1].PosX > p.DadoObjeto[0].PosX; }},
    };
    // The cases share one document and rely on the closing undo of the one before. That undo
    // leaves a step that could be redone, so the checks use the history's index, which must grow
    // by one, and not its count, which may stay the same when a new step replaces the undone one.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from the placed symbol, selected.
        doc.select(Selection{{0}, {}});
        ASSERT_NE(doc.selectedSymbol(), nullptr);
        const TProjeto antes = doc.project();
        const std::size_t passos = doc.history().index();
        // Cleared after the selection has been reset, so that a notice from select is not counted
        // against the operation.
        avisos.clear();
        ASSERT_TRUE(c.opera(doc));
        EXPECT_TRUE(c.feito(doc.project()));
        EXPECT_EQ(doc.history().index(), passos + 1);
        EXPECT_EQ(doc.history().undoText(), c.passo);
        ASSERT_EQ(avisos.size(), 1u) << "one notice for one operation";
        EXPECT_TRUE(avisos[0].history && avisos[0].records);
        // The state after the operation is kept for comparison with the state after redo.
        // Comparing whole projects, and not just the field that feito looks at, also catches a
        // step that disturbs unrelated records.
        const TProjeto depois = doc.project();
        doc.undo();
        EXPECT_EQ(doc.project(), antes);
        doc.redo();
        EXPECT_EQ(doc.project(), depois);
        doc.undo();
    }
}

TEST_F(DocumentTest, OperationsThatChangeNothingRecordNothing) {
    // Steps the line width up until the operation itself reports that nothing changed, which
    // leaves it at its limit for the second case. The loop ends only because stepLineWidth returns
    // false there.
    while (doc.stepLineWidth(1)) {}
    // The cases lean on the fresh fixture: the borders start at zero, no symbol has been placed,
    // so nothing is selected, and there is a single page. Placing a symbol before the table would
    // make the colour and size cases real changes.
    const Caso casos[] = {
        {"border below nothing", "", [](ProjectDocument& d) { return d.stepBorder(-1, -1); }, {}},
        {"line width above its limit", "", [](ProjectDocument& d) { return d.stepLineWidth(1); }, {}},
        {"colour with nothing selected", "", [](ProjectDocument& d) { return d.setFillColor(FnRGB(1, 1, 1)); }, {}},
        {"size with nothing selected", "", [](ProjectDocument& d) { return d.setSymbolSize(4); }, {}},
        {"the only page removed", "", [](ProjectDocument& d) { return d.removeLastPage(); }, {}},
        {"paste of nothing", "", [&](ProjectDocument& d) { return d.paste({}, std::nullopt, gridBounds(vista), "PasteItems"); }, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::size_t passos = doc.history().index();
        EXPECT_FALSE(c.opera(doc));
        EXPECT_EQ(doc.history().index(), passos);
    }
}

TEST_F(DocumentTest, RemovingAPageKeepsItsDrawingsAndGoesBackToAPageThatExists) {
    // Adding a page also shows it, so the symbol placed next belongs to page 1, the page about to
    // be removed.
    doc.addPage(TFonte{});
    simbolo(OSIMPLE, 8, 8);
    ASSERT_EQ(doc.currentPageIndex(), 1);
    ASSERT_FALSE(doc.selection().empty());
    EXPECT_TRUE(doc.removeLastPage());
    EXPECT_EQ(doc.currentPageIndex(), 0);
    EXPECT_EQ(doc.project().DadoDocumento[0].Paginas, 1);
    EXPECT_EQ(doc.project().DadoObjeto.size(), 1u) << "out of sight, not gone";
    EXPECT_TRUE(doc.selection().empty()) << "a selection belongs to its page";
    // One undo has to bring back both the page count and the view: the page on view returns from 0
    // to 1 along with the restored page.
    doc.undo();
    EXPECT_EQ(doc.project().DadoDocumento[0].Paginas, 2);
    EXPECT_EQ(doc.currentPageIndex(), 1);
}

// An edit made while a symbol is carried is kept when the symbol is put
// down, and the carried symbol's move stays a step of its own.
TEST_F(DocumentTest, AnEditWhileSomethingIsCarriedSurvivesTheDrop) {
    simbolo(OSIMPLE, 8, 8);
    doc.press(vista, 80, 80, estilo, 45001.5);  // lifts it
    ASSERT_TRUE(doc.session().busy());
    // The grid step is recorded while the symbol is still in the air, so it lies below the move in
    // the history. The first undo therefore takes PosX from 12 back to 8 and leaves the grid at
    // 11; the second takes the grid from 11 to 10. Steps in the other order, or merged into one,
    // would fail here.
    EXPECT_TRUE(doc.stepGrid(1));
    doc.move(vista, 120, 80);
    doc.press(vista, 120, 80, estilo, 45001.5);  // puts it down
    EXPECT_EQ(pagina().PagGrade, 11);
    EXPECT_EQ(doc.project().DadoObjeto[0].PosX, 12);
    doc.undo();
    EXPECT_EQ(doc.project().DadoObjeto[0].PosX, 8);
    EXPECT_EQ(pagina().PagGrade, 11);
    doc.undo();
    EXPECT_EQ(pagina().PagGrade, 10);
}

TEST_F(DocumentTest, NoticesTellWhatChangedAndBatchesGiveOne) {
    avisos.clear();
    // Choosing a tool is reported but is no edit, so the notice must not claim that records or
    // history changed.
    doc.chooseTool(ODECISION, estilo);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_TRUE(avisos[0].tool);
    EXPECT_FALSE(avisos[0].records || avisos[0].history);

    avisos.clear();
    doc.showPage(0);
    EXPECT_TRUE(avisos.empty()) << "the page on view already";

    avisos.clear();
    {
        // While the batch object lives, notices are held back; the end of the scope releases them
        // as one whose flags combine both steps. The extra braces matter, because the check for a
        // single notice has to run after the batch is destroyed.
        const ProjectDocument::Batch lote(doc);
        doc.stepGrid(1);
        doc.stepBorder(1, 0);
        EXPECT_TRUE(avisos.empty());
    }
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_TRUE(avisos[0].records && avisos[0].pages && avisos[0].history);

    avisos.clear();
    // The callback's return value decides whether the save counts. Success moves the clean point,
    // which is a change of history state but not of records, so just the history flag may be set.
    EXPECT_TRUE(doc.save([](TProjeto&) { return true; }));
    EXPECT_FALSE(doc.modified());
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_TRUE(avisos[0].history) << "the clean point moved";
    EXPECT_FALSE(avisos[0].records);

    avisos.clear();
    // The save above left the document clean, so a new edit is needed first. Without it,
    // modified() would be false whether or not the failed save was handled properly.
    doc.stepGrid(1);
    EXPECT_FALSE(doc.save([](TProjeto&) { return false; }));
    EXPECT_TRUE(doc.modified()) << "a failed save leaves the changes unsaved";
}

TEST_F(DocumentTest, ReplacingTheProjectForgetsStepsSelectionAndWhatWasCarried) {
    simbolo(OSIMPLE, 8, 8);
    // The replacement happens with a symbol still lifted. Were the carry to survive, a later press
    // could put a symbol of the old project down in the new one, so busy() must be false
    // afterwards.
    doc.press(vista, 80, 80, estilo, 45001.5);  // lifts it
    TProjeto outro;
    FnNovoProjeto(outro, 45002, "DD/MM/YYYY", 2, TFonte{}, TFonte{});
    avisos.clear();
    doc.replace(outro);
    EXPECT_EQ(doc.project(), outro);
    EXPECT_FALSE(doc.history().canUndo());
    EXPECT_FALSE(doc.modified());
    EXPECT_FALSE(doc.session().busy());
    EXPECT_TRUE(doc.selection().empty());
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_TRUE(avisos[0].replaced);
    // Right after a replacement there is no step to undo, so the unsaved state has to come from a
    // mark of its own and not from the history.
    doc.markUnsaved();
    EXPECT_TRUE(doc.modified());
}

// --- Arrange ---------------------------------------------------------------

// Three symbols of one kind and size, unevenly spaced on both axes, with the
// ids a save gave them.
class ArrangeDocumentTest : public DocumentTest {
protected:
    // The symbols lie at 8, 12 and 40 on both axes, so a misplaced middle one shows up at once.
    // The ids are written inside the save callback, which gets the project by reference; no step
    // is recorded for that, and the last step stays the third symbol's placement.
    ArrangeDocumentTest() {
        for (int q : {8, 12, 40}) simbolo(OSIMPLE, q, q);
        doc.save([](TProjeto& p) {
            for (std::size_t i = 0; i < p.DadoObjeto.size(); ++i) p.DadoObjeto[i].ID = static_cast<std::int32_t>(10 + i);
            return true;
        });
    }
    std::vector<int> xs() const { return campo(&TDadoObjeto::PosX); }
    std::vector<int> ys() const { return campo(&TDadoObjeto::PosY); }
    std::vector<int> ids() const { return campo(&TDadoObjeto::ID); }
    template <class M>
    std::vector<int> campo(M m) const {
        // Values come out in record order, which is what bringToFront and sendToBack change, so a
        // reorder appears as the same values in another sequence. The cast lets one helper serve
        // fields of different integer types.
        std::vector<int> r;
        for (const TDadoObjeto& o : doc.project().DadoObjeto) r.push_back(static_cast<int>(o.*m));
        return r;
    }
};

TEST_F(ArrangeDocumentTest, EachArrangeCommandIsOneStepAndUndoGivesTheProjectBackWithItsIds) {
    // x, y and id are the expected values for all symbols in record order, not just the selected
    // ones, so a symbol outside the selection that moves is caught too. selecaoDepois differs from
    // selecao where a reorder gives the selected records new indices.
    struct CasoArranjo {
        const char* nome;
        const char* passo;
        std::vector<std::size_t> selecao;  // the last one is the selected symbol
        std::function<bool(ProjectDocument&)> opera;
        std::vector<int> x, y, id;
        std::vector<std::size_t> selecaoDepois;
    };
    const std::vector<int> v0{8, 12, 40}, id0{10, 11, 12};
    const std::vector<std::size_t> todos{0, 1, 2};
    // Alignment goes by the extent of the selection, not by the selected symbol: Left takes all
    // three to 8 although the selected one stood at 40. Centre is the middle of the extent, (8 +
    // 40) / 2 = 24, where the mean of the positions would be 20. Distributing keeps the outer two
    // and spaces the rest evenly: 8, 24, 40. Bringing {0, 1} to the front gives ids 12, 10, 11, so
    // the selection becomes {1, 2}.
    const CasoArranjo casos[] = {
        {"left", "AlignItems", todos, [](ProjectDocument& d) { return d.align(Alignment::Left); }, {8, 8, 8}, v0, id0, todos},
        {"centre", "AlignItems", todos, [](ProjectDocument& d) { return d.align(Alignment::Centre); }, {24, 24, 24}, v0, id0, todos},
        {"right", "AlignItems", todos, [](ProjectDocument& d) { return d.align(Alignment::Right); }, {40, 40, 40}, v0, id0, todos},
        {"top", "AlignItems", todos, [](ProjectDocument& d) { return d.align(Alignment::Top); }, v0, {8, 8, 8}, id0, todos},
        {"middle", "AlignItems", todos, [](ProjectDocument& d) { return d.align(Alignment::Middle); }, v0, {24, 24, 24}, id0, todos},
        {"bottom", "AlignItems", todos, [](ProjectDocument& d) { return d.align(Alignment::Bottom); }, v0, {40, 40, 40}, id0, todos},
        {"two aligned", "AlignItems", {1, 2}, [](ProjectDocument& d) { return d.align(Alignment::Left); }, {8, 12, 12}, v0, id0, {1, 2}},
        {"distribute across", "DistributeItems", todos, [](ProjectDocument& d) { return d.distribute(Axis::Horizontal); },
         {8, 24, 40}, v0, id0, todos},
        {"distribute down", "DistributeItems", todos, [](ProjectDocument& d) { return d.distribute(Axis::Vertical); },
         v0, {8, 24, 40}, id0, todos},
        {"to front", "BringItemsToFront", {0, 1}, [](ProjectDocument& d) { return d.bringToFront(); },
         {40, 8, 12}, {40, 8, 12}, {12, 10, 11}, {1, 2}},
        {"to back", "SendItemsToBack", {2}, [](ProjectDocument& d) { return d.sendToBack(); },
         {40, 8, 12}, {40, 8, 12}, {12, 10, 11}, {0}},
    };
    for (const CasoArranjo& c : casos) {
        SCOPED_TRACE(c.nome);
        doc.select(Selection{c.selecao, {}});
        ASSERT_NE(doc.selectedSymbol(), nullptr);
        // The symbol is remembered by its ID, because its index is not stable across a reorder. In
        // "to back" the selected symbol goes from index 2 to index 0 and must still be the
        // selected one.
        const std::int32_t idSelecionado = doc.selectedSymbol()->ID;
        const TProjeto antes = doc.project();
        const std::size_t passos = doc.history().index();
        avisos.clear();
        ASSERT_TRUE(c.opera(doc));
        EXPECT_EQ(xs(), c.x);
        EXPECT_EQ(ys(), c.y);
        EXPECT_EQ(ids(), c.id);
        EXPECT_EQ(doc.selection().objetos, c.selecaoDepois);
        ASSERT_NE(doc.selectedSymbol(), nullptr);
        EXPECT_EQ(doc.selectedSymbol()->ID, idSelecionado) << "the selected symbol stays the selected one";
        EXPECT_EQ(doc.state().ObjetoEdicao.PosX, doc.selectedSymbol()->PosX) << "the editor's copy follows it";
        EXPECT_EQ(doc.history().index(), passos + 1);
        EXPECT_EQ(doc.history().undoText(), c.passo);
        ASSERT_EQ(avisos.size(), 1u);
        EXPECT_TRUE(avisos[0].history && avisos[0].records);
        const TProjeto depois = doc.project();
        doc.undo();
        EXPECT_EQ(doc.project(), antes) << "ids go back with their records";
        // Undo has to restore the selection together with the order. With the old records back but
        // the new indices kept, the selection would point at other symbols.
        EXPECT_EQ(doc.selection().objetos, c.selecao);
        EXPECT_EQ(doc.selectedSymbol()->ID, idSelecionado);
        doc.redo();
        EXPECT_EQ(doc.project(), depois);
        EXPECT_EQ(doc.selection().objetos, c.selecaoDepois);
        doc.undo();
    }
}

TEST_F(ArrangeDocumentTest, ArrangingWhatTheSelectionDoesNotAllowRecordsNothing) {
    // passosDoPreparo covers a case that needs a step of its own first. "aligned already" aligns
    // twice: the first call moves symbols and records one step, the second finds nothing to do and
    // must return false. Nothing is undone between the cases, so that one comes last; a case added
    // after it would start with all symbols at y = 8.
    const struct {
        const char* nome;
        std::vector<std::size_t> selecao;
        std::function<bool(ProjectDocument&)> opera;
        std::size_t passosDoPreparo = 0;  // steps the case makes before the one that must change nothing
    } casos[] = {
        {"align one", {1}, [](ProjectDocument& d) { return d.align(Alignment::Left); }},
        {"distribute two", {0, 2}, [](ProjectDocument& d) { return d.distribute(Axis::Vertical); }},
        {"front already", {1, 2}, [](ProjectDocument& d) { return d.bringToFront(); }},
        {"back already", {0}, [](ProjectDocument& d) { return d.sendToBack(); }},
        {"front of nothing", {}, [](ProjectDocument& d) { return d.bringToFront(); }},
        {"aligned already", {0, 1, 2}, [](ProjectDocument& d) {
             d.align(Alignment::Top);
             return d.align(Alignment::Top);
         }, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        doc.select(Selection{c.selecao, {}});
        const std::size_t passos = doc.history().index();
        EXPECT_FALSE(c.opera(doc));
        EXPECT_EQ(doc.history().index(), passos + c.passosDoPreparo);
    }
}

// What the pointer carries goes back to its place first; the reorder is
// the step that undo takes back.
TEST_F(ArrangeDocumentTest, ReorderingWhileAGroupIsCarriedPutsItBackFirst) {
    doc.select(Selection{{0, 1}, {}});
    // Symbol 0 stands at (8, 8), so this press lands on a member of the selection and lifts the
    // whole group, which groupLifted confirms below.
    doc.press(vista, 80, 80, estilo, 45001.5);  // lifts the selection
    doc.move(vista, 300, 300);
    ASSERT_TRUE(doc.session().groupLifted());
    ASSERT_TRUE(doc.bringToFront());
    EXPECT_FALSE(doc.session().busy());
    // The ids show the new order, while the positions are the ones from before the move to (300,
    // 300). Each symbol keeps its own place: id 12 at 40, id 10 at 8, id 11 at 12.
    EXPECT_EQ(ids(), (std::vector<int>{12, 10, 11}));
    EXPECT_EQ(xs(), (std::vector<int>{40, 8, 12}));
    doc.undo();
    EXPECT_EQ(ids(), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(xs(), (std::vector<int>{8, 12, 40}));
    EXPECT_EQ(doc.history().undoText(), "PlaceSymbol") << "the carry left no step";
}


// Dragging: a press, a move with the button held and a release at another
// place, as document operations; each drag one step, the step a second
// click there would record, the moved items staying selected.
class DragDocumentTest : public DocumentTest {
protected:
    DragDocumentTest() {
        simbolo(OSIMPLE, 20, 20);  // A
        simbolo(OSIMPLE, 60, 20);  // B
        // A line from inside A's outline, right then down.
        doc.chooseTool(OLINE, estilo);
        // The four clicks make two segments, (22, 20) to (40, 20) and (40, 20) to (40, 40). The
        // last click repeats the point before it and adds no segment. The first point lies on A
        // but away from its centre, so a test can tell the line's end from the symbol's position.
        for (auto [x, y] : {std::pair{22, 20}, {40, 20}, {40, 40}, {40, 40}}) clica(x, y);
        doc.escape();
        // The drag tests state their own starting selection, so what the set-up left selected is
        // dropped.
        doc.select({});
    }
    void clica(int qx, int qy) { doc.press(vista, qx * 10, qy * 10, estilo, 45001.5); }
    // Press at one quarter point, drag through a second, release at a third.
    void arrasta(int x0, int y0, int x1, int y1) {
        // A press on an item may lift it at once; if it leaves the session idle, startDrag does
        // the lifting. The first move goes to the midpoint: (20 + 28) * 5 = 240 view units, which
        // is quarter point 24. The final true tells release that the pointer was dragged, so the
        // item is put down.
        clica(x0, y0);
        if (!doc.session().busy()) doc.startDrag(vista, x0 * 10, y0 * 10);
        doc.move(vista, (x0 + x1) * 5, (y0 + y1) * 5);
        doc.move(vista, x1 * 10, y1 * 10);
        doc.release(vista, x1 * 10, y1 * 10, true);
    }

public:
    // Public because the table's lambdas receive a const DragDocumentTest&. A test body is a
    // member of a derived class, and C++ does not let it reach protected members through a
    // reference to the base.
    const TDadoLink& seg(std::size_t i) const { return doc.project().DadoLink[i]; }
    const TDadoObjeto& obj(std::size_t i) const { return doc.project().DadoObjeto[i]; }
};

TEST_F(DragDocumentTest, EachDragIsOneStepThatLeavesTheMovedItemsSelected) {
    ASSERT_TRUE(touchesSymbol(obj(0), 22, 20)) << "the line starts on A";
    ASSERT_EQ(doc.project().DadoLink.size(), 2u);
    struct CasoArrasto {
        const char* nome;
        Selection antes;
        std::array<int, 4> de_para;
        std::function<bool(const DragDocumentTest&)> feito;
        Selection depois;
    };
    // de_para holds press and release in quarter points. Moving A by (8, 8) takes the line's start
    // from (22, 20) to (30, 28). Dragging the first segment by its middle moves it by (8, 4), to
    // run from (30, 24) to (48, 24); the second segment's start follows to (48, 24) while its end
    // stays at (40, 40).
    const CasoArrasto casos[] = {
        {"a symbol, the line's end on it following", {}, {20, 20, 28, 28},
         [](const DragDocumentTest& t) {
             return t.obj(0).PosX == 28 && t.obj(0).PosY == 28 && t.seg(0).PosX == 30 && t.seg(0).PosY == 28;
         },
         {{0}, {}}},
        {"a segment end", {}, {40, 40, 48, 44},
         [](const DragDocumentTest& t) { return t.seg(1).PosX2 == 48 && t.seg(1).PosY2 == 44 && t.seg(1).PosX == 40; },
         {{}, {1}}},
        {"a segment by its middle, its chain joined", {}, {32, 20, 40, 24},
         [](const DragDocumentTest& t) {
             const TDadoLink& a = t.seg(0);
             const TDadoLink& b = t.seg(1);
             return a.PosX == 30 && a.PosY == 24 && a.PosX2 == 48 && a.PosY2 == 24 && b.PosX == 48 && b.PosY == 24 &&
                    b.PosX2 == 40 && b.PosY2 == 40;
         },
         {{}, {0}}},
        {"a selection of two symbols", {{0, 1}, {}}, {60, 20, 68, 28},
         [](const DragDocumentTest& t) {
             return t.obj(0).PosX == 28 && t.obj(0).PosY == 28 && t.obj(1).PosX == 68 && t.obj(1).PosY == 28 &&
                    t.seg(0).PosX == 30 && t.seg(0).PosY == 28;
         },
         {{0, 1}, {}}},
    };
    const TProjeto inicio = doc.project();
    for (const CasoArrasto& c : casos) {
        // The starting selection matters: with nothing selected the drag takes what lies under the
        // pointer, while in the last case pressing on B carries A as well.
        doc.select(c.antes);
        const std::size_t passos = doc.history().index();
        const auto [x0, y0, x1, y1] = c.de_para;
        arrasta(x0, y0, x1, y1);
        EXPECT_FALSE(doc.session().busy()) << c.nome;
        EXPECT_TRUE(c.feito(*this)) << c.nome;
        EXPECT_EQ(doc.history().index(), passos + 1) << c.nome;
        EXPECT_EQ(doc.history().undoText(), "MoveItem") << c.nome;
        EXPECT_EQ(doc.selection(), c.depois) << c.nome;
        const TProjeto depois = doc.project();
        doc.undo();
        EXPECT_TRUE(doc.project() == inicio) << c.nome << ": undo gives the project back";
        doc.redo();
        EXPECT_TRUE(doc.project() == depois) << c.nome;
        doc.undo();
    }
}

TEST_F(DragDocumentTest, ADragRecordsWhatTwoClicksRecordAndAClickStillOnlyLifts) {
    // Both ways of moving start from the same project. The two clicks run first, their result is
    // copied and undone, and then the drag must give an equal project at the same history index.
    // One pair of points moves a symbol, the other a segment's end.
    for (const std::array<int, 4> de_para : {std::array{20, 20, 28, 28}, std::array{40, 40, 48, 44}}) {
        const auto [x0, y0, x1, y1] = de_para;
        const std::size_t passos = doc.history().index();
        clica(x0, y0);
        EXPECT_FALSE(doc.release(vista, x0 * 10, y0 * 10, false)) << "a click puts nothing down";
        ASSERT_TRUE(doc.session().busy()) << "the click lifted it and it follows the pointer";
        EXPECT_EQ(doc.history().index(), passos);
        doc.move(vista, x1 * 10, y1 * 10);
        clica(x1, y1);
        ASSERT_FALSE(doc.session().busy());
        const TProjeto porCliques = doc.project();
        doc.undo();
        arrasta(x0, y0, x1, y1);
        EXPECT_TRUE(doc.project() == porCliques) << x0 << "," << y0;
        EXPECT_EQ(doc.history().index(), passos + 1);
        doc.undo();
    }
}

// Every operation the document offers, at random and seeded, with undo and
// redo in between: each index of the history always stands for one project,
// and undoing everything and redoing it retraces them exactly.
class RandomDocument : public DocumentTest, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    // The page on view is the view's, which a step neither records nor
    // restores exactly (showing a page is no edit).
    static TProjeto semVista(TProjeto p) {
        // The project comes in by value, so clearing the page here changes the copy under
        // comparison and not the document.
        if (!p.DadoDocumento.empty()) p.DadoDocumento[0].Pagina = 0;
        return p;
    }
    // Gives a number from 0 to n - 1. n must be positive, since zero would be a division by zero.
    int numero(int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); }
    // Positions fall on a coarse 7 by 7 lattice, 0 to 240 in steps of 40, so that later presses
    // often hit what earlier ones drew. One press in four is shifted by 10 units, a single quarter
    // point, to land beside the lattice.
    void pressiona() { doc.press(vista, numero(7) * 40 + (numero(4) == 0 ? 10 : 0), numero(7) * 40, estilo, 45000.5); }
    std::string passo() {
        const TObjeto ferramentas[] = {ONULO, ONULO, OLINE, OLINK, OKorvLink, OCIRCLE, ODECISION, OTEXT, OCONTACTNA};
        // Four of the 24 outcomes are presses, which draw and lift most of the material the other
        // operations work on. The returned name labels failures, and the test compares it with
        // "undo" and "redo", so these two strings must stay as they are.
        switch (numero(24)) {
        case 0: case 1: case 2: case 3:
            doc.chooseTool(ferramentas[numero(9)], estilo);
            // Counts down to zero inclusive, so there are one to four presses: enough to start a
            // chain and sometimes leave it open for the next operation to deal with.
            for (int i = numero(4); i >= 0; --i) pressiona();
            return "presses";
        case 4: doc.escape(); return "escape";
        case 5: doc.deleteItems(); return "delete";
        case 6: doc.undo(); return "undo";
        case 7: doc.redo(); return "redo";
        // The steps range from -1 to 1, so some calls ask for no change at all; such calls belong
        // in the mix as well.
        case 8: doc.stepBorder(numero(3) - 1, numero(3) - 1); return "border";
        case 9: if (numero(2)) doc.stepGrid(numero(3) - 1); else doc.toggleGrid(); return "grid";
        case 10: doc.stepLineWidth(numero(3) - 1); return "line width";
        case 11: if (numero(3)) doc.addPage(TFonte{}); else doc.removeLastPage(); return "pages";
        case 12: doc.showPage(numero(3)); return "show page";
        case 13: doc.toggleOrientation(); return "orientation";
        case 14: {
            TDadoPagina p = *doc.currentPage();
            p.Titulo = "title " + std::to_string(numero(100));
            doc.setPage(p, "ChangeTitle");
            return "title";
        }
        case 15: doc.setTextFont(TFonte{"Courier", static_cast<std::int16_t>(8 + numero(20)), 0, 0}); return "font";
        case 16: doc.setSymbolSize(static_cast<std::int16_t>(1 + numero(5))); return "size";
        case 17: doc.setFillColor(static_cast<TColor>(rng() & 0xFFFFFF)); return "colour";
        case 18:
            doc.paste(copyItems(doc.project(), doc.selection()), std::nullopt, gridBounds(vista), "DuplicateItems");
            return "duplicate";
        case 19: doc.selectAll(); doc.nudge(vista, numero(3) - 1, numero(3) - 1); return "nudge";
        case 20:
            doc.selectAll();
            switch (numero(4)) {
            // The cast relies on the enumeration's values running from 0 to 5. A change in the
            // number of alignments has to be matched here.
            case 0: doc.align(static_cast<Alignment>(numero(6))); break;
            case 1: doc.distribute(numero(2) ? Axis::Horizontal : Axis::Vertical); break;
            case 2: doc.bringToFront(); break;
            default: doc.sendToBack(); break;
            }
            return "arrange";
        case 21: {
            // A drag from a random point: what the press lifts, or the
            // selection it lands on, goes where the button goes up.
            doc.usePointer();
            const int x0 = numero(7) * 40 + (numero(3) == 0 ? 20 : 0), y0 = numero(7) * 40;
            doc.press(vista, x0, y0, estilo, 45000.5);
            if (!doc.session().busy()) doc.startDrag(vista, x0, y0);
            const int x1 = numero(7) * 40, y1 = numero(7) * 40;
            doc.move(vista, x1, y1);
            // One release in four is passed as a plain click, which leaves a lifted item in the
            // air, so later operations also run while something is being carried.
            doc.release(vista, x1, y1, numero(4) != 0);
            return "drag";
        }
        case 22:
            if (numero(2)) doc.selectAll();
            doc.setRouting(numero(2) ? Routing::RightAngles : Routing::Straight);
            return "routing";
        default: {
            const TDadoObjeto* o = doc.selectedSymbol();
            if (!o) return "nothing selected";
            TDadoObjeto novo = *o;
            novo.Texto1 = "caption " + std::to_string(numero(100));
            // The index is the distance from the start of the symbol records, which works because
            // selectedSymbol points into that same vector. The edit goes through a copy, as the
            // document hands out its records as const.
            doc.editSymbol(static_cast<std::size_t>(o - doc.project().DadoObjeto.data()), novo);
            return "edit symbol";
        }
        }
    }
    // Seeded from the test parameter when the fixture is built, so each seed starts its own
    // sequence and nothing carries over from another run.
    std::mt19937 rng{GetParam()};
};

TEST_P(RandomDocument, UndoAndRedoRetraceEveryOperation) {
    const TProjeto inicial = doc.project();
    // Index 0 is entered by hand, because no notice announces the starting state. The lookups
    // below use at(), which throws for an index without an entry where operator[] would quietly
    // insert an empty project.
    std::map<std::size_t, TProjeto> porIndice{{0, inicial}};
    doc.setListener([&](const DocumentNotice& n) {
        if (n.history) porIndice[doc.history().index()] = doc.session().recorded();
    });
    for (int i = 0; i < 400; ++i) {
        const std::string nome = passo();
        if (nome == "undo" || nome == "redo") {
            ASSERT_EQ(semVista(doc.project()), semVista(porIndice.at(doc.history().index())))
                << "edit " << i << ": " << nome;
        }
    }
    // The run can end with an item still lifted or a chain still open. Settling comes first, so
    // that the project stored for this index is one with nothing in the air.
    doc.settle();
    porIndice[doc.history().index()] = doc.project();
    while (doc.history().canRedo()) doc.redo();
    // Taken after all remaining redos, because the run may have stopped just after an undo. This
    // is the far end of the history, to which the last loop has to return.
    const TProjeto final = doc.project();
    // Many random calls change nothing and record nothing. Without this lower bound, a run with a
    // nearly empty history would pass the loops below without exercising them.
    ASSERT_GT(doc.history().count(), 30u) << "the run should make many steps";
    while (doc.history().canUndo()) {
        doc.undo();
        ASSERT_EQ(semVista(doc.project()), semVista(porIndice.at(doc.history().index())))
            << "undo to " << doc.history().index();
    }
    EXPECT_EQ(semVista(doc.project()), semVista(inicial));
    while (doc.history().canRedo()) {
        doc.redo();
        ASSERT_EQ(semVista(doc.project()), semVista(porIndice.at(doc.history().index())))
            << "redo to " << doc.history().index();
    }
    EXPECT_EQ(semVista(doc.project()), semVista(final));
}

// Each value is a separate run of 400 operations on a fresh document. Another sequence can be
// covered by adding its seed to the list.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomDocument, ::testing::Values(1u, 2u, 3u, 20261218u));

}  // namespace
}  // namespace korvanta
