// Every symbol kind against its complete call sequence after the canvas
// set-up, at X = Y = 100 and G = 20. Offsets at G = 20: r(0.125) = 2 (2.5 to
// even), r(0.25) = 5, r(0.5) = 10, r(0.625) = 12, r(0.75) = 15; G / 1.34 = 15,
// G / 1.5 = 13, G / 1.75 = 11, G / 2.5 = 8, G / 3.5 = 6, G / 3 = 7, G / 5 = 4.
// Captions: "ab" is 12 pixels wide (left edge 94), "cde" 18 (91), "f" 6 (97),
// "ghij" 24 (88); the line height is 14.
#include "fixtures.h"

#include <gtest/gtest.h>

namespace korvanta::teste {
namespace {

using Seq = std::vector<std::string>;

// The first list is taken by value, so appending to it changes a copy and leaves the shared
// caption lists intact. The order of the arguments is the order of the calls: shape first,
// captions after it. The comparison is exact, so swapping them would fail.
Seq mais(Seq a, const Seq& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Two lines that meet at Y: the first starts one line height above it, 100 - 14 = 86, and the
// second at 100 itself. Each is centred on its own width, so "ab" starts at 100 - 6 = 94 and "cde"
// at 100 - 9 = 91. This list and the ones below must stay ahead of the table, which copies them
// during initialization in order of definition.
const Seq Padrao = {"BrushStyle(clear)", "TextOut(94,86,ab)", "TextOut(91,100,cde)"};
// The same pair moved down by r(0.25) = 5, from 86 and 100 to 91 and 105. The left edges do not
// change.
const Seq Inferior = {"BrushStyle(clear)", "TextOut(94,91,ab)", "TextOut(91,105,cde)"};
// Two captions on each side of Y. The inner pair stands at 86 and 100, and the outer pair is
// r(0.25) = 5 further out, at 81 and 105. The second text, "cde", is issued last although it is
// the lowest row. Rows 5 apart with a line height of 14 overlap at this size.
const Seq Ladder = {"BrushStyle(clear)", "TextOut(94,81,ab)", "TextOut(97,86,f)",
                    "TextOut(88,100,ghij)", "TextOut(91,105,cde)"};

const std::string Estadio =
    "90,90 110,90 114,91 117,93 119,96 120,100 120,100 119,104 117,107 114,109 110,110 90,110 ";
// Eleven points with the same right half circle, but with the top edge starting at x = 80 and no
// bottom edge yet. A row has to add 9 points to reach 20, starting with the lower left corner.
const std::string DireitaRedonda =
    "80,90 110,90 114,91 117,93 119,96 120,100 120,100 119,104 117,107 114,109 110,110 ";

struct Caso {
    TObjeto kind;
    // The calls in exact order, without the set-up that comes before them. An empty list therefore
    // means that the set-up is issued and nothing after it.
    Seq esperado;
};

// Repeated points are part of the expectation: shapes with fewer corners repeat a point to fill
// their array. The card has five corners but passes 7 points, with (80,95) three times, and the
// delay symbol ends with (80,110) nine times. Ladder symbols switch the pen to the fill colour,
// draw over part of the outline, and restore the line colour before the leads. The normally closed
// forms differ from the open ones just by the slash from (96,107) to (104,93), which is G / 5 = 4
// and G / 3 = 7 from the centre.
const Caso casos[] = {
    {OCONNECTION, {"Ellipse(95,95,105,105)"}},
    {OEVENT, mais({"Polygon(88,85 112,85 115,86 118,87 119,90 120,93 120,107 119,110 118,113 "
                   "115,114 112,115 88,115 85,114 82,113 81,110 80,107 80,93 81,90 82,87 85,86)"},
                  Padrao)},
    {OTERMINATOR, mais({"Polygon(" + Estadio +
                        "86,109 83,107 81,104 80,100 80,100 81,96 83,93 86,91)"},
                       Padrao)},
    {OCIRCLE, mais({"Ellipse(80,80,120,120)"}, Padrao)},
    {OELLIPSE, mais({"Ellipse(80,90,120,110)"}, Padrao)},
    {OSIMPLE, mais({"Polygon(80,115 120,115 120,85 80,85)"}, Padrao)},
    {OCOMPLEX, mais({"Polygon(80,115 120,115 120,85 80,85)", "Line(84,85,84,115)",
                     "Line(116,85,116,115)"},
                    Padrao)},
    {ODECISION,
     {"Polygon(100,115 80,100 100,85 120,100)", "BrushStyle(clear)", "TextOut(94,95,ab)",
      "TextOut(91,100,cde)", "TextOut(74,86,f)", "TextOut(120,86,ghij)", "TextOut(106,115,k)"}},
    {OINOUT, mais({"Polygon(80,110 110,110 120,90 90,90)"}, Padrao)},
    {OMANUALIN, mais({"Polygon(80,110 120,110 120,85 80,95)"}, Padrao)},
    {ODISPLAY, mais({"Polygon(" + Estadio +
                     "80,100 80,100 80,100 80,100 80,100 80,100 80,100 80,100)"},
                    Padrao)},
    {ODATABASE, mais({"Polygon(" + DireitaRedonda +
                      "80,110 84,109 87,107 89,104 90,100 90,100 89,96 87,93 84,91)"},
                     Padrao)},
    {ODOCUMENT, mais({"Polygon(80,90 120,90 120,110 118,109 115,108 112,107 110,107 108,107 "
                      "105,108 102,109 100,110 98,111 95,112 92,113 90,113 88,113 85,112 "
                      "82,111 80,110 80,110)"},
                     Padrao)},
    {OCARD, mais({"Polygon(90,85 120,85 120,115 80,115 80,95 80,95 80,95)"}, Padrao)},
    {ODELAY, mais({"Polygon(" + DireitaRedonda +
                   "80,110 80,110 80,110 80,110 80,110 80,110 80,110 80,110 80,110)"},
                  Padrao)},
    {OTRANSMISSION, mais({"Polygon(90,90 110,90 120,100 110,110 90,110 80,100 80,100)"}, Padrao)},
    {OREFERENCE, mais({"Polygon(80,90 110,90 110,85 120,100 110,115 110,110 80,110)"}, Padrao)},
    {OTEXT, {"TextOut(94,86,ab)"}},

    {OCONTACTNA, mais({"Polygon(90,95 110,95 110,105 90,105)", "PenColor(0x00ff00)",
                       "Polygon(92,95 108,95 108,105 92,105)", "PenColor(0x0000ff)",
                       "Line(80,100,90,100)", "Line(110,100,120,100)"},
                      Ladder)},
    {OCONTACTNF, mais({"Polygon(90,95 110,95 110,105 90,105)", "PenColor(0x00ff00)",
                       "Polygon(92,95 108,95 108,105 92,105)", "PenColor(0x0000ff)",
                       "Line(80,100,90,100)", "Line(110,100,120,100)", "Line(96,107,104,93)"},
                      Ladder)},
    {OCOILNA, mais({"Polygon(95,95 105,95 107,95 109,96 110,98 110,100 110,100 110,102 109,104 "
                    "107,105 105,105 95,105 93,105 91,104 90,102 90,100 90,100 90,98 91,96 "
                    "93,95)",
                    "PenColor(0x00ff00)", "Polygon(95,95 105,95 105,105 95,105)",
                    "PenColor(0x0000ff)", "Line(80,100,90,100)", "Line(110,100,120,100)"},
                   Ladder)},
    {OCOILNF, mais({"Polygon(95,95 105,95 107,95 109,96 110,98 110,100 110,100 110,102 109,104 "
                    "107,105 105,105 95,105 93,105 91,104 90,102 90,100 90,100 90,98 91,96 "
                    "93,95)",
                    "PenColor(0x00ff00)", "Polygon(95,95 105,95 105,105 95,105)",
                    "PenColor(0x0000ff)", "Line(80,100,90,100)", "Line(110,100,120,100)",
                    "Line(96,107,104,93)"},
                   Ladder)},

    {OCOMPUTER, mais({"Polygon(85,90 115,90 115,110 85,110)",
                      "Polygon(92,110 108,110 115,115 85,115)"},
                     Padrao)},
    {OSERVER,
     {"Polygon(105,80 120,80 120,113 105,113)", "Polygon(80,90 110,90 110,110 80,110)",
      "Polygon(89,110 102,110 110,115 80,115)", "BrushStyle(clear)", "TextOut(89,86,ab)",
      "TextOut(86,100,cde)"}},
    {OTERMINAL,
     {"Polygon(98,85 102,85 102,115 98,115)", "Polygon(85,85 115,85 115,102 85,102)",
      "Polygon(92,110 108,110 115,115 85,115)", "BrushStyle(clear)", "TextOut(94,80,ab)",
      "TextOut(91,94,cde)"}},
    {OCONTROLLER,
     mais({"Polygon(80,115 120,115 120,85 80,85)", "Line(80,90,120,90)", "Line(80,110,120,110)",
           "Line(85,85,85,90)", "Line(90,85,90,90)", "Line(95,85,95,90)", "Line(100,85,100,90)",
           "Line(105,85,105,90)", "Line(110,85,110,90)", "Line(115,85,115,90)",
           "Line(85,115,85,110)", "Line(90,115,90,110)", "Line(95,115,95,110)",
           "Line(100,115,100,110)", "Line(105,115,105,110)", "Line(110,115,110,110)",
           "Line(115,115,115,110)"},
          Padrao)},
    {OKorvProcess, mais({"Polygon(85,120 115,120 115,80 85,80)",
                         "Polygon(90,85 110,85 110,95 90,95)"},
                        Inferior)},
    {OSENSORAMPLIFIER, mais({"Polygon(80,115 120,115 120,85 80,85)",
                             "Polygon(90,90 110,100 90,110 90,110)"},
                            Inferior)},
    {OVIBRATIONSENSOR,
     mais({"Polygon(90,110 110,110 110,90 90,90)", "Line(96,98,100,94)", "Line(96,100,100,96)",
           "Line(100,94,104,98)", "Line(100,96,104,100)", "Line(96,102,100,106)",
           "Line(96,100,100,104)", "Line(100,106,104,102)", "Line(100,104,104,100)"},
          Inferior)},
    {OENERGYSENSOR, mais({"Polygon(90,110 110,110 110,90 90,90)", "Line(96,100,100,92)",
                          "Line(96,100,104,100)", "Line(100,108,104,100)"},
                         Inferior)},
    {OMACHINE, mais({"Polygon(80,100 120,100 120,120 80,120)", "Polygon(80,80 90,80 90,100 80,100)",
                     "Ellipse(90,100,100,110)", "Ellipse(110,100,100,110)",
                     "Line(95,105,105,105)"},
                    Inferior)},
    {OMILLER, mais({"Arc(80,80,105,120,720,3600)", "Polygon(90,110 110,110 120,120 80,120)",
                    "Line(90,110,90,90)", "Line(110,110,110,90)", "Line(90,95,110,95)",
                    "Line(100,100,100,105)", "Polygon(95,85 105,85 105,100 95,100)"},
                   Padrao)},
    {ORUNNINGMACHINE,
     mais({"Polygon(100,90 110,90 110,100 100,100)", "Ellipse(80,100,90,110)",
           "Ellipse(110,100,120,110)", "Line(85,100,115,100)", "Line(85,110,115,110)",
           "Line(85,105,85,120)", "Line(115,105,115,120)"},
          Padrao)},
    {OBOILER, mais({"Polygon(90,110 90,90 91,86 93,83 96,81 100,80 100,80 104,81 107,83 109,86 "
                    "110,90 110,110 109,114 107,117 104,119 100,120 100,120 96,119 93,117 "
                    "91,114)",
                    "Ellipse(95,85,105,95)", "Line(90,100,90,120)", "Line(110,100,110,120)",
                    "Line(100,90,102,88)"},
                   Padrao)},
    {OWORKBENCH, mais({"Polygon(100,80 120,80 120,120 100,120)", "Ellipse(85,95,95,105)",
                       "Line(90,95,100,90)", "Line(100,90,110,95)", "Line(90,105,100,110)",
                       "Line(100,110,110,105)"},
                      Inferior)},

    // Kinds that only set the canvas up.
    {ONULO, {}},
    {OPAGES, {}},
    {OPAGE, {}},
    {OCLIENTE, {}},
    {OLINE, {}},
    {OLINK, {}},
    {OKorvLink, {}},
    {TObjeto(13), {}},
    {TObjeto(32), {}},
    {TObjeto(39), {}},
    {TObjeto(44), {}},
    {TObjeto(59), {}},
    {TObjeto(73), {}},
};

TEST(SymbolTable, EveryKindIssuesExactlyItsSequence) {
    for (const Caso& c : casos) {
        // A mismatch does not end the loop, so each failure carries the number of its kind and one
        // run can report several broken symbols.
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.kind)));
        // Whole lists are compared, so a missing, extra or reordered call fails as surely as a
        // wrong coordinate.
        EXPECT_EQ(desenha(objeto(c.kind)), c.esperado);
    }
}

// Checks the number of points passed, not the number of distinct corners, so padding counts. The
// transmission symbol has six corners and passes with 7 because (80,100) is doubled. Kinds without
// a polygon pass with nothing to check.
TEST(SymbolTable, PolygonsPassFourSevenOrTwentyPoints) {
    for (const Caso& c : casos) {
        // A new canvas for each kind keeps the polygons of earlier rows from being counted again
        // under the wrong kind number.
        RecordingCanvas tela;
        // The renderer is called directly because the point arrays are needed here, not their text
        // form. The page argument 1 has to match the object's page, or nothing would be recorded
        // and the check would pass without testing anything.
        FnDesenhaObjeto(objeto(c.kind), tela, 0, 0, 1, 20, false, 1, 2);
        for (const CanvasCall& k : tela.calls)
            if (k.op == CanvasCall::Op::Polygon) {
                const auto n = k.points.size();
                EXPECT_TRUE(n == 4 || n == 7 || n == 20)
                    << "kind " << static_cast<int>(c.kind) << ": " << n << " points";
            }
    }
}

}  // namespace
}  // namespace korvanta::teste
