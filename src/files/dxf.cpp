/*
 * Builds one page as DXF text in memory and passes it to the output in a single write, so a
 * refused page leaves the output untouched. FnEscreveDxf keeps the order the format needs: tabelas
 * writes header, tables and blocks, then the entities, the objects and the end mark follow. The
 * shared renderers draw on DxfCanvas, which turns their calls into dxflib entities, and dxflib
 * sends those through EscritorMemoria into its string. Layer, colours and font are state of the
 * canvas, so they must be set before the shapes they apply to.
 */
#include "dxf.h"

#include "exporta.h"
#include "model.h"
#include "pagina.h"
#include "qpaintercanvas.h"
#include "renderer.h"

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <QFontMetricsF>
#include <QIODevice>
#include <QImage>
#include <QPainter>


#include <algorithm>
#include <charconv>
#include <system_error>
#include <array>
#include <cstdio>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>
#include <string>

namespace korvanta {

namespace {

// The renderers draw in whole pixels: at this many to the millimetre a
// rounding moves a point by at most 0.005 mm.
constexpr double kPixelsPorMm = 100;
// 100 pixels to the millimetre times 25.4 millimetres to the inch. Shapes are scaled by the first
// constant and fonts by this one, so changing one alone would make text and symbols disagree in
// size.
constexpr int kDpi = 2540;

// Entities refer to their layer by these names, and tabelas declares the same strings; a new layer
// needs an entry in its list too.
const std::string kSimbolos = "symbols", kLinks = "links", kLegendas = "captions", kFolha = "sheet",
                  kGrade = "grid";

// 0x00BBGGRR as DXF's true colour, 0x00RRGGBB.
int corVerdadeira(TColor cor) {
    // Swaps the outer bytes and drops anything above the low 24 bits: pure red, 0x0000FF here,
    // becomes 0xFF0000.
    return static_cast<int>(((cor & 0xff) << 16) | (cor & 0xff00) | ((cor >> 16) & 0xff));
}

// Text as DXF 2000 keeps it: plain ASCII, any other character as \U+XXXX.
std::string textoDxf(const std::string& utf8) {
    std::string saida;
    for (const QChar c : QString::fromStdString(utf8)) {
        const ushort u = c.unicode();
        // The backslash is kept out of the plain range because it starts an escape: it is doubled
        // below. An "é" becomes \U+00E9, while control characters match no branch and vanish, so a
        // line break in a caption cannot split the value's line.
        if (u >= 0x20 && u < 0x7f && u != '\\') {
            saida += static_cast<char>(u);
        } else if (u == '\\') {
            saida += "\\\\";
        } else if (u >= 0x20) {
            char codigo[12];
            std::snprintf(codigo, sizeof codigo, "\\U+%04X", u);
            saida += codigo;
        }
    }
    return saida;
}

// dxflib's writer flushes every line to its file: this one keeps the
// drawing in memory and hands it over whole. Group codes right-aligned in
// three columns, reals to a millionth of a millimetre.
class EscritorMemoria final : public DL_WriterA {
public:
    // The base class opens a file by name; the overrides below send what they are given to `texto`
    // instead, so the null device serves.
    EscritorMemoria() : DL_WriterA("/dev/null", DL_Codes::AC1015) {}
    // Mutable because dxflib declares its writing methods const, and these overrides have to
    // append.
    mutable std::string texto;

