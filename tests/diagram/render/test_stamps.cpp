// Stamps of repeated shapes: a copy of a stamp must paint exactly the pixels
// that drawing the shape paints, wherever it lies and whatever clips it.
#include "qpaintercanvas.h"
#include "renderer.h"

#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace korvanta {
namespace {

constexpr int Lado = 200;

// Pixels that differ in every channel from their neighbours, so a stamp
// pixel that is not fully opaque, or one out of place, shows.
QImage fundo() {
    QImage i = FnNovaImagemPagina(QSize(Lado, Lado));
    for (int y = 0; y < Lado; ++y)
        for (int x = 0; x < Lado; ++x) i.setPixel(x, y, qRgb((x * 37) & 255, (y * 53) & 255, ((x ^ y) * 11) & 255));
    return i;
}

// Passes every call on, with the brush forced clear when asked.
class PincelForcado final : public Canvas {
public:
    PincelForcado(Canvas& alvo, bool vazio) : alvo_(alvo), vazio_(vazio) {}
    void SetBrushColor(TColor c) override { alvo_.SetBrushColor(c); }
    void SetBrushStyle(TBrushStyle e) override { alvo_.SetBrushStyle(vazio_ ? TBrushStyle::bsClear : e); }
    void SetPenColor(TColor c) override { alvo_.SetPenColor(c); }
    void SetPenWidth(std::int32_t w) override { alvo_.SetPenWidth(w); }
    void SetFontColor(TColor c) override { alvo_.SetFontColor(c); }
    void SetFontStyle(TFontStyles e) override { alvo_.SetFontStyle(e); }
    void Polygon(std::span<const Point> p) override { alvo_.Polygon(p); }
    void Line(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) override { alvo_.Line(a, b, c, d); }
    void Ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override {
        alvo_.Ellipse(l, t, r, b);
    }
    void Arc(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, std::int32_t i,
             std::int32_t v) override {
        alvo_.Arc(l, t, r, b, i, v);
    }
    void TextOut(std::int32_t x, std::int32_t y, const std::string& s) override { alvo_.TextOut(x, y, s); }
    std::int32_t TextWidth(const std::string& s) override { return alvo_.TextWidth(s); }
    std::int32_t TextHeight(const std::string& s) override { return alvo_.TextHeight(s); }

private:
    Canvas& alvo_;
    bool vazio_;
};

struct Caso {
    std::int16_t zoom;
    std::int16_t caneta;  // the page's pen width
    bool pincelVazio;
    double z() const { return zoom / 100.0 * PixelsPorMilimetro; }
};

constexpr std::int16_t Grade = 4;

std::int16_t posicao(int pixel, const Caso& c) {
    return static_cast<std::int16_t>(std::lround(pixel / c.z() / (Grade * 0.25)));
}

// The page pixel a symbol's centre lands on when placed near `pixel`.
QPoint centroReal(QPoint pixel, const Caso& c) {
    return {FnPosicaoDispositivo(Grade, posicao(pixel.x(), c), 0.0, c.z()),
            FnPosicaoDispositivo(Grade, posicao(pixel.y(), c), 0.0, c.z())};
}

// A symbol or a segment of the table, placed near a page pixel.
struct Desenho {
    std::string nome;
    bool soTexto = false;
    std::function<void(Canvas&, const Caso&, QPoint)> desenha;
};

std::vector<Desenho> desenhos() {
    static constexpr TObjeto simbolos[] = {
        OCONNECTION, OEVENT,        OTERMINATOR, OCIRCLE,     OELLIPSE,         OSIMPLE,          OCOMPLEX,
        ODECISION,   OINOUT,        OMANUALIN,   ODISPLAY,    ODATABASE,        ODOCUMENT,        OCARD,
        ODELAY,      OTRANSMISSION, OREFERENCE,  OTEXT,       OCONTACTNA,       OCONTACTNF,       OCOILNA,
        OCOILNF,     OCOMPUTER,     OSERVER,     OTERMINAL,   OCONTROLLER,      OKorvProcess,     OSENSORAMPLIFIER,
        OVIBRATIONSENSOR, OENERGYSENSOR, OMACHINE, OMILLER, ORUNNINGMACHINE, OBOILER, OWORKBENCH};
    std::vector<Desenho> lista;
    for (TObjeto tipo : simbolos)
        for (std::int16_t tamanho : {1, 3}) {
            TDadoObjeto o;
            o.Ativo = true;
            o.Visivel = true;
            o.Objeto = tipo;
            o.Tamanho = tamanho;
            o.FillColor = FnRGB(200, 230, static_cast<std::uint8_t>(40 * tamanho));
            o.LineColor = FnRGB(static_cast<std::uint8_t>(60 * tamanho), 0, 90);
            o.FontColor = FnRGB(0, 0, 0);
            o.Texto1 = "P-1";
            lista.push_back({"symbol kind " + std::to_string(int(tipo)) + " size " + std::to_string(tamanho),
                             tipo == OTEXT, [o](Canvas& tela, const Caso& c, QPoint perto) mutable {
                                 o.PosX = posicao(perto.x(), c);
                                 o.PosY = posicao(perto.y(), c);
                                 FnDesenhaObjeto(o, tela, 0.0, 0.0, c.z(), Grade, false, 0, c.caneta);
                             }});
        }
    // Segments in quarter steps from their start, every head kind.
    static constexpr int direcoes[][2] = {{8, 0}, {0, -8}, {5, 3}, {-7, 2}, {-3, -9}, {30, 26}};
    for (TObjeto tipo : {OLINE, OLINK, OKorvLink})
        for (const auto& d : direcoes) {
            TDadoLink l;
            l.Ativo = true;
            l.Visivel = true;
            l.Objeto = tipo;
            l.LineColor = FnRGB(0, 0, 0);
            l.FillColor = FnRGB(10, 20, 200);
            lista.push_back({"segment kind " + std::to_string(int(tipo)) + " to " + std::to_string(d[0]) + "," +
                                 std::to_string(d[1]),
                             false, [l, d](Canvas& tela, const Caso& c, QPoint perto) mutable {
                                 l.PosX = posicao(perto.x(), c);
                                 l.PosY = posicao(perto.y(), c);
                                 l.PosX2 = static_cast<std::int16_t>(l.PosX + d[0]);
                                 l.PosY2 = static_cast<std::int16_t>(l.PosY + d[1]);
                                 FnDesenhaLink(l, tela, 0.0, 0.0, c.z(), Grade, false, 0, c.caneta);
                             }});
        }
    return lista;
}

// Where the drawings land: far into a large page, and clipped on one side
// or two, or not at all.
struct Lugar {
    QPoint perto;     // page pixel the drawing is placed near
    QPoint noQuadro;  // bitmap pixel its real centre lands on
    QRect clip;       // around that centre; empty for none
};

const Lugar Lugares[] = {
    {{150, 140}, {100, 100}, {}},
    {{3001, 2999}, {90, 110}, {}},
    {{7777, 5431}, {60, 140}, {-10, -20, 70, 50}},
    {{10001, 9999}, {100, 100}, {-20, -100, 40, 200}},
    {{9876, 543}, {10, 190}, {}},
    {{4321, 8765}, {130, 70}, {-100, 3, 200, 11}},
};

// Draws `d` near `perto` with the painter moved so that its real centre
// lands on `noQuadro` of the bitmap, clipped as asked; `folha` is the sheet
// in the bitmap's pixels, when one is named.
void pinta(QImage& imagem, DrawingCache* cache, const Desenho& d, const Caso& c, const Lugar& l,
           std::optional<QRect> folha = std::nullopt) {
    const QPoint centro = centroReal(l.perto, c);
    QPainter painter(&imagem);
    painter.translate(l.noQuadro - centro);
    if (!l.clip.isEmpty()) painter.setClipRect(l.clip.translated(centro));
    QPainterCanvas tela(painter, cache);
    if (folha) tela.SetAreaCarimbos(folha->translated(centro - l.noQuadro));
    tela.SetFont("Liberation Sans", 8);
    PincelForcado forcado(tela, c.pincelVazio);
    d.desenha(forcado, c, l.perto);
}

// What the place shows of the drawing made whole: drawn directly on a
// bitmap with room all round, then the pixels the bitmap and the clip
// leave copied in. Qt's own clipping of a shape cut by the bitmap's edge may
// move a corner pixel of a one-pixel outline; a page drawn in parts must
// show the pixels of the page drawn whole.
void pintaInteiro(QImage& imagem, const Desenho& d, const Caso& c, const Lugar& l) {
    constexpr int Borda = 400;
    QImage grande = FnNovaImagemPagina(imagem.size() + QSize(2 * Borda, 2 * Borda));
    {
        QPainter p(&grande);
        p.drawImage(QPoint(Borda, Borda), imagem);
    }
    pinta(grande, nullptr, d, c, {l.perto, l.noQuadro + QPoint(Borda, Borda), {}});
    QRect parte = imagem.rect();
    if (!l.clip.isEmpty()) parte &= l.clip.translated(l.noQuadro);
    QPainter p(&imagem);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(parte.topLeft(), grande, parte.translated(Borda, Borda));
}

std::string primeiraDiferenca(const QImage& a, const QImage& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "first at " + std::to_string(x) + "," + std::to_string(y);
    return "none";
}

TEST(Stamps, PaintWhatTheShapeDrawnWholePaintsFarIntoThePageAndUnderAClip) {
    const std::vector<Desenho> tabela = desenhos();
    for (std::int16_t zoom : {50, 100, 160, 200})
        for (std::int16_t caneta : {1, 2, 3})
            for (bool pincelVazio : {false, true}) {
                const Caso c{zoom, caneta, pincelVazio};
                for (const Desenho& d : tabela) {
                    SCOPED_TRACE(d.nome + " zoom " + std::to_string(zoom) + " pen " + std::to_string(caneta) +
                                 (pincelVazio ? " clear brush" : " solid brush"));
                    DrawingCache cache;
                    QImage direto = fundo(), carimbado = fundo(), rascunho = fundo();
                    for (const Lugar& l : Lugares) {
                        pintaInteiro(direto, d, c, l);
                        // Seen once before, so that it is drawn through
                        // stamps: the rounding of the grid may give a shape
                        // other offsets at each place.
                        pinta(rascunho, &cache, d, c, l);
                        pinta(carimbado, &cache, d, c, l);
                    }
                    ASSERT_TRUE(direto == carimbado) << primeiraDiferenca(direto, carimbado);
                    if (!d.soTexto) {
                        EXPECT_GT(cache.carimbos(), 0u);
                    }
                }
            }
}

// Shapes across each edge and corner of the bitmap. Where the bitmap is the
// whole sheet, a shape its edge cuts is cut by the device's edge, which
// moves pixels of thin lines: stamped or not, it shows what drawing it there
// directly shows. Where the bitmap is a view of a far larger sheet, such a
// shape shows what it shows on the whole sheet, from its first drawing on.
TEST(Stamps, ShapesCutByTheBitmapsEdgeShowTheSheetsPixels) {
    const std::vector<Desenho> tabela = desenhos();
    const Lugar beiras[] = {{{150, 140}, {0, 100}, {}},     {{1500, 1400}, {0, 100}, {}},  {{3001, 2999}, {199, 90}, {}},
                            {{7777, 5431}, {80, 0}, {}},    {{9876, 543}, {120, 199}, {}}, {{9876, 5430}, {120, 199}, {}},
                            {{4321, 8765}, {2, 3}, {}},     {{10001, 9999}, {197, 196}, {}},
                            {{1234, 567}, {1, 150}, {}},    {{1234, 5670}, {1, 150}, {}},  {{2345, 6789}, {198, 40}, {}}};
    struct Modo {
        const char* nome;
        QRect folha;  // the sheet, in the bitmap's pixels
        bool vista;
    } const modos[] = {{"sheet", QRect(0, 0, Lado, Lado), false},
                       {"view", QRect(-20000, -20000, 40000 + Lado, 40000 + Lado), true}};
    for (const Modo& m : modos)
        for (std::int16_t zoom : {50, 100, 160, 200})
            for (std::int16_t caneta : {1, 2}) {
                const Caso c{zoom, caneta, false};
                for (const Desenho& d : tabela) {
                    SCOPED_TRACE(std::string(m.nome) + " " + d.nome + " zoom " + std::to_string(zoom) + " pen " +
                                 std::to_string(caneta));
                    DrawingCache cache;
                    QImage esperada = fundo(), desenhada = fundo(), rascunho = fundo();
                    for (const Lugar& l : beiras) {
                        if (m.vista) {
                            pintaInteiro(esperada, d, c, l);
                        } else {
                            pinta(esperada, nullptr, d, c, l, m.folha);
                            // Seen before, so that stamps would be used.
                            pinta(rascunho, &cache, d, c, l, m.folha);
                        }
                        pinta(desenhada, &cache, d, c, l, m.folha);
                    }
                    ASSERT_TRUE(esperada == desenhada) << primeiraDiferenca(esperada, desenhada);
                }
            }
}

// Threads that draw at once, each with its own cache, as a banded export
// does, paint what one drawing alone paints.
TEST(Stamps, ThreadsWithTheirOwnCachesDrawAlike) {
    const std::vector<Desenho> tabela = desenhos();
    const Caso c{200, 2, false};
    const auto pagina = [&](DrawingCache* cache) {
        QImage imagem = fundo();
        for (int vez = 0; vez < 3; ++vez)
            for (const Desenho& d : tabela)
                for (const Lugar& l : Lugares) pinta(imagem, cache, d, c, l);
        return imagem;
    };
    const QImage esperada = pagina(nullptr);
    std::vector<QImage> feitas(3);
    std::vector<std::thread> linhas;
    for (QImage& feita : feitas)
        linhas.emplace_back([&pagina, &feita] {
            DrawingCache cache;
            feita = pagina(&cache);
        });
    for (std::thread& t : linhas) t.join();
    for (const QImage& feita : feitas) EXPECT_TRUE(feita == esperada) << primeiraDiferenca(feita, esperada);
}

// Where a copy would not paint what drawing paints (scaled or blended
// output, vectors, finer bitmaps), shapes are drawn as they always were.
TEST(Stamps, AreNotUsedWhereACopyWouldNotMatch) {
    struct Condicao {
        const char* nome;
        std::function<QImage()> imagem;  // null for a picture
        std::function<void(QPainter&)> prepara;
    };
    const auto pagina = [] { return fundo(); };
    const Condicao condicoes[] = {
        {"scaled", pagina, [](QPainter& p) { p.scale(2, 2); }},
        {"half-pixel move", pagina, [](QPainter& p) { p.translate(0.5, 0); }},
        {"window and viewport", pagina, [](QPainter& p) { p.setWindow(0, 0, 100, 100); }},
        {"anti-aliased", pagina, [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing, true); }},
        {"translucent", pagina, [](QPainter& p) { p.setOpacity(0.5); }},
        {"xor", pagina, [](QPainter& p) { p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); }},
        {"unpremultiplied bitmap", [] { return fundo().convertToFormat(QImage::Format_ARGB32); }, {}},
        {"high-density bitmap",
         [] {
             QImage i = fundo();
             i.setDevicePixelRatio(2);
             return i;
         },
         {}},
        {"picture", {}, {}},
    };
    for (const Condicao& c : condicoes) {
        SCOPED_TRACE(c.nome);
        DrawingCache cache;
        QPicture figura;
        QImage carimbado = c.imagem ? c.imagem() : QImage(), direto = carimbado;
        for (QPaintDevice* alvo : {c.imagem ? static_cast<QPaintDevice*>(&carimbado) : &figura,
                                   c.imagem ? static_cast<QPaintDevice*>(&direto) : nullptr}) {
            if (!alvo) continue;
            QPainter painter(alvo);
            QPainterCanvas tela(painter, alvo == &direto ? nullptr : &cache);
            // Set after the canvas is made, which asks for aliased shapes.
            if (c.prepara) c.prepara(painter);
            tela.SetBrushColor(FnRGB(200, 100, 0));
            tela.SetBrushStyle(TBrushStyle::bsSolid);
            for (int i = 0; i < 3; ++i) {
                tela.SetPenWidth(2);
                tela.Ellipse(10 + 30 * i, 10, 30 + 30 * i, 40);
                tela.Line(10 + 30 * i, 50, 40 + 30 * i, 70);
                tela.Polygon(std::array<Point, 3>{{{10 + 30 * i, 80}, {30 + 30 * i, 80}, {20 + 30 * i, 95}}});
                tela.Arc(10 + 30 * i, 100, 30 + 30 * i, 120, 0, 2880);
            }
        }
        EXPECT_EQ(cache.carimbos(), 0u);
        if (c.imagem) {
            EXPECT_TRUE(carimbado == direto);
        }
    }
}

