// A page's pixels numbered by colour for a PNG with a palette, and the same
// rows as plain RGB, both rewritten where they lie.
#pragma once

#include <QList>
#include <QRgb>

#include <array>
#include <cstdint>

namespace korvanta {

// The colours of a picture in the order they first appear, up to 256.
class PaletaCores {
public:
    QList<QRgb> cores;
    // The index of `cor`, added when new; -1 once the picture has too many.
    int indice(QRgb cor) {
        std::uint32_t h = (cor * 2654435761u) >> 22;
        while (indices_[h] >= 0 && chaves_[h] != cor) h = (h + 1) & 1023;
        if (indices_[h] < 0) {
            if (cores.size() == 256) return -1;
            chaves_[h] = cor;
            indices_[h] = static_cast<int>(cores.size());
            cores.append(cor);
        }
        return indices_[h];
    }

private:
    // Open addressing over a table four times the largest palette.
    std::array<QRgb, 1024> chaves_{};
    std::array<int, 1024> indices_ = [] {
        std::array<int, 1024> a;
        a.fill(-1);
        return a;
    }();
};

// `linhas` rows of `largura` RGB32 pixels from `pixels` on, rewritten in
// place as PNG rows: a filter byte (none) and then a palette index each,
// colours numbered by `paleta` in the order the rows meet them. False, with
// the rows unfinished, when they hold more colours than the palette takes.
bool FnIndexaNoLugar(std::uint8_t* pixels, int largura, int linhas, PaletaCores& paleta);

// The same rows rewritten in place as a filter byte and then red, green and
// blue bytes.
void FnRgbNoLugar(std::uint8_t* pixels, int largura, int linhas);

}  // namespace korvanta
