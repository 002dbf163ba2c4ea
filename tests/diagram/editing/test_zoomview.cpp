#include "zoomview.h"

#include "limites.h"
#include "model.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvanta;

namespace {

double pixelsPorMm(int percent) { return percent / 100.0 * PixelsPorMilimetro; }

// Page size in pixels along one axis at a zoom, as the page bitmap is sized.
int conteudo(double mm, int percent) { return FnArredonda(pixelsPorMm(percent) * mm); }

}  // namespace

// An A0 landscape sheet (1189 mm wide) in a 1021-pixel viewport: the
// millimetre under the pointer is the same before and after the zoom, to
// within the half pixel a scroll position can be off by.
TEST(ZoomView, ThePagePointUnderThePointerStaysUnderIt) {
    const double largura = 1189;
    const int janela = 1021;
    struct Caso {
        int antes, depois, rolagem, ponteiro;
    } casos[] = {
        {50, 200, 0, 500},    {50, 200, 300, 17},   {50, 200, 1297, 1000}, {200, 50, 4000, 600},
        {100, 110, 2000, 0},  {110, 100, 2000, 1020}, {160, 200, 3500, 333}, {50, 60, 0, 1020},
    };
    for (const Caso& c : casos) {
        const double a = pixelsPorMm(c.antes), d = pixelsPorMm(c.depois);
        const int nova = scrollForZoom(c.rolagem, c.ponteiro, a, d, conteudo(largura, c.depois), janela);
        const double mmAntes = (c.rolagem + c.ponteiro) / a;
        const double mmDepois = (nova + c.ponteiro) / d;
        EXPECT_LE(std::abs(mmDepois - mmAntes), 0.5 / d + 1e-9)
            << c.antes << "->" << c.depois << " scroll " << c.rolagem << " pointer " << c.ponteiro;
    }
}

// Near the sheet's edges the view cannot scroll past the page: the point moves
// as little as the page allows, and a page smaller than the view is not scrolled.
TEST(ZoomView, ScrollingStaysOnThePage) {
    const double a = pixelsPorMm(50), d = pixelsPorMm(200);
    EXPECT_EQ(scrollForZoom(0, 0, a, d, conteudo(1189, 200), 1021), 0);
    // Zooming out with the pointer at the far end: the last scroll position.
    const int fim = conteudo(1189, 50) - 1021;
    EXPECT_EQ(scrollForZoom(8253, 1000, d, a, conteudo(1189, 50), 1021), fim);
    // An A4 sheet at 50 % is narrower than the view.
    EXPECT_EQ(scrollForZoom(700, 500, d, a, conteudo(210, 50), 1021), 0);
}

TEST(ZoomView, FitIsTheLargestStepThatShowsTheWholeSheet) {
    struct Caso {
        double largura, altura;
        int janelaX, janelaY;
        int zoom;
    } casos[] = {
        {210, 297, 819, 1158, 100},   // exactly the sheet at 100 %
        {210, 297, 818, 1158, 90},    // one pixel short
        {210, 297, 1000, 1300, 110},  // the height decides
        {297, 210, 2400, 1700, 200},  // never beyond the largest zoom
        {1189, 841, 1021, 653, 50},   // too large even at the smallest zoom
        {210, 297, 1021, 653, 50},
    };
    for (const Caso& c : casos) {
        const int z = fitZoom(c.largura, c.altura, c.janelaX, c.janelaY);
        EXPECT_EQ(z, c.zoom) << c.largura << "x" << c.altura << " in " << c.janelaX << "x" << c.janelaY;
        EXPECT_TRUE(LimiteZoom.contem(z));
        EXPECT_EQ((z - LimiteZoom.Minimo) % PassoZoom, 0);
    }
}
