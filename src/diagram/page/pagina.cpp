/*
 * Turns one page of a project into pixels on a QPainter and computes the geometry for it: sheet
 * and margins in millimetres, bitmap size, font sizes and pen width. A page number and a TEscala
 * give a layout, and one internal routine then paints sheet, title, grid and records from back to
 * front. The whole-page entry gathers records by walking the project; the region entries take them
 * from an index or the caller, shift and clip the painter, and end in that same routine. Records
 * travel as positions in the project's arrays, so the project must not change between choosing and
 * drawing them.
 */
#include "pagina.h"

#include "drawindex.h"

#include "qpaintercanvas.h"
#include "renderer.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace korvanta {

namespace {

constexpr TColor kCinza = FnRGB(128, 128, 128);
constexpr TColor kBranco = FnRGB(255, 255, 255);
constexpr TColor kPreto = FnRGB(0, 0, 0);
// Bounds each grid loop, so a tiny cell on a large sheet cannot produce an unlimited number of
// lines.
constexpr int kLimiteLinhasGrade = 1000;

// Margin along one side: the sheet holds whole cells, at least half a cell
// of margin at each end, one cell less for each border step.
double margem(double lado, int grade, int borda) {
    // Without a cell size there is nothing to divide by: both margins meet in the middle of the
    // side and leave no room for cells.
    if (grade <= 0) return lado * 0.5;
    const double n = std::floor(lado / grade);
    // A side that is an exact multiple gives up one cell, or its margin would be zero. With 10 mm
    // cells, 210 mm holds 21, keeps 20 and gets margins of 5 mm; 297 mm keeps 29 and gets 3.5 mm.
    // One border step on the 210 mm side leaves 19 cells and margins of 10 mm.
    const double celulas = (n * grade == lado) ? n - 1 - borda : n - borda;
    return (lado - celulas * grade) * 0.5;
}

}  // namespace

void FnRegraFolha(const TDadoDocumento& documento, const TDadoPagina& pagina, double& sWidth, double& sHeight) {
    if (pagina.PagOrientacao) {
        sWidth = documento.FolhaMenor;
        sHeight = documento.FolhaMaior;
    } else {
        sWidth = documento.FolhaMaior;
        sHeight = documento.FolhaMenor;
    }
}

// Reads the sheet size already in the layout, so FnRegraFolha has to run first.
void FnAtualizaMargem(const TDadoPagina& pagina, TLayoutPagina& layout) {
    layout.sMargemHorizontal = margem(layout.sWidth, pagina.PagGrade, pagina.PagBordaHorizontal);
    layout.sMargemVertical = margem(layout.sHeight, pagina.PagGrade, pagina.PagBordaVertical);
}

TLayoutPagina FnLayoutPagina(const TProjeto& projeto, int indice) {
    TLayoutPagina layout;
    // A project without a document or an index out of range yields the default layout, 210 by 297
    // with zero margins.
    if (projeto.DadoDocumento.empty() || indice < 0 || indice >= static_cast<int>(projeto.DadoPagina.size()))
        return layout;
    const TDadoPagina& pagina = projeto.DadoPagina[static_cast<std::size_t>(indice)];
    FnRegraFolha(projeto.DadoDocumento[0], pagina, layout.sWidth, layout.sHeight);
    FnAtualizaMargem(pagina, layout);
    return layout;
}

QSize FnTamanhoBitmap(const TLayoutPagina& layout, double sZoom) {
    // Neither side drops below one pixel, however small the zoom.
    return QSize(std::max(1, FnArredonda(sZoom * layout.sWidth)), std::max(1, FnArredonda(sZoom * layout.sHeight)));
}

TEscala TEscala::Tela(std::int16_t iZoom) {
    TEscala e;
    e.iZoom = iZoom;
    e.sZoom = iZoom / 100.0 * PixelsPorMilimetro;
    e.dpi = 96;
    return e;
}

