// Shared frame of the symbol renderers: the symbol's device centre and
// half-size, the rounding rules every offset follows, the rounded outline and
// the caption layouts.
//
// Offsets are computed in extended precision (long double, the 80-bit format
// on x86-64) with every factor written as an L literal, and each offset is
// rounded on its own with ties to even before it is added to the centre.
#pragma once

#include "canvas.h"
#include "model.h"

#include <array>
#include <cstdint>

namespace korvanta {
struct TTipoSimbolo;
}

namespace korvanta::simbolos {

// Sine and versine (1 − cosine) of 22.5°, 45° and 67.5°, as the corner
// points of every rounded outline use them.
inline constexpr long double Seno[3] = {0.3826834326434323587L, 0.7071067816126159105L,
                                        0.9238795328571665793L};
inline constexpr long double Verseno[3] = {0.076120467604006518446L,
                                           0.29289321923952086197L,
                                           0.61731656846993798943L};

struct Simbolo {
    Canvas& tela;
    const TDadoObjeto& obj;
    std::int32_t X;
    std::int32_t Y;
    std::int32_t G;

    // round(G × f)
    std::int32_t r(long double f) const { return FnArredonda(G * f); }
    // round(G ÷ d): a division, never a multiplication by the reciprocal.
    std::int32_t d(long double divisor) const { return FnArredonda(G / divisor); }
    // round((G × f) × k): two factors, rounded once.
    std::int32_t q(long double f, long double k) const { return FnArredonda((G * f) * k); }

    // Line height of every caption: the height of a question mark.
    std::int32_t th() const { return tela.TextHeight("?"); }
    std::int32_t tw(const std::string& s) const { return tela.TextWidth(s); }
    // Left edge that centres s on X.
    std::int32_t cx(const std::string& s) const {
        return X - FnArredonda(tela.TextWidth(s) * 0.5L);
    }
};

using Contorno = std::array<Point, 20>;

// Rectangle with rounded corners, clockwise from the left end of the top edge:
// a, b half-lengths of the straight top/bottom and left/right edges, W, H the
// half-width and half-height, k the corner scale.
Contorno contornoArredondado(const Simbolo& s, std::int32_t a, std::int32_t W, std::int32_t H,
                             std::int32_t b, long double k);

// One centred line when Texto2 is empty, else two lines split at Y.
void legendaPadrao(const Simbolo& s);
// Both lines always drawn, each a quarter step lower.
void legendaInferior(const Simbolo& s);
// Four lines centred on X: above the body, upper half, lower half, below the
// body. All four are always issued, empty ones included.
void legendaLadder(const Simbolo& s);

void desenhaFluxograma(const Simbolo& s);
void desenhaLadder(const Simbolo& s);
void desenhaIndustrial(const Simbolo& s);
// A row of the kind table, and a kind of the extended range that has none.
void desenhaCatalogo(const Simbolo& s, const TTipoSimbolo& tipo);
void desenhaDesconhecido(const Simbolo& s);

}  // namespace korvanta::simbolos
