#include "gravapng.h"

#include "paralelo.h"

#include <QIODevice>

#include <memory>
#include <new>
#include <utility>
#include <zlib.h>

namespace korvanta {

namespace {

// An allocator that leaves new elements uninitialised: packed bytes are
// written right after they are made, and clearing them first costs as much.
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
using Bytes = std::vector<std::uint8_t, SemValorInicial<std::uint8_t>>;


void poe32(std::vector<std::uint8_t>& v, std::uint32_t n) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<std::uint8_t>(n >> s));
}

bool escreveBloco(QIODevice& saida, const char tipo[4], const std::uint8_t* dados, std::size_t tamanho) {
    std::vector<std::uint8_t> cabeca;
    poe32(cabeca, static_cast<std::uint32_t>(tamanho));
    cabeca.insert(cabeca.end(), tipo, tipo + 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(tipo), 4);
    if (tamanho) crc = crc32_z(crc, dados, tamanho);
    std::vector<std::uint8_t> cauda;
    poe32(cauda, static_cast<std::uint32_t>(crc));
    const auto escreve = [&](const std::uint8_t* p, std::size_t n) {
        return n == 0 || saida.write(reinterpret_cast<const char*>(p), qint64(n)) == qint64(n);
    };
    return escreve(cabeca.data(), cabeca.size()) && escreve(dados, tamanho) && escreve(cauda.data(), cauda.size());
}

template <class Vetor>
bool escreveBloco(QIODevice& saida, const char tipo[4], const Vetor& dados) {
    return escreveBloco(saida, tipo, dados.data(), dados.size());
}

// One band as raw deflate data that a following band's data may continue:
// every band but the last ends on a byte boundary with no final block.
struct Pacote {
    Bytes dados;
    uLong adler = 1;
    bool ok = false;
};

void empacota(const FaixaPng& faixa, bool ultima, Pacote& pacote) {
    z_stream z{};
    // Level 2 packs a drawing's long runs of paper tighter than level 1 and
    // in less time; higher levels only cost time.
    if (deflateInit2(&z, 2, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    z.next_in = const_cast<Bytef*>(faixa.bytes);
    z.avail_in = static_cast<uInt>(faixa.tamanho);
    // A drawing packs to a few per cent of its rows: the buffer starts small
    // and doubles while the band does not fit.
    pacote.dados.resize(faixa.tamanho / 16 + 4096);
    int r = Z_OK;
    for (;;) {
        z.next_out = pacote.dados.data() + z.total_out;
        z.avail_out = static_cast<uInt>(pacote.dados.size() - z.total_out);
        r = deflate(&z, ultima ? Z_FINISH : Z_SYNC_FLUSH);
        // A flush that filled the buffer may have more to give.
        if (r == Z_STREAM_END || r == Z_STREAM_ERROR || z.avail_out != 0) break;
        pacote.dados.resize(pacote.dados.size() * 2);
    }
    pacote.ok = (ultima ? r == Z_STREAM_END : r == Z_OK) && z.avail_in == 0;
    pacote.dados.resize(z.total_out);
    deflateEnd(&z);
    pacote.adler = adler32_z(1, faixa.bytes, faixa.tamanho);
}

}  // namespace

bool FnEscrevePng(QIODevice& saida, int largura, const std::vector<FaixaPng>& faixas, const QList<QRgb>& paleta,
                  int pontosPorMetro) {
    if (largura <= 0 || faixas.empty() || paleta.size() > 256) return false;
    const bool indexada = !paleta.isEmpty();
    const std::size_t linha = std::size_t(largura) * (indexada ? 1 : 3) + 1;
    long long altura = 0;
    for (const FaixaPng& f : faixas) {
        if (f.linhas <= 0 || !f.bytes || f.tamanho != std::size_t(f.linhas) * linha) return false;
        altura += f.linhas;
    }
    if (altura > 0x7fffffff) return false;

    std::vector<Pacote> pacotes(faixas.size());
    FnEmParalelo(faixas.size(), [&](std::size_t i, std::size_t) {
        empacota(faixas[i], i + 1 == faixas.size(), pacotes[i]);
    });

    uLong adler = 1;
    for (std::size_t i = 0; i < pacotes.size(); ++i) {
        if (!pacotes[i].ok) return false;
        adler = adler32_combine(adler, pacotes[i].adler, z_off_t(faixas[i].tamanho));
    }

    static const std::uint8_t assinatura[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (saida.write(reinterpret_cast<const char*>(assinatura), 8) != 8) return false;
    std::vector<std::uint8_t> cabecalho;
    poe32(cabecalho, static_cast<std::uint32_t>(largura));
    poe32(cabecalho, static_cast<std::uint32_t>(altura));
    // 8 bits, palette or RGB, deflate, no filter, no interlace.
    cabecalho.insert(cabecalho.end(), {8, std::uint8_t(indexada ? 3 : 2), 0, 0, 0});
    if (!escreveBloco(saida, "IHDR", cabecalho)) return false;
    if (pontosPorMetro > 0) {
        std::vector<std::uint8_t> resolucao;
        poe32(resolucao, static_cast<std::uint32_t>(pontosPorMetro));
        poe32(resolucao, static_cast<std::uint32_t>(pontosPorMetro));
        resolucao.push_back(1);  // per metre
        if (!escreveBloco(saida, "pHYs", resolucao)) return false;
    }
    std::vector<std::uint8_t> cores;
    for (QRgb c : paleta) cores.insert(cores.end(), {std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))});
    if (indexada && !escreveBloco(saida, "PLTE", cores)) return false;
    // The zlib stream: its header (32 KiB window, fast), the bands' data,
    // and the checksum of all the rows.
    static const std::uint8_t cabecaZlib[] = {0x78, 0x01};
    if (!escreveBloco(saida, "IDAT", cabecaZlib, 2)) return false;
    for (const Pacote& p : pacotes)
        if (!p.dados.empty() && !escreveBloco(saida, "IDAT", p.dados)) return false;
    std::vector<std::uint8_t> soma;
    poe32(soma, static_cast<std::uint32_t>(adler));
    if (!escreveBloco(saida, "IDAT", soma)) return false;
    return escreveBloco(saida, "IEND", nullptr, 0);
}

}  // namespace korvanta