TEscala TEscala::Dispositivo(double pixelsPorMilimetro, int dpi) {
    TEscala e;
    e.sZoom = pixelsPorMilimetro;
    // The nearest whole percentage; pontos() uses it just for 96 dpi and otherwise works from
    // sZoom.
    e.iZoom = static_cast<std::int16_t>(std::lround(pixelsPorMilimetro / PixelsPorMilimetro * 100));
    e.dpi = dpi;
    return e;
}

int TEscala::pontos(int tamanho) const {
    // Integer division truncates: size 10 at 75 % gives 7, not 8. For other resolutions the 96 /
    // dpi factor offsets the larger pixel count of a point: at 192 dpi and twice the screen's
    // pixels per millimetre, size 10 stays 10.
    if (dpi == 96) return tamanho * iZoom / 100;
    // The same size relative to the drawing as on a 96 dpi screen.
    return FnArredonda(tamanho * (sZoom / PixelsPorMilimetro) * 96.0 / dpi);
}

double TEscala::caneta() const {
    // Devices finer than the screen draw lines as thick as the screen does at 100 %.
    return dpi == 96 ? 1.0 : std::max(1.0, sZoom / PixelsPorMilimetro);
}

// The caller guarantees a document and a valid index, as neither is checked here. An empty title
// returns before the font is touched.
void FnDesenhaTitulo(Canvas& tela, const std::function<void(const std::string&, int)>& fonte,
                     const TProjeto& projeto, int indice, const TLayoutPagina& layout, const TEscala& escala) {
    const TDadoDocumento& documento = projeto.DadoDocumento[0];
    const TDadoPagina& pagina = projeto.DadoPagina[static_cast<std::size_t>(indice)];
    if (pagina.Titulo.empty()) return;
    const double z = escala.sZoom;
    // The font and style must be set before the title is measured below, since the centring
    // depends on the measured size.
    fonte(documento.TituloFontName.empty() ? std::string("Arial") : documento.TituloFontName,
          escala.pontos(documento.TituloFontSize));
    tela.SetFontColor(documento.TituloFontColor);
    tela.SetFontStyle(documento.TituloFontStyles);
    const int x = FnArredonda(z * layout.sWidth * 0.5) - tela.TextWidth(pagina.Titulo) / 2;
    // The height comes from a fixed character, so the title's vertical position does not depend on
    // its text.
    const int y = FnArredonda((pagina.PagGrade / 2 + layout.sMargemVertical) * z) - tela.TextHeight("?") / 2;
    tela.TextOut(x, y, pagina.Titulo);
}

