// A page's pixels numbered by colour for a PNG with a palette, and the same
// rows as plain RGB, both rewritten where they lie.
#pragma once

#include "janelapagina.h"

#include <QList>
#include <QRgb>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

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

// One palette for a page numbered in bands, by several threads: the page's
// colours are numbered in the order of the bands, whatever order the bands
// are numbered in, so that the same page always gives the same palette. A
// band numbers its rows from a copy of the palette as it stands, then comes
// here; until the bands above it have come, its rows wait here, copied.
class PaletaFaixas {
public:
    explicit PaletaFaixas(std::size_t faixas) : adiadas_(faixas) {}

    // The palette as it stands.
    PaletaCores atual() const {
        const std::lock_guard trava(m_);
        return paleta_;
    }
    const QList<QRgb>& cores() const { return paleta_.cores; }

    // A band to renumber with `tabela`, unless its numbers are the page's
    // already, and then to pack: the rows of a band that waited come along.
    using Linhas = MemoriaGrande;
    struct Pronta {
        std::size_t faixa;
        Linhas linhas;
        bool identidade;
        std::array<std::uint8_t, 256> tabela;
    };
    // Band `f`, whose rows (`bytes` of them at `linhas`) are numbered by the
    // `cores` of its copy. When its turn has come: the band itself (with no
    // rows: the caller has them) and the bands after it that were waiting,
    // in order; else none, and its rows wait. Nothing when the page has more
    // colours than a palette takes.
    std::optional<std::vector<Pronta>> chega(std::size_t f, const QList<QRgb>& cores, const std::uint8_t* linhas,
                                             std::size_t bytes);

private:
    struct Adiada {
        Linhas linhas;
        QList<QRgb> cores;
    };
    bool numera(const QList<QRgb>& cores, Pronta& pronta);

    mutable std::mutex m_;
    PaletaCores paleta_;
    std::size_t vez_ = 0;  // the next band to number on the page
    std::vector<Adiada> adiadas_;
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
