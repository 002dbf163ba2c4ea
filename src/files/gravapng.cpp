/*
 * Turns bands of raw rows into one PNG on a device, in two stages. The first packs each band by
 * itself and keeps, beside the packed bytes, the check sums taken on the packing thread. The
 * second goes through the packed bands in picture order, checks them all before it writes
 * anything, and then joins their check sums and copies their bytes out. A failed band is carried
 * as a packet with ok unset, which makes the second stage refuse the picture.
 */
#include "gravapng.h"

#include "paralelo.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include <isa-l/igzip_lib.h>
#include <zlib.h>

namespace korvanta {

namespace {

void poe32(std::vector<std::uint8_t>& v, std::uint32_t n) {
    // Highest byte first, the order PNG and zlib use: 1000 goes out as 00 00 03 E8.
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<std::uint8_t>(n >> s));
}

// The check sum that ends a chunk: of its type and its bytes.
std::uint32_t crcBloco(const char tipo[4], const std::uint8_t* dados, std::size_t tamanho) {
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(tipo), 4);
    // Given a null pointer, zlib returns its starting value and drops the sum so far, so an empty
    // chunk such as IEND must skip this call to keep the sum of its type.
    if (tamanho) crc = crc32_z(crc, dados, tamanho);
    return static_cast<std::uint32_t>(crc);
}

// A chunk whose check sum `crc` is known already.
bool escreveBloco(QIODevice& saida, const char tipo[4], const std::uint8_t* dados, std::size_t tamanho,
                  std::uint32_t crc) {
    std::vector<std::uint8_t> cabeca;
    // The length counts the data alone, without the type or the check sum.
    poe32(cabeca, static_cast<std::uint32_t>(tamanho));
    cabeca.insert(cabeca.end(), tipo, tipo + 4);
    std::vector<std::uint8_t> cauda;
    poe32(cauda, static_cast<std::uint32_t>(crc));
    const auto escreve = [&](const std::uint8_t* p, std::size_t n) {
        // A short write counts as a failure, and the chain of && below then stops, leaving the
        // device with a partial chunk.
        return n == 0 || saida.write(reinterpret_cast<const char*>(p), qint64(n)) == qint64(n);
    };
    return escreve(cabeca.data(), cabeca.size()) && escreve(dados, tamanho) && escreve(cauda.data(), cauda.size());
}

bool escreveBloco(QIODevice& saida, const char tipo[4], const std::uint8_t* dados, std::size_t tamanho) {
    return escreveBloco(saida, tipo, dados, tamanho, crcBloco(tipo, dados, tamanho));
}

template <class Vetor>
bool escreveBloco(QIODevice& saida, const char tipo[4], const Vetor& dados) {
    return escreveBloco(saida, tipo, dados.data(), dados.size());
}

}  // namespace

std::uint32_t FnAdler32(std::uint32_t adler, const std::uint8_t* p, std::size_t n) {
    return isal_adler32(adler, p, n);
}

PacotePng FnEmpacotaFaixa(const FaixaPng& faixa, bool ultima) {
    PacotePng pacote;
    pacote.linhas = faixa.linhas;
    pacote.tamanho = faixa.tamanho;
    // avail_in holds 32 bits, so a larger band comes back with ok still false instead of being
    // cut.
    if (faixa.tamanho > std::numeric_limits<std::uint32_t>::max()) return pacote;
    // The fast level of Intel's deflate: several times quicker than zlib's
    // fastest on a drawing, and the file about the size zlib's level 1 makes.
    // Its state is a few hundred kilobytes: kept per thread, as bands come
    // one after another.
    struct Estado {
        isal_zstream z;
        std::uint8_t nivel[ISAL_DEF_LVL1_DEFAULT];
    };
    thread_local const std::unique_ptr<Estado> estado(new (std::nothrow) Estado);
    if (!estado) return pacote;
    isal_zstream& z = estado->z;
    // The state is reused by the thread's next band, so each band has to reset it, which also
    // zeroes total_out and forgets the rows before. The settings come after, since the reset puts
    // defaults in their place.
    isal_deflate_init(&z);
    z.level = 1;
    z.level_buf = estado->nivel;
    z.level_buf_size = sizeof estado->nivel;
    // Bare deflate data: the zlib header and sum belong to the whole picture and are written once,
    // around all bands.
    z.gzip_flag = IGZIP_DEFLATE;
    // A final block in an earlier band would make a reader stop there and lose the rows below.
    z.flush = ultima ? NO_FLUSH : SYNC_FLUSH;
    z.end_of_stream = ultima ? 1 : 0;
    z.next_in = const_cast<std::uint8_t*>(faixa.bytes);
    z.avail_in = static_cast<std::uint32_t>(faixa.tamanho);
    // A drawing packs to a few per cent of its rows: the buffer starts small
    // and doubles while the band does not fit.
    std::size_t espaco = faixa.tamanho / 16 + 4096;
    pacote.dados = std::make_unique_for_overwrite<std::uint8_t[]>(espaco);
    bool ok = true;
    for (;;) {
        // total_out is both the count of bytes made and the place to resume, so the pointer is set
        // anew after each move to a larger buffer. A band of 1,600,000 bytes starts with room for
        // 104,096, then 208,192.
        z.next_out = pacote.dados.get() + z.total_out;
        z.avail_out = static_cast<std::uint32_t>(std::min<std::size_t>(espaco - z.total_out, 0x7fffffff));
        if (isal_deflate(&z) != COMP_OK) {
            ok = false;
            break;
        }
        // Input used up is not enough: deflate may still hold output that found no room, so its
        // state must also show that the ending was written.
        const bool feito = ultima ? z.internal_state.state == ZSTATE_END
                                  : z.avail_in == 0 && z.internal_state.state == ZSTATE_NEW_HDR;
        if (feito) break;
        auto maior = std::make_unique_for_overwrite<std::uint8_t[]>(espaco * 2);
        std::memcpy(maior.get(), pacote.dados.get(), z.total_out);
        pacote.dados = std::move(maior);
        espaco *= 2;
    }
    pacote.ok = ok && z.avail_in == 0;
    pacote.bytes = z.total_out;
    // Each band's sum starts from 1 on its own, as adler32_combine expects.
    pacote.adler = FnAdler32(1, faixa.bytes, faixa.tamanho);
    pacote.crc = crcBloco("IDAT", pacote.dados.get(), pacote.bytes);
    return pacote;
}

