// Line and link segments. Grid step 20 at zoom 1 with no margins: a position
// p is pixel 5p, and the head size G is 20.
#include "recordingcanvas.h"
#include "renderer.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace korvanta {
namespace {

using Seq = std::vector<std::string>;

TDadoLink link(TObjeto kind, int x1, int y1, int x2, int y2) {
    TDadoLink l;
    l.Ativo = true;
    l.Visivel = true;
    l.Objeto = kind;
    l.Pagina = 0;
    l.PosX = std::int16_t(x1 / 5);
    l.PosY = std::int16_t(y1 / 5);
    l.PosX2 = std::int16_t(x2 / 5);
    l.PosY2 = std::int16_t(y2 / 5);
    l.FillColor = 0x00ff00;
    l.LineColor = 0x0000ff;
    l.FontColor = 0xff0000;
    l.FontStyles = fsItalic;
    return l;
}

Seq desenha(const TDadoLink& l) {
    RecordingCanvas tela;
    FnDesenhaLink(l, tela, 0, 0, 1, 20, false, 0, 2);
    return tela.sequence();
}

Seq desenhos(const TDadoLink& l) {
    RecordingCanvas tela;
    FnDesenhaLink(l, tela, 0, 0, 1, 20, false, 0, 2);
    return tela.drawings();
}

TEST(Links, SetUpSetsTheBrushColourLastThenDrawsTheLine) {
    EXPECT_EQ(desenha(link(OLINE, 100, 50, 200, 75)),
              (Seq{"PenColor(0x0000ff)", "PenWidth(2)", "FontColor(0xff0000)", "FontStyle(2)",
                   "BrushStyle(solid)", "BrushColor(0x00ff00)", "Line(100,50,200,75)"}));
}

TEST(Links, InactiveOrOtherPageLeavesTheCanvasUntouched) {
    TDadoLink a = link(OLINK, 100, 50, 200, 50);
    a.Ativo = false;
    TDadoLink b = link(OLINK, 100, 50, 200, 50);
    b.Pagina = 3;
    EXPECT_TRUE(desenha(a).empty());
    EXPECT_TRUE(desenha(b).empty());
}

TEST(Links, ArrowHeadFollowsTheDirectionFromTheEndPoint) {
    struct Caso {
        int x1, y1, x2, y2;
        std::string cabeca;
    };
    const Caso casos[] = {
        // A = π: cos(π + 0.3) × 10 = −9.55 → −10, sin(π + 0.3) × 10 = −2.96 → −3.
        {100, 50, 200, 50, "Polygon(200,50 190,47 190,53 190,53)"},
        // A = 0: the head opens towards larger x.
        {200, 50, 100, 50, "Polygon(100,50 110,53 110,47 110,47)"},
        // End above the start: A = π/2, the head lies below the tip.
        {100, 200, 100, 100, "Polygon(100,100 97,110 103,110 103,110)"},
        // End below the start: A = 6.283185307 − π/2, the head lies above.
        {100, 100, 100, 200, "Polygon(100,200 103,190 97,190 97,190)"},
    };
    for (const Caso& c : casos) {
        const std::string linha = "Line(" + std::to_string(c.x1) + "," + std::to_string(c.y1) +
                                  "," + std::to_string(c.x2) + "," + std::to_string(c.y2) + ")";
        EXPECT_EQ(desenhos(link(OLINK, c.x1, c.y1, c.x2, c.y2)), (Seq{linha, c.cabeca}));
    }
}

TEST(Links, DiamondHeadAddsTwoSeparatelyRoundedSides) {
    // u = (round(5 cos(π + 0.707)), round(5 sin(π + 0.707))) = (−4, −3),
    // v = (−4, 3); the far vertex is their sum.
    EXPECT_EQ(desenhos(link(OKorvLink, 100, 50, 200, 50)),
              (Seq{"Line(100,50,200,50)", "Polygon(200,50 196,47 192,50 196,53)"}));
}

TEST(Links, DiamondFarVertexIsNotTheRoundedSum) {
    // Grid 30: side 7.5, u.x = v.x = round(−5.70) = −6, so the far vertex lies
    // 12 pixels back, where rounding the sum (−11.40) would give 11.
    TDadoLink l = link(OKorvLink, 0, 0, 0, 0);
    l.PosX = 0;
    l.PosY = 4;
    l.PosX2 = 20;
    l.PosY2 = 4;
    RecordingCanvas tela;
    FnDesenhaLink(l, tela, 0, 0, 1, 30, false, 0, 1);
    EXPECT_EQ(tela.drawings(),
              (Seq{"Line(0,30,150,30)", "Polygon(150,30 144,25 138,30 144,35)"}));
}

TEST(Links, ZeroLengthDrawsNoHeadButAPlainLineStillGoesToTheCanvas) {
    EXPECT_TRUE(desenhos(link(OLINK, 100, 50, 100, 50)).empty());
    EXPECT_TRUE(desenhos(link(OKorvLink, 100, 50, 100, 50)).empty());
    EXPECT_EQ(desenhos(link(OLINE, 100, 50, 100, 50)), Seq{"Line(100,50,100,50)"});
}

TEST(Links, OtherKindsOnlySetUpAndModeFlagsChangeNothing) {
    const Seq objeto = desenha(link(OSIMPLE, 100, 50, 200, 50));
    EXPECT_EQ(objeto.size(), 6u);
    TDadoLink a = link(OLINK, 100, 50, 150, 90);
    TDadoLink b = a;
    b.PosicaoTop = true;
    b.Visivel = false;
    EXPECT_EQ(desenha(a), desenha(b));
}

TEST(Links, HeadSizeFollowsGridAndZoomNotAnySize) {
    // Zoom 2: G = 40, head side 20; position 20, 10 → pixels 200, 100.
    TDadoLink l = link(OLINK, 100, 50, 200, 50);
    RecordingCanvas tela;
    FnDesenhaLink(l, tela, 0, 0, 2, 20, true, 0, 1);
    EXPECT_EQ(tela.drawings(),
              (Seq{"Line(200,100,400,100)", "Polygon(400,100 381,94 381,106 381,106)"}));
}

// Heads are worked out once per direction and size on a thread: links drawn
// among many others of every direction, kind and zoom, and again, have the
// heads they have when each is the first link a fresh thread draws.
TEST(Links, HeadsRememberedAmongManyDirectionsAreTheirOwn) {
    std::vector<std::pair<TDadoLink, double>> casos;
    for (TObjeto tipo : {OLINK, OKorvLink})
        for (double zoom : {1.0, 1.6})
            for (int dx = -40; dx <= 40; dx += 5)
                for (int dy = -40; dy <= 40; dy += 10)
                    casos.emplace_back(link(tipo, 300, 300, 300 + dx, 300 + dy), zoom);
    const auto desenhaCom = [](const TDadoLink& l, double zoom) {
        RecordingCanvas tela;
        FnDesenhaLink(l, tela, 0, 0, zoom, 20, false, 0, 1);
        return tela.drawings();
    };
    std::vector<Seq> sozinhos;
    for (const auto& [l, zoom] : casos) {
        std::thread novo([&, l = l, zoom = zoom] { sozinhos.push_back(desenhaCom(l, zoom)); });
        novo.join();
    }
    for (int vez = 0; vez < 2; ++vez)
        for (std::size_t i = 0; i < casos.size(); ++i)
            EXPECT_EQ(desenhaCom(casos[i].first, casos[i].second), sozinhos[i]) << i << " pass " << vez;
}

}  // namespace
}  // namespace korvanta
