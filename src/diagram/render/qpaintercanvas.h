// The canvas over a QPainter: page bitmaps, the editor preview, printing, PDF
// and SVG all draw through it.
#pragma once

#include "canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QPainter;
class QPen;
class QTextLayout;

namespace korvanta {

// Drawing work that whoever redraws often keeps across its canvases. One
// object serves one thread at a time; threads that draw at once each keep
// their own.
//
// Widths of texts are measured once per font, device resolution and text:
// shaping a caption costs more than drawing the shape around it, and captions
// rarely change between two rebuilds of a page.
//
// Shapes are kept as stamps. Shapes are drawn without anti-aliasing from
// integer points, so a shape with the same pen, brush and points relative to
// its corner paints the same pixels wherever it lies, moved by whole pixels;
// symbols of one kind and size repeat by the thousand on a page. A shape seen
// a second time is painted once onto a transparent stamp whose pixels are
// either untouched or opaque, and from then on the stamp is copied in its
// place. Only bitmaps drawn by the raster engine at one device pixel per
// unit and moved by whole pixels use stamps; printers, PDF and SVG get
// vectors as always.
class DrawingCache {
public:
    DrawingCache();
    ~DrawingCache();
    DrawingCache(const DrawingCache&) = delete;
    DrawingCache& operator=(const DrawingCache&) = delete;

    // The table of one font on one device; emptied when it grows past a
    // bound, so a long session does not hoard texts it no longer shows.
    std::unordered_map<std::string, int>& tabela(const std::string& fonteEDispositivo);
    // No widths kept: for a drawing that draws each text once, whose width
    // comes with its shaping anyway, a table would only grow.
    void semLarguras() { guardaLarguras_ = false; }
    bool guardaLarguras() const { return guardaLarguras_; }

    // Stamps held, and the memory of the shapes remembered: their keys and
    // their stamps' pixels. The memory stays within a bound, past which
    // everything is dropped and made again as shapes recur.
    std::size_t carimbos() const;
    std::size_t bytesCarimbos() const;
    static constexpr std::size_t LimiteBytesCarimbos = std::size_t{16} << 20;

private:
    friend class QPainterCanvas;
    struct TrechoCarimbo;
    struct Carimbos;
    std::unordered_map<std::string, std::unordered_map<std::string, int>> tabelas_;
    std::unique_ptr<Carimbos> carimbos_;
    bool guardaLarguras_ = true;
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
    // cache, when given, must outlive the canvas; with it, texts are measured
    // once and repeated shapes are stamped.
    explicit QPainterCanvas(QPainter& painter, DrawingCache* cache = nullptr);
    ~QPainterCanvas() override;
    QPainterCanvas(const QPainterCanvas&) = delete;
    QPainterCanvas& operator=(const QPainterCanvas&) = delete;

    // Font face and size in points, chosen by the caller before drawing (the
    // renderers set only colour and style). Sizes below 1 point draw at 1.
    void SetFont(const QString& familia, int pontos);

    // Pen widths are screen pixels; a device finer than the screen gives the
    // factor that keeps lines as thick on paper as they look at 100 %.
    void SetEscalaCaneta(double fator);

