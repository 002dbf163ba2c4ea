// The kinds of the kind table: each row drawn at two sizes, against the
// outline the editing core glues and selects with at every zoom, and with its
// caption layout; a kind of the extended range that this build does not know
// drawn as a labelled box.
#include "catalogo.h"
#include "fixtures.h"
#include "selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace korvanta::teste {
namespace {

using Seq = std::vector<std::string>;

// Captions of the fixture's texts at X = Y = 100, by layout and G.
Seq legenda(TLegenda l, int G) {
    const int r25 = static_cast<int>(std::nearbyint(G * 0.25));
    switch (l) {
    case TLegenda::Padrao: return {"BrushStyle(clear)", "TextOut(94,86,ab)", "TextOut(91,100,cde)"};
    case TLegenda::Inferior:
        return {"BrushStyle(clear)", "TextOut(94," + std::to_string(86 + r25) + ",ab)",
                "TextOut(91," + std::to_string(100 + r25) + ",cde)"};
    case TLegenda::Ladder:
        return {"BrushStyle(clear)", "TextOut(94," + std::to_string(86 - r25) + ",ab)", "TextOut(97,86,f)",
                "TextOut(88,100,ghij)", "TextOut(91," + std::to_string(100 + r25) + ",cde)"};
    }
    return {};
}

// The drawing calls after the set-up, before the captions.
std::vector<CanvasCall> tracos(const TDadoObjeto& o, std::int16_t grade) {
    RecordingCanvas tela;
    FnDesenhaObjeto(o, tela, 0, 0, 1, grade, false, 1, 2);
    std::vector<CanvasCall> v;
    for (std::size_t i = 6; i < tela.calls.size(); ++i) {
        const CanvasCall& c = tela.calls[i];
        if (c.op == CanvasCall::Op::BrushStyle) break;
        if (!c.isQuery()) v.push_back(c);
    }
    return v;
}

// Every point a call puts on the surface: polygon corners, line ends, the
// corners of an ellipse's or an arc's box.
std::vector<Point> pontos(const CanvasCall& c) {
    if (c.op == CanvasCall::Op::Polygon) return c.points;
    if (c.op == CanvasCall::Op::Line || c.op == CanvasCall::Op::Ellipse || c.op == CanvasCall::Op::Arc)
        return {{c.args[0], c.args[1]}, {c.args[2], c.args[3]}};
    return {};
}

TEST(KindTable, RowsAreNewKindsEachWithItsOwnToolAndCaption) {
    std::set<int> kinds;
    std::set<std::string> acoes, chaves;
    int porPaleta[3] = {};
    for (const TTipoSimbolo& t : FnCatalogo()) {
        EXPECT_GE(t.objeto, PrimeiroTipoExtra) << t.chave;
        EXPECT_TRUE(kinds.insert(t.objeto).second) << t.chave;
        EXPECT_TRUE(acoes.insert(t.acao).second) << t.acao;
        EXPECT_TRUE(chaves.insert(t.chave).second) << t.chave;
        EXPECT_EQ(FnTipoCatalogo(t.objeto), &t);
        EXPECT_FALSE(FnTipoDesconhecido(t.objeto));
        ++porPaleta[static_cast<int>(t.paleta)];
    }
    EXPECT_EQ(porPaleta[static_cast<int>(TPaleta::Residencial)], 24);
    EXPECT_EQ(porPaleta[static_cast<int>(TPaleta::Iluminacao)], 12);
    EXPECT_EQ(porPaleta[static_cast<int>(TPaleta::Ladder)], 11);
    // The older kinds keep their numbers and their renderers.
    for (int k : {0, 14, 31, 43, 60, 72, 73, 99}) {
        EXPECT_EQ(FnTipoCatalogo(k), nullptr) << k;
        EXPECT_FALSE(FnTipoDesconhecido(k)) << k;
    }
}

// A few rows worked out by hand at G = 20: offsets r(0.5) = 10, r(0.35) = 7,
// letters of the timer's name 0.24 G wide.
TEST(KindTable, HandCheckedSequences) {
    EXPECT_EQ(desenha(objeto(OSOCKET)),
              (Seq{"Arc(90,100,110,120,0,2880)", "Line(90,110,110,110)", "Line(100,100,100,90)",
                   "BrushStyle(clear)", "TextOut(94,91,ab)", "TextOut(91,105,cde)"}));
    EXPECT_EQ(desenha(objeto(OLUMINAIRE)),
              (Seq{"Ellipse(90,90,110,110)", "Line(93,93,107,107)", "Line(93,107,107,93)", "BrushStyle(clear)",
                   "TextOut(94,91,ab)", "TextOut(91,105,cde)"}));
    EXPECT_EQ(desenha(objeto(OTIMERON)),
              (Seq{"Polygon(90,85 110,85 110,115 90,115)", "Line(80,100,90,100)", "Line(110,100,120,100)",
                   "Line(92,87,97,87)", "Line(95,87,95,92)", "Arc(98,87,102,92,0,5760)", "Line(103,92,103,87)",
                   "Line(103,87,108,92)", "Line(108,92,108,87)", "BrushStyle(clear)", "TextOut(94,86,ab)",
                   "TextOut(91,100,cde)"}));
    // Erased like the older contacts: the bars' middle in the fill colour,
    // the leads after it.
    EXPECT_EQ(desenha(objeto(OCONTACTN)),
              (Seq{"Polygon(90,95 110,95 110,105 90,105)", "PenColor(0x00ff00)", "Polygon(92,95 108,95 108,105 92,105)",
                   "PenColor(0x0000ff)", "Line(80,100,90,100)", "Line(110,100,120,100)", "Line(98,103,98,97)",
                   "Line(98,97,102,103)", "Line(102,103,102,97)", "BrushStyle(clear)", "TextOut(94,81,ab)",
                   "TextOut(97,86,f)", "TextOut(88,100,ghij)", "TextOut(91,105,cde)"}));
}

// At size 2 every call is the one of size 1 with its offsets from the centre
// doubled (a pixel either way for the rounding), then the row's captions.
TEST(KindTable, EachKindScalesWithItsSizeAndEndsWithItsCaptions) {
    std::set<Seq> formas;
    for (const TTipoSimbolo& t : FnCatalogo()) {
        SCOPED_TRACE(t.chave);
        TDadoObjeto pequeno = objeto(t.objeto), grande = objeto(t.objeto);
        grande.Tamanho = 2;
        const std::vector<CanvasCall> a = tracos(pequeno, 20), b = tracos(grande, 20);
        ASSERT_FALSE(a.empty());
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].op, b[i].op) << a[i].str() << " / " << b[i].str();
            if (a[i].op == CanvasCall::Op::Polygon) {
                EXPECT_TRUE(a[i].points.size() == 4 || a[i].points.size() == 7 || a[i].points.size() == 20);
                ASSERT_EQ(a[i].points.size(), b[i].points.size());
            }
            const std::vector<Point> pa = pontos(a[i]), pb = pontos(b[i]);
            for (std::size_t j = 0; j < pa.size(); ++j) {
                EXPECT_NEAR(pb[j].x - 100, 2 * (pa[j].x - 100), 1) << a[i].str() << " / " << b[i].str();
                EXPECT_NEAR(pb[j].y - 100, 2 * (pa[j].y - 100), 1) << a[i].str() << " / " << b[i].str();
            }
            if (a[i].op == CanvasCall::Op::Arc) {
                EXPECT_EQ(std::vector(a[i].args.begin() + 4, a[i].args.end()),
                          std::vector(b[i].args.begin() + 4, b[i].args.end()));
            }
        }
        for (const auto& [o, G] : {std::pair(pequeno, 20), std::pair(grande, 40)}) {
            const Seq s = desenha(o);
            const Seq esperada = legenda(t.legenda, G);
            ASSERT_GE(s.size(), esperada.size());
            EXPECT_EQ(Seq(s.end() - static_cast<std::ptrdiff_t>(esperada.size()), s.end()), esperada);
        }
        // No two kinds look the same.
        EXPECT_TRUE(formas.insert(desenha(pequeno)).second);
    }
}

