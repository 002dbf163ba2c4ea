// Line and link segments: a plain line, or a line whose end point carries an
// arrow or a diamond head lying along the segment.
#include "renderer.h"

#include <array>
#include <cmath>

namespace korvanta {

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

    // Direction from the end point back to the start point, in screen
    // coordinates (y downward); the full turn is the ten-digit constant.
    const std::int64_t dx = X - X2, dy = Y - Y2;
    const long double d = std::sqrt(static_cast<long double>(dx * dx + dy * dy));
    const double Coseno = static_cast<double>(dx / d);
    double ArcoCoseno = std::acos(Coseno);
    const double Seno = static_cast<double>(dy / d);
    if (Seno < 0) ArcoCoseno = static_cast<double>(6.283185307L - ArcoCoseno);
    const long double A = ArcoCoseno;

    std::array<Point, 4> Quadrilatero;
    if (l.Objeto == OLINK) {
        // A triangle of side G/2 and half-angle 0.3 radian.
        const long double lado = G * 0.5L;
        const Point p1{X2 + FnArredonda(lado * std::cos(A + 0.3L)),
                       Y2 + FnArredonda(lado * std::sin(A + 0.3L))};
        const Point p2{X2 + FnArredonda(lado * std::cos(A - 0.3L)),
                       Y2 + FnArredonda(lado * std::sin(A - 0.3L))};
        Quadrilatero = {{{X2, Y2}, p1, p2, p2}};
    } else {
        // A rhombus of side G/4 and half-angle 0.707 radian; its far vertex
        // is the sum of the two separately rounded sides.
        const long double lado = G * 0.25L;
        const Point u{FnArredonda(lado * std::cos(A + 0.707L)),
                      FnArredonda(lado * std::sin(A + 0.707L))};
        const Point v{FnArredonda(lado * std::cos(A - 0.707L)),
                      FnArredonda(lado * std::sin(A - 0.707L))};
        Quadrilatero = {{{X2, Y2}, {X2 + u.x, Y2 + u.y}, {X2 + u.x + v.x, Y2 + u.y + v.y},
                         {X2 + v.x, Y2 + v.y}}};
    }
    Tela.Polygon(Quadrilatero);
}

}  // namespace korvanta
