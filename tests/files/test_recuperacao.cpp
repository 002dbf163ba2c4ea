// Recovery copies: each editor writes its own, in the background, and only
// the copies of editors that are gone are offered.
#include "arquivo.h"
#include "bancodados.h"
#include "model.h"
#include "projeto.h"
#include "recuperacao.h"
#include "trava.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvanta {
namespace {

TProjeto projetoCom(const std::string& texto) {
    TProjeto p;
    FnNovoProjeto(p, 45292.5, "DD/MM/YYYY", 2, TFonte{}, TFonte{});
    TDadoObjeto o;
    o.Ativo = true;
    o.Objeto = OSIMPLE;
    o.Tamanho = 1;
    o.Texto1 = texto;
    p.DadoObjeto.push_back(o);
    return p;
}

TEST(RecoveryCopy, EditorsWriteTheirOwnCopiesAndOnlyThoseOfGoneEditorsAreOffered) {
    QTemporaryDir dir;
    const std::string pasta = dir.filePath(QStringLiteral("state/korvanta/recovery")).toStdString();
    auto primeira = std::make_unique<CopiaRecuperacao>(pasta);
    CopiaRecuperacao segunda(pasta);
    ASSERT_NE(primeira->caminho(), segunda.caminho());

    const TOrigemCopia origem{"/home/ana/plan|\"x\".kvt", 1765800000123, 40960};
    ASSERT_TRUE(primeira->grava(projetoCom("first"), origem, 7));
    ASSERT_TRUE(segunda.grava(projetoCom("second"), TOrigemCopia{}, 3));
    primeira->espera();
    segunda.espera();
    EXPECT_EQ(primeira->gravada(), 7u);
    EXPECT_EQ(segunda.gravada(), 3u);
    EXPECT_EQ(std::filesystem::status(pasta).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    // Both editors still run.
    EXPECT_TRUE(FnCopiasOrfas(pasta).empty());

    // The first editor goes without removing its copy, as a killed one does.
    const std::string deixada = primeira->caminho();
    primeira.reset();
    auto orfas = FnCopiasOrfas(pasta);
    ASSERT_EQ(orfas.size(), 1u);
    EXPECT_EQ(orfas[0]->caminho(), deixada);
    TProjeto lido;
    TOrigemCopia lida;
    ASSERT_TRUE(FnLeCopia(deixada, lido, lida));
    ASSERT_EQ(lido.DadoObjeto.size(), 1u);
    EXPECT_EQ(lido.DadoObjeto[0].Texto1, "first");
    EXPECT_EQ(lida.arquivo, origem.arquivo);
    EXPECT_EQ(lida.hora, origem.hora);
    EXPECT_EQ(lida.tamanho, origem.tamanho);
    // While it is being offered, no other start offers it too.
    EXPECT_TRUE(FnCopiasOrfas(pasta).empty());

    // Taken over, it is the second editor's own copy.
    ASSERT_TRUE(segunda.adota(*orfas[0], 9));
    orfas.clear();
    EXPECT_FALSE(std::filesystem::exists(deixada));
    EXPECT_EQ(segunda.gravada(), 9u);
    ASSERT_TRUE(FnLeCopia(segunda.caminho(), lido, lida));
    EXPECT_EQ(lido.DadoObjeto[0].Texto1, "first");
    EXPECT_TRUE(FnCopiasOrfas(pasta).empty());

    segunda.remove();
    EXPECT_FALSE(std::filesystem::exists(segunda.caminho()));
    EXPECT_EQ(segunda.gravada(), 0u);
}

TEST(RecoveryCopy, OneWriteAtATime) {
    QTemporaryDir dir;
    CopiaRecuperacao copia(dir.path().toStdString());
    TProjeto grande = projetoCom("big");
    grande.DadoObjeto.resize(3000, grande.DadoObjeto[0]);
    ASSERT_TRUE(copia.grava(grande, TOrigemCopia{}, 1));
    // A write asked for while one runs (3000 symbols take a while) is
    // refused, never run beside it.
    ASSERT_TRUE(copia.gravando());
    EXPECT_FALSE(copia.grava(projetoCom("small"), TOrigemCopia{}, 2));
    copia.remove();  // waits for the write under way, then removes its copy
    EXPECT_FALSE(copia.gravando());
    EXPECT_FALSE(std::filesystem::exists(copia.caminho()));
}

// Recovery works only in a folder of the user's own: through a link the
// start-up would offer and delete, and the copies change the modes of, files
// that are not the program's. Nothing in such a folder is touched.
TEST(RecoveryCopy, AFolderThatIsALinkOrAnotherUsersIsNotUsed) {
    QTemporaryDir dir;
    const std::filesystem::path raiz = dir.path().toStdString();
    const std::filesystem::path projetos = raiz / "projects";
    std::filesystem::create_directory(projetos);
    std::filesystem::permissions(projetos, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
    TProjeto p = projetoCom("mine");
    ASSERT_TRUE(FnSalvaComo(p, (projetos / "proj.kvt").string()));
    const std::string ligada = (raiz / "recovery").string();
    std::filesystem::create_directory_symlink(projetos, ligada);

    EXPECT_NE(FnProblemaPastaRecuperacao(ligada), "");
    EXPECT_TRUE(FnCopiasOrfas(ligada).empty());
    CopiaRecuperacao copia(ligada);
    EXPECT_FALSE(copia.grava(projetoCom("copy"), TOrigemCopia{}, 1));
    copia.espera();
    EXPECT_TRUE(std::filesystem::exists(projetos / "proj.kvt"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(projetos), {}), 1);
    EXPECT_EQ(std::filesystem::status(projetos).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                  std::filesystem::perms::others_read);

    // A file in its place, and a folder of another user's.
    const std::string arquivo = (raiz / "file").string();
    std::ofstream(arquivo) << "x";
    EXPECT_NE(FnProblemaPastaRecuperacao(arquivo), "");
    if (::geteuid() == 0) {
        const std::string alheia = (raiz / "other").string();
        std::filesystem::create_directory(alheia);
        ASSERT_EQ(::chown(alheia.c_str(), 65534, 65534), 0);
        EXPECT_EQ(FnProblemaPastaRecuperacao(alheia), "it belongs to another user");
    }
    // A missing folder is made for its user alone.
    const std::string nova = (raiz / "state/korvanta/recovery").string();
    EXPECT_EQ(FnProblemaPastaRecuperacao(nova), "");
    EXPECT_EQ(std::filesystem::status(nova).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

// An editor killed while it wrote its lock leaves the lock empty: its copy is
// still offered once the process its name gives is gone, and only then.
TEST(RecoveryCopy, ACopyWhoseLockWasCutShortIsOfferedOnceItsEditorIsGone) {
    QTemporaryDir dir;
    const std::string pasta = dir.filePath(QStringLiteral("recovery")).toStdString();
    std::string escrita;
    {
        CopiaRecuperacao c(pasta);
        ASSERT_TRUE(c.grava(projetoCom("cut short"), TOrigemCopia{}, 1));
        c.espera();
        escrita = c.caminho();
    }
    // A process that has ended, and this one, which runs.
    const pid_t filho = ::fork();
    if (filho == 0) ::_exit(0);
    ASSERT_GT(filho, 0);
    ::waitpid(filho, nullptr, 0);
    for (const auto& [pid, vivo] : {std::pair{static_cast<long>(filho), false}, std::pair{static_cast<long>(::getpid()), true}}) {
        SCOPED_TRACE(vivo ? "running editor" : "gone editor");
        const std::string nome = pasta + "/" + std::to_string(pid) + "-0123456789ab.kvt";
        std::filesystem::copy_file(escrita, nome, std::filesystem::copy_options::overwrite_existing);
        std::ofstream(nome + ".lock").close();  // created, nothing written yet
        auto orfas = FnCopiasOrfas(pasta);
        std::vector<std::string> oferecidas;
        for (const auto& o : orfas) oferecidas.push_back(o->caminho());
        EXPECT_EQ(std::count(oferecidas.begin(), oferecidas.end(), nome), vivo ? 0 : 1);
        orfas.clear();
        std::filesystem::remove(nome);
        std::filesystem::remove(nome + ".lock");
    }
}

// Only files named as copies and marked inside as copies are offered; the
// user's own files in the folder are neither offered nor removed.
TEST(RecoveryCopy, OnlyTheProgramsOwnCopiesAreOfferedOrRemoved) {
    QTemporaryDir dir;
    const std::string pasta = dir.filePath(QStringLiteral("recovery")).toStdString();
    {
        CopiaRecuperacao deixada(pasta);
        ASSERT_TRUE(deixada.grava(projetoCom("real copy"), TOrigemCopia{}, 1));
    }
    TProjeto p = projetoCom("user's");
    const std::string alheios[] = {"proj.kvt", "99-zzzzzzzzzzzz.kvt", "12-0123456789ab.kvt.txt", ".note.kvt.txt",
                                   ".proj.kvt.123.tmp"};
    for (const std::string& nome : alheios) {
        TProjeto copia = p;
        ASSERT_TRUE(FnSalvaComo(copia, pasta + "/" + nome)) << nome;
    }
    // Named as a copy, but not marked as one.
    TProjeto sem = p;
    const std::string semMarca = pasta + "/77-0123456789ab.kvt";
    ASSERT_TRUE(FnSalvaComo(sem, semMarca));
    TProjeto lido;
    TOrigemCopia origem;
    EXPECT_FALSE(FnLeCopia(semMarca, lido, origem));

    auto orfas = FnCopiasOrfas(pasta);
    std::vector<std::string> legiveis;
    for (const auto& o : orfas)
        if (FnLeCopia(o->caminho(), lido, origem)) legiveis.push_back(lido.DadoObjeto[0].Texto1);
    EXPECT_EQ(legiveis, std::vector<std::string>{"real copy"});
    orfas.clear();
    for (const std::string& nome : alheios) EXPECT_TRUE(std::filesystem::exists(pasta + "/" + nome)) << nome;
    EXPECT_TRUE(std::filesystem::exists(semMarca));
}

// One lock per file, whatever name it is opened by; a lock whose editor
// cannot be confirmed may be taken over, one that cannot be made is told.
TEST(ProjectLock, OneFileOneLockAndLocksThatCannotBeConfirmed) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("plan.kvt"));
    TProjeto p = projetoCom("x");
    ASSERT_TRUE(FnSalvaComo(p, arquivo.toStdString()));
    const QString simbolica = dir.filePath(QStringLiteral("link.kvt"));
    const QString fisica = dir.filePath(QStringLiteral("hard.kvt"));
    std::filesystem::create_symlink(arquivo.toStdString(), simbolica.toStdString());
    std::filesystem::create_hard_link(arquivo.toStdString(), fisica.toStdString());

    TravaProjeto primeira(arquivo);
    ASSERT_EQ(primeira.toma(), TravaProjeto::Estado::Tomada);
    for (const QString& nome : {arquivo, simbolica, fisica}) {
        TravaProjeto outra(nome);
        EXPECT_EQ(outra.toma(), TravaProjeto::Estado::Ocupada) << nome.toStdString();
    }
    primeira.solta();
    TravaProjeto depois(fisica);
    EXPECT_EQ(depois.toma(), TravaProjeto::Estado::Tomada);
    depois.solta();

    const QString lock = dir.filePath(QStringLiteral(".plan.kvt.lock"));
    // What a first look finds: a lock Qt can tell as a dead editor's is
    // simply taken; the others can only be taken over on purpose.
    struct Caso {
        const char* nome;
        QByteArray conteudo;
        TravaProjeto::Estado primeiro;
    };
    const Caso casos[] = {
        {"empty", "", TravaProjeto::Estado::Duvidosa},
        {"garbage", "not a lock\x01\x02", TravaProjeto::Estado::Duvidosa},
        {"another machine", "4242\nkorvanta\nsome-other-host-name\n", TravaProjeto::Estado::Duvidosa},
        {"a dead editor", "999999999\nsomething\n" + QSysInfo::machineHostName().toUtf8() + "\n",
         TravaProjeto::Estado::Tomada},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        {
            QFile f(lock);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.conteudo);
        }
        TravaProjeto t(arquivo);
        EXPECT_EQ(t.toma(), c.primeiro);
        if (c.primeiro == TravaProjeto::Estado::Duvidosa) {
            EXPECT_FALSE(t.tomada());
            EXPECT_EQ(t.quebra(), TravaProjeto::Estado::Tomada);
        }
        EXPECT_TRUE(t.tomada());
        TravaProjeto outra(simbolica);
        EXPECT_EQ(outra.toma(), TravaProjeto::Estado::Ocupada);
        t.solta();
        EXPECT_FALSE(QFile::exists(lock));
    }
    // A folder where the lock goes cannot be broken: the file is only read.
    std::filesystem::create_directory(lock.toStdString());
    TravaProjeto t(arquivo);
    EXPECT_NE(t.toma(), TravaProjeto::Estado::Tomada);
    EXPECT_EQ(t.quebra(), TravaProjeto::Estado::Impossivel);
}

}  // namespace
}  // namespace korvanta
