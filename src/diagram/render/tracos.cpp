// The kinds of the kind table (catalogo.h) and the placeholder of a kind
// this build does not know. Each step of a row becomes one canvas call, its
// factors of G rounded one by one and added to the centre.
#include "catalogo.h"
#include "symbol.h"

#include <string>

namespace korvanta::simbolos {

namespace {

struct Desenho {
    const Simbolo& s;

    std::int32_t x(long double f) const { return s.X + s.r(f); }
    std::int32_t y(long double f) const { return s.Y + s.r(f); }

    // Polygons go to the canvas with 4 or 7 points, the last one repeated.
    void poligono(const TPasso& p) const {
        std::array<Point, 7> pontos;
        const int n = p.n <= 4 ? 4 : 7;
        for (int i = 0; i < n; ++i) {
            const int j = i < p.n ? i : p.n - 1;
            pontos[static_cast<std::size_t>(i)] = {x(p.v[2 * j]), y(p.v[2 * j + 1])};
        }
        s.tela.Polygon(std::span<const Point>(pontos.data(), static_cast<std::size_t>(n)));
    }

    // A letter's strokes, mapped from the unit box into the step's box.
    void letra(const TPasso& p) const {
        const long double l = p.v[0], t = p.v[1], w = p.v[2] - p.v[0], h = p.v[3] - p.v[1];
        for (const TPasso& k : FnTracosLetra(p.letra)) {
            const auto fx = [&](int i) { return x(l + k.v[i] * w); };
            const auto fy = [&](int i) { return y(t + k.v[i] * h); };
            if (k.traco == TTraco::Linha) s.tela.Line(fx(0), fy(1), fx(2), fy(3));
            else if (k.traco == TTraco::Arco) s.tela.Arc(fx(0), fy(1), fx(2), fy(3), k.inicio, k.varredura);
        }
    }

    void passo(const TPasso& p) const {
        Canvas& t = s.tela;
        const auto& v = p.v;
        switch (p.traco) {
        case TTraco::Poligono: poligono(p); break;
        case TTraco::Linha: t.Line(x(v[0]), y(v[1]), x(v[2]), y(v[3])); break;
        case TTraco::Elipse: t.Ellipse(x(v[0]), y(v[1]), x(v[2]), y(v[3])); break;
        case TTraco::Arco: t.Arc(x(v[0]), y(v[1]), x(v[2]), y(v[3]), p.inicio, p.varredura); break;
        case TTraco::Contorno: t.Polygon(contornoArredondado(s, s.r(v[0]), s.r(v[1]), s.r(v[2]), s.r(v[3]), v[4])); break;
        case TTraco::Letra: letra(p); break;
        case TTraco::CanetaFundo: t.SetPenColor(s.obj.FillColor); break;
        case TTraco::CanetaLinha: t.SetPenColor(s.obj.LineColor); break;
        case TTraco::PincelLinha: t.SetBrushColor(s.obj.LineColor); break;
        case TTraco::PincelFundo: t.SetBrushColor(s.obj.FillColor); break;
        }
    }
};

}  // namespace

void desenhaCatalogo(const Simbolo& s, const TTipoSimbolo& tipo) {
    const Desenho d{s};
    for (const TPasso& p : tipo.passos) d.passo(p);
    switch (tipo.legenda) {
    case TLegenda::Padrao: legendaPadrao(s); break;
    case TLegenda::Inferior: legendaInferior(s); break;
    case TLegenda::Ladder: legendaLadder(s); break;
    }
}

// A box as wide as the symbol's grid cell, its kind's number written at the
// top inside, the captions where the standard layout puts them.
void desenhaDesconhecido(const Simbolo& s) {
    Canvas& t = s.tela;
    const std::int32_t X = s.X, Y = s.Y, G = s.G, r75 = s.r(0.75L);
    t.Polygon(std::array<Point, 4>{{{X - G, Y - r75}, {X + G, Y - r75}, {X + G, Y + r75}, {X - G, Y + r75}}});
    t.SetBrushStyle(TBrushStyle::bsClear);
    const std::string rotulo = "?" + std::to_string(static_cast<int>(s.obj.Objeto));
    t.TextOut(s.cx(rotulo), Y - r75, rotulo);
    legendaPadrao(s);
}

}  // namespace korvanta::simbolos
