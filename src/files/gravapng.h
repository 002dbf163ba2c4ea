// A PNG written from horizontal bands of rows, each band packed on its own
// thread: the file is one ordinary PNG (8-bit palette or 8-bit RGB,
// unfiltered rows, one deflate stream), whatever the number of bands.
#pragma once

#include <QList>
#include <QRgb>

#include <cstddef>
#include <cstdint>
#include <memory>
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

// The Adler-32 sum of `n` bytes from `p` on, continuing `adler` (1 to start),
// as zlib counts it.
std::uint32_t FnAdler32(std::uint32_t adler, const std::uint8_t* p, std::size_t n);

// One band's rows packed as a piece of the picture's single deflate stream:
// every band but the last ends on a byte boundary with no final block.
struct PacotePng {
    // Left unset beyond what deflate wrote: a band packs to a few per cent
    // of its rows, and clearing room it never fills costs as much.
    std::unique_ptr<std::uint8_t[]> dados;
    std::size_t bytes = 0;
    std::uint32_t adler = 1;  // of the band's unpacked rows
    std::uint32_t crc = 0;    // of its chunk: the type "IDAT" and the packed bytes
    std::size_t tamanho = 0;  // the band's unpacked bytes
    int linhas = 0;
    bool ok = false;
};

// Packs `faixa`, the picture's last band when `ultima`. Bands may be packed
// on any threads, in any order.
PacotePng FnEmpacotaFaixa(const FaixaPng& faixa, bool ultima);

// Writes the picture `largura` pixels wide made of the bands in `pacotes`,
// packed top to bottom, the last of them as the last; as FnEscrevePng.
bool FnEscrevePngEmpacotado(QIODevice& saida, int largura, const std::vector<PacotePng>& pacotes,
                            const QList<QRgb>& paleta, int pontosPorMetro);

// Writes the picture `largura` pixels wide made of `faixas` top to bottom,
// with `pontosPorMetro` as its resolution in both directions (none when 0).
// A palette of 1 to 256 colours makes an indexed picture; an empty one, an
// RGB picture. False when the device refused a write or the arguments do not
// make a picture.
bool FnEscrevePng(QIODevice& saida, int largura, const std::vector<FaixaPng>& faixas, const QList<QRgb>& paleta,
                  int pontosPorMetro);

}  // namespace korvanta
