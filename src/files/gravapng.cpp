#include "gravapng.h"

#include "paralelo.h"

#include <QIODevice>

#include <zlib.h>

namespace korvanta {

namespace {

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

}  // namespace

PacotePng FnEmpacotaFaixa(const FaixaPng& faixa, bool ultima) {
    PacotePng pacote;
    pacote.linhas = faixa.linhas;
    pacote.tamanho = faixa.tamanho;
    z_stream z{};
    // Level 2 packs a drawing's long runs of paper tighter than level 1 and
    // in less time; higher levels only cost time. A smaller table of matches
    // than the default stays in the cache and packs as tight.
    if (deflateInit2(&z, 2, Z_DEFLATED, -15, 6, Z_DEFAULT_STRATEGY) != Z_OK) return pacote;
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
    pacote.adler = static_cast<std::uint32_t>(adler32_z(1, faixa.bytes, faixa.tamanho));
    return pacote;
}

bool FnEscrevePng(QIODevice& saida, int largura, const std::vector<FaixaPng>& faixas, const QList<QRgb>& paleta,
                  int pontosPorMetro) {
    if (largura <= 0 || faixas.empty() || paleta.size() > 256) return false;
    std::vector<PacotePng> pacotes(faixas.size());
    FnEmParalelo(faixas.size(), [&](std::size_t i, std::size_t) {
        pacotes[i] = FnEmpacotaFaixa(faixas[i], i + 1 == faixas.size());
    });
    return FnEscrevePngEmpacotado(saida, largura, pacotes, paleta, pontosPorMetro);
}

bool FnEscrevePngEmpacotado(QIODevice& saida, int largura, const std::vector<PacotePng>& pacotes,
                            const QList<QRgb>& paleta, int pontosPorMetro) {
    if (largura <= 0 || pacotes.empty() || paleta.size() > 256) return false;
    const bool indexada = !paleta.isEmpty();
    const std::size_t linha = std::size_t(largura) * (indexada ? 1 : 3) + 1;
    long long altura = 0;
    uLong adler = 1;
    for (const PacotePng& p : pacotes) {
        if (!p.ok || p.linhas <= 0 || p.tamanho != std::size_t(p.linhas) * linha) return false;
        altura += p.linhas;
        adler = adler32_combine(adler, p.adler, z_off_t(p.tamanho));
    }
    if (altura > 0x7fffffff) return false;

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
    for (const PacotePng& p : pacotes)
        if (!p.dados.empty() && !escreveBloco(saida, "IDAT", p.dados)) return false;
    std::vector<std::uint8_t> soma;
    poe32(soma, static_cast<std::uint32_t>(adler));
    if (!escreveBloco(saida, "IDAT", soma)) return false;
    return escreveBloco(saida, "IEND", nullptr, 0);
}

}  // namespace korvanta
