// A canvas that draws nothing and keeps every call with its arguments, so the
// exact call sequence of a renderer can be checked.
#pragma once

#include "canvas.h"

#include <string>
#include <vector>

namespace korvanta {

struct CanvasCall {
    enum class Op {
        BrushColor, BrushStyle, PenColor, PenWidth, FontColor, FontStyle,
        Polygon, Line, Ellipse, Arc, TextOut, TextWidth, TextHeight,
    };
    Op op;
    std::vector<std::int32_t> args;  // numbers in call order
    std::vector<Point> points;       // Polygon only
    std::string text;                // TextOut, TextWidth, TextHeight

    bool isDrawing() const;
    bool isQuery() const { return op == Op::TextWidth || op == Op::TextHeight; }
    // Compact form such as "Line(1,2,3,4)", "Polygon(1,2 3,4 5,6)",
    // "TextOut(1,2,abc)", "PenColor(0x0000ff)", "BrushStyle(clear)".
    std::string str() const;
};

class RecordingCanvas final : public Canvas {
public:
    // Text metrics: every byte is `larguraCaractere` pixels wide and every
    // text `altura` pixels high.
    explicit RecordingCanvas(std::int32_t larguraCaractere = 6, std::int32_t altura = 14)
        : larguraCaractere_(larguraCaractere), altura_(altura) {}

    std::vector<CanvasCall> calls;

    // The calls in compact form, text queries left out.
    std::vector<std::string> sequence() const;
    // Only the calls that put something on the surface.
    std::vector<std::string> drawings() const;

    void SetBrushColor(TColor cor) override;
    void SetBrushStyle(TBrushStyle estilo) override;
    void SetPenColor(TColor cor) override;
    void SetPenWidth(std::int32_t largura) override;
    void SetFontColor(TColor cor) override;
    void SetFontStyle(TFontStyles estilos) override;
    void Polygon(std::span<const Point> pontos) override;
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
                 std::int32_t bottom) override;
    void Arc(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
             std::int32_t inicio, std::int32_t varredura) override;
    void TextOut(std::int32_t x, std::int32_t y, const std::string& texto) override;
    std::int32_t TextWidth(const std::string& texto) override;
    std::int32_t TextHeight(const std::string& texto) override;

private:
    std::int32_t larguraCaractere_;
    std::int32_t altura_;
};

}  // namespace korvanta
