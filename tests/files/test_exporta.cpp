#include "arquivo.h"
#include "bancodados.h"
#include "discocheio.h"
#include "exporta.h"
#include "gravapng.h"
#include "janelapagina.h"
#include "model.h"
#include "pagina.h"
#include "paleta.h"
#include "projeto.h"
#include "qpaintercanvas.h"
#include "recordingcanvas.h"
#include "renderer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <numeric>
#include <optional>
#include <utility>

using namespace korvanta;

namespace {

// Three pages: portrait, landscape, portrait, each with a symbol.
TProjeto tresPaginas() {
    TProjeto p;
    FnNovoProjeto(p, 45292.5, "DD/MM/YYYY", 2, TFonte{"Arial", 22, 0, fsBold}, TFonte{});
    FnNovaPagina(p, TFonte{});
    FnNovaPagina(p, TFonte{});
    p.DadoPagina[1].PagOrientacao = false;
    p.DadoDocumento[0].Pagina = 0;
    p.DadoDocumento[0].NomeDocumento = "Plant";
    for (std::int16_t i = 0; i < 3; ++i) {
        TDadoObjeto o;
        o.Ativo = true;
        o.Objeto = ODECISION;
        o.Tamanho = 2;
        o.Pagina = i;
        o.PosX = 20;
        o.PosY = 20;
        o.Texto1 = "page " + std::to_string(i + 1);
        o.FillColor = FnRGB(255, 255, 0);
        p.DadoObjeto.push_back(o);
    }
    return p;
}

// "Page N size: W x H pts" lines of pdfinfo, as "WxH" rounded.
QStringList tamanhosPdf(const QString& arquivo) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {arquivo});
    EXPECT_TRUE(info.waitForFinished(30000));
    const auto paginas = QRegularExpression(QStringLiteral("Pages: +(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
    if (!paginas.hasMatch()) return {};
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                           paginas.captured(1), arquivo});
    EXPECT_TRUE(info.waitForFinished(30000));
    QStringList out;
    const QRegularExpression re(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    for (const QString& linha : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
        const auto m = re.match(linha);
        if (m.hasMatch())
            out << QStringLiteral("%1x%2").arg(qRound(m.captured(1).toDouble())).arg(qRound(m.captured(2).toDouble()));
    }
    return out;
}

}  // namespace

TEST(Export, BitmapsFollowTheZoom) {
    const TProjeto p = tresPaginas();
    const QImage a = FnImagemPagina(p, 0, 100), b = FnImagemPagina(p, 0, 200), c = FnImagemPagina(p, 1, 100);
    EXPECT_EQ(a.size(), QSize(819, 1158));
    EXPECT_EQ(b.width(), 2 * a.width());
    EXPECT_EQ(c.size(), QSize(1158, 819));
    EXPECT_TRUE(FnImagemPagina(p, 3, 100).isNull());

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("p.png")), bmp = dir.filePath(QStringLiteral("p.bmp"));
    ASSERT_TRUE(FnExportaPagina(p, 0, 100, png, "PNG"));
    ASSERT_TRUE(FnExportaPagina(p, 0, 100, bmp, "BMP"));
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), a);
    EXPECT_EQ(QImage(bmp).convertToFormat(QImage::Format_RGB32), a);
    // The files say how many pixels make a metre of paper: 3.9 per millimetre
    // at 100 %, twice that at 200 %, so they print at the sheet's size.
    const QString png200 = dir.filePath(QStringLiteral("p200.png")), bmp200 = dir.filePath(QStringLiteral("p200.bmp"));
    ASSERT_TRUE(FnExportaPagina(p, 0, 200, png200, "PNG"));
    ASSERT_TRUE(FnExportaPagina(p, 0, 200, bmp200, "BMP"));
    for (const auto& [arquivo, pontos] : {std::pair(png, 3900), std::pair(bmp, 3900), std::pair(png200, 7800),
                                          std::pair(bmp200, 7800)}) {
        const QImage lida(arquivo);
        EXPECT_EQ(lida.dotsPerMeterX(), pontos) << arquivo.toStdString();
        EXPECT_EQ(lida.dotsPerMeterY(), pontos) << arquivo.toStdString();
        EXPECT_NEAR(lida.width() * 1000.0 / lida.dotsPerMeterX(), 210.0, 0.2);
        EXPECT_NEAR(lida.height() * 1000.0 / lida.dotsPerMeterY(), 297.0, 0.2);
    }
    EXPECT_EQ(QImage(png200).convertToFormat(QImage::Format_RGB32), b);
    // The yellow decision is on the page.
    EXPECT_EQ(a.pixelColor(FnPosicaoDispositivo(10, 20, FnLayoutPagina(p, 0).sMargemHorizontal, 3.9),
                           FnPosicaoDispositivo(10, 20, FnLayoutPagina(p, 0).sMargemVertical, 3.9)),
              QColor(255, 255, 0));
    EXPECT_FALSE(FnExportaPagina(p, 0, 100, dir.filePath(QStringLiteral("missing/p.png")), "PNG"));
}

constexpr TObjeto kTiposSimbolo[] = {
    OCONNECTION, OEVENT,      OTERMINATOR,  OCIRCLE,       OELLIPSE,         OSIMPLE,          OCOMPLEX,
    ODECISION,   OINOUT,      OMANUALIN,    ODISPLAY,      ODATABASE,        ODOCUMENT,        OCARD,
    ODELAY,      OTRANSMISSION, OREFERENCE, OTEXT,         OCONTACTNA,       OCONTACTNF,       OCOILNA,
    OCOILNF,     OCOMPUTER,   OSERVER,      OTERMINAL,     OCONTROLLER,      OKorvProcess,     OSENSORAMPLIFIER,
    OVIBRATIONSENSOR, OENERGYSENSOR, OMACHINE, OMILLER,    ORUNNINGMACHINE,  OBOILER,          OWORKBENCH};

// A landscape A3 page crowded with every kind of symbol in every size, with
// captions wider than their symbols (accents, CJK, bold italic underlined),
// segments of every kind in every direction, some across the whole sheet, a
// title, and a second page whose records must not show. With one colour
// everything is black on white, which anti-aliased text keeps within 256
// colours; with more, each row of symbols takes the next fill and line
// colour, so that bands may hold few colours and the page many. Lines are
// one pixel wide with one colour (Qt's thin lines) and two with more.
TProjeto paginaCheia(int cores) {
    TProjeto p;
    // Captions large enough to reach above and below the smallest symbols.
    FnNovoProjeto(p, 45292.5, "DD/MM/YYYY", 3, TFonte{"Arial", 22, 0, fsBold}, TFonte{"Arial", 26, 0, 0});
    p.DadoDocumento[0].FolhaMaior = TamanhosPapel[3].FolhaMaior;
    p.DadoDocumento[0].FolhaMenor = TamanhosPapel[3].FolhaMenor;
    p.DadoPagina[0].PagOrientacao = false;
    p.DadoPagina[0].Titulo = "Crowded sheet";
    p.DadoPagina[0].TamanhoLinha = cores > 1 ? 2 : 1;
    // A fine grid: the smallest symbols are smaller than their captions.
    p.DadoPagina[0].PagGrade = 4;
    FnNovaPagina(p, TFonte{});
    const std::string legendas[] = {"A caption far wider than its symbol", "Åçcênts ÿ", "日本語のテキスト", "TAG-0042"};
    int n = 0;
    for (std::int16_t y = 6; y < 100; y += 9)
        for (std::int16_t x = 4; x < 150; x += 7, ++n) {
            TDadoObjeto o;
            o.Ativo = true;
            o.Objeto = kTiposSimbolo[std::size_t(n) % std::size(kTiposSimbolo)];
            o.Tamanho = static_cast<std::int16_t>(1 + n / std::size(kTiposSimbolo) % 5);
            o.PosX = x;
            o.PosY = y;
            o.Pagina = static_cast<std::int16_t>(n % 11 == 10);
            o.FillColor = cores > 1 ? FnRGB(y / 9 % cores * 50, 255 - y / 9 % cores * 20, 200) : FnRGB(255, 255, 255);
            o.LineColor = cores > 1 ? FnRGB(0, 0, y / 9 % 3 * 100) : 0;
            o.FontStyles = n % 4 == 1 ? fsBold | fsItalic | fsUnderline : 0;
            o.Texto1 = legendas[std::size_t(n) % 4];
            o.Texto2 = n % 2 ? "second line" : "";
            o.Texto3 = n % 3 ? "" : "left";
            o.Texto4 = "r";
            o.Texto5 = n % 5 ? "" : "below";
            p.DadoObjeto.push_back(o);
        }
    // Below them, each kind at its smallest four times, with ever more of its
    // captions, which reach further above and below it.
    const std::array<std::array<const char*, 3>, 4> mais = {
        {{"", "", ""}, {"two", "", ""}, {"two", "", "below"}, {"two", "left", "below"}}};
    n = 0;
    for (TObjeto tipo : kTiposSimbolo)
        for (const auto& [t2, t3, t5] : mais) {
            TDadoObjeto o;
            o.Ativo = true;
            o.Objeto = tipo;
            o.Tamanho = 1;
            o.PosX = static_cast<std::int16_t>(4 + n % 21 * 7);
            o.PosY = static_cast<std::int16_t>(110 + n / 21 * 9);
            o.FillColor = FnRGB(255, 255, 255);
            o.Texto1 = "one";
            o.Texto2 = t2;
            o.Texto3 = t3;
            o.Texto5 = t5;
            p.DadoObjeto.push_back(o);
            ++n;
        }
    for (int i = 0; i < 60; ++i) {
        TDadoLink l;
        l.Ativo = true;
        l.Objeto = i % 3 == 0 ? OLINE : i % 3 == 1 ? OLINK : OKorvLink;
        l.PosX = static_cast<std::int16_t>(4 + i * 2);
        l.PosY = static_cast<std::int16_t>(3 + i % 7 * 13);
        l.PosX2 = static_cast<std::int16_t>(l.PosX + (i % 5 - 2) * 9);
        l.PosY2 = static_cast<std::int16_t>(i % 4 == 0 ? 110 - l.PosY : l.PosY + (i % 7 - 3) * 4);
        l.PosicaoTop = i % 2 == 0;
        l.LineColor = cores > 1 ? FnRGB(i % 4 * 60, 0, 0) : 0;
        p.DadoLink.push_back(l);
    }
    return p;
}

