#include "exporta.h"

#include "model.h"
#include "pagina.h"
#include "qpaintercanvas.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>

namespace korvanta {

namespace {

constexpr int kPdfDpi = 1200;

bool paginaValida(const TProjeto& projeto, int indice) {
    return !projeto.DadoDocumento.empty() && indice >= 0 && indice < static_cast<int>(projeto.DadoPagina.size());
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
    QImage imagem = FnNovaImagemPagina(FnTamanhoBitmap(FnLayoutPagina(projeto, indice), escala.sZoom));
    QPainter painter(&imagem);
    FnDesenhaPagina(painter, projeto, indice, escala);
    return imagem;
}

bool FnExportaImagem(const QImage& imagem, const QString& caminho, const char* formato) {
    if (imagem.isNull()) return false;
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) return false;
    if (!imagem.save(&arquivo, formato)) {
        arquivo.cancelWriting();
        return false;
    }
    return arquivo.commit();
}

bool FnExportaPagina(const TProjeto& projeto, int indice, std::int16_t iZoom, const QString& caminho,
                     const char* formato) {
    return FnExportaImagem(FnImagemPagina(projeto, indice, iZoom), caminho, formato);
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
    const QSize tamanho = FnTamanhoBitmap(FnLayoutPagina(projeto, indice), escala.sZoom);
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) return false;
    bool ok = true;
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&arquivo);
        svg.setResolution(96);
        svg.setSize(tamanho);
        svg.setViewBox(QRect(QPoint(0, 0), tamanho));
        svg.setTitle(QString::fromStdString(projeto.DadoPagina[static_cast<std::size_t>(indice)].Titulo));
        QPainter painter;
        if (!painter.begin(&svg)) {
            ok = false;
        } else {
            FnDesenhaPagina(painter, projeto, indice, escala);
            ok = painter.end();
        }
    }
    if (!ok) {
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
