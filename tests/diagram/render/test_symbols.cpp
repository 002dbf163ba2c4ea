// The object renderer's frame (guard, coordinates, set-up), the caption
// layouts and the worked geometry at sizes where rounding decides.
#include "fixtures.h"

#include <gtest/gtest.h>

namespace korvanta::teste {
namespace {

using Seq = std::vector<std::string>;

// Each object breaks one condition, so either alone must stop the drawing. The call list has to be
// empty, not merely free of shapes: the guard comes before the set-up, and no colour or pen call
// may reach the canvas.
TEST(ObjectFrame, InactiveOrOtherPageLeavesTheCanvasUntouched) {
    TDadoObjeto inativo = objeto(OSIMPLE);
    inativo.Ativo = false;
    TDadoObjeto outraPagina = objeto(OSIMPLE);
    outraPagina.Pagina = 2;
    for (const TDadoObjeto& o : {inativo, outraPagina}) {
        RecordingCanvas tela;
        FnDesenhaObjeto(o, tela, 0, 0, 1, 20, false, 1, 2);
        EXPECT_TRUE(tela.calls.empty());
    }
}

TEST(ObjectFrame, HiddenObjectIsStillDrawnAndSetUpComesFirstInOrder) {
    TDadoObjeto o = objeto(OCIRCLE);
    o.Visivel = false;
    RecordingCanvas tela;
    // The last argument, 3, comes back as PenWidth(3).
    FnDesenhaObjeto(o, tela, 0, 0, 1, 20, false, 1, 3);
    const Seq s = tela.sequence();
    // This has to be fatal, since the range taken below would run past the end of a shorter list.
    ASSERT_GE(s.size(), 7u);
    // Six set-up calls and then the first shape. Captions follow but are not compared here.
    EXPECT_EQ(Seq(s.begin(), s.begin() + 7),
              (Seq{"BrushColor(0x00ff00)", "PenColor(0x0000ff)", "PenWidth(3)",
                   "FontColor(0xff0000)", "FontStyle(5)", "BrushStyle(solid)",
                   "Ellipse(80,80,120,120)"}));
}

TEST(ObjectFrame, CentreAndHalfSizeFromGridPositionMarginAndZoom) {
    // Grid 20, zoom 1, no margins, position (8, 4), size 2: X = 40, Y = 20, G = 40.
    TDadoObjeto o = objeto(OCIRCLE, 8, 4);
    // The size multiplies the half size, 20 × 1 × 2 = 40, and leaves the centre alone, so the
    // circle spans 40 ± 40 by 20 ± 40. The negative top edge is expected as it is, without
    // clipping.
    o.Tamanho = 2;
    RecordingCanvas tela;
    FnDesenhaObjeto(o, tela, 0, 0, 1, 20, false, 1, 1);
    EXPECT_EQ(tela.drawings().front(), "Ellipse(0,-20,80,60)");

    // Margins are scaled with the position: (10 × 0.25 × 8 + 5) × 2 = 50,
    // (10 × 0.25 × 4 + 2) × 2 = 24; G = round(10 × 2 × 3) = 60.
    RecordingCanvas t2;
    // The object is reused with its position (8, 4) unchanged. Only its size and the drawing
    // arguments differ, giving 50 ± 60 and 24 ± 60.
    o.Tamanho = 3;
    FnDesenhaObjeto(o, t2, 5.0, 2.0, 2.0, 10, false, 1, 1);
    EXPECT_EQ(t2.drawings().front(), "Ellipse(-10,-36,110,84)");
}

// The 0.35 case is why precision matters: as a plain double product, 0.35 × 90 falls just below
// 31.5 and would round to 31, moving the points on the left and right sides by one pixel.
TEST(ObjectFrame, EditorPreviewIgnoresSizeAndRoundsExtendedTiesToEven) {
    // Preview arguments: margins 5 and 2, zoom 1, grid 90. Position (4, 4)
    // gives X = 95, Y = 92; G = 90 whatever the size holds. H = r(0.75) is
    // 67.5 → 68 and b = r(0.35) is 31.5 in extended precision → 32.
    for (std::int16_t tamanho : {1, 3, 5}) {
        TDadoObjeto o = objeto(OEVENT, 4, 4);
        o.Tamanho = tamanho;
        RecordingCanvas tela;
        FnDesenhaObjeto(o, tela, 5.0, 2.0, 1.0, 90, true, 1, 1);
        // Calls 0 to 5 are the set-up, so the outline is call 6. The kind of call is checked
        // before its points are indexed.
        ASSERT_EQ(tela.calls[6].op, CanvasCall::Op::Polygon);
        const auto& p = tela.calls[6].points;
        EXPECT_EQ(p[0], (Point{95 - 54, 92 - 68}));
        EXPECT_EQ(p[1], (Point{95 + 54, 92 - 68}));
        EXPECT_EQ(p[5], (Point{95 + 90, 92 - 32}));
        EXPECT_EQ(p[6], (Point{95 + 90, 92 + 32}));
        EXPECT_EQ(p[15], (Point{95 - 90, 92 + 32}));
    }
}

// The default position gives a centre of 50 at grid 10. Rounding halves up would give 3 and a
// circle from 47 to 53.
TEST(ObjectFrame, ConnectorAtGridTenSpansTwoEachSide) {
    // r(0.25) = 2.5 → 2.
    EXPECT_EQ(desenha(objeto(OCONNECTION), 10), Seq{"Ellipse(48,48,52,52)"});
}

// Position 10 at grid 40 keeps the centre at 100. The lower edge swings 6 pixels about Y + 20 =
// 120: up to 114 in the right half, through 120 at the centre and down to 126 in the left half.
// Its steps are 5 pixels wide here, while at grid 20 they are 2.5 and alternate between 2 and 3
// after rounding.
TEST(FlowchartGeometry, DocumentWaveAtForty) {
    const TDadoObjeto o = objeto(ODOCUMENT, 10, 10);
    EXPECT_EQ(desenha(o, 40).front(),
              "Polygon(60,80 140,80 140,120 135,118 130,116 125,114 120,114 115,114 110,116 "
              "105,118 100,120 95,122 90,124 85,126 80,126 75,126 70,124 65,122 60,120 60,120)");
}

TEST(Captions, OneLineIsCentredOnYWithTiesToEven) {
    TDadoObjeto o = objeto(OSIMPLE);
    // An empty second text selects the single line layout, which is centred on Y instead of
    // standing above it. Hence 100 - 6 = 94 and 100 - 8 = 92.
    o.Texto2.clear();
    // Line height 13: round(6.5) = 6; 15: round(7.5) = 8.
    EXPECT_EQ(desenha(o, 20, RecordingCanvas(6, 13)),
              (Seq{"Polygon(80,115 120,115 120,85 80,85)", "BrushStyle(clear)",
                   "TextOut(94,94,ab)"}));
    EXPECT_EQ(desenha(o, 20, RecordingCanvas(6, 15)).back(), "TextOut(94,92,ab)");
}

TEST(Captions, CentringRoundsHalfWidthsToEven) {
    // A text 5 pixels wide starts 2 left of X, one 7 pixels wide 4 left.
    TDadoObjeto o = objeto(OTEXT);
    // With one character, the text width equals the character width given to the canvas.
    o.Texto1 = "x";
    EXPECT_EQ(desenha(o, 20, RecordingCanvas(5, 14)), Seq{"TextOut(98,86,x)"});
    EXPECT_EQ(desenha(o, 20, RecordingCanvas(7, 14)), Seq{"TextOut(96,86,x)"});
}

TEST(Captions, TextKindKeepsItsCellOpaqueAndDrawsOnlyTheFirstText) {
    RecordingCanvas tela;
    FnDesenhaObjeto(objeto(OTEXT), tela, 0, 0, 1, 20, false, 1, 2);
    EXPECT_EQ(tela.sequence().back(), "TextOut(94,86,ab)");
    // Entry 5 is the last set-up call.
    EXPECT_EQ(tela.sequence()[5], "BrushStyle(solid)");
    EXPECT_EQ(tela.drawings().size(), 1u);
}

TEST(Captions, FixedLayoutsAlwaysIssueEveryLineEvenWhenEmpty) {
    TDadoObjeto o = objeto(OCONTACTNA);
    o.Texto1.clear();
    o.Texto3.clear();
    o.Texto4.clear();
    const Seq s = desenha(o);
    // An empty text has width 0, so its left edge is X itself, 100. Its row is kept and the other
    // captions do not move up.
    EXPECT_EQ(Seq(s.end() - 5, s.end()),
              (Seq{"BrushStyle(clear)", "TextOut(100,81,)", "TextOut(100,86,)",
                   "TextOut(100,100,)", "TextOut(91,105,cde)"}));

    TDadoObjeto d = objeto(ODECISION);
    // The left label ends at X - G = 80, so its start moves from 74 to 80 when it is empty. The
    // labels at 120 and 106 are placed by their left edges and stay put.
    d.Texto1 = d.Texto2 = d.Texto3 = d.Texto4 = d.Texto5 = "";
    const Seq sd = desenha(d);
    EXPECT_EQ(Seq(sd.end() - 5, sd.end()),
              (Seq{"TextOut(100,95,)", "TextOut(100,100,)", "TextOut(80,86,)",
                   "TextOut(120,86,)", "TextOut(106,115,)"}));

    // Lower, shifted and raised: two lines even without a second text.
    for (TObjeto kind : {OKorvProcess, OSERVER, OTERMINAL}) {
        TDadoObjeto i = objeto(kind);
        i.Texto2.clear();
        const Seq si = desenha(i);
        // A search limited to position 0 tests for a prefix. Coordinates are left out because the
        // three layouts place their lines differently.
        EXPECT_EQ(si[si.size() - 1].rfind("TextOut(", 0), 0u) << kind;
        EXPECT_EQ(si[si.size() - 2].rfind("TextOut(", 0), 0u) << kind;
        EXPECT_EQ(si[si.size() - 3], "BrushStyle(clear)") << kind;
    }
}

TEST(Captions, FlowchartSymbolsNeverShowTheThirdToFifthText) {
    // This relies on the flowchart kinds having consecutive values from OCONNECTION to OTEXT. The
    // decision is skipped because it does show all five texts.
    for (int k = OCONNECTION; k <= OTEXT; ++k) {
        if (k == ODECISION) continue;
        for (const std::string& s : desenha(objeto(TObjeto(k))))
            EXPECT_TRUE(s.find(",f)") == std::string::npos && s.find(",ghij)") == std::string::npos &&
                        s.find(",k)") == std::string::npos)
                << k << ": " << s;
    }
}

TEST(LadderGeometry, AtGridTenSerifsAreOnePixelAndTheBarIsShort) {
    // Centre (50, 50): body X ± 5, Y ± 2 (2.5 → 2), erased span X ± 4.
    const Seq s = desenha(objeto(OCONTACTNF), 10);
    // The erasing polygon is one pixel narrower than the body on each side, which leaves the
    // serifs. The slash reaches G / 5 = 2 sideways and G / 3 = 3 up and down.
    EXPECT_EQ(Seq(s.begin(), s.begin() + 7),
              (Seq{"Polygon(45,48 55,48 55,52 45,52)", "PenColor(0x00ff00)",
                   "Polygon(46,48 54,48 54,52 46,52)", "PenColor(0x0000ff)",
                   "Line(40,50,45,50)", "Line(55,50,60,50)", "Line(48,53,52,47)"}));
}

TEST(LadderGeometry, CoilErasesItsStraightEdgesAtGridTwenty) {
    const Seq s = desenha(objeto(OCOILNA));
    // Entry 2 follows the outline and the pen change. Its top and bottom cover the outline's
    // straight parts from 95 to 105, leaving the two side arcs.
    EXPECT_EQ(s[2], "Polygon(95,95 105,95 105,105 95,105)");
}

TEST(IndustrialGeometry, BoilerNeedleAtGridTen) {
    // r(0.125) = 1.25 → 1, r(0.625) = 6.25 → 6, r(0.5) = 5.
    const Seq s = desenha(objeto(OBOILER), 10);
    // The needle runs from Y - 5 to Y - 6 and one pixel to the right.
    EXPECT_EQ(s[4], "Line(50,45,51,44)");
    EXPECT_EQ(s[1], "Ellipse(48,42,52,48)");  // r(0.25) = 2, r(0.75) = 7.5 → 8
}

}  // namespace
}  // namespace korvanta::teste