    void dxfReal(int gc, double value) const override {
        codigo(gc);
        char numero[64];
        // to_chars ignores the locale, so the decimal mark is a point whatever the user's
        // settings. 12.5 comes out as "12.500000" and is trimmed to "12.5"; 3 ends as "3.0".
        auto [fim, erro] = std::to_chars(numero, numero + sizeof numero, value, std::chars_format::fixed, 6);
        if (erro != std::errc()) fim = numero + std::snprintf(numero, sizeof numero, "%g", value);
        // Trailing zeros say nothing; a whole number keeps ".0".
        while (fim > numero + 2 && fim[-1] == '0' && fim[-2] != '.') --fim;
        texto.append(numero, fim);
        texto += '\n';
    }
    void dxfInt(int gc, int value) const override {
        codigo(gc);
        texto += std::to_string(value);
        texto += '\n';
    }
    void dxfHex(int gc, int value) const override {
        codigo(gc);
        char numero[16];
        std::snprintf(numero, sizeof numero, "%X", static_cast<unsigned>(value));
        texto += numero;
        texto += '\n';
    }
    // The value is written as it is, so it must hold no line break; captions get that from
    // textoDxf. Both overloads are overridden because dxflib passes literals as well as strings.
    void dxfString(int gc, const char* value) const override {
        codigo(gc);
        texto += value;
        texto += '\n';
    }
    void dxfString(int gc, const std::string& value) const override {
        codigo(gc);
        texto += value;
        texto += '\n';
    }

private:
    // DXF is pairs of lines, a group code and then its value, so each override calls this before
    // it appends the value.
    void codigo(int gc) const {
        char numero[16];
        std::snprintf(numero, sizeof numero, "%3d\n", gc);
        texto += numero;
    }
};

// The canvas the renderers draw on: each shape becomes an entity on the
// current layer, in the pen's colour; text is measured as on paper.
class DxfCanvas final : public Canvas {
public:
    DxfCanvas(DL_Dxf& dxf, DL_WriterA& dw, double alturaMm)
        : dxf_(dxf), dw_(dw), alturaMm_(alturaMm), medida_(1, 1, QImage::Format_RGB32) {
        // 2540 dots per inch are 100000 per metre. The one-pixel image is never drawn for its
        // picture: its resolution makes a 12 point font measure 12 / 72 * 2540, about 423 pixels
        // or 4.23 mm. It must be set before the painter begins.
        const int pontos = static_cast<int>(std::lround(kDpi / 0.0254));
        medida_.setDotsPerMeterX(pontos);
        medida_.setDotsPerMeterY(pontos);
        painter_.begin(&medida_);
        tela_ = std::make_unique<QPainterCanvas>(painter_);
    }
    ~DxfCanvas() override {
        // Taken down in reverse: the canvas uses the painter, and the painter must end before its
        // image goes.
        tela_.reset();
        painter_.end();
    }

    // The layer for lines, polygons and arcs, set by the caller before each kind of item; TextOut
    // ignores it.
    std::string camada = kSimbolos;

    void SetFont(const QString& nome, int pontos) {
        tela_->SetFont(nome, pontos);
        // A second copy of the font, for the ascent and capitals' height that TextOut needs. A new
        // QFont starts without bold or italic, and the cached measures belong to the old one. Qt
        // wants a point size above zero, hence the minimum of 1.
        fonte_ = QFont(nome);
        fonte_.setPointSize(std::max(1, pontos));
        medidas_.reset();
    }
    // Brushes are ignored, as is the pen's width below: shapes reach the drawing as outlines.
    void SetBrushColor(TColor) override {}
    void SetBrushStyle(TBrushStyle) override {}
    void SetPenColor(TColor cor) override { caneta_ = cor; }
    void SetPenWidth(std::int32_t) override {}
    void SetFontColor(TColor cor) override { corFonte_ = cor; }
    void SetFontStyle(TFontStyles estilos) override {
        tela_->SetFontStyle(estilos);
        const bool negrito = estilos & fsBold, italico = estilos & fsItalic;
        // Only bold and italic touch the measures, so another style change keeps the cache.
        if (negrito == fonte_.bold() && italico == fonte_.italic()) return;
        fonte_.setBold(negrito);
        fonte_.setItalic(italico);
        medidas_.reset();
    }

