// The Edit menu, its keys and the page's pop-up menu on the running editor:
// undo and redo of each kind of edit, the clean point, and the clipboard
// between pages and between two editors of one process.
#include "editorfixture.h"
#include "formseam.h"

#include "clipboard.h"
#include "colorbutton.h"
#include "formidioma.h"
#include "idioma.h"
#include "spinbutton.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace korvanta {
namespace {

// The menu text of Undo or Redo when `passo` is the step it would take back or again.
QString comando(const char* acao, const char* passo) {
    // Translates the action word and the step name separately and joins them with one space,
    // action first: "Undo" and "PlaceSymbol" give "Undo Place symbol" in English. Languages with
    // another word order need whole literals, as in the test of the languages' own order.
    return FnReadLanguage(QString::fromLatin1(acao)) + QLatin1Char(' ') + FnReadLanguage(QString::fromLatin1(passo));
}

// Closes the next message box with its escape button, and says whether one
// came. Its polling ends with it.
class FechaPergunta {
public:
    // Polling starts at construction, so the object has to exist before the call that may open a
    // box: a modal box blocks that call, and the timer then fires inside the box's own event loop.
    FechaPergunta() { agenda(); }
    bool veio = false;

private:
    void agenda() {
        // contexto_ is the timer's context object, so a poll still pending when this object dies
        // is dropped and the lambda cannot run on a dead `this`.
        QTimer::singleShot(10, &contexto_, [this] {
            if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                veio = true;
                caixa->reject();
            } else if (++tentativas_ < 100) {
                // Rearms until the counter reaches 100, so at 10 ms a poll the watch lasts about
                // one second. After that no box is closed and veio stays false.
                agenda();
            }
        });
    }
    int tentativas_ = 0;
    QObject contexto_;
};

// Adds placing, property bar and title helpers to the editor fixture. The tests rely on two clicks
// on one spot lifting and dropping a symbol: that leaves it selected and adds no step to the
// history.
class EditCommandsTest : public EditorTest {
protected:
    // Places a symbol with the named tool at a grid point; the object editor
    // that opens for it is closed unchanged.
    void coloca(const char* nomeFerramenta, int gx, int gy) {
        ferramenta(nomeFerramenta);
        clica(gx, gy);
        QTest::keyClick(form, Qt::Key_Escape);
    }
    // A click on a part of one of the property bar's spin buttons.
    void parte(const char* spin, TSpinState p) { clicaParte(filho<TSpinButton>(spin), p); }
    // The mark the window shows in its title.
    bool modificado() const { return janela->windowHandle()->title().contains(QLatin1Char('*')); }
};

// Runs a list of edits, storing the project and the sheet size after each, then walks the history
// back and forward. The stored lists start with the untouched state, so entry i is what the
// project was before edit i and what undoing that edit must give.
TEST_F(EditCommandsTest, UndoAndRedoRetraceEachKindOfEdit) {
    struct Edicao {
        const char* passo;
        std::function<void()> faz;
    };
    // The order matters, because later edits use what earlier ones left. The symbol placed at (8,
    // 8) is moved to (16, 8), where the size change then selects it, and RemovePage takes away the
    // page that AddPage made.
    const std::vector<Edicao> edicoes = {
        {"PlaceSymbol", [&] { coloca("AcDecision", 8, 8); }},
        {"MoveItem", [&] { clica(8, 8); clica(16, 8); }},
        {"DrawLines", [&] { cadeia("AcLink", {QPoint(4, 20), QPoint(12, 20), QPoint(12, 28)}); }},
        {"MoveItem", [&] { clica(12, 20); clica(14, 22); }},
        {"ChangeSymbolSize", [&] { clica(16, 8); clica(16, 8); parte("spSymbolSize", ssUpBtn); }},
        {"ChangeGrid", [&] { parte("spGrid", ssUpBtn); }},
        {"ChangeBorder", [&] { parte("spBorder", ssRightBtn); }},
        {"ChangeLineWidth", [&] { parte("spLineSize", ssUpBtn); }},
        {"ChangeOrientation", [&] { acao("AcOrientation")->trigger(); }},
        {"AddPage", [&] { parte("spPage", ssRightBtn); }},
        {"ChangeGrid", [&] { acao("AcGrid")->trigger(); }},
        {"RemovePage", [&] { parte("spPage", ssLeftBtn); }},
    };
    std::vector<TProjeto> estados{form->document().project()};
    std::vector<QSize> folhas{form->pageView().pageSize()};
    for (const Edicao& e : edicoes) {
        e.faz();
        EXPECT_EQ(acao("AcUndo")->text(), comando("Undo", e.passo));
        // An edit that changed nothing would let the undo checks below pass without proving
        // anything, so the test stops here.
        ASSERT_NE(form->document().project(), estados.back()) << e.passo;
        estados.push_back(form->document().project());
        folhas.push_back(form->pageView().pageSize());
    }
    EXPECT_EQ(form->document().history().count(), edicoes.size());
    // The test comes before the decrement, so with 12 edits the body sees 11 down to 0 and the
    // unsigned index is not used after it wraps.
    for (std::size_t i = edicoes.size(); i-- > 0;) {
        acao("AcUndo")->trigger();
        EXPECT_EQ(form->document().project(), estados[i]) << "undo " << edicoes[i].passo;
        EXPECT_EQ(form->pageView().pageSize(), folhas[i]) << "the page shows the sheet it had";
        EXPECT_EQ(acao("AcRedo")->text(), comando("Redo", edicoes[i].passo));
    }
    // With the history used up the text is the bare word, without a step name.
    EXPECT_FALSE(acao("AcUndo")->isEnabled());
    EXPECT_EQ(acao("AcUndo")->text(), FnReadLanguage(QStringLiteral("Undo")));
    for (std::size_t i = 0; i < edicoes.size(); ++i) acao("AcRedo")->trigger();
    EXPECT_EQ(form->document().project(), estados.back());
    EXPECT_FALSE(acao("AcRedo")->isEnabled());
}