// A PNG export is the page as FnImagemPagina draws it, pixel for pixel, at
// every zoom and whichever way it is written: with a palette when the page
// has at most 256 colours, as RGB when it has more.
TEST(Export, PngIsTheWholePageDrawing) {
    QTemporaryDir dir;
    struct Caso {
        int cores;
        std::int16_t zoom;
        QImage::Format formato;
    } casos[] = {{1, 50, QImage::Format_Indexed8},  {1, 100, QImage::Format_Indexed8},
                 {1, 160, QImage::Format_Indexed8}, {1, 200, QImage::Format_Indexed8},
                 {4, 100, QImage::Format_RGB32},    {4, 160, QImage::Format_RGB32}};
    for (const Caso& c : casos) {
        const TProjeto p = paginaCheia(c.cores);
        const QString png = dir.filePath(QStringLiteral("c%1_%2.png").arg(c.cores).arg(c.zoom));
        ASSERT_TRUE(FnExportaPagina(p, 0, c.zoom, png, "PNG"));
        const QImage lida(png);
        EXPECT_EQ(lida.format(), c.formato) << c.cores << " colours at " << c.zoom;
        const QImage pagina = FnImagemPagina(p, 0, c.zoom);
        EXPECT_EQ(lida.convertToFormat(QImage::Format_RGB32), pagina) << c.cores << " colours at " << c.zoom;
    }
    // The same page gives the same file, byte for byte.
    const TProjeto p = paginaCheia(1);
    const QString outra = dir.filePath(QStringLiteral("again.png"));
    ASSERT_TRUE(FnExportaPagina(p, 0, 100, outra, "PNG"));
    QFile a(dir.filePath(QStringLiteral("c1_100.png"))), b(outra);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

// A bitmap of the whole page laid over a window has memory under the band it
// is laid for, the same memory for every band, and none elsewhere: the row
// above the band, and rows well below it, fault instead of reaching other
// memory.
TEST(Export, PageWindowHasMemoryOnlyUnderTheBand) {
    constexpr std::size_t linha = 4 * 4637, alturaFaixa = 40, altura = 1000;
    JanelaPagina janela(altura * linha, alturaFaixa * linha);
    ASSERT_TRUE(janela.valida());
    for (const std::size_t y0 : {std::size_t{0}, std::size_t{333}, altura - alturaFaixa, altura - 7}) {
        std::uint8_t* const bitmap = janela.bitmap(y0 * linha);
        const std::size_t fim = std::min(altura, y0 + alturaFaixa) * linha;
        for (std::size_t i = y0 * linha; i < fim; i += 997) bitmap[i] = std::uint8_t(i / 997);
        // The band's first byte is the same memory whichever band it is.
        EXPECT_EQ(janela.bitmap(0)[0], std::uint8_t(y0 * linha / 997)) << y0;
    }
    std::uint8_t* const bitmap = janela.bitmap(333 * linha);
    EXPECT_DEATH(bitmap[333 * linha - 1] = 1, "");
    EXPECT_DEATH(bitmap[(333 + 4 * alturaFaixa) * linha] = 1, "");
    EXPECT_DEATH(bitmap[0] = 1, "");
    EXPECT_DEATH(bitmap[altura * linha - 1] = 1, "");
}

// The band sums are zlib's, from every start and over lengths around the
// pieces such sums are taken in.
TEST(Export, AdlerSumsAreZlibs) {
    std::vector<std::uint8_t> bytes(70000);
    std::uint32_t semente = 7;
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>((semente = semente * 1664525u + 1013904223u) >> 24);
    std::vector<std::uint8_t> cheios(70000, 255);
    for (const auto* dados : {&bytes, &cheios})
        for (std::size_t n : {0, 1, 15, 16, 17, 31, 5535, 5536, 5551, 5552, 5553, 11104, 11105, 65536, 70000})
            for (std::uint32_t inicio : {1u, 0xfff0fff0u, 0x12345678u}) {
                const uLong esperado = adler32_z(inicio, dados->data(), n);
                EXPECT_EQ(FnAdler32(inicio, dados->data(), n), esperado) << n << " from " << inicio;
            }
}

// Rows numbered where they lie are the rows numbered one pixel at a time:
// colours in the order they first appear, runs of every length, rows
// narrower than the blocks the numbering takes at once, and a change of
// colour on every pixel. More colours than a palette takes are refused.
TEST(Export, PixelsAreNumberedByFirstAppearance) {
    std::uint32_t semente = 99;
    const auto aleatorio = [&] { return (semente = semente * 1664525u + 1013904223u) >> 8; };
    struct Caso {
        int largura, linhas, cores, trecho;  // colours to pick from, and the longest run
    } casos[] = {{1, 1, 1, 1},    {1, 9, 3, 1},     {5, 3, 4, 2},   {15, 4, 6, 3},   {16, 1, 2, 16},
                 {16, 5, 256, 1}, {17, 6, 9, 40},   {31, 7, 50, 5}, {33, 3, 255, 1}, {301, 40, 120, 30},
                 {64, 64, 200, 7}, {64, 32, 2, 2},   {48, 8, 3, 1},    {47, 9, 2, 1},   {63, 5, 4, 3},
                 {80, 6, 5, 2},    {96, 12, 2, 1}};
    for (const Caso& c : casos) {
        std::vector<QRgb> escolha;
        for (int i = 0; i < c.cores; ++i) escolha.push_back(qRgb(i, (i * 37) & 255, 255 - i) | (aleatorio() & 0xff));
        std::vector<QRgb> pixels;
        while (pixels.size() < std::size_t(c.largura) * std::size_t(c.linhas)) {
            const QRgb cor = escolha[aleatorio() % escolha.size()];
            for (std::uint32_t n = 1 + aleatorio() % std::uint32_t(c.trecho); n > 0; --n) pixels.push_back(cor);
        }
        pixels.resize(std::size_t(c.largura) * std::size_t(c.linhas));
        // One pixel at a time.
        std::vector<QRgb> ordem;
        std::vector<std::uint8_t> esperado;
        for (int y = 0; y < c.linhas; ++y) {
            esperado.push_back(0);
            for (int x = 0; x < c.largura; ++x) {
                const QRgb cor = pixels[std::size_t(y) * std::size_t(c.largura) + std::size_t(x)];
                auto it = std::find(ordem.begin(), ordem.end(), cor);
                if (it == ordem.end()) it = ordem.insert(ordem.end(), cor);
                esperado.push_back(static_cast<std::uint8_t>(it - ordem.begin()));
            }
        }
        std::vector<std::uint8_t> bytes(pixels.size() * 4);
        std::memcpy(bytes.data(), pixels.data(), bytes.size());
        PaletaCores paleta;
        ASSERT_TRUE(FnIndexaNoLugar(bytes.data(), c.largura, c.linhas, paleta)) << c.largura << "x" << c.linhas;
        EXPECT_EQ(std::vector<QRgb>(paleta.cores.begin(), paleta.cores.end()), ordem) << c.largura << "x" << c.linhas;
        bytes.resize(esperado.size());
        EXPECT_EQ(bytes, esperado) << c.largura << "x" << c.linhas;
    }
    // A 257th colour, alone or among the first 256, at any place.
    for (const int largura : {3, 16, 40})
        for (const int onde : {0, 1, 17, 256}) {
            std::vector<QRgb> pixels;
            for (int i = 0; i < 257; ++i) pixels.push_back(qRgb(i & 255, i >> 8, 7));
            std::rotate(pixels.begin(), pixels.begin() + onde, pixels.end());
            while (pixels.size() % std::size_t(largura)) pixels.push_back(pixels.back());
            std::vector<std::uint8_t> bytes(pixels.size() * 4);
            std::memcpy(bytes.data(), pixels.data(), bytes.size());
            PaletaCores paleta;
            EXPECT_FALSE(FnIndexaNoLugar(bytes.data(), largura, int(pixels.size()) / largura, paleta))
                << largura << " " << onde;
        }
}

// Bands that come out of order are numbered in the order of the bands: those
// that come early wait, with a copy of their rows, for the band above them,
// and the page ends as one thread numbering band after band would leave it.
TEST(Export, BandsComingOutOfOrderAreNumberedInOrder) {
    // Four bands of one row of four pixels; each band brings a new colour
    // besides colours of the bands above it.
    const auto c = [](int i) { return qRgb(i, 0, 0); };
    const std::vector<std::vector<QRgb>> faixas = {
        {c(1), c(1), c(2), c(1)}, {c(3), c(2), c(3), c(1)}, {c(2), c(2), c(2), c(2)}, {c(4), c(3), c(1), c(4)}};
    const std::vector<std::vector<std::uint8_t>> esperado = {
        {0, 0, 0, 1, 0}, {0, 2, 1, 2, 0}, {0, 1, 1, 1, 1}, {0, 3, 2, 0, 3}};
    for (const std::vector<std::size_t>& chegada :
         {std::vector<std::size_t>{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}, {1, 3, 0, 2}}) {
        PaletaFaixas paleta(faixas.size());
        std::vector<std::vector<std::uint8_t>> prontas(faixas.size());
        for (const std::size_t f : chegada) {
            // The band is numbered from the palette as it stands, in the
            // memory its thread draws in.
            std::vector<std::uint8_t> memoria(16);
            std::memcpy(memoria.data(), faixas[f].data(), memoria.size());
            PaletaCores daFaixa = paleta.atual();
            ASSERT_TRUE(FnIndexaNoLugar(memoria.data(), 4, 1, daFaixa));
            auto vez = paleta.chega(f, daFaixa.cores, memoria.data(), 5);
            ASSERT_TRUE(vez.has_value());
            for (PaletaFaixas::Pronta& p : *vez) {
                EXPECT_EQ(p.linhas == nullptr, p.faixa == f) << "band " << p.faixa;
                const std::uint8_t* linhas = p.linhas ? p.linhas.get() : memoria.data();
                std::vector<std::uint8_t> bytes(linhas, linhas + 5);
                if (!p.identidade)
                    for (std::size_t i = 1; i < bytes.size(); ++i) bytes[i] = p.tabela[bytes[i]];
                EXPECT_TRUE(prontas[p.faixa].empty()) << "band " << p.faixa << " given twice";
                prontas[p.faixa] = bytes;
            }
            // The thread draws its next band in the same memory.
            std::fill(memoria.begin(), memoria.end(), 0xee);
        }
        for (std::size_t f = 0; f < faixas.size(); ++f) EXPECT_EQ(prontas[f], esperado[f]) << "band " << f;
        EXPECT_EQ(paleta.cores(), (QList<QRgb>{c(1), c(2), c(3), c(4)}));
    }
    // 300 colours in two bands, each within a palette alone: the page has
    // too many, whichever band comes first.
    for (const bool primeiraAntes : {true, false}) {
        PaletaFaixas paleta(2);
        std::vector<std::vector<QRgb>> cores(2);
        for (int i = 0; i < 300; ++i) cores[i < 200 ? 0 : 1].push_back(qRgb(i & 255, i >> 8, 9));
        bool recusada = false;
        for (const std::size_t f : primeiraAntes ? std::vector<std::size_t>{0, 1} : std::vector<std::size_t>{1, 0}) {
            std::vector<std::uint8_t> memoria(cores[f].size() * 4);
            std::memcpy(memoria.data(), cores[f].data(), memoria.size());
            PaletaCores daFaixa = paleta.atual();
            if (!FnIndexaNoLugar(memoria.data(), int(cores[f].size()), 1, daFaixa) ||
                !paleta.chega(f, daFaixa.cores, memoria.data(), cores[f].size() + 1))
                recusada = true;
        }
        EXPECT_TRUE(recusada) << primeiraAntes;
    }
}

// Bands that do not pack at all (noise) still make one PNG whose pixels are
// those written, indexed or RGB, however the rows are cut into bands.
TEST(Export, PngFromBandsOfNoise) {
    constexpr int largura = 301;
    std::uint32_t semente = 12345;
    const auto aleatorio = [&] { return semente = semente * 1664525u + 1013904223u; };
    QList<QRgb> paleta;
    for (int i = 0; i < 256; ++i) paleta.append(qRgb(i, 255 - i, (i * 7) & 255));
    for (const bool indexada : {true, false})
        for (const std::vector<int>& cortes : {std::vector<int>{1}, std::vector<int>{7, 1, 90, 33}}) {
            std::vector<std::vector<std::uint8_t>> bytes;
            std::vector<FaixaPng> faixas;
            QImage esperada(largura, std::accumulate(cortes.begin(), cortes.end(), 0), QImage::Format_RGB32);
            int y0 = 0;
            for (int linhas : cortes) {
                std::vector<std::uint8_t>& b = bytes.emplace_back();
                for (int y = y0; y < y0 + linhas; ++y) {
                    b.push_back(0);
                    for (int x = 0; x < largura; ++x) {
                        const std::uint32_t r = aleatorio() >> 8;
                        const QRgb cor = indexada ? paleta[int(r & 255)] : qRgb(r & 255, (r >> 8) & 255, r >> 16);
                        esperada.setPixel(x, y, cor);
                        if (indexada)
                            b.push_back(static_cast<std::uint8_t>(r & 255));
                        else
                            b.insert(b.end(), {std::uint8_t(qRed(cor)), std::uint8_t(qGreen(cor)), std::uint8_t(qBlue(cor))});
                    }
                }
                y0 += linhas;
                faixas.push_back({linhas, b.data(), b.size()});
            }
            QBuffer saida;
            saida.open(QIODevice::WriteOnly);
            ASSERT_TRUE(FnEscrevePng(saida, largura, faixas, indexada ? paleta : QList<QRgb>(), 3900));
            const QImage lida = QImage::fromData(saida.data(), "PNG");
            ASSERT_FALSE(lida.isNull()) << indexada << " " << cortes.size();
            EXPECT_EQ(lida.dotsPerMeterX(), 3900);
            EXPECT_EQ(lida.convertToFormat(QImage::Format_RGB32), esperada) << indexada << " " << cortes.size();
        }
    // Rows of the wrong length are no picture.
    const std::vector<std::uint8_t> curta(2 * (largura + 1) - 1, 0);
    const std::vector<FaixaPng> torta{{2, curta.data(), curta.size()}};
    QBuffer saida;
    saida.open(QIODevice::WriteOnly);
    EXPECT_FALSE(FnEscrevePng(saida, largura, torta, paleta, 0));
}

TEST(Export, PdfAndPrintKeepEachPagesOrientation) {
    const TProjeto p = tresPaginas();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("all.pdf"));
    ASSERT_TRUE(FnExportaPdf(p, {0, 1, 2}, pdf));
    // A4 portrait is 595 × 842 points.
    EXPECT_EQ(tamanhosPdf(pdf), (QStringList{"595x842", "842x595", "595x842"}));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString impresso = dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(impresso);
    printer.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_TRUE(FnImprime(printer, p, 2, 3));
    EXPECT_EQ(tamanhosPdf(impresso), (QStringList{"842x595", "595x842"}));

    printer.setOutputFileName(dir.filePath(QStringLiteral("copies.pdf")));
    printer.setCopyCount(2);
    ASSERT_TRUE(FnImprime(printer, p, 0, 1));
    EXPECT_EQ(tamanhosPdf(dir.filePath(QStringLiteral("copies.pdf"))).size(), 2);
    EXPECT_FALSE(FnImprime(printer, p, 4, 5));
}

