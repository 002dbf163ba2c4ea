// The File commands of the running editor, driven through its real forms.
#include "arquivo.h"
#include "bancodados.h"
#include "formatos.h"
#include "formdiagrama.h"
#include "formprincipal.h"
#include "projeto.h"
#include "statusbar.h"
#include "tesmira.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

using namespace korvanta;

namespace {

// Answers the next message box with the button whose text is `botao`, and
// records the box's text.
class Resposta {
public:
    explicit Resposta(QString botao) : botao_(std::move(botao)) { agenda(); }
    QString texto;
    bool respondida = false;

private:
    void agenda() {
        QTimer::singleShot(10, [this] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa) {
                if (++tentativas_ < 300) agenda();
                return;
            }
            texto = caixa->text();
            respondida = true;
            for (QAbstractButton* b : caixa->buttons()) {
                if (b->text() == botao_ || botao_.isEmpty()) {
                    b->click();
                    return;
                }
            }
            caixa->reject();
        });
    }
    QString botao_;
    int tentativas_ = 0;
};

// While it lives, answers every message box with the first of `botoes` that
// it offers (or closes it), and records the boxes' texts.
class Caixas {
public:
    explicit Caixas(QStringList botoes = {}) : botoes_(std::move(botoes)) {
        relogio_.setInterval(10);
        QObject::connect(&relogio_, &QTimer::timeout, &relogio_, [this] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa || !caixa->isVisible()) return;
            textos << caixa->text();
            for (const QString& b : botoes_)
                for (QAbstractButton* botao : caixa->buttons())
                    if (botao->text() == b) {
                        botao->click();
                        return;
                    }
            caixa->reject();
        });
        relogio_.start();
    }
    QStringList textos;

private:
    QStringList botoes_;
    QTimer relogio_;
};

// Cancels the next file dialog.
void recusaDialogo(bool* visto, int tentativas = 300) {
    QTimer::singleShot(10, [=] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            *visto = true;
            d->reject();
        } else if (tentativas > 0) {
            recusaDialogo(visto, tentativas - 1);
        }
    });
}

void rawExec(const QString& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toStdString().c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TDadoObjeto simbolo(std::int16_t x, std::int16_t pagina) {
    TDadoObjeto o;
    o.Ativo = true;
    o.Objeto = OSIMPLE;
    o.Tamanho = 1;
    o.Pagina = pagina;
    o.PosX = x;
    o.PosY = 8;
    o.Texto1 = "step";
    return o;
}

class FileCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // A project of two pages, the second landscape and current.
        TProjeto p;
        FnNovoProjeto(p, 45292.5, "DD/MM/YYYY", 2, TFonte{"Arial", 22, 0, fsBold}, TFonte{});
        FnNovaPagina(p, TFonte{});
        p.DadoPagina[1].PagOrientacao = false;
        p.DadoPagina[1].FontSize = 14;
        p.DadoObjeto = {simbolo(4, 0), simbolo(8, 1), simbolo(12, 1)};
        plan = dir.filePath(QStringLiteral("plan.kvt"));
        ASSERT_TRUE(FnSalvaComo(p, plan.toStdString()));
        janela = std::make_unique<TFormPrincipal>();
        FormTesmira->btnSkipAndContinue->click();
        form = FormDiagrama;
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override {
        form->Historico.setClean();  // nothing to ask when the window goes
        janela.reset();
    }
    // Changes the project through the history, as every edit does.
    void edita(const std::function<void(TProjeto&)>& mudanca) {
        const TProjeto antes = form->Projeto;
        mudanca(form->Projeto);
        form->FnRegistra("EditSymbol", antes);
    }
    TProjeto lePlano() {
        auto bd = FnAbreArquivo(plan.toStdString());
        TProjeto p;
        EXPECT_TRUE(bd && FnReadFile(*bd, p));
        return p;
    }

    QTemporaryDir dir;
    QString plan;
    std::unique_ptr<TFormPrincipal> janela;
    TFormDiagrama* form = nullptr;
};

}  // namespace

TEST_F(FileCommands, OpensTheProjectNamedOnTheCommandLine) {
    janela.reset();
    janela = std::make_unique<TFormPrincipal>(plan);
    form = FormDiagrama;
    EXPECT_EQ(form->Projeto.DadoObjeto.size(), 3u);
    EXPECT_EQ(form->Estado.sFileName, plan.toStdString());
    EXPECT_TRUE(form->BDArquivo);
    EXPECT_EQ(form->FnPaginaAtual(), 1);
    EXPECT_EQ(form->FnTamanhoPagina(), QSize(1158, 819));  // the current page is landscape
    EXPECT_EQ(form->FontDialog1.Tamanho, 14);
    EXPECT_FALSE(form->FnAlterado());
}