// Follows three signs of unsaved work together, the Save action, the star in the title and the
// discard question, while undo and redo cross the saved point in both directions.
TEST_F(EditCommandsTest, TheCleanPointFollowsSaveUndoAndRedo) {
    QTemporaryDir dir;
    coloca("AcCircle", 8, 8);
    ASSERT_TRUE(salvaComo(form, acao("AcMenuSaveAs"), dir.filePath(QStringLiteral("clean.kvt"))));
    EXPECT_FALSE(acao("AcSaveFile")->isEnabled());
    EXPECT_FALSE(modificado());

    clica(8, 8);
    clica(8, 8);  // lifted and put down where it was
    EXPECT_FALSE(form->document().modified()) << "a lift and drop on the same spot is no change";

    clica(8, 8);
    clica(16, 16);
    EXPECT_TRUE(acao("AcSaveFile")->isEnabled());
    EXPECT_TRUE(modificado());
    acao("AcUndo")->trigger();
    EXPECT_FALSE(acao("AcSaveFile")->isEnabled());
    EXPECT_FALSE(modificado());
    {
        // The block limits the watcher's life, so its polling is over before the next question is
        // expected and cannot close that one.
        FechaPergunta pergunta;
        EXPECT_TRUE(form->FnConfirmaDescarte());
        // Gives the watcher about five polls, so a box that opened without holding up the call
        // would be noticed too.
        QTest::qWait(50);
        EXPECT_FALSE(pergunta.veio) << "back at the saved project: nothing to ask";
    }
    acao("AcRedo")->trigger();
    EXPECT_TRUE(acao("AcSaveFile")->isEnabled());
    EXPECT_TRUE(modificado());
    {
        FechaPergunta pergunta;
        // The watcher answers with the escape button, which counts as a refusal, so the caller is
        // told not to go on and the change stays.
        EXPECT_FALSE(form->FnConfirmaDescarte());
        EXPECT_TRUE(pergunta.veio);
    }
    // Saving here moves the clean point to after the move. The undo that led back to the saved
    // project earlier now leads away from it.
    acao("AcMenuSave")->trigger();
    EXPECT_FALSE(modificado());
    acao("AcUndo")->trigger();
    EXPECT_TRUE(modificado()) << "undoing past the save is a change";
    acao("AcRedo")->trigger();
    EXPECT_FALSE(modificado()) << "redoing back to the save is no change";
}

TEST_F(EditCommandsTest, SavingPutsBackWhatThePointerCarries) {
    QTemporaryDir dir;
    coloca("AcCircle", 8, 8);
    clica(8, 8);  // lifted: off the page until it is put down
    move(20, 20);
    ASSERT_TRUE(salvaComo(form, acao("AcMenuSaveAs"), dir.filePath(QStringLiteral("carried.kvt"))));
    // The pointer was at (20, 20) when the save began, yet the symbol is back at 8, where it was
    // lifted: saving cancels the carry and does not drop the symbol under the pointer.
    EXPECT_TRUE(objetos()[0].Ativo);
    EXPECT_EQ(objetos()[0].PosX, 8);
    EXPECT_FALSE(form->document().state().ObjetoMovel.Ativo);
    EXPECT_FALSE(form->document().modified());
    EXPECT_GT(objetos()[0].ID, 0) << "the symbol has its row in the file";
}