TEST(Export, PageRangesReadAsPagesCountedFromOne) {
    struct Case {
        const char* texto;
        std::optional<std::vector<int>> paginas;
    } casos[] = {
        {"3", std::vector<int>{2}},
        {"1-3,5", std::vector<int>{0, 1, 2, 4}},
        {" 4 , 1-2 ,2", std::vector<int>{3, 0, 1}},
        {"all", std::vector<int>{0, 1, 2, 3, 4}},
        {"0", std::nullopt},
        {"6", std::nullopt},
        {"2-1", std::nullopt},
        {"1-", std::nullopt},
        {"1,,2", std::nullopt},
        {"", std::nullopt},
        {"1-999999", std::nullopt},
    };
    for (const Case& c : casos) EXPECT_EQ(FnLeIntervaloPaginas(QString::fromLatin1(c.texto), 5), c.paginas) << c.texto;
}

// Each format writes the files its pages ask for: one file for PDF, one per
// page named after it for the others when there are several; a bitmap has
// the pixels its resolution gives the sheet, and records that resolution.
TEST(Export, EachFormatWritesTheFilesItsPagesAskFor) {
    // An A4 page at 600 dpi is larger than Qt reads by default.
    QImageReader::setAllocationLimit(0);
    const TProjeto p = tresPaginas();
    QTemporaryDir dir;
    struct Case {
        TFormatoExporta formato;
        const char* paginas;
        int dpi;
        QStringList arquivos;
    } casos[] = {
        {TFormatoExporta::Png, "2", 150, {"out.png"}},
        {TFormatoExporta::Png, "1-2", 72, {"out-1.png", "out-2.png"}},
        {TFormatoExporta::Bmp, "all", 300, {"out-1.bmp", "out-2.bmp", "out-3.bmp"}},
        {TFormatoExporta::Bmp, "3", 600, {"out.bmp"}},
        {TFormatoExporta::Svg, "1,3", 0, {"out-1.svg", "out-3.svg"}},
        {TFormatoExporta::Pdf, "all", 0, {"out.pdf"}},
        {TFormatoExporta::Pdf, "2", 0, {"out.pdf"}},
        {TFormatoExporta::Dxf, "2-3", 0, {"out-2.dxf", "out-3.dxf"}},
    };
    int n = 0;
    for (const Case& c : casos) {
        const QString pasta = dir.filePath(QString::number(++n));
        ASSERT_TRUE(QDir().mkpath(pasta));
        const char* sufixos[] = {"png", "bmp", "svg", "pdf", "dxf"};
        const QString saida = pasta + QStringLiteral("/out.") + QLatin1String(sufixos[static_cast<int>(c.formato)]);
        TPedidoExporta pedido;
        pedido.formato = c.formato;
        pedido.paginas = FnLeIntervaloPaginas(QString::fromLatin1(c.paginas), 3).value();
        pedido.dpi = c.dpi;
        ASSERT_EQ(FnFormatoExporta(saida), c.formato);
        ASSERT_TRUE(FnExporta(p, pedido, saida)) << saida.toStdString();
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), c.arquivos) << saida.toStdString();
        if (c.formato == TFormatoExporta::Pdf) {
            EXPECT_EQ(tamanhosPdf(saida).size(), qsizetype(pedido.paginas.size()));
        }
        if (!FnFormatoBitmap(c.formato)) continue;
        for (std::size_t i = 0; i < pedido.paginas.size(); ++i) {
            const QImage lida(pasta + QLatin1Char('/') + c.arquivos[qsizetype(i)]);
            const TLayoutPagina l = FnLayoutPagina(p, pedido.paginas[i]);
            EXPECT_EQ(lida.size(), QSize(qRound(l.sWidth * c.dpi / 25.4), qRound(l.sHeight * c.dpi / 25.4)))
                << saida.toStdString();
            EXPECT_EQ(lida.dotsPerMeterX(), qRound(c.dpi / 0.0254));
            EXPECT_EQ(FnPixelsExporta(p, [&] {
                          TPedidoExporta um = pedido;
                          um.paginas = {pedido.paginas[i]};
                          return um;
                      }()),
                      lida.size());
        }
    }
}

