// Keeping a tool (a double click on its button, Shift while placing) and
// typing a caption on the page, through real mouse and key events.
#include "editorfixture.h"
#include "formseam.h"
#include "renderer.h"
#include "spinbutton.h"

#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace korvanta {
namespace {

class PageTypingTest : public EditorTest {
protected:
    QToolButton* botao(const char* nome) const {
        return janela->tbFlowchart->findChild<QToolButton*>(QString::fromLatin1(nome) + QStringLiteral("Button"));
    }
    // A double click as the window system delivers it: press and release,
    // then the second press with the double click, and its release.
    static void duploClique(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton);
        QTest::mousePress(w, Qt::LeftButton);
        QTest::mouseDClick(w, Qt::LeftButton);
        QTest::mouseRelease(w, Qt::LeftButton);
    }
    // The caption field over the page, while it is open.
    QLineEdit* campo() const { return janela->canvas_Diagrama->findChild<QLineEdit*>(QStringLiteral("leLegendaPagina")); }
    bool campoAberto() const { return campo() && campo()->isVisible(); }
    // A process symbol placed at quarter point (8, 8), selected, its object
    // editor closed again.
    void processo() {
        ferramenta("AcSimpleProcess");
        clica(8, 8);
        ASSERT_EQ(objetos().size(), 1u);
        QTest::keyClick(form, Qt::Key_Escape);
        ASSERT_FALSE(naTela(form));
    }
};

TEST_F(PageTypingTest, ADoubleClickedToolPlacesUntilEscapeAndItsButtonShowsIt) {
    QToolButton* circulo = botao("AcCircle");
    ASSERT_NE(circulo, nullptr);
    const QString dicaLivre = circulo->toolTip();
    const qint64 iconeLivre = circulo->icon().cacheKey();
    duploClique(circulo);
    EXPECT_TRUE(form->document().session().locked());
    EXPECT_EQ(form->document().session().tool(), OCIRCLE);
    EXPECT_TRUE(circulo->isChecked());
    EXPECT_NE(circulo->icon().cacheKey(), iconeLivre) << "the locked button wears a padlock";
    EXPECT_TRUE(circulo->toolTip().contains(FnReadLanguage(QStringLiteral("ToolLockedHint"))));
    // The captions given afresh (a language change) keep the line, once.
    form->FnAjustaIdioma();
    EXPECT_EQ(circulo->toolTip().count(FnReadLanguage(QStringLiteral("ToolLockedHint"))), 1);

    clica(8, 8);
    move(20, 8);
    clica(20, 8);
    ASSERT_EQ(objetos().size(), 2u);
    EXPECT_EQ(objetos()[1].Objeto, OCIRCLE);
    EXPECT_EQ(objetos()[1].PosX, 20);
    EXPECT_TRUE(circulo->isChecked());
    EXPECT_FALSE(naTela(form)) << "no object editor between placements of a kept tool";

    tecla(Qt::Key_Escape);
    EXPECT_FALSE(form->document().session().locked());
    EXPECT_TRUE(acao("AcPointer")->isChecked());
    EXPECT_EQ(circulo->icon().cacheKey(), iconeLivre);
    EXPECT_EQ(circulo->toolTip(), dicaLivre);
    clica(32, 8);
    EXPECT_EQ(objetos().size(), 2u) << "the pointer places nothing";

    // A single click on a tool keeps today's one placement and its editor.
    QTest::mouseClick(circulo, Qt::LeftButton);
    EXPECT_FALSE(form->document().session().locked());
    clica(32, 8);
    EXPECT_EQ(objetos().size(), 3u);
    EXPECT_TRUE(acao("AcPointer")->isChecked());
    EXPECT_TRUE(naTela(form));
}

TEST_F(PageTypingTest, ShiftWhilePlacingKeepsTheToolAndThePointerEndsIt) {
    ferramenta("AcDecision");
    QTest::mouseClick(janela->canvas_Diagrama, Qt::LeftButton, Qt::ShiftModifier, pixel(8, 8));
    EXPECT_TRUE(form->document().session().locked());
    clica(20, 8);
    ASSERT_EQ(objetos().size(), 2u);
    QTest::mouseClick(botao("AcPointer"), Qt::LeftButton);
    EXPECT_FALSE(form->document().session().locked());
    clica(32, 20);
    EXPECT_EQ(objetos().size(), 2u);
}

