// The installed program: the tree that `cmake --install` lays out under a
// prefix, run from there, and the Debian package made from the same tree.
// Nothing here may come from the source or build tree at run time.
#include "arquivo.h"
#include "bancodados.h"
#include "model.h"
#include "projeto.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

using namespace korvanta;

namespace {

// Installs the built program into a temporary tree once, then runs it and the system's own
// checking tools on that tree. The suite setup also saves a small project that the tests hand to
// the installed program. Commands go through executa, which returns exit code and output together
// in one value, so a test can show the output when it fails. Programs run with folders of their
// own, which keeps the user's settings out of the results. The last test builds the Debian package
// and compares its list of files with the installed tree.
struct Resultado {
    // -1 stands for no usable exit code, so a run that was ended early or crashed matches neither
    // 0 nor 2, the codes the tests expect.
    int codigo = -1;
    QString saida;
    QString erros;
};

Resultado executa(const QString& programa, const QStringList& args, const QProcessEnvironment& env =
                                                                         QProcessEnvironment::systemEnvironment(),
                  int msLimite = 120000) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(programa, args);
    Resultado r;
    // Also false when the program could not be started, so a missing external tool leaves the code
    // at -1 and fails its test.
    if (!p.waitForFinished(msLimite)) {
        p.kill();
        // Waits again after the kill, so the child has ended before the QProcess is destroyed.
        p.waitForFinished();
        r.erros = QStringLiteral("timed out");
        return r;
    }
    // exitCode() means something only after a normal exit; a crash is turned into -1.
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    r.erros = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Files below `raiz`, as paths relative to it.
QSet<QString> arquivosAbaixo(const QString& raiz) {
    QSet<QString> out;
    // Hidden files are included and folders are not, the same view as the package list it is
    // compared with, where folder lines are dropped.
    QDirIterator it(raiz, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out.insert(QDir(raiz).relativeFilePath(it.next()));
    return out;
}

class Instalado : public ::testing::Test {
protected:
    // Runs once for the whole suite, so all tests share one installation and one project and
    // should leave both unchanged.
    static void SetUpTestSuite() {
        raiz_ = new QTemporaryDir;
        ASSERT_TRUE(raiz_->isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // DESTDIR is put in front of the prefix: the program is installed for /usr, but its files
        // land in root/usr under the temporary folder and the real /usr is not touched.
        env.insert(QStringLiteral("DESTDIR"), destdir());
        const Resultado r = executa(QStringLiteral(KORVANTA_CMAKE),
                                    {QStringLiteral("--install"), QStringLiteral(KORVANTA_BUILD_DIR),
                                     QStringLiteral("--prefix"), QStringLiteral("/usr")},
                                    env);
        ASSERT_EQ(r.codigo, 0) << r.saida.toStdString() << r.erros.toStdString();

        // A small project with a symbol on its first page.
        TProjeto p;
        FnNovoProjeto(p, 45292.5, "DD/MM/YYYY", 2, TFonte{"Arial", 22, 0, fsBold}, TFonte{});
        TDadoObjeto o;
        o.Ativo = true;
        o.Objeto = ODECISION;
        o.Tamanho = 3;
        o.PosX = 20;
        o.PosY = 20;
        o.Texto1 = "start";
        p.DadoObjeto.push_back(o);
        // The project is written by the code linked into this test and later opened by the
        // installed program, so both must agree on the file format.
        ASSERT_TRUE(FnSalvaComo(p, projeto().toStdString()));
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir also removes the folder with all that was installed and saved
        // in it.
        delete raiz_;
        raiz_ = nullptr;
    }

    // This and the paths below are derived from raiz_, so they can be used only between suite
    // setup and teardown.
    static QString destdir() { return raiz_->path() + QStringLiteral("/root"); }
    static QString prefixo() { return destdir() + QStringLiteral("/usr"); }
    static QString binario() { return prefixo() + QStringLiteral("/bin/korvanta"); }
    // Lies beside the install root and not inside it, so it does not turn up when the installed
    // files are listed.
    static QString projeto() { return raiz_->path() + QStringLiteral("/plant.kvt"); }

    // The installed program's environment: its bin folder first on PATH, and
    // settings and data folders of its own.
    static QProcessEnvironment ambiente(const QString& casa) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), prefixo() + QStringLiteral("/bin:") + env.value(QStringLiteral("PATH")));
        // Each caller passes a fresh folder, so a start finds no earlier settings and writes none
        // into the user's own.
        env.insert(QStringLiteral("HOME"), casa);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), casa + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), casa + QStringLiteral("/data"));
        // The offscreen platform lets the program create its windows on a machine without a
        // display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    // Static because the suite functions and the path helpers that use it are static too.
    static QTemporaryDir* raiz_;
};

