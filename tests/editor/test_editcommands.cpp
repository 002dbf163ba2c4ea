// The Edit menu, its keys and the page's pop-up menu on the running editor:
// undo and redo of each kind of edit, the clean point, and the clipboard
// between pages and between two editors of one process.
#include "editorfixture.h"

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
    return FnReadLanguage(QString::fromLatin1(acao)) + QLatin1Char(' ') + FnReadLanguage(QString::fromLatin1(passo));
}

// Closes the next message box with its escape button, and says whether one
// came. Its polling ends with it.
class FechaPergunta {
public:
    FechaPergunta() { agenda(); }
    bool veio = false;

private:
    void agenda() {
        QTimer::singleShot(10, &contexto_, [this] {
            if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                veio = true;
                caixa->reject();
            } else if (++tentativas_ < 100) {
                agenda();
            }
        });
    }
    int tentativas_ = 0;
    QObject contexto_;
};

class EditCommandsTest : public EditorTest {
protected:
    // Places a symbol with the named tool at a grid point; the object editor
    // that opens for it is closed unchanged.
    void coloca(const char* nomeFerramenta, int gx, int gy) {
        ferramenta(nomeFerramenta);
        clica(gx, gy);
        form->close();
    }
    // The mark the window shows in its title.
    bool modificado() const { return janela->windowHandle()->title().contains(QLatin1Char('*')); }
};

TEST_F(EditCommandsTest, UndoAndRedoRetraceEachKindOfEdit) {
    struct Edicao {
        const char* passo;
        std::function<void()> faz;
    };
    const std::vector<Edicao> edicoes = {
        {"PlaceSymbol", [&] { coloca("AcDecision", 8, 8); }},
        {"MoveItem", [&] { clica(8, 8); clica(16, 8); }},
        {"DrawLines", [&] { cadeia("AcLink", {QPoint(4, 20), QPoint(12, 20), QPoint(12, 28)}); }},
        {"MoveItem", [&] { clica(12, 20); clica(14, 22); }},
        {"ChangeSymbolSize", [&] { clica(16, 8); clica(16, 8); form->evSymbolSizeClick(ssUpBtn); }},
        {"ChangeGrid", [&] { form->evGridClick(ssUpBtn); }},
        {"ChangeBorder", [&] { form->evStarBorderClick(ssRightBtn); }},
        {"ChangeLineWidth", [&] { form->evLineSizeClick(ssUpBtn); }},
        {"ChangeOrientation", [&] { form->AcOrientation->trigger(); }},
        {"AddPage", [&] { form->evStarPageClick(ssRightBtn); }},
        {"ChangeGrid", [&] { form->AcGrid->trigger(); }},
        {"RemovePage", [&] { form->evStarPageClick(ssLeftBtn); }},
    };
    std::vector<TProjeto> estados{form->Projeto};
    std::vector<QSize> folhas{form->FnTamanhoPagina()};
    for (const Edicao& e : edicoes) {
        e.faz();
        EXPECT_EQ(form->AcUndo->text(), comando("Undo", e.passo));
        ASSERT_NE(form->Projeto, estados.back()) << e.passo;
        estados.push_back(form->Projeto);
        folhas.push_back(form->FnTamanhoPagina());
    }
    EXPECT_EQ(form->Historico.count(), edicoes.size());
    for (std::size_t i = edicoes.size(); i-- > 0;) {
        form->AcUndo->trigger();
        EXPECT_EQ(form->Projeto, estados[i]) << "undo " << edicoes[i].passo;
        EXPECT_EQ(form->FnTamanhoPagina(), folhas[i]) << "the page shows the sheet it had";
        EXPECT_EQ(form->AcRedo->text(), comando("Redo", edicoes[i].passo));
    }
    EXPECT_FALSE(form->AcUndo->isEnabled());
    EXPECT_EQ(form->AcUndo->text(), FnReadLanguage(QStringLiteral("Undo")));
    for (std::size_t i = 0; i < edicoes.size(); ++i) form->AcRedo->trigger();
    EXPECT_EQ(form->Projeto, estados.back());
    EXPECT_FALSE(form->AcRedo->isEnabled());
}

