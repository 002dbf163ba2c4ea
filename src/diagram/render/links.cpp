// Line and link segments: a plain line, or a line whose end point carries an
// arrow or a diamond head lying along the segment.
#include "renderer.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace korvanta {

namespace {

// The two corners next to a head's tip, from the tip, for a segment whose
// start lies (dx, dy) from its end point in screen coordinates (y downward):
// an arrow's triangle of side G/2 and half-angle 0.3 radian, or a diamond's
// two sides of G/4 at 0.707 radian.
std::array<Point, 2> calculaCantos(std::int64_t dx, std::int64_t dy, std::int32_t G, bool seta) {
    // The direction's angle; the full turn is the ten-digit constant.
    const long double d = std::sqrt(static_cast<long double>(dx * dx + dy * dy));
    const double Coseno = static_cast<double>(dx / d);
    double ArcoCoseno = std::acos(Coseno);
    const double Seno = static_cast<double>(dy / d);
    if (Seno < 0) ArcoCoseno = static_cast<double>(6.283185307L - ArcoCoseno);
    const long double A = ArcoCoseno;
    const long double lado = G * (seta ? 0.5L : 0.25L);
    const long double meio = seta ? 0.3L : 0.707L;
    return {{{FnArredonda(lado * std::cos(A + meio)), FnArredonda(lado * std::sin(A + meio))},
             {FnArredonda(lado * std::cos(A - meio)), FnArredonda(lado * std::sin(A - meio))}}};
}

// The same, remembered for the last directions seen on this thread: the
// trigonometry on long doubles costs more than drawing the head.
std::array<Point, 2> cantosCabeca(std::int64_t dx, std::int64_t dy, std::int32_t G, bool seta) {
    struct Lembrado {
        std::int64_t dx = 0, dy = 0;
        std::int32_t G = 0;
        bool seta = false, valido = false;
        std::array<Point, 2> cantos;
    };
    thread_local std::array<Lembrado, 64> lembrados;
    const auto h = static_cast<std::uint64_t>(dx * 73856093 ^ dy * 19349663 ^ std::int64_t(G) * 83492791) +
                   (seta ? 1u : 0u);
    Lembrado& l = lembrados[h % lembrados.size()];
    if (!l.valido || l.dx != dx || l.dy != dy || l.G != G || l.seta != seta)
        l = {dx, dy, G, seta, true, calculaCantos(dx, dy, G, seta)};
    return l.cantos;
}

}  // namespace

void FnDesenhaLink(const TDadoLink& DadoLinkIn, Canvas& Tela, double MargemHorizontal,
                   double MargemVertical, double Zoom, std::int16_t GridPosition, bool /*Editor*/,
                   std::int16_t PaginaAtual, std::int16_t TamanhoLinha) {
    const TDadoLink& l = DadoLinkIn;
    if (!l.Ativo || l.Pagina != PaginaAtual) return;

    const std::int32_t X = FnPosicaoDispositivo(GridPosition, l.PosX, MargemHorizontal, Zoom);
    const std::int32_t Y = FnPosicaoDispositivo(GridPosition, l.PosY, MargemVertical, Zoom);
    const std::int32_t X2 = FnPosicaoDispositivo(GridPosition, l.PosX2, MargemHorizontal, Zoom);
    const std::int32_t Y2 = FnPosicaoDispositivo(GridPosition, l.PosY2, MargemVertical, Zoom);
    // The head follows the grid and the zoom, never a size field.
    const std::int32_t G = FnArredonda(static_cast<long double>(GridPosition) * Zoom);

    // Unlike objects, the brush colour is set last.
    Tela.SetPenColor(l.LineColor);
    Tela.SetPenWidth(TamanhoLinha);
    Tela.SetFontColor(l.FontColor);
    Tela.SetFontStyle(l.FontStyles);
    Tela.SetBrushStyle(TBrushStyle::bsSolid);
    Tela.SetBrushColor(l.FillColor);

    if (l.Objeto == OLINE) {
        Tela.Line(X, Y, X2, Y2);
        return;
    }
    if (l.Objeto != OLINK && l.Objeto != OKorvLink) return;
    // A zero-length arrow has no direction: nothing is drawn.
    if (X == X2 && Y == Y2) return;
    Tela.Line(X, Y, X2, Y2);

    // The head's corners from its tip depend only on the direction, the
    // head and its size; a drawing's links share a few directions.
    const std::int64_t dx = X - X2, dy = Y - Y2;
    const std::array<Point, 2> cantos = cantosCabeca(dx, dy, G, l.Objeto == OLINK);
    std::array<Point, 4> Quadrilatero;
    if (l.Objeto == OLINK) {
        const Point p1{X2 + cantos[0].x, Y2 + cantos[0].y}, p2{X2 + cantos[1].x, Y2 + cantos[1].y};
        Quadrilatero = {{{X2, Y2}, p1, p2, p2}};
    } else {
        // Its far vertex is the sum of the two separately rounded sides.
        const Point u = cantos[0], v = cantos[1];
        Quadrilatero = {{{X2, Y2}, {X2 + u.x, Y2 + u.y}, {X2 + u.x + v.x, Y2 + u.y + v.y},
                         {X2 + v.x, Y2 + v.y}}};
    }
    Tela.Polygon(Quadrilatero);
}

}  // namespace korvanta
