// The File commands of the running editor, driven through its real forms.
#include "arquivo.h"
#include "bancodados.h"
#include "dialogoexporta.h"
#include "dialogofonte.h"
#include "discocheio.h"
#include "formatos.h"
#include "formdiagrama.h"
#include "formprincipal.h"
#include "mainwindowfixture.h"
#include "greyedmenu.h"
#include "projeto.h"
#include "recuperacao.h"
#include "settings.h"
#include "statusbar.h"
#include "tesmira.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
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
    // Must be created before the action that opens the box, since that action does not return
    // until the box is answered. An empty `botao` takes the first button the box lists, whatever
    // its text.
    explicit Resposta(QString botao) : botao_(std::move(botao)) { agenda(); }
    QString texto;
    bool respondida = false;

private:
    void agenda() {
        QTimer::singleShot(10, [this] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa) {
                // Looks again every 10 ms for up to 300 polls, about three seconds. If no box
                // comes, respondida stays false, which the tests check.
                if (++tentativas_ < 300) agenda();
                return;
            }
            // Read before the click, because the click closes the box.
            texto = caixa->text();
            respondida = true;
            for (QAbstractButton* b : caixa->buttons()) {
                if (b->text() == botao_ || botao_.isEmpty()) {
                    b->click();
                    return;
                }
            }
            // The box lacks the wanted button. It is closed all the same, so that the test does
            // not hang in the box's event loop; respondida is already true by then.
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
    // Unlike Resposta this keeps answering until it is destroyed, so a test can count the boxes of
    // a whole action. With an empty list it closes whatever box comes, and an empty `textos`
    // afterwards shows that nothing was asked.
    explicit Caixas(QStringList botoes = {}) : botoes_(std::move(botoes)) {
        relogio_.setInterval(10);
        QObject::connect(&relogio_, &QTimer::timeout, &relogio_, [this] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A box that is not on the screen is left for a later tick.
            if (!caixa || !caixa->isVisible()) return;
            textos << caixa->text();
            // The outer loop runs over the wanted texts, so their order decides which button wins,
            // not the order in the box.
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

// Answers the next file dialog with the file `nome` (a whole path), of the type whose
// pattern `filtro` ends with ("(*.pdf)"), when one is given.
void aceitaDialogo(bool* visto, const QString& nome, const QString& filtro, int tentativas = 300) {
    // Has to be called before the action that opens the dialog. The captures are copies because
    // this function returns before the timer fires; `visto` is a pointer and must stay valid until
    // the dialog has been answered.
    QTimer::singleShot(10, [=] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            *visto = true;
            // Compares just the pattern in the last brackets: "PDF Files (*.pdf)" becomes
            // "(*.pdf)", so the words before it do not matter. With an empty filter the pattern is
            // empty too and would match each type, which is why the loop tests for that.
            const QString padrao = filtro.mid(filtro.lastIndexOf(QLatin1Char('(')));
            for (const QString& f : d->nameFilters())
                if (!filtro.isEmpty() && f.endsWith(padrao)) d->selectNameFilter(f);
            // selectFile() leaves the name field alone while it has the focus.
            if (QWidget* foco = d->focusWidget()) foco->clearFocus();
            d->selectFile(nome);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(d, "accept");
        } else if (tentativas > 0) {
            // The counter goes down with each new poll, which limits the wait to about three
            // seconds. After that `visto` is still false and the caller's check fails.
            aceitaDialogo(visto, nome, filtro, tentativas - 1);
        }
    });
}

// Cancels the next file dialog; `escolhido`, when given, gets the file it
// offered (its folder and the name typed in).
void recusaDialogo(bool* visto, QString* escolhido = nullptr, int tentativas = 300) {
    // Works as aceitaDialogo does: call it before the action that opens the dialog, and keep both
    // pointers valid until the dialog has closed.
    QTimer::singleShot(10, [=] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            *visto = true;
            if (escolhido) {
                // Read before reject(). A dialog that offers no file gives its folder instead, so
                // the caller has a path to compare in either case.
                const QStringList nomes = d->selectedFiles();
                *escolhido = nomes.isEmpty() ? d->directory().absolutePath() : nomes.front();
            }
            d->reject();
        } else if (tentativas > 0) {
            recusaDialogo(visto, escolhido, tentativas - 1);
        }
    });
}

// Writes through an SQLite connection of its own, behind the editor's back, to play another
// program or to plant values that the editor would not write. The ASSERT leaves this helper alone;
// the calling test goes on.
void rawExec(const QString& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toStdString().c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A minimal active symbol of size 1 at height 8. Its text "step" is the baseline: a test that
// finds "step" in the file again knows that no edit reached it.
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

// Each test gets a temporary folder with a saved project, plan.kvt, and a main window that has not
// opened it yet. Tests that need the project open it themselves, change it through edita() and
// read the result back from the disk with lePlano().
class FileCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // A project of two pages, the second landscape and current.
        TProjeto p;
        FnNovoProjeto(p, 45292.5, "DD/MM/YYYY", 2, TFonte{"Arial", 22, 0, fsBold}, TFonte{});
        FnNovaPagina(p, TFonte{});
        // False means landscape here; this page is what the checks for the wide sheet size rely
        // on.
        p.DadoPagina[1].PagOrientacao = false;
        p.DadoPagina[1].FontSize = 14;
        // One symbol on the first page and two on the second. Saving numbers them from 1 in this
        // order, so the third has ID 3.
        p.DadoObjeto = {simbolo(4, 0), simbolo(8, 1), simbolo(12, 1)};
        plan = dir.filePath(QStringLiteral("plan.kvt"));
        ASSERT_TRUE(FnSalvaComo(p, plan.toStdString()));
        janela = std::make_unique<TFormPrincipal>();
        // A window made without a file needs this button pressed before the editor is used. The
        // test that names a file on the command line does without it.
        FormTesmira->btnSkipAndContinue->click();
        // FormDiagrama is the global pointer to the current editor. After the window has been
        // rebuilt it has to be read again, since `form` would still point to the destroyed one.
        form = FormDiagrama;
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override {
        // Replacing the project with itself makes it count as unmodified. It has to come before
        // the reset, or a changed project would raise a question that nobody answers.
        form->document().replace(form->document().project());  // nothing to ask when the window goes
        janela.reset();
    }
    // An action or control of `f` (the editor of the main window when none).
    template <class T = QAction>
    T* filho(const char* nome, const TFormDiagrama* f = nullptr) const {
        // With an editor given, the main window is passed as null, so the search stays with that
        // editor and cannot find the first editor's action of the same name.
        return FnFilho<T>(f ? f : form, f ? nullptr : janela.get(), nome);
    }
    QAction* acao(const char* nome, const TFormDiagrama* f = nullptr) const { return filho<QAction>(nome, f); }
    // Save from the File menu; true when the project went into its own file.
    bool salva(TFormDiagrama* f = nullptr) {
        TFormDiagrama& e = f ? *f : *form;
        acao("AcMenuSave", &e)->trigger();
        // Three conditions, because a save can end in several ways: a failed or cancelled one
        // leaves the project modified, and a read-only project has no file of its own to write to.
        return !e.document().modified() && e.projectFile().database() && !e.projectFile().readOnly();
    }
    // Save As from the File menu, with `nome` chosen in its dialog.
    void salvaComo(const QString& nome, const QString& filtro, TFormDiagrama* f = nullptr) {
        bool visto = false;
        // Set up before the trigger, which blocks while the dialog is open. `visto` may be a local
        // since the trigger returns after the dialog has closed.
        aceitaDialogo(&visto, nome, filtro);
        acao("AcMenuSaveAs", f ? f : form)->trigger();
        EXPECT_TRUE(visto) << nome.toStdString();
    }
    // Changes the project through the history, as every edit does.
    void edita(const std::function<void(TProjeto&)>& mudanca) { form->document().edit("EditSymbol", mudanca); }
    TProjeto lePlano() {
        // Opens the file afresh instead of asking the editor, so the tests see what is really on
        // the disk.
        auto bd = FnAbreArquivo(plan.toStdString());
        TProjeto p;
        EXPECT_TRUE(bd && FnReadFile(*bd, p));
        return p;
    }

    // Declared before the window and so destroyed after it: the folder is still there while the
    // editor lets go of its file.
    QTemporaryDir dir;
    QString plan;
    std::unique_ptr<TFormPrincipal> janela;
    TFormDiagrama* form = nullptr;
};

}  // namespace