// Selection only: the selected symbol by itself, cropped to what it draws
// plus the margin on every side; with a transparent background the paper
// is left out, so what is not drawn shows through.
TEST(Export, ASelectionIsCroppedToItsDrawingAndMargin) {
    TProjeto p = tresPaginas();
    TDadoObjeto outro = p.DadoObjeto[0];
    outro.PosX = 60;
    outro.Texto1 = "not selected";
    p.DadoObjeto.push_back(outro);
    QTemporaryDir dir;
    TPedidoExporta pedido;
    pedido.paginas = {0};
    pedido.dpi = 200;
    pedido.selecao = true;
    pedido.objetos = {0};
    for (const bool transparente : {false, true}) {
        pedido.transparente = transparente;
        const QString png = dir.filePath(QStringLiteral("sel%1.png").arg(transparente));
        ASSERT_TRUE(FnExporta(p, pedido, png));
        const QImage lida = QImage(png).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(lida.size(), FnPixelsExporta(p, pedido));
        const QColor fundo = transparente ? QColor(0, 0, 0, 0) : QColor(Qt::white);
        EXPECT_EQ(QColor::fromRgba(lida.pixel(0, 0)), fundo);
        // The box of what is drawn lies the margin away from each edge.
        QRect desenhado;
        for (int y = 0; y < lida.height(); ++y)
            for (int x = 0; x < lida.width(); ++x)
                if (QColor::fromRgba(lida.pixel(x, y)) != fundo) desenhado |= QRect(x, y, 1, 1);
        const int margem = qRound(kMargemSelecaoMm * 200 / 25.4);
        ASSERT_FALSE(desenhado.isEmpty());
        EXPECT_NEAR(desenhado.left(), margem, 3);
        EXPECT_NEAR(desenhado.top(), margem, 3);
        EXPECT_NEAR(lida.width() - 1 - desenhado.right(), margem, 3);
        EXPECT_NEAR(lida.height() - 1 - desenhado.bottom(), margem, 3);
    }
    // Only the selected symbol: the other one widens the cut-out when it is selected too.
    TPedidoExporta ambos = pedido;
    ambos.objetos = {0, 3};
    EXPECT_GT(FnPixelsExporta(p, ambos).width(), FnPixelsExporta(p, pedido).width() + qRound(20 * 200 / 25.4));
    // A transparent whole page keeps its drawing but not its paper.
    pedido.selecao = false;
    pedido.transparente = true;
    const QString pagina = dir.filePath(QStringLiteral("page.png"));
    ASSERT_TRUE(FnExporta(p, pedido, pagina));
    const QImage lida = QImage(pagina).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(lida.pixel(lida.width() / 2, lida.height() - 40)), 0);
    EXPECT_EQ(qAlpha(lida.pixel(0, 0)), 255);  // the frame
}

