// Selections on the running editor: the band drawn with the mouse, Shift
// presses, the marks on the page, the arrow keys and the Edit commands on a
// group; and the page control asking before a page with drawings goes.
#include "editorfixture.h"
#include "formseam.h"

#include "spinbutton.h"

#include <QImage>
#include <QToolBar>

namespace korvanta {
namespace {

// Drives the mouse and keyboard on the page and checks the result twice over: in the document's
// selection and history, and in the pixels of a grab of the canvas. SetUp puts in three boxes and
// one link, so the indices 0, 1 and 2 in the tests are the boxes from left to right. Tests that
// undo compare the whole project with a copy taken earlier, which also catches a link left behind
// when its boxes return.
class SelectionTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Three boxes in a row and a line joining the first two.
        for (int x : {8, 24, 40}) {
            TDadoObjeto o;
            o.Ativo = true;
            o.Objeto = OSIMPLE;
            o.Tamanho = 1;
            // The outline reaches 4 units to each side of PosX, so the boxes span 4 to 12, 20 to
            // 28 and 36 to 44.
            o.PosX = static_cast<std::int16_t>(x);
            o.PosY = 16;
            o.FillColor = FnRGB(255, 255, 255);
            muda([&](TProjeto& p) { p.DadoObjeto.push_back(o); });
        }
        TDadoLink l;
        l.Ativo = true;
        l.Objeto = OLINK;
        l.Sequencia = -1;
        // The ends lie on the facing edges of boxes 0 and 1: 8 + 4 = 12 and 24 - 4 = 20.
        l.PosX = 12;
        l.PosY = 16;
        l.PosX2 = 20;
        l.PosY2 = 16;
        muda([&](TProjeto& p) { p.DadoLink.push_back(l); });
        QApplication::processEvents();
    }
    // Takes canvas pixels, not page units; callers convert with pixel(). The modifiers go with the
    // press and the release only.
    void arrasta(QPoint de, QPoint ate, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QTest::mousePress(janela->canvas_Diagrama, Qt::LeftButton, mod, de);
        // The halfway point gives the canvas a move before the final one, as a real drag would.
        QTest::mouseMove(janela->canvas_Diagrama, (de + ate) / 2);
        QTest::mouseMove(janela->canvas_Diagrama, ate);
        QTest::mouseRelease(janela->canvas_Diagrama, Qt::LeftButton, mod, ate);
    }
    // Whether the page on screen shows the selection's mark at the top-left
    // corner of the outline of box k.
    bool marcado(std::size_t k) {
        // Pending events run first, so the grab shows the selection as it is now.
        QApplication::processEvents();
        const QImage tela = janela->canvas_Diagrama->grab().toImage();
        const TDadoObjeto& o = objetos()[k];
        // The mark is looked for 3 pixels outside the corner; for box 1 that is page point (20,
        // 13), then 3 pixels left and up.
        const QPoint canto = pixel(o.PosX - 4, o.PosY - 3) - QPoint(3, 3);
        // A window of 7 by 7 pixels absorbs rounding, and a single pixel of the exact mark colour
        // is enough.
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (tela.pixelColor(canto + QPoint(dx, dy)) == QColor(0, 120, 215)) return true;
        return false;
    }
    std::vector<std::size_t> selecionados() { return form->document().selection().objetos; }
};