bool FnEscrevePng(QIODevice& saida, int largura, const std::vector<FaixaPng>& faixas, const QList<QRgb>& paleta,
                  int pontosPorMetro) {
    if (largura <= 0 || faixas.empty() || paleta.size() > 256) return false;
    std::vector<PacotePng> pacotes(faixas.size());
    // Each task fills only its own slot of a vector sized beforehand, so the threads need no lock.
    FnEmParalelo(faixas.size(), [&](std::size_t i, std::size_t) {
        pacotes[i] = FnEmpacotaFaixa(faixas[i], i + 1 == faixas.size());
    });
    return FnEscrevePngEmpacotado(saida, largura, pacotes, paleta, pontosPorMetro);
}

bool FnEscrevePngEmpacotado(QIODevice& saida, int largura, const std::vector<PacotePng>& pacotes,
                            const QList<QRgb>& paleta, int pontosPorMetro) {
    if (largura <= 0 || pacotes.empty() || paleta.size() > 256) return false;
    const bool indexada = !paleta.isEmpty();
    // The filter byte is included: 100 pixels take 101 bytes with a palette and 301 without.
    const std::size_t linha = std::size_t(largura) * (indexada ? 1 : 3) + 1;
    long long altura = 0;
    uLong adler = 1;
    for (const PacotePng& p : pacotes) {
        if (!p.ok || p.linhas <= 0 || p.tamanho != std::size_t(p.linhas) * linha) return false;
        altura += p.linhas;
        // Joins the sums without reading the rows again; it needs the length of the second part,
        // and the bands in picture order.
        adler = adler32_combine(adler, p.adler, z_off_t(p.tamanho));
    }
    // PNG keeps heights within 31 bits.
    if (altura > 0x7fffffff) return false;

    static const std::uint8_t assinatura[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (saida.write(reinterpret_cast<const char*>(assinatura), 8) != 8) return false;
    std::vector<std::uint8_t> cabecalho;
    poe32(cabecalho, static_cast<std::uint32_t>(largura));
    poe32(cabecalho, static_cast<std::uint32_t>(altura));
    // 8 bits, palette or RGB, deflate, no filter, no interlace.
    cabecalho.insert(cabecalho.end(), {8, std::uint8_t(indexada ? 3 : 2), 0, 0, 0});
    if (!escreveBloco(saida, "IHDR", cabecalho)) return false;
    // Resolution and palette must both come before the first IDAT.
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
    // Readers join the data of consecutive IDAT chunks, so header, bands and sum may each have
    // their own. Passing the stored crc spares a pass over the packed bytes here.
    for (const PacotePng& p : pacotes)
        if (p.bytes && !escreveBloco(saida, "IDAT", p.dados.get(), p.bytes, p.crc)) return false;
    std::vector<std::uint8_t> soma;
    poe32(soma, static_cast<std::uint32_t>(adler));
    if (!escreveBloco(saida, "IDAT", soma)) return false;
    return escreveBloco(saida, "IEND", nullptr, 0);
}

}  // namespace korvanta
