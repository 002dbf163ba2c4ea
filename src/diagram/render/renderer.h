// Drawing of diagram objects and link segments onto a canvas.
//
// Both renderers skip records that are inactive or lie on another page; they
// take the current page number and that page's pen width (`TamanhoLinha`)
// from the caller, so they depend on no form.
#pragma once

#include "canvas.h"
#include "model.h"

#include <array>
#include <cstdint>

namespace korvanta {

// Draws one object centred on its grid position.
//   MargemHorizontal, MargemVertical: offsets in unscaled units, scaled with the position
//   Zoom: scale factor; GridPosition: grid step in unscaled units
//   Editor: object-editor preview, where the half-size is one grid step whatever `Tamanho` holds
// The object is read only; the renderer keeps no state between calls.
void FnDesenhaObjeto(const TDadoObjeto& DadoObjetoIn, Canvas& Tela, double MargemHorizontal,
                     double MargemVertical, double Zoom, std::int16_t GridPosition, bool Editor,
                     std::int16_t PaginaAtual, std::int16_t TamanhoLinha);

// Which captions of a kind of object are drawn: element i stands for
// Texto(i + 1). Found by drawing one with every caption filled, so it always
// says what the renderer does.
std::array<bool, 5> FnLegendasDesenhadas(TObjeto Tipo);

// Draws one straight segment: a plain line, or a line ending in an arrow or a
// diamond head on its end point. `Editor` is accepted and has no effect.
void FnDesenhaLink(const TDadoLink& DadoLinkIn, Canvas& Tela, double MargemHorizontal,
                   double MargemVertical, double Zoom, std::int16_t GridPosition, bool Editor,
                   std::int16_t PaginaAtual, std::int16_t TamanhoLinha);

}  // namespace korvanta
