// Industrial and computing pictograms, kinds 60 to 72. The factors 1.34, 1.5,
// 1.75, 2.5 and 3.5 are divisors of G; all others multiply it.
#include "symbol.h"

namespace korvanta::simbolos {

// Puts the pair of captions around a line a quarter of G below the centre, and issues both even
// when empty. With G = 40 and text 16 high, Texto1 starts at Y - 6 and ends at Y + 10, where
// Texto2 begins.
void legendaInferior(const Simbolo& s) {
    Canvas& t = s.tela;
    const TDadoObjeto& o = s.obj;
    const std::int32_t r25 = s.r(0.25L);
    // The clear brush lets the shape show behind the letters. It is not set back, so filled shapes
    // have to be drawn before the captions.
    t.SetBrushStyle(TBrushStyle::bsClear);
    t.TextOut(s.cx(o.Texto1), s.Y - s.th() + r25, o.Texto1);
    t.TextOut(s.cx(o.Texto2), s.Y + r25, o.Texto2);
}

namespace {

using Quad = std::array<Point, 4>;

// Both captions always drawn, centred on X − r(0.25).
void legendaDeslocada(const Simbolo& s) {
    Canvas& t = s.tela;
    const TDadoObjeto& o = s.obj;
    const std::int32_t r25 = s.r(0.25L);
    t.SetBrushStyle(TBrushStyle::bsClear);
    // The shift centres the text on the server's screen, which runs from X - G to X + r(0.5): with
    // G = 40 that is X - 40 to X + 20, with its middle at X - 10.
    t.TextOut(s.cx(o.Texto1) - r25, s.Y - s.th(), o.Texto1);
    t.TextOut(s.cx(o.Texto2) - r25, s.Y, o.Texto2);
}

// Both captions always drawn, raised by G / 3.5.
void legendaElevada(const Simbolo& s) {
    Canvas& t = s.tela;
    const TDadoObjeto& o = s.obj;
    // Brings the captions near the middle of the terminal's screen, which reaches further above Y
    // than below it.
    const std::int32_t d35 = s.d(3.5L);
    t.SetBrushStyle(TBrushStyle::bsClear);
    t.TextOut(s.cx(o.Texto1), s.Y - s.th() - d35, o.Texto1);
    t.TextOut(s.cx(o.Texto2), s.Y - d35, o.Texto2);
}

// Both sensor cases call this first, because its fill would cover the lines of their marks.
void quadradoSensor(const Simbolo& s) {
    const std::int32_t X = s.X, Y = s.Y, r5 = s.r(0.5L);
    s.tela.Polygon(Quad{{{X - r5, Y + r5}, {X + r5, Y + r5}, {X + r5, Y - r5}, {X - r5, Y - r5}}});
}

// Closed outline with straight sides and a half-circle of radius r(0.5) at each end, starting at
// the lower left and going up, over the top and back along the bottom.
void caldeira(const Simbolo& s) {
    const std::int32_t X = s.X, Y = s.Y, G = s.G, r5 = s.r(0.5L);
    Contorno p;
    p[0] = {X - r5, Y + r5};
    p[1] = {X - r5, Y - r5};
    // The tips at top and bottom each fill two slots, since the outline has twenty points and this
    // shape needs eighteen. Polygon accepts repeated points.
    p[5] = p[6] = {X, Y - G};
    p[10] = {X + r5, Y - r5};
    p[11] = {X + r5, Y + r5};
    p[15] = p[16] = {X, Y + G};
    // Each pass sets the matching point of all four quarter arcs. Neighbouring arcs swap the roles
    // of qs and qc, which keeps the halves mirror images.
    for (int i = 0; i < 3; ++i) {
        const std::int32_t qs = s.q(Seno[i], 0.5L), qc = s.q(Verseno[i], 0.5L);
        p[2 + i] = {X - r5 + qc, Y - r5 - qs};
        p[7 + i] = {X + qs, Y - G + qc};
        p[12 + i] = {X + r5 - qc, Y + r5 + qs};
        p[17 + i] = {X - qs, Y + G - qc};
    }
    s.tela.Polygon(p);
}

}  // namespace

// Within a case the order of calls matters, as a later fill hides what lies under it. An unknown
// kind returns before the captions, so nothing at all is drawn.
void desenhaIndustrial(const Simbolo& s) {
    Canvas& t = s.tela;
    const std::int32_t X = s.X, Y = s.Y, G = s.G;
    const std::int32_t r125 = s.r(0.125L), r2 = s.r(0.2L), r25 = s.r(0.25L), r5 = s.r(0.5L),
                       r75 = s.r(0.75L);
    // Close to r75 but not interchangeable with it: G = 200 gives about 149 here and 150 there.
    const std::int32_t d134 = s.d(1.34L), d25 = s.d(2.5L);
    enum { Padrao, Inferior, Deslocada, Elevada } legenda = Padrao;

    switch (s.obj.Objeto) {
    case OCOMPUTER:
        t.Polygon(Quad{{{X - d134, Y - r5}, {X + d134, Y - r5}, {X + d134, Y + r5}, {X - d134, Y + r5}}});
        t.Polygon(Quad{{{X - d25, Y + r5}, {X + d25, Y + r5}, {X + d134, Y + d134}, {X - d134, Y + d134}}});
        break;
    case OSERVER: {
        const std::int32_t d15 = s.d(1.5L);
        // Drawn first, so that the screen covers its strip between X + r25 and X + r5.
        t.Polygon(Quad{{{X + r25, Y - G}, {X + G, Y - G}, {X + G, Y + d15}, {X + r25, Y + d15}}});
        t.Polygon(Quad{{{X - G, Y - r5}, {X + r5, Y - r5}, {X + r5, Y + r5}, {X - G, Y + r5}}});
        t.Polygon(Quad{{{X - s.d(1.75L), Y + r5}, {X + r125, Y + r5}, {X + r5, Y + d134}, {X - G, Y + d134}}});
        legenda = Deslocada;
        break;
    }
    case OTERMINAL:
        // The stem spans the full height, but the screen and the base then cover its ends. With G
        // = 40 only the part from Y + 5 to Y + 20 stays visible.
        t.Polygon(Quad{{{X - r125, Y - d134}, {X + r125, Y - d134}, {X + r125, Y + d134}, {X - r125, Y + d134}}});
        t.Polygon(Quad{{{X - d134, Y - d134}, {X + d134, Y - d134}, {X + d134, Y + r125}, {X - d134, Y + r125}}});
        t.Polygon(Quad{{{X - d25, Y + r5}, {X + d25, Y + r5}, {X + d134, Y + d134}, {X - d134, Y + d134}}});
        legenda = Elevada;
        break;
    case OCONTROLLER: {
        t.Polygon(Quad{{{X - G, Y + r75}, {X + G, Y + r75}, {X + G, Y - r75}, {X - G, Y - r75}}});
        t.Line(X - G, Y - r5, X + G, Y - r5);
        t.Line(X - G, Y + r5, X + G, Y + r5);
        const std::int32_t terminais[7] = {X - d134, X - r5, X - r25, X, X + r25, X + r5, X + d134};
        for (std::int32_t x : terminais) t.Line(x, Y - r75, x, Y - r5);
        for (std::int32_t x : terminais) t.Line(x, Y + r75, x, Y + r5);
        break;
    }
    case OKorvProcess:
        t.Polygon(Quad{{{X - d134, Y + G}, {X + d134, Y + G}, {X + d134, Y - G}, {X - d134, Y - G}}});
        t.Polygon(Quad{{{X - r5, Y - d134}, {X + r5, Y - d134}, {X + r5, Y - r25}, {X - r5, Y - r25}}});
        legenda = Inferior;
        break;
    case OSENSORAMPLIFIER:
        t.Polygon(Quad{{{X - G, Y + d134}, {X + G, Y + d134}, {X + G, Y - d134}, {X - G, Y - d134}}});
        // A triangle: the last corner is repeated to fill the four points of a Quad.
        t.Polygon(Quad{{{X - r5, Y - r5}, {X + r5, Y}, {X - r5, Y + r5}, {X - r5, Y + r5}}});
        legenda = Inferior;
        break;
    case OVIBRATIONSENSOR: {
        quadradoSensor(s);
        const std::int32_t r1 = s.r(0.1L), r3 = s.r(0.3L);
        // The lines through (X ± r2, Y) close into a diamond; the others repeat its upper and
        // lower halves, moved outwards by r(0.1).
        t.Line(X - r2, Y - r1, X, Y - r3);
        t.Line(X - r2, Y, X, Y - r2);
        t.Line(X, Y - r3, X + r2, Y - r1);
        t.Line(X, Y - r2, X + r2, Y);
        t.Line(X - r2, Y + r1, X, Y + r3);
        t.Line(X - r2, Y, X, Y + r2);
        t.Line(X, Y + r3, X + r2, Y + r1);
        t.Line(X, Y + r2, X + r2, Y);
        legenda = Inferior;
        break;
    }
    case OENERGYSENSOR: {
        quadradoSensor(s);
        const std::int32_t r4 = s.r(0.4L);
        // Together the three lines form one zigzag from (X, Y - r4) to the left, across to the
        // right and down to (X, Y + r4).
        t.Line(X - r2, Y, X, Y - r4);
        t.Line(X - r2, Y, X + r2, Y);
        t.Line(X, Y + r4, X + r2, Y);
        legenda = Inferior;
        break;
    }
    case OMACHINE:
        t.Polygon(Quad{{{X - G, Y}, {X + G, Y}, {X + G, Y + G}, {X - G, Y + G}}});
        t.Polygon(Quad{{{X - G, Y - G}, {X - r5, Y - G}, {X - r5, Y}, {X - G, Y}}});
        t.Ellipse(X - r5, Y, X, Y + r5);
        // The right circle's corners are given right before left.
        t.Ellipse(X + r5, Y, X, Y + r5);
        // Joins the centres of the two circles.
        t.Line(X - r25, Y + r25, X + r25, Y + r25);
        legenda = Inferior;
        break;
    case OMILLER:
        // From 45° counter-clockwise over the top and down the left to 270°.
        t.Arc(X - G, Y - G, X + r25, Y + G, 720, 3600);
        t.Polygon(Quad{{{X - r5, Y + r5}, {X + r5, Y + r5}, {X + G, Y + G}, {X - G, Y + G}}});
        t.Line(X - r5, Y + r5, X - r5, Y - r5);
        t.Line(X + r5, Y + r5, X + r5, Y - r5);
        t.Line(X - r5, Y - r25, X + r5, Y - r25);
        t.Line(X, Y, X, Y + r25);
        // Comes after the cross line at Y - r25 and hides its middle, leaving a stub on each side.
        t.Polygon(Quad{{{X - r25, Y - r75}, {X + r25, Y - r75}, {X + r25, Y}, {X - r25, Y}}});
        break;
    case ORUNNINGMACHINE:
        t.Polygon(Quad{{{X, Y - r5}, {X + r5, Y - r5}, {X + r5, Y}, {X, Y}}});
        t.Ellipse(X - G, Y, X - r5, Y + r5);
        t.Ellipse(X + r5, Y, X + G, Y + r5);
        // This line and the next touch the two wheels at top and bottom, above and below their
        // centres at X ± r75.
        t.Line(X - r75, Y, X + r75, Y);
        t.Line(X - r75, Y + r5, X + r75, Y + r5);
        t.Line(X - r75, Y + r25, X - r75, Y + G);
        t.Line(X + r75, Y + r25, X + r75, Y + G);
        break;
    case OBOILER:
        caldeira(s);
        t.Ellipse(X - r25, Y - r75, X + r25, Y - r25);
        // The legs follow the vessel's straight sides, then go on down to the level of its lower
        // tip.
        t.Line(X - r5, Y, X - r5, Y + G);
        t.Line(X + r5, Y, X + r5, Y + G);
        t.Line(X, Y - r5, X + r125, Y - s.r(0.625L));
        break;
    case OWORKBENCH:
        t.Polygon(Quad{{{X, Y - G}, {X + G, Y - G}, {X + G, Y + G}, {X, Y + G}}});
        t.Ellipse(X - r75, Y - r25, X - r25, Y + r25);
        // Each pair of lines runs from the circle to the panel's left edge and on into the panel,
        // whose fill would hide the second half if it came later.
        t.Line(X - r5, Y - r25, X, Y - r5);
        t.Line(X, Y - r5, X + r5, Y - r25);
        t.Line(X - r5, Y + r25, X, Y + r5);
        t.Line(X, Y + r5, X + r5, Y + r25);
        legenda = Inferior;
        break;
    default:
        return;
    }

    // Cases that leave legenda alone, such as OCOMPUTER and OBOILER, get the standard captions.
    switch (legenda) {
    case Padrao: legendaPadrao(s); break;
    case Inferior: legendaInferior(s); break;
    case Deslocada: legendaDeslocada(s); break;
    case Elevada: legendaElevada(s); break;
    }
}

}  // namespace korvanta::simbolos
