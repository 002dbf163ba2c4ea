/*
 * Holds the drawings of the extended symbol kinds as compile-time data and answers lookups on
 * them. Small constexpr builders turn coordinates into steps, the steps form one array per symbol,
 * and each row of `Catalogo` points at its array through a span. Coordinates are relative to the
 * symbol's centre with y growing downward, so negative y is up. Steps are meant to run in order,
 * because pen and brush steps change how later ones look and filled shapes cover earlier ones.
 * `mede` derives a symbol's reach from the same steps, and letters inside symbols refer to stroke
 * arrays found through `FnTracosLetra`.
 */
#include "catalogo.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace korvanta {

namespace {

using L = long double;

// Takes x, y pairs, so eight numbers give n = 4. The step has room for 14 numbers, that is seven
// points; a longer list indexes past the array, which the compiler rejects in a constant.
constexpr TPasso poligono(std::initializer_list<L> xy) {
    TPasso p{TTraco::Poligono};
    p.n = static_cast<std::uint8_t>(xy.size() / 2);
    std::size_t i = 0;
    for (L v : xy) p.v[i++] = v;
    return p;
}
// A rectangle is a four-point polygon, clockwise from the top left, and is therefore filled as
// well as outlined: it hides what was drawn beneath it.
constexpr TPasso retangulo(L l, L t, L r, L b) { return poligono({l, t, r, t, r, b, l, b}); }
constexpr TPasso linha(L x1, L y1, L x2, L y2) { return {TTraco::Linha, 0, {x1, y1, x2, y2}}; }
constexpr TPasso elipse(L l, L t, L r, L b) { return {TTraco::Elipse, 0, {l, t, r, b}}; }
constexpr TPasso circulo(L cx, L cy, L raio) { return elipse(cx - raio, cy - raio, cx + raio, cy + raio); }
// Angles in degrees, counter-clockwise from three o'clock.
constexpr TPasso arco(L l, L t, L r, L b, int inicio, int varredura) {
    // Steps keep angles in sixteenths of a degree, so a half turn of 180 is stored as 2880. A
    // negative sweep runs clockwise.
    return {TTraco::Arco, 0, {l, t, r, b}, inicio * 16, varredura * 16};
}
constexpr TPasso contorno(L a, L W, L H, L b, L k) { return {TTraco::Contorno, 0, {a, W, H, b, k}}; }
// The two zeros fill the arc angles, which come before the character in the struct. The step
// stores only the character and its box; the strokes come from `FnTracosLetra`.
constexpr TPasso letra(char c, L l, L t, L r, L b) { return {TTraco::Letra, 0, {l, t, r, b}, 0, 0, c}; }
// These four carry no coordinates. Each stays in force for the steps after it, so a drawing that
// switches pen or brush has to switch back before a step that needs the usual colour.
constexpr TPasso CanetaFundo{TTraco::CanetaFundo};
constexpr TPasso CanetaLinha{TTraco::CanetaLinha};
constexpr TPasso PincelLinha{TTraco::PincelLinha};
constexpr TPasso PincelFundo{TTraco::PincelFundo};

// --- Letters, in a unit box ----------------------------------------------

constexpr TPasso LetraT[] = {linha(0, 0, 1, 0), linha(0.5L, 0, 0.5L, 1)};
constexpr TPasso LetraO[] = {arco(0, 0, 1, 1, 0, 360)};
constexpr TPasso LetraN[] = {linha(0, 1, 0, 0), linha(0, 0, 1, 1), linha(1, 1, 1, 0)};
constexpr TPasso LetraF[] = {linha(0, 1, 0, 0), linha(0, 0, 1, 0), linha(0, 0.5L, 0.75L, 0.5L)};
// From 45° over 270° the arc ends at 315°, leaving a quarter open on the right.
constexpr TPasso LetraC[] = {arco(0, 0, 1, 1, 45, 270)};
// The legs stop at half height, where the lower half of the ellipse, from 180° through the bottom
// to 360°, takes over.
constexpr TPasso LetraU[] = {linha(0, 0, 0, 0.5L), linha(1, 0, 1, 0.5L), arco(0, 0, 1, 1, 180, 180)};
// The arc runs from the bottom (270°) through the right side to the top; its ends lie at x = 0.5,
// which is why the two flat strokes stop there.
constexpr TPasso LetraD[] = {linha(0, 0, 0, 1), linha(0, 0, 0.5L, 0), linha(0, 1, 0.5L, 1),
                             arco(0, 0, 1, 1, 270, 180)};
constexpr TPasso LetraP[] = {linha(0, 1, 0, 0), linha(0, 0, 0.5L, 0), linha(0, 0.5L, 0.5L, 0.5L),
                             arco(0, 0, 1, 0.5L, 270, 180)};
constexpr TPasso LetraR[] = {linha(0, 1, 0, 0), linha(0, 0, 0.5L, 0), linha(0, 0.5L, 0.5L, 0.5L),
                             arco(0, 0, 1, 0.5L, 270, 180), linha(0.5L, 0.5L, 1, 1)};
// Both bowls meet at (0.5, 0.5): the upper arc ends there at 270°, and the lower one starts there
// at 90° and sweeps clockwise, as its negative sweep says, to make the opposite curve.
constexpr TPasso LetraS[] = {arco(0, 0, 1, 0.5L, 20, 250), arco(0, 0.5L, 1, 1, 90, -250)};
constexpr TPasso LetraM[] = {linha(0, 1, 0, 0), linha(0, 0, 0.5L, 0.6L), linha(0.5L, 0.6L, 1, 0),
                             linha(1, 0, 1, 1)};
constexpr TPasso LetraV[] = {linha(0, 0, 0.5L, 1), linha(0.5L, 1, 1, 0)};

// --- Installation plans --------------------------------------------------
// Switches: a small circle and a lever slanting up to the right, ending in a
// short stroke across it.

constexpr TPasso Tomada[] = {arco(-0.5L, 0, 0.5L, 1, 0, 180), linha(-0.5L, 0.5L, 0.5L, 0.5L),
                             linha(0, 0, 0, -0.5L)};
// The leads start on the arc: with centre (0, 0.5) and radius 0.5, x = 0.2 gives y = 0.5 - √0.21,
// about 0.04.
constexpr TPasso TomadaDupla[] = {arco(-0.5L, 0, 0.5L, 1, 0, 180), linha(-0.5L, 0.5L, 0.5L, 0.5L),
                                  linha(-0.2L, 0.04L, -0.2L, -0.5L), linha(0.2L, 0.04L, 0.2L, -0.5L)};
constexpr TPasso TomadaTerra[] = {arco(-0.5L, 0, 0.5L, 1, 0, 180), linha(-0.5L, 0.5L, 0.5L, 0.5L),
                                  linha(0, 0, 0, -0.5L), linha(-0.5L, 0, 0.5L, 0)};
// The switch lever leaves the arc at 45°: (0.35, 0.15) is 0.35 off the arc's centre on both axes,
// about 0.495 away against a radius of 0.5.
constexpr TPasso TomadaInterruptor[] = {arco(-0.5L, 0, 0.5L, 1, 0, 180), linha(-0.5L, 0.5L, 0.5L, 0.5L),
                                        linha(0, 0, 0, -0.5L), linha(0.35L, 0.15L, 0.75L, -0.25L),
                                        linha(0.75L, -0.25L, 0.9L, -0.1L)};
// The lever starts at the circle's rim: (-0.11, 0.11) is 0.14 from the centre on both axes, and
// 0.14 × √2 is about 0.2, the radius. Moving the circle means moving the lever too.
constexpr TPasso InterruptorSimples[] = {circulo(-0.25L, 0.25L, 0.2L), linha(-0.11L, 0.11L, 0.45L, -0.45L),
                                         linha(0.45L, -0.45L, 0.65L, -0.25L)};
// The second lever is the first with both signs turned, so the symbol looks the same after half a
// turn.
constexpr TPasso InterruptorParalelo[] = {circulo(0, 0, 0.2L),
                                          linha(0.14L, -0.14L, 0.6L, -0.6L), linha(0.6L, -0.6L, 0.8L, -0.4L),
                                          linha(-0.14L, 0.14L, -0.6L, 0.6L), linha(-0.6L, 0.6L, -0.8L, 0.4L)};
// Four levers whose strokes all point outward, left or right.
constexpr TPasso InterruptorIntermediario[] = {
    circulo(0, 0, 0.2L),
    linha(0.14L, -0.14L, 0.6L, -0.6L), linha(0.6L, -0.6L, 0.8L, -0.4L),
    linha(-0.14L, 0.14L, -0.6L, 0.6L), linha(-0.6L, 0.6L, -0.8L, 0.4L),
    linha(-0.14L, -0.14L, -0.6L, -0.6L), linha(-0.6L, -0.6L, -0.8L, -0.4L),
    linha(0.14L, 0.14L, 0.6L, 0.6L), linha(0.6L, 0.6L, 0.8L, 0.4L)};
// The triangle repeats its last corner to make four points, since polygons are passed with four or
// seven. The brush is set to the line colour just for it and then restored.
constexpr TPasso Dimmer[] = {circulo(-0.25L, 0.25L, 0.2L), linha(-0.11L, 0.11L, 0.45L, -0.45L),
                             linha(0.45L, -0.45L, 0.65L, -0.25L), PincelLinha,
                             poligono({0.05L, 0.6L, 0.65L, 0.6L, 0.65L, 0.25L, 0.65L, 0.25L}), PincelFundo};
// The outer circle is filled too, so it has to come first; drawn later it would cover the dot.
constexpr TPasso Pulsador[] = {circulo(0, 0, 0.45L), PincelLinha, circulo(0, 0, 0.15L), PincelFundo};
constexpr TPasso InterruptorCordao[] = {circulo(-0.25L, 0.25L, 0.2L), linha(-0.11L, 0.11L, 0.45L, -0.45L),
                                        linha(0.45L, -0.45L, 0.65L, -0.25L), linha(-0.25L, 0.45L, -0.25L, 0.9L),
                                        linha(-0.37L, 0.75L, -0.25L, 0.9L), linha(-0.13L, 0.75L, -0.25L, 0.9L)};
constexpr TPasso CaixaPassagem[] = {circulo(0, 0, 0.35L), linha(-0.8L, 0, -0.35L, 0), linha(0.35L, 0, 0.8L, 0),
                                    linha(0, -0.8L, 0, -0.35L), linha(0, 0.35L, 0, 0.8L)};
// Repeating the last corner makes a triangle of four points, which fills the half below the
// diagonal from bottom left to top right.
constexpr TPasso Quadro[] = {retangulo(-0.9L, -0.45L, 0.9L, 0.45L), PincelLinha,
                             poligono({-0.9L, 0.45L, 0.9L, -0.45L, 0.9L, 0.45L, 0.9L, 0.45L}), PincelFundo};
constexpr TPasso Medidor[] = {retangulo(-0.75L, -0.5L, 0.75L, 0.5L), linha(-0.75L, -0.2L, 0.75L, -0.2L)};
constexpr TPasso Terra[] = {linha(0, -0.8L, 0, 0.1L), linha(-0.6L, 0.1L, 0.6L, 0.1L),
                            linha(-0.4L, 0.35L, 0.4L, 0.35L), linha(-0.2L, 0.6L, 0.2L, 0.6L)};
constexpr TPasso Campainha[] = {arco(-0.6L, -0.6L, 0.6L, 0.6L, 180, 180), linha(-0.6L, 0, 0.6L, 0),
                                linha(-0.3L, 0, -0.3L, -0.6L), linha(0.3L, 0, 0.3L, -0.6L)};
constexpr TPasso Cigarra[] = {
    poligono({-0.6L, 0, -0.52L, 0.3L, -0.3L, 0.52L, 0, 0.6L, 0.3L, 0.52L, 0.52L, 0.3L, 0.6L, 0}),
    retangulo(-0.25L, -0.3L, 0.25L, 0), linha(-0.15L, -0.3L, -0.15L, -0.7L), linha(0.15L, -0.3L, 0.15L, -0.7L)};
constexpr TPasso Exaustor[] = {circulo(0, 0, 0.75L), elipse(-0.6L, -0.15L, 0, 0.15L), elipse(0, -0.15L, 0.6L, 0.15L),
                               PincelLinha, circulo(0, 0, 0.1L), PincelFundo};
constexpr TPasso Aquecedor[] = {retangulo(-0.5L, -0.8L, 0.5L, 0.8L), linha(-0.5L, -0.3L, 0.5L, -0.3L),
                                linha(-0.3L, 0.5L, -0.15L, 0.15L), linha(-0.15L, 0.15L, 0, 0.5L),
                                linha(0, 0.5L, 0.15L, 0.15L), linha(0.15L, 0.15L, 0.3L, 0.5L)};
// Outlets of telecommunication: a triangle pointing away from the wall,
// with what it carries written inside.
constexpr TPasso Telefone[] = {poligono({-0.6L, -0.4L, 0.6L, -0.4L, 0, 0.6L, 0, 0.6L}), linha(0, -0.4L, 0, -0.8L),
                               letra('T', -0.12L, -0.3L, 0.12L, 0)};
constexpr TPasso Dados[] = {poligono({-0.6L, -0.4L, 0.6L, -0.4L, 0, 0.6L, 0, 0.6L}), linha(0, -0.4L, 0, -0.8L),
                            letra('D', -0.12L, -0.3L, 0.12L, 0)};
// Two letter boxes, each 0.24 wide like the single letter's, stand symmetrically about the centre.
// At y = 0 the triangle is still 0.36 wide on either side, so the outer edges at 0.3 stay inside
// it.
constexpr TPasso Televisao[] = {poligono({-0.6L, -0.4L, 0.6L, -0.4L, 0, 0.6L, 0, 0.6L}), linha(0, -0.4L, 0, -0.8L),
                                letra('T', -0.3L, -0.3L, -0.06L, 0), letra('V', 0.06L, -0.3L, 0.3L, 0)};
constexpr TPasso Termostato[] = {circulo(0, 0, 0.5L), linha(0, -0.35L, 0, 0.1L), PincelLinha,
                                 elipse(-0.12L, 0.08L, 0.12L, 0.32L), PincelFundo};
// Each sweep is twice its negative start (-60 and 120, -50 and 100, -40 and 80), so the three arcs
// are symmetrical about three o'clock and open away from the small circle.
constexpr TPasso Presenca[] = {circulo(-0.6L, 0, 0.2L), arco(-1, -0.45L, 0.2L, 0.45L, -60, 120),
                               arco(-1, -0.8L, 0.6L, 0.8L, -50, 100), arco(-1, -1, 1, 1, -40, 80)};
constexpr TPasso Fumaca[] = {circulo(0, 0, 0.7L), letra('S', -0.2L, -0.35L, 0.2L, 0.35L)};

// --- Lighting ------------------------------------------------------------
// A luminaire is a circle crossed by an X.

#define KV_LUMINARIA circulo(0, 0, 0.5L), linha(-0.35L, -0.35L, 0.35L, 0.35L), linha(-0.35L, 0.35L, 0.35L, -0.35L)

// The arms of the X end 0.35 out on both axes, about 0.495 from the centre, so they just reach the
// circle of radius 0.5.
constexpr TPasso Luminaria[] = {KV_LUMINARIA};
constexpr TPasso Arandela[] = {KV_LUMINARIA, linha(-0.6L, 0.7L, 0.6L, 0.7L), linha(0, 0.5L, 0, 0.7L)};
constexpr TPasso Spot[] = {circulo(-0.2L, 0, 0.35L), linha(-0.45L, -0.25L, 0.05L, 0.25L),
                           linha(-0.45L, 0.25L, 0.05L, -0.25L), linha(0.15L, 0, 0.85L, 0),
                           linha(0.65L, -0.17L, 0.85L, 0), linha(0.65L, 0.17L, 0.85L, 0)};
// The brush is restored straight after the solid tube; the end strokes are lines and depend on the
// pen only.
constexpr TPasso Fluorescente[] = {PincelLinha, retangulo(-0.9L, -0.08L, 0.9L, 0.08L), PincelFundo,
                                   linha(-0.9L, -0.3L, -0.9L, 0.3L), linha(0.9L, -0.3L, 0.9L, 0.3L)};
constexpr TPasso FluorescenteDupla[] = {PincelLinha, retangulo(-0.9L, -0.25L, 0.9L, -0.1L),
                                        retangulo(-0.9L, 0.1L, 0.9L, 0.25L), PincelFundo,
                                        linha(-0.9L, -0.45L, -0.9L, 0.45L), linha(0.9L, -0.45L, 0.9L, 0.45L)};
constexpr TPasso EmergenciaPermanente[] = {retangulo(-0.8L, -0.35L, 0.8L, 0.35L), linha(-0.8L, 0, -0.25L, 0),
                                           linha(0.25L, 0, 0.8L, 0), PincelLinha, circulo(0, 0, 0.18L),
                                           PincelFundo};
constexpr TPasso EmergenciaNaoPermanente[] = {retangulo(-0.8L, -0.35L, 0.8L, 0.35L), PincelLinha,
                                              circulo(0, 0, 0.18L), PincelFundo};
constexpr TPasso Projetor[] = {elipse(-0.9L, -0.25L, -0.4L, 0.25L),
                               poligono({-0.4L, -0.15L, 0.8L, -0.6L, 0.8L, 0.6L, -0.4L, 0.15L})};
// The square is filled and must precede the luminaire, which it would otherwise hide.
constexpr TPasso Embutida[] = {retangulo(-0.7L, -0.7L, 0.7L, 0.7L), KV_LUMINARIA};
// The parts touch by their numbers: the rail's lower edge is at -0.45, where the stems begin, and
// the stems end at -0.05, the top of circles centred at 0.2 with radius 0.25.
constexpr TPasso Trilho[] = {PincelLinha, retangulo(-0.9L, -0.6L, 0.9L, -0.45L), PincelFundo,
                             linha(-0.45L, -0.45L, -0.45L, -0.05L), linha(0.45L, -0.45L, 0.45L, -0.05L),
                             circulo(-0.45L, 0.2L, 0.25L), circulo(0.45L, 0.2L, 0.25L)};
// The lever continues the X's upper right arm from its end at (0.35, -0.35), then turns for the
// cross stroke.
constexpr TPasso LuminariaInterruptor[] = {KV_LUMINARIA, linha(0.35L, -0.35L, 0.7L, -0.7L),
                                           linha(0.7L, -0.7L, 0.9L, -0.5L)};
constexpr TPasso PontoLuz[] = {linha(-0.45L, -0.45L, 0.45L, 0.45L), linha(-0.45L, 0.45L, 0.45L, -0.45L), PincelLinha,
                               circulo(0, 0, 0.15L), PincelFundo};

#undef KV_LUMINARIA

// --- Ladder --------------------------------------------------------------
// Contacts and coils as the older ones are drawn (an outline, then its top
// and bottom edges erased in the fill colour, then the leads), with a letter
// inside; boxes carry their IEC name at the top.

#define KV_CONTATO                                                                                   \
    retangulo(-0.5L, -0.25L, 0.5L, 0.25L), CanetaFundo, retangulo(-0.4L, -0.25L, 0.4L, 0.25L), CanetaLinha, \
        linha(-1, 0, -0.5L, 0), linha(0.5L, 0, 1, 0)
// The outline reaches 0.5 sideways and 0.25 up and down. The pen must return to the line colour
// before the leads, or they would be drawn in the fill colour.
#define KV_BOBINA                                                                                        \
    contorno(0.25L, 0.5L, 0.25L, 0, 0.25L), CanetaFundo, retangulo(-0.25L, -0.25L, 0.25L, 0.25L), CanetaLinha, \
        linha(-1, 0, -0.5L, 0), linha(0.5L, 0, 1, 0)
// The three letter boxes are 0.24 wide with gaps of 0.02, spanning -0.38 to 0.38 inside a body of
// ±0.5. A name therefore has exactly three letters, each needing strokes in `FnTracosLetra`.
#define KV_CAIXA(a, b, c)                                                                              \
    retangulo(-0.5L, -0.75L, 0.5L, 0.75L), linha(-1, 0, -0.5L, 0), linha(0.5L, 0, 1, 0),           \
        letra(a, -0.38L, -0.65L, -0.14L, -0.4L), letra(b, -0.12L, -0.65L, 0.12L, -0.4L), \
        letra(c, 0.14L, -0.65L, 0.38L, -0.4L)

// The letter follows the macro because the erasing rectangle in it is filled and would cover a
// letter drawn earlier.
constexpr TPasso ContatoP[] = {KV_CONTATO, letra('P', -0.1L, -0.15L, 0.1L, 0.15L)};
constexpr TPasso ContatoN[] = {KV_CONTATO, letra('N', -0.1L, -0.15L, 0.1L, 0.15L)};
constexpr TPasso BobinaSet[] = {KV_BOBINA, letra('S', -0.1L, -0.15L, 0.1L, 0.15L)};
constexpr TPasso BobinaReset[] = {KV_BOBINA, letra('R', -0.1L, -0.15L, 0.1L, 0.15L)};
constexpr TPasso TemporizadorOn[] = {KV_CAIXA('T', 'O', 'N')};
constexpr TPasso TemporizadorOff[] = {KV_CAIXA('T', 'O', 'F')};
constexpr TPasso ContadorUp[] = {KV_CAIXA('C', 'T', 'U')};
constexpr TPasso ContadorDown[] = {KV_CAIXA('C', 'T', 'D')};
constexpr TPasso Comparador[] = {KV_CAIXA('C', 'M', 'P')};
// Only the side facing the rung has a lead, so this rail's reach is 8 hundredths to the left and
// 100 to the right; the right rail mirrors it.
constexpr TPasso BarraEsquerda[] = {PincelLinha, retangulo(-0.08L, -1, 0.08L, 1), PincelFundo, linha(0.08L, 0, 1, 0)};
constexpr TPasso BarraDireita[] = {PincelLinha, retangulo(-0.08L, -1, 0.08L, 1), PincelFundo, linha(-1, 0, -0.08L, 0)};

#undef KV_CONTATO
#undef KV_BOBINA
#undef KV_CAIXA

using enum TPaleta;
// Only the enumerators of `TPaleta` are imported above, so a bare `Ladder` in a row means the
// palette, and `Lad` the caption layout of the same name.
constexpr TLegenda Inf = TLegenda::Inferior, Lad = TLegenda::Ladder, Pad = TLegenda::Padrao;

// Row order is what `FnCatalogo` hands out. A kind must appear once, since the lookup stops at the
// first match, and its number must be at least `PrimeiroTipoExtra`, since the lookup refuses
// smaller ones.
constexpr TTipoSimbolo Catalogo[] = {
    {OSOCKET, "AcSocket", "SocketOutlet", Residencial, Inf, Tomada},
    {ODOUBLESOCKET, "AcDoubleSocket", "DoubleSocketOutlet", Residencial, Inf, TomadaDupla},
    {OEARTHEDSOCKET, "AcEarthedSocket", "SocketOutletWithEarth", Residencial, Inf, TomadaTerra},
    {OSWITCHEDSOCKET, "AcSwitchedSocket", "SwitchedSocketOutlet", Residencial, Inf, TomadaInterruptor},
    {OONEWAYSWITCH, "AcOneWaySwitch", "OneWaySwitch", Residencial, Inf, InterruptorSimples},
    {OTWOWAYSWITCH, "AcTwoWaySwitch", "TwoWaySwitch", Residencial, Inf, InterruptorParalelo},
    {OINTERMEDIATESWITCH, "AcIntermediateSwitch", "IntermediateSwitch", Residencial, Inf, InterruptorIntermediario},
    {ODIMMER, "AcDimmer", "DimmerSwitch", Residencial, Inf, Dimmer},
    {OPUSHBUTTON, "AcPushButton", "PushButton", Residencial, Inf, Pulsador},
    {OPULLCORDSWITCH, "AcPullCordSwitch", "PullCordSwitch", Residencial, Inf, InterruptorCordao},
    {OJUNCTIONBOX, "AcJunctionBox", "JunctionBox", Residencial, Inf, CaixaPassagem},
    {ODISTRIBUTIONBOARD, "AcDistributionBoard", "DistributionBoard", Residencial, Inf, Quadro},
    {OMETER, "AcMeter", "ElectricityMeter", Residencial, Pad, Medidor},
    {OEARTH, "AcEarth", "EarthPoint", Residencial, Inf, Terra},
    {OBELL, "AcBell", "Bell", Residencial, Inf, Campainha},
    {OBUZZER, "AcBuzzer", "Buzzer", Residencial, Inf, Cigarra},
    {OEXTRACTORFAN, "AcExtractorFan", "ExtractorFan", Residencial, Inf, Exaustor},
    {OWATERHEATER, "AcWaterHeater", "WaterHeater", Residencial, Inf, Aquecedor},
    {OTELEPHONEOUTLET, "AcTelephoneOutlet", "TelephoneOutlet", Residencial, Inf, Telefone},
    {ODATAOUTLET, "AcDataOutlet", "DataOutlet", Residencial, Inf, Dados},
    {OTVOUTLET, "AcTvOutlet", "TelevisionOutlet", Residencial, Inf, Televisao},
    {OTHERMOSTAT, "AcThermostat", "Thermostat", Residencial, Inf, Termostato},
    {OMOTIONDETECTOR, "AcMotionDetector", "MotionDetector", Residencial, Inf, Presenca},
    {OSMOKEDETECTOR, "AcSmokeDetector", "SmokeDetector", Residencial, Inf, Fumaca},

    {OLUMINAIRE, "AcLuminaire", "Luminaire", Iluminacao, Inf, Luminaria},
    {OWALLLUMINAIRE, "AcWallLuminaire", "WallLuminaire", Iluminacao, Inf, Arandela},
    {OSPOTLIGHT, "AcSpotlight", "CeilingSpotlight", Iluminacao, Inf, Spot},
    {OFLUORESCENT, "AcFluorescent", "FluorescentLuminaire", Iluminacao, Inf, Fluorescente},
    {OTWINFLUORESCENT, "AcTwinFluorescent", "TwinFluorescentLuminaire", Iluminacao, Inf, FluorescenteDupla},
    {OEMERGENCYMAINTAINED, "AcEmergencyMaintained", "MaintainedEmergencyLuminaire", Iluminacao, Inf,
     EmergenciaPermanente},
    {OEMERGENCYNONMAINTAINED, "AcEmergencyNonMaintained", "NonMaintainedEmergencyLuminaire", Iluminacao, Inf,
     EmergenciaNaoPermanente},
    {OFLOODLIGHT, "AcFloodlight", "Floodlight", Iluminacao, Inf, Projetor},
    {ODOWNLIGHT, "AcDownlight", "RecessedDownlight", Iluminacao, Inf, Embutida},
    {OTRACKLIGHT, "AcTrackLight", "TrackLight", Iluminacao, Inf, Trilho},
    {OSWITCHEDLUMINAIRE, "AcSwitchedLuminaire", "LuminaireWithSwitch", Iluminacao, Inf, LuminariaInterruptor},
    {OLIGHTINGOUTLET, "AcLightingOutlet", "LightingOutlet", Iluminacao, Inf, PontoLuz},

    {OCONTACTP, "AcContactP", "PositiveTransitionContact", Ladder, Lad, ContatoP},
    {OCONTACTN, "AcContactN", "NegativeTransitionContact", Ladder, Lad, ContatoN},
    {OCOILSET, "AcCoilSet", "SetCoil", Ladder, Lad, BobinaSet},
    {OCOILRESET, "AcCoilReset", "ResetCoil", Ladder, Lad, BobinaReset},
    {OTIMERON, "AcTimerOn", "OnDelayTimer", Ladder, Pad, TemporizadorOn},
    {OTIMEROFF, "AcTimerOff", "OffDelayTimer", Ladder, Pad, TemporizadorOff},
    {OCOUNTERUP, "AcCounterUp", "UpCounter", Ladder, Pad, ContadorUp},
    {OCOUNTERDOWN, "AcCounterDown", "DownCounter", Ladder, Pad, ContadorDown},
    {OCOMPARE, "AcCompare", "ComparisonBlock", Ladder, Pad, Comparador},
    {OLEFTRAIL, "AcLeftRail", "LeftPowerRail", Ladder, Lad, BarraEsquerda},
    {ORIGHTRAIL, "AcRightRail", "RightPowerRail", Ladder, Lad, BarraDireita},
};

// The extremes of a row's steps, in factors of G.
TAlcance mede(const TTipoSimbolo& t) {
    // Each side is kept as a distance from the centre, which is why x and y are negated for left
    // and top. Starting from 0 means a drawing that stays on one side has reach 0 on the other,
    // not a negative one.
    L esquerda = 0, topo = 0, direita = 0, base = 0;
    bool algum = false;
    const auto inclui = [&](L x, L y) {
        esquerda = std::max(esquerda, -x);
        direita = std::max(direita, x);
        topo = std::max(topo, -y);
        base = std::max(base, y);
        algum = true;
    };
    for (const TPasso& p : t.passos) {
        switch (p.traco) {
        case TTraco::Poligono:
            // Points lie in pairs, so the last of seven is read from v[12] and v[13].
            for (int i = 0; i < p.n; ++i) inclui(p.v[2 * i], p.v[2 * i + 1]);
            break;
        case TTraco::Linha:
        case TTraco::Elipse:
        case TTraco::Arco:
        case TTraco::Letra:
            // Two opposite corners cover the shape. For an arc this is the box of the whole
            // ellipse, whatever part the sweep draws: `Tomada` counts 1 downward although its half
            // circle ends at 0.5.
            inclui(p.v[0], p.v[1]);
            inclui(p.v[2], p.v[3]);
            break;
        case TTraco::Contorno:
            // This outline is given by half-width and half-height about the centre, in the second
            // and third values, so the corners are built from their signs; the coils' 0.5 and 0.25
            // give ±0.5 and ±0.25.
            inclui(-p.v[1], -p.v[2]);
            inclui(p.v[1], p.v[2]);
            break;
        // Pen and brush steps hold only zeros as coordinates and must not count as a point.
        default: break;
        }
    }
    // A row without any coordinates gets the struct's defaults, 100 on each side, instead of an
    // empty reach.
    if (!algum) return {};
    // Rounds up so the reach never falls short by a visible fraction: 0.495 gives 50. The small
    // subtraction absorbs floating-point noise, as a product a hair above 75 would otherwise
    // become 76.
    const auto centesimos = [](L f) { return static_cast<int>(std::ceil(f * 100 - 1e-6L)); };
    return {centesimos(esquerda), centesimos(topo), centesimos(direita), centesimos(base)};
}

}  // namespace

