// Page layout and whole-page drawing shared by the page view, the bitmap and
// vector exports and printing: the sheet of the current page, its margins, the
// frame, title and grid, then every object and link of that page.
#pragma once

#include "model.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPainter;
class QRect;
class QSize;

namespace korvanta {

// Sheet and margins of one page, in millimetres.
struct TLayoutPagina {
    double sWidth = 210;
    double sHeight = 297;
    double sMargemHorizontal = 0;
    double sMargemVertical = 0;
};

// Portrait shows the shorter side as the width.
void FnRegraFolha(const TDadoDocumento& documento, const TDadoPagina& pagina, double& sWidth,
                  double& sHeight);
// Whole grid cells centred on the sheet, each border step taking one more away.
void FnAtualizaMargem(const TDadoPagina& pagina, TLayoutPagina& layout);
// Sheet rule and margins of page `indice` of the project.
TLayoutPagina FnLayoutPagina(const TProjeto& projeto, int indice);

// Size of the page bitmap: round(zoom × sheet) in both directions.
QSize FnTamanhoBitmap(const TLayoutPagina& layout, double sZoom);

// How a page is scaled onto its target. Screen bitmaps use `iZoom` and 96 dpi
// (font sizes are FontSize × iZoom div 100 points); other devices give their
// pixels per millimetre and resolution, and font sizes keep the proportions of
// the screen.
struct TEscala {
    double sZoom = PixelsPorMilimetro;
    std::int16_t iZoom = 100;
    int dpi = 96;
    static TEscala Tela(std::int16_t iZoom);
    static TEscala Dispositivo(double pixelsPorMilimetro, int dpi);
    int pontos(int tamanho) const;  // font size on the target
    double caneta() const;          // pen width factor: 1 on screens
};

class Canvas;
class DrawingCache;

// Draws the title of page `indice` centred in its first grid row, in the
// document's title font, which `fonte` sets on the canvas (family, points);
// nothing when the page has no title.
void FnDesenhaTitulo(Canvas& tela, const std::function<void(const std::string&, int)>& fonte,
                     const TProjeto& projeto, int indice, const TLayoutPagina& layout, const TEscala& escala);

// What of the sheet goes under the records: all of it; all but the white
// paper (a transparent picture); or nothing (the records by themselves).
enum class TFolha { Inteira, SemFundo, Nenhuma };

// Draws page `indice`: white sheet with its grey frame over the whole
// round(zoom × sheet) area, the title in the first grid row, the dotted grid,
// then the page's objects and, over them, its links. The painter must be
// active on a device at least that large. A caller that redraws often keeps
// one `cache` across calls, so captions are measured once and repeated shapes
// are stamped.
void FnDesenhaPagina(QPainter& painter, const TProjeto& projeto, int indice, const TEscala& escala,
                     DrawingCache* cache = nullptr, TFolha folha = TFolha::Inteira);

class DrawIndex;

// Draws the part `regiao` of page `indice` (pixels of the whole page at the
// screen scale `escala`) with the region's top-left at the painter's origin,
// touching no pixel outside it: the pixels are those of the same part of the
// whole-page drawing. Only the records the index finds there are visited;
// the index must be up to date with the project.
void FnDesenhaRegiao(QPainter& painter, const TProjeto& projeto, int indice, const TEscala& escala,
                     const QRect& regiao, const DrawIndex& indiceDesenho, DrawingCache* cache = nullptr);

// The same with the records chosen by the caller: indices of objects and of
// links of page `indice`, each list in array order. A listed record that
// draws nothing in the region costs its drawing and changes no pixel; one
// left out that reaches into it is missing from the picture.
void FnDesenhaRegiao(QPainter& painter, const TProjeto& projeto, int indice, const TEscala& escala,
                     const QRect& regiao, const std::vector<std::uint32_t>& objetos,
                     const std::vector<std::uint32_t>& links, DrawingCache* cache = nullptr,
                     TFolha folha = TFolha::Inteira);

}  // namespace korvanta