TEST_F(EditCommandsTest, TheStandardKeysReachTheEditCommands) {
    janela->activateWindow();
    // Shortcuts go to the active window, so the key presses below would be lost if the window had
    // not been activated yet.
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    coloca("AcCircle", 8, 8);
    // Both keys the README promises redo, whatever the desktop's own choice.
    for (const QKeySequence& refazer : {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}) {
        // Each pass undoes the placing and redoes it with one of the two keys, so the next pass
        // starts with the circle on the page again.
        QTest::keySequence(janela.get(), QKeySequence::Undo);
        EXPECT_TRUE(objetos().empty());
        QTest::keySequence(janela.get(), refazer);
        ASSERT_EQ(objetos().size(), 1u) << refazer.toString().toStdString();
    }
    clica(8, 8);
    clica(8, 8);  // selected
    QTest::keySequence(janela.get(), QKeySequence::Copy);
    QTest::keySequence(janela.get(), QKeySequence::Paste);
    ASSERT_EQ(objetos().size(), 2u);
    tecla(Qt::Key_Delete);  // the pasted copy is selected
    // Deleting clears Ativo and keeps the record in the list, so the indices stay valid and undo
    // can switch the same entry on again.
    EXPECT_FALSE(objetos()[1].Ativo);
    EXPECT_TRUE(objetos()[0].Ativo);
    EXPECT_EQ(acao("AcUndo")->text(), comando("Undo", "DeleteItems"));
    QTest::keySequence(janela.get(), QKeySequence::Undo);
    EXPECT_TRUE(objetos()[1].Ativo);
}

// Each language puts the step's name where its own grammar wants it.
TEST_F(EditCommandsTest, UndoAndRedoNameTheStepInTheLanguagesOwnOrder) {
    coloca("AcCircle", 8, 8);
    coloca("AcCircle", 16, 8);
    acao("AcUndo")->trigger();  // one placing to undo, one to redo
    const struct {
        const char* idioma;
        const char* desfaz;
        const char* refaz;
    } casos[] = {
        {"AcAlemao", "Symbol platzieren rückgängig machen", "Symbol platzieren wiederholen"},
        {"AcJapones", "記号の配置を元に戻す", "記号の配置をやり直す"},
        {"AcTurco", "Sembol yerleştirme işlemini geri al", "Sembol yerleştirme işlemini yinele"},
        {"AcIngles", "Undo Place symbol", "Redo Place symbol"},
    };
    // English comes last, so the loop leaves the interface in English.
    for (const auto& c : casos) {
        FormIdioma->FnAcao(QString::fromLatin1(c.idioma))->trigger();
        EXPECT_EQ(acao("AcUndo")->text(), QString::fromUtf8(c.desfaz)) << c.idioma;
        EXPECT_EQ(acao("AcRedo")->text(), QString::fromUtf8(c.refaz)) << c.idioma;
    }
}

// The property bar shows what undo and redo bring back: a symbol's size and
// colours (also when it is no longer selected), the page count and the line
// width.
TEST_F(EditCommandsTest, ThePropertyBarFollowsUndoAndRedo) {
    // Builds five steps: placing, size, colour, line width and page. Four undos then leave just
    // the placing, and four redos must show the same bar contents in reverse order.
    coloca("AcCircle", 8, 8);
    clica(8, 8);
    clica(8, 8);  // selected
    ASSERT_NE(form->document().selectedSymbol(), nullptr);
    parte("spSymbolSize", ssUpBtn);
    filho<TColorButton>("cbFillColor")->SetButtonColor(Qt::red);
    QTest::keyClick(form, Qt::Key_Escape);  // the object editor
    parte("spLineSize", ssUpBtn);
    parte("spPage", ssRightBtn);
    ASSERT_TRUE(filho<QLabel>("stSymbolSize")->text().endsWith(QStringLiteral("[2]")));
    // Takes the four readings as one tuple, so a whole state of the bar can be stored and compared
    // at once.
    const auto barra = [&] {
        return std::tuple(filho<QLabel>("stSymbolSize")->text(), filho<TColorButton>("cbFillColor")->ButtonColor(), filho<QLabel>("stLineSize")->text(),
                          filho<QLabel>("stPage")->text());
    };
    // Entry 0 is the bar with all steps done and entry 4 the one after four undos, so the redo
    // loop starts at index 3 and ends at 0.
    std::vector<decltype(barra())> estados{barra()};
    for (int i = 0; i < 4; ++i) {
        acao("AcUndo")->trigger();
        estados.push_back(barra());
    }
    const auto [tamanho, cor, linha, pagina] = estados.back();
    EXPECT_TRUE(tamanho.endsWith(QStringLiteral("[1]"))) << tamanho.toStdString();
    EXPECT_EQ(cor, QColor(Qt::white));
    EXPECT_TRUE(linha.endsWith(QStringLiteral("[2]"))) << linha.toStdString();  // a new page's width
    EXPECT_TRUE(pagina.endsWith(QStringLiteral("[1/1]"))) << pagina.toStdString();
    EXPECT_EQ(objetos()[0].Tamanho, 1);
    // Undo refreshes the colour button. If that refresh were taken for a choice by the user, it
    // would record a step and drop the ones waiting for redo.
    EXPECT_EQ(form->document().history().count(), 5u) << "showing a colour is no new step";
    for (int i = 3; i >= 0; --i) {
        acao("AcRedo")->trigger();
        EXPECT_EQ(barra(), estados[static_cast<std::size_t>(i)]) << "redo " << 4 - i;
    }
}

