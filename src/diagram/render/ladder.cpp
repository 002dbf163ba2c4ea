// Ladder contacts and coils, kinds 40 to 43. The bracket shapes come from
// erasing: a filled outline, then a narrower outline in the fill colour drawn
// over it wipes the middle of its top and bottom edges. The leads come after
// and are never erased.
#include "symbol.h"

namespace korvanta::simbolos {

void legendaLadder(const Simbolo& s) {
    Canvas& t = s.tela;
    const TDadoObjeto& o = s.obj;
    const std::int32_t Y = s.Y, r25 = s.r(0.25L);
    t.SetBrushStyle(TBrushStyle::bsClear);
    t.TextOut(s.cx(o.Texto1), Y - r25 - s.th(), o.Texto1);
    t.TextOut(s.cx(o.Texto3), Y - s.th(), o.Texto3);
    t.TextOut(s.cx(o.Texto4), Y, o.Texto4);
    t.TextOut(s.cx(o.Texto2), Y + r25, o.Texto2);
}

namespace {

std::array<Point, 4> retangulo(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                               std::int32_t y2) {
    return {{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}};
}

}  // namespace

void desenhaLadder(const Simbolo& s) {
    Canvas& t = s.tela;
    const TDadoObjeto& o = s.obj;
    const std::int32_t X = s.X, Y = s.Y, G = s.G;
    const std::int32_t r25 = s.r(0.25L), r5 = s.r(0.5L);
    const bool contato = o.Objeto == OCONTACTNA || o.Objeto == OCONTACTNF;

    if (contato) {
        t.Polygon(retangulo(X - r5, Y - r25, X + r5, Y + r25));
        t.SetPenColor(o.FillColor);
        const std::int32_t e = s.d(2.5L);
        t.Polygon(retangulo(X - e, Y - r25, X + e, Y + r25));
    } else {
        t.Polygon(contornoArredondado(s, r25, r5, r25, 0, 0.25L));
        t.SetPenColor(o.FillColor);
        t.Polygon(retangulo(X - r25, Y - r25, X + r25, Y + r25));
    }
    t.SetPenColor(o.LineColor);
    t.Line(X - G, Y, X - r5, Y);
    t.Line(X + r5, Y, X + G, Y);
    if (o.Objeto == OCONTACTNF || o.Objeto == OCOILNF)
        t.Line(X - s.d(5.0L), Y + s.d(3.0L), X + s.d(5.0L), Y - s.d(3.0L));
    legendaLadder(s);
}

}  // namespace korvanta::simbolos
