#include "exporta.h"

#include "model.h"
#include "pagina.h"
#include "qpaintercanvas.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <array>
#include <cstdint>
#include <sys/mman.h>

namespace korvanta {

namespace {

constexpr int kPdfDpi = 1200;
// Qt's PNG writer maps quality 80 to deflate level 1.
constexpr int kQualidadePng = 80;

bool paginaValida(const TProjeto& projeto, int indice) {
    return !projeto.DadoDocumento.empty() && indice >= 0 && indice < static_cast<int>(projeto.DadoPagina.size());
}

// Memory of a bitmap laid out by the kernel: unmapped with the picture.
struct Mapeamento {
    void* inicio;
    std::size_t tamanho;
};

void liberaMapeamento(void* info) {
    auto* m = static_cast<Mapeamento*>(info);
    munmap(m->inicio, m->tamanho);
    delete m;
}

// A white page bitmap as FnNovaImagemPagina makes it, in memory asked to be
// backed by huge pages: touching a large sheet page by page is most of the
// time of a whole export, and where the system offers no huge pages it is no
// slower than ordinary memory.
QImage bitmapPagina(QSize tamanho) {
    constexpr std::size_t kPaginaGrande = std::size_t{2} << 20;
    const std::size_t bytes = std::size_t(tamanho.width()) * std::size_t(tamanho.height()) * 4;
    const std::size_t total = (bytes + kPaginaGrande - 1) / kPaginaGrande * kPaginaGrande + kPaginaGrande;
    void* inicio = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (inicio == MAP_FAILED) return FnNovaImagemPagina(tamanho);
    const auto alinhado = (reinterpret_cast<std::uintptr_t>(inicio) + kPaginaGrande - 1) & ~(kPaginaGrande - 1);
    auto* dados = reinterpret_cast<uchar*>(alinhado);
    madvise(dados, total - (alinhado - reinterpret_cast<std::uintptr_t>(inicio)), MADV_HUGEPAGE);
    QImage imagem(dados, tamanho.width(), tamanho.height(), tamanho.width() * 4, QImage::Format_RGB32,
                  liberaMapeamento, new Mapeamento{inicio, total});
    imagem.setDotsPerMeterX(3780);
    imagem.setDotsPerMeterY(3780);
    imagem.fill(Qt::white);
    return imagem;
}

// The picture with its own colours as a palette, when it has at most 256 of
// them (a page drawn without anti-aliasing mostly does); a null picture
// otherwise. The pixels stay exactly the same, and a third of the bytes go
// through the PNG writer, which leaves palette rows unfiltered.
QImage comPaleta(const QImage& imagem) {
    if (imagem.format() != QImage::Format_RGB32) return {};
    QImage indexada(imagem.size(), QImage::Format_Indexed8);
    if (indexada.isNull()) return {};
    QList<QRgb> cores;
    // Open addressing over a table four times the largest palette.
    std::array<QRgb, 1024> chaves{};
    std::array<int, 1024> indices;
    indices.fill(-1);
    QRgb ultima = 0;
    int indiceUltima = -1;
    const int largura = imagem.width(), altura = imagem.height();
    for (int y = 0; y < altura; ++y) {
        const auto* origem = reinterpret_cast<const QRgb*>(imagem.constScanLine(y));
        uchar* destino = indexada.scanLine(y);
        for (int x = 0; x < largura; ++x) {
            const QRgb cor = origem[x];
            if (cor != ultima || indiceUltima < 0) {
                std::uint32_t h = (cor * 2654435761u) >> 22;
                while (indices[h] >= 0 && chaves[h] != cor) h = (h + 1) & 1023;
                if (indices[h] < 0) {
                    if (cores.size() == 256) return {};
                    chaves[h] = cor;
                    indices[h] = static_cast<int>(cores.size());
                    cores.append(cor);
                }
                ultima = cor;
                indiceUltima = indices[h];
            }
            destino[x] = static_cast<uchar>(indiceUltima);
        }
    }
    indexada.setColorTable(cores);
    indexada.setDotsPerMeterX(imagem.dotsPerMeterX());
    indexada.setDotsPerMeterY(imagem.dotsPerMeterY());
    return indexada;
}

QPageLayout layoutFolha(const TLayoutPagina& l) {
    // The sheet as drawn: its width and height as the page, no margins.
    const QPageSize tamanho(QSizeF(l.sWidth, l.sHeight), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(tamanho, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

QImage FnImagemPagina(const TProjeto& projeto, int indice, std::int16_t iZoom) {
    if (!paginaValida(projeto, indice)) return {};
    const TEscala escala = TEscala::Tela(iZoom);
    QImage imagem = bitmapPagina(FnTamanhoBitmap(FnLayoutPagina(projeto, indice), escala.sZoom));
    QPainter painter(&imagem);
    FnDesenhaPagina(painter, projeto, indice, escala);
    return imagem;
}

bool FnExportaImagem(QImage imagem, const QString& caminho, const char* formato, std::int16_t iZoom) {
    if (imagem.isNull()) return false;
    if (iZoom > 0) {
        // The page is drawn at 96 dpi, so that its fonts are the screen's; the
        // file tells how many of its pixels make a metre of paper. (A picture
        // the caller still holds is copied here once: its size is kept.)
        const int pontosPorMetro = FnArredonda(TEscala::Tela(iZoom).sZoom * 1000.0L);
        imagem.setDotsPerMeterX(pontosPorMetro);
        imagem.setDotsPerMeterY(pontosPorMetro);
    }
    const bool png = qstrcmp(formato, "PNG") == 0;
    if (png) {
        QImage indexada = comPaleta(imagem);
        if (!indexada.isNull()) imagem = std::move(indexada);
    }
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) return false;
    // The fastest deflate level: a page is mostly plain paper, which packs
    // well at any level, and a large sheet takes a long while at the default.
    if (!imagem.save(&arquivo, formato, png ? kQualidadePng : -1)) {
        arquivo.cancelWriting();
        return false;
    }
    return arquivo.commit();
}

bool FnExportaPagina(const TProjeto& projeto, int indice, std::int16_t iZoom, const QString& caminho,
                     const char* formato) {
    // Handed over, so that recording its resolution copies nothing.
    return FnExportaImagem(FnImagemPagina(projeto, indice, iZoom), caminho, formato, iZoom);
}

bool FnExportaPdf(const TProjeto& projeto, const std::vector<int>& paginas, const QString& caminho) {
    if (paginas.empty()) return false;
    for (int p : paginas)
        if (!paginaValida(projeto, p)) return false;
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) return false;
    bool ok = true;
    {
        QPdfWriter pdf(&arquivo);
        pdf.setResolution(kPdfDpi);
        pdf.setCreator(QStringLiteral("Korvanta"));
        pdf.setTitle(QString::fromStdString(projeto.DadoDocumento[0].NomeDocumento));
        pdf.setPageLayout(layoutFolha(FnLayoutPagina(projeto, paginas.front())));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            ok = false;
        } else {
            const TEscala escala = TEscala::Dispositivo(kPdfDpi / 25.4, kPdfDpi);
            for (std::size_t i = 0; i < paginas.size(); ++i) {
                if (i > 0) {
                    pdf.setPageLayout(layoutFolha(FnLayoutPagina(projeto, paginas[i])));
                    if (!pdf.newPage()) ok = false;
                }
                FnDesenhaPagina(painter, projeto, paginas[i], escala);
            }
            ok = painter.end() && ok;
        }
    }
    if (!ok) {
        arquivo.cancelWriting();
        return false;
    }
    return arquivo.commit();
}

bool FnExportaSvg(const TProjeto& projeto, int indice, std::int16_t iZoom, const QString& caminho) {
    if (!paginaValida(projeto, indice)) return false;
    const TEscala escala = TEscala::Tela(iZoom);
    const TLayoutPagina layout = FnLayoutPagina(projeto, indice);
    const QSize tamanho = FnTamanhoBitmap(layout, escala.sZoom);
    QBuffer desenho;
    desenho.open(QIODevice::WriteOnly);
    {
        // Drawn at 96 dpi in the units of the screen bitmap, so that text has
        // the screen's proportions.
        QSvgGenerator svg;
        svg.setOutputDevice(&desenho);
        svg.setResolution(96);
        svg.setSize(tamanho);
        // Exactly zoom units to the millimetre in both directions.
        svg.setViewBox(QRectF(0, 0, escala.sZoom * layout.sWidth, escala.sZoom * layout.sHeight));
        svg.setTitle(QString::fromStdString(projeto.DadoPagina[static_cast<std::size_t>(indice)].Titulo));
        QPainter painter;
        if (!painter.begin(&svg)) return false;
        FnDesenhaPagina(painter, projeto, indice, escala);
        if (!painter.end()) return false;
    }
    // The generator gives the picture the size of its pixels at 96 dpi; the
    // sheet keeps its paper size whatever the zoom.
    QByteArray texto = desenho.buffer();
    static const QRegularExpression tamanhoRaiz(QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\""));
    const auto raiz = tamanhoRaiz.match(QString::fromLatin1(texto.left(4096)));
    if (!raiz.hasMatch()) return false;
    const QString papel = QStringLiteral("<svg width=\"%1mm\" height=\"%2mm\"")
                              .arg(layout.sWidth, 0, 'g', 10)
                              .arg(layout.sHeight, 0, 'g', 10);
    texto.replace(raiz.capturedStart(), raiz.capturedLength(), papel.toLatin1());

    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) return false;
    if (arquivo.write(texto) != texto.size()) {
        arquivo.cancelWriting();
        return false;
    }
    return arquivo.commit();
}