    void Polygon(std::span<const Point> pontos) override {
        if (pontos.empty()) return;
        // The count must match the vertices written next. Flag 1 closes the outline, so the first
        // point is not repeated at the end.
        dxf_.writePolyline(dw_, DL_PolylineData(static_cast<int>(pontos.size()), 0, 0, 1), atributos(caneta_));
        for (const Point& p : pontos) dxf_.writeVertex(dw_, DL_VertexData(x(p.x), y(p.y), 0, 0));
        dxf_.writePolylineEnd(dw_);
    }
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        dxf_.writeLine(dw_, DL_LineData(x(x1), y(y1), 0, x(x2), y(y2), 0), atributos(caneta_));
    }
    void Ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override {
        arco(l, t, r, b, 0, 360);
    }
    void Arc(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, std::int32_t inicio,
             std::int32_t varredura) override {
        // A clockwise sweep is the counter-clockwise one from its far end.
        double de = inicio / 16.0, ate = (inicio + varredura) / 16.0;
        // Angles come in sixteenths of a degree. A start of 1440 with a sweep of -720 is 90 down
        // to 45 degrees, swapped to run from 45 up to 90.
        if (varredura < 0) std::swap(de, ate);
        arco(l, t, r, b, de, ate);
    }
    void TextOut(std::int32_t px, std::int32_t py, const std::string& texto) override {
        if (texto.empty()) return;
        // Left-aligned on its baseline, the cell's top plus the ascent; the
        // height CAD gives a text is its capitals'.
        if (!medidas_) {
            // Measured against the image, so that the metrics come at its resolution and not the
            // screen's, then turned into millimetres. Done once per font, until SetFont or a style
            // change clears it.
            const QFontMetricsF m(fonte_, &medida_);
            medidas_ = {m.ascent() / kPixelsPorMm, m.capHeight() / kPixelsPorMm};
        }
        // With y upward the baseline lies below the cell's top, so the ascent is subtracted: a top
        // at 287 mm with an ascent of 4 gives 283.
        const double base = y(py) - medidas_->first;
        const double altura = medidas_->second;
        dxf_.writeText(dw_,
                       DL_TextData(x(px), base, 0, x(px), base, 0, altura, 1, 0, 0, 0, textoDxf(texto), "Standard", 0),
                       DL_Attributes(kLegendas, 256, corVerdadeira(corFonte_), -1, "BYLAYER"));
    }
    std::int32_t TextWidth(const std::string& texto) override { return tela_->TextWidth(texto); }
    std::int32_t TextHeight(const std::string& texto) override { return tela_->TextHeight(texto); }

    double x(double px) const { return px / kPixelsPorMm; }
    // Flips the axis: on a sheet 297 mm high, pixel row 0 is at 297 and row 29700 at 0. Fractions
    // are accepted because an ellipse's centre may fall on half a pixel.
    double y(double py) const { return alturaMm_ - py / kPixelsPorMm; }
    DL_Attributes atributos(TColor cor) const { return DL_Attributes(camada, 256, corVerdadeira(cor), -1, "BYLAYER"); }

private:
    // The ellipse inscribed in the box, from `de` to `ate` degrees
    // counter-clockwise (as seen, y up): a circle or an ellipse entity.
    void arco(double l, double t, double r, double b, double de, double ate) {
        const double cx = x((l + r) / 2), cy = y((t + b) / 2);
        const double rx = std::abs(r - l) / 2 / kPixelsPorMm, ry = std::abs(b - t) / 2 / kPixelsPorMm;
        const bool inteiro = ate - de >= 360;
        if (std::abs(rx - ry) < 1e-9) {
            if (inteiro) dxf_.writeCircle(dw_, DL_CircleData(cx, cy, 0, rx), atributos(caneta_));
            else dxf_.writeArc(dw_, DL_ArcData(cx, cy, 0, rx, de, ate), atributos(caneta_));
            return;
        }
        // A flat box has no ellipse, since the ratio of its axes would be zero; it becomes the
        // line between its corners.
        if (rx <= 0 || ry <= 0) return Line(FnArredonda(l), FnArredonda(t), FnArredonda(r), FnArredonda(b));
        // The major axis, and the parameters of the arc's ends along it.
        const bool largo = rx >= ry;
        // DXF wants the longer half-axis as a vector from the centre and the shorter as a ratio of
        // at most 1. A box of 200 by 400 pixels has rx 1 and ry 2, giving the vector (0, 2) and
        // ratio 0.5.
        const double mx = largo ? rx : 0, my = largo ? 0 : ry, razao = largo ? ry / rx : rx / ry;
        const auto parametro = [&](double graus) {
            const double a = graus * std::numbers::pi / 180;
            // An ellipse's parameter is not the angle seen from its centre. With rx 2 and ry 1, a
            // direction of 45 degrees is parameter 63.4 degrees, where the point is (0.894,
            // 0.894).
            double t0 = std::atan2(std::sin(a) / ry, std::cos(a) / rx);
            // Parameters count from the major axis, which points up in a tall ellipse, so 90
            // degrees becomes 0.
            if (!largo) t0 -= std::numbers::pi / 2;
            return t0;
        };
        // A whole turn is set directly: converted, its two ends would land on the same parameter
        // and the sweep would be lost.
        const double p1 = inteiro ? 0 : parametro(de), p2 = inteiro ? 2 * std::numbers::pi : parametro(ate);
        dxf_.writeEllipse(dw_, DL_EllipseData(cx, cy, 0, mx, my, 0, razao, p1, p2), atributos(caneta_));
    }

