/*
 * Draws whole pages into images and reads pixels back to check paper size, margins, grid, title,
 * font scaling and line thickness. Each rendering test starts from a fresh one-page A4 project,
 * changes the records it needs, and lets the layout and a scale size the bitmap before the page is
 * painted on it. Grid lines are recognised by one exact grey and ink by darkness, so the checks
 * depend on those two staying apart.
 */
#include "pagina.h"
#include "projeto.h"
#include "qpaintercanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace korvanta;

namespace {

TProjeto novo() {
    TProjeto p;
    FnNovoProjeto(p, 45000.0, "DD/MM/YYYY", 2, TFonte{"Arial", 22, 0, fsBold | fsItalic}, TFonte{});
    return p;
}

QImage desenha(const TProjeto& p, int pagina, std::int16_t zoom) {
    const TEscala e = TEscala::Tela(zoom);
    QImage img = FnNovaImagemPagina(FnTamanhoBitmap(FnLayoutPagina(p, pagina), e.sZoom));
    QPainter painter(&img);
    FnDesenhaPagina(painter, p, pagina, e);
    return img;
}

bool cinza(QRgb c) { return qRed(c) == 128 && qGreen(c) == 128 && qBlue(c) == 128; }

// Rows (or columns) holding grid dots, counted along a line across the sheet.
int linhasGrade(const QImage& img, bool horizontais, int atravesDe) {
    // The four-pixel probe must lie between crossing lines, or their dots would be counted too.
    // Probing at y = 600 works because the nearest horizontal line is at (3.5 + 150) × 3.9 =
    // 598.65, just above it.
    int n = 0;
    bool dentro = false;
    const int limite = horizontais ? img.height() : img.width();
    // The outermost pixels are skipped because the page frame there has the same grey as the grid.
    for (int i = 1; i < limite - 1; ++i) {
        // A dotted line: look at a few neighbouring pixels along it.
        bool achou = false;
        for (int k = 0; k < 4 && !achou; ++k) {
            const QRgb c = horizontais ? img.pixel(atravesDe + k, i) : img.pixel(i, atravesDe + k);
            achou = cinza(c);
        }
        // Only the step from no grey to grey counts, so a line several pixels thick is still one
        // line.
        if (achou && !dentro) ++n;
        dentro = achou;
    }
    return n;
}

}  // namespace

// The margin is half of what whole cells leave over, plus half a cell per border step. For 148 mm
// with grid 36 and border 5, 4 cells leave 4 mm, so the margin is 2 + 5 × 18 = 92.
TEST(PageLayout, MarginsKeepWholeCellsCentred) {
    struct Case {
        double largura, altura;
        int grade, bordaH, bordaV;
        double mh, mv;
    } casos[] = {
        {210, 297, 10, 0, 0, 5, 3.5},     // A4 portrait: 20 × 29 cells
        {297, 210, 10, 0, 0, 3.5, 5},     // landscape swaps them
        {200, 300, 10, 0, 0, 5, 5},       // exact multiple: a whole cell split in two
        {210, 297, 10, 2, 1, 15, 8.5},    // each border step takes a cell
        {148, 105, 36, 5, 5, 92, 106.5},   // borders beyond the cells: far-off origin
    };
    for (const auto& c : casos) {
        TDadoPagina pagina;
        pagina.PagGrade = static_cast<std::int16_t>(c.grade);
        pagina.PagBordaHorizontal = static_cast<std::int16_t>(c.bordaH);
        pagina.PagBordaVertical = static_cast<std::int16_t>(c.bordaV);
        TLayoutPagina l;
        l.sWidth = c.largura;
        l.sHeight = c.altura;
        FnAtualizaMargem(pagina, l);
        EXPECT_DOUBLE_EQ(l.sMargemHorizontal, c.mh) << c.largura << "x" << c.altura;
        EXPECT_DOUBLE_EQ(l.sMargemVertical, c.mv) << c.largura << "x" << c.altura;
    }
}

TEST(PageLayout, NewProjectIsA4PortraitWithItsGrid) {
    const TProjeto p = novo();
    ASSERT_EQ(p.DadoPagina.size(), 1u);
    EXPECT_EQ(p.DadoDocumento[0].Paginas, 1);
    EXPECT_EQ(p.DadoPagina[0].PagGrade, 10);
    EXPECT_EQ(p.DadoPagina[0].TamanhoLinha, 2);
    EXPECT_TRUE(p.DadoPagina[0].PagOrientacao);
    const QImage img = desenha(p, 0, 100);
    EXPECT_EQ(img.size(), QSize(819, 1158));
    EXPECT_TRUE(cinza(img.pixel(0, 500)));  // frame on the outermost pixels
    EXPECT_TRUE(cinza(img.pixel(818, 500)));
    EXPECT_TRUE(cinza(img.pixel(400, 1157)));
    // 21 vertical and 30 horizontal lines bound 20 × 29 cells.
    EXPECT_EQ(linhasGrade(img, false, 600), 21);
    EXPECT_EQ(linhasGrade(img, true, 400), 30);
    // The size is rounded from millimetres at each zoom: 297 × 7.8 = 2316.6 gives 2317, not twice
    // 1158.
    EXPECT_EQ(desenha(p, 0, 200).size(), QSize(1638, 2317));
}

