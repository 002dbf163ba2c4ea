// The canvas over a QPainter: page bitmaps, the editor preview, printing, PDF
// and SVG all draw through it.
#pragma once

#include "canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QSize>

#include <optional>
#include <string>
#include <unordered_map>

class QPainter;

namespace korvanta {

// Widths of texts measured once per font, device resolution and text. Shaping
// a caption costs more than drawing the shape around it, and captions rarely
// change between two rebuilds of a page, so whoever rebuilds a page often
// keeps one of these across its canvases.
class TextWidthCache {
public:
    // The table of one font on one device; emptied when it grows past a
    // bound, so a long session does not hoard texts it no longer shows.
    std::unordered_map<std::string, int>& tabela(const std::string& fonteEDispositivo);

private:
    std::unordered_map<std::string, std::unordered_map<std::string, int>> tabelas_;
};

// Pixel convention, the same for every operation: a coordinate names a pixel,
// and every named pixel is painted. Polygon vertices and both ends of a line
// are drawn, and a box passed to Ellipse or Arc includes its right and bottom
// edges, so Ellipse(0, 0, 10, 10) touches the pixels 0 and 10 of both axes.
//
// Shapes are drawn without anti-aliasing: the erase-by-overdraw of the ladder
// symbols and their one-pixel serifs depend on exact pixel coverage. Caption
// glyphs keep the painter's text anti-aliasing, which changes no pixel outside
// their cell.
class QPainterCanvas final : public Canvas {
public:
    // The painter must be active; the canvas leaves its render hints set for
    // aliased shapes and drives its pen, brush and font from here on. The
    // cache, when given, must outlive the canvas.
    explicit QPainterCanvas(QPainter& painter, TextWidthCache* larguras = nullptr);

    // Font face and size in points, chosen by the caller before drawing (the
    // renderers set only colour and style). Sizes below 1 point draw at 1.
    void SetFont(const QString& familia, int pontos);

    // Pen widths are screen pixels; a device finer than the screen gives the
    // factor that keeps lines as thick on paper as they look at 100 %.
    void SetEscalaCaneta(double fator);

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
    void aplicaCaneta();
    void aplicaPincel();
    const QFontMetrics& metricas();
    int largura(const std::string& texto, const QString& qtexto);

    QPainter& painter_;
    QColor corPincel_{Qt::white};
    bool pincelSolido_ = true;
    QColor corCaneta_{Qt::black};
    int larguraCaneta_ = 1;
    double escalaCaneta_ = 1.0;
    QColor corFonte_{Qt::black};
    QFont fonte_;
    std::optional<QFontMetrics> metricas_;
    TextWidthCache* cache_;
    std::unordered_map<std::string, int>* larguras_ = nullptr;
    bool canetaAplicada_ = false;
    bool pincelAplicado_ = false;
    bool fonteAplicada_ = false;
};

// Colour of a record (0x00BBGGRR) as a QColor; the only conversion point.
QColor FnCorQt(TColor cor);

// A white page bitmap at a fixed 96 dpi, so text sizes never depend on the
// screen the program runs on.
QImage FnNovaImagemPagina(QSize tamanho);

}  // namespace korvanta