QTemporaryDir* Instalado::raiz_ = nullptr;

TEST_F(Instalado, LaysOutTheFreedesktopTree) {
    for (const char* caminho :
         {"bin/korvanta", "share/korvanta/configglobal.sl3", "share/korvanta/configlocal.sl3",
          "share/applications/org.korvanta.Korvanta.desktop", "share/mime/packages/korvanta.xml",
          "share/metainfo/org.korvanta.Korvanta.metainfo.xml", "share/man/man1/korvanta.1.gz",
          "share/thumbnailers/korvanta.thumbnailer", "share/bash-completion/completions/korvanta",
          "share/icons/hicolor/scalable/apps/korvanta.svg",
          "share/icons/hicolor/scalable/mimetypes/application-x-korvanta.svg",
          "share/icons/hicolor/48x48/apps/korvanta.png",
          "share/icons/hicolor/256x256/mimetypes/application-x-korvanta.png"})
        EXPECT_TRUE(QFile::exists(prefixo() + '/' + QString::fromLatin1(caminho))) << caminho;
    // Reads the picture itself: its real size must match the folder it is installed in, which its
    // mere presence would not show.
    const QImage icone(prefixo() + QStringLiteral("/share/icons/hicolor/48x48/apps/korvanta.png"));
    EXPECT_EQ(icone.size(), QSize(48, 48));
}

TEST_F(Instalado, RunsAndExportsFromThePrefix) {
    QTemporaryDir casa;
    const Resultado versao = executa(binario(), {QStringLiteral("--version")}, ambiente(casa.path()));
    EXPECT_EQ(versao.codigo, 0);
    // One version, from the revision the build was given, wherever it is shown.
    EXPECT_EQ(versao.saida, QStringLiteral("Korvanta " KORVANTA_VERSION "\n"));
    QFile metainfo(prefixo() + QStringLiteral("/share/metainfo/org.korvanta.Korvanta.metainfo.xml"));
    ASSERT_TRUE(metainfo.open(QIODevice::ReadOnly));
    // The closing quote after the version matters: without it, a version ending in 1 would also be
    // found in one ending in 10. The tag is left open so that other attributes may follow.
    EXPECT_TRUE(metainfo.readAll().contains("<release version=\"" KORVANTA_VERSION "\""));

    const QString png = casa.path() + QStringLiteral("/page.png");
    const Resultado exporta =
        executa(binario(), {QStringLiteral("--export"), png, projeto()}, ambiente(casa.path()));
    ASSERT_EQ(exporta.codigo, 0) << exporta.erros.toStdString();
    // The page of the prepared project gives exactly this many pixels; the thumbnail test uses the
    // same two numbers as its proportions.
    EXPECT_EQ(QImage(png).size(), QSize(819, 1158));
}

// A first start of the editor copies the configuration databases from the
// installed data folder into the user's folders; it is stopped once they are there.
TEST_F(Instalado, EditorStartFindsTheInstalledMasterCopies) {
    QTemporaryDir casa;
    QProcess editor;
    editor.setProcessEnvironment(ambiente(casa.path()));
    editor.start(binario(), {});
    ASSERT_TRUE(editor.waitForStarted(10000));
    const QString global = casa.path() + QStringLiteral("/data/korvanta/machine/configglobal.sl3");
    // The two databases go to different folders: the global one under machine, the local one under
    // user, both below the data folder set in ambiente.
    const QString local = casa.path() + QStringLiteral("/data/korvanta/user/configlocal.sl3");
    // Looks every 50 ms, at most 200 times, so it waits up to 10 seconds plus the checks and stops
    // as soon as both files are there.
    for (int i = 0; i < 200 && !(QFile::exists(global) && QFile::exists(local)); ++i) QThread::msleep(50);
    // A file exists from the moment copying begins; the extra half second gives it time to be
    // written whole before the editor is killed.
    QThread::msleep(500);
    const bool vivo = editor.state() == QProcess::Running;
    editor.kill();
    editor.waitForFinished();
    EXPECT_TRUE(vivo) << editor.readAllStandardError().toStdString();
    ASSERT_TRUE(QFile::exists(global));
    ASSERT_TRUE(QFile::exists(local));
    QFile copia(global), mestre(prefixo() + QStringLiteral("/share/korvanta/configglobal.sl3"));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    ASSERT_TRUE(mestre.open(QIODevice::ReadOnly));
    // Equal sizes show that the copy is complete. Bytes changed inside it would not be noticed
    // here.
    EXPECT_EQ(copia.size(), mestre.size());
}

