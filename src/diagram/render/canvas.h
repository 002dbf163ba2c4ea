// The drawing surface the symbol and link renderers draw on: exactly the
// operations they rely on, so one drawing path serves the page bitmap, the
// editor preview, printing and vector export.
#pragma once

#include "model.h"

#include <cstdint>
#include <span>
#include <string>

namespace korvanta {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

enum class TBrushStyle { bsSolid, bsClear };

class Canvas {
public:
    virtual ~Canvas() = default;

    // Solid: polygons and ellipses are filled with the brush colour and text is
    // drawn on an opaque cell of that colour. Clear: text without background.
    virtual void SetBrushColor(TColor cor) = 0;
    virtual void SetBrushStyle(TBrushStyle estilo) = 0;
    virtual void SetPenColor(TColor cor) = 0;
    virtual void SetPenWidth(std::int32_t largura) = 0;
    virtual void SetFontColor(TColor cor) = 0;
    virtual void SetFontStyle(TFontStyles estilos) = 0;

    // Closed polygon through all points, filled with the non-zero winding rule
    // and then outlined; repeated points are allowed.
    virtual void Polygon(std::span<const Point> pontos) = 0;
    virtual void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    // Ellipse inscribed in the box, filled and outlined.
    virtual void Ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom) = 0;
    // Outline-only arc inscribed in the box; angles in sixteenths of a degree,
    // 0 at three o'clock, positive counter-clockwise on screen.
    virtual void Arc(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                     std::int32_t inicio, std::int32_t varredura) = 0;
    // Text with the top-left corner of its cell at (x, y); UTF-8.
    virtual void TextOut(std::int32_t x, std::int32_t y, const std::string& texto) = 0;
    virtual std::int32_t TextWidth(const std::string& texto) = 0;
    virtual std::int32_t TextHeight(const std::string& texto) = 0;
};

}  // namespace korvanta