TEST_F(PageTypingTest, F2EditsTheCaptionOnThePageAsOneStep) {
    processo();
    const std::size_t passos = form->document().history().index();
    tecla(Qt::Key_F2);
    ASSERT_TRUE(campoAberto());
    EXPECT_TRUE(campo()->geometry().contains(pixel(8, 8))) << "laid over the symbol";
    QTest::keyClicks(campo(), QStringLiteral("Open valve"));
    QTest::keyClick(campo(), Qt::Key_Return);
    EXPECT_FALSE(campoAberto());
    EXPECT_EQ(objetos()[0].Texto1, "Open valve");
    EXPECT_EQ(form->document().history().index(), passos + 1);
    EXPECT_EQ(form->document().history().undoText(), "EditCaption");
    EXPECT_EQ(form->document().selectedSymbol(), &objetos()[0]) << "the symbol stays selected";

    // F2 offers the caption selected; Escape drops what was typed.
    tecla(Qt::Key_F2);
    ASSERT_TRUE(campoAberto());
    EXPECT_EQ(campo()->text(), QStringLiteral("Open valve"));
    EXPECT_EQ(campo()->selectedText(), QStringLiteral("Open valve"));
    QTest::keyClicks(campo(), QStringLiteral("Shut"));
    QTest::keyClick(campo(), Qt::Key_Escape);
    EXPECT_FALSE(campoAberto());
    EXPECT_EQ(objetos()[0].Texto1, "Open valve");
    EXPECT_EQ(form->document().history().index(), passos + 1);

    // Escape on the page now lets go of the selection, as before.
    tecla(Qt::Key_Escape);
    EXPECT_EQ(form->document().selectedSymbol(), nullptr);

    // With nothing selected, a typed letter edits the symbol last placed,
    // and replaces its caption.
    QTest::keyClick(janela->canvas_Diagrama, 'P');
    ASSERT_TRUE(campoAberto());
    EXPECT_EQ(campo()->text(), QStringLiteral("P"));
    QTest::keyClicks(campo(), QStringLiteral("ump"));
    QTest::keyClick(campo(), Qt::Key_Enter);
    EXPECT_EQ(objetos()[0].Texto1, "Pump");
    EXPECT_EQ(form->document().history().index(), passos + 2);

    acao("AcUndo")->trigger();
    EXPECT_EQ(objetos()[0].Texto1, "Open valve");
}

TEST_F(PageTypingTest, ZoomAndPressesEndTheFieldKeepingTheText) {
    processo();
    tecla(Qt::Key_F2);
    QTest::keyClicks(campo(), QStringLiteral("Tank"));
    clicaParte(filho<TSpinButton>("spZoom"), ssUpBtn);
    EXPECT_FALSE(campoAberto());
    EXPECT_EQ(objetos()[0].Texto1, "Tank");
    // Opened again, it lies over the symbol at the new zoom.
    tecla(Qt::Key_F2);
    ASSERT_TRUE(campoAberto());
    EXPECT_TRUE(campo()->geometry().contains(pixel(8, 8)));
    QTest::keyClicks(campo(), QStringLiteral("Silo"));
    clica(30, 30);  // a press on the page
    EXPECT_FALSE(campoAberto());
    EXPECT_EQ(objetos()[0].Texto1, "Silo");
}

TEST_F(PageTypingTest, KindsThatDrawNoCaptionAndKeysWithCommandsOpenNothing) {
    processo();
    QTest::keyClick(janela->canvas_Diagrama, Qt::Key_A, Qt::ControlModifier);  // select all
    EXPECT_FALSE(campoAberto());
    QTest::keyClick(janela->canvas_Diagrama, Qt::Key_Escape);
    TObjeto mudo = ONULO;
    for (int k = OCONNECTION; k < OCONNECTION + 200 && mudo == ONULO; ++k)
        if (!FnLegendasDesenhadas(TObjeto(k))[0] && FnLegendasDesenhadas(TObjeto(k))[1]) mudo = TObjeto(k);
    if (mudo == ONULO)
        for (int k = OCONNECTION; k < OCONNECTION + 200 && mudo == ONULO; ++k)
            if (!FnLegendasDesenhadas(TObjeto(k))[0]) mudo = TObjeto(k);
    ASSERT_NE(mudo, ONULO) << "some kind draws no first caption";
    muda([&](TProjeto& p) { p.DadoObjeto[0].Objeto = mudo; });
    form->document().select(Selection{{0}, {}});
    tecla(Qt::Key_F2);
    QTest::keyClick(janela->canvas_Diagrama, Qt::Key_X);
    EXPECT_FALSE(campoAberto());
    EXPECT_EQ(objetos()[0].Texto1, "");
}

}  // namespace
}  // namespace korvanta