TEST_F(FileCommands, OpensTheProjectNamedOnTheCommandLine) {
    // The old window goes before the new one is made, so two main windows do not exist at once.
    janela.reset();
    janela = std::make_unique<TFormPrincipal>(plan);
    form = FormDiagrama;
    EXPECT_EQ(form->document().project().DadoObjeto.size(), 3u);
    EXPECT_EQ(form->projectFile().path(), plan.toStdString());
    EXPECT_TRUE(form->projectFile().database());
    // The file was saved with its second page current, and opening it returns to that page.
    EXPECT_EQ(form->document().currentPageIndex(), 1);
    EXPECT_EQ(form->pageView().pageSize(), QSize(1158, 819));  // the current page is landscape
    // The text font dialog starts from the current page's font.
    int tamanho = 0;
    // Fires once the dialog's event loop runs. If no dialog came, `tamanho` would stay 0 and the
    // check below would fail.
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<TDialogoFonte*>(QApplication::activeModalWidget())) {
            tamanho = d->Fonte().Tamanho;
            d->reject();
        }
    });
    acao("AcFont")->trigger();
    // 14 is the size SetUp gave to the second page, so the dialog reads the current page and not
    // the first one.
    EXPECT_EQ(tamanho, 14);
    EXPECT_FALSE(form->document().modified());
}

// A file that cannot be opened leaves the open project as it was: its
// records, its file, its unsaved changes. The message names the file and why.
TEST_F(FileCommands, AFailedOpenKeepsTheOpenProjectAndSaysWhy) {
    const QString upper = dir.filePath(QStringLiteral("PLAN.KVT"));
    QFile::copy(plan, upper);
    const QString lixo = dir.filePath(QStringLiteral("junk.kvt"));
    {
        // The inner block closes the file, so its bytes are on the disk before the editor reads
        // it.
        QFile f(lixo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));
    }
    const QString vazio = dir.filePath(QStringLiteral("empty.kvt"));
    // Opening for writing is enough to create the file with no bytes in it.
    QFile(vazio).open(QIODevice::WriteOnly);
    const QString pasta = dir.filePath(QStringLiteral("folder.kvt"));
    ASSERT_TRUE(QDir().mkdir(pasta));
    const QString renomeado = dir.filePath(QStringLiteral("plan.txt"));
    QFile::copy(plan, renomeado);
    const QString tubo = dir.filePath(QStringLiteral("pipe.kvt"));
    // Opening a pipe to read would wait for a writer that never comes, so the editor has to look
    // at the kind of file before it opens it.
    ASSERT_EQ(::mkfifo(tubo.toLocal8Bit().constData(), 0600), 0);
    const QString enorme = dir.filePath(QStringLiteral("huge.kvt"));
    QFile::copy(plan, enorme);
    // Table and column names are stored in the form FnCriptografia gives them, so the raw
    // statement has to build them the same way. It changes the row with id 2, the one the expected
    // message names.
    rawExec(enorme, "UPDATE `" + FnCriptografia("DadoObjeto", "kqpd8=!") + "` SET `" +
                        FnCriptografia("Tamanho", "kqpd8=!") + "`=32767 WHERE id=2");
    const struct {
        QString arquivo;
        const char* motivo;
    } casos[] = {
        {lixo, "The file is not a Korvanta project."},
        {vazio, "The file is empty."},
        {pasta, "It is a folder, not a file."},
        {dir.filePath(QStringLiteral("absent.kvt")), "File not found."},
        {dir.filePath(QStringLiteral("absent.bmp")), "File not found."},
        {upper, "A project's name ends in .kvt."},
        {renomeado, "A project's name ends in .kvt."},
        {tubo, "It is not a regular file (a pipe or a device, for example)."},
        {enorme, "The file is damaged, or holds what Korvanta never writes:\nDadoObjeto.Tamanho = 32767 (id 2)."},
    };
    ASSERT_TRUE(form->FnOpenFile(plan));
    // An unsaved edit and the address of the open database serve as markers: a failed open that
    // reloaded the project or reopened its file would change one of them.
    edita([](TProjeto& p) { p.DadoObjeto[1].Texto1 = "unsaved"; });
    const TBancoDados* banco = form->projectFile().database();
    for (const auto& c : casos) {
        // A new object for each case, so respondida starts as false and an earlier answer cannot
        // count for this one.
        Resposta r{QString()};
        EXPECT_FALSE(form->FnOpenFile(c.arquivo));
        ASSERT_TRUE(r.respondida) << c.motivo;
        EXPECT_EQ(r.texto, QStringLiteral("The file could not be opened:\n") + c.arquivo + QLatin1Char('\n') +
                               QString::fromLatin1(c.motivo));
        EXPECT_EQ(form->document().project().DadoObjeto.size(), 3u) << c.motivo;
        EXPECT_EQ(form->document().project().DadoObjeto[1].Texto1, "unsaved") << c.motivo;
        EXPECT_EQ(form->document().currentPageIndex(), 1) << c.motivo;
        EXPECT_EQ(form->projectFile().path(), plan.toStdString()) << c.motivo;
        EXPECT_EQ(form->projectFile().database(), banco) << c.motivo;
        EXPECT_TRUE(form->document().modified()) << c.motivo;
        EXPECT_EQ(form->pageView().pageSize(), QSize(1158, 819)) << c.motivo;
    }
    EXPECT_EQ(QFileInfo(vazio).size(), 0) << "an empty file is left untouched";
    // The project still saves into its own file.
    EXPECT_TRUE(salva());
    EXPECT_EQ(lePlano().DadoObjeto[1].Texto1, "unsaved");
}

TEST_F(FileCommands, SaveWritesIntoTheOpenFileAndNewForgetsIt) {
    ASSERT_TRUE(form->FnOpenFile(plan));
    edita([](TProjeto& p) { p.DadoObjeto[0].Texto1 = "changed"; });
    acao("AcMenuSave")->trigger();
    // The Save action is off when the project matches its file. A new project has no file, so
    // further down the action is on again although nothing was changed.
    EXPECT_FALSE(acao("AcSaveFile")->isEnabled());
    EXPECT_FALSE(form->document().modified());
    EXPECT_EQ(lePlano().DadoObjeto[0].Texto1, "changed");
    // The symbol keeps its row: saving updates the record with ID 1 and does not add a second one.
    EXPECT_EQ(lePlano().DadoObjeto[0].ID, 1);

    acao("AcMenuNew")->trigger();  // nothing changed since: no question
    EXPECT_FALSE(form->projectFile().database());
    EXPECT_TRUE(form->projectFile().path().empty());
    EXPECT_TRUE(acao("AcSaveFile")->isEnabled());
}