// A cancelled export, or one that fails on its way, takes none of the names:
// old files stay as they were, and no new or half-written file is left.
TEST(Export, ACancelledExportLeavesNoFile) {
    const TProjeto p = tresPaginas();
    QTemporaryDir dir;
    const QString velho = dir.filePath(QStringLiteral("out-1.png"));
    {
        QFile f(velho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    for (const TFormatoExporta formato : {TFormatoExporta::Png, TFormatoExporta::Pdf}) {
        TPedidoExporta pedido;
        pedido.formato = formato;
        pedido.paginas = {0, 1, 2};
        int chamadas = 0;
        const QString saida = dir.filePath(formato == TFormatoExporta::Pdf ? QStringLiteral("out.pdf") : QStringLiteral("out.png"));
        EXPECT_FALSE(FnExporta(p, pedido, saida, nullptr, [&](int feitas, int total) {
            ++chamadas;
            EXPECT_EQ(total, 3);
            return feitas < 2;
        }));
        EXPECT_EQ(chamadas, 3);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out-1.png")});
        QFile f(velho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old"));
    }
}

// The DXF read back by an independent reader: millimetres with y upward
// from the sheet's lower-left corner, every shape the renderers draw on its
// layer (one entity per drawing call), captions as text with a height in
// millimetres, true colours, and the grid on a layer that is off.
TEST(Export, DxfHoldsThePageInMillimetresForCadReaders) {
    if (!QFile::exists(QStringLiteral("/usr/bin/python3"))) GTEST_SKIP() << "needs /usr/bin/python3 with ezdxf";
    TProjeto p;
    FnNovoProjeto(p, 45292.5, "DD/MM/YYYY", 2, TFonte{"Arial", 22, 0, fsBold}, TFonte{"Arial", 12, 0, 0});
    p.DadoPagina[0].Titulo = "Plant";
    std::int16_t x = 8;
    for (TObjeto tipo : kTiposSimbolo) {
        TDadoObjeto o;
        o.Ativo = true;
        o.Objeto = tipo;
        o.Tamanho = 1;
        o.PosX = x;
        o.PosY = 40;
        o.Texto1 = "T" + std::to_string(x);
        o.LineColor = FnRGB(0, 0, 255);
        p.DadoObjeto.push_back(o);
        x = static_cast<std::int16_t>(x + 6);
    }
    TDadoLink l;
    l.Ativo = true;
    l.Objeto = OLINK;
    l.PosX = 8;
    l.PosY = 60;
    l.PosX2 = 40;
    l.PosY2 = 60;
    l.LineColor = FnRGB(255, 0, 0);
    p.DadoLink.push_back(l);

    QTemporaryDir dir;
    const QString dxf = dir.filePath(QStringLiteral("page.dxf"));
    TPedidoExporta pedido;
    pedido.formato = TFormatoExporta::Dxf;
    pedido.paginas = {0};
    ASSERT_TRUE(FnExporta(p, pedido, dxf));

    const char* leitor = R"(
import ezdxf, json, sys
doc = ezdxf.readfile(sys.argv[1])
out = {"units": doc.header.get("$INSUNITS", 0), "layers": {}, "off": [], "lines": [], "texts": [], "frame": [], "colors": []}
for layer in doc.layers:
    if layer.is_off(): out["off"].append(layer.dxf.name)
for e in doc.modelspace():
    out["layers"][e.dxf.layer] = out["layers"].get(e.dxf.layer, 0) + 1
    if e.dxf.hasattr("true_color"): out["colors"].append([e.dxf.layer, e.dxf.true_color])
    if e.dxftype() == "LINE" and e.dxf.layer == "links":
        out["lines"].append([e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y])
    if e.dxftype() == "TEXT": out["texts"].append([e.dxf.text, e.dxf.height])
    if e.dxf.layer == "sheet" and e.dxftype() in ("LWPOLYLINE", "POLYLINE"):
        out["frame"] = [[v[0], v[1]] for v in e.get_points()] if e.dxftype() == "LWPOLYLINE" else [[v.dxf.location.x, v.dxf.location.y] for v in e.vertices]
print(json.dumps(out))
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(leitor), dxf});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject lido = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    EXPECT_EQ(lido[QStringLiteral("units")].toInt(), 4);  // millimetres
    EXPECT_EQ(lido[QStringLiteral("off")].toArray(), QJsonArray{QStringLiteral("grid")});

    // One entity per drawing call of the renderers, per layer.
    const TLayoutPagina layout = FnLayoutPagina(p, 0);
    const std::int16_t G = p.DadoPagina[0].PagGrade, linha = p.DadoPagina[0].TamanhoLinha;
    RecordingCanvas simbolos, links;
    for (const TDadoObjeto& o : p.DadoObjeto)
        FnDesenhaObjeto(o, simbolos, layout.sMargemHorizontal, layout.sMargemVertical, 100, G, false, 0, linha);
    FnDesenhaLink(l, links, layout.sMargemHorizontal, layout.sMargemVertical, 100, G, false, 0, linha);
    const auto formas = [](const RecordingCanvas& r) {
        return std::count_if(r.calls.begin(), r.calls.end(), [](const CanvasCall& c) {
            return c.isDrawing() && c.op != CanvasCall::Op::TextOut;
        });
    };
    const auto textos = [](const RecordingCanvas& r) {
        return std::count_if(r.calls.begin(), r.calls.end(), [](const CanvasCall& c) {
            return c.op == CanvasCall::Op::TextOut && !c.text.empty();
        });
    };
    const QJsonObject camadas = lido[QStringLiteral("layers")].toObject();
    EXPECT_EQ(camadas[QStringLiteral("symbols")].toInt(), formas(simbolos));
    EXPECT_EQ(camadas[QStringLiteral("links")].toInt(), formas(links));
    EXPECT_EQ(camadas[QStringLiteral("captions")].toInt(), textos(simbolos) + textos(links) + 1);  // and the title
    EXPECT_EQ(camadas[QStringLiteral("sheet")].toInt(), 1);
    EXPECT_GT(camadas[QStringLiteral("grid")].toInt(), 20);

    // The sheet's frame is the A4 sheet, 210 x 297 mm from the origin.
    const QJsonArray moldura = lido[QStringLiteral("frame")].toArray();
    ASSERT_EQ(moldura.size(), 4);
    const double esperado[4][2] = {{0, 297}, {210, 297}, {210, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(moldura[i].toArray()[0].toDouble(), esperado[i][0], 0.01) << i;
        EXPECT_NEAR(moldura[i].toArray()[1].toDouble(), esperado[i][1], 0.01) << i;
    }
    // The link's ends where the grid puts them, measured from the bottom.
    const double x1 = FnPosicaoDispositivo(G, 8, layout.sMargemHorizontal, 100) / 100.0;
    const double x2 = FnPosicaoDispositivo(G, 40, layout.sMargemHorizontal, 100) / 100.0;
    const double y = 297 - FnPosicaoDispositivo(G, 60, layout.sMargemVertical, 100) / 100.0;
    bool achado = false;
    for (const QJsonValue& v : lido[QStringLiteral("lines")].toArray()) {
        const QJsonArray a = v.toArray();
        if (std::abs(a[0].toDouble() - x1) < 0.02 && std::abs(a[1].toDouble() - y) < 0.02 &&
            std::abs(a[2].toDouble() - x2) < 0.02 && std::abs(a[3].toDouble() - y) < 0.02)
            achado = true;
    }
    EXPECT_TRUE(achado) << "no link from " << x1 << "," << y << " to " << x2 << "," << y;
    // Captions keep their text and have the capitals' height of 12 point
    // text at the page's scale: a few millimetres.
    bool legenda = false;
    for (const QJsonValue& v : lido[QStringLiteral("texts")].toArray()) {
        const QJsonArray a = v.toArray();
        if (!a[0].toString().startsWith(QLatin1Char('T'))) continue;
        legenda = true;
        EXPECT_GT(a[1].toDouble(), 2.0);
        EXPECT_LT(a[1].toDouble(), 5.0);
    }
    EXPECT_TRUE(legenda);
    // True colours as the records give them: the link red, the symbols blue.
    bool vermelho = false, azul = false;
    for (const QJsonValue& v : lido[QStringLiteral("colors")].toArray()) {
        const QJsonArray a = v.toArray();
        vermelho |= a[0].toString() == QLatin1String("links") && a[1].toInt() == 0xff0000;
        azul |= a[0].toString() == QLatin1String("symbols") && a[1].toInt() == 0x0000ff;
    }
    EXPECT_TRUE(vermelho);
    EXPECT_TRUE(azul);
}

// Each printed page gets the paper of its sheet, turned as the page, from
// a printer left at its A4 default: A3 landscape pages on A3 landscape, A4
// portrait pages on A4 portrait; a printer that has every paper (a PDF
// file) is missing none.
TEST(Export, PrintingPresetsThePaperOfEachPagesSheet) {
    struct Case {
        int papel;
        bool retrato;
        const char* pontos;
    } casos[] = {{3, false, "1191x842"}, {3, true, "842x1191"}, {2, true, "595x842"}, {2, false, "842x595"}};
    QTemporaryDir dir;
    for (const Case& c : casos) {
        TProjeto p = tresPaginas();
        p.DadoDocumento[0].FolhaMaior = TamanhosPapel[c.papel].FolhaMaior;
        p.DadoDocumento[0].FolhaMenor = TamanhosPapel[c.papel].FolhaMenor;
        for (TDadoPagina& pagina : p.DadoPagina) pagina.PagOrientacao = c.retrato;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        const QString pdf = dir.filePath(QStringLiteral("%1-%2.pdf").arg(c.papel).arg(c.retrato));
        printer.setOutputFileName(pdf);
        EXPECT_TRUE(FnPapeisEmFalta(printer, p, 1, 3).isEmpty());
        ASSERT_TRUE(FnImprime(printer, p, 1, 2));
        const QString esperado = QString::fromLatin1(c.pontos);
        EXPECT_EQ(tamanhosPdf(pdf), (QStringList{esperado, esperado})) << TamanhosPapel[c.papel].Nome;
    }
}

// Width, height (millimetres) and viewBox of an SVG's root element.
struct RaizSvg {
    double largura = 0, altura = 0;
    QList<double> caixa;
};

RaizSvg leRaiz(const QString& arquivo) {
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    RaizSvg r;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("svg")) break;
        const auto a = xml.attributes();
        const QString w = a.value(QLatin1String("width")).toString(), h = a.value(QLatin1String("height")).toString();
        EXPECT_TRUE(w.endsWith(QLatin1String("mm")) && h.endsWith(QLatin1String("mm"))) << w.toStdString();
        r.largura = w.chopped(2).toDouble();
        r.altura = h.chopped(2).toDouble();
        for (const QString& n : a.value(QLatin1String("viewBox")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            r.caixa << n.toDouble();
        break;
    }
    return r;
}

TEST(Export, SvgKeepsThePaperSizeAtEveryZoom) {
    const TProjeto p = tresPaginas();
    QTemporaryDir dir;
    struct Caso {
        int pagina, zoom;
        double largura, altura;
    } casos[] = {{0, 100, 210, 297}, {0, 200, 210, 297}, {0, 50, 210, 297}, {1, 200, 297, 210}};
    for (const Caso& c : casos) {
        const QString svg = dir.filePath(QStringLiteral("p%1_%2.svg").arg(c.pagina).arg(c.zoom));
        ASSERT_TRUE(FnExportaSvg(p, c.pagina, static_cast<std::int16_t>(c.zoom), svg));
        const RaizSvg r = leRaiz(svg);
        EXPECT_DOUBLE_EQ(r.largura, c.largura) << c.zoom;
        EXPECT_DOUBLE_EQ(r.altura, c.altura) << c.zoom;
        // The zoom is the number of drawing units to the millimetre, the same
        // both ways, so the sheet is not stretched.
        ASSERT_EQ(r.caixa.size(), 4);
        EXPECT_EQ(r.caixa[0], 0);
        EXPECT_EQ(r.caixa[1], 0);
        EXPECT_NEAR(r.caixa[2] / c.largura, 3.9 * c.zoom / 100, 1e-9) << c.zoom;
        EXPECT_NEAR(r.caixa[3] / c.altura, 3.9 * c.zoom / 100, 1e-9) << c.zoom;
    }
    QFile f(dir.filePath(QStringLiteral("p0_100.svg")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    EXPECT_TRUE(texto.contains("page 1"));
    // Every filled outline carries the winding rule, as the screen fills it.
    const QString svgTexto = QString::fromUtf8(texto);
    const auto caminhos = svgTexto.count(QStringLiteral("<path "));
    EXPECT_GT(caminhos, 0);
    EXPECT_EQ(svgTexto.count(QRegularExpression(QStringLiteral("<path [^>]*fill-rule=\"nonzero\""))), caminhos);
    EXPECT_FALSE(svgTexto.contains(QStringLiteral("<polygon")));
}

// A five-pointed star drawn as one self-crossing outline: the winding rule
// fills its middle, the even-odd rule leaves a hole there. The SVG, drawn
// back, fills it as the screen does.
TEST(Export, SvgFillsACrossingOutlineAsTheScreenDoes) {
    const std::array<Point, 5> estrela{Point{100, 10}, Point{153, 172}, Point{15, 72}, Point{185, 72},
                                       Point{47, 172}};
    const auto desenha = [&](QPainter& painter) {
        QPainterCanvas tela(painter);
        tela.SetBrushColor(FnRGB(0, 0, 255));
        tela.SetBrushStyle(TBrushStyle::bsSolid);
        tela.SetPenColor(FnRGB(0, 0, 255));
        tela.Polygon(estrela);
    };
    QImage tela = FnNovaImagemPagina(QSize(200, 200));
    {
        QPainter painter(&tela);
        desenha(painter);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(200, 200));
        svg.setViewBox(QRect(0, 0, 200, 200));
        QPainter painter(&svg);
        desenha(painter);
    }
    QSvgRenderer leitor(buffer.data());
    ASSERT_TRUE(leitor.isValid());
    QImage lida = FnNovaImagemPagina(QSize(200, 200));
    {
        QPainter painter(&lida);
        leitor.render(&painter);
    }
    const QPoint meio(100, 100);
    EXPECT_EQ(tela.pixelColor(meio), QColor(0, 0, 255));
    EXPECT_EQ(lida.pixelColor(meio), tela.pixelColor(meio));
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        projeto = dir.filePath(QStringLiteral("plan.kvt"));
        TProjeto p = tresPaginas();
        ASSERT_TRUE(FnSalvaComo(p, projeto.toStdString()));
    }
    // The environment of a session without any display, with `extra` set on it.
    static QProcessEnvironment ambiente(const QStringList& extra = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
        for (const QString& par : extra) env.insert(par.section(QLatin1Char('='), 0, 0), par.section(QLatin1Char('='), 1));
        return env;
    }
    // Exit code of the program; -1 when it crashed or had to be stopped.
    int roda(const QStringList& args, QString* erro = nullptr, const QProcessEnvironment& env = ambiente()) {
        QProcess proc;
        proc.setProcessEnvironment(env);
        proc.start(QStringLiteral(KORVANTA_BIN), args);
        if (!proc.waitForFinished(60000)) {
            proc.kill();
            proc.waitForFinished();
            ADD_FAILURE() << "still running: " << args.join(' ').toStdString();
            return -1;
        }
        if (erro) *erro = QString::fromUtf8(proc.readAllStandardError());
        return proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
    }
    QTemporaryDir dir;
    QString projeto;
};

TEST_F(CommandLine, ExportsEveryFormatWithoutADisplay) {
    const QString png = dir.filePath(QStringLiteral("out.png"));
    ASSERT_EQ(roda({QStringLiteral("--export"), png, QStringLiteral("--page"), QStringLiteral("2"),
                    QStringLiteral("--zoom"), QStringLiteral("50"), projeto}),
              0);
    TProjeto p = tresPaginas();
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), FnImagemPagina(p, 1, 50));

    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_EQ(roda({QStringLiteral("--export"), pdf, projeto}), 0);
    EXPECT_EQ(tamanhosPdf(pdf).size(), 3);
    ASSERT_EQ(roda({QStringLiteral("--export"), pdf, QStringLiteral("--page"), QStringLiteral("3"), projeto}), 0);
    EXPECT_EQ(tamanhosPdf(pdf).size(), 1);

    const QString svg = dir.filePath(QStringLiteral("out.svg"));
    ASSERT_EQ(roda({QStringLiteral("--export"), svg, projeto}), 0);
    EXPECT_TRUE(QFile::exists(svg));

    const QString copia = dir.filePath(QStringLiteral("copy.kvt"));
    ASSERT_EQ(roda({QStringLiteral("--export"), copia, projeto}), 0);
    auto bd = FnAbreArquivo(copia.toStdString());
    TProjeto lido;
    ASSERT_TRUE(FnReadFile(*bd, lido));
    EXPECT_EQ(lido.DadoObjeto.size(), 3u);
    EXPECT_EQ(lido.DadoObjeto[2].ID, 3);
}

