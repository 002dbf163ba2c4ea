// Recovery copies: each editor writes its own, in the background, and only
// the copies of editors that are gone are offered.
#include "model.h"
#include "projeto.h"
#include "recuperacao.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <memory>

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

}  // namespace
}  // namespace korvanta
