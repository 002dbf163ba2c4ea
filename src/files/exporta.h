// Pages of a project as bitmaps, PDF and SVG, and on a printer: every target
// is drawn through the same page drawing, vector where the target allows.
// Files are written whole or not at all.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QtContainerFwd>

class QImage;
class QPrinter;
class QSize;
class QString;


namespace korvanta {

struct TProjeto;

// The page as the screen shows it at `iZoom` percent (96 dpi bitmap).
QImage FnImagemPagina(const TProjeto& projeto, int indice, std::int16_t iZoom);

// `formato` is "BMP" or "PNG". A page drawn at `iZoom` percent is written
// with the resolution that gives its paper size (3.9 pixels per millimetre at
// 100 %); any other picture (`iZoom` 0) keeps its own.
// Each writer gives the system's reason in `motivo` when it fails.
bool FnExportaImagem(QImage imagem, const QString& caminho, const char* formato, std::int16_t iZoom = 0,
                     QString* motivo = nullptr);
bool FnExportaPagina(const TProjeto& projeto, int indice, std::int16_t iZoom, const QString& caminho,
                     const char* formato, QString* motivo = nullptr);
// One PDF page per listed page, each of its own sheet size and orientation.
bool FnExportaPdf(const TProjeto& projeto, const std::vector<int>& paginas, const QString& caminho,
                  QString* motivo = nullptr);
// One page, vector, of its paper size; `iZoom` sets the drawing's units as
// the screen bitmap at that zoom has them (its viewBox), not its size.
bool FnExportaSvg(const TProjeto& projeto, int indice, std::int16_t iZoom, const QString& caminho,
                  QString* motivo = nullptr);

enum class TFormatoExporta { Png, Bmp, Svg, Pdf, Dxf };
// The format an output's extension names (any case); none for another.
std::optional<TFormatoExporta> FnFormatoExporta(const QString& caminho);
inline bool FnFormatoBitmap(TFormatoExporta f) { return f == TFormatoExporta::Png || f == TFormatoExporta::Bmp; }

inline constexpr int kDpiMinimo = 72;
inline constexpr int kDpiMaximo = 600;
inline constexpr int kDpiPadrao = 150;
// Room left around a selection's drawing, in millimetres of paper.
inline constexpr double kMargemSelecaoMm = 5;

// What an export writes. Every format but PDF holds one page: several pages
// go to one file each, numbered after the page (FnArquivosExporta).
struct TPedidoExporta {
    TFormatoExporta formato = TFormatoExporta::Png;
    std::vector<int> paginas;   // indices, in the order written
    int dpi = 0;                // of bitmaps; 0 keeps the screen's pixels at `iZoom`
    std::int16_t iZoom = 100;   // bitmaps without `dpi`, and the units of SVG
    bool transparente = false;  // PNG and SVG: no white paper under the drawing
    // Only these records of the first listed page, on their own, cropped to
    // what they draw plus kMargemSelecaoMm (DXF keeps the sheet's origin).
    bool selecao = false;
    std::vector<std::uint32_t> objetos, links;
};

// Pages "3", "1-3,5" or "all", counted from 1, as indices in the order
// given without repeats; none when the text is malformed or names a page
// outside 1 … `total`.
std::optional<std::vector<int>> FnLeIntervaloPaginas(const QString& texto, int total);
// The files an export to `caminho` writes: `caminho` itself, or one
// "name-N.ext" per page N when several pages go to a one-page format.
QStringList FnArquivosExporta(const QString& caminho, const TPedidoExporta& pedido);
// The size in pixels of the first file of a bitmap export.
QSize FnPixelsExporta(const TProjeto& projeto, const TPedidoExporta& pedido);
// Writes every file of the export, all of them or none: each takes its name
// only when all are complete, so a failure or a cancel (`progresso`, called
// before each page with the pages done and their number, returns false)
// leaves every old file as it was and no new one.
bool FnExporta(const TProjeto& projeto, const TPedidoExporta& pedido, const QString& caminho,
               QString* motivo = nullptr, const std::function<bool(int feitas, int total)>& progresso = {});

// Sets the printer's paper and orientation to those of page `indice`'s
// sheet (A3 landscape for an A3 landscape page). False when the printer has
// no such paper: it keeps its own, turned as the page, and the page is
// scaled to fit it.
bool FnPapelDaFolha(QPrinter& printer, const TProjeto& projeto, int indice);
// The sheets (such as "A3") of pages `de` … `ate` (from 1) that the
// printer has no paper for; empty when it has them all.
QStringList FnPapeisEmFalta(const QPrinter& printer, const TProjeto& projeto, int de, int ate);

// Prints pages `de` … `ate` (counted from 1; a `de` below 1 counts as 1), each in
// on the paper of its own sheet where the printer has it (FnPapelDaFolha), scaled to fit the printable area with its proportions
// kept and drawn at the printer's resolution. Copies are made here when the
// printer cannot make them. False when the printer could not be started.
bool FnImprime(QPrinter& printer, const TProjeto& projeto, int de, int ate);

}  // namespace korvanta