std::span<const TTipoSimbolo> FnCatalogo() { return Catalogo; }

const TTipoSimbolo* FnTipoCatalogo(std::int32_t objeto) {
    // Kinds below the extended range have no row, so they return without a search.
    if (objeto < PrimeiroTipoExtra) return nullptr;
    for (const TTipoSimbolo& t : Catalogo)
        if (t.objeto == objeto) return &t;
    return nullptr;
}

TAlcance FnAlcanceCatalogo(const TTipoSimbolo& tipo) {
    // Measured once, on the first call, and kept for the life of the program; the language makes
    // this initialisation run once even when threads arrive together.
    static const auto alcances = [] {
        std::array<TAlcance, std::size(Catalogo)> a;
        for (std::size_t i = 0; i < std::size(Catalogo); ++i) a[i] = mede(Catalogo[i]);
        return a;
    }();
    // Rows are recognised by address, not by kind, so the quick path needs a reference into
    // `Catalogo` itself. A copied or separately built row falls through and is measured anew.
    for (std::size_t i = 0; i < alcances.size(); ++i)
        if (&Catalogo[i] == &tipo) return alcances[i];
    return mede(tipo);
}

bool FnTipoDesconhecido(std::int32_t objeto) {
    // With no row for 145 this is true; 112 has a row and 50 lies below the range, so both give
    // false.
    return objeto >= PrimeiroTipoExtra && FnTipoCatalogo(objeto) == nullptr;
}

std::span<const TPasso> FnTracosLetra(char letra) {
    switch (letra) {
    case 'T': return LetraT;
    case 'O': return LetraO;
    case 'N': return LetraN;
    case 'F': return LetraF;
    case 'C': return LetraC;
    case 'U': return LetraU;
    case 'D': return LetraD;
    case 'P': return LetraP;
    case 'R': return LetraR;
    case 'S': return LetraS;
    case 'M': return LetraM;
    case 'V': return LetraV;
    // Other characters, lower case included, yield no strokes. A symbol that writes a new letter
    // needs an array and a case here.
    default: return {};
    }
}

}  // namespace korvanta
