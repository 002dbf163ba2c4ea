// The index the pointer looks things up in answers what a walk over the
// records in index order answers, on random tables and while random edits,
// undo and redo change the project under it.
#include "hitindex.h"
#include "randomedits.h"
#include "sessionfixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace korvanta {
namespace {

// A symbol on the grid is hit at its own grid point; one nudged off it, from
// within half a grid step of its centre.
int objetoLinear(const TProjeto& p, std::int16_t pagina, GridPoint g, GridPoint q) {
    for (std::size_t i = 0; i < p.DadoObjeto.size(); ++i) {
        const TDadoObjeto& o = p.DadoObjeto[i];
        if (!o.Ativo || o.Pagina != pagina) continue;
        const bool noCentro = o.PosX == g.x && o.PosY == g.y;
        const bool foraDaGrade = o.PosX % 4 != 0 || o.PosY % 4 != 0;
        if (noCentro || (foraDaGrade && std::abs(o.PosX - q.x) <= 2 && std::abs(o.PosY - q.y) <= 2))
            return static_cast<int>(i);
    }
    return -1;
}

int linkLinear(const TProjeto& p, std::int16_t pagina, GridPoint q) {
    for (std::size_t i = 0; i < p.DadoLink.size(); ++i) {
        const TDadoLink& l = p.DadoLink[i];
        if (!l.Ativo || l.Pagina != pagina) continue;
        if ((l.PosX == q.x && l.PosY == q.y) || (l.PosX2 == q.x && l.PosY2 == q.y)) return static_cast<int>(i);
    }
    return -1;
}

// Every point where something lies, plus random ones around them, on the
// pages the project uses and one it does not.
void comparaEmTodosOsPontos(const TProjeto& p, const HitIndex& indice, std::mt19937& rng) {
    std::vector<GridPoint> pontos;
    for (const TDadoObjeto& o : p.DadoObjeto) pontos.push_back({o.PosX, o.PosY});
    for (const TDadoLink& l : p.DadoLink) {
        pontos.push_back({l.PosX, l.PosY});
        pontos.push_back({l.PosX2, l.PosY2});
    }
    std::uniform_int_distribution<int> coord(-2, 40);
    for (int i = 0; i < 50; ++i)
        pontos.push_back({static_cast<std::int16_t>(coord(rng)), static_cast<std::int16_t>(coord(rng))});
    // The pointer on each quarter point, its grid point the nearest one.
    const auto grade = [](std::int16_t v) { return static_cast<std::int16_t>(4 * FnArredonda(v / 4.0)); };
    for (std::int16_t pagina = 0; pagina <= 3; ++pagina)
        for (const GridPoint& q : pontos) {
            const GridPoint g{grade(q.x), grade(q.y)};
            ASSERT_EQ(indice.objectAt(p, pagina, g, q), objetoLinear(p, pagina, g, q))
                << "symbol at " << q.x << "," << q.y << " page " << pagina;
            ASSERT_EQ(indice.linkAt(p, pagina, q), linkLinear(p, pagina, q))
                << "segment end at " << q.x << "," << q.y << " page " << pagina;
        }
}

// Crowded tables (many records share a point, some inactive) changed in
// place and grown at the end, the index refreshed record by record.
TEST(HitIndex, AnswersAsTheLinearScanOnRandomTables) {
    for (std::uint32_t semente : {1u, 2u, 3u, 4u}) {
        std::mt19937 rng(semente);
        std::uniform_int_distribution<int> coord(0, 12), pagina(0, 2), moeda(0, 3);
        auto aleatorio = [&](auto& r) {
            r.Pagina = static_cast<std::int16_t>(pagina(rng));
            r.Ativo = moeda(rng) != 0;
            r.PosX = static_cast<std::int16_t>(coord(rng));
            r.PosY = static_cast<std::int16_t>(coord(rng));
        };
        TProjeto p;
        for (int i = 0; i < 400; ++i) {
            TDadoObjeto o;
            aleatorio(o);
            p.DadoObjeto.push_back(o);
            TDadoLink l;
            aleatorio(l);
            l.PosX2 = static_cast<std::int16_t>(coord(rng));
            l.PosY2 = static_cast<std::int16_t>(coord(rng));
            p.DadoLink.push_back(l);
        }
        HitIndex indice;
        indice.rebuild(p);
        comparaEmTodosOsPontos(p, indice, rng);

        std::uniform_int_distribution<std::size_t> qual(0, p.DadoObjeto.size() - 1);
        for (int passo = 0; passo < 300; ++passo) {
            const std::size_t i = qual(rng), j = qual(rng);
            aleatorio(p.DadoObjeto[i]);
            indice.refreshObject(p, i);
            aleatorio(p.DadoLink[j]);
            p.DadoLink[j].PosX2 = static_cast<std::int16_t>(coord(rng));
            indice.refreshLink(p, j);
            if (passo % 50 == 0) {
                p.DadoObjeto.push_back(p.DadoObjeto[j]);
                indice.refreshObject(p, p.DadoObjeto.size() - 1);
                p.DadoLink.push_back(p.DadoLink[i]);
                indice.refreshLink(p, p.DadoLink.size() - 1);
            }
        }
        ASSERT_EQ(indice.objectCount(), p.DadoObjeto.size());
        ASSERT_EQ(indice.linkCount(), p.DadoLink.size());
        comparaEmTodosOsPontos(p, indice, rng);
    }
}

class HitIndexSession : public SessionTest, public ::testing::WithParamInterface<std::uint32_t> {};

// The session keeps its index in line through its own presses, chain rules
// and deletes, the forms' recorded edits, undo and redo.
TEST_P(HitIndexSession, FollowsEveryEdit) {
    RandomEdits edicoes(projeto, historico, sessao, GetParam());
    std::mt19937 rng(GetParam());
    for (int i = 0; i < 250; ++i) {
        const std::string nome = edicoes.passo();
        SCOPED_TRACE("step " + std::to_string(i) + ": " + nome);
        comparaEmTodosOsPontos(projeto, sessao.hitIndex(), rng);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, HitIndexSession, ::testing::Values(11u, 12u, 13u, 14u, 15u));

}  // namespace
}  // namespace korvanta