TEST_F(EditCommandsTest, TheCleanPointFollowsSaveUndoAndRedo) {
    QTemporaryDir dir;
    coloca("AcCircle", 8, 8);
    ASSERT_TRUE(form->FnSalvaComoArquivo(dir.filePath(QStringLiteral("clean.kvt")), QString()));
    EXPECT_FALSE(form->AcSaveFile->isEnabled());
    EXPECT_FALSE(modificado());

    clica(8, 8);
    clica(8, 8);  // lifted and put down where it was
    EXPECT_FALSE(form->FnAlterado()) << "a lift and drop on the same spot is no change";

    clica(8, 8);
    clica(16, 16);
    EXPECT_TRUE(form->AcSaveFile->isEnabled());
    EXPECT_TRUE(modificado());
    form->AcUndo->trigger();
    EXPECT_FALSE(form->AcSaveFile->isEnabled());
    EXPECT_FALSE(modificado());
    {
        FechaPergunta pergunta;
        EXPECT_TRUE(form->FnConfirmaDescarte());
        QTest::qWait(50);
        EXPECT_FALSE(pergunta.veio) << "back at the saved project: nothing to ask";
    }
    form->AcRedo->trigger();
    EXPECT_TRUE(form->AcSaveFile->isEnabled());
    EXPECT_TRUE(modificado());
    {
        FechaPergunta pergunta;
        EXPECT_FALSE(form->FnConfirmaDescarte());
        EXPECT_TRUE(pergunta.veio);
    }
    form->AcMenuSave->trigger();
    EXPECT_FALSE(modificado());
    form->AcUndo->trigger();
    EXPECT_TRUE(modificado()) << "undoing past the save is a change";
    form->AcRedo->trigger();
    EXPECT_FALSE(modificado()) << "redoing back to the save is no change";
}

TEST_F(EditCommandsTest, SavingPutsBackWhatThePointerCarries) {
    QTemporaryDir dir;
    coloca("AcCircle", 8, 8);
    clica(8, 8);  // lifted: off the page until it is put down
    move(20, 20);
    ASSERT_TRUE(form->FnSalvaComoArquivo(dir.filePath(QStringLiteral("carried.kvt")), QString()));
    EXPECT_TRUE(objetos()[0].Ativo);
    EXPECT_EQ(objetos()[0].PosX, 8);
    EXPECT_FALSE(form->Estado.ObjetoMovel.Ativo);
    EXPECT_FALSE(form->FnAlterado());
    EXPECT_GT(objetos()[0].ID, 0) << "the symbol has its row in the file";
}

