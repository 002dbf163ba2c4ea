// A press's look-up among 10,000 symbols and 10,000 segments on one page:
// the pointer's index against the walk over every record that the press
// made before. Random points, half of them on a symbol. Printed at the end:
//   hit-test ratio = index look-up / linear walk (the walk measured in the
//                    same run), and the look-up's time against 5 us.
#include "hitindex.h"
#include "tempos.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace korvanta;

constexpr int kSimbolos = 10000;

struct Cena {
    TProjeto projeto;
    HitIndex indice;
    std::vector<GridPoint> pontos;
};

const Cena& cena() {
    static const Cena c = [] {
        Cena c;
        std::mt19937 rng(7);
        // An A0 sheet (1189 x 841 mm) with a 10 mm grid holds about 470 x 330 quarter steps.
        std::uniform_int_distribution<int> x(0, 470), y(0, 330);
        for (int i = 0; i < kSimbolos; ++i) {
            TDadoObjeto o;
            o.Ativo = true;
            o.PosX = static_cast<std::int16_t>(x(rng) / 4 * 4);
            o.PosY = static_cast<std::int16_t>(y(rng) / 4 * 4);
            c.projeto.DadoObjeto.push_back(o);
            TDadoLink l;
            l.Ativo = true;
            l.PosX = static_cast<std::int16_t>(x(rng));
            l.PosY = static_cast<std::int16_t>(y(rng));
            l.PosX2 = static_cast<std::int16_t>(x(rng));
            l.PosY2 = static_cast<std::int16_t>(y(rng));
            c.projeto.DadoLink.push_back(l);
        }
        c.indice.rebuild(c.projeto);
        for (int i = 0; i < 1024; ++i) {
            if (i % 2 == 0) {
                const TDadoObjeto& o = c.projeto.DadoObjeto[static_cast<std::size_t>(x(rng) * 20)];
                c.pontos.push_back({o.PosX, o.PosY});
            } else {
                c.pontos.push_back({static_cast<std::int16_t>(x(rng)), static_cast<std::int16_t>(y(rng))});
            }
        }
        return c;
    }();
    return c;
}

// The walk a press made: the first active segment ending at the point, then
// the first active symbol centred on it.
std::pair<int, int> linear(const TProjeto& p, GridPoint g) {
    int link = -1, objeto = -1;
    for (std::size_t i = 0; i < p.DadoLink.size(); ++i) {
        const TDadoLink& l = p.DadoLink[i];
        if (!l.Ativo || l.Pagina != 0) continue;
        if ((l.PosX == g.x && l.PosY == g.y) || (l.PosX2 == g.x && l.PosY2 == g.y)) {
            link = static_cast<int>(i);
            break;
        }
    }
    for (std::size_t i = 0; i < p.DadoObjeto.size(); ++i) {
        const TDadoObjeto& o = p.DadoObjeto[i];
        if (o.Ativo && o.Pagina == 0 && o.PosX == g.x && o.PosY == g.y) {
            objeto = static_cast<int>(i);
            break;
        }
    }
    return {link, objeto};
}

void BM_HitLinear(benchmark::State& state) {
    const Cena& c = cena();
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(linear(c.projeto, c.pontos[k++ % c.pontos.size()]));
    }
}

void BM_HitIndice(benchmark::State& state) {
    const Cena& c = cena();
    std::size_t k = 0;
    for (auto _ : state) {
        const GridPoint g = c.pontos[k++ % c.pontos.size()];
        benchmark::DoNotOptimize(c.indice.linkAt(c.projeto, 0, g));
        benchmark::DoNotOptimize(c.indice.objectAt(c.projeto, 0, g, g));
    }
}

BENCHMARK(BM_HitLinear)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitIndice)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    const double walk = relator.tempos["BM_HitLinear"], index = relator.tempos["BM_HitIndice"];
    std::printf("hit-test among %d symbols and %d segments: index %.3f us, linear walk %.3f us, ratio %.4f; "
                "index %.3f of the 5 us target\n",
                kSimbolos, kSimbolos, index, walk, walk > 0 ? index / walk : 0.0, index / 5.0);
    benchmark::Shutdown();
    return 0;
}
