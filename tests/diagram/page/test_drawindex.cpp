#include "catalogo.h"
#include "drawindex.h"
#include "pagina.h"
#include "projeto.h"
#include "qpaintercanvas.h"
#include "renderer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using namespace korvanta;

namespace {

TProjeto novo() {
    TProjeto p;
    FnNovoProjeto(p, 45000.0, "DD/MM/YYYY", 2, TFonte{"Arial", 22, 0, fsBold | fsItalic}, TFonte{"Arial", 10, 0, 0});
    return p;
}

// The bounding box of every pixel that is not white.
QRect tinta(const QImage& img) {
    QRect r;
    for (int y = 0; y < img.height(); ++y) {
        const auto* linha = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((linha[x] & 0xFFFFFF) != 0xFFFFFF) r |= QRect(x, y, 1, 1);
    }
    return r;
}

constexpr TObjeto kTipos[] = {OCONNECTION, OEVENT,   OTERMINATOR, OCIRCLE,     OELLIPSE,   OSIMPLE,   OCOMPLEX,
                              ODECISION,   OINOUT,   OMANUALIN,   ODISPLAY,    ODATABASE,  ODOCUMENT, OCARD,
                              ODELAY,      OTRANSMISSION, OREFERENCE, OTEXT,   OCONTACTNA, OCONTACTNF, OCOILNA,
                              OCOILNF,     OCOMPUTER, OSERVER,    OTERMINAL,   OCONTROLLER, OKorvProcess,
                              OSENSORAMPLIFIER, OVIBRATIONSENSOR, OENERGYSENSOR, OMACHINE, OMILLER,
                              ORUNNINGMACHINE, OBOILER, OWORKBENCH};

// The kinds above, the kind table's and one written by a later build.
std::vector<TObjeto> todosTipos() {
    std::vector<TObjeto> v(std::begin(kTipos), std::end(kTipos));
    for (const TTipoSimbolo& t : FnCatalogo()) v.push_back(t.objeto);
    v.push_back(TObjeto(127));
    return v;
}

// Everything a symbol or a segment draws, at every screen zoom, lies inside
// the box the index keeps for it: a record left out of a region would leave
// a hole in the view.
TEST(DrawIndex, BoxesHoldEverythingDrawnAtEveryZoom) {
    TProjeto p = novo();
    p.DadoPagina[0].TamanhoLinha = 3;
    const std::vector<std::array<std::string, 5>> legendas = {
        {"", "", "", "", ""},
        {"A caption far wider than its symbol", "second line", "Åçcênts ÿ", "日本語のテキスト", "TAG-0042"},
    };
    for (TObjeto tipo : todosTipos())
        for (std::int16_t tamanho : {1, 3})
            for (std::size_t k = 0; k < legendas.size(); ++k) {
                TDadoObjeto o;
                o.Ativo = true;
                o.Objeto = tipo;
                o.Tamanho = tamanho;
                o.PosX = 40;
                o.PosY = 50;
                o.FillColor = FnRGB(200, 230, 250);
                o.FontStyles = k ? fsBold | fsItalic | fsUnderline : 0;
                o.Texto1 = legendas[k][0];
                o.Texto2 = legendas[k][1];
                o.Texto3 = legendas[k][2];
                o.Texto4 = legendas[k][3];
                o.Texto5 = legendas[k][4];
                p.DadoObjeto.push_back(o);
            }
    for (int i = 0; i < 8; ++i) {
        TDadoLink l;
        l.Ativo = true;
        l.Objeto = i % 2 ? OLINK : OKorvLink;
        l.PosX = 40;
        l.PosY = 50;
        l.PosX2 = static_cast<std::int16_t>(40 + (i % 3 - 1) * 7);
        l.PosY2 = static_cast<std::int16_t>(50 + (i / 3 - 1) * 5);
        p.DadoLink.push_back(l);
    }
    DrawIndex indice;
    indice.atualiza(p);
    const TDadoPagina& pg = p.DadoPagina[0];
    const TLayoutPagina layout = FnLayoutPagina(p, 0);
    for (std::int16_t zoom = 50; zoom <= 200; zoom += 10) {
        const TEscala escala = TEscala::Tela(zoom);
        const auto confere = [&](const QRect& caixa, auto&& desenha, const std::string& nome) {
            ASSERT_FALSE(caixa.isEmpty()) << nome;
            // A bitmap well beyond the box, so ink outside it shows.
            const QRect area = caixa.adjusted(-60, -60, 60, 60);
            QImage img = FnNovaImagemPagina(area.size());
            {
                QPainter painter(&img);
                painter.translate(-area.topLeft());
                QPainterCanvas tela(painter);
                tela.SetFont(QString::fromStdString(pg.FontName.empty() ? std::string("Arial") : pg.FontName),
                             escala.pontos(pg.FontSize));
                desenha(tela);
            }
            const QRect desenhado = tinta(img).translated(area.topLeft());
            if (desenhado.isEmpty()) return;  // a text without captions, an arrow of no length
            EXPECT_TRUE(caixa.contains(desenhado)) << nome << " at " << zoom << " %: drawn " << desenhado.x() << ","
                                                   << desenhado.y() << " " << desenhado.width() << "x"
                                                   << desenhado.height();
        };
        for (std::size_t i = 0; i < p.DadoObjeto.size(); ++i)
            confere(indice.caixaObjeto(p, i, escala), [&](Canvas& tela) {
                FnDesenhaObjeto(p.DadoObjeto[i], tela, layout.sMargemHorizontal, layout.sMargemVertical,
                                escala.sZoom, pg.PagGrade, false, 0, pg.TamanhoLinha);
            }, "object " + std::to_string(i) + " kind " + std::to_string(p.DadoObjeto[i].Objeto));
        for (std::size_t i = 0; i < p.DadoLink.size(); ++i)
            confere(indice.caixaLink(p, i, escala), [&](Canvas& tela) {
                FnDesenhaLink(p.DadoLink[i], tela, layout.sMargemHorizontal, layout.sMargemVertical, escala.sZoom,
                              pg.PagGrade, false, 0, pg.TamanhoLinha);
            }, "segment " + std::to_string(i));
    }
}

// A region lists the records of its page that reach into it, in array
// order, and follows every kind of change the index is told about.
TEST(DrawIndex, RegionsListTheRecordsThereAndFollowChanges) {
    TProjeto p = novo();
    FnNovaPagina(p, TFonte{"Arial", 10, 0, 0});
    const auto objeto = [](std::int16_t pagina, std::int16_t x, std::int16_t y) {
        TDadoObjeto o;
        o.Ativo = true;
        o.Objeto = OSIMPLE;
        o.Tamanho = 1;
        o.Pagina = pagina;
        o.PosX = x;
        o.PosY = y;
        return o;
    };
    p.DadoObjeto = {objeto(0, 8, 8), objeto(1, 8, 8), objeto(0, 60, 80), objeto(0, 9, 9)};
    TDadoLink l;
    l.Ativo = true;
    l.Objeto = OLINK;
    l.PosX = 0;
    l.PosY = 0;
    l.PosX2 = 60;
    l.PosY2 = 80;
    p.DadoLink = {l};
    DrawIndex indice;
    indice.atualiza(p);
    const TEscala escala = TEscala::Tela(100);
    const auto regiao = [&](int pagina, const QRect& r) {
        std::vector<std::uint32_t> objetos, links;
        indice.consulta(p, pagina, escala, r, objetos, links);
        return std::pair(objetos, links);
    };
    using V = std::vector<std::uint32_t>;
    const QRect cantoSuperior(0, 0, 150, 150), cantoInferior(560, 780, 100, 100);
    EXPECT_EQ(regiao(0, cantoSuperior), std::pair(V{0, 3}, V{0}));
    EXPECT_EQ(regiao(1, cantoSuperior), std::pair(V{1}, V{}));
    EXPECT_EQ(regiao(0, cantoInferior), std::pair(V{2}, V{0}));

    // Moved, given a long caption, sent to another page, dropped.
    p.DadoObjeto[3].PosX = 62;
    p.DadoObjeto[3].PosY = 82;
    p.DadoObjeto[0].Texto1 = std::string(80, 'W');
    p.DadoObjeto[2].Pagina = 1;
    p.DadoLink.clear();
    indice.atualiza(p);
    EXPECT_EQ(regiao(0, cantoInferior), std::pair(V{3}, V{}));
    // The caption, centred on the symbol near the left edge, now reaches far
    // to the right of it.
    EXPECT_EQ(regiao(0, QRect(300, 70, 50, 40)).first, V{0});
    EXPECT_EQ(regiao(1, cantoInferior).first, V{2});

    // A larger text font on the page widens its captions' boxes.
    const QRect alemDaLegenda(1000, 70, 50, 40);
    EXPECT_EQ(regiao(0, alemDaLegenda).first, V{});
    p.DadoPagina[0].FontSize = 24;
    indice.atualiza(p);
    EXPECT_EQ(regiao(0, alemDaLegenda).first, V{0});
}

}  // namespace