TEST_F(FileCommands, AFailedSaveIsReportedAndStaysUnsaved) {
    ASSERT_TRUE(form->FnOpenFile(plan));
    edita([](TProjeto& p) { p.DadoObjeto[0].Texto1 = "lost?"; });
    // Another program holds the file for the length of the save.
    sqlite3* outro = nullptr;
    ASSERT_EQ(sqlite3_open(plan.toStdString().c_str(), &outro), SQLITE_OK);
    // An exclusive transaction keeps other connections from writing, so the editor's save has to
    // fail.
    ASSERT_EQ(sqlite3_exec(outro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Resposta r{QString()};
    EXPECT_FALSE(salva());
    // The lock is given up here because lePlano() reads the same file below.
    sqlite3_exec(outro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(outro);
    EXPECT_TRUE(r.respondida);
    EXPECT_EQ(r.texto, QStringLiteral("The project could not be saved."));
    EXPECT_TRUE(acao("AcSaveFile")->isEnabled());
    EXPECT_TRUE(form->document().modified());
    // The file still has the text from SetUp: the failed save left no part of itself behind.
    EXPECT_EQ(lePlano().DadoObjeto[0].Texto1, "step");
}

TEST_F(FileCommands, SaveAsAsksBeforeOverwriting) {
    // The bytes are taken before anything is tried, so the refused overwrite can be compared
    // exactly and not just by its records.
    const QByteArray antes = [&] {
        QFile f(plan);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The editor holds an unnamed project with this one symbol, while plan.kvt holds three. The
    // count read back at the end therefore tells which project is in the file.
    edita([](TProjeto& p) { p.DadoObjeto.push_back(simbolo(0, 0)); });
    {
        Resposta nao{QStringLiteral("No")};
        salvaComo(plan, QString());
        EXPECT_TRUE(nao.respondida);
    }
    QFile f(plan);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    // Saying No must not tie the project to the refused name either.
    EXPECT_TRUE(form->projectFile().path().empty());
    EXPECT_FALSE(form->projectFile().database());
    {
        Resposta sim{QStringLiteral("Yes")};
        salvaComo(plan, QString());
    }
    EXPECT_EQ(form->projectFile().path(), plan.toStdString());
    EXPECT_EQ(lePlano().DadoObjeto.size(), 1u);
}

// Open and Save As start beside the open project, Save As under its name.
TEST_F(FileCommands, FileDialogsStartBesideTheOpenProject) {
    ASSERT_TRUE(form->FnOpenFile(plan));
    for (QAction* comando : {acao("AcMenuSaveAs"), acao("AcMenuOpen")}) {
        bool visto = false;
        QString escolhido;
        recusaDialogo(&visto, &escolhido);
        comando->trigger();
        ASSERT_TRUE(visto) << comando->objectName().toStdString();
        // Save As offers the project's own file, Open just the folder it is in.
        const QString esperado = comando == acao("AcMenuSaveAs") ? QFileInfo(plan).absoluteFilePath() : dir.path();
        EXPECT_EQ(QFileInfo(escolhido).absoluteFilePath().toStdString(),
                  QFileInfo(esperado).absoluteFilePath().toStdString())
            << comando->objectName().toStdString();
    }
}

TEST_F(FileCommands, SaveAsExportsAndCompletesNames) {
    ASSERT_TRUE(form->FnOpenFile(plan));
    const QString bmp = dir.filePath(QStringLiteral("page.bmp"));
    salvaComo(bmp, QStringLiteral("Bitmap Files (*.bmp)"));
    // Brought to one pixel format first, because images of different formats do not compare as
    // equal.
    EXPECT_EQ(QImage(bmp).convertToFormat(QImage::Format_RGB32), form->pageView().wholePage());
    EXPECT_EQ(form->projectFile().path(), plan.toStdString());  // the project stays with its file

    // The name has no ending; the chosen type adds it, so the file read next is book.pdf.
    salvaComo(dir.filePath(QStringLiteral("book")), QStringLiteral("PDF Files (*.pdf)"));
    QFile pdf(dir.filePath(QStringLiteral("book.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_EQ(form->projectFile().path(), plan.toStdString());

    salvaComo(dir.filePath(QStringLiteral("copy")), QStringLiteral("Korvanta Files (*.kvt)"));
    // Saving as a project moves the editor to the new file, while the two exports above left its
    // path alone.
    EXPECT_EQ(form->projectFile().path(), dir.filePath(QStringLiteral("copy.kvt")).toStdString());
    auto bd = FnAbreArquivo(form->projectFile().path());
    TProjeto copia;
    ASSERT_TRUE(FnReadFile(*bd, copia));
    EXPECT_EQ(copia.DadoObjeto.size(), 3u);
    EXPECT_EQ(copia.DadoObjeto[2].ID, 3);
}

// Save As a bitmap or a PDF on a disk with no room left says why and keeps
// the old file whole.
TEST_F(FileCommands, SaveAsOnAFullDiskSaysWhyAndKeepsTheOldFile) {
    const QString pasta = dir.filePath(QStringLiteral("full"));
    // Stands for a small disk mounted on the folder. Where it cannot be mounted the test is
    // skipped, not failed.
    DiscoCheio disco(pasta);
    if (!disco.montado()) GTEST_SKIP() << disco.porQue().toStdString();
    ASSERT_TRUE(form->FnOpenFile(plan));
    for (const char* nome : {"old.bmp", "old.pdf"}) {
        QFile velho(pasta + QLatin1Char('/') + QLatin1String(nome));
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        // Each old file holds its own name as content, which is what the check after the failed
        // export looks for.
        velho.write(nome);
    }
    // Filled after the old files were written, or there would have been no room for them.
    disco.enche();
    for (const char* nome : {"old.bmp", "old.pdf"}) {
        const QString saida = pasta + QLatin1Char('/') + QLatin1String(nome);
        Resposta r{QString()};
        salvaComo(saida, QString());
        EXPECT_TRUE(r.respondida) << nome;
        EXPECT_TRUE(r.texto.startsWith(QStringLiteral("The file could not be written:\n") + saida)) << r.texto.toStdString();
        // Just the word is checked, so the rest of the reason may be worded differently.
        EXPECT_TRUE(r.texto.contains(QLatin1String("space"), Qt::CaseInsensitive)) << r.texto.toStdString();
        QFile velho(saida);
        ASSERT_TRUE(velho.open(QIODevice::ReadOnly));
        EXPECT_EQ(velho.readAll(), QByteArray(nome));
    }
    EXPECT_EQ(form->projectFile().path(), plan.toStdString());
}

// Runs `passo` on the next dialog of type D once it shows.
template <class D>
void noDialogo(std::function<void(D*)> passo, int tentativas = 300) {
    // The cast gives null both when no dialog is open and when another kind is, and both lead to
    // another try for about three seconds. `passo` has to close the dialog itself, or the action
    // that opened it does not return.
    QTimer::singleShot(10, [=] {
        if (auto* d = dynamic_cast<D*>(QApplication::activeModalWidget())) passo(d);
        else if (tentativas > 0) noDialogo<D>(passo, tentativas - 1);
    });
}

// File > Export… (Ctrl+E): the file's extension follows the format, the size
// in pixels follows the resolution, pages that are not the project's are
// refused, several pages say they go to numbered files; the export writes
// them, and the dialog comes back with the same settings.
TEST_F(FileCommands, TheExportDialogFollowsItsChoicesAndRemembersThem) {
    ASSERT_TRUE(form->FnOpenFile(plan));
    EXPECT_EQ(acao("AcExport")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    const QString saida = dir.filePath(QStringLiteral("out.bmp"));
    bool visto = false;
    // The step captures locals by reference, which works because it runs inside the trigger()
    // below, while they are still alive. Checks in it are skipped if the dialog does not appear,
    // hence the flag `visto`.
    noDialogo<TDialogoExporta>([&](TDialogoExporta* d) {
        visto = true;
        EXPECT_TRUE(d->edArquivo->text().endsWith(QLatin1String("/plan.png"))) << d->edArquivo->text().toStdString();
        EXPECT_FALSE(d->rbSelecao->isEnabled());  // nothing is selected
        // Chosen by its data and not its label, so the test does not depend on the text shown.
        d->cbFormato->setCurrentIndex(d->cbFormato->findData(QStringLiteral("bmp")));
        EXPECT_TRUE(d->edArquivo->text().endsWith(QLatin1String("/plan.bmp")));
        EXPECT_FALSE(d->ckTransparente->isEnabled());
        // A4 landscape is 297 × 210 mm. At 300 dots per inch that is 297 / 25.4 × 300 = 3507.9 and
        // 210 / 25.4 × 300 = 2480.3, rounded to 3508 × 2480.
        d->spDpi->setValue(300);
        // The current page is the landscape A4 sheet.
        EXPECT_EQ(d->lbPixels->text(), QStringLiteral("3508 × 2480 pixels"));
        QPushButton* ok = d->botoes->button(QDialogButtonBox::Ok);
        d->rbIntervalo->setChecked(true);
        // The project has two pages, so page 3 is out of range and OK has to be off.
        d->edIntervalo->setText(QStringLiteral("3"));
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_EQ(d->lbArquivos->text(), QStringLiteral("Not a range of pages of this project"));
        d->edIntervalo->setText(QStringLiteral("1-2"));
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_EQ(d->lbArquivos->text(), QStringLiteral("One file per page: plan-1.bmp … plan-2.bmp"));
        d->edArquivo->setText(saida);
        ok->click();
    });
    acao("AcExport")->trigger();
    ASSERT_TRUE(visto);
    // The first page is portrait and the second landscape, so the two sizes are each other's swap.
    // They also show that each file holds its own page.
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("out-1.bmp"))).size(), QSize(2480, 3508));
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("out-2.bmp"))).size(), QSize(3508, 2480));
    // With several pages the given name is just the base for the numbered ones; no file of that
    // exact name is written.
    EXPECT_FALSE(QFile::exists(saida));

    visto = false;
    noDialogo<TDialogoExporta>([&](TDialogoExporta* d) {
        visto = true;
        EXPECT_EQ(d->cbFormato->currentData().toString(), QStringLiteral("bmp"));
        EXPECT_EQ(d->spDpi->value(), 300);
        EXPECT_TRUE(d->rbIntervalo->isChecked());
        EXPECT_EQ(d->edIntervalo->text(), QStringLiteral("1-2"));
        // Just the folder is compared, not the file name.
        EXPECT_EQ(QFileInfo(d->caminho()).absolutePath(), QFileInfo(saida).absolutePath());
        // Rejected, so the second visit writes nothing.
        d->reject();
    });
    acao("AcExport")->trigger();
    EXPECT_TRUE(visto);
}

// Print Preview shows every page, each on the paper of its sheet.
TEST_F(FileCommands, PrintPreviewShowsEveryPage) {
    ASSERT_TRUE(form->FnOpenFile(plan));
    // Starts at -1 so that a dialog that never came cannot be mistaken for a preview with no
    // pages.
    int paginas = -1;
    noDialogo<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
        auto* previa = d->findChild<QPrintPreviewWidget*>();
        if (previa) paginas = previa->pageCount();
        EXPECT_EQ(d->printer()->pageLayout().pageSize().id(), QPageSize::A4);
        d->reject();
    });
    acao("AcPrintPreview")->trigger();
    EXPECT_EQ(paginas, 2);
}

