// A PNG written from horizontal bands of rows, each band packed on its own
// thread: the file is one ordinary PNG (8-bit palette or 8-bit RGB,
// unfiltered rows, one deflate stream), whatever the number of bands.
#pragma once

#include <QList>
#include <QRgb>

#include <cstddef>
#include <cstdint>
#include <vector>

class QIODevice;

namespace korvanta {

// Rows of one band, each a filter byte (0, none) and then `largura` pixels:
// an index into the palette each, or red, green and blue without one.
// The caller keeps the bytes until the picture is written.
struct FaixaPng {
    int linhas = 0;
    const std::uint8_t* bytes = nullptr;
    std::size_t tamanho = 0;
};

// Writes the picture `largura` pixels wide made of `faixas` top to bottom,
// with `pontosPorMetro` as its resolution in both directions (none when 0).
// A palette of 1 to 256 colours makes an indexed picture; an empty one, an
// RGB picture. False when the device refused a write or the arguments do not
// make a picture.
bool FnEscrevePng(QIODevice& saida, int largura, const std::vector<FaixaPng>& faixas, const QList<QRgb>& paleta,
                  int pontosPorMetro);

}  // namespace korvanta
