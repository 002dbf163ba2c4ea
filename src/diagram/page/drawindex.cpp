#include "drawindex.h"

#include "limites.h"
#include "pagina.h"
#include "qpaintercanvas.h"
#include "renderer.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

namespace korvanta {

namespace {

// Boxes are measured at the largest screen zoom and scaled down from there.
constexpr std::int16_t kZoomMedida = LimiteZoom.Maximo;
constexpr std::int16_t kZoomMenor = LimiteZoom.Minimo;
// Side of a cell of the grid the boxes are filed in, millimetres.
constexpr double kCelula = 24.0;

// What moves the pixels an object draws, apart from its page's settings.
struct ChaveObjeto {
    std::int16_t pagina = 0, x = 0, y = 0, tamanho = 0;
    TObjeto objeto = ONULO;
    TFontStyles estilos = 0;
    std::array<std::string, 5> textos;
    bool operator==(const ChaveObjeto&) const = default;

    bool igual(const TDadoObjeto& o, bool comTextos = true) const {
        return pagina == o.Pagina && x == o.PosX && y == o.PosY && tamanho == o.Tamanho && objeto == o.Objeto &&
               estilos == o.FontStyles &&
               (!comTextos || (textos[0] == o.Texto1 && textos[1] == o.Texto2 && textos[2] == o.Texto3 &&
                               textos[3] == o.Texto4 && textos[4] == o.Texto5));
    }
    static ChaveObjeto de(const TDadoObjeto& o) {
        return {o.Pagina, o.PosX, o.PosY, o.Tamanho, o.Objeto, o.FontStyles,
                {o.Texto1, o.Texto2, o.Texto3, o.Texto4, o.Texto5}};
    }
};

struct ChaveLink {
    std::int16_t pagina = 0, x = 0, y = 0, x2 = 0, y2 = 0;
    bool operator==(const ChaveLink&) const = default;
    static ChaveLink de(const TDadoLink& l) { return {l.Pagina, l.PosX, l.PosY, l.PosX2, l.PosY2}; }
};

// The settings of a page that the boxes of its records depend on.
struct AssinaturaPagina {
    bool existe = false;
    std::int16_t grade = 0, tamanhoFonte = 0, linha = 0;
    std::string fonte;
    bool operator==(const AssinaturaPagina&) const = default;
};

AssinaturaPagina assinatura(const TProjeto& projeto, std::int16_t pagina) {
    AssinaturaPagina a;
    if (pagina < 0 || static_cast<std::size_t>(pagina) >= projeto.DadoPagina.size()) return a;
    const TDadoPagina& p = projeto.DadoPagina[static_cast<std::size_t>(pagina)];
    a.existe = true;
    a.grade = p.PagGrade;
    a.tamanhoFonte = p.FontSize;
    a.linha = p.TamanhoLinha;
    a.fonte = p.FontName;
    return a;
}

// Pixels at the measuring zoom, relative to the symbol's centre, and the
// slack that covers the rounding at any smaller zoom.
struct MedidaObjeto {
    int l = 0, t = 0, r = 0, b = 0;
    int folga = 0;
};

struct EntradaObjeto {
    ChaveObjeto chave;
    MedidaObjeto medida;
    bool arquivado = false;  // filed in its page's cells
};

struct EntradaLink {
    ChaveLink chave;
    int linha = 1;  // pen width it was filed with
    bool arquivado = false;
};

struct CaixaMm {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

std::int64_t chaveCelula(int cx, int cy) {
    return (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cy);
}

// A canvas that draws nothing and keeps the box of what would be drawn: a
// shape widened by its pen, a text cell by a quarter of its height on every
// side (italic and bold glyphs and marks above or below may leave the cell).
// Text is measured on a real 96 dpi canvas, as the page is.
class CaixaCanvas final : public CanvasMedida {
public:
    using CanvasMedida::CanvasMedida;
    QRect caixa() const { return caixa_; }

