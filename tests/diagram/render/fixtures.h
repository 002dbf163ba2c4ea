// Shared fixture: an object centred on (100, 100) with half-size G = 20
// (grid step 20, zoom 1, no margins, position 20, 20), fixed colours and
// captions whose widths are 6 pixels per character with a 14-pixel line.
#pragma once

#include "recordingcanvas.h"
#include "renderer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace korvanta::teste {

inline constexpr TColor Fill = 0x0000ff00;
inline constexpr TColor Linha = 0x000000ff;
inline constexpr TColor Fonte = 0x00ff0000;

inline TDadoObjeto objeto(TObjeto kind, std::int16_t posX = 20, std::int16_t posY = 20) {
    TDadoObjeto o;
    o.Ativo = true;
    o.Visivel = true;
    o.Objeto = kind;
    o.Pagina = 1;
    o.Tamanho = 1;
    o.PosX = posX;
    o.PosY = posY;
    o.FillColor = Fill;
    o.LineColor = Linha;
    o.FontColor = Fonte;
    o.FontStyles = fsBold | fsUnderline;
    o.Texto1 = "ab";
    o.Texto2 = "cde";
    o.Texto3 = "f";
    o.Texto4 = "ghij";
    o.Texto5 = "k";
    return o;
}

// The calls after the canvas set-up, text queries left out. A call that
// skipped or changed the set-up comes back whole behind a marker, so it can
// never pass for a kind that draws nothing.
inline std::vector<std::string> desenha(const TDadoObjeto& o, std::int16_t grade = 20,
                                        RecordingCanvas tela = RecordingCanvas(6, 14)) {
    FnDesenhaObjeto(o, tela, 0.0, 0.0, 1.0, grade, false, 1, 2);
    std::vector<std::string> s = tela.sequence();
    const std::vector<std::string> preparo = {"BrushColor(0x00ff00)", "PenColor(0x0000ff)",
                                              "PenWidth(2)", "FontColor(0xff0000)",
                                              "FontStyle(5)", "BrushStyle(solid)"};
    if (s.size() < preparo.size() || !std::equal(preparo.begin(), preparo.end(), s.begin())) {
        s.insert(s.begin(), "no set-up:");
        return s;
    }
    s.erase(s.begin(), s.begin() + std::ptrdiff_t(preparo.size()));
    return s;
}

}  // namespace korvanta::teste
