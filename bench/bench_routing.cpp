// Right-angled links on a crowded A0 page: 10,000 symbols on a 4 mm grid,
// three grid steps apart across and two down, with one grid line free
// between each two, and each joined to the next of its row by a straight
// link. Figures printed at the end, against the limit measured in the same
// run (one look at the outline of every symbol of the page, the least that
// routing among them does) and against the targets:
//   route ratio = routing one link ten columns and ten rows away, around the
//                 symbols between / the walk; target <= 5 ms
//   move ratio  = moving a symbol that 8 right-angled links join to symbols
//                 round it, finding the links and routing each again, one
//                 grid step and back in turn / the walk; target <= 20 ms
//   drop ratio  = the same move as the editor makes it: the pointer lifts the
//                 symbol and puts it down through the project document, which
//                 routes the links and records the step / the walk;
//                 target <= 20 ms
#include "document.h"
#include "routing.h"
#include "tempos.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace korvanta;

constexpr int kColunas = 99, kLinhas = 102;  // 10,098 places on the sheet, 1188 x 840 quarter steps
constexpr int kPassoX = 12, kPassoY = 8;
// Symbols whose outline reaches at most 3 quarter steps from the centre, so
// a grid line passes between two neighbours.
constexpr TObjeto kTipos[] = {OCOMPUTER, OTERMINAL, OCONNECTION, OVIBRATIONSENSOR, OENERGYSENSOR};
// The hub of the move: the places round it are left empty, so it can move.
constexpr int kHubColuna = 50, kHubLinha = 50;
const GridBounds kA0{1188, 840};

GridPoint lugar(int c, int r) {
    return {static_cast<std::int16_t>(6 + c * kPassoX), static_cast<std::int16_t>(4 + r * kPassoY)};
}

bool perto(int c, int r) { return std::abs(c - kHubColuna) <= 1 && std::abs(r - kHubLinha) <= 1; }

TDadoLink ligacao(GridPoint de, GridPoint para, bool reta) {
    TDadoLink l;
    l.Ativo = true;
    l.Visivel = true;
    l.Objeto = OLINK;
    l.Sequencia = -1;
    l.Funcao = static_cast<std::int16_t>(reta ? Routing::Straight : Routing::RightAngles);
    l.PosX = de.x;
    l.PosY = de.y;
    l.PosX2 = para.x;
    l.PosY2 = para.y;
    return l;
}


struct Cena {
    TProjeto projeto;
    std::map<std::pair<int, int>, std::size_t> simbolo;  // by column and row
    GluedChain longe;                                    // ten columns and ten rows apart
    std::size_t hub = 0;
};

Cena criaCena() {
    Cena c;
    auto& p = c.projeto;
    for (int r = 0; r < kLinhas; ++r)
        for (int col = 0; col < kColunas; ++col) {
            if (perto(col, r) && !(col == kHubColuna && r == kHubLinha)) continue;
            TDadoObjeto o;
            o.Ativo = true;
            o.Objeto = kTipos[(col + r) % std::size(kTipos)];
            o.Tamanho = 1;
            const GridPoint g = lugar(col, r);
            o.PosX = g.x;
            o.PosY = g.y;
            c.simbolo[{col, r}] = p.DadoObjeto.size();
            p.DadoObjeto.push_back(o);
            if (col + 1 < kColunas && !perto(col + 1, r) && !perto(col, r))
                p.DadoLink.push_back(ligacao(g, lugar(col + 1, r), true));
        }
    c.hub = c.simbolo[{kHubColuna, kHubLinha}];
    // The far link, from centre to centre, glued at both ends.
    p.DadoLink.push_back(ligacao(lugar(20, 20), lugar(30, 30), false));
    c.longe = gluedChain(p, p.DadoLink.size() - 1);
    // Eight links from the hub to symbols three places away round it.
    for (const auto& [dc, dr] : {std::pair{3, 0}, {3, 3}, {0, 3}, {-3, 3}, {-3, 0}, {-3, -3}, {0, -3}, {3, -3}}) {
        p.DadoLink.push_back(ligacao(lugar(kHubColuna, kHubLinha), lugar(kHubColuna + dc, kHubLinha + dr), false));
        GluedChain g = gluedChain(p, p.DadoLink.size() - 1);
        reroute(p, g, kA0);
    }
    return c;
}

Cena& cena() {
    static Cena c = criaCena();
    return c;
}