// Tries the three answers in turn. Cancel has to stop both New and closing the window, Save has to
// write the file before New empties the editor, and Discard has to let the caller go on.
TEST_F(FileCommands, UnsavedChangesAreNeverDroppedSilently) {
    ASSERT_TRUE(form->FnOpenFile(plan));
    edita([](TProjeto& p) { p.DadoObjeto[0].Texto1 = "edited"; });
    {
        Resposta cancelar{QStringLiteral("Cancel")};
        acao("AcMenuNew")->trigger();
        EXPECT_TRUE(cancelar.respondida);
    }
    EXPECT_EQ(form->document().project().DadoObjeto[0].Texto1, "edited");
    EXPECT_TRUE(form->projectFile().database());
    {
        Resposta cancelar{QStringLiteral("Cancel")};
        // A cancelled question makes close() report false, and the window with its project remains
        // in use.
        EXPECT_FALSE(janela->close());
        EXPECT_TRUE(cancelar.respondida);
    }
    EXPECT_EQ(form->document().project().DadoObjeto[0].Texto1, "edited");
    {
        Resposta salvar{QStringLiteral("Save")};
        acao("AcMenuNew")->trigger();
        EXPECT_TRUE(salvar.respondida);
    }
    EXPECT_EQ(lePlano().DadoObjeto[0].Texto1, "edited");
    EXPECT_TRUE(form->document().project().DadoObjeto.empty());

    edita([](TProjeto& p) { p.DadoObjeto.push_back(simbolo(0, 0)); });
    {
        Resposta descartar{QStringLiteral("Discard")};
        // True means the caller may go on. The function asks the question; it is the caller that
        // would drop the project.
        EXPECT_TRUE(form->FnConfirmaDescarte());
        EXPECT_TRUE(descartar.respondida);
    }
}

TEST_F(FileCommands, ASecondEditorOfTheFileIsOfferedItReadOnly) {
    ASSERT_TRUE(form->FnOpenFile(plan));
    EXPECT_FALSE(form->projectFile().readOnly());
    // A second editor in the same process, with its own project and file, is enough to meet the
    // first one's lock.
    TFormDiagrama outro;
    acao("AcMenuNew", &outro)->trigger();
    {
        // Caixas and not Resposta, because the whole list is compared: exactly one box with this
        // text may appear.
        Caixas cancelar{{QStringLiteral("Cancel")}};
        EXPECT_FALSE(outro.FnOpenFile(plan));
        EXPECT_EQ(cancelar.textos, QStringList{QStringLiteral("This project is open in another editor.")});
    }
    EXPECT_TRUE(outro.document().project().DadoObjeto.empty());
    EXPECT_TRUE(outro.projectFile().path().empty());
    {
        Resposta leitura{QStringLiteral("Open read-only")};
        ASSERT_TRUE(outro.FnOpenFile(plan));
        EXPECT_TRUE(leitura.respondida);
    }
    EXPECT_TRUE(outro.projectFile().readOnly());
    EXPECT_EQ(outro.document().project().DadoObjeto.size(), 3u);

    // Save asks for another name; without one nothing is written.
    outro.document().edit("EditSymbol", [](TProjeto& p) { p.DadoObjeto[0].Texto1 = "second"; });
    bool dialogo = false;
    recusaDialogo(&dialogo);
    // The project is read-only here, so Save turns into Save As. The refused dialog leaves it
    // modified, and salva() reports false.
    EXPECT_FALSE(salva(&outro));
    EXPECT_TRUE(dialogo);
    EXPECT_TRUE(outro.document().modified());
    EXPECT_EQ(lePlano().DadoObjeto[0].Texto1, "step");
    // Nor is the first editor's file taken by Save As under its name.
    {
        Caixas sim{{QStringLiteral("Yes")}};
        salvaComo(plan, QString(), &outro);
        // Two boxes: the question about overwriting the existing file, answered with Yes, then the
        // notice that the project is open elsewhere. The Yes alone does not get past the lock.
        ASSERT_EQ(sim.textos.size(), 2);
        EXPECT_EQ(sim.textos[1], QStringLiteral("This project is open in another editor."));
    }
    EXPECT_EQ(lePlano().DadoObjeto[0].Texto1, "step");
    // Under another name the project is its own again.
    const QString copia = dir.filePath(QStringLiteral("copy.kvt"));
    // No file has this name yet, so no answer needs to be prepared.
    salvaComo(copia, QString(), &outro);
    EXPECT_EQ(outro.projectFile().path(), copia.toStdString());
    EXPECT_FALSE(outro.projectFile().readOnly());
    EXPECT_FALSE(outro.document().modified());

    // Once the first editor lets go, the file opens for writing, no question asked.
    acao("AcMenuNew")->trigger();
    // New in the first editor has just released the file. Had the lock stayed, a box would open
    // here with nobody to answer it.
    ASSERT_TRUE(outro.FnOpenFile(plan));
    EXPECT_FALSE(outro.projectFile().readOnly());
    // Leaves the second editor with nothing to ask about when it is destroyed at the end of the
    // test.
    outro.document().replace(outro.document().project());
}