    // The area, in the canvas's units, whose edge is the device's own edge
    // on the bitmap the drawing stands for (a page's sheet). Qt draws a
    // thin line cut by the device's edge on other pixels than the same line
    // drawn whole, so a stamp, which is drawn whole, is pasted only where it
    // lies wholly within this area. Without one, stamps go anywhere.
    void SetAreaCarimbos(const QRect& area);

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
    QPen caneta() const;
    bool carimbavel() const;
    bool dentroDaArea(const QRect& pixels) const;
    bool cortadaPeloDispositivo(QPoint origem, QSize tamanho) const;
    // The key of a shape, started with its kind, pen and (for shapes that
    // fill) brush; the shape's points follow.
    std::vector<std::int32_t>& iniciaChave(int tipo, bool comPincel);
    // Copies to `origem` the stamp of the shape whose key was just built,
    // making the stamp on the shape's second sighting; false when the shape
    // is to be drawn directly. `desenho` paints the shape with its corner at
    // (0, 0) on the stamp's painter; `tamanho` is the span of its points.
    template <class Desenho>
    bool carimba(QPoint origem, QSize tamanho, bool comPincel, Desenho&& desenho);
    // Pastes the opaque runs `trechos` of the stamp `imagem` with its corner
    // at `posicao` straight into the bitmap; false where the painter has to.
    bool copiaCarimbo(QPoint posicao, const QImage& imagem, const std::vector<DrawingCache::TrechoCarimbo>& trechos);
    const QFontMetrics& metricas();
    // The width of `texto`, from the cache where there is one.
    int largura(const std::string& texto, const QString& qtexto);
    // `texto` measured, through its layout where it has one.
    int mede(const std::string& texto, const QString& qtexto);
    // `texto` laid out in the current font, or null where its layout might
    // not draw as drawText does.
    const QTextLayout* leiaute(const std::string& texto, const QString& qtexto);
    void esqueceLeiaute();

    QPainter& painter_;
    QColor corPincel_{Qt::white};
    bool pincelSolido_ = true;
    QColor corCaneta_{Qt::black};
    int larguraCaneta_ = 1;
    double escalaCaneta_ = 1.0;
    QColor corFonte_{Qt::black};
    QFont fonte_;
    std::optional<QFontMetrics> metricas_;
    DrawingCache* cache_;
    std::optional<QRect> areaCarimbos_;
    std::unordered_map<std::string, int>* larguras_ = nullptr;
    // The text last measured, shaped once for its width and its drawing: a
    // caption is measured to place it and drawn right after.
    std::unique_ptr<QTextLayout> leiaute_;
    std::string textoLeiaute_;
    // The bitmap's pixels and the part the painter may paint, in device
    // pixels, for pasting stamps; no pixels where the painter pastes them.
    struct CopiaDireta {
        uchar* pixels = nullptr;
        qsizetype linha = 0;
        QRect recorte;
    };
    std::optional<CopiaDireta> copia_;
    bool canetaAplicada_ = false;
    bool pincelAplicado_ = false;
    bool fonteAplicada_ = false;
    // The painter's pen is the text colour `corCanetaTexto_`: set by the last
    // text drawn, while no shape took the pen since.
    bool canetaTexto_ = false;
    QColor corCanetaTexto_;
};

// Colour of a record (0x00BBGGRR) as a QColor; the only conversion point.
QColor FnCorQt(TColor cor);

// The base of canvases that paint nothing and find what a drawing would
// cover: it keeps the pen width and measures text on a real canvas, as the
// page measures it; colours and brushes change nothing.
class CanvasMedida : public Canvas {
public:
    explicit CanvasMedida(QPainterCanvas& medida) : medida_(medida) {}

    void SetBrushColor(TColor) override {}
    void SetBrushStyle(TBrushStyle) override {}
    void SetPenColor(TColor) override {}
    void SetPenWidth(std::int32_t largura) override { caneta_ = largura > 1 ? largura : 1; }
    void SetFontColor(TColor) override {}
    void SetFontStyle(TFontStyles estilos) override { medida_.SetFontStyle(estilos); }
    std::int32_t TextWidth(const std::string& texto) override { return medida_.TextWidth(texto); }
    std::int32_t TextHeight(const std::string& texto) override { return medida_.TextHeight(texto); }

protected:
    QPainterCanvas& medida_;
    int caneta_ = 1;
};

// Every bitmap the page is drawn or measured on is 96 dpi, whatever the
// screen the program runs on, so that point sizes give the same pixels.
inline constexpr int PontosPorMetroPagina = 3780;

// A bitmap of `formato` at that resolution, its pixels as they come.
QImage FnNovaImagem96(QSize tamanho, QImage::Format formato);
// A white page bitmap at that resolution.
QImage FnNovaImagemPagina(QSize tamanho);

}  // namespace korvanta