    DL_Dxf& dxf_;
    DL_WriterA& dw_;
    double alturaMm_;
    // Declared before the painter and the canvas, so that it is destroyed after them.
    QImage medida_;
    QPainter painter_;
    std::unique_ptr<QPainterCanvas> tela_;
    QFont fonte_;
    std::optional<std::pair<double, double>> medidas_;  // the font's ascent and capitals' height, in mm
    TColor caneta_ = 0, corFonte_ = 0;
};

void tabelas(DL_Dxf& dxf, DL_WriterA& dw) {
    // Leaves the header section open, which lets the unit variables below join it before
    // sectionEnd.
    dxf.writeHeader(dw);
    // Millimetres.
    dw.dxfString(9, "$INSUNITS");
    dw.dxfInt(70, 4);
    dw.dxfString(9, "$MEASUREMENT");
    dw.dxfInt(70, 1);
    dw.sectionEnd();
    dw.sectionTables();
    dxf.writeVPort(dw);
    dw.tableLinetypes(3);
    dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "BYBLOCK", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "BYLAYER", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    dw.tableEnd();
    const std::pair<const std::string*, bool> camadas[] = {
        {&kSimbolos, false}, {&kLinks, false}, {&kLegendas, false}, {&kFolha, false}, {&kGrade, true}};
    // One more than the list, for layer "0", which is written apart. The count follows the list
    // when a layer is added.
    dw.tableLayers(static_cast<int>(std::size(camadas)) + 1);
    dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, -1, 100, "CONTINUOUS", 1.0));
    for (const auto& [nome, desligada] : camadas)
        dxf.writeLayer(dw, DL_LayerData(*nome, 0, desligada), DL_Attributes("", 7, -1, 100, "CONTINUOUS", 1.0));
    dw.tableEnd();
    dw.tableStyle(1);
    // TextOut names this style. Its fixed height of 0 lets each text bring its own.
    dxf.writeStyle(dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "arial.ttf", ""));
    dw.tableEnd();
    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.tableAppid(1);
    dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();
    dxf.writeDimStyle(dw, 1, 1, 1, 1, 1);
    dxf.writeBlockRecord(dw);
    dw.tableEnd();
    dw.sectionEnd();
    dw.sectionBlocks();
    dxf.writeBlock(dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Model_Space");
    dxf.writeBlock(dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Paper_Space");
    dxf.writeBlock(dw, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Paper_Space0");
    dw.sectionEnd();
}

// The sheet's frame and title, and the grid, as the page draws them.
void folha(DxfCanvas& tela, const TProjeto& projeto, int indice, const TLayoutPagina& layout, const TEscala& escala) {
    const TDadoPagina& pagina = projeto.DadoPagina[static_cast<std::size_t>(indice)];
    const double z = escala.sZoom;
    const auto R = [z](double v) { return FnArredonda(v * z); };
    tela.camada = kFolha;
    tela.SetPenColor(FnRGB(128, 128, 128));
    const int W = R(layout.sWidth), H = R(layout.sHeight);
    const std::array<Point, 4> moldura{Point{0, 0}, Point{W, 0}, Point{W, H}, Point{0, H}};
    tela.Polygon(moldura);
    const int G = pagina.PagGrade;
    FnDesenhaTitulo(
        tela, [&](const std::string& familia, int pontos) { tela.SetFont(QString::fromStdString(familia), pontos); },
        projeto, indice, layout, escala);
    // The frame and title are already drawn here. A step of zero would put every grid line in the
    // same place.
    if (!pagina.PagUsaGrade || G <= 0) return;
    tela.camada = kGrade;
    const double mh = layout.sMargemHorizontal, mv = layout.sMargemVertical;
    const bool titulo = !pagina.Titulo.empty();
    // With a title the grid starts one step lower, and the loop below skips its first horizontal
    // line to match.
    const int x0 = R(mh), x1 = R(layout.sWidth - mh), y0 = R(titulo ? G + mv : mv), y1 = R(layout.sHeight - mv);
    // Stops at the last line that fits above the bottom margin: with a height of 297, a margin of
    // 10 and a step of 5, i ends at 55, at 285 mm. The cap of 1000 bounds the output for a tiny
    // step on a large sheet.
    for (int i = titulo ? 1 : 0; i <= 1000 && layout.sHeight >= i * G + 2 * mv; ++i) tela.Line(x0, R(i * G + mv), x1, R(i * G + mv));
    for (int i = 0; i <= 1000 && layout.sWidth >= i * G + 2 * mh; ++i) tela.Line(R(i * G + mh), y0, R(i * G + mh), y1);
}

}  // namespace

bool FnEscreveDxf(const TProjeto& projeto, int indice, const TPedidoExporta& pedido, QIODevice& saida) {
    if (projeto.DadoDocumento.empty() || indice < 0 || indice >= static_cast<int>(projeto.DadoPagina.size()))
        return false;
    DL_Dxf dxf;
    EscritorMemoria dw;
    tabelas(dxf, dw);
    dw.sectionEntities();
    const TLayoutPagina layout = FnLayoutPagina(projeto, indice);
    const TEscala escala = TEscala::Dispositivo(kPixelsPorMm, kDpi);
    const TDadoPagina& pagina = projeto.DadoPagina[static_cast<std::size_t>(indice)];
    {
        DxfCanvas tela(dxf, dw, layout.sHeight);
        if (!pedido.selecao) folha(tela, projeto, indice, layout, escala);
        // Set after the sheet, because drawing the title may have changed the font through its
        // callback.
        tela.SetFont(QString::fromStdString(pagina.FontName.empty() ? std::string("Arial") : pagina.FontName),
                     escala.pontos(pagina.FontSize));
        const auto atual = static_cast<std::int16_t>(indice);
        // A selection is drawn in its own list's order, passing over indices out of range and
        // records of another page; without one, the page's records are drawn in stored order.
        const auto desenha = [&](const auto& lista, const auto& registros, const std::string& camada,
                                 auto&& desenhaUm) {
            tela.camada = camada;
            if (pedido.selecao) {
                for (std::uint32_t i : lista)
                    if (i < registros.size() && registros[i].Pagina == atual) desenhaUm(registros[i]);
            } else {
                for (const auto& r : registros)
                    if (r.Pagina == atual) desenhaUm(r);
            }
        };
        desenha(pedido.objetos, projeto.DadoObjeto, kSimbolos, [&](const TDadoObjeto& o) {
            FnDesenhaObjeto(o, tela, layout.sMargemHorizontal, layout.sMargemVertical, escala.sZoom, pagina.PagGrade,
                            false, atual, pagina.TamanhoLinha);
        });
        desenha(pedido.links, projeto.DadoLink, kLinks, [&](const TDadoLink& l) {
            FnDesenhaLink(l, tela, layout.sMargemHorizontal, layout.sMargemVertical, escala.sZoom, pagina.PagGrade,
                          false, atual, pagina.TamanhoLinha);
        });
    }
    dw.sectionEnd();
    dxf.writeObjects(dw);
    dxf.writeObjectsEnd(dw);
    dw.dxfEOF();
    // A short write counts as failure, on which FnExporta cancels its pending files.
    return saida.write(dw.texto.data(), qint64(dw.texto.size())) == qint64(dw.texto.size());
}

}  // namespace korvanta
