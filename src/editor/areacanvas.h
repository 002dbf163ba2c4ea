// A canvas that draws through another one and keeps the pixel rectangle its
// drawing touched, so that only that part of the screen is refreshed.
#pragma once

#include "canvas.h"

#include <QRect>

#include <algorithm>

namespace korvanta {

class TAreaCanvas final : public Canvas {
public:
    explicit TAreaCanvas(Canvas& alvo) : alvo_(alvo) {}

    // Everything drawn so far, widened by the pen and one pixel of slack.
    QRect area() const { return area_; }

    void SetBrushColor(TColor cor) override { alvo_.SetBrushColor(cor); }
    void SetBrushStyle(TBrushStyle estilo) override { alvo_.SetBrushStyle(estilo); }
    void SetPenColor(TColor cor) override { alvo_.SetPenColor(cor); }
    void SetPenWidth(std::int32_t largura) override {
        caneta_ = std::max(1, largura);
        alvo_.SetPenWidth(largura);
    }
    void SetFontColor(TColor cor) override { alvo_.SetFontColor(cor); }
    void SetFontStyle(TFontStyles estilos) override { alvo_.SetFontStyle(estilos); }

    void Polygon(std::span<const Point> pontos) override {
        for (const Point& p : pontos) inclui(p.x, p.y, p.x, p.y);
        alvo_.Polygon(pontos);
    }
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        inclui(x1, y1, x2, y2);
        alvo_.Line(x1, y1, x2, y2);
    }
    void Ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override {
        inclui(l, t, r, b);
        alvo_.Ellipse(l, t, r, b);
    }
    void Arc(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, std::int32_t inicio,
             std::int32_t varredura) override {
        inclui(l, t, r, b);
        alvo_.Arc(l, t, r, b, inicio, varredura);
    }
    void TextOut(std::int32_t x, std::int32_t y, const std::string& texto) override {
        const int w = alvo_.TextWidth(texto);
        const int h = alvo_.TextHeight(texto);
        // Italic and bold glyphs may reach a little past their cell.
        areaTexto(QRect(x - h / 4, y, w + h / 2, h));
        alvo_.TextOut(x, y, texto);
    }
    std::int32_t TextWidth(const std::string& texto) override { return alvo_.TextWidth(texto); }
    std::int32_t TextHeight(const std::string& texto) override { return alvo_.TextHeight(texto); }

private:
    void inclui(int x1, int y1, int x2, int y2) {
        const int m = caneta_ / 2 + 2;
        area_ |= QRect(QPoint(std::min(x1, x2) - m, std::min(y1, y2) - m),
                       QPoint(std::max(x1, x2) + m, std::max(y1, y2) + m));
    }
    void areaTexto(const QRect& r) { area_ |= r.adjusted(-2, -2, 2, 2); }

    Canvas& alvo_;
    QRect area_;
    int caneta_ = 1;
};

}  // namespace korvanta