// A project of thousands of records, which the run reads and draws with its
// memory laid out for a large drawing, exports the page the editor draws.
TEST_F(CommandLine, ALargeProjectExportsThePageAsDrawn) {
    TProjeto p;
    FnNovoProjeto(p, 45292.5, "DD/MM/YYYY", 4, TFonte{"Arial", 22, 0, fsBold}, TFonte{});
    p.DadoDocumento[0].FolhaMaior = TamanhosPapel[4].FolhaMaior;
    p.DadoDocumento[0].FolhaMenor = TamanhosPapel[4].FolhaMenor;
    for (int i = 0; i < 5000; ++i) {
        TDadoObjeto o;
        o.Ativo = true;
        o.Visivel = true;
        o.Objeto = kTiposSimbolo[std::size_t(i) % std::size(kTiposSimbolo)];
        o.Tamanho = 1;
        o.PosX = static_cast<std::int16_t>(3 * (i % 70) + 2);
        o.PosY = static_cast<std::int16_t>(4 * (i / 70) + 4);
        o.Texto1 = "T" + std::to_string(i);
        o.FillColor = FnRGB(230, 240, 250);
        p.DadoObjeto.push_back(o);
        TDadoLink l;
        l.Ativo = true;
        l.Visivel = true;
        l.Objeto = OLINK;
        l.PosX = static_cast<std::int16_t>(o.PosX + 1);
        l.PosY = static_cast<std::int16_t>(o.PosY + 1);
        l.PosX2 = static_cast<std::int16_t>(o.PosX + 2);
        l.PosY2 = static_cast<std::int16_t>(o.PosY + 2);
        p.DadoLink.push_back(l);
    }
    const QString grande = dir.filePath(QStringLiteral("large.kvt"));
    ASSERT_TRUE(FnSalvaComo(p, grande.toStdString()));
    ASSERT_GE(QFileInfo(grande).size(), 512 * 1024);
    const QString png = dir.filePath(QStringLiteral("large.png"));
    ASSERT_EQ(roda({QStringLiteral("--export"), png, grande}), 0);
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), FnImagemPagina(p, 0, LimiteZoom.Padrao));
}