    void Polygon(std::span<const Point> pontos) override {
        for (const Point& p : pontos) inclui(p.x, p.y, p.x, p.y);
    }
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override { inclui(x1, y1, x2, y2); }
    void Ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override { inclui(l, t, r, b); }
    void Arc(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, std::int32_t, std::int32_t) override {
        inclui(l, t, r, b);
    }
    void TextOut(std::int32_t x, std::int32_t y, const std::string& texto) override {
        if (texto.empty()) return;
        const int w = medida_.TextWidth(texto), h = medida_.TextHeight(texto);
        caixa_ |= QRect(x - h / 4 - 2, y - h / 4 - 2, w + h / 2 + 4, h + h / 2 + 4);
    }

private:
    void inclui(int x1, int y1, int x2, int y2) {
        const int m = caneta_ / 2 + 2;
        caixa_ |= QRect(QPoint(std::min(x1, x2) - m, std::min(y1, y2) - m),
                        QPoint(std::max(x1, x2) + m, std::max(y1, y2) + m));
    }
    QRect caixa_;
};

// Measures symbols of one page at the measuring zoom.
class Medidor {
public:
    explicit Medidor(DrawingCache& larguras) : imagem_(FnNovaImagemPagina(QSize(1, 1))), painter_(&imagem_), tela_(painter_, &larguras) {}

    void pagina(const TDadoPagina& p, std::int16_t iZoom = kZoomMedida) {
        pagina_ = &p;
        tela_.SetFont(QString::fromStdString(p.FontName.empty() ? std::string("Arial") : p.FontName),
                      TEscala::Tela(iZoom).pontos(p.FontSize));
    }

    // The exact page pixels a symbol covers at a screen scale, its page laid
    // out as `layout`; the font must be that of `pagina` at that scale.
    QRect exata(const TDadoObjeto& o, const TLayoutPagina& layout, const TEscala& escala) {
        TDadoObjeto ativo = o;
        ativo.Ativo = true;
        CaixaCanvas caixa(tela_);
        FnDesenhaObjeto(ativo, caixa, layout.sMargemHorizontal, layout.sMargemVertical, escala.sZoom,
                        pagina_->PagGrade, false, ativo.Pagina, pagina_->TamanhoLinha);
        return caixa.caixa();
    }

    MedidaObjeto mede(const TDadoObjeto& o) {
        // Drawn centred on the origin: every offset is rounded on its own
        // and added to the centre, so the shape does not depend on where
        // the symbol lies.
        TDadoObjeto centrado = o;
        centrado.Ativo = true;
        centrado.Pagina = 0;
        centrado.PosX = 0;
        centrado.PosY = 0;
        CaixaCanvas caixa(tela_);
        FnDesenhaObjeto(centrado, caixa, 0, 0, TEscala::Tela(kZoomMedida).sZoom, pagina_->PagGrade, false, 0,
                        pagina_->TamanhoLinha);
        const QRect c = caixa.caixa();
        MedidaObjeto m;
        if (c.isEmpty()) return m;
        m.l = c.left();
        m.t = c.top();
        m.r = c.right();
        m.b = c.bottom();
        // At a smaller zoom each offset may round up by a pixel, text widths
        // by up to a pixel a glyph, line heights by a pixel or two, and the
        // pen keeps its width in pixels.
        std::size_t glifos = 0;
        for (const std::string* t : {&o.Texto1, &o.Texto2, &o.Texto3, &o.Texto4, &o.Texto5})
            glifos = std::max(glifos, t->size());
        m.folga = 8 + std::max<int>(1, pagina_->TamanhoLinha) + static_cast<int>(std::min<std::size_t>(glifos, 4000));
        return m;
    }

private:
    QImage imagem_;
    QPainter painter_;
    QPainterCanvas tela_;
    const TDadoPagina* pagina_ = nullptr;
};

}  // namespace

struct DrawIndex::Dados {
    std::vector<EntradaObjeto> objetos;
    std::vector<EntradaLink> links;
    std::vector<AssinaturaPagina> paginas;  // as the entries were filed
    // Per page, cell → records whose box reaches into it.
    std::unordered_map<std::int16_t, std::unordered_map<std::int64_t, std::vector<std::uint32_t>>> celulasObjetos;
    std::unordered_map<std::int16_t, std::unordered_map<std::int64_t, std::vector<std::uint32_t>>> celulasLinks;
    mutable DrawingCache larguras;
    // Marks of the records already listed by a query.
    mutable std::vector<std::uint32_t> marcaObjetos, marcaLinks;
    mutable std::uint32_t marca = 0;

    int grade(std::int16_t pagina) const {
        return pagina >= 0 && static_cast<std::size_t>(pagina) < paginas.size() ? paginas[static_cast<std::size_t>(pagina)].grade
                                                                                 : 0;
    }