TEST_F(EditCommandsTest, CopyAndPasteBetweenTwoEditorsAndAcrossPages) {
    coloca("AcDecision", 8, 8);
    clica(8, 8);
    clica(8, 8);
    // The line break, the equals sign and the backslash would be mangled by a clipboard format
    // that split on them or left them unescaped, so the copies below must bring them back exactly.
    form->document().edit("EditSymbol", [](TProjeto& p) {
        p.DadoObjeto[0].Texto1 = "pump\nline two";
        p.DadoObjeto[0].Texto3 = "a=b\\c";
    });
    acao("AcCopy")->trigger();
    const QMimeData* dados = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(dados->hasFormat(QString::fromLatin1(SymbolsMimeType)));
    EXPECT_TRUE(dados->hasImage()) << "other programs get a picture";

    TFormDiagrama outro;
    const auto deOutro = [&](const char* nome) { return outro.findChild<QAction*>(QString::fromLatin1(nome)); };
    deOutro("AcMenuNew")->trigger();
    deOutro("AcPaste")->trigger();
    ASSERT_EQ(outro.document().project().DadoObjeto.size(), 1u);
    TDadoObjeto esperado = objetos()[0];
    // The symbol was copied at 8 and a grid step is 4 of these units, so the paste lands at 12 on
    // both axes. The comparison of whole records then covers the other fields as well.
    esperado.PosX = esperado.PosY = 12;  // one grid step away
    EXPECT_EQ(outro.document().project().DadoObjeto[0], esperado);
    EXPECT_TRUE(outro.document().modified());
    EXPECT_EQ(deOutro("AcUndo")->text(), comando("Undo", "PasteItems"));

    parte("spPage", ssRightBtn);  // a second page, now current
    acao("AcPaste")->trigger();
    ASSERT_EQ(objetos().size(), 2u);
    // A paste goes to the current page, index 1, and not to page 0 where the symbol was copied.
    EXPECT_EQ(objetos()[1].Pagina, 1);
    EXPECT_EQ(objetos()[1].Texto1, "pump\nline two");

    acao("AcDuplicate")->trigger();  // the pasted copy is selected
    ASSERT_EQ(objetos().size(), 3u);
    EXPECT_EQ(objetos()[2].PosX, objetos()[1].PosX + 4);
    acao("AcCut")->trigger();
    // As with delete, cutting switches the record off and leaves it in the list, so undo finds it
    // at the same index.
    EXPECT_FALSE(objetos()[2].Ativo);
    EXPECT_EQ(acao("AcUndo")->text(), comando("Undo", "CutItems"));
    acao("AcUndo")->trigger();
    EXPECT_TRUE(objetos()[2].Ativo);
}

TEST_F(EditCommandsTest, ThePopUpMenuPastesWhereItOpened) {
    coloca("AcCircle", 8, 8);
    clica(8, 8);
    clica(8, 8);
    acao("AcCopy")->trigger();
    const QPoint ponto = pixel(24, 16);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, ponto, janela->canvas_Diagrama->mapToGlobal(ponto));
    QApplication::sendEvent(janela->canvas_Diagrama, &menu);
    auto* aberto = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(aberto, nullptr);
    // Triggered while the menu is still open, since the place of the paste comes from where the
    // menu was opened. Without it the copy would land one grid step from the original, at (12,
    // 12).
    acao("AcPaste")->trigger();
    aberto->hide();
    ASSERT_EQ(objetos().size(), 2u);
    EXPECT_EQ(objetos()[1].PosX, 24);
    EXPECT_EQ(objetos()[1].PosY, 16);
}

}  // namespace
}  // namespace korvanta
