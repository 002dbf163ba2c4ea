// A PNG written from horizontal bands of rows, each band packed on its own
// thread: the file is one ordinary PNG (8-bit palette or 8-bit RGB,
// unfiltered rows, one deflate stream), whatever the number of bands.
#pragma once

#include <QList>
#include <QRgb>

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

class QIODevice;

namespace korvanta {

// An allocator that leaves new elements uninitialised: a band's bytes are
// all written right after they are made, and clearing megabytes first costs
// as much as writing them.
template <class T>
struct SemValorInicial : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = SemValorInicial<U>;
    };
    SemValorInicial() = default;
    template <class U>
    SemValorInicial(const SemValorInicial<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};
using BytesPng = std::vector<std::uint8_t, SemValorInicial<std::uint8_t>>;

// Rows of one band, each a filter byte (0, none) and then `largura` pixels:
// an index into the palette each, or red, green and blue without one.
struct FaixaPng {
    int linhas = 0;
    BytesPng bytes;
};

// Writes the picture `largura` pixels wide made of `faixas` top to bottom,
// with `pontosPorMetro` as its resolution in both directions (none when 0).
// A palette of 1 to 256 colours makes an indexed picture; an empty one, an
// RGB picture. False when the device refused a write or the arguments do not
// make a picture.
bool FnEscrevePng(QIODevice& saida, int largura, const std::vector<FaixaPng>& faixas, const QList<QRgb>& paleta,
                  int pontosPorMetro);

}  // namespace korvanta
