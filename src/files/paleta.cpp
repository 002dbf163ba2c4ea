#include "paleta.h"

#include <cstddef>
#include <cstring>
#include <new>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#define KV_AVX2 1
#include <immintrin.h>
#endif

namespace korvanta {

namespace {

// The state of numbering rows of pixels: the colour of the pixel before, in
// the order of the rows, and its index, and the indices of the colours met
// lately, by a hash of the colour, so that a colour met again costs one look
// (an empty place holds no index).
struct Numeracao {
    struct Recente {
        QRgb cor = 0;
        int indice = -1;
    };
    PaletaCores& paleta;
    QRgb ultima = 0;
    int indiceUltima = -1;
    std::array<Recente, 4096> recentes{};

    int indexa(QRgb cor) {
        Recente& r = recentes[(cor * 2654435761u) >> 20];
        if (r.cor != cor || r.indice < 0) r = {cor, paleta.indice(cor)};
        return r.indice;
    }
};

// `N` bytes of each index, to store at once.
template <std::size_t N>
struct Difusao {
    alignas(N) std::uint8_t bytes[256][N];
    constexpr Difusao() : bytes{} {
        for (std::size_t i = 0; i < 256; ++i)
            for (std::size_t j = 0; j < N; ++j) bytes[i][j] = static_cast<std::uint8_t>(i);
    }
};

#ifdef KV_AVX2

constexpr Difusao<32> kDifusao32;

// Thirty-two pixels at a time, on processors that have AVX2, as the blocks
// of sixteen below: the row's pixels from `x` on, while whole blocks last.
// The next pixel to number, or -1 when the palette is full.
__attribute__((target("avx2"))) int blocosAvx2(const QRgb* origem, int x, int largura, std::uint8_t*& destino,
                                               Numeracao& n) {
    const __m256i umAntes = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
    for (; x + 32 <= largura; x += 32) {
        const auto* p = reinterpret_cast<const __m256i*>(origem + x);
        __m256i v[4];
        alignas(32) QRgb cores[32];
        for (int i = 0; i < 4; ++i) {
            v[i] = _mm256_loadu_si256(p + i);
            _mm256_store_si256(reinterpret_cast<__m256i*>(cores) + i, v[i]);
        }
        if (x == 0) *destino++ = 0;  // the row's filter byte
        unsigned iguais = 0;
        for (int i = 0; i < 4; ++i) {
            // Each pixel against the one before it.
            const QRgb antes = i == 0 ? n.ultima : cores[8 * i - 1];
            const __m256i a = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(v[i], umAntes),
                                                 _mm256_set1_epi32(static_cast<int>(antes)), 1);
            iguais |= static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(v[i], a))))
                      << (8 * i);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destino),
                            _mm256_load_si256(reinterpret_cast<const __m256i*>(kDifusao32.bytes[n.indiceUltima & 255])));
        for (unsigned mudancas = ~iguais; mudancas; mudancas &= mudancas - 1) {
            const int k = __builtin_ctz(mudancas);
            n.indiceUltima = n.indexa(cores[k]);
            if (n.indiceUltima < 0) return -1;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(destino + k),
                                _mm256_load_si256(reinterpret_cast<const __m256i*>(kDifusao32.bytes[n.indiceUltima & 255])));
        }
        destino += 32;
        n.ultima = cores[31];
    }
    return x;
}
#endif

#ifdef __SSE2__
constexpr Difusao<16> kDifusao;

__m128i difunde(int indice) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(kDifusao.bytes[indice & 255]));
}
#endif

}  // namespace

