// Full rebuild of an A4 page (1,000 symbols of mixed kinds with two-line
// captions and 1,000 link segments) through the renderers and the QPainter
// canvas, against the same primitives replayed directly on a QPainter in the
// same run: the limit.
#include "primitivas.h"
#include "qpaintercanvas.h"
#include "renderer.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace korvanta;

namespace {

const TObjeto Kinds[] = {
    OCONNECTION, OEVENT, OTERMINATOR, OCIRCLE, OELLIPSE, OSIMPLE, OCOMPLEX, ODECISION,
    OINOUT, OMANUALIN, ODISPLAY, ODATABASE, ODOCUMENT, OCARD, ODELAY, OTRANSMISSION,
    OREFERENCE, OTEXT, OCONTACTNA, OCONTACTNF, OCOILNA, OCOILNF, OCOMPUTER, OSERVER,
    OTERMINAL, OCONTROLLER, OKorvProcess, OSENSORAMPLIFIER, OVIBRATIONSENSOR, OENERGYSENSOR,
    OMACHINE, OMILLER, ORUNNINGMACHINE, OBOILER, OWORKBENCH,
};

// The page as the page view would draw it: A4 portrait, grid 10 mm (20 × 29
// cells, margins 5 and 3.5 mm), pen width 2, page font 10 points.
struct Pagina {
    std::vector<TDadoObjeto> objetos;
    std::vector<TDadoLink> links;
    double margemH = 5.0, margemV = 3.5, zoom;
    std::int16_t grade = 10;
    int pontosFonte;
    QSize tamanho;
};

Pagina montaPagina(int iZoom) {
    Pagina p;
    p.zoom = iZoom / 100.0 * PixelsPorMilimetro;
    p.pontosFonte = 10 * iZoom / 100;
    p.tamanho = QSize(int(std::nearbyint(p.zoom * 210)), int(std::nearbyint(p.zoom * 297)));
    std::srand(7);
    for (int i = 0; i < 1000; ++i) {
        TDadoObjeto o;
        o.Ativo = true;
        o.Objeto = Kinds[i % std::size(Kinds)];
        o.Tamanho = std::int16_t(1 + i % 2);
        o.PosX = std::int16_t(4 * (std::rand() % 21));
        o.PosY = std::int16_t(4 * (std::rand() % 30));
        o.FillColor = FnRGB(255, 248, 214);
        o.LineColor = FnRGB(24, 48, 120);
        o.Texto1 = "Item " + std::to_string(i);
        o.Texto2 = "Step " + std::to_string(i % 97);
        p.objetos.push_back(o);
    }
    const TObjeto tiposLink[] = {OLINE, OLINK, OKorvLink};
    for (int i = 0; i < 1000; ++i) {
        TDadoLink l;
        l.Ativo = true;
        l.Objeto = tiposLink[i % 3];
        l.PosX = std::int16_t(std::rand() % 81);
        l.PosY = std::int16_t(std::rand() % 117);
        l.PosX2 = std::int16_t(std::rand() % 81);
        l.PosY2 = std::int16_t(std::rand() % 117);
        l.FillColor = FnRGB(255, 200, 80);
        l.LineColor = FnRGB(24, 48, 120);
        p.links.push_back(l);
    }
    return p;
}

void desenhaPagina(const Pagina& p, QImage& imagem, DrawingCache* cache) {
    QPainter painter(&imagem);
    QPainterCanvas tela(painter, cache);
    tela.SetFont("Liberation Sans", p.pontosFonte);
    for (const TDadoObjeto& o : p.objetos)
        FnDesenhaObjeto(o, tela, p.margemH, p.margemV, p.zoom, p.grade, false, 0, 2);
    for (const TDadoLink& l : p.links)
        FnDesenhaLink(l, tela, p.margemH, p.margemV, p.zoom, p.grade, false, 0, 2);
}

std::vector<Primitiva> primitivas(const Pagina& p, QImage& imagem) {
    GravaPrimitivas grava(&imagem, p.pontosFonte);
    for (const TDadoObjeto& o : p.objetos)
        FnDesenhaObjeto(o, grava, p.margemH, p.margemV, p.zoom, p.grade, false, 0, 2);
    for (const TDadoLink& l : p.links)
        FnDesenhaLink(l, grava, p.margemH, p.margemV, p.zoom, p.grade, false, 0, 2);
    return std::move(grava.lista);
}

// Both ways must paint the same pixels, or the limit measures other work.
// The page is drawn as the timed runs draw it: with a cache that has seen it
// once, so that repeated shapes come from stamps.
int pixelsDiferentes(int iZoom) {
    const Pagina p = montaPagina(iZoom);
    QImage a = FnNovaImagemPagina(p.tamanho), b = FnNovaImagemPagina(p.tamanho);
    DrawingCache cache;
    desenhaPagina(p, a, &cache);
    a.fill(Qt::white);
    desenhaPagina(p, a, &cache);
    reproduz(primitivas(p, b), b);
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

void BM_Page_Renderers(benchmark::State& state) {
    const Pagina p = montaPagina(int(state.range(0)));
    QImage imagem = FnNovaImagemPagina(p.tamanho);
    // The page view keeps its drawing cache across rebuilds; after the first
    // rebuild it and the glyph caches are warm.
    DrawingCache cache;
    desenhaPagina(p, imagem, &cache);
    for (auto _ : state) {
        imagem.fill(Qt::white);
        desenhaPagina(p, imagem, &cache);
        benchmark::DoNotOptimize(imagem.constBits());
    }
}
BENCHMARK(BM_Page_Renderers)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A page drawn once, as an export or the first view of a page draws it: the
// cache starts empty, so stamps are made as shapes repeat.
void BM_Page_RenderersFirstDraw(benchmark::State& state) {
    const Pagina p = montaPagina(int(state.range(0)));
    QImage imagem = FnNovaImagemPagina(p.tamanho);
    desenhaPagina(p, imagem, nullptr);
    for (auto _ : state) {
        imagem.fill(Qt::white);
        DrawingCache cache;
        desenhaPagina(p, imagem, &cache);
        benchmark::DoNotOptimize(imagem.constBits());
    }
}
BENCHMARK(BM_Page_RenderersFirstDraw)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The limit: the same primitives, already computed, drawn with a bare QPainter.
void BM_Page_BareQPainter(benchmark::State& state) {
    const Pagina p = montaPagina(int(state.range(0)));
    QImage imagem = FnNovaImagemPagina(p.tamanho);
    const std::vector<Primitiva> lista = primitivas(p, imagem);
    reproduz(lista, imagem);
    for (auto _ : state) {
        imagem.fill(Qt::white);
        reproduz(lista, imagem);
        benchmark::DoNotOptimize(imagem.constBits());
    }
}
BENCHMARK(BM_Page_BareQPainter)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (int zoom : {100, 200})
        if (const int n = pixelsDiferentes(zoom))
            std::fprintf(stderr, "warning: at %d %% the bare drawing differs in %d pixels\n", zoom, n);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