TEST_F(FileCommands, MissingOrWronglyNamedFilesLeaveTheProject) {
    form->Projeto.DadoObjeto.push_back(simbolo(0, 0));
    const QString upper = dir.filePath(QStringLiteral("PLAN.KVT"));
    QFile::copy(plan, upper);
    for (const QString& nome : {upper, dir.filePath(QStringLiteral("absent.kvt"))}) {
        Resposta r{QString()};
        EXPECT_FALSE(form->FnOpenFile(nome));
        EXPECT_TRUE(r.respondida);
        EXPECT_EQ(r.texto, QStringLiteral("File not found."));
        EXPECT_EQ(form->Projeto.DadoObjeto.size(), 1u);
    }
}

TEST_F(FileCommands, AFileWithoutAProjectSaysSoAndLeavesANewProject) {
    const QString lixo = dir.filePath(QStringLiteral("junk.kvt"));
    QFile f(lixo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(5000, 'x'));
    f.close();
    Resposta r{QString()};
    EXPECT_FALSE(form->FnOpenFile(lixo));
    EXPECT_TRUE(r.respondida);
    EXPECT_EQ(form->Projeto.DadoPagina.size(), 1u);
    EXPECT_TRUE(form->Projeto.DadoObjeto.empty());
    EXPECT_FALSE(form->BDArquivo);
    EXPECT_EQ(form->FnTamanhoPagina(), QSize(819, 1158));
}

TEST_F(FileCommands, SaveWritesIntoTheOpenFileAndNewForgetsIt) {
    ASSERT_TRUE(form->FnOpenFile(plan));
    edita([](TProjeto& p) { p.DadoObjeto[0].Texto1 = "changed"; });
    form->AcMenuSave->trigger();
    EXPECT_FALSE(form->AcSaveFile->isEnabled());
    EXPECT_FALSE(form->FnAlterado());
    EXPECT_EQ(lePlano().DadoObjeto[0].Texto1, "changed");
    EXPECT_EQ(lePlano().DadoObjeto[0].ID, 1);

    form->AcMenuNew->trigger();  // nothing changed since: no question
    EXPECT_FALSE(form->BDArquivo);
    EXPECT_TRUE(form->Estado.sFileName.empty());
    EXPECT_TRUE(form->AcSaveFile->isEnabled());
}