TEST_F(Instalado, DesktopFilesPassTheirValidators) {
    const QString share = prefixo() + QStringLiteral("/share/");
    const Resultado desktop =
        executa(QStringLiteral("desktop-file-validate"), {share + QStringLiteral("applications/org.korvanta.Korvanta.desktop")});
    EXPECT_EQ(desktop.codigo, 0) << desktop.saida.toStdString() << desktop.erros.toStdString();
    // Looks at the text as well as the exit code, so a message with the word "error" fails the
    // test even if the tool returned 0.
    EXPECT_FALSE(desktop.saida.contains(QStringLiteral("error"))) << desktop.saida.toStdString();

    // With --no-net the validator does not try to reach the addresses in the file, so the result
    // does not depend on a connection.
    const Resultado appstream = executa(QStringLiteral("appstreamcli"),
                                        {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                         share + QStringLiteral("metainfo/org.korvanta.Korvanta.metainfo.xml")});
    EXPECT_EQ(appstream.codigo, 0) << appstream.saida.toStdString() << appstream.erros.toStdString();

    // Checks only that the XML is well formed, with --noout suppressing the copy of the document.
    // The type and the file pattern are therefore looked for separately below.
    const Resultado mime =
        executa(QStringLiteral("xmllint"), {QStringLiteral("--noout"), share + QStringLiteral("mime/packages/korvanta.xml")});
    EXPECT_EQ(mime.codigo, 0) << mime.erros.toStdString();
    QFile mimeXml(share + QStringLiteral("mime/packages/korvanta.xml"));
    ASSERT_TRUE(mimeXml.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(mimeXml.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("type=\"application/x-korvanta\"")));
    EXPECT_TRUE(texto.contains(QStringLiteral("pattern=\"*.kvt\"")));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fixed width and locale make the page come out the same whatever terminal or language the
    // test is started from.
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const Resultado man = executa(QStringLiteral("man"),
                                  {QStringLiteral("--warnings"), QStringLiteral("-l"),
                                   share + QStringLiteral("man/man1/korvanta.1.gz")},
                                  env);
    EXPECT_EQ(man.codigo, 0);
    // --warnings sends formatting complaints to the error output, so anything there counts as a
    // defect of the page even with exit code 0.
    EXPECT_TRUE(man.erros.trimmed().isEmpty()) << man.erros.toStdString();
    EXPECT_TRUE(man.saida.contains(QStringLiteral("EXIT STATUS")));
}

