// A page as a DXF drawing for CAD programs: one drawing unit is one
// millimetre of paper, y grows upward from the sheet's lower-left corner.
// Symbols and segments are drawn by the same renderers as every other
// target, through a canvas that writes DXF entities (dxflib), each kind of
// item on its own layer: "symbols", "links", "captions", "sheet" and
// "grid" (off).
#pragma once

class QIODevice;

namespace korvanta {

struct TProjeto;
struct TPedidoExporta;

// Page `indice` as `pedido` asks (the selection's records alone, without
// sheet and grid, when it holds one), written to `saida`.
bool FnEscreveDxf(const TProjeto& projeto, int indice, const TPedidoExporta& pedido, QIODevice& saida);

}  // namespace korvanta