// Save As to a name that is a symbolic link writes the file it names and
// keeps the link, as every export does.
TEST_F(FileCommands, SaveAsWritesThroughASymbolicLink) {
    const QString alvo = dir.filePath(QStringLiteral("shared.kvt"));
    const QString ligacao = dir.filePath(QStringLiteral("link.kvt"));
    ASSERT_TRUE(QFile::copy(plan, alvo));
    ASSERT_TRUE(QFile::link(alvo, ligacao));
    ASSERT_TRUE(form->FnOpenFile(plan));
    edita([](TProjeto& p) { p.DadoObjeto[0].Texto1 = "through"; });
    {
        Resposta sim{QStringLiteral("Yes")};
        salvaComo(ligacao, QString());
    }
    // A save that put a new file in place of the name would have turned the link into an ordinary
    // file.
    EXPECT_TRUE(QFileInfo(ligacao).isSymLink());
    TProjeto lido;
    // Read through the target's own name, which shows that the text reached that file and not a
    // new one beside it.
    ASSERT_TRUE(FnAbreProjeto(alvo.toStdString(), lido));
    EXPECT_EQ(lido.DadoObjeto[0].Texto1, "through");
}

// The title names the open file before the program's caption.
TEST_F(FileCommands, TheTitleNamesTheOpenFile) {
    const QString programa = janela->windowTitle();
    // "[*]" is Qt's placeholder for the mark of a modified window; Qt shows it as a star or not at
    // all.
    ASSERT_TRUE(programa.endsWith(QStringLiteral("[*]")));
    ASSERT_TRUE(form->FnOpenFile(plan));
    // chopped(3) removes the placeholder from the end of the caption, since it now stands after
    // the file name and may appear just once.
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("plan.kvt[*] \u2013 ") + programa.chopped(3));
    acao("AcMenuNew")->trigger();
    EXPECT_EQ(janela->windowTitle(), programa);
}

// A lock whose editor cannot be confirmed is not "open in another editor"
// for ever: the question says whose it claims to be and offers to take it over.
TEST_F(FileCommands, ALockThatCannotBeConfirmedCanBeTakenOver) {
    const QString trava = dir.filePath(QStringLiteral(".plan.kvt.lock"));
    {
        QFile f(trava);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Three lines: process number, program and host. The host is not this computer, so whether
        // process 4242 is still running there cannot be found out from here. The message shows the
        // same parts in the order number, host, program.
        f.write("4242\nkorvanta\nfar-away-host\n");
    }
    {
        Caixas ler{{QStringLiteral("Open read-only")}};
        ASSERT_TRUE(form->FnOpenFile(plan));
        ASSERT_EQ(ler.textos.size(), 1);
        EXPECT_TRUE(ler.textos[0].startsWith(
            QStringLiteral("This project is marked as open in another editor, which cannot be confirmed:\n")));
        EXPECT_TRUE(ler.textos[0].endsWith(QStringLiteral("4242, far-away-host, korvanta")));
    }
    // Reading does not take the lock over, so the same question comes again on the second opening
    // below.
    EXPECT_TRUE(form->projectFile().readOnly());
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("plan.kvt[*] (read-only) \u2013 ")));
    acao("AcMenuNew")->trigger();
    {
        Resposta tomar{QStringLiteral("Take over")};
        ASSERT_TRUE(form->FnOpenFile(plan));
        EXPECT_TRUE(tomar.respondida);
    }
    EXPECT_FALSE(form->projectFile().readOnly());
    // A save that reaches the file shows that the lock now really belongs to this editor, beyond
    // the flag checked above.
    edita([](TProjeto& p) { p.DadoObjeto[0].Texto1 = "mine now"; });
    EXPECT_TRUE(salva());
    EXPECT_EQ(lePlano().DadoObjeto[0].Texto1, "mine now");
}

TEST_F(FileCommands, TheLockOfAKilledEditorIsTakenOver) {
    QProcess editor;
    // Starts the real program on the project, so the lock is written by a process that can be
    // killed.
    editor.start(QStringLiteral(KORVANTA_BIN), {plan});
    ASSERT_TRUE(editor.waitForStarted());
    const QString trava = dir.filePath(QStringLiteral(".plan.kvt.lock"));
    // Waits up to 200 × 50 ms, ten seconds, for a lock with content. Its mere existence would not
    // do, as it may have been created but not yet filled.
    for (int i = 0; i < 200 && QFileInfo(trava).size() == 0; ++i) QTest::qWait(50);
    ASSERT_GT(QFileInfo(trava).size(), 0) << "the editor never opened the project";
    ::kill(static_cast<pid_t>(editor.processId()), SIGKILL);
    // Also collects the dead child. Until then it would still be in the process table, and its
    // number would look like that of a running editor.
    ASSERT_TRUE(editor.waitForFinished());
    ASSERT_TRUE(QFileInfo::exists(trava));  // left behind by the dead editor

    Caixas nenhuma;
    ASSERT_TRUE(form->FnOpenFile(plan));
    EXPECT_TRUE(nenhuma.textos.isEmpty());
    EXPECT_FALSE(form->projectFile().readOnly());
}

TEST_F(FileCommands, AFileChangedOnDiskIsNotOverwrittenSilently) {
    // Someone else writes into the file, or puts another file in its place.
    const std::function<void()> mudancas[] = {
        [&] { rawExec(plan, "PRAGMA user_version = 7"); },
        [&] {
            TProjeto outro;
            // This project has no symbols, so after the second kind of change the file holds 0
            // records and after the first still 3.
            FnNovoProjeto(outro, 45292.5, "DD/MM/YYYY", 2, TFonte{}, TFonte{});
            ASSERT_TRUE(FnSalvaComo(outro, plan.toStdString()));
        },
    };
    for (const auto& muda : mudancas) {
        ASSERT_TRUE(form->FnOpenFile(plan));
        edita([](TProjeto& p) { p.DadoObjeto[0].Texto1 = "mine"; });
        QTest::qWait(5);  // a later modification time
        muda();
        // Counted after the change, so the check after No compares with the other program's
        // content and not with the editor's.
        const std::size_t deles = lePlano().DadoObjeto.size();
        {
            Resposta nao{QStringLiteral("No")};
            EXPECT_FALSE(salva());
            EXPECT_EQ(nao.texto,
                      QStringLiteral("The file was changed on disk by another program. Do you want to overwrite it?"));
        }
        EXPECT_TRUE(form->document().modified());
        EXPECT_EQ(lePlano().DadoObjeto.size(), deles);
        {
            Resposta sim{QStringLiteral("Yes")};
            // The whole project is written, also into a file that was replaced: three symbols are
            // back where the other project had none.
            EXPECT_TRUE(salva());
            EXPECT_TRUE(sim.respondida);
        }
        EXPECT_FALSE(form->document().modified());
        ASSERT_EQ(lePlano().DadoObjeto.size(), 3u);
        EXPECT_EQ(lePlano().DadoObjeto[0].Texto1, "mine");
        // The editor's own saves are no change by someone else.
        edita([](TProjeto& p) { p.DadoObjeto[0].Texto1 = "again"; });
        // Listens for any box. The overwrite above must have renewed what the editor knows of the
        // file, or its own save would look like another program's.
        Caixas nenhuma;
        EXPECT_TRUE(salva());
        EXPECT_TRUE(nenhuma.textos.isEmpty());
    }
}

namespace {

// Reads the list from the settings and not from the menu, so the tests can compare the two.
QStringList recentes() {
    QStringList l;
    for (const std::string& r : settings::recentProjects()) l << QString::fromStdString(r);
    return l;
}

// The project entries of the recent-projects menu, without "clear list".
QList<QAction*> itensRecentes(const QMenu* menu) {
    QList<QAction*> l;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->objectName() != QStringLiteral("AcClearRecent")) l << a;
    return l;
}

}  // namespace

