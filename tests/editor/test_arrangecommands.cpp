// The Arrange submenu on the running editor: symbols picked with Shift
// presses, lined up and put in front from the Edit menu and the keys, and
// taken back with one undo each.
#include "editorfixture.h"
#include "formseam.h"

#include <QMenu>

namespace korvanta {
namespace {

class ArrangeCommandsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Three boxes at different heights.
        for (auto [x, y] : {P{8, 16}, P{24, 24}, P{40, 12}}) muda([&](TProjeto& p) { p.DadoObjeto.push_back(caixa(x, y)); });
        QApplication::processEvents();
    }
    void comShift(int qx, int qy) {
        QTest::mouseClick(janela->canvas_Diagrama, Qt::LeftButton, Qt::ShiftModifier, pixel(qx, qy));
    }
    // The command as the Edit menu offers it.
    QAction* doMenu(const char* nome) {
        for (QAction* a : janela->Menu_Edit->actions())
            if (a->menu() && a->objectName() == QLatin1String("mnArrange"))
                for (QAction* c : a->menu()->actions())
                    if (c->objectName() == QLatin1String(nome)) return c;
        return nullptr;
    }
    std::vector<P> lugares() const {
        std::vector<P> r;
        for (const TDadoObjeto& o : objetos()) r.emplace_back(o.PosX, o.PosY);
        return r;
    }
};

TEST_F(ArrangeCommandsTest, ShiftPickedSymbolsAlignFromTheEditMenuAndGoToTheFrontByKey) {
    QAction* topo = doMenu("AcAlignTop");
    QAction* distribui = doMenu("AcDistributeHorizontally");
    QAction* frente = doMenu("AcBringToFront");
    ASSERT_TRUE(topo && distribui && frente);
    EXPECT_TRUE(menuDaPagina(janela->canvas_Diagrama)->actions().contains(acao("mnArrange"))) << "in the pop-up menu too";
    EXPECT_EQ(frente->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight));
    EXPECT_FALSE(topo->isEnabled());
    EXPECT_FALSE(frente->isEnabled());

    const TProjeto inicial = form->document().project();
    comShift(8, 16);
    EXPECT_TRUE(frente->isEnabled());
    EXPECT_FALSE(topo->isEnabled()) << "one symbol has nothing to line up with";
    comShift(24, 24);
    EXPECT_TRUE(topo->isEnabled());
    EXPECT_FALSE(distribui->isEnabled()) << "spacing needs three";
    ASSERT_EQ(form->document().selection().objetos, (std::vector<std::size_t>{0, 1}));

    topo->trigger();
    EXPECT_EQ(lugares(), (std::vector<P>{{8, 16}, {24, 16}, {40, 12}}));
    EXPECT_EQ(form->document().history().count(), 1u);
    EXPECT_EQ(acao("AcUndo")->text(), FnReadLanguage(QStringLiteral("Undo")) + ' ' + FnReadLanguage(QStringLiteral("AlignItems")));
    acao("AcUndo")->trigger();
    EXPECT_EQ(form->document().project(), inicial);

    // The two picked go over the third; the selection goes with them.
    QTest::keyClick(janela.get(), Qt::Key_BracketRight, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(lugares(), (std::vector<P>{{40, 12}, {8, 16}, {24, 24}}));
    EXPECT_EQ(form->document().selection().objetos, (std::vector<std::size_t>{1, 2}));
    acao("AcUndo")->trigger();
    EXPECT_EQ(form->document().project(), inicial);
    EXPECT_EQ(form->document().selection().objetos, (std::vector<std::size_t>{0, 1}));
}

}  // namespace
}  // namespace korvanta