TEST_F(EditCommandsTest, TheStandardKeysReachTheEditCommands) {
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    coloca("AcCircle", 8, 8);
    // Both keys the README promises redo, whatever the desktop's own choice.
    for (const QKeySequence& refazer : {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}) {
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
    EXPECT_FALSE(objetos()[1].Ativo);
    EXPECT_TRUE(objetos()[0].Ativo);
    EXPECT_EQ(form->AcUndo->text(), comando("Undo", "DeleteItems"));
    QTest::keySequence(janela.get(), QKeySequence::Undo);
    EXPECT_TRUE(objetos()[1].Ativo);
}

// Each language puts the step's name where its own grammar wants it.
TEST_F(EditCommandsTest, UndoAndRedoNameTheStepInTheLanguagesOwnOrder) {
    coloca("AcCircle", 8, 8);
    coloca("AcCircle", 16, 8);
    form->AcUndo->trigger();  // one placing to undo, one to redo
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
    for (const auto& c : casos) {
        FormIdioma->FnAcao(QString::fromLatin1(c.idioma))->trigger();
        EXPECT_EQ(form->AcUndo->text(), QString::fromUtf8(c.desfaz)) << c.idioma;
        EXPECT_EQ(form->AcRedo->text(), QString::fromUtf8(c.refaz)) << c.idioma;
    }
}

// The property bar shows what undo and redo bring back: a symbol's size and
// colours (also when it is no longer selected), the page count and the line
// width.
TEST_F(EditCommandsTest, ThePropertyBarFollowsUndoAndRedo) {
    coloca("AcCircle", 8, 8);
    clica(8, 8);
    clica(8, 8);  // selected
    ASSERT_TRUE(form->Estado.ObjetoEdicao.Ativo);
    form->evSymbolSizeClick(ssUpBtn);
    form->cbFillColor->SetButtonColor(Qt::red);
    form->close();
    form->evLineSizeClick(ssUpBtn);
    form->evStarPageClick(ssRightBtn);
    ASSERT_TRUE(form->stSymbolSize->text().endsWith(QStringLiteral("[2]")));
    const auto barra = [&] {
        return std::tuple(form->stSymbolSize->text(), form->cbFillColor->ButtonColor(), form->stLineSize->text(),
                          form->stPage->text());
    };
    std::vector<decltype(barra())> estados{barra()};
    for (int i = 0; i < 4; ++i) {
        form->AcUndo->trigger();
        estados.push_back(barra());
    }
    const auto [tamanho, cor, linha, pagina] = estados.back();
    EXPECT_TRUE(tamanho.endsWith(QStringLiteral("[1]"))) << tamanho.toStdString();
    EXPECT_EQ(cor, QColor(Qt::white));
    EXPECT_TRUE(linha.endsWith(QStringLiteral("[2]"))) << linha.toStdString();  // a new page's width
    EXPECT_TRUE(pagina.endsWith(QStringLiteral("[1/1]"))) << pagina.toStdString();
    EXPECT_EQ(objetos()[0].Tamanho, 1);
    EXPECT_EQ(form->Historico.count(), 5u) << "showing a colour is no new step";
    for (int i = 3; i >= 0; --i) {
        form->AcRedo->trigger();
        EXPECT_EQ(barra(), estados[static_cast<std::size_t>(i)]) << "redo " << 4 - i;
    }
}

TEST_F(EditCommandsTest, CopyAndPasteBetweenTwoEditorsAndAcrossPages) {
    coloca("AcDecision", 8, 8);
    clica(8, 8);
    clica(8, 8);
    form->Documento.edit("EditSymbol", [](TProjeto& p) {
        p.DadoObjeto[0].Texto1 = "pump\nline two";
        p.DadoObjeto[0].Texto3 = "a=b\\c";
    });
    form->AcCopy->trigger();
    const QMimeData* dados = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(dados->hasFormat(QString::fromLatin1(SymbolsMimeType)));
    EXPECT_TRUE(dados->hasImage()) << "other programs get a picture";

    TFormDiagrama outro;
    outro.AcMenuNewExecute();
    outro.AcPasteExecute();
    ASSERT_EQ(outro.Projeto.DadoObjeto.size(), 1u);
    TDadoObjeto esperado = objetos()[0];
    esperado.PosX = esperado.PosY = 12;  // one grid step away
    EXPECT_EQ(outro.Projeto.DadoObjeto[0], esperado);
    EXPECT_TRUE(outro.FnAlterado());
    EXPECT_EQ(outro.AcUndo->text(), comando("Undo", "PasteItems"));

    form->evStarPageClick(ssRightBtn);  // a second page, now current
    form->AcPasteExecute();
    ASSERT_EQ(objetos().size(), 2u);
    EXPECT_EQ(objetos()[1].Pagina, 1);
    EXPECT_EQ(objetos()[1].Texto1, "pump\nline two");

    form->AcDuplicateExecute();  // the pasted copy is selected
    ASSERT_EQ(objetos().size(), 3u);
    EXPECT_EQ(objetos()[2].PosX, objetos()[1].PosX + 4);
    form->AcCutExecute();
    EXPECT_FALSE(objetos()[2].Ativo);
    EXPECT_EQ(form->AcUndo->text(), comando("Undo", "CutItems"));
    form->AcUndo->trigger();
    EXPECT_TRUE(objetos()[2].Ativo);
}

TEST_F(EditCommandsTest, ThePopUpMenuPastesWhereItOpened) {
    coloca("AcCircle", 8, 8);
    clica(8, 8);
    clica(8, 8);
    form->AcCopy->trigger();
    const QPoint ponto = pixel(24, 16);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, ponto, janela->canvas_Diagrama->mapToGlobal(ponto));
    QApplication::sendEvent(janela->canvas_Diagrama, &menu);
    ASSERT_TRUE(form->pmEdit->isVisible());
    form->AcPaste->trigger();
    form->pmEdit->hide();
    ASSERT_EQ(objetos().size(), 2u);
    EXPECT_EQ(objetos()[1].PosX, 24);
    EXPECT_EQ(objetos()[1].PosY, 16);
}

}  // namespace
}  // namespace korvanta