    // The box of an object in millimetres from its page's grid origin, good
    // for every screen zoom.
    CaixaMm caixaMm(const EntradaObjeto& e) const {
        const double G = grade(e.chave.pagina);
        const double cx = G * 0.25 * e.chave.x, cy = G * 0.25 * e.chave.y;
        const double medida = TEscala::Tela(kZoomMedida).sZoom;
        const double folga = (e.medida.folga + 1) / TEscala::Tela(kZoomMenor).sZoom;
        return {cx + e.medida.l / medida - folga, cy + e.medida.t / medida - folga, cx + e.medida.r / medida + folga,
                cy + e.medida.b / medida + folga};
    }
    CaixaMm caixaMm(const EntradaLink& e) const {
        const double G = grade(e.chave.pagina);
        const double alcance = G * 0.5 + (e.linha + 6) / TEscala::Tela(kZoomMenor).sZoom;
        const double x0 = G * 0.25 * std::min(e.chave.x, e.chave.x2), x1 = G * 0.25 * std::max(e.chave.x, e.chave.x2);
        const double y0 = G * 0.25 * std::min(e.chave.y, e.chave.y2), y1 = G * 0.25 * std::max(e.chave.y, e.chave.y2);
        return {x0 - alcance, y0 - alcance, x1 + alcance, y1 + alcance};
    }

    template <class F>
    static void celulas(const CaixaMm& c, F&& f) {
        const int cx0 = static_cast<int>(std::floor(c.x0 / kCelula)), cx1 = static_cast<int>(std::floor(c.x1 / kCelula));
        const int cy0 = static_cast<int>(std::floor(c.y0 / kCelula)), cy1 = static_cast<int>(std::floor(c.y1 / kCelula));
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx) f(chaveCelula(cx, cy));
    }

    static void arquiva(std::unordered_map<std::int64_t, std::vector<std::uint32_t>>& mapa, const CaixaMm& c,
                        std::uint32_t i) {
        celulas(c, [&](std::int64_t k) { mapa[k].push_back(i); });
    }
    static void desarquiva(std::unordered_map<std::int64_t, std::vector<std::uint32_t>>& mapa, const CaixaMm& c,
                           std::uint32_t i) {
        celulas(c, [&](std::int64_t k) {
            const auto it = mapa.find(k);
            if (it == mapa.end()) return;
            auto& v = it->second;
            v.erase(std::remove(v.begin(), v.end(), i), v.end());
            if (v.empty()) mapa.erase(it);
        });
    }

    bool arquivavel(std::int16_t pagina) const {
        return pagina >= 0 && static_cast<std::size_t>(pagina) < paginas.size() &&
               paginas[static_cast<std::size_t>(pagina)].existe && paginas[static_cast<std::size_t>(pagina)].grade > 0;
    }

