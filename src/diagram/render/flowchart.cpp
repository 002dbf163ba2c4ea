// Flowchart symbols, kinds 14 to 31.
#include "symbol.h"

namespace korvanta::simbolos {

namespace {

// One full sine period from right to left along the document's bottom edge.
constexpr long double Onda[15] = {
    Seno[0],
    Seno[1],
    Seno[2],
    0.9999999999999999993L,
    0.9238795319348203825L,
    0.70710677990834236445L,
    0.38268343041669166196L,
    -0.0000000024102067614395657178L,
    -0.38268343487017305343L,
    -0.70710678331688945253L,
    -0.92387953377951277076L,
    -0.99999999999999999344L,
    -0.9238795310124741802L,
    -0.70710677820406881436L,
    -0.3826834281899509629L,
};

// Three texts centred on X above and below the centre line, one to the left
// of the left vertex, one from the right vertex, one below the bottom vertex.
// All five are always issued, empty ones included.
void legendaDecisao(const Simbolo& s) {
    Canvas& t = s.tela;
    const TDadoObjeto& o = s.obj;
    const std::int32_t X = s.X, Y = s.Y, G = s.G;
    t.SetBrushStyle(TBrushStyle::bsClear);
    t.TextOut(s.cx(o.Texto1), Y - s.r(0.25L), o.Texto1);
    t.TextOut(s.cx(o.Texto2), Y, o.Texto2);
    t.TextOut(X - G - s.tw(o.Texto3), Y - s.th(), o.Texto3);
    t.TextOut(X + G, Y - s.th(), o.Texto4);
    t.TextOut(X + s.tw("?"), Y + s.r(0.75L), o.Texto5);
}

// Flat left end, round right end: points 0 to 10 of the database and delay
// outlines (corner scale 0.5).
void extremoDireitoRedondo(const Simbolo& s, Contorno& p) {
    const std::int32_t X = s.X, Y = s.Y, G = s.G, r5 = s.r(0.5L);
    p[0] = {X - G, Y - r5};
    p[1] = {X + r5, Y - r5};
    for (int i = 0; i < 3; ++i)
        p[2 + i] = {X + r5 + s.q(Seno[i], 0.5L), Y - r5 + s.q(Verseno[i], 0.5L)};
    p[5] = p[6] = {X + G, Y};
    for (int i = 0; i < 3; ++i)
        p[7 + i] = {X + G - s.q(Verseno[i], 0.5L), Y + s.q(Seno[i], 0.5L)};
    p[10] = {X + r5, Y + r5};
}

}  // namespace

void desenhaFluxograma(const Simbolo& s) {
    Canvas& t = s.tela;
    const TDadoObjeto& o = s.obj;
    const std::int32_t X = s.X, Y = s.Y, G = s.G;
    const std::int32_t r25 = s.r(0.25L), r5 = s.r(0.5L), r75 = s.r(0.75L);
    std::array<Point, 4> Quadrilatero;
    std::array<Point, 7> Formas;
    Contorno RoundedRect;

    switch (o.Objeto) {
    case OCONNECTION:
        // A filled dot with no caption; the brush stays solid.
        t.Ellipse(X - r25, Y - r25, X + r25, Y + r25);
        return;
    case OEVENT:
        t.Polygon(contornoArredondado(s, s.r(0.6L), G, r75, s.r(0.35L), 0.4L));
        break;
    case OTERMINATOR:
        t.Polygon(contornoArredondado(s, r5, G, r5, 0, 0.5L));
        break;
    case OCIRCLE:
        t.Ellipse(X - G, Y - G, X + G, Y + G);
        break;
    case OELLIPSE:
        t.Ellipse(X - G, Y - r5, X + G, Y + r5);
        break;
    case OSIMPLE:
    case OCOMPLEX:
        Quadrilatero = {{{X - G, Y + r75}, {X + G, Y + r75}, {X + G, Y - r75}, {X - G, Y - r75}}};
        t.Polygon(Quadrilatero);
        if (o.Objeto == OCOMPLEX) {
            const std::int32_t r8 = s.r(0.8L);
            t.Line(X - r8, Y - r75, X - r8, Y + r75);
            t.Line(X + r8, Y - r75, X + r8, Y + r75);
        }
        break;
    case ODECISION:
        Quadrilatero = {{{X, Y + r75}, {X - G, Y}, {X, Y - r75}, {X + G, Y}}};
        t.Polygon(Quadrilatero);
        legendaDecisao(s);
        return;
    case OINOUT:
        Quadrilatero = {{{X - G, Y + r5}, {X + r5, Y + r5}, {X + G, Y - r5}, {X - r5, Y - r5}}};
        t.Polygon(Quadrilatero);
        break;
    case OMANUALIN:
        Quadrilatero = {{{X - G, Y + r5}, {X + G, Y + r5}, {X + G, Y - r75}, {X - G, Y - r25}}};
        t.Polygon(Quadrilatero);
        break;
    case ODISPLAY:
        RoundedRect = contornoArredondado(s, r5, G, r5, 0, 0.5L);
        for (int i = 12; i < 20; ++i) RoundedRect[i] = {X - G, Y};
        t.Polygon(RoundedRect);
        break;
    case ODATABASE:
        // The left end follows a half-circle centred on (X − G, Y), so it
        // bulges into the symbol.
        extremoDireitoRedondo(s, RoundedRect);
        RoundedRect[11] = {X - G, Y + r5};
        for (int i = 0; i < 3; ++i)
            RoundedRect[12 + i] = {X - G + s.q(Seno[i], 0.5L), Y + r5 - s.q(Verseno[i], 0.5L)};
        RoundedRect[15] = RoundedRect[16] = {X - r5, Y};
        for (int i = 0; i < 3; ++i)
            RoundedRect[17 + i] = {X - r5 - s.q(Verseno[i], 0.5L), Y - s.q(Seno[i], 0.5L)};
        t.Polygon(RoundedRect);
        break;
    case ODELAY:
        extremoDireitoRedondo(s, RoundedRect);
        for (int i = 11; i < 20; ++i) RoundedRect[i] = {X - G, Y + r5};
        t.Polygon(RoundedRect);
        break;
    case ODOCUMENT:
        RoundedRect[0] = {X - G, Y - r5};
        RoundedRect[1] = {X + G, Y - r5};
        RoundedRect[2] = {X + G, Y + r5};
        for (int j = 1; j <= 15; ++j)
            RoundedRect[2 + j] = {X + G - FnArredonda((j * G) * 0.125L),
                                  Y + r5 - FnArredonda((G * Onda[j - 1]) * 0.15L)};
        RoundedRect[18] = RoundedRect[19] = {X - G, Y + r5};
        t.Polygon(RoundedRect);
        break;
    case OCARD:
        Formas = {{{X - r5, Y - r75}, {X + G, Y - r75}, {X + G, Y + r75}, {X - G, Y + r75},
                   {X - G, Y - r25}, {X - G, Y - r25}, {X - G, Y - r25}}};
        t.Polygon(Formas);
        break;
    case OTRANSMISSION:
        Formas = {{{X - r5, Y - r5}, {X + r5, Y - r5}, {X + G, Y}, {X + r5, Y + r5},
                   {X - r5, Y + r5}, {X - G, Y}, {X - G, Y}}};
        t.Polygon(Formas);
        break;
    case OREFERENCE:
        Formas = {{{X - G, Y - r5}, {X + r5, Y - r5}, {X + r5, Y - r75}, {X + G, Y},
                   {X + r5, Y + r75}, {X + r5, Y + r5}, {X - G, Y + r5}}};
        t.Polygon(Formas);
        break;
    case OTEXT:
        // Only the first caption, its bottom on Y; the brush stays solid, so
        // the text cell is painted in the fill colour.
        t.TextOut(s.cx(o.Texto1), Y - s.th(), o.Texto1);
        return;
    default:
        return;
    }
    legendaPadrao(s);
}

}  // namespace korvanta::simbolos
