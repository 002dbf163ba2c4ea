// Right-angled links on the running editor: a link drawn between two symbols
// with the mouse, set to right angles from the page's pop-up menu, stays
// right-angled and glued when the pointer carries a symbol away, and one
// undo puts it back.
#include "editorfixture.h"
#include "formseam.h"

#include "routing.h"

#include <QMenu>

namespace korvanta {
namespace {

class RotaCommandsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        for (auto [x, y] : {P{16, 24}, P{40, 24}}) muda([&](TProjeto& p) { p.DadoObjeto.push_back(caixa(x, y)); });
        QApplication::processEvents();
    }
    QAction* doMenu(const char* nome) const {
        for (QAction* a : menuDaPagina(janela->canvas_Diagrama)->actions())
            if (a->objectName() == QLatin1String(nome)) return a;
        return nullptr;
    }
};

TEST_F(RotaCommandsTest, ALinkSetToRightAnglesStaysRightAngledAndGluedWhenASymbolIsCarriedAway) {
    QAction* angulos = doMenu("AcRightAngles");
    QAction* reta = doMenu("AcStraight");
    ASSERT_TRUE(angulos && reta);
    EXPECT_TRUE(janela->Menu_Edit->actions().contains(angulos)) << "in the Edit menu too";
    EXPECT_TRUE(reta->isChecked()) << "links are drawn straight unless asked";

    cadeia("AcLink", {{20, 24}, {36, 24}});  // from A's right edge to B's left edge
    ASSERT_EQ(links().size(), 1u);
    QTest::mouseClick(janela->canvas_Diagrama, Qt::LeftButton, Qt::ShiftModifier, pixel(20, 24));
    ASSERT_EQ(form->document().selection().links, (std::vector<std::size_t>{0}));
    EXPECT_TRUE(reta->isChecked());
    EXPECT_FALSE(angulos->isChecked());

    const std::size_t passos = form->document().history().count();
    angulos->trigger();
    EXPECT_EQ(form->document().history().count(), passos + 1);
    EXPECT_TRUE(angulos->isChecked());
    EXPECT_FALSE(reta->isChecked());
    EXPECT_EQ(links()[0].Funcao, 1);

    // The pointer carries B up, away from A's level.
    const TProjeto antes = form->document().project();
    clica(40, 24);
    move(40, 8);
    clica(40, 8);
    ASSERT_FALSE(form->document().session().busy());
    ASSERT_EQ(objetos()[1].PosY, 8);
    const GluedChain c = gluedChain(form->document().project(), 0);
    EXPECT_EQ(c.from, 0);
    EXPECT_EQ(c.to, 1);
    EXPECT_GT(c.segments.size(), 1u);
    for (std::size_t s : c.segments) {
        const TDadoLink& l = links()[s];
        EXPECT_TRUE((l.PosX == l.PosX2) != (l.PosY == l.PosY2)) << "segment " << s << " slanted";
    }
    EXPECT_EQ(links()[c.segments.back()].Objeto, OLINK);

    acao("AcUndo")->trigger();
    EXPECT_EQ(form->document().project(), antes) << "one undo puts B and its link back";
}

}  // namespace
}  // namespace korvanta
