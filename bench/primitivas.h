// The limit the drawing benchmarks compare with: the primitives a drawing
// issues, recorded once and replayed on a bare QPainter.
#pragma once

#include "canvas.h"
#include "qpaintercanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace korvanta {

// The primitives the page issues, ready for a QPainter: pens, brushes and
// fonts only where they change before a drawing, texts converted and placed.
struct Primitiva {
    // Says which of the other fields a record fills; the rest stay at their defaults. Caneta and
    // Pincel records draw nothing and only set the state for the shapes after them.
    enum Tipo { Caneta, Pincel, Poligono, Linha, Elipse, Arco, Texto } tipo;
    QPen pen = {};
    QBrush brush = {};
    QPolygon pontos = {};
    QLine linha = {};
    QRect caixa = {};  // ellipse and arc box, text cell
    int inicio = 0, varredura = 0;
    QFont fonte = {};
    QColor cor = {}, fundo = {};
    bool opaco = false;
    // Left end of the text's baseline, where drawText wants it, not the top corner that caixa
    // holds.
    QPoint base = {};
    QString texto = {};
};

// Setters only note the state; a drawing call first records whatever pen or brush change is
// pending, then its own shape. Ten colour changes with no shape between them thus cost one record.
class GravaPrimitivas final : public Canvas {
public:
    GravaPrimitivas(QPaintDevice* dispositivo, int pontos) : dispositivo_(dispositivo) {
        fonte_.setFamily("Liberation Sans");
        fonte_.setPointSize(pontos);
    }
    std::vector<Primitiva> lista;

    void SetBrushColor(TColor c) override { pincel_ = FnCorQt(c); pincelMudou_ = true; }
    void SetBrushStyle(TBrushStyle e) override { solido_ = e == TBrushStyle::bsSolid; pincelMudou_ = true; }
    void SetPenColor(TColor c) override { caneta_ = FnCorQt(c); canetaMudou_ = true; }
    // Zero and negative widths become 1.
    void SetPenWidth(std::int32_t w) override { largura_ = std::max(1, w); canetaMudou_ = true; }
    void SetFontColor(TColor c) override { corFonte_ = FnCorQt(c); }
    // Styles are dropped, so each text is measured and recorded in the family and size set by the
    // constructor.
    void SetFontStyle(TFontStyles) override {}
    void Polygon(std::span<const Point> ps) override {
        estado(true);
        QPolygon q;
        for (const Point& p : ps) q << QPoint(p.x, p.y);
        lista.push_back({.tipo = Primitiva::Poligono, .pontos = q});
    }
    void Line(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) override {
        estado(false);
        lista.push_back({.tipo = Primitiva::Linha, .linha = QLine(a, b, c, d)});
    }
    void Ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override {
        estado(true);
        // Corners may come in either order: l = 30 and r = 10 give a box starting at 10 and 20
        // wide.
        lista.push_back({.tipo = Primitiva::Elipse,
                         .caixa = QRect(std::min(l, r), std::min(t, b), std::abs(r - l), std::abs(b - t))});
    }
    void Arc(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, std::int32_t i,
             std::int32_t v) override {
        estado(false);
        // The angles go to drawArc unconverted, so they are in its unit, sixteenths of a degree.
        lista.push_back({.tipo = Primitiva::Arco, .caixa = QRect(l, t, r - l, b - t), .inicio = i, .varredura = v});
    }
    void TextOut(std::int32_t x, std::int32_t y, const std::string& s) override {
        if (s.empty()) return;
        const QString t = QString::fromStdString(s);
        QFontMetrics m(fonte_, dispositivo_);
        // y is the top of the text, so the ascent is added to reach the baseline: y = 100 with an
        // ascent of 11 gives 111. The current brush serves as the cell's background, painted only
        // while its style is solid.
        lista.push_back({.tipo = Primitiva::Texto,
                         .caixa = QRect(x, y, m.horizontalAdvance(t), m.height()),
                         .fonte = fonte_,
                         .cor = corFonte_,
                         .fundo = pincel_,
                         .opaco = solido_,
                         .base = QPoint(x, y + m.ascent()),
                         .texto = t});
        // Replaying a text leaves the painter's pen in the font colour, so the next shape must
        // record its own pen again even if no setter ran.
        canetaMudou_ = true;
    }
    std::int32_t TextWidth(const std::string& s) override {
        return QFontMetrics(fonte_, dispositivo_).horizontalAdvance(QString::fromStdString(s));
    }
    std::int32_t TextHeight(const std::string&) override {
        return QFontMetrics(fonte_, dispositivo_).height();
    }

private:
    // Lines and arcs pass false: a brush change then stays pending until a filled shape needs it.
    void estado(bool comPincel) {
        if (canetaMudou_) {
            lista.push_back({.tipo = Primitiva::Caneta,
                             .pen = QPen(caneta_, largura_, Qt::SolidLine,
                                         largura_ > 1 ? Qt::RoundCap : Qt::SquareCap,
                                         largura_ > 1 ? Qt::RoundJoin : Qt::MiterJoin)});
            canetaMudou_ = false;
        }
        if (comPincel && pincelMudou_) {
            lista.push_back({.tipo = Primitiva::Pincel,
                             .brush = solido_ ? QBrush(pincel_) : QBrush(Qt::NoBrush)});
            pincelMudou_ = false;
        }
    }
    // Not owned; it must outlive this object, since each text measurement uses its metrics.
    QPaintDevice* dispositivo_;
    QFont fonte_;
    QColor pincel_, caneta_, corFonte_;
    // Both flags start true so that the first shape records its pen and brush instead of relying
    // on the painter's defaults.
    bool solido_ = true, pincelMudou_ = true, canetaMudou_ = true;
    int largura_ = 1;
};

// Records must run in order from the first, since shapes depend on the pen and brush left by
// earlier ones.
inline void reproduz(const std::vector<Primitiva>& lista, QImage& imagem) {
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing, false);
    QFont fonteAtual;
    for (const Primitiva& pr : lista) {
        switch (pr.tipo) {
        case Primitiva::Caneta: p.setPen(pr.pen); break;
        case Primitiva::Pincel: p.setBrush(pr.brush); break;
        case Primitiva::Poligono: p.drawPolygon(pr.pontos, Qt::WindingFill); break;
        case Primitiva::Linha: p.drawLine(pr.linha); break;
        case Primitiva::Elipse: p.drawEllipse(pr.caixa); break;
        case Primitiva::Arco: p.drawArc(pr.caixa, pr.inicio, pr.varredura); break;
        case Primitiva::Texto:
            // The background goes first, or it would cover the glyphs.
            if (pr.opaco) p.fillRect(pr.caixa, pr.fundo);
            if (pr.fonte != fonteAtual) {
                p.setFont(pr.fonte);
                fonteAtual = pr.fonte;
            }
            p.setPen(pr.cor);
            p.drawText(pr.base, pr.texto);
            break;
        }
    }
}

}  // namespace korvanta