// The File menu lists the last eight projects opened or saved, newest first;
// the list lives in the settings, so a restart shows it again. A file that is
// gone shows greyed, and choosing it offers to take it off the list.
TEST_F(FileCommands, RecentProjectsKeepTheLastEightNewestFirst) {
    // Fetches the entries anew at each call, since the list changes and the window with its menu
    // is replaced half way through.
    const auto itens = [this] { return itensRecentes(filho<QMenu>("mnRecentes")); };
    // Starts from an empty list, whatever other tests have left in the settings.
    settings::setRecentProjects({});
    QStringList p;
    for (int i = 0; i < 10; ++i) {
        p << dir.filePath(QStringLiteral("p%1.kvt").arg(i));
        ASSERT_TRUE(QFile::copy(plan, p.back()));
    }
    for (const QString& n : p) ASSERT_TRUE(form->FnOpenFile(n));
    ASSERT_TRUE(form->FnOpenFile(p[4]));  // again: back to the top, listed once
    const QString salvo = dir.filePath(QStringLiteral("saved.kvt"));
    salvaComo(salvo, QString());
    ASSERT_EQ(form->projectFile().path(), salvo.toStdString());
    {
        Resposta r{QString()};
        EXPECT_FALSE(form->FnOpenFile(dir.filePath(QStringLiteral("absent.kvt"))));
    }
    // After ten openings the list is p9 down to p2, cut at eight. Opening p4 again moves it to the
    // top, and saving puts saved.kvt above it and pushes p2 out.
    const QStringList esperados{salvo, p[4], p[9], p[8], p[7], p[6], p[5], p[3]};
    EXPECT_EQ(recentes(), esperados) << "a file that could not be opened is not listed";
    ASSERT_EQ(itens().size(), 8);
    EXPECT_EQ(itens()[0]->text(), QStringLiteral("&1 ") + salvo);
    EXPECT_EQ(itens()[7]->text(), QStringLiteral("&8 ") + p[3]);

    // p8 is the entry at index 3, which is why the checks below single that one out.
    QFile::remove(p[8]);
    janela.reset();
    janela = std::make_unique<TFormPrincipal>();
    FormTesmira->btnSkipAndContinue->click();
    form = FormDiagrama;
    // Sent by hand, as the menu is not really opened in the test; the look of the entries is
    // brought up to date on this signal.
    emit filho<QMenu>("mnRecentes")->aboutToShow();
    ASSERT_EQ(itens().size(), 8);
    for (int i = 0; i < 8; ++i) {
        QAction* item = itens()[i];
        EXPECT_EQ(item->data().toString(), esperados[i]);
        // The missing file is drawn grey but its action stays enabled. A disabled one could not be
        // chosen, and the offer to remove it would be out of reach.
        EXPECT_EQ(TGreyedMenu::IsGreyed(item), i == 3) << i;
        EXPECT_TRUE(item->isEnabled()) << i;
    }
    EXPECT_EQ(itens()[3]->toolTip(), p[8] + QStringLiteral("\nFile not found"));

    {
        Resposta nao{QStringLiteral("No")};
        itens()[3]->trigger();
        // Lets work that was queued by the trigger run before the results are checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(nao.respondida);
        EXPECT_EQ(nao.texto, QStringLiteral("File not found:\n") + p[8] +
                                 QStringLiteral("\n\nRemove it from the recent projects?"));
    }
    EXPECT_EQ(recentes(), esperados);
    {
        Resposta sim{QStringLiteral("Yes")};
        itens()[3]->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(sim.respondida);
    }
    QStringList semOAusente = esperados;
    semOAusente.removeAt(3);
    EXPECT_EQ(recentes(), semOAusente);
    EXPECT_EQ(itens().size(), 7);
    EXPECT_TRUE(form->projectFile().path().empty()) << "nothing was opened";

    // A listed project that is there opens, and comes to the top.
    itens()[2]->trigger();
    // With p8 gone the list reads saved.kvt, p4, p9 and so on, so the entry chosen here at index 2
    // is p9.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->projectFile().path(), p[9].toStdString());
    EXPECT_EQ(recentes().front(), p[9]);

    QAction* limpar = filho<QMenu>("mnRecentes")->findChild<QAction*>(QStringLiteral("AcClearRecent"));
    ASSERT_NE(limpar, nullptr);
    limpar->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(recentes().isEmpty());
    EXPECT_TRUE(itens().isEmpty());
    // An empty list turns the whole submenu off.
    EXPECT_FALSE(filho<QMenu>("mnRecentes")->menuAction()->isEnabled());
}