// The limit: one look at every symbol's outline, as finding the obstacles
// of a search does.
void BM_OutlineWalk(benchmark::State& state) {
    const Cena& c = cena();
    const QuarterBox janela{400, 300, 600, 500};
    for (auto _ : state) {
        int n = 0;
        for (const TDadoObjeto& o : c.projeto.DadoObjeto) {
            const QuarterBox b = symbolBox(o);
            n += o.Ativo && b.right >= janela.left && b.left <= janela.right && b.bottom >= janela.top &&
                 b.top <= janela.bottom;
        }
        benchmark::DoNotOptimize(n);
    }
}

void BM_RouteOneLink(benchmark::State& state) {
    Cena& c = cena();
    std::size_t dobras = 0;
    for (auto _ : state) {
        const std::vector<GridPoint> r = rightAngledRoute(c.projeto, c.longe, kA0);
        dobras = r.size() - 2;
        benchmark::DoNotOptimize(r.data());
    }
    state.counters["bends"] = static_cast<double>(dobras);
}

void BM_MoveWithEightLinks(benchmark::State& state) {
    Cena& c = cena();
    int sentido = 1;
    std::size_t rotas = 0;
    for (auto _ : state) {
        std::vector<GluedChain> cadeias = chainsGluedTo(c.projeto, c.hub, isRightAngled);
        rotas = cadeias.size();
        TDadoObjeto& o = c.projeto.DadoObjeto[c.hub];
        const std::vector<SegmentEnd> seguem = endsTouching(c.projeto, o);
        o.PosX = static_cast<std::int16_t>(o.PosX + 4 * sentido);
        o.PosY = static_cast<std::int16_t>(o.PosY + 4 * sentido);
        moveEnds(c.projeto.DadoLink, seguem, 4 * sentido, 4 * sentido);
        benchmark::DoNotOptimize(rerouteAll(c.projeto, cadeias, kA0));
        sentido = -sentido;
    }
    state.counters["links"] = static_cast<double>(rotas);
}

// The editor's own path: a press lifts the hub, the next puts it down a grid
// step away (and back, in turn), on a view of 10 pixels a quarter step.
void BM_DropWithEightLinks(benchmark::State& state) {
    static ProjectDocument doc;
    doc.replace(cena().projeto);
    GridView vista;
    vista.zoom = 10;
    vista.grid = 4;
    vista.width = 1189;
    vista.height = 841;
    const EditStyle estilo;
    const std::size_t hub = cena().hub;
    const GridPoint lugares[] = {{608, 404}, {612, 408}};
    int k = 0;
    for (auto _ : state) {
        const TDadoObjeto& o = doc.project().DadoObjeto[hub];
        doc.press(vista, o.PosX * 10, o.PosY * 10, estilo, 0);
        doc.press(vista, lugares[k].x * 10, lugares[k].y * 10, estilo, 0);
        k = 1 - k;
    }
    const GluedChain c = gluedChain(doc.project(), doc.project().DadoLink.size() - 1);
    state.counters["bends"] = static_cast<double>(c.segments.size()) - 1;
    if (doc.project().DadoObjeto[hub].PosX != lugares[1 - k].x) state.SkipWithError("the hub did not move");
}

BENCHMARK(BM_OutlineWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RouteOneLink)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveWithEightLinks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DropWithEightLinks)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    const double walk = relator.tempos["BM_OutlineWalk"];
    const double route = relator.tempos["BM_RouteOneLink"], move = relator.tempos["BM_MoveWithEightLinks"];
    const double drop = relator.tempos["BM_DropWithEightLinks"];
    std::printf("%zu symbols on an A0 page: outline walk %.1f us\n", cena().projeto.DadoObjeto.size(), walk);
    std::printf("route one link: %.1f us, ratio %.2f to the walk; %.3f of the 5 ms target\n", route,
                walk > 0 ? route / walk : 0.0, route / 5000.0);
    std::printf("move with 8 links: %.1f us, ratio %.2f to the walk; %.3f of the 20 ms target\n", move,
                walk > 0 ? move / walk : 0.0, move / 20000.0);
    std::printf("lift and drop with 8 links through the document: %.1f us, ratio %.2f to the walk; %.3f of the 20 ms target\n",
                drop, walk > 0 ? drop / walk : 0.0, drop / 20000.0);
    benchmark::Shutdown();
    return 0;
}