// The box the editing core selects and glues with holds every point drawn, at
// every size and screen zoom, and each of its sides is reached: a pixel and a
// half either way for the rounding of the centre, of G and of each offset.
TEST(KindTable, OutlineBoxHoldsEveryPointAtEveryZoom) {
    for (const TTipoSimbolo& t : FnCatalogo()) {
        SCOPED_TRACE(t.chave);
        for (std::int16_t grade : {3, 10, 36})
            for (std::int16_t tamanho = 1; tamanho <= 5; ++tamanho)
                for (int zoom = 50; zoom <= 200; zoom += 10) {
                    TDadoObjeto o = objeto(t.objeto, 37, 53);
                    o.Tamanho = tamanho;
                    const double z = zoom / 100.0 * PixelsPorMilimetro, margem = 11.5;
                    RecordingCanvas tela;
                    FnDesenhaObjeto(o, tela, margem, margem, z, grade, false, 1, 2);
                    const QuarterBox q = symbolBox(o);
                    const auto px = [&](double quartos) { return (grade * 0.25 * quartos + margem) * z; };
                    const double l = px(q.left), tp = px(q.top), r = px(q.right), b = px(q.bottom);
                    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
                    for (const CanvasCall& c : tela.calls)
                        for (const Point& p : pontos(c)) {
                            ASSERT_TRUE(p.x >= l - 1.5 && p.x <= r + 1.5 && p.y >= tp - 1.5 && p.y <= b + 1.5)
                                << c.str() << " outside " << l << "," << tp << " " << r << "," << b << " at grid "
                                << grade << ", size " << tamanho << ", zoom " << zoom;
                            minX = std::min<double>(minX, p.x);
                            minY = std::min<double>(minY, p.y);
                            maxX = std::max<double>(maxX, p.x);
                            maxY = std::max<double>(maxY, p.y);
                        }
                    EXPECT_LE(minX - l, 2);
                    EXPECT_LE(minY - tp, 2);
                    EXPECT_LE(r - maxX, 2);
                    EXPECT_LE(b - maxY, 2);
                }
    }
}

TEST(KindTable, UnknownKindOfTheExtendedRangeIsALabelledBox) {
    EXPECT_EQ(desenha(objeto(TObjeto(127))),
              (Seq{"Polygon(80,85 120,85 120,115 80,115)", "BrushStyle(clear)", "TextOut(88,85,?127)",
                   "BrushStyle(clear)", "TextOut(94,86,ab)", "TextOut(91,100,cde)"}));
    EXPECT_EQ(desenha(objeto(TObjeto(1000)))[2], "TextOut(85,85,?1000)");
    // Its outline is the box, for gluing and selecting like any symbol.
    const QuarterBox q = symbolBox(objeto(TObjeto(127)));
    EXPECT_DOUBLE_EQ(q.left, 16);
    EXPECT_DOUBLE_EQ(q.top, 17);
    EXPECT_DOUBLE_EQ(q.right, 24);
    EXPECT_DOUBLE_EQ(q.bottom, 23);
    // Below the range a kind without a renderer still draws nothing.
    EXPECT_EQ(desenha(objeto(TObjeto(99))), Seq{});
}

}  // namespace
}  // namespace korvanta::teste
