// Pages of a project as bitmaps, PDF and SVG, and on a printer: every target
// is drawn through the same page drawing, vector where the target allows.
// Files are written whole or not at all.
#pragma once

#include <cstdint>
#include <vector>

class QImage;
class QPrinter;
class QString;

namespace korvanta {

struct TProjeto;

// The page as the screen shows it at `iZoom` percent (96 dpi bitmap).
QImage FnImagemPagina(const TProjeto& projeto, int indice, std::int16_t iZoom);

// `formato` is "BMP" or "PNG". A page drawn at `iZoom` percent is written
// with the resolution that gives its paper size (3.9 pixels per millimetre at
// 100 %); any other picture (`iZoom` 0) keeps its own.
bool FnExportaImagem(QImage imagem, const QString& caminho, const char* formato, std::int16_t iZoom = 0);
bool FnExportaPagina(const TProjeto& projeto, int indice, std::int16_t iZoom, const QString& caminho,
                     const char* formato);
// One PDF page per listed page, each of its own sheet size and orientation.
bool FnExportaPdf(const TProjeto& projeto, const std::vector<int>& paginas, const QString& caminho);
// One page, vector, of its paper size; `iZoom` sets the drawing's units as
// the screen bitmap at that zoom has them (its viewBox), not its size.
bool FnExportaSvg(const TProjeto& projeto, int indice, std::int16_t iZoom, const QString& caminho);

// Prints pages `de` … `ate` (counted from 1; a `de` below 1 counts as 1), each in
// its own orientation, scaled to fit the printable area with its proportions
// kept and drawn at the printer's resolution. Copies are made here when the
// printer cannot make them. False when the printer could not be started.
bool FnImprime(QPrinter& printer, const TProjeto& projeto, int de, int ate);

}  // namespace korvanta