// A system that refuses the export any thread of its own still gets the
// page, drawn and packed on the one thread it has. Run as an unprivileged
// user whose process count is already at its limit of one.
TEST_F(CommandLine, ExportsWithoutThreadsWhenTheSystemRefusesThem) {
    if (geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("prlimit")).isEmpty())
        GTEST_SKIP() << "needs root, setpriv and prlimit to run the program as a user limited to one process";
    const QString pasta = dir.filePath(QStringLiteral("limited"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFileDevice::ExeOther);
    QFile::setPermissions(pasta, QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The user must reach every folder on the way to the program and the
    // project; the build may sit in a private folder, so the program goes
    // beside the project (it needs nothing else from the build tree).
    for (QDir up(pasta); up.cdUp() && !up.isRoot();)
        if (!(QFile::permissions(up.path()) & QFileDevice::ExeOther))
            GTEST_SKIP() << up.path().toStdString() << " is closed to other users; point TMPDIR at an open folder";
    const QString programa = pasta + QStringLiteral("/korvanta");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORVANTA_BIN), programa));
    QFile::setPermissions(programa, QFile::permissions(programa) | QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString copia = pasta + QStringLiteral("/plan.kvt"), png = pasta + QStringLiteral("/out.png");
    ASSERT_TRUE(QFile::copy(projeto, copia));
    QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::ReadOther);
    QProcess proc;
    proc.setProcessEnvironment(ambiente({QStringLiteral("HOME=") + pasta}));
    proc.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                           QStringLiteral("--clear-groups"), QStringLiteral("prlimit"),
                                           QStringLiteral("--nproc=1"), programa,
                                           QStringLiteral("--export"), png, copia});
    ASSERT_TRUE(proc.waitForFinished(60000));
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit) << proc.readAllStandardError().toStdString();
    EXPECT_EQ(proc.exitCode(), 0);
    TProjeto p = tresPaginas();
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), FnImagemPagina(p, 0, 100));
    // The file is the one that threads make, byte for byte: its colours are
    // numbered in the same order however the bands were shared out.
    const QString comThreads = dir.filePath(QStringLiteral("threads.png"));
    ASSERT_EQ(roda({QStringLiteral("--export"), comThreads, projeto}), 0);
    QFile um(png), varios(comThreads);
    ASSERT_TRUE(um.open(QIODevice::ReadOnly) && varios.open(QIODevice::ReadOnly));
    EXPECT_EQ(um.readAll(), varios.readAll());
}

// On a disk with no room left no output takes the name of an old file: the
// old file stays whole, nothing else is left behind, and the program exits
// with 1 and one line that says why.
TEST_F(CommandLine, AFullDiskKeepsTheOldFileAndSaysSo) {
    const QString pasta = dir.filePath(QStringLiteral("full"));
    DiscoCheio disco(pasta);
    if (!disco.montado()) GTEST_SKIP() << disco.porQue().toStdString();
    struct Case {
        const char* nome;
        QStringList args;
    } casos[] = {
        {"old.png", {"--export", "OUT", "PROJECT"}},
        {"old.bmp", {"--export", "OUT", "PROJECT"}},
        {"old.svg", {"--export", "OUT", "PROJECT"}},
        {"old.pdf", {"--export", "OUT", "PROJECT"}},
        {"old.dxf", {"--export", "OUT", "PROJECT"}},
        {"old.kvt", {"--export", "OUT", "PROJECT"}},
        {"pages-1.png", {"--export", "FOLDER/pages.png", "--page", "1-2", "PROJECT"}},
        {"thumb.png", {"--thumbnail", "128", "PROJECT", "OUT"}},
    };
    for (const Case& c : casos) {
        QFile velho(pasta + QLatin1Char('/') + QLatin1String(c.nome));
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write(QByteArray("old ") + c.nome);
    }
    disco.enche();
    const QStringList antes = QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const Case& c : casos) {
        const QString saida = pasta + QLatin1Char('/') + QLatin1String(c.nome);
        QStringList args = c.args;
        for (QString& a : args) {
            if (a == QLatin1String("OUT")) a = saida;
            if (a == QLatin1String("PROJECT")) a = projeto;
            a.replace(QLatin1String("FOLDER"), pasta);
        }
        QString erro;
        EXPECT_EQ(roda(args, &erro), 1) << c.nome;
        EXPECT_TRUE(erro.startsWith(QLatin1String("korvanta: could not write"))) << erro.toStdString();
        EXPECT_EQ(erro.trimmed().count(QLatin1Char('\n')), 0) << erro.toStdString();
        QFile velho(saida);
        ASSERT_TRUE(velho.open(QIODevice::ReadOnly));
        EXPECT_EQ(velho.readAll(), QByteArray("old ") + c.nome);
        EXPECT_EQ(QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), antes) << c.nome;
    }
}

// An output whose name is a symbolic link is written through it in every
// format: the file the link names gets the export, and the link stays, as
// the user arranged it (a link to a folder shared with others keeps
// pointing there). A link to a missing file makes that file.
TEST_F(CommandLine, AnOutputNamedByALinkIsWrittenThroughIt) {
    const QString alvos = dir.filePath(QStringLiteral("targets"));
    ASSERT_TRUE(QDir().mkpath(alvos));
    const std::pair<const char*, QByteArray> formatos[] = {
        {"png", "\x89PNG"}, {"bmp", "BM"}, {"svg", "<?xml"}, {"pdf", "%PDF-"}, {"dxf", "SECTION"},
        {"kvt", "SQLite format 3"}};
    for (const auto& [sufixo, inicio] : formatos) {
        for (const bool existe : {true, false}) {
            const QString alvo = alvos + QStringLiteral("/%1.%2").arg(existe ? "real" : "new", sufixo);
            const QString link = dir.filePath(QStringLiteral("%1-link.%2").arg(existe ? "real" : "new", sufixo));
            if (existe) {
                QFile velho(alvo);
                ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
                velho.write("old");
            }
            ASSERT_TRUE(QFile::link(alvo, link));
            const std::string caso = link.toStdString();
            ASSERT_EQ(roda({QStringLiteral("--export"), link, projeto}), 0) << caso;
            EXPECT_TRUE(QFileInfo(link).isSymLink()) << caso;
            EXPECT_EQ(QFileInfo(link).symLinkTarget(), alvo) << caso;
            QFile escrito(alvo);
            ASSERT_TRUE(escrito.open(QIODevice::ReadOnly)) << caso;
            // The format's mark, within its first bytes.
            EXPECT_TRUE(escrito.read(64).contains(inicio)) << caso;
        }
    }
}