// Each row's bytes land on bytes already read: a pixel's four bytes are read
// before its index, or any later one, is written over them.
bool FnIndexaNoLugar(std::uint8_t* pixels, int largura, int linhas, PaletaCores& paleta) {
    if (largura <= 0 || linhas <= 0) return true;
    Numeracao n{paleta};
    std::uint8_t* destino = pixels;
    n.ultima = *reinterpret_cast<const QRgb*>(pixels);
    n.indiceUltima = n.indexa(n.ultima);
    if (n.indiceUltima < 0) return false;
#ifdef KV_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
#endif
    for (int y = 0; y < linhas; ++y) {
        const auto* origem = reinterpret_cast<const QRgb*>(pixels + std::size_t(y) * std::size_t(largura) * 4);
        int x = 0;
#ifdef KV_AVX2
        if (avx2 && (x = blocosAvx2(origem, x, largura, destino, n)) < 0) return false;
#endif
#ifdef __SSE2__
        // Sixteen pixels at a time: the places where the colour changes are
        // found at once, and only those pixels are looked up. Each index is
        // written as sixteen bytes from its place on, which the next change
        // writes over; all of them fall on the sixteen pixels just read, or
        // on pixels read before.
        for (; x + 16 <= largura; x += 16) {
            const auto* p = reinterpret_cast<const __m128i*>(origem + x);
            const __m128i v0 = _mm_loadu_si128(p), v1 = _mm_loadu_si128(p + 1), v2 = _mm_loadu_si128(p + 2),
                          v3 = _mm_loadu_si128(p + 3);
            alignas(16) QRgb cores[16];
            _mm_store_si128(reinterpret_cast<__m128i*>(cores), v0);
            _mm_store_si128(reinterpret_cast<__m128i*>(cores) + 1, v1);
            _mm_store_si128(reinterpret_cast<__m128i*>(cores) + 2, v2);
            _mm_store_si128(reinterpret_cast<__m128i*>(cores) + 3, v3);
            if (x == 0) *destino++ = 0;  // the row's filter byte
            // Each pixel against the one before it.
            const __m128i a0 = _mm_or_si128(_mm_slli_si128(v0, 4), _mm_cvtsi32_si128(static_cast<int>(n.ultima)));
            const __m128i a1 = _mm_or_si128(_mm_slli_si128(v1, 4), _mm_srli_si128(v0, 12));
            const __m128i a2 = _mm_or_si128(_mm_slli_si128(v2, 4), _mm_srli_si128(v1, 12));
            const __m128i a3 = _mm_or_si128(_mm_slli_si128(v3, 4), _mm_srli_si128(v2, 12));
            const auto iguais = [](__m128i a, __m128i b) {
                return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, b))));
            };
            unsigned mudancas =
                ~(iguais(v0, a0) | iguais(v1, a1) << 4 | iguais(v2, a2) << 8 | iguais(v3, a3) << 12) & 0xffffu;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destino), difunde(n.indiceUltima));
            while (mudancas) {
                const int k = __builtin_ctz(mudancas);
                mudancas &= mudancas - 1;
                n.indiceUltima = n.indexa(cores[k]);
                if (n.indiceUltima < 0) return false;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(destino + k), difunde(n.indiceUltima));
            }
            destino += 16;
            n.ultima = cores[15];
        }
#endif
        for (; x < largura; ++x) {
            const QRgb cor = origem[x];
            if (x == 0) *destino++ = 0;
            if (cor != n.ultima) {
                n.indiceUltima = n.indexa(cor);
                if (n.indiceUltima < 0) return false;
                n.ultima = cor;
            }
            *destino++ = static_cast<std::uint8_t>(n.indiceUltima);
        }
    }
    return true;
}

bool PaletaFaixas::numera(const QList<QRgb>& cores, Pronta& pronta) {
    pronta.identidade = true;
    for (int i = 0; i < cores.size(); ++i) {
        const int global = paleta_.indice(cores[i]);
        if (global < 0) return false;
        pronta.tabela[std::size_t(i)] = static_cast<std::uint8_t>(global);
        pronta.identidade = pronta.identidade && global == i;
    }
    return true;
}

std::optional<std::vector<PaletaFaixas::Pronta>> PaletaFaixas::chega(std::size_t f, const QList<QRgb>& cores,
                                                                      const std::uint8_t* linhas, std::size_t bytes) {
    const std::lock_guard trava(m_);
    std::vector<Pronta> prontas;
    if (f != vez_) {
        // Memory of its own, over a huge page: a band is a few megabytes,
        // and fresh memory in small pages costs a fault for each.
        Linhas copia = FnMemoriaGrande(bytes);
        if (!copia) throw std::bad_alloc();
        std::memcpy(copia.get(), linhas, bytes);
        adiadas_[f] = {std::move(copia), cores};
        return prontas;
    }
    if (!numera(cores, prontas.emplace_back(Pronta{f, Linhas(nullptr, LiberaMemoriaGrande{}), true, {}}))) return std::nullopt;
    for (++vez_; vez_ < adiadas_.size() && adiadas_[vez_].linhas; ++vez_) {
        Adiada& a = adiadas_[vez_];
        if (!numera(a.cores, prontas.emplace_back(Pronta{vez_, std::move(a.linhas), true, {}}))) return std::nullopt;
    }
    return prontas;
}

void FnRgbNoLugar(std::uint8_t* pixels, int largura, int linhas) {
    std::uint8_t* destino = pixels;
    for (int y = 0; y < linhas; ++y) {
        const auto* origem = reinterpret_cast<const QRgb*>(pixels + std::size_t(y) * std::size_t(largura) * 4);
        for (int x = 0; x < largura; ++x) {
            const QRgb cor = origem[x];
            if (x == 0) *destino++ = 0;
            *destino++ = static_cast<std::uint8_t>(qRed(cor));
            *destino++ = static_cast<std::uint8_t>(qGreen(cor));
            *destino++ = static_cast<std::uint8_t>(qBlue(cor));
        }
    }
}

}  // namespace korvanta