TEST_F(SelectionTest, TheBandShiftPressesAndMarksOnThePage) {
    EXPECT_FALSE(marcado(0));
    // The band ends just beyond (28, 20), the right edge of box 1, and stops short of box 2, which
    // begins at 36. The link from 12 to 20 lies wholly inside.
    arrasta(pixel(0, 0, 0, 0.5), pixel(28, 20, 0.5, 0.5));  // from empty space around the first two
    EXPECT_EQ(selecionados(), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(form->document().selection().links, (std::vector<std::size_t>{0}));
    EXPECT_TRUE(marcado(0));
    EXPECT_TRUE(marcado(1));
    EXPECT_FALSE(marcado(2));

    QTest::mouseClick(janela->canvas_Diagrama, Qt::LeftButton, Qt::ShiftModifier, pixel(40, 16));
    EXPECT_EQ(selecionados(), (std::vector<std::size_t>{0, 1, 2}));
    // Shift on a selected box takes it out, while on an unselected one it adds it, so {0, 1, 2}
    // becomes {1, 2}.
    QTest::mouseClick(janela->canvas_Diagrama, Qt::LeftButton, Qt::ShiftModifier, pixel(8, 16));
    EXPECT_EQ(selecionados(), (std::vector<std::size_t>{1, 2}));
    EXPECT_FALSE(marcado(0));
    EXPECT_TRUE(marcado(2));
    // The count also covers SetUp: records put in through muda leave no undo step.
    EXPECT_EQ(form->document().history().count(), 0u) << "selecting is no edit";

    clica(30, 40);  // a plain press on empty space lets go
    EXPECT_TRUE(form->document().selection().empty());
    EXPECT_FALSE(marcado(1));
}

TEST_F(SelectionTest, ArrowsNudgeAndTheEditCommandsActOnTheWholeSelection) {
    const TProjeto inicial = form->document().project();
    acao("AcSelectAll")->trigger();
    ASSERT_EQ(selecionados().size(), 3u);
    // A plain arrow moves by 1 and Shift with an arrow by 4, so box 0 goes from (8, 16) to (9, 16)
    // and then to (9, 20).
    tecla(Qt::Key_Right);
    QTest::keyClick(janela->canvas_Diagrama, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(P(objetos()[0].PosX, objetos()[0].PosY), P(9, 20));
    EXPECT_EQ(P(objetos()[2].PosX, objetos()[2].PosY), P(41, 20));
    EXPECT_EQ(inicio(links()[0]), P(13, 20));
    EXPECT_EQ(form->document().history().count(), 1u) << "the nudges of one selection are one step";
    EXPECT_EQ(acao("AcUndo")->text(), FnReadLanguage(QStringLiteral("Undo")) + ' ' + FnReadLanguage(QStringLiteral("MoveItem")));
    acao("AcUndo")->trigger();
    EXPECT_EQ(form->document().project(), inicial);

    acao("AcSelectAll")->trigger();
    acao("AcCopy")->trigger();
    // Pasted records are appended, so the three copies become boxes 3 to 5 and the copied link
    // becomes link 1.
    acao("AcPaste")->trigger();
    EXPECT_EQ(objetos().size(), 6u);
    EXPECT_EQ(links().size(), 2u);
    EXPECT_EQ(selecionados(), (std::vector<std::size_t>{3, 4, 5})) << "the copies are selected";
    EXPECT_EQ(form->document().selection().links, (std::vector<std::size_t>{1}));
    QTest::keyClick(janela->canvas_Diagrama, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(objetos().size(), 9u) << "Ctrl+D duplicates";
    // Only the duplicates are selected here. The check counts Ativo, not records: 9 - 3 = 6.
    tecla(Qt::Key_Delete);
    EXPECT_EQ(std::count_if(objetos().begin(), objetos().end(), [](const TDadoObjeto& o) { return o.Ativo; }), 6);
    const std::size_t passos = form->document().history().count();
    acao("AcUndo")->trigger();  // the delete
    acao("AcUndo")->trigger();  // the duplicate
    acao("AcUndo")->trigger();  // the paste
    EXPECT_EQ(form->document().project(), inicial);
    // Undo moves the index back by three, measured from the count before the undos.
    EXPECT_EQ(form->document().history().index(), passos - 3);
}

// A quarter-step nudge leaves symbols off the grid; a press at the centre
// still finds them.
TEST_F(SelectionTest, ASymbolNudgedOffTheGridIsPickedUpAtItsCentre) {
    acao("AcSelectAll")->trigger();
    tecla(Qt::Key_Right);
    // Escape comes before the press because a press on a selected item would lift the whole group
    // instead of one box.
    tecla(Qt::Key_Escape);
    ASSERT_EQ(P(objetos()[1].PosX, objetos()[1].PosY), P(25, 16));
    clica(25, 16);
    ASSERT_TRUE(form->document().state().ObjetoMovel.Ativo);
    EXPECT_EQ(form->document().state().ObjetoMovel.Sequencia, 1);
}

TEST_F(SelectionTest, APressOnASelectedItemCarriesTheGroupAndItsLines) {
    arrasta(pixel(0, 0, 0, 0.5), pixel(28, 20, 0.5, 0.5));
    clica(24, 16);  // lifts the selection
    // Carrying is click, move, click with no button held. The pointer goes from y 16 to 32, so
    // each selected item gains 16.
    move(24, 32);
    clica(24, 32);
    EXPECT_EQ(P(objetos()[0].PosX, objetos()[0].PosY), P(8, 32));
    EXPECT_EQ(P(objetos()[1].PosX, objetos()[1].PosY), P(24, 32));
    EXPECT_EQ(P(objetos()[2].PosX, objetos()[2].PosY), P(40, 16)) << "not selected";
    EXPECT_EQ(fim(links()[0]), P(20, 32));
    EXPECT_EQ(form->document().history().count(), 1u);
}

// Built on EditorTest, so the project starts without the three boxes.
TEST_F(EditorTest, RemovingAPageWithDrawingsAsksAndUndoBringsItBack) {
    auto* spin = filho<TSpinButton>("spPage");
    const auto esquerda = [&] { clicaParte(spin, ssLeftBtn); };
    clicaParte(spin, ssRightBtn);
    ASSERT_EQ(documento().Paginas, 2);
    {
        RespondePergunta vazia("Yes");
        esquerda();
        // A late question gets 50 ms to appear before its absence is checked.
        QTest::qWait(50);
        EXPECT_FALSE(vazia.veio) << "an empty page goes without a question";
    }
    ASSERT_EQ(documento().Paginas, 1);
    clicaParte(spin, ssRightBtn);
    cadeia("AcLine", {QPoint(4, 4), QPoint(12, 4)});
    // Taken after the line is drawn, so the undo at the end must restore both the page and its
    // drawing.
    const TProjeto comDesenho = form->document().project();
    {
        // The answer is set up before the press, and the block limits it to this one question.
        RespondePergunta nao("No");
        esquerda();
        EXPECT_TRUE(nao.veio);
        EXPECT_EQ(nao.texto, FnReadLanguage(QStringLiteral("RemoveLastPageWithDrawings?")));
    }
    EXPECT_EQ(form->document().project(), comDesenho) << "No keeps the page";
    {
        RespondePergunta sim("Yes");
        esquerda();
        EXPECT_TRUE(sim.veio);
    }
    EXPECT_EQ(documento().Paginas, 1);
    EXPECT_EQ(acao("AcUndo")->text(), FnReadLanguage(QStringLiteral("Undo")) + ' ' + FnReadLanguage(QStringLiteral("RemovePage")));
    acao("AcUndo")->trigger();
    EXPECT_EQ(documento().Paginas, 2);
    EXPECT_EQ(form->document().project(), comDesenho);
}

}  // namespace
}  // namespace korvanta