// The launcher names the program in every language the interface speaks.
TEST_F(Instalado, LauncherIsTranslated) {
    QFile arquivo(prefixo() + QStringLiteral("/share/applications/org.korvanta.Korvanta.desktop"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(arquivo.readAll());
    // The line breaks on both sides pin the whole line, so neither a path before the program name
    // nor anything after %f would pass.
    EXPECT_TRUE(texto.contains(QStringLiteral("\nExec=korvanta %f\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("\nMimeType=application/x-korvanta;\n")));
    // Counts entries with a language tag, such as [de] or [pt_BR]. The plain Comment line has no
    // brackets and is not counted.
    const auto comentarios = texto.count(QRegularExpression(QStringLiteral("\nComment\\[[A-Za-z_@]+\\]=")));
    const auto nomes = texto.count(QRegularExpression(QStringLiteral("\nGenericName\\[[A-Za-z_@]+\\]=")));
    // Both keys are counted, so a language given one translation and not the other is noticed.
    EXPECT_EQ(comentarios, 34);
    EXPECT_EQ(nomes, 34);
    EXPECT_TRUE(texto.contains(QStringLiteral("\nGenericName[de]=")));
    EXPECT_TRUE(texto.contains(QStringLiteral("\nComment[ja]=")));
}

// The thumbnailer entry, run as a file manager runs it, gives a PNG of the
// asked size.
TEST_F(Instalado, ThumbnailerWritesThePicture) {
    QFile entrada(prefixo() + QStringLiteral("/share/thumbnailers/korvanta.thumbnailer"));
    ASSERT_TRUE(entrada.open(QIODevice::ReadOnly));
    // Takes the command from the installed entry itself, so a change to its arguments is tested
    // without copying them here.
    const auto exec = QRegularExpression(QStringLiteral("\nExec=([^\n]+)")).match(QString::fromUtf8(entrada.readAll()));
    ASSERT_TRUE(exec.hasMatch());
    QTemporaryDir casa;
    for (int tamanho : {128, 256}) {
        const QString png = casa.path() + QStringLiteral("/thumb%1.png").arg(tamanho);
        // Split into arguments before the placeholders are filled in, so a path containing spaces
        // would stay one argument.
        QStringList args = QProcess::splitCommand(exec.captured(1));
        for (QString& a : args) {
            a.replace(QStringLiteral("%s"), QString::number(tamanho));
            a.replace(QStringLiteral("%i"), projeto());
            a.replace(QStringLiteral("%o"), png);
        }
        const QString programa = args.takeFirst();
        // The entry names the program without a folder. The name is checked, then the installed
        // binary is run by its full path, so another copy found on PATH cannot take its place.
        ASSERT_EQ(programa, QStringLiteral("korvanta"));
        const Resultado r = executa(binario(), args, ambiente(casa.path()));
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        const QImage imagem(png);
        // A4 portrait: as high as asked, narrower by the sheet's proportions.
        EXPECT_EQ(imagem.height(), tamanho);
        // For 128 the width works out at about 90.5 and for 256 at about 181.1; the tolerance of
        // one pixel accepts rounding either way.
        EXPECT_NEAR(imagem.width(), tamanho * 819.0 / 1158.0, 1.0);
    }
    const Resultado ruim = executa(binario(), {QStringLiteral("--thumbnail"), QStringLiteral("9"), projeto(),
                                               casa.path() + QStringLiteral("/x.png")},
                                   ambiente(casa.path()));
    // A size out of range is a wrong command line.
    EXPECT_EQ(ruim.codigo, 2);
    EXPECT_TRUE(ruim.erros.contains(QStringLiteral("--thumbnail takes a size"))) << ruim.erros.toStdString();
    // A refused size must leave no picture behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(casa.path() + QStringLiteral("/x.png")));
}

// The Debian package holds exactly what install lays out, and lintian finds
// no error in it.
TEST_F(Instalado, DebianPackageHoldsTheInstalledTree) {
    QTemporaryDir saida;
    // -B sends the package to a temporary folder, away from the build tree. Packaging gets four
    // minutes, twice the usual limit.
    const Resultado cpack = executa(QStringLiteral(KORVANTA_CPACK),
                                    {QStringLiteral("--config"), QStringLiteral(KORVANTA_BUILD_DIR "/CPackConfig.cmake"),
                                     QStringLiteral("-B"), saida.path()},
                                    QProcessEnvironment::systemEnvironment(), 240000);
    ASSERT_EQ(cpack.codigo, 0) << cpack.saida.toStdString() << cpack.erros.toStdString();
    const QStringList debs = QDir(saida.path()).entryList({QStringLiteral("*.deb")});
    // Exactly one package is expected; with more, taking the first would check an arbitrary one.
    ASSERT_EQ(debs.size(), 1);
    const QString deb = saida.path() + '/' + debs.front();

    const Resultado lista = executa(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
    ASSERT_EQ(lista.codigo, 0);
    QSet<QString> noPacote;
    for (const QString& linha : lista.saida.split('\n', Qt::SkipEmptyParts)) {
        // The path is the last field of a listing line, which holds as long as installed names
        // contain no spaces.
        const QString caminho = linha.section(' ', -1);
        // Lines for folders end in a slash and are dropped. Cutting the 6 characters of "./usr/"
        // turns "./usr/bin/korvanta" into "bin/korvanta", the form arquivosAbaixo gives.
        if (!caminho.endsWith('/')) noPacote.insert(caminho.mid(QStringLiteral("./usr/").size()));
    }
    // Comparing whole sets finds files missing from the package as well as files that are only in
    // it.
    EXPECT_EQ(noPacote, arquivosAbaixo(prefixo()));

    const Resultado versao = executa(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Version")});
    EXPECT_EQ(versao.saida.trimmed(), QStringLiteral(KORVANTA_VERSION));
    const Resultado campos = executa(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
    // Looks for single names in the field because the rest of the list and its version limits may
    // vary with the build machine.
    EXPECT_TRUE(campos.saida.contains(QStringLiteral("libqt6widgets6"))) << campos.saida.toStdString();
    EXPECT_TRUE(campos.saida.contains(QStringLiteral("libsqlite3-0"))) << campos.saida.toStdString();

    const Resultado lintian = executa(QStringLiteral("lintian"), {QStringLiteral("--no-tag-display-limit"), deb},
                                      QProcessEnvironment::systemEnvironment(), 240000);
    // Error lines begin with "E: ", and the multiline option makes ^ match at each line start.
    // Warnings do not fail the test, and the exit code is not looked at.
    EXPECT_FALSE(lintian.saida.contains(QRegularExpression(QStringLiteral("^E: "), QRegularExpression::MultilineOption)))
        << lintian.saida.toStdString();
}

}  // namespace
