// The open project's file: save, save as, the stamp that tells a change made
// by someone else, and the lock that keeps a second editor from writing it.
#include "arquivo.h"
#include "arquivoprojeto.h"
#include "bancodados.h"
#include "projeto.h"
#include "trava.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace korvanta {
namespace {

// Each test gets a fresh temporary folder, a new in-memory project and a ProjectFile that has no
// file yet. The tests drive the ProjectFile through saves and lock hand-overs, then check it from
// outside: by reading the project back, comparing raw bytes, or trying a second TravaProjeto on
// the same path. The folder is declared before the ProjectFile, so it is destroyed after it and
// the files outlive whatever still has them open.
class ProjectFileTest : public ::testing::Test {
protected:
    ProjectFileTest() { FnNovoProjeto(projeto, 45000.25, "DD/MM/YYYY", 2, TFonte{}, TFonte{}); }
    QString caminho(const char* nome) const { return pasta.filePath(QString::fromLatin1(nome)); }
    // A file that cannot be opened gives an empty array, the same as an empty file.
    QByteArray bytes(const QString& arquivo) const {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir pasta;
    TProjeto projeto;
    ProjectFile arquivo;
};

TEST_F(ProjectFileTest, SaveAsMakesTheFileTheProjectsAndAStrangersChangeIsSeen) {
    EXPECT_TRUE(arquivo.path().empty());
    EXPECT_EQ(arquivo.database(), nullptr);
    EXPECT_FALSE(arquivo.save(projeto)) << "no file to save into";

    const QString plano = caminho("plan.kvt");
    ASSERT_EQ(arquivo.saveAs(projeto, plano), ProjectFile::SaveAs::Written);
    EXPECT_EQ(arquivo.path(), plano.toStdString());
    EXPECT_NE(arquivo.database(), nullptr);
    EXPECT_FALSE(arquivo.readOnly());
    EXPECT_EQ(arquivo.folder(), QFileInfo(plano).absolutePath());
    EXPECT_FALSE(arquivo.changedOnDisk());

    projeto.DadoPagina[0].Titulo = "Pump room";
    ASSERT_TRUE(arquivo.save(projeto));
    // Saving has to renew the stamp along with the file, or every second save would be taken for a
    // stranger's change.
    EXPECT_FALSE(arquivo.changedOnDisk()) << "our own save is no stranger's change";
    TProjeto lido;
    // Reading into a separate project proves the title came from the disk and not from memory.
    ASSERT_EQ(FnAbreProjeto(plano.toStdString(), lido).estado, TLeitura::Lido);
    EXPECT_EQ(lido.DadoPagina[0].Titulo, "Pump room");

    // Someone else writes the file: a save must ask first.
    {
        // The inner scope closes the file, which flushes the single byte before changedOnDisk
        // looks.
        QFile f(plano);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("x");
    }
    EXPECT_TRUE(arquivo.changedOnDisk());
    QFile::remove(plano);
    EXPECT_TRUE(arquivo.changedOnDisk()) << "a file that is gone has changed too";

    arquivo.release();
    EXPECT_TRUE(arquivo.path().empty());
    EXPECT_EQ(arquivo.database(), nullptr);
    EXPECT_FALSE(arquivo.readOnly());
}

TEST_F(ProjectFileTest, AnotherEditorsFileIsNeverWrittenOverAndAFailedSaveKeepsTheOldFile) {
    const QString plano = caminho("plan.kvt");
    ASSERT_EQ(arquivo.saveAs(projeto, plano), ProjectFile::SaveAs::Written);

    // Another editor holds this file.
    const QString alheio = caminho("theirs.kvt");
    ASSERT_TRUE(FnSalvaComo(projeto, alheio.toStdString()));
    const QByteArray antes = bytes(alheio);
    // This lock lives to the end of the test, so the file stays taken during the attempt below.
    TravaProjeto deles(alheio);
    ASSERT_EQ(deles.toma(), TravaProjeto::Estado::Tomada);
    // The new title makes the project differ from what theirs.kvt holds, so a write would show in
    // the byte comparison.
    projeto.DadoPagina[0].Titulo = "mine";
    EXPECT_EQ(arquivo.saveAs(projeto, alheio), ProjectFile::SaveAs::OpenElsewhere);
    EXPECT_EQ(bytes(alheio), antes);
    EXPECT_EQ(arquivo.path(), plano.toStdString());

    // A folder that is not there: nothing is written, the old file stays ours.
    EXPECT_EQ(arquivo.saveAs(projeto, caminho("gone/plan.kvt")), ProjectFile::SaveAs::Failed);
    EXPECT_EQ(arquivo.path(), plano.toStdString());
    EXPECT_NE(arquivo.database(), nullptr);
    EXPECT_TRUE(arquivo.save(projeto));
}

TEST_F(ProjectFileTest, ReopeningItsOwnFileLetsGoOfTheLockAndACancelTakesItBack) {
    const QString plano = caminho("plan.kvt");
    ASSERT_EQ(arquivo.saveAs(projeto, plano), ProjectFile::SaveAs::Written);
    EXPECT_EQ(arquivo.takeOwnLock(caminho("other.kvt")), nullptr) << "not this file";
    {
        TravaProjeto outro(plano);
        EXPECT_EQ(outro.toma(), TravaProjeto::Estado::Ocupada);
    }
    // The lock object comes back non-null but already let go: the probe below gets the file while
    // this pointer is still alive.
    std::shared_ptr<TravaProjeto> propria = arquivo.takeOwnLock(plano);
    ASSERT_NE(propria, nullptr);
    {
        // This probe takes the lock itself, so its scope must end before keepLock asks for it
        // back.
        TravaProjeto outro(plano);
        EXPECT_EQ(outro.toma(), TravaProjeto::Estado::Tomada) << "let go of while the file is reopened";
    }
    arquivo.keepLock(std::move(propria));
    TravaProjeto outro(plano);
    EXPECT_EQ(outro.toma(), TravaProjeto::Estado::Ocupada) << "held again after a cancel";
}

}  // namespace
}  // namespace korvanta
