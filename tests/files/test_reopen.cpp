// Random edits, undone in part, saved and reopened: the file gives back the
// project the editor holds (its live records, in order).
#include "arquivo.h"
#include "bancodados.h"
#include "randomedits.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>

namespace korvanta {
namespace {

// What a save keeps of a project: the live records, without ids; a segment's
// next segment is named by its place among the live ones.
template <class R>
std::vector<R> vivos(const std::vector<R>& arr) {
    std::vector<R> r;
    for (R x : arr)
        if (x.Ativo) {
            x.ID = 0;
            r.push_back(x);
        }
    return r;
}

TProjeto comoSalvo(const TProjeto& p) {
    TProjeto r;
    r.DadoObjeto = vivos(p.DadoObjeto);
    // The file keeps the drawing order of each page, not how the pages'
    // symbols interleave in the array.
    std::stable_sort(r.DadoObjeto.begin(), r.DadoObjeto.end(),
                     [](const TDadoObjeto& a, const TDadoObjeto& b) { return a.Pagina < b.Pagina; });
    r.DadoLink = vivos(p.DadoLink);
    std::vector<int> lugar(p.DadoLink.size(), -1);
    int n = 0;
    for (std::size_t i = 0; i < p.DadoLink.size(); ++i)
        if (p.DadoLink[i].Ativo) lugar[i] = n++;
    for (TDadoLink& l : r.DadoLink)
        if (l.Sequencia >= 0 && static_cast<std::size_t>(l.Sequencia) < lugar.size())
            l.Sequencia = static_cast<std::int16_t>(lugar[static_cast<std::size_t>(l.Sequencia)]);
    r.DadoDocumento = vivos(p.DadoDocumento);
    r.DadoPagina = vivos(p.DadoPagina);
    r.DadoCliente = vivos(p.DadoCliente);
    return r;
}

class RandomReopen : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomReopen, SaveAndReopenGiveTheProjectBack) {
    QTemporaryDir dir;
    const std::string arquivo = dir.filePath(QStringLiteral("random.kvt")).toStdString();
    TProjeto projeto;
    FnNovoProjeto(projeto, 45000.25, "DD/MM/YYYY", 2, TFonte{}, TFonte{});
    History historico;
    EditSession sessao(projeto, historico);
    RandomEdits edicoes(projeto, historico, sessao, GetParam());
    std::unique_ptr<TBancoDados> bd;
    for (int rodada = 0; rodada < 4; ++rodada) {
        for (int i = 0; i < 60; ++i) edicoes.passo();
        sessao.settle();
        // Some undone steps bring back or take away records the file holds.
        for (int i = 0; i < rodada * 3; ++i) historico.undo(projeto);
        if (!bd) bd = FnSalvaComo(projeto, arquivo);
        else ASSERT_TRUE(FnSaveFile(*bd, projeto));
        ASSERT_TRUE(bd);
        TProjeto lido;
        auto leitura = FnAbreArquivo(arquivo);
        ASSERT_TRUE(FnReadFile(*leitura, lido));
        EXPECT_EQ(comoSalvo(lido), comoSalvo(projeto)) << "round " << rodada;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomReopen, ::testing::Values(5u, 6u, 7u));

}  // namespace
}  // namespace korvanta
