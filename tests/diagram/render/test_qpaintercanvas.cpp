// Pixel checks of the QPainter canvas: the conventions the symbol geometry
// relies on.
#include "qpaintercanvas.h"
#include "renderer.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace korvanta {
namespace {

constexpr QRgb Branco = 0xffffffff;
constexpr QRgb Preto = 0xff000000;

struct Superficie {
    QImage imagem = FnNovaImagemPagina(QSize(200, 200));
    QPainter painter{&imagem};
    QPainterCanvas tela{painter};

    Superficie() {
        tela.SetFont("Liberation Sans", 12);
        tela.SetPenWidth(1);
        tela.SetPenColor(0);
        tela.SetBrushColor(0x00ffffff);
        tela.SetBrushStyle(TBrushStyle::bsSolid);
    }
    QRgb px(int x, int y) {
        painter.end();
        const QRgb c = imagem.pixel(x, y);
        painter.begin(&imagem);
        return c;
    }
};

TEST(QPainterCanvas, PageBitmapIsRgb32AtNinetySixDpi) {
    const QImage i = FnNovaImagemPagina(QSize(10, 10));
    EXPECT_EQ(i.format(), QImage::Format_RGB32);
    EXPECT_EQ(i.dotsPerMeterX(), 3780);
    EXPECT_EQ(i.dotsPerMeterY(), 3780);
    EXPECT_EQ(i.pixel(5, 5), Branco);
}

TEST(QPainterCanvas, ColoursAreConvertedFromBlueGreenRed) {
    EXPECT_EQ(FnCorQt(0x000000ff), QColor(255, 0, 0));
    EXPECT_EQ(FnCorQt(0x00ff0000), QColor(0, 0, 255));
}

TEST(QPainterCanvas, EndPointsVerticesAndBoxEdgesAreInside) {
    Superficie s;
    s.tela.Line(5, 5, 15, 5);
    s.tela.Polygon(std::array<Point, 4>{{{30, 30}, {40, 30}, {40, 40}, {30, 40}}});
    s.tela.Ellipse(60, 60, 80, 80);
    EXPECT_EQ(s.px(5, 5), Preto);
    EXPECT_EQ(s.px(15, 5), Preto);
    EXPECT_EQ(s.px(16, 5), Branco);
    EXPECT_EQ(s.px(4, 5), Branco);
    EXPECT_EQ(s.px(40, 40), Preto);
    EXPECT_EQ(s.px(41, 40), Branco);
    EXPECT_EQ(s.px(30, 30), Preto);
    EXPECT_EQ(s.px(80, 70), Preto);
    EXPECT_EQ(s.px(81, 70), Branco);
    EXPECT_EQ(s.px(60, 70), Preto);
    EXPECT_EQ(s.px(59, 70), Branco);
    EXPECT_EQ(s.px(70, 80), Preto);
    EXPECT_EQ(s.px(70, 81), Branco);
}

TEST(QPainterCanvas, PolygonFillsWithWindingRule) {
    // A pentagram: the even-odd rule would leave its centre empty.
    Superficie s;
    s.tela.SetBrushColor(0x000000ff);
    s.tela.Polygon(std::array<Point, 5>{{{100, 20}, {147, 165}, {24, 75}, {176, 75}, {53, 165}}});
    EXPECT_EQ(s.px(100, 100), qRgb(255, 0, 0));
}

TEST(QPainterCanvas, ArcIsNotFilled) {
    Superficie s;
    s.tela.SetBrushColor(0x000000ff);
    s.tela.Arc(50, 50, 150, 150, 720, 3600);
    EXPECT_EQ(s.px(100, 100), Branco);
    EXPECT_EQ(s.px(100, 50), Preto);   // top, inside the sweep from 45° to 270°
    EXPECT_EQ(s.px(150, 100), Branco); // 0° lies outside the sweep
}

TEST(QPainterCanvas, ContactEraseLeavesSerifsAndLeads) {
    // Fill white as the page: the erasing outline wipes the middle of the
    // body's top edge, the serifs X − 10 … X − 9 stay, and the leads are
    // drawn afterwards.
    Superficie s;
    TDadoObjeto o;
    o.Ativo = true;
    o.Objeto = OCONTACTNA;
    o.Tamanho = 1;
    o.PosX = o.PosY = 20;  // X = Y = 100, G = 20
    o.FillColor = 0x00ffffff;
    o.LineColor = 0;
    FnDesenhaObjeto(o, s.tela, 0, 0, 1, 20, false, 0, 1);
    EXPECT_EQ(s.px(100, 95), Branco);
    EXPECT_EQ(s.px(90, 95), Preto);
    EXPECT_EQ(s.px(91, 95), Preto);
    EXPECT_EQ(s.px(92, 95), Branco);
    EXPECT_EQ(s.px(90, 100), Preto);
    EXPECT_EQ(s.px(85, 100), Preto);
    EXPECT_EQ(s.px(115, 100), Preto);
    EXPECT_EQ(s.px(120, 100), Preto);
}

TEST(QPainterCanvas, TextKindCellIsOpaqueInFillColour) {
    Superficie s;
    TDadoObjeto o;
    o.Ativo = true;
    o.Objeto = OTEXT;
    o.PosX = o.PosY = 20;
    o.Tamanho = 1;
    o.FillColor = 0x0000ffff;  // yellow
    o.FontColor = 0;
    o.Texto1 = "MM";
    FnDesenhaObjeto(o, s.tela, 0, 0, 1, 20, false, 0, 1);
    const int w = s.tela.TextWidth("MM"), h = s.tela.TextHeight("?");
    const int left = 100 - int(std::nearbyint(w * 0.5));
    EXPECT_EQ(s.px(left, 100 - h), qRgb(255, 255, 0));
    EXPECT_EQ(s.px(left + w - 1, 100 - h + 1), qRgb(255, 255, 0));
    EXPECT_EQ(s.px(left, 100), Branco);  // the cell ends on Y
    EXPECT_EQ(s.px(left - 1, 100 - h), Branco);

    // With a clear brush the same text leaves the background alone.
    Superficie c;
    c.tela.SetBrushStyle(TBrushStyle::bsClear);
    c.tela.SetBrushColor(0x0000ffff);
    c.tela.TextOut(left, 100 - h, "MM");
    EXPECT_EQ(c.px(left, 100 - h), Branco);
}

TEST(QPainterCanvas, TextIsMeasuredAtTheBitmapsOwnResolution) {
    // 12 points at 96 dpi are 16 pixels; the line height follows them, not
    // the screen.
    Superficie s;
    EXPECT_GE(s.tela.TextHeight("?"), 16);
    EXPECT_LE(s.tela.TextHeight("?"), 20);
    QImage doble = FnNovaImagemPagina(QSize(10, 10));
    doble.setDotsPerMeterX(7560);
    doble.setDotsPerMeterY(7560);
    QPainter p(&doble);
    QPainterCanvas t2(p);
    t2.SetFont("Liberation Sans", 12);
    EXPECT_GT(t2.TextHeight("?"), s.tela.TextHeight("?") * 3 / 2);
}

TEST(QPainterCanvas, CachedWidthsFollowFontSizeAndStyle) {
    DrawingCache cache;
    QImage imagem = FnNovaImagemPagina(QSize(10, 10));
    QPainter p(&imagem);
    QPainterCanvas semCache(p);
    QPainterCanvas comCache(p, &cache);
    for (int pontos : {8, 16}) {
        for (TFontStyles estilo : {TFontStyles(0), fsBold}) {
            semCache.SetFont("Liberation Sans", pontos);
            comCache.SetFont("Liberation Sans", pontos);
            semCache.SetFontStyle(estilo);
            comCache.SetFontStyle(estilo);
            for (int vez = 0; vez < 2; ++vez)
                EXPECT_EQ(comCache.TextWidth("Wide caption"), semCache.TextWidth("Wide caption"))
                    << pontos << " pt, style " << estilo;
        }
    }
    semCache.SetFont("Liberation Sans", 8);
    const int pequeno = semCache.TextWidth("Wide caption");
    semCache.SetFont("Liberation Sans", 16);
    EXPECT_GT(semCache.TextWidth("Wide caption"), pequeno);
}

// A caption measured and then drawn is shaped once, through a layout of its
// text: it keeps the width horizontalAdvance gives it and the pixels
// drawText paints, with its background cell, in every font and style, and
// whether its font has kerning pairs, ligatures or accented letters.
TEST(QPainterCanvas, MeasuredCaptionsDrawAsDrawTextDoes) {
    const std::vector<std::string> textos = {"S1234", "AVATAR To Wa Ty", " lead and trail  ", "office fi ff ffl",
                                             "A\xc3\xa7\xc3\xa3o \xc3\xa9 \xc3\xbf \xc3\x9f \xc2\xb0" "C",
                                             "(x) [y] {z} #1 @a ~!%^&*_+=|;:'\",.<>/?", "M"};
    struct Fonte {
        const char* familia;
        int pontos;
        TFontStyles estilos;
        bool fundo;
    } fontes[] = {{"Liberation Sans", 8, 0, false},
                  {"Arial", 22, fsBold, true},
                  {"Times New Roman", 11, fsItalic, false},
                  {"Courier New", 9, fsUnderline, true},
                  {"Liberation Sans", 15, fsBold | fsItalic | fsUnderline | fsStrikeOut, false},
                  {"DejaVu Sans", 6, fsStrikeOut, true}};
    for (const Fonte& f : fontes) {
        QImage obtida = FnNovaImagemPagina(QSize(560, 40 * int(textos.size())));
        QImage esperada = obtida.copy();
        std::vector<int> larguras, esperadas;
        {
            DrawingCache cache;
            QPainter p(&obtida);
            QPainterCanvas tela(p, &cache);
            tela.SetFont(f.familia, f.pontos);
            tela.SetFontStyle(f.estilos);
            tela.SetFontColor(FnRGB(20, 40, 160));
            tela.SetBrushColor(FnRGB(230, 240, 250));
            tela.SetBrushStyle(f.fundo ? TBrushStyle::bsSolid : TBrushStyle::bsClear);
            for (std::size_t i = 0; i < textos.size(); ++i) {
                larguras.push_back(tela.TextWidth(textos[i]));
                tela.TextOut(3 + int(i) * 7, 4 + int(i) * 40, textos[i]);
            }
        }
        {
            QPainter p(&esperada);
            QFont fonte(QString::fromLatin1(f.familia));
            fonte.setPointSize(f.pontos);
            fonte.setBold(f.estilos & fsBold);
            fonte.setItalic(f.estilos & fsItalic);
            fonte.setUnderline(f.estilos & fsUnderline);
            fonte.setStrikeOut(f.estilos & fsStrikeOut);
            p.setFont(fonte);
            p.setPen(QColor(20, 40, 160));
            const QFontMetrics m(fonte, &esperada);
            for (std::size_t i = 0; i < textos.size(); ++i) {
                const QString texto = QString::fromStdString(textos[i]);
                const int x = 3 + int(i) * 7, y = 4 + int(i) * 40;
                esperadas.push_back(m.horizontalAdvance(texto));
                if (f.fundo) p.fillRect(x, y, esperadas.back(), m.height(), QColor(230, 240, 250));
                p.drawText(x, y + m.ascent(), texto);
            }
        }
        EXPECT_EQ(larguras, esperadas) << f.familia << " " << f.pontos;
        EXPECT_EQ(obtida, esperada) << f.familia << " " << f.pontos;
    }
}

// Captions keep their own colour among shapes: a canvas whose repeated
// shapes are stamped (leaving the painter's pen alone) draws what one that
// draws every shape draws, through captions of one colour and of another,
// stamped shapes, and shapes too large for a stamp.
TEST(QPainterCanvas, CaptionsKeepTheirColourAmongStampedAndDrawnShapes) {
    const auto desenha = [](QImage& imagem, DrawingCache* cache) {
        QPainter p(&imagem);
        QPainterCanvas tela(p, cache);
        tela.SetFont("Liberation Sans", 10);
        tela.SetBrushStyle(TBrushStyle::bsSolid);
        tela.SetBrushColor(FnRGB(230, 240, 250));
        const std::array<Point, 4> pequeno{Point{0, 0}, Point{30, 0}, Point{30, 20}, Point{0, 20}};
        const std::array<Point, 3> grande{Point{0, 0}, Point{500, 10}, Point{20, 380}};
        const auto forma = [&](const auto& pontos, int dx, int dy, TColor linha) {
            std::vector<Point> movidos;
            for (const Point& q : pontos) movidos.push_back({q.x + dx, q.y + dy});
            tela.SetPenColor(linha);
            tela.Polygon(movidos);
        };
        for (int vez = 0; vez < 2; ++vez) {  // the second time, the small shape is a stamp
            const int y = vez * 200;
            tela.SetFontColor(FnRGB(200, 0, 0));
            tela.TextOut(10, y + 5, "red one");
            forma(pequeno, 120, y + 5, FnRGB(0, 0, 255));
            tela.TextOut(10, y + 30, "red two");
            tela.SetFontColor(FnRGB(0, 150, 0));
            tela.TextOut(10, y + 55, "green");
            forma(grande, 40, y + 90, FnRGB(0, 0, 255));
            tela.TextOut(10, y + 80, "green after a drawn shape");
            forma(pequeno, 160, y + 5, FnRGB(90, 0, 90));
            tela.SetFontColor(FnRGB(200, 0, 0));
            tela.TextOut(200, y + 30, "red again");
        }
    };
    QImage comCarimbos = FnNovaImagemPagina(QSize(600, 500)), semCarimbos = comCarimbos.copy();
    DrawingCache cache;
    desenha(comCarimbos, &cache);
    desenha(semCarimbos, nullptr);
    ASSERT_GT(cache.carimbos(), 0u);
    EXPECT_EQ(comCarimbos, semCarimbos);
}

}  // namespace
}  // namespace korvanta
