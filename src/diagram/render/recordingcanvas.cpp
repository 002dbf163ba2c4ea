/*
 * Turns canvas calls into records and the records into text. Each Canvas override appends one
 * CanvasCall to calls, in call order, and str() later renders a record as a single line.
 * sequence() and drawings() are filtered views built afresh from that same list, which nothing
 * here clears. The two text measurements are recorded as well and answered from the metrics given
 * to the constructor, so a renderer can lay out captions without a font.
 */
#include "recordingcanvas.h"

#include <cstdio>

namespace korvanta {

bool CanvasCall::isDrawing() const {
    switch (op) {
    case Op::Polygon:
    case Op::Line:
    case Op::Ellipse:
    case Op::Arc:
    case Op::TextOut:
        return true;
    default:
        return false;
    }
}

// The cast to unsigned prints a negative value as its 32-bit pattern: 255 gives 0x0000ff and -1
// gives 0xffffffff, ten characters that fit the buffer with their terminator.
static std::string hexa(std::int32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%06x", static_cast<unsigned>(v));
    return b;
}

// The colour and brush style cases read args[0] unchecked, so a record built by hand needs at
// least one number there; the setters below store one. Texts are inserted unescaped: a comma in a
// caption looks like another argument.
std::string CanvasCall::str() const {
    auto numeros = [this] {
        std::string s;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i) s += ',';
            s += std::to_string(args[i]);
        }
        return s;
    };
    switch (op) {
    case Op::BrushColor: return "BrushColor(" + hexa(args[0]) + ")";
    case Op::BrushStyle: return std::string("BrushStyle(") + (args[0] ? "clear" : "solid") + ")";
    case Op::PenColor: return "PenColor(" + hexa(args[0]) + ")";
    case Op::PenWidth: return "PenWidth(" + numeros() + ")";
    case Op::FontColor: return "FontColor(" + hexa(args[0]) + ")";
    case Op::FontStyle: return "FontStyle(" + numeros() + ")";
    case Op::Polygon: {
        std::string s = "Polygon(";
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i) s += ' ';
            s += std::to_string(points[i].x) + ',' + std::to_string(points[i].y);
        }
        return s + ")";
    }
    case Op::Line: return "Line(" + numeros() + ")";
    case Op::Ellipse: return "Ellipse(" + numeros() + ")";
    case Op::Arc: return "Arc(" + numeros() + ")";
    case Op::TextOut: return "TextOut(" + numeros() + "," + text + ")";
    case Op::TextWidth: return "TextWidth(" + text + ")";
    case Op::TextHeight: return "TextHeight(" + text + ")";
    }
    // Every enumerator has its case above, so only a value outside the enumeration gets here and
    // yields an empty string.
    return {};
}

std::vector<std::string> RecordingCanvas::sequence() const {
    std::vector<std::string> r;
    for (const CanvasCall& c : calls)
        if (!c.isQuery()) r.push_back(c.str());
    return r;
}

std::vector<std::string> RecordingCanvas::drawings() const {
    std::vector<std::string> r;
    for (const CanvasCall& c : calls)
        if (c.isDrawing()) r.push_back(c.str());
    return r;
}

using Op = CanvasCall::Op;

void RecordingCanvas::SetBrushColor(TColor cor) {
    calls.push_back({Op::BrushColor, {std::int32_t(cor)}, {}, {}});
}
void RecordingCanvas::SetBrushStyle(TBrushStyle estilo) {
    // Any style other than bsClear is stored as 0 and therefore reads back as "solid".
    calls.push_back({Op::BrushStyle, {estilo == TBrushStyle::bsClear ? 1 : 0}, {}, {}});
}
void RecordingCanvas::SetPenColor(TColor cor) {
    calls.push_back({Op::PenColor, {std::int32_t(cor)}, {}, {}});
}
void RecordingCanvas::SetPenWidth(std::int32_t largura) {
    calls.push_back({Op::PenWidth, {largura}, {}, {}});
}
void RecordingCanvas::SetFontColor(TColor cor) {
    calls.push_back({Op::FontColor, {std::int32_t(cor)}, {}, {}});
}
void RecordingCanvas::SetFontStyle(TFontStyles estilos) {
    calls.push_back({Op::FontStyle, {std::int32_t(estilos)}, {}, {}});
}
void RecordingCanvas::Polygon(std::span<const Point> pontos) {
    // The points are copied, so the record outlives the caller's array behind the span.
    calls.push_back({Op::Polygon, {}, {pontos.begin(), pontos.end()}, {}});
}
void RecordingCanvas::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    calls.push_back({Op::Line, {x1, y1, x2, y2}, {}, {}});
}
void RecordingCanvas::Ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
                              std::int32_t bottom) {
    calls.push_back({Op::Ellipse, {left, top, right, bottom}, {}, {}});
}
void RecordingCanvas::Arc(std::int32_t left, std::int32_t top, std::int32_t right,
                          std::int32_t bottom, std::int32_t inicio, std::int32_t varredura) {
    calls.push_back({Op::Arc, {left, top, right, bottom, inicio, varredura}, {}, {}});
}
void RecordingCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& texto) {
    calls.push_back({Op::TextOut, {x, y}, {}, texto});
}
std::int32_t RecordingCanvas::TextWidth(const std::string& texto) {
    calls.push_back({Op::TextWidth, {}, {}, texto});
    // size() counts bytes: at the default width of 6, a two-byte UTF-8 letter measures 12.
    return std::int32_t(texto.size()) * larguraCaractere_;
}
std::int32_t RecordingCanvas::TextHeight(const std::string& texto) {
    calls.push_back({Op::TextHeight, {}, {}, texto});
    return altura_;
}

}  // namespace korvanta