    void tiraObjeto(std::uint32_t i) {
        EntradaObjeto& e = objetos[i];
        if (e.arquivado) desarquiva(celulasObjetos[e.chave.pagina], caixaMm(e), i);
        e.arquivado = false;
    }
    void tiraLink(std::uint32_t i) {
        EntradaLink& e = links[i];
        if (e.arquivado) desarquiva(celulasLinks[e.chave.pagina], caixaMm(e), i);
        e.arquivado = false;
    }
};

DrawIndex::DrawIndex() : d_(std::make_unique<Dados>()) {}
DrawIndex::~DrawIndex() = default;
DrawIndex::DrawIndex(DrawIndex&&) noexcept = default;
DrawIndex& DrawIndex::operator=(DrawIndex&&) noexcept = default;

void DrawIndex::atualiza(const TProjeto& projeto, bool comparaTextos) {
    Dados& d = *d_;
    // Pages whose settings changed take their records out first, while the
    // old settings still give the cells they were filed in.
    const std::size_t nPaginas = std::max(projeto.DadoPagina.size(), d.paginas.size());
    std::vector<char> mudou(nPaginas, 0);
    bool algumaMudou = false;
    for (std::size_t p = 0; p < nPaginas; ++p) {
        const AssinaturaPagina nova = assinatura(projeto, static_cast<std::int16_t>(p));
        const AssinaturaPagina antiga = p < d.paginas.size() ? d.paginas[p] : AssinaturaPagina{};
        if (!(nova == antiga)) mudou[p] = algumaMudou = true;
    }
    const auto paginaMudou = [&](std::int16_t p) {
        return p >= 0 && static_cast<std::size_t>(p) < mudou.size() && mudou[static_cast<std::size_t>(p)];
    };
    if (algumaMudou) {
        for (std::uint32_t i = 0; i < d.objetos.size(); ++i)
            if (paginaMudou(d.objetos[i].chave.pagina)) d.tiraObjeto(i);
        for (std::uint32_t i = 0; i < d.links.size(); ++i)
            if (paginaMudou(d.links[i].chave.pagina)) d.tiraLink(i);
        d.paginas.resize(projeto.DadoPagina.size());
        for (std::size_t p = 0; p < projeto.DadoPagina.size(); ++p)
            d.paginas[p] = assinatura(projeto, static_cast<std::int16_t>(p));
    }

    // Records dropped from the end of the arrays.
    for (std::size_t i = projeto.DadoObjeto.size(); i < d.objetos.size(); ++i) d.tiraObjeto(static_cast<std::uint32_t>(i));
    d.objetos.resize(projeto.DadoObjeto.size());
    for (std::size_t i = projeto.DadoLink.size(); i < d.links.size(); ++i) d.tiraLink(static_cast<std::uint32_t>(i));
    d.links.resize(projeto.DadoLink.size());

    std::optional<Medidor> medidor;
    std::int16_t paginaMedida = -1;
    for (std::uint32_t i = 0; i < projeto.DadoObjeto.size(); ++i) {
        const TDadoObjeto& o = projeto.DadoObjeto[i];
        EntradaObjeto& e = d.objetos[i];
        const bool igual = e.chave.igual(o, comparaTextos);
        if (igual && (e.arquivado || !d.arquivavel(o.Pagina))) continue;
        d.tiraObjeto(i);
        e.chave = ChaveObjeto::de(o);
        if (!d.arquivavel(o.Pagina)) continue;
        if (!medidor) medidor.emplace(d.larguras);
        if (paginaMedida != o.Pagina) {
            medidor->pagina(projeto.DadoPagina[static_cast<std::size_t>(o.Pagina)]);
            paginaMedida = o.Pagina;
        }
        e.medida = medidor->mede(o);
        Dados::arquiva(d.celulasObjetos[o.Pagina], d.caixaMm(e), i);
        e.arquivado = true;
    }
    for (std::uint32_t i = 0; i < projeto.DadoLink.size(); ++i) {
        const TDadoLink& l = projeto.DadoLink[i];
        EntradaLink& e = d.links[i];
        const ChaveLink chave = ChaveLink::de(l);
        if (e.chave == chave && (e.arquivado || !d.arquivavel(l.Pagina))) continue;
        d.tiraLink(i);
        e.chave = chave;
        if (!d.arquivavel(l.Pagina)) continue;
        e.linha = std::max<int>(1, projeto.DadoPagina[static_cast<std::size_t>(l.Pagina)].TamanhoLinha);
        Dados::arquiva(d.celulasLinks[l.Pagina], d.caixaMm(e), i);
        e.arquivado = true;
    }
}

namespace {

// Page pixels an object or a segment may cover at `escala`, its page laid
// out as `layout` with grid step `G`.
QRect pixelsObjeto(const EntradaObjeto& e, const TLayoutPagina& layout, std::int16_t G, const TEscala& escala) {
    const int cx = FnPosicaoDispositivo(G, e.chave.x, layout.sMargemHorizontal, escala.sZoom);
    const int cy = FnPosicaoDispositivo(G, e.chave.y, layout.sMargemVertical, escala.sZoom);
    const double f = static_cast<double>(escala.iZoom) / kZoomMedida;
    const MedidaObjeto& m = e.medida;
    return QRect(QPoint(cx + static_cast<int>(std::floor(m.l * f)) - m.folga,
                        cy + static_cast<int>(std::floor(m.t * f)) - m.folga),
                 QPoint(cx + static_cast<int>(std::ceil(m.r * f)) + m.folga,
                        cy + static_cast<int>(std::ceil(m.b * f)) + m.folga));
}

QRect pixelsLink(const EntradaLink& e, const TLayoutPagina& layout, std::int16_t G, const TEscala& escala) {
    const auto px = [&](std::int16_t p, double margem) { return FnPosicaoDispositivo(G, p, margem, escala.sZoom); };
    const int x1 = px(e.chave.x, layout.sMargemHorizontal), x2 = px(e.chave.x2, layout.sMargemHorizontal);
    const int y1 = px(e.chave.y, layout.sMargemVertical), y2 = px(e.chave.y2, layout.sMargemVertical);
    // The head lies within half a grid step of the end point.
    const int alcance = FnArredonda(static_cast<long double>(G) * escala.sZoom) / 2 + e.linha + 4;
    return QRect(QPoint(std::min(x1, x2) - alcance, std::min(y1, y2) - alcance),
                 QPoint(std::max(x1, x2) + alcance, std::max(y1, y2) + alcance));
}

}  // namespace

QRect DrawIndex::caixaObjeto(const TProjeto& projeto, std::size_t i, const TEscala& escala) const {
    const Dados& d = *d_;
    if (i >= d.objetos.size() || !d.objetos[i].arquivado) return {};
    const EntradaObjeto& e = d.objetos[i];
    return pixelsObjeto(e, FnLayoutPagina(projeto, e.chave.pagina), d.grade(e.chave.pagina), escala);
}

QRect DrawIndex::caixaLink(const TProjeto& projeto, std::size_t i, const TEscala& escala) const {
    const Dados& d = *d_;
    if (i >= d.links.size() || !d.links[i].arquivado) return {};
    const EntradaLink& e = d.links[i];
    return pixelsLink(e, FnLayoutPagina(projeto, e.chave.pagina), d.grade(e.chave.pagina), escala);
}

void DrawIndex::consulta(const TProjeto& projeto, int pagina, const TEscala& escala, const QRect& regiao,
                         std::vector<std::uint32_t>& objetos, std::vector<std::uint32_t>& links) const {
    const Dados& d = *d_;
    objetos.clear();
    links.clear();
    if (pagina < 0 || static_cast<std::size_t>(pagina) >= projeto.DadoPagina.size()) return;
    const auto p16 = static_cast<std::int16_t>(pagina);
    if (escala.dpi != 96 || escala.iZoom < kZoomMenor || escala.iZoom > kZoomMedida || !d.arquivavel(p16)) {
        for (std::uint32_t i = 0; i < projeto.DadoObjeto.size(); ++i)
            if (projeto.DadoObjeto[i].Pagina == p16) objetos.push_back(i);
        for (std::uint32_t i = 0; i < projeto.DadoLink.size(); ++i)
            if (projeto.DadoLink[i].Pagina == p16) links.push_back(i);
        return;
    }
    const TLayoutPagina layout = FnLayoutPagina(projeto, pagina);
    const double z = escala.sZoom;
    // The region in millimetres from the grid origin, a pixel wider for the
    // rounding of the centres.
    const CaixaMm area{(regiao.left() - 1) / z - layout.sMargemHorizontal, (regiao.top() - 1) / z - layout.sMargemVertical,
                       (regiao.right() + 2) / z - layout.sMargemHorizontal,
                       (regiao.bottom() + 2) / z - layout.sMargemVertical};
    if (d.marcaObjetos.size() < d.objetos.size()) d.marcaObjetos.resize(d.objetos.size(), 0);
    if (d.marcaLinks.size() < d.links.size()) d.marcaLinks.resize(d.links.size(), 0);
    if (++d.marca == 0) {
        std::fill(d.marcaObjetos.begin(), d.marcaObjetos.end(), 0);
        std::fill(d.marcaLinks.begin(), d.marcaLinks.end(), 0);
        d.marca = 1;
    }
    // A record whose box lies across the region's edge is measured where it
    // lies at this scale, so that one drawn only outside the region is left
    // out.
    std::optional<Medidor> medidor;
    const auto cruza = [&](std::uint32_t i, bool objeto) {
        if (!objeto) return true;
        if (!medidor) {
            medidor.emplace(d.larguras);
            medidor->pagina(projeto.DadoPagina[static_cast<std::size_t>(pagina)], escala.iZoom);
        }
        return medidor->exata(projeto.DadoObjeto[i], layout, escala).intersects(regiao);
    };
    const auto coleta = [&](const auto& mapas, std::vector<std::uint32_t>& marcas, std::vector<std::uint32_t>& saida,
                            auto&& caixa, bool objeto) {
        const auto itPagina = mapas.find(p16);
        if (itPagina == mapas.end()) return;
        const auto& mapa = itPagina->second;
        Dados::celulas(area, [&](std::int64_t k) {
            const auto it = mapa.find(k);
            if (it == mapa.end()) return;
            for (std::uint32_t i : it->second) {
                if (marcas[i] == d.marca) continue;
                marcas[i] = d.marca;
                const QRect c = caixa(i);
                if (regiao.contains(c) || (c.intersects(regiao) && cruza(i, objeto))) saida.push_back(i);
            }
        });
        std::sort(saida.begin(), saida.end());
    };
    const std::int16_t G = d.grade(p16);
    coleta(d.celulasObjetos, d.marcaObjetos, objetos,
           [&](std::uint32_t i) { return pixelsObjeto(d.objetos[i], layout, G, escala); }, true);
    coleta(d.celulasLinks, d.marcaLinks, links,
           [&](std::uint32_t i) { return pixelsLink(d.links[i], layout, G, escala); }, false);
}

}  // namespace korvanta