// The argument mistakes are in the table of WrongArgumentsAreRejectedWithTheirReason.
// A file that holds no project, or one that holds what the program never
// writes (drawing it could take any memory and time, copying it would lose
// rows), is told with its reason, and nothing is written.
TEST_F(CommandLine, AFileThatIsNoProjectIsToldAndNothingIsWritten) {
    QFile lixo(dir.filePath(QStringLiteral("junk.kvt")));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("this is not a project");
    lixo.close();
    // Each crafted from the project by one statement on its tables.
    const auto adulterado = [&](const char* nome, const char* tabela, const char* coluna, const char* valor) {
        const QString f = dir.filePath(QString::fromLatin1(nome));
        QFile::copy(projeto, f);
        TBancoDados bd(f.toStdString(), "", "", "", "", "", "", false, BDSQLITE | BDARQUIVOEXISTENTE);
        EXPECT_TRUE(bd.FnExecute("UPDATE " + bd.FnNome(tabela, true) + " SET " +
                                 (std::string(coluna) == "id" ? std::string("id") : bd.FnNome(coluna, true)) + "=" +
                                 valor + " WHERE id=1"));
        return f;
    };
    const QString folha = adulterado("sheet.kvt", "DadoDocumento", "FolhaMaior", "28000");
    const QString tamanho = adulterado("size.kvt", "DadoObjeto", "Tamanho", "-32768");
    const QString id = adulterado("id.kvt", "DadoObjeto", "id", "4294967297");
    const QString tubo = dir.filePath(QStringLiteral("pipe.kvt"));
    ASSERT_EQ(::mkfifo(tubo.toLocal8Bit().constData(), 0600), 0);
    const struct {
        QString arquivo;
        const char* motivo;
    } casos[] = {
        {lixo.fileName(), "not a readable project"},
        {folha, "is damaged or holds what Korvanta never writes: DadoDocumento.FolhaMaior = 28000"},
        {tamanho, "DadoObjeto.Tamanho = -32768 (id 1)"},
        {id, "DadoObjeto.id = 4294967297"},
        {tubo, "is not a regular file"},
    };
    const QString saida = dir.filePath(QStringLiteral("out"));
    for (const auto& c : casos) {
        for (const QStringList& args : {QStringList{QStringLiteral("--export"), saida + QStringLiteral(".png"), c.arquivo},
                                        QStringList{QStringLiteral("--export"), saida + QStringLiteral(".kvt"), c.arquivo},
                                        QStringList{QStringLiteral("--thumbnail"), QStringLiteral("256"), c.arquivo,
                                                    saida + QStringLiteral(".png")}}) {
            QString erro;
            EXPECT_EQ(roda(args, &erro), 1) << args.join(' ').toStdString();
            EXPECT_TRUE(erro.contains(QLatin1String(c.motivo))) << erro.toStdString();
            EXPECT_FALSE(QFile::exists(saida + QStringLiteral(".png")));
            EXPECT_FALSE(QFile::exists(saida + QStringLiteral(".kvt")));
        }
    }
    QString erro;
    EXPECT_EQ(roda({QStringLiteral("--version")}, &erro), 0);
    EXPECT_EQ(roda({QStringLiteral("--help")}), 0);
}

// Every wrong command line ends at once with its reason, whether or not a
// display is there: never in an editor window, never in an abort. Usage
// mistakes exit with 2 and the usage text, work that cannot be done with 1.
TEST_F(CommandLine, WrongArgumentsAreRejectedWithTheirReason) {
    QDir(dir.path()).mkdir(QStringLiteral("directory.kvt"));
    struct Case {
        QStringList args;
        int codigo;
        const char* mensagem;
    } casos[] = {
        {{"--frobnicate"}, 2, "unknown option: --frobnicate"},
        {{"-x", "PROJECT"}, 2, "unknown option: -x"},
        {{"PROJECT", "stray.kvt"}, 2, "too many arguments: stray.kvt"},
        {{"--zoom", "150", "PROJECT"}, 2, "--zoom is an option of --export"},
        {{"-style"}, 2, "-style needs a value"},
        {{"--export", "x.png", "--frobnicate", "PROJECT"}, 2, "frobnicate"},
        {{"--export", "x.png", "-x", "PROJECT"}, 2, "'x'"},
        {{"--export", "x.png", "PROJECT", "stray.kvt"}, 2, "too many arguments: stray.kvt"},
        {{"--export", "x.png", "--zoom", "300", "PROJECT"}, 2, "--zoom"},
        {{"--export", "x.png", "--page", "4", "PROJECT"}, 2, "has 3 pages"},
        {{"--export", "x.png", "--page", "2-1", "PROJECT"}, 2, "has 3 pages"},
        {{"--export", "x.png", "--page", "1-3,x", "PROJECT"}, 2, "--page takes pages"},
        {{"--export", "x.png", "--page", "0", "PROJECT"}, 2, "has 3 pages"},
        {{"--export", "x.png", "--dpi", "71", "PROJECT"}, 2, "--dpi takes"},
        {{"--export", "x.png", "--dpi", "601", "PROJECT"}, 2, "--dpi takes"},
        {{"--export", "x.png", "--dpi", "150", "--zoom", "100", "PROJECT"}, 2, "give one"},
        {{"--dpi", "150", "PROJECT"}, 2, "--dpi is an option of --export"},
        {{"--export", "x.doc", "PROJECT"}, 2, "unknown output format"},
        {{"--export", "x.png"}, 2, "project file"},
        {{"--export", "x.png", "DIRECTORY"}, 1, "is a directory, not a project file"},
        {{"--export", "x.png", "missing.kvt"}, 1, "not found"},
        {{"--thumbnail", "128", "PROJECT"}, 2, "needs a project file and an output file"},
        {{"--thumbnail", "128", "DIRECTORY", "x.png"}, 1, "is a directory"},
    };
    const QProcessEnvironment ambientes[] = {ambiente(), ambiente({QStringLiteral("QT_QPA_PLATFORM=offscreen")}),
                                             ambiente({QStringLiteral("DISPLAY=:4711")})};
    for (const QProcessEnvironment& env : ambientes) {
        for (const Case& c : casos) {
            QStringList args = c.args;
            for (QString& a : args) {
                if (a == QLatin1String("PROJECT")) a = projeto;
                if (a == QLatin1String("DIRECTORY")) a = dir.filePath(QStringLiteral("directory.kvt"));
                if (a.startsWith(QLatin1String("x."))) a = dir.filePath(a);
            }
            const std::string caso = args.join(' ').toStdString() + " with " + env.toStringList().filter(QRegularExpression(QStringLiteral("^(DISPLAY|QT_QPA)"))).join(' ').toStdString();
            QString erro;
            EXPECT_EQ(roda(args, &erro, env), c.codigo) << caso << "\n" << erro.toStdString();
            EXPECT_TRUE(erro.contains(QLatin1String(c.mensagem))) << caso << "\n" << erro.toStdString();
            EXPECT_EQ(erro.contains(QLatin1String("Usage: korvanta")), c.codigo == 2) << caso;
            EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.png")))) << caso;
        }
    }
}

// Started without a display, or with one that cannot be opened, the editor
// says that it needs one and exits with 1, not with an abort.
TEST_F(CommandLine, TheEditorSaysItNeedsADisplay) {
    struct Case {
        QStringList extra;
        QStringList args;
        const char* mensagem;
    } casos[] = {
        {{}, {}, "needs a display"},
        {{}, {"PROJECT"}, "needs a display"},
        {{"DISPLAY="}, {"--", "PROJECT"}, "needs a display"},
        {{"DISPLAY=:4711"}, {"PROJECT"}, "could not open one"},
        {{"QT_QPA_PLATFORM=no-such-platform"}, {}, "could not open one"},
    };
    for (const Case& c : casos) {
        QStringList args = c.args;
        for (QString& a : args)
            if (a == QLatin1String("PROJECT")) a = projeto;
        QString erro;
        EXPECT_EQ(roda(args, &erro, ambiente(c.extra)), 1) << c.extra.join(' ').toStdString() << erro.toStdString();
        EXPECT_TRUE(erro.contains(QLatin1String(c.mensagem))) << erro.toStdString();
        EXPECT_TRUE(erro.contains(QLatin1String("--export"))) << erro.toStdString();
    }
}