TEST_F(FileCommands, AFailedSaveIsReportedAndStaysUnsaved) {
    // Set before the file is opened: a change after it would be someone else's.
    rawExec(plan, "CREATE TRIGGER stop BEFORE UPDATE ON `" + FnCriptografia("DadoObjeto", "kqpd8=!") +
                      "` BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(form->FnOpenFile(plan));
    edita([](TProjeto& p) { p.DadoObjeto[0].Texto1 = "lost?"; });
    Resposta r{QString()};
    EXPECT_FALSE(form->FnSalvaProjeto());
    EXPECT_TRUE(r.respondida);
    EXPECT_EQ(r.texto, QStringLiteral("The project could not be saved."));
    EXPECT_TRUE(form->AcSaveFile->isEnabled());
    EXPECT_TRUE(form->FnAlterado());
    EXPECT_EQ(lePlano().DadoObjeto[0].Texto1, "step");
}

TEST_F(FileCommands, SaveAsAsksBeforeOverwriting) {
    const QByteArray antes = [&] {
        QFile f(plan);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    form->Projeto.DadoObjeto.push_back(simbolo(0, 0));
    {
        Resposta nao{QStringLiteral("No")};
        EXPECT_FALSE(form->FnSalvaComoArquivo(plan, QString()));
        EXPECT_TRUE(nao.respondida);
    }
    QFile f(plan);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_TRUE(form->Estado.sFileName.empty());
    EXPECT_FALSE(form->BDArquivo);
    {
        Resposta sim{QStringLiteral("Yes")};
        EXPECT_TRUE(form->FnSalvaComoArquivo(plan, QString()));
    }
    EXPECT_EQ(form->Estado.sFileName, plan.toStdString());
    EXPECT_EQ(lePlano().DadoObjeto.size(), 1u);
}

TEST_F(FileCommands, SaveAsExportsAndCompletesNames) {
    ASSERT_TRUE(form->FnOpenFile(plan));
    const QString bmp = dir.filePath(QStringLiteral("page.bmp"));
    EXPECT_TRUE(form->FnSalvaComoArquivo(bmp, QStringLiteral("Bitmap Files (*.bmp)")));
    EXPECT_EQ(QImage(bmp).convertToFormat(QImage::Format_RGB32), form->FnPaginaInteira());
    EXPECT_EQ(form->Estado.sFileName, plan.toStdString());  // the project stays with its file

    EXPECT_TRUE(form->FnSalvaComoArquivo(dir.filePath(QStringLiteral("book")), QStringLiteral("PDF Files (*.pdf)")));
    QFile pdf(dir.filePath(QStringLiteral("book.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_EQ(form->Estado.sFileName, plan.toStdString());

    EXPECT_TRUE(form->FnSalvaComoArquivo(dir.filePath(QStringLiteral("copy")), QStringLiteral("Korvanta Files (*.kvt)")));
    EXPECT_EQ(form->Estado.sFileName, dir.filePath(QStringLiteral("copy.kvt")).toStdString());
    auto bd = FnAbreArquivo(form->Estado.sFileName);
    TProjeto copia;
    ASSERT_TRUE(FnReadFile(*bd, copia));
    EXPECT_EQ(copia.DadoObjeto.size(), 3u);
    EXPECT_EQ(copia.DadoObjeto[2].ID, 3);
}

TEST_F(FileCommands, UnsavedChangesAreNeverDroppedSilently) {
    ASSERT_TRUE(form->FnOpenFile(plan));
    edita([](TProjeto& p) { p.DadoObjeto[0].Texto1 = "edited"; });
    {
        Resposta cancelar{QStringLiteral("Cancel")};
        form->AcMenuNew->trigger();
        EXPECT_TRUE(cancelar.respondida);
    }
    EXPECT_EQ(form->Projeto.DadoObjeto[0].Texto1, "edited");
    EXPECT_TRUE(form->BDArquivo);
    {
        Resposta cancelar{QStringLiteral("Cancel")};
        EXPECT_FALSE(janela->close());
        EXPECT_TRUE(cancelar.respondida);
    }
    EXPECT_EQ(form->Projeto.DadoObjeto[0].Texto1, "edited");
    {
        Resposta salvar{QStringLiteral("Save")};
        form->AcMenuNew->trigger();
        EXPECT_TRUE(salvar.respondida);
    }
    EXPECT_EQ(lePlano().DadoObjeto[0].Texto1, "edited");
    EXPECT_TRUE(form->Projeto.DadoObjeto.empty());

    edita([](TProjeto& p) { p.DadoObjeto.push_back(simbolo(0, 0)); });
    {
        Resposta descartar{QStringLiteral("Discard")};
        EXPECT_TRUE(form->FnConfirmaDescarte());
        EXPECT_TRUE(descartar.respondida);
    }
}

TEST_F(FileCommands, ASecondEditorOfTheFileIsOfferedItReadOnly) {
    ASSERT_TRUE(form->FnOpenFile(plan));
    EXPECT_FALSE(form->bSomenteLeitura);
    TFormDiagrama outro;
    outro.AcMenuNewExecute();
    {
        Caixas cancelar{{QStringLiteral("Cancel")}};
        EXPECT_FALSE(outro.FnOpenFile(plan));
        EXPECT_EQ(cancelar.textos, QStringList{QStringLiteral("This project is open in another editor.")});
    }
    EXPECT_TRUE(outro.Projeto.DadoObjeto.empty());
    EXPECT_TRUE(outro.Estado.sFileName.empty());
    {
        Resposta leitura{QStringLiteral("Open read-only")};
        ASSERT_TRUE(outro.FnOpenFile(plan));
        EXPECT_TRUE(leitura.respondida);
    }
    EXPECT_TRUE(outro.bSomenteLeitura);
    EXPECT_EQ(outro.Projeto.DadoObjeto.size(), 3u);

    // Save asks for another name; without one nothing is written.
    const TProjeto antes = outro.Projeto;
    outro.Projeto.DadoObjeto[0].Texto1 = "second";
    outro.FnRegistra("EditSymbol", antes);
    bool dialogo = false;
    recusaDialogo(&dialogo);
    EXPECT_FALSE(outro.FnSalvaProjeto());
    EXPECT_TRUE(dialogo);
    EXPECT_TRUE(outro.FnAlterado());
    EXPECT_EQ(lePlano().DadoObjeto[0].Texto1, "step");
    // Nor is the first editor's file taken by Save As under its name.
    {
        Caixas sim{{QStringLiteral("Yes")}};
        EXPECT_FALSE(outro.FnSalvaComoArquivo(plan, QString()));
        ASSERT_EQ(sim.textos.size(), 2);
        EXPECT_EQ(sim.textos[1], QStringLiteral("This project is open in another editor."));
    }
    EXPECT_EQ(lePlano().DadoObjeto[0].Texto1, "step");
    // Under another name the project is its own again.
    const QString copia = dir.filePath(QStringLiteral("copy.kvt"));
    EXPECT_TRUE(outro.FnSalvaComoArquivo(copia, QString()));
    EXPECT_FALSE(outro.bSomenteLeitura);
    EXPECT_FALSE(outro.FnAlterado());

    // Once the first editor lets go, the file opens for writing, no question asked.
    form->AcMenuNew->trigger();
    ASSERT_TRUE(outro.FnOpenFile(plan));
    EXPECT_FALSE(outro.bSomenteLeitura);
    outro.Historico.setClean();
}

TEST_F(FileCommands, TheLockOfAKilledEditorIsTakenOver) {
    QProcess editor;
    editor.start(QStringLiteral(KORVANTA_BIN), {plan});
    ASSERT_TRUE(editor.waitForStarted());
    const QString trava = dir.filePath(QStringLiteral(".plan.kvt.lock"));
    for (int i = 0; i < 200 && QFileInfo(trava).size() == 0; ++i) QTest::qWait(50);
    ASSERT_GT(QFileInfo(trava).size(), 0) << "the editor never opened the project";
    ::kill(static_cast<pid_t>(editor.processId()), SIGKILL);
    ASSERT_TRUE(editor.waitForFinished());
    ASSERT_TRUE(QFileInfo::exists(trava));  // left behind by the dead editor

    Caixas nenhuma;
    ASSERT_TRUE(form->FnOpenFile(plan));
    EXPECT_TRUE(nenhuma.textos.isEmpty());
    EXPECT_FALSE(form->bSomenteLeitura);
}

TEST_F(FileCommands, AFileChangedOnDiskIsNotOverwrittenSilently) {
    // Someone else writes into the file, or puts another file in its place.
    const std::function<void()> mudancas[] = {
        [&] { rawExec(plan, "PRAGMA user_version = 7"); },
        [&] {
            TProjeto outro;
            FnNovoProjeto(outro, 45292.5, "DD/MM/YYYY", 2, TFonte{}, TFonte{});
            ASSERT_TRUE(FnSalvaComo(outro, plan.toStdString()));
        },
    };
    for (const auto& muda : mudancas) {
        ASSERT_TRUE(form->FnOpenFile(plan));
        edita([](TProjeto& p) { p.DadoObjeto[0].Texto1 = "mine"; });
        QTest::qWait(5);  // a later modification time
        muda();
        const std::size_t deles = lePlano().DadoObjeto.size();
        {
            Resposta nao{QStringLiteral("No")};
            EXPECT_FALSE(form->FnSalvaProjeto());
            EXPECT_EQ(nao.texto,
                      QStringLiteral("The file was changed on disk by another program. Do you want to overwrite it?"));
        }
        EXPECT_TRUE(form->FnAlterado());
        EXPECT_EQ(lePlano().DadoObjeto.size(), deles);
        {
            Resposta sim{QStringLiteral("Yes")};
            EXPECT_TRUE(form->FnSalvaProjeto());
            EXPECT_TRUE(sim.respondida);
        }
        EXPECT_FALSE(form->FnAlterado());
        ASSERT_EQ(lePlano().DadoObjeto.size(), 3u);
        EXPECT_EQ(lePlano().DadoObjeto[0].Texto1, "mine");
        // The editor's own saves are no change by someone else.
        edita([](TProjeto& p) { p.DadoObjeto[0].Texto1 = "again"; });
        Caixas nenhuma;
        EXPECT_TRUE(form->FnSalvaProjeto());
        EXPECT_TRUE(nenhuma.textos.isEmpty());
    }
}