// A long session meets shapes without end: the memory of stamps and of
// shapes seen once stays within its bound, and stamps keep being made past it.
TEST(Stamps, MemoryStaysWithinItsBound) {
    DrawingCache cache;
    QImage imagem = fundo();
    QPainter painter(&imagem);
    QPainterCanvas tela(painter, &cache);
    std::size_t maior = 0;
    for (int lado = 60; lado <= 300; lado += 2)
        for (int vez = 0; vez < 2; ++vez) {
            tela.Ellipse(-lado / 2, -lado / 2, lado / 2, lado / 2);
            maior = std::max(maior, cache.bytesCarimbos());
        }
    EXPECT_LE(maior, DrawingCache::LimiteBytesCarimbos);
    EXPECT_GT(maior, DrawingCache::LimiteBytesCarimbos / 2);
    EXPECT_GT(cache.carimbos(), 0u);

    // Shapes seen once each, more than the bound holds, all within the
    // bitmap (a shape its edge cuts is stamped at once).
    DrawingCache vistas;
    QImage grande = FnNovaImagemPagina(QSize(340, 340));
    QPainter pintor(&grande);
    QPainterCanvas outra(pintor, &vistas);
    maior = 0;
    for (int dx = 0; dx < 320; ++dx)
        for (int dy = 0; dy < 320; ++dy) {
            outra.Line(8, 8, 8 + dx, 8 + dy);
            maior = std::max(maior, vistas.bytesCarimbos());
        }
    EXPECT_LE(maior, DrawingCache::LimiteBytesCarimbos);
    EXPECT_GT(maior, DrawingCache::LimiteBytesCarimbos / 2);
}

}  // namespace
}  // namespace korvanta
