// The history against a model: after every edit the project is remembered by
// history index; undo and redo must give back exactly those projects.
#include "randomedits.h"
#include "sessionfixture.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <sstream>

namespace korvanta {

// What differs between two projects, for the failure messages.
template <class R>
void difere(std::ostream& os, const char* nome, const std::vector<R>& a, const std::vector<R>& b) {
    if (a.size() != b.size()) os << nome << " size " << a.size() << " vs " << b.size() << "; ";
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (!(a[i] == b[i])) os << nome << "[" << i << "] differs; ";
}

void PrintTo(const TProjeto& p, std::ostream* os) {
    *os << "project of " << p.DadoObjeto.size() << " symbols, " << p.DadoLink.size() << " segments, "
        << p.DadoPagina.size() << " pages";
    if (!p.DadoDocumento.empty()) *os << ", current page " << p.DadoDocumento[0].Pagina;
}

namespace {

::testing::AssertionResult iguais(const TProjeto& a, const TProjeto& b) {
    if (a == b) return ::testing::AssertionSuccess();
    std::ostringstream os;
    difere(os, "DadoObjeto", a.DadoObjeto, b.DadoObjeto);
    difere(os, "DadoLink", a.DadoLink, b.DadoLink);
    difere(os, "DadoDocumento", a.DadoDocumento, b.DadoDocumento);
    difere(os, "DadoPagina", a.DadoPagina, b.DadoPagina);
    difere(os, "DadoCliente", a.DadoCliente, b.DadoCliente);
    if (!a.DadoDocumento.empty() && !b.DadoDocumento.empty())
        os << "pages " << a.DadoDocumento[0].Paginas << "/" << a.DadoDocumento[0].Pagina << " vs "
           << b.DadoDocumento[0].Paginas << "/" << b.DadoDocumento[0].Pagina;
    return ::testing::AssertionFailure() << os.str();
}

class RandomHistory : public SessionTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(RandomHistory, UndoAndRedoRetraceEveryEdit) {
    const TProjeto inicial = projeto;
    RandomEdits edicoes(projeto, historico, sessao, GetParam());
    std::map<std::size_t, TProjeto> porIndice{{0, inicial}};
    edicoes.aposCada = [&] { porIndice[historico.index()] = sessao.recorded(); };
    for (int i = 0; i < 300; ++i) {
        const std::string nome = edicoes.passo();
        // After undo or redo the project is the one remembered at that index;
        // after any other edit, that index stands for the project as recorded.
        if (nome == "undo" || nome == "redo") {
            ASSERT_TRUE(iguais(projeto, porIndice.at(historico.index()))) << "edit " << i << ": " << nome;
        }
    }
    sessao.settle();
    porIndice[historico.index()] = projeto;
    // The run may end among undone steps; the final project is the newest.
    while (historico.redo(projeto)) {}
    const TProjeto final = projeto;
    ASSERT_GT(historico.count(), 20u) << "the run should make many steps";

    while (historico.undo(projeto))
        ASSERT_TRUE(iguais(projeto, porIndice.at(historico.index()))) << "undo to " << historico.index();
    EXPECT_TRUE(iguais(projeto, inicial));
    while (historico.redo(projeto))
        ASSERT_TRUE(iguais(projeto, porIndice.at(historico.index()))) << "redo to " << historico.index();
    EXPECT_TRUE(iguais(projeto, final));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomHistory, ::testing::Values(1u, 2u, 3u, 20251215u));

TEST_F(SessionTest, TheCleanPointFollowsSaveUndoAndRedo) {
    EXPECT_TRUE(historico.isClean());
    simbolo(OCIRCLE, 8, 8);
    EXPECT_FALSE(historico.isClean());
    historico.setClean();  // saved
    simbolo(OCIRCLE, 16, 8);
    EXPECT_FALSE(historico.isClean());
    historico.undo(projeto);
    EXPECT_TRUE(historico.isClean()) << "back at the saved project";
    historico.undo(projeto);
    EXPECT_FALSE(historico.isClean());
    historico.redo(projeto);
    EXPECT_TRUE(historico.isClean());
    // A new edit from here drops the redo step; the saved state is still
    // reachable by undo.
    simbolo(OCIRCLE, 24, 8);
    historico.undo(projeto);
    EXPECT_TRUE(historico.isClean());
    // Undone past the save and edited anew, the saved state is gone for good.
    historico.undo(projeto);
    simbolo(OCIRCLE, 32, 8);
    while (historico.undo(projeto)) EXPECT_FALSE(historico.isClean());
    EXPECT_FALSE(historico.isClean());
}

TEST_F(SessionTest, AMoveIsNotMergedIntoTheSavedStep) {
    simbolo(OCIRCLE, 8, 8);
    clica(8, 8);
    clica(12, 8);
    historico.setClean();
    clica(12, 8);
    clica(16, 8);
    EXPECT_FALSE(historico.isClean());
    historico.undo(projeto);
    EXPECT_TRUE(historico.isClean());
    EXPECT_EQ(projeto.DadoObjeto[0].PosX, 12);
}

}  // namespace
}  // namespace korvanta