TEST(PageLayout, TitleTakesTheFirstGridRow) {
    TProjeto p = novo();
    p.DadoPagina[0].Titulo = "Plant overview";
    const QImage img = desenha(p, 0, 100);
    EXPECT_EQ(linhasGrade(img, true, 400), 29);
    // The first horizontal line is now one grid step lower (y = round(13.5 × 3.9)).
    bool linhaEm53 = false;
    // The line is dotted, so one grey pixel among twenty is enough.
    for (int x = 40; x < 60; ++x) linhaEm53 |= cinza(img.pixel(x, 53));
    EXPECT_TRUE(linhaEm53);
    // Title text is drawn in the band above it, centred.
    int escuros = 0;
    // The threshold of 100 is below the grid's grey of 128, so only text counts as dark.
    for (int y = 14; y < 53; ++y)
        for (int x = 200; x < 620; ++x) escuros += qGray(img.pixel(x, y)) < 100;
    EXPECT_GT(escuros, 50);
}

// The margins of 92 and 106.5 mm are each more than half the sheet, which leaves no room for a
// cell.
TEST(PageLayout, BordersBeyondTheSheetDrawNoGrid) {
    TProjeto p = novo();
    p.DadoDocumento[0].FolhaMaior = 148;
    p.DadoDocumento[0].FolhaMenor = 105;
    p.DadoPagina[0].PagOrientacao = false;
    p.DadoPagina[0].PagGrade = 36;
    p.DadoPagina[0].PagBordaHorizontal = 5;
    p.DadoPagina[0].PagBordaVertical = 5;
    const QImage img = desenha(p, 0, 100);
    EXPECT_EQ(img.size(), QSize(577, 410));
    EXPECT_EQ(linhasGrade(img, false, 200), 0);
    EXPECT_EQ(linhasGrade(img, true, 200), 0);
}

TEST(PageLayout, NewPagesCopyTheLastOne) {
    TProjeto p = novo();
    p.DadoPagina[0].PagGrade = 20;
    p.DadoPagina[0].Titulo = "first";
    p.DadoPagina[0].ID = 7;
    p.DadoPagina[0].PagOrientacao = false;
    FnNovaPagina(p, TFonte{});
    ASSERT_EQ(p.DadoPagina.size(), 2u);
    EXPECT_EQ(p.DadoDocumento[0].Paginas, 2);
    // The document's current page is a zero-based index, so 1 is the page just added.
    EXPECT_EQ(p.DadoDocumento[0].Pagina, 1);
    EXPECT_EQ(p.DadoPagina[1].PagGrade, 20);
    EXPECT_FALSE(p.DadoPagina[1].PagOrientacao);
    EXPECT_EQ(p.DadoPagina[1].ID, 0);
    EXPECT_EQ(p.DadoPagina[1].Titulo, "");
    const TLayoutPagina l = FnLayoutPagina(p, 1);
    EXPECT_DOUBLE_EQ(l.sWidth, 297);
    EXPECT_DOUBLE_EQ(l.sHeight, 210);
}

TEST(PageLayout, FontSizesFollowTheTarget) {
    EXPECT_EQ(TEscala::Tela(150).pontos(12), 18);
    EXPECT_EQ(TEscala::Tela(50).pontos(13), 6);  // whole-number division
    // A 600 dpi printer keeps the screen's proportion of text to drawing.
    const TEscala printer = TEscala::Dispositivo(600 / 25.4, 600);
    EXPECT_EQ(printer.pontos(100), 97);  // 96.9 % of the nominal size, as on screen
}

TEST(PageLayout, LinesKeepTheirThicknessOnFinerDevices) {
    TProjeto p = novo();
    p.DadoPagina[0].PagUsaGrade = false;
    TDadoLink l;
    l.Ativo = true;
    l.Objeto = OLINE;
    l.Sequencia = -1;
    l.PosX = 8;
    l.PosY = 40;
    l.PosX2 = 40;
    l.PosY2 = 40;
    p.DadoLink.push_back(l);
    // Thickness of the line across its middle, in pixels and in millimetres.
    auto espessura = [&](const TEscala& e, int dpi) {
        QImage img = FnNovaImagemPagina(FnTamanhoBitmap(FnLayoutPagina(p, 0), e.sZoom));
        img.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
        img.setDotsPerMeterY(img.dotsPerMeterX());
        QPainter painter(&img);
        FnDesenhaPagina(painter, p, 0, e);
        painter.end();
        // Position 24 is midway between the ends at 8 and 40, clear of the line's end caps.
        const int x = FnPosicaoDispositivo(10, 24, FnLayoutPagina(p, 0).sMargemHorizontal, e.sZoom);
        int escuros = 0;
        for (int y = 0; y < img.height(); ++y) escuros += qGray(img.pixel(x, y)) < 64;
        // Dividing pixels by pixels per millimetre makes the two devices comparable.
        return escuros / e.sZoom;
    };
    const double tela = espessura(TEscala::Tela(100), 96);
    const double fino = espessura(TEscala::Dispositivo(600 / 25.4, 600), 600);
    EXPECT_NEAR(tela, 2 / 3.9, 0.01);
    // One pixel at 600 dpi is about 0.042 mm, so the tolerance allows a rounding of one pixel.
    EXPECT_NEAR(fino, tela, 0.05);
}