// Quit (Ctrl+Q) asks about unsaved changes as closing the window does.
TEST_F(FileCommands, QuitAsksAboutUnsavedWork) {
    // The window has to be visible first, since its visibility is what tells a cancelled quit from
    // a finished one.
    janela->show();
    EXPECT_EQ(acao("AcQuit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    ASSERT_TRUE(form->FnOpenFile(plan));
    edita([](TProjeto& p) { p.DadoObjeto[0].Texto1 = "edited"; });
    {
        Resposta cancelar{QStringLiteral("Cancel")};
        acao("AcQuit")->trigger();
        EXPECT_TRUE(cancelar.respondida);
        EXPECT_EQ(cancelar.texto, QStringLiteral("Do you want to save the changes?"));
    }
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(form->document().project().DadoObjeto[0].Texto1, "edited");
    {
        Resposta salvar{QStringLiteral("Save")};
        acao("AcQuit")->trigger();
        EXPECT_TRUE(salvar.respondida);
    }
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(lePlano().DadoObjeto[0].Texto1, "edited");
}

// --- Recovery copies --------------------------------------------------------

namespace {

// A setting for the length of a test.
class Ajuste {
public:
    // The old value is read in the initialiser list, before the body overwrites it.
    Ajuste(const char* chave, const std::string& valor) : chave_(chave), antes_(settings::value(chave, "")) {
        settings::setValue(chave, valor);
    }
    // An empty old value means the setting was absent, and "2" is written in its place. That fits
    // the recovery interval, so another key would need its own fallback.
    ~Ajuste() { settings::setValue(chave_, antes_.empty() ? "2" : antes_); }

private:
    const char* chave_;
    std::string antes_;
};

// The copies in the recovery folder, whoever wrote them.
QStringList copias() {
    // Just names ending in .kvt count, so a lock file beside a copy is not taken for one.
    return QDir(QString::fromStdString(settings::recoveryFolder())).entryList({QStringLiteral("*.kvt")}, QDir::Files);
}

bool esperaAte(const std::function<bool()>& condicao, int ms = 20000) {
    // Runs the event loop while it waits, so the copy timer and a pending Resposta keep working in
    // the meantime.
    return QTest::qWaitFor(condicao, ms);
}

// Adds restarts and planted copies to the file tests. The offer to restore comes from the event
// loop some time after the window was made, so a test sets up its answer, calls reinicia() and
// then waits with esperaAte().
class Recovery : public FileCommands {
protected:
    void SetUp() override {
        FileCommands::SetUp();
        // The first window has looked for copies before the test leaves any.
        QTest::qWait(20);
    }
    void TearDown() override {
        FileCommands::TearDown();
        // Emptied after the window has gone, so no copy is left for the next test to be asked
        // about.
        QDir(QString::fromStdString(settings::recoveryFolder())).removeRecursively();
    }
    // A new main window, as at a new start, whose start-up has finished.
    void reinicia() {
        // Marks the project as unmodified, so the old window closes without a question that would
        // use up the answer meant for the new one.
        form->document().replace(form->document().project());
        janela.reset();
        janela = std::make_unique<TFormPrincipal>();
        FormTesmira->btnSkipAndContinue->click();
        form = FormDiagrama;
    }
    // A copy left by an editor that is gone (no lock beside it).
    std::string copiaDeixada(const std::string& nome, TProjeto projeto, const TOrigemCopia& origem) {
        const std::string pasta = settings::recoveryFolder();
        std::filesystem::create_directories(pasta);
        // The folder and the name are joined without a separator, so recoveryFolder() has to end
        // in a slash.
        EXPECT_TRUE(FnGravaCopia(projeto, origem, pasta + nome));
        return pasta + nome;
    }
    TOrigemCopia origemDoPlano() {
        const QFileInfo f(plan);
        // Path, modification time in milliseconds and size: together they tell later whether the
        // file is still the one the copy was made from.
        return {f.absoluteFilePath().toStdString(), f.lastModified().toMSecsSinceEpoch(), f.size()};
    }
};

}  // namespace

TEST_F(Recovery, AKilledEditorsWorkIsOfferedAndRestoredToItsFile) {
    // Set before the child starts, so that the child takes it up.
    Ajuste intervalo("Recovery/Interval", "0.01");  // a copy every second
    QProcess editor;
    editor.start(QStringLiteral(EDIT_CHILD), {plan});
    ASSERT_TRUE(editor.waitForStarted());
    // The child reports its edit on the standard output. Killing it any earlier would leave
    // nothing to recover.
    ASSERT_TRUE(esperaAte([&] { return editor.readAllStandardOutput().contains("edited"); })) << "no edit made";
    ASSERT_TRUE(esperaAte([] { return !copias().isEmpty(); })) << "no copy written";
    ::kill(static_cast<pid_t>(editor.processId()), SIGKILL);
    ASSERT_TRUE(editor.waitForFinished());
    // The edit was never saved: the file has the old text, and the new one exists in the recovery
    // copy alone.
    EXPECT_EQ(lePlano().DadoObjeto[0].Texto1, "step");

    Resposta restaurar{QStringLiteral("Restore")};
    reinicia();
    ASSERT_TRUE(esperaAte([&] { return restaurar.respondida; })) << "nothing was offered";
    EXPECT_TRUE(restaurar.texto.startsWith(
        QStringLiteral("Unsaved work was found from an editor that did not close properly.\n\n") +
        QFileInfo(plan).absoluteFilePath() + '\n'))
        << restaurar.texto.toStdString();
    EXPECT_TRUE(restaurar.texto.endsWith(QStringLiteral("Do you want to restore it?")));
    ASSERT_EQ(form->document().project().DadoObjeto.size(), 3u);
    EXPECT_EQ(form->document().project().DadoObjeto[0].Texto1, "recovered");
    EXPECT_EQ(form->projectFile().path(), QFileInfo(plan).absoluteFilePath().toStdString());
    EXPECT_TRUE(form->document().modified());
    EXPECT_TRUE(janela->isWindowModified());
    EXPECT_TRUE(form->projectFile().database());
    EXPECT_FALSE(form->projectFile().readOnly());  // the dead editor's lock is taken over
    // The copy is this editor's now: no other start offers it.
    EXPECT_EQ(copias().size(), 1);
    // The copy is still in the folder but no longer counts as left behind, because the editor that
    // restored it is running.
    EXPECT_TRUE(FnCopiasOrfas(settings::recoveryFolder()).empty());

    // Save writes the original file, with no question: nobody changed it.
    Caixas nenhuma;
    EXPECT_TRUE(salva());
    EXPECT_TRUE(nenhuma.textos.isEmpty()) << nenhuma.textos.join('|').toStdString();
    EXPECT_EQ(lePlano().DadoObjeto[0].Texto1, "recovered");
    EXPECT_EQ(lePlano().DadoObjeto.size(), 3u);
    // Once the work is in its own file the copy has no use and is removed with the save.
    EXPECT_TRUE(copias().isEmpty());
}

TEST_F(Recovery, ACopyIsKeptForLaterOrDiscarded) {
    TProjeto p;
    FnNovoProjeto(p, 45292.5, "DD/MM/YYYY", 2, TFonte{}, TFonte{});
    p.DadoObjeto = {simbolo(4, 0)};
    // An empty origin stands for a project that was never saved, which the question calls "Unnamed
    // project".
    const std::string copia = copiaDeixada("1-00000000dead.kvt", p, TOrigemCopia{});
    // Two starts, because keeping the copy has to lead to the same offer again and not just spare
    // the file once.
    for (int inicio = 0; inicio < 2; ++inicio) {
        Resposta guardar{QStringLiteral("Keep for later")};
        reinicia();
        ASSERT_TRUE(esperaAte([&] { return guardar.respondida; })) << "start " << inicio;
        EXPECT_TRUE(guardar.texto.contains(QStringLiteral("\n\nUnnamed project\n")));
        EXPECT_TRUE(std::filesystem::exists(copia));
        EXPECT_TRUE(form->document().project().DadoObjeto.empty());
        EXPECT_FALSE(form->document().modified());
    }
    Resposta descartar{QStringLiteral("Discard")};
    reinicia();
    ASSERT_TRUE(esperaAte([&] { return descartar.respondida; }));
    EXPECT_FALSE(std::filesystem::exists(copia));
    EXPECT_TRUE(copias().isEmpty());
    Caixas nenhuma;
    reinicia();
    // About ten polls of the box watcher, enough for an offer to show up if there still were one.
    QTest::qWait(100);
    EXPECT_TRUE(nenhuma.textos.isEmpty());
}

TEST_F(Recovery, ARestoredProjectIsNotWrittenOverAFileChangedSinceItsCopy) {
    TProjeto p;
    {
        auto bd = FnAbreArquivo(plan.toStdString());
        ASSERT_TRUE(bd && FnReadFile(*bd, p));
    }
    p.DadoObjeto[1].Texto1 = "mine";
    // The origin is read from the file before the change below. In the other order the copy would
    // carry the new time and size, and Save would see no difference.
    copiaDeixada("2-00000000dead.kvt", p, origemDoPlano());
    QTest::qWait(5);  // a later modification time
    rawExec(plan, "PRAGMA user_version = 7");  // someone else writes the file
    Resposta restaurar{QStringLiteral("Restore")};
    reinicia();
    ASSERT_TRUE(esperaAte([&] { return restaurar.respondida; }));
    ASSERT_EQ(form->document().project().DadoObjeto.size(), 3u);
    EXPECT_EQ(form->document().project().DadoObjeto[1].Texto1, "mine");
    {
        Resposta nao{QStringLiteral("No")};
        // Save compares the file with the origin kept in the copy, not with its state at the
        // restore, so a change made between the two still raises the question.
        EXPECT_FALSE(salva());
        EXPECT_EQ(nao.texto,
                  QStringLiteral("The file was changed on disk by another program. Do you want to overwrite it?"));
    }
    EXPECT_EQ(lePlano().DadoObjeto[1].Texto1, "step");
    EXPECT_TRUE(form->document().modified());
    {
        Resposta sim{QStringLiteral("Yes")};
        EXPECT_TRUE(salva());
    }
    EXPECT_EQ(lePlano().DadoObjeto[1].Texto1, "mine");
}

TEST_F(Recovery, AProjectWhoseFileIsGoneIsWrittenAnewUnderItsName) {
    TProjeto p;
    FnNovoProjeto(p, 45292.5, "DD/MM/YYYY", 2, TFonte{}, TFonte{});
    p.DadoObjeto = {simbolo(4, 0), simbolo(8, 0)};
    const QString perdido = dir.filePath(QStringLiteral("moved.kvt"));
    // The origin names a file that does not exist; the two numbers take the places of its time and
    // size.
    copiaDeixada("3-00000000dead.kvt", p, {perdido.toStdString(), 1765800000000, 40960});
    Resposta restaurar{QStringLiteral("Restore")};
    reinicia();
    ASSERT_TRUE(esperaAte([&] { return restaurar.respondida; }));
    EXPECT_EQ(form->projectFile().path(), perdido.toStdString());
    EXPECT_EQ(form->document().project().DadoObjeto.size(), 2u);
    EXPECT_FALSE(QFileInfo::exists(perdido));  // restoring makes no file
    {
        // Save asks before writing even though nothing would be overwritten, because what it finds
        // at that path is not what the copy recorded.
        Resposta sim{QStringLiteral("Yes")};
        EXPECT_TRUE(salva());
        EXPECT_TRUE(sim.respondida);
    }
    auto bd = FnAbreArquivo(perdido.toStdString());
    TProjeto lido;
    ASSERT_TRUE(bd && FnReadFile(*bd, lido));
    EXPECT_EQ(lido.DadoObjeto.size(), 2u);
    EXPECT_FALSE(form->document().modified());
    EXPECT_TRUE(copias().isEmpty());
}

TEST_F(Recovery, ASaveOrACleanCloseLeavesNothingToRecover) {
    Ajuste intervalo("Recovery/Interval", "0.01");
    // The first window was made before the setting changed; a new one takes up the new interval.
    reinicia();  // with copies every second
    ASSERT_TRUE(filho<QTimer>("TimerRecuperacao"));
    // 0.01 minutes are 600 ms, yet the timer runs at 1000 ms: the interval does not go below one
    // second.
    EXPECT_EQ(filho<QTimer>("TimerRecuperacao")->interval(), 1000);
    ASSERT_TRUE(form->FnOpenFile(plan));
    // Longer than the interval, so the timer has fired at least once with a project that has no
    // changes.
    QTest::qWait(1500);
    EXPECT_TRUE(copias().isEmpty()) << "a copy of a project without changes";

    edita([](TProjeto& p) { p.DadoObjeto[0].Texto1 = "one"; });
    ASSERT_TRUE(esperaAte([] { return !copias().isEmpty(); }));
    EXPECT_TRUE(salva());
    EXPECT_TRUE(copias().isEmpty());

    edita([](TProjeto& p) { p.DadoObjeto[0].Texto1 = "two"; });
    ASSERT_TRUE(esperaAte([] { return !copias().isEmpty(); }));
    {
        Resposta descartar{QStringLiteral("Discard")};
        EXPECT_TRUE(janela->close());
        EXPECT_TRUE(descartar.respondida);
    }
    QTest::qWait(20);  // the close's request to end the event loop goes
    EXPECT_TRUE(copias().isEmpty());
    EXPECT_TRUE(FnCopiasOrfas(settings::recoveryFolder()).empty());
    // The discarded "two" reached neither the file nor a later offer; the last save is what
    // remains.
    EXPECT_EQ(lePlano().DadoObjeto[0].Texto1, "one");
}

// A recovery folder that is a link to someone's folder is told once at the
// start, and nothing in the folder it names is offered, written or removed.
TEST_F(Recovery, ALinkedRecoveryFolderIsToldAndLeftAlone) {
    QTemporaryDir alheia;
    const QString projeto = alheia.filePath(QStringLiteral("proj.kvt"));
    ASSERT_TRUE(QFile::copy(plan, projeto));
    // The slash at the end is taken off, since parent_path() would otherwise give the folder
    // itself and a link cannot be created under a name ending in a slash.
    std::string pasta = settings::recoveryFolder();
    while (pasta.size() > 1 && pasta.back() == '/') pasta.pop_back();
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(std::filesystem::path(pasta).parent_path());
    std::filesystem::create_directory_symlink(alheia.path().toStdString(), pasta);
    Caixas nenhuma;
    reinicia();
    QTest::qWait(50);
    QMessageBox* aviso = nullptr;
    // Found by its object name among the open windows. It is not modal: the watcher above would
    // have closed and recorded it as a box to answer.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("RecoveryFolderWarning")) aviso = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(aviso, nullptr);
    EXPECT_EQ(aviso->text(), QStringLiteral("The recovery folder cannot be used, so no recovery copies are kept:\n") +
                                 QString::fromStdString(settings::recoveryFolder()));
    aviso->close();
    EXPECT_TRUE(nenhuma.textos.isEmpty()) << "nothing in the folder is offered: " << nenhuma.textos.join('|').toStdString();
    ASSERT_TRUE(form->FnOpenFile(plan));
    edita([](TProjeto& p) { p.DadoObjeto[0].Texto1 = "unsaved"; });
    QTest::qWait(50);
    // Hidden entries are listed too, so a lock file left in the linked folder would be noticed.
    EXPECT_EQ(QDir(alheia.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("proj.kvt")});
    // Removes the link and not the folder behind it, before TearDown clears the recovery folder.
    std::filesystem::remove(pasta);
}

TEST(RecoverySetting, IntervalInMinutes) {
    // Zero, negative, non-numeric, infinite and not-a-number values all come out as 0, so callers
    // need not handle any of these themselves.
    const std::pair<const char*, double> casos[] = {
        {"2", 2.0}, {"0.5", 0.5}, {"0", 0.0}, {"-3", 0.0}, {"never", 0.0}, {"inf", 0.0}, {"nan", 0.0}};
    for (const auto& [valor, minutos] : casos) {
        Ajuste ajuste("Recovery/Interval", valor);
        EXPECT_EQ(settings::recoveryMinutes(), minutos) << valor;
    }
}

// A project on a read-only medium opens read-only, with no question, and is
// saved only under another name. The medium is the folder of the project
// bound read-only onto itself in a mount namespace of the test's own; the test
// runs itself there.
TEST_F(FileCommands, AProjectOnAReadOnlyMediumOpensReadOnly) {
    // The test plays two parts. Started normally it runs this program again inside the mount; the
    // started one finds the variable, does the checks in this branch and returns, so it does not
    // start a third.
    if (const char* medio = std::getenv("KORVANTA_TEST_READONLY_MEDIUM")) {
        const QString arquivo = QString::fromLocal8Bit(medio) + QStringLiteral("/plan.kvt");
        // Makes sure the mount took effect, as the rest would prove nothing on a writable folder.
        // Opening in this mode does not cut the file, so the attempt itself does no harm.
        ASSERT_FALSE(QFile(arquivo).open(QIODevice::ReadWrite)) << "the medium can be written";
        const QByteArray antes = [&] {
            QFile f(arquivo);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        {
            Caixas nenhuma;
            ASSERT_TRUE(form->FnOpenFile(arquivo));
            EXPECT_TRUE(nenhuma.textos.isEmpty()) << nenhuma.textos.join('|').toStdString();
        }
        EXPECT_TRUE(form->projectFile().readOnly());
        EXPECT_EQ(form->document().project().DadoObjeto.size(), 3u);
        edita([](TProjeto& p) { p.DadoObjeto[0].Texto1 = "changed"; });
        // Save has no file it may write to and so asks for a name. The dialog is refused, the
        // project stays modified and the bytes on the medium stay the same.
        bool dialogo = false;
        recusaDialogo(&dialogo);
        EXPECT_FALSE(salva());
        EXPECT_TRUE(dialogo) << "Save did not ask for another name";
        EXPECT_TRUE(form->document().modified());
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes);
        return;
    }
    QProcess filho;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child's SetUp makes a folder of its own, so it learns from here which folder is the
    // read-only one.
    env.insert(QStringLiteral("KORVANTA_TEST_READONLY_MEDIUM"), dir.path());
    filho.setProcessEnvironment(env);
    // -r makes the user root inside a new user namespace and -m gives a mount namespace, so the
    // bind mount is seen by the child alone. The shell gets the folder as $1, this program as $2
    // and the test's name as $3, and exits with 97 if the mount fails.
    filho.start(QStringLiteral("unshare"),
                {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("mount --bind -o ro \"$1\" \"$1\" || exit 97; exec \"$2\" --gtest_filter=$3"),
                 QStringLiteral("sh"), dir.path(), QCoreApplication::applicationFilePath(),
                 QStringLiteral("FileCommands.AProjectOnAReadOnlyMediumOpensReadOnly")});
    ASSERT_TRUE(filho.waitForFinished(60000));
    const QString saida = QString::fromLocal8Bit(filho.readAllStandardOutput() + filho.readAllStandardError());
    // Without the right to make namespaces and mounts there is no medium to try.
    if (filho.exitCode() == 97 || saida.startsWith(QStringLiteral("unshare:")))
        GTEST_SKIP() << "no read-only mount could be made here: " << saida.toStdString();
    EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
    // The exit code is not enough: it would also be 0 if the filter matched no test, for instance
    // after a renaming.
    EXPECT_TRUE(saida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << saida.toStdString();
}