namespace {

// The one page drawing: sheet, frame, title and grid, then the listed
// objects and, over them, the listed segments, each list in array order.
// With a region, grid lines that cannot reach it are left out; whatever is
// drawn, the painter's clip decides which pixels change.
void desenha(QPainter& painter, const TProjeto& projeto, int indice, const TEscala& escala, DrawingCache* cache,
             const std::vector<std::uint32_t>& objetos, const std::vector<std::uint32_t>& links, const QRect* regiao,
             TFolha folha) {
    const TDadoPagina& pagina = projeto.DadoPagina[static_cast<std::size_t>(indice)];
    const TLayoutPagina layout = FnLayoutPagina(projeto, indice);
    const double z = escala.sZoom;
    const int G = pagina.PagGrade;
    auto R = [z](double v) { return FnArredonda(v * z); };
    const QSize tamanho = FnTamanhoBitmap(layout, z);
    const int W = tamanho.width(), H = tamanho.height();

    // Pairs with the restore at the end, so pen and render hint changes do not reach the caller's
    // painter.
    painter.save();
    if (folha != TFolha::Nenhuma) {
        QPainterCanvas tela(painter);
        tela.SetEscalaCaneta(escala.caneta());
        tela.SetBrushColor(kBranco);
        tela.SetBrushStyle(folha == TFolha::Inteira ? TBrushStyle::bsSolid : TBrushStyle::bsClear);
        tela.SetPenColor(kCinza);
        tela.SetPenWidth(1);
        // The frame outlines the bitmap's outermost pixels.
        const std::array<Point, 4> folha{Point{0, 0}, Point{W - 1, 0}, Point{W - 1, H - 1}, Point{0, H - 1}};
        tela.Polygon(folha);

        FnDesenhaTitulo(
            tela, [&](const std::string& familia, int pontos) { tela.SetFont(QString::fromStdString(familia), pontos); },
            projeto, indice, layout, escala);
    }

    // Drawing the records by themselves leaves out the grid too, whatever the page's own setting
    // says.
    if (folha != TFolha::Nenhuma && pagina.PagUsaGrade && G > 0) {
        const bool titulo = !pagina.Titulo.empty();
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Whole pixels, at least one. The same width also widens the region below, so a thick line
        // centred just outside it is still drawn.
        const int largura = std::max(1L, std::lround(escala.caneta()));
        painter.setPen(QPen(QColor(128, 128, 128), largura, Qt::DotLine));
        // A line whose pixels all lie outside the region changes none of it.
        const QRect alcance = regiao ? regiao->adjusted(-largura, -largura, largura, largura) : QRect();
        const double mh = layout.sMargemHorizontal, mv = layout.sMargemVertical;
        const int x0 = R(mh), x1 = R(layout.sWidth - mh);
        // With a title the first row stays free: vertical lines begin one cell lower, level with
        // the first horizontal line, whose loop starts at 1.
        const double topo = titulo ? G + mv : mv;
        const int y0 = R(topo), y1 = R(layout.sHeight - mv);
        // The dots of a line cut by the region's edge would restart there:
        // in a region every line is a copy of one drawn whole, so its dots
        // fall where they do on the whole page.
        const bool copias = regiao && largura == 1 && x1 >= x0 && y1 >= y0;
        QImage linhaH, linhaV;
        if (copias) {
            // Draws one line from the image's origin with the painter's current pen. The
            // transparent background keeps what lies under the gaps between dots.
            const auto modelo = [&](QSize tamanho, QPoint fim) {
                QImage img(tamanho.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
                img.fill(Qt::transparent);
                QPainter p(&img);
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setPen(painter.pen());
                p.drawLine(QPoint(0, 0), fim);
                return img;
            };
            // Both end points are drawn, hence the extra pixel: from 10 to 110 the image is 101
            // wide.
            linhaH = modelo(QSize(x1 - x0 + 1, 1), QPoint(x1 - x0, 0));
            linhaV = modelo(QSize(1, y1 - y0 + 1), QPoint(0, y1 - y0));
        }
        for (int i = titulo ? 1 : 0; i <= kLimiteLinhasGrade; ++i) {
            // Stops past the bottom margin. On a 210 mm side with 10 mm cells and 5 mm margins, i
            // = 20 gives exactly 210 and is drawn, i = 21 gives 220 and ends the loop: 21 lines
            // around 20 cells.
            if (layout.sHeight < i * G + 2 * mv) break;
            const int y = R(i * G + mv);
            // Skips instead of stopping, because a later line may still reach the region.
            if (regiao && (y < alcance.top() || y > alcance.bottom() || x1 < alcance.left() || x0 > alcance.right()))
                continue;
            if (copias) painter.drawImage(QPoint(x0, y), linhaH);
            else painter.drawLine(x0, y, x1, y);
        }
        for (int i = 0; i <= kLimiteLinhasGrade; ++i) {
            if (layout.sWidth < i * G + 2 * mh) break;
            const int x = R(i * G + mh);
            if (regiao && (x < alcance.left() || x > alcance.right() || y1 < alcance.top() || y0 > alcance.bottom()))
                continue;
            if (copias) painter.drawImage(QPoint(x, y0), linhaV);
            else painter.drawLine(x, y0, x, y1);
        }
    }

    {
        QPainterCanvas tela(painter, cache);
        // The sheet is the whole bitmap's edge: shapes cut by it are drawn as
        // on the bitmap of the whole page.
        tela.SetAreaCarimbos(QRect(0, 0, W, H));
        tela.SetEscalaCaneta(escala.caneta());
        tela.SetPenColor(kPreto);
        // Set once for the page, before the records are drawn; an empty name falls back to Arial.
        tela.SetFont(QString::fromStdString(pagina.FontName.empty() ? std::string("Arial") : pagina.FontName),
                     escala.pontos(pagina.FontSize));
        const auto atual = static_cast<std::int16_t>(indice);
        // Positions are used unchecked, so both lists must match the current arrays. List order is
        // stacking order: later records cover earlier ones, and links cover objects.
        for (std::uint32_t i : objetos)
            FnDesenhaObjeto(projeto.DadoObjeto[i], tela, layout.sMargemHorizontal, layout.sMargemVertical, z,
                            pagina.PagGrade, false, atual, pagina.TamanhoLinha);
        for (std::uint32_t i : links)
            FnDesenhaLink(projeto.DadoLink[i], tela, layout.sMargemHorizontal, layout.sMargemVertical, z,
                          pagina.PagGrade, false, atual, pagina.TamanhoLinha);
    }
    painter.restore();
}

// The public drawing functions test this before touching the painter, because desenha indexes the
// document and the page directly.
bool paginaValida(const TProjeto& projeto, int indice) {
    return !projeto.DadoDocumento.empty() && indice >= 0 && indice < static_cast<int>(projeto.DadoPagina.size());
}

}  // namespace

void FnDesenhaPagina(QPainter& painter, const TProjeto& projeto, int indice, const TEscala& escala,
                     DrawingCache* cache, TFolha folha) {
    if (!paginaValida(projeto, indice)) return;
    // Only the records of this page are drawn.
    std::vector<std::uint32_t> objetos, links;
    const auto atual = static_cast<std::int16_t>(indice);
    // Walking upwards yields the array order that desenha expects.
    for (std::uint32_t i = 0; i < projeto.DadoObjeto.size(); ++i)
        if (projeto.DadoObjeto[i].Pagina == atual) objetos.push_back(i);
    for (std::uint32_t i = 0; i < projeto.DadoLink.size(); ++i)
        if (projeto.DadoLink[i].Pagina == atual) links.push_back(i);
    desenha(painter, projeto, indice, escala, cache, objetos, links, nullptr, folha);
}

void FnDesenhaRegiao(QPainter& painter, const TProjeto& projeto, int indice, const TEscala& escala,
                     const QRect& regiao, const DrawIndex& indiceDesenho, DrawingCache* cache) {
    if (!paginaValida(projeto, indice) || regiao.isEmpty()) return;
    std::vector<std::uint32_t> objetos, links;
    // The index returns positions, so one that lags behind the project would pick the wrong
    // records.
    indiceDesenho.consulta(projeto, indice, escala, regiao, objetos, links);
    FnDesenhaRegiao(painter, projeto, indice, escala, regiao, objetos, links, cache);
}

void FnDesenhaRegiao(QPainter& painter, const TProjeto& projeto, int indice, const TEscala& escala,
                     const QRect& regiao, const std::vector<std::uint32_t>& objetos,
                     const std::vector<std::uint32_t>& links, DrawingCache* cache, TFolha folha) {
    if (!paginaValida(projeto, indice) || regiao.isEmpty()) return;
    painter.save();
    // Moves before clipping, because the clip is given in page pixels. For a region at (200, 300),
    // page pixel (210, 305) lands at (10, 5). Intersecting keeps any clip the caller had already
    // set.
    painter.translate(-regiao.topLeft());
    painter.setClipRect(regiao, Qt::IntersectClip);
    desenha(painter, projeto, indice, escala, cache, objetos, links, &regiao, folha);
    painter.restore();
}

}  // namespace korvanta