bool FnImprime(QPrinter& printer, const TProjeto& projeto, int de, int ate) {
    if (projeto.DadoDocumento.empty() || projeto.DadoPagina.empty()) return false;
    const int ultima = static_cast<int>(projeto.DadoPagina.size()) - 1;
    const int primeira = std::max(de, 1) - 1;
    const int final = std::min(ate - 1, ultima);
    if (primeira > final) return false;
    printer.setDocName(QString::fromStdString(projeto.DadoDocumento[0].NomeDocumento));
    const int copias = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    auto orientacao = [&](int i) {
        return projeto.DadoPagina[static_cast<std::size_t>(i)].PagOrientacao ? QPageLayout::Portrait
                                                                             : QPageLayout::Landscape;
    };
    printer.setPageOrientation(orientacao(primeira));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    bool primeiraFolha = true;
    for (int c = 0; c < copias; ++c) {
        for (int i = primeira; i <= final; ++i) {
            if (!primeiraFolha) {
                printer.setPageOrientation(orientacao(i));
                printer.newPage();
            }
            primeiraFolha = false;
            const TLayoutPagina l = FnLayoutPagina(projeto, i);
            const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
            const double pxmm = printer.resolution() / 25.4;
            const double escala = std::min(area.width() / (l.sWidth * pxmm), area.height() / (l.sHeight * pxmm));
            const double zoom = pxmm * escala;
            // Centred in the printable area, whose top-left is the painter's origin.
            const QSize tamanho = FnTamanhoBitmap(l, zoom);
            painter.save();
            painter.translate((area.width() - tamanho.width()) / 2.0, (area.height() - tamanho.height()) / 2.0);
            FnDesenhaPagina(painter, projeto, i, TEscala::Dispositivo(zoom, printer.resolution()));
            painter.restore();
        }
    }
    return painter.end();
}

}  // namespace korvanta
