#include "exporta.h"

#include "gravapng.h"
#include "janelapagina.h"
#include "paleta.h"
#include "dxf.h"
#include "paralelo.h"
#include "saida.h"
#include "model.h"
#include "pagina.h"
#include "qpaintercanvas.h"
#include "renderer.h"

#include <QBuffer>
#include <QFileDevice>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QSvgGenerator>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <fcntl.h>
#include <tuple>

namespace korvanta {

namespace {

constexpr int kPdfDpi = 1200;
// Qt's PNG writer maps quality 80 to deflate level 1.
constexpr int kQualidadePng = 80;

bool paginaValida(const TProjeto& projeto, int indice) {
    return !projeto.DadoDocumento.empty() && indice >= 0 && indice < static_cast<int>(projeto.DadoPagina.size());
}

// The dots per metre a bitmap drawn at `escala` declares to its painter,
// which sizes its fonts by them: 96 dpi for the screen's scales.
int pontosDispositivo(const TEscala& escala) { return FnArredonda(escala.dpi / 0.0254L); }
// The dots per metre a file records so that it prints at its paper size.
int pontosArquivo(const TEscala& escala) { return FnArredonda(escala.sZoom * 1000.0L); }
// The scale of a bitmap export: `dpi` dots per inch of paper, or the
// screen's pixels at `iZoom`.
TEscala escalaBitmap(int dpi, std::int16_t iZoom) {
    return dpi > 0 ? TEscala::Dispositivo(dpi / 25.4, dpi) : TEscala::Tela(iZoom);
}

// A white page bitmap as FnNovaImagemPagina makes it, in huge pages; one
// left black for a caller that whitens it itself, part by part.
QImage bitmapPagina(QSize tamanho, bool branco = true, int pontosPorMetro = PontosPorMetroPagina) {
    MemoriaGrande memoria = FnMemoriaGrande(std::size_t(tamanho.width()) * std::size_t(tamanho.height()) * 4);
    if (!memoria) {
        QImage imagem = FnNovaImagemPagina(tamanho);
        imagem.setDotsPerMeterX(pontosPorMetro);
        imagem.setDotsPerMeterY(pontosPorMetro);
        return imagem;
    }
    // The picture owns the memory, and gives it back when its last copy goes.
    auto* dona = new MemoriaGrande(std::move(memoria));
    QImage imagem(
        dona->get(), tamanho.width(), tamanho.height(), tamanho.width() * 4, QImage::Format_RGB32,
        [](void* m) { delete static_cast<MemoriaGrande*>(m); }, dona);
    imagem.setDotsPerMeterX(pontosPorMetro);
    imagem.setDotsPerMeterY(pontosPorMetro);
    if (branco) imagem.fill(Qt::white);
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
    PaletaCores paleta;
    QRgb ultima = 0;
    int indiceUltima = -1;
    const int largura = imagem.width(), altura = imagem.height();
    for (int y = 0; y < altura; ++y) {
        const auto* origem = reinterpret_cast<const QRgb*>(imagem.constScanLine(y));
        uchar* destino = indexada.scanLine(y);
        for (int x = 0; x < largura; ++x) {
            const QRgb cor = origem[x];
            if (cor != ultima || indiceUltima < 0) {
                indiceUltima = paleta.indice(cor);
                if (indiceUltima < 0) return {};
                ultima = cor;
            }
            destino[x] = static_cast<uchar>(indiceUltima);
        }
    }
    indexada.setColorTable(paleta.cores);
    indexada.setDotsPerMeterX(imagem.dotsPerMeterX());
    indexada.setDotsPerMeterY(imagem.dotsPerMeterY());
    return indexada;
}

// A canvas that draws nothing and keeps the rows a record's drawing may
// reach: a shape's widened by its pen and a text cell's by a quarter of its
// height above and below (italic and bold glyphs and marks may leave the
// cell). A caption's width moves it only sideways, so no text is measured
// but for its height.
class LinhasCanvas final : public CanvasMedida {
public:
    using CanvasMedida::CanvasMedida;
    int topo = 0, base = -1;  // empty while base < topo
    double escalaCaneta = 1;

    void Polygon(std::span<const Point> pontos) override {
        for (const Point& p : pontos) inclui(p.y, p.y, margemCaneta());
    }
    void Line(std::int32_t, std::int32_t y1, std::int32_t, std::int32_t y2) override { inclui(y1, y2, margemCaneta()); }
    void Ellipse(std::int32_t, std::int32_t t, std::int32_t, std::int32_t b) override { inclui(t, b, margemCaneta()); }
    void Arc(std::int32_t, std::int32_t t, std::int32_t, std::int32_t b, std::int32_t, std::int32_t) override {
        inclui(t, b, margemCaneta());
    }
    void TextOut(std::int32_t, std::int32_t y, const std::string& texto) override {
        if (texto.empty()) return;
        const int h = medida_.TextHeight(texto);
        inclui(y, y + h, h / 4 + 2);
    }
    std::int32_t TextWidth(const std::string&) override { return 0; }

private:
    int margemCaneta() const { return static_cast<int>(caneta_ * escalaCaneta) / 2 + 2; }
    void inclui(int a, int b, int margem) {
        const int de = std::min(a, b) - margem, ate = std::max(a, b) + margem;
        if (base < topo) {
            topo = de;
            base = ate;
        } else {
            topo = std::min(topo, de);
            base = std::max(base, ate);
        }
    }
};

// The box a drawing covers: each shape widened by its pen, each caption's
// cell as measured.
class CaixaCanvas final : public CanvasMedida {
public:
    using CanvasMedida::CanvasMedida;
    QRect caixa;
    double escalaCaneta = 1;

    void Polygon(std::span<const Point> pontos) override {
        for (const Point& p : pontos) inclui(QRect(p.x, p.y, 1, 1), margemCaneta());
    }
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        inclui(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized(), margemCaneta());
    }
    void Ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override {
        inclui(QRect(QPoint(l, t), QPoint(r, b)).normalized(), margemCaneta());
    }
    void Arc(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, std::int32_t, std::int32_t) override {
        inclui(QRect(QPoint(l, t), QPoint(r, b)).normalized(), margemCaneta());
    }
    void TextOut(std::int32_t x, std::int32_t y, const std::string& texto) override {
        if (!texto.empty()) inclui(QRect(x, y, medida_.TextWidth(texto), medida_.TextHeight(texto)), 1);
    }

private:
    int margemCaneta() const { return static_cast<int>(caneta_ * escalaCaneta) / 2 + 1; }
    void inclui(const QRect& r, int margem) { caixa |= r.adjusted(-margem, -margem, margem, margem); }
};

// Measures what records of one page reach, with the page's font on a canvas
// of the target's resolution, as the page draws them.
class MedidorLinhas {
public:
    MedidorLinhas(const TDadoPagina& pagina, const TEscala& escala)
        : imagem_(FnNovaImagemPagina(QSize(1, 1))), escala_(escala) {
        imagem_.setDotsPerMeterX(pontosDispositivo(escala));
        imagem_.setDotsPerMeterY(pontosDispositivo(escala));
        painter_.begin(&imagem_);
        tela_.emplace(painter_);
        tela_->SetEscalaCaneta(escala.caneta());
        tela_->SetFont(QString::fromStdString(pagina.FontName.empty() ? std::string("Arial") : pagina.FontName),
                       escala.pontos(pagina.FontSize));
    }
    template <class Registro, class Desenha>
    std::pair<int, int> mede(const Registro& r, Desenha&& desenha) {
        LinhasCanvas linhas(*tela_);
        linhas.escalaCaneta = escala_.caneta();
        desenha(r, linhas);
        return {linhas.topo, linhas.base};
    }
    CaixaCanvas caixa() {
        CaixaCanvas c(*tela_);
        c.escalaCaneta = escala_.caneta();
        return c;
    }

private:
    QImage imagem_;
    TEscala escala_;
    QPainter painter_;
    std::optional<QPainterCanvas> tela_;
};

// The page drawn band by band on several threads and written as a PNG, the
// bands packed on several threads too: the pixels of FnImagemPagina, with a
// palette when the page has at most 256 colours, as RGB otherwise.
bool exportaPngEmFaixas(const TProjeto& projeto, int indice, const TEscala& escala, QIODevice& saida) {
    const QSize tamanho = FnTamanhoBitmap(FnLayoutPagina(projeto, indice), escala.sZoom);
    const int largura = tamanho.width(), altura = tamanho.height();
    if (largura <= 0 || altura <= 0) return false;

    // Bands of about 512 rows at most, at least four for each core, so that
    // the cores finish together and a band stays a few megabytes.
    const int quantas = std::min(altura, std::max(static_cast<int>(FnNucleos()) * 4, (altura + 511) / 512));
    const int alturaFaixa = (altura + quantas - 1) / quantas;
    const int nFaixas = (altura + alturaFaixa - 1) / alturaFaixa;

    // Each band lists the records whose drawing may reach into it, in the
    // order they are drawn. A symbol hangs from its centre row by rows that
    // depend only on its kind, size, text style and which captions it has (a
    // caption's width moves it only sideways); a segment, from its start row
    // by its kind and the pixels between its ends. Each such shape is
    // measured once, and two rows more on each side cover the rounding of
    // halves at other places.
    const TDadoPagina& dadosPagina = projeto.DadoPagina[static_cast<std::size_t>(indice)];
    const TLayoutPagina layout = FnLayoutPagina(projeto, indice);
    const auto pagina = static_cast<std::int16_t>(indice);
    const std::int16_t G = dadosPagina.PagGrade;
    const auto linhaDe = [&](std::int16_t pos, double margem) {
        return FnPosicaoDispositivo(G, pos, margem, escala.sZoom);
    };
    // The rows `registro` reaches, its shape measured when `formas` does not
    // hold it under `chave` yet; `y` is the row it hangs from.
    const auto linhasDe = [&](std::optional<MedidorLinhas>& medidor, auto& formas, const auto& chave,
                              const auto& registro, int y, auto&& desenha) {
        auto [forma, nova] = formas.try_emplace(chave);
        if (nova) {
            if (!medidor) medidor.emplace(dadosPagina, escala);
            const auto [topo, base] = medidor->mede(registro, desenha);
            forma->second = base < topo ? std::pair(0, -1) : std::pair(topo - y - 2, base - y + 2);
        }
        return std::pair(y + forma->second.first, y + forma->second.second);
    };
    const auto objeto = [&](const TDadoObjeto& o, Canvas& tela) {
        FnDesenhaObjeto(o, tela, layout.sMargemHorizontal, layout.sMargemVertical, escala.sZoom, G, false, pagina,
                        dadosPagina.TamanhoLinha);
    };
    const auto link = [&](const TDadoLink& l, Canvas& tela) {
        FnDesenhaLink(l, tela, layout.sMargemHorizontal, layout.sMargemVertical, escala.sZoom, G, false, pagina,
                      dadosPagina.TamanhoLinha);
    };
    // The rows each record reaches on the sheet, in the order they are
    // drawn; a record that draws nothing on the sheet is left out.
    using Alcance = std::pair<std::uint32_t, std::pair<int, int>>;
    std::vector<Alcance> alcanceObjetos, alcanceLinks;
    const auto anota = [&](std::vector<Alcance>& lista, std::uint32_t i, std::pair<int, int> linhas) {
        const auto [topo, base] = linhas;
        if (base < topo || base < 0 || topo >= altura) return;
        lista.push_back({i, {std::max(0, topo), std::min(altura - 1, base)}});
    };
    // Symbols and segments are measured at the same time, each with its own
    // canvas to measure on.
    FnEmParalelo(2, [&](std::size_t parte, std::size_t) {
        std::optional<MedidorLinhas> medidor;
        if (parte == 0) {
            std::map<std::tuple<bool, int, int, std::uint32_t, int>, std::pair<int, int>> formas;
            for (std::uint32_t i = 0; i < projeto.DadoObjeto.size(); ++i) {
                const TDadoObjeto& o = projeto.DadoObjeto[i];
                if (o.Pagina != pagina) continue;
                int legendas = 0;
                for (const std::string* t : {&o.Texto1, &o.Texto2, &o.Texto3, &o.Texto4, &o.Texto5})
                    legendas = legendas << 1 | (t->empty() ? 0 : 1);
                anota(alcanceObjetos, i,
                      linhasDe(medidor, formas, std::tuple(o.Ativo, o.Objeto, o.Tamanho, o.FontStyles, legendas), o,
                               linhaDe(o.PosY, layout.sMargemVertical), objeto));
            }
        } else {
            std::map<std::tuple<bool, int, int, int>, std::pair<int, int>> formas;
            for (std::uint32_t i = 0; i < projeto.DadoLink.size(); ++i) {
                const TDadoLink& l = projeto.DadoLink[i];
                if (l.Pagina != pagina) continue;
                const int x = linhaDe(l.PosX, layout.sMargemHorizontal), y = linhaDe(l.PosY, layout.sMargemVertical);
                const int x2 = linhaDe(l.PosX2, layout.sMargemHorizontal), y2 = linhaDe(l.PosY2, layout.sMargemVertical);
                anota(alcanceLinks, i, linhasDe(medidor, formas, std::tuple(l.Ativo, l.Objeto, x2 - x, y2 - y), l, y, link));
            }
        }
    });

    // A record that reaches across the edge between two bands is drawn in
    // both. Each edge goes, within an eighth of a band of its even place, to
    // the row that the fewest records cross: between rows of symbols, where
    // a drawing has them.
    std::vector<int> cruzam(std::size_t(altura) + 1, 0);  // records crossing above each row, as differences
    for (const auto* lista : {&alcanceObjetos, &alcanceLinks})
        for (const auto& [i, linhas] : *lista)
            if (linhas.second > linhas.first) {
                ++cruzam[std::size_t(linhas.first) + 1];
                --cruzam[std::size_t(linhas.second) + 1];
            }
    for (std::size_t y = 1; y < cruzam.size(); ++y) cruzam[y] += cruzam[y - 1];
    std::vector<int> inicios(std::size_t(nFaixas) + 1, altura);  // each band's first row, and the sheet's end
    inicios[0] = 0;
    const int folga = alturaFaixa / 8;
    for (int f = 1; f < nFaixas; ++f) {
        const int par = f * alturaFaixa;
        const int de = std::max(inicios[std::size_t(f) - 1] + 1, par - folga),
                  ate = std::min(altura - (nFaixas - f), par + folga);
        int corte = std::clamp(par, de, std::max(de, ate));
        for (int y = de; y <= ate; ++y)
            if (cruzam[std::size_t(y)] < cruzam[std::size_t(corte)] ||
                (cruzam[std::size_t(y)] == cruzam[std::size_t(corte)] && std::abs(y - par) < std::abs(corte - par)))
                corte = y;
        inicios[std::size_t(f)] = corte;
    }
    int maiorFaixa = 0;
    std::vector<int> faixaDaLinha(static_cast<std::size_t>(altura));
    for (int f = 0; f < nFaixas; ++f) {
        maiorFaixa = std::max(maiorFaixa, inicios[std::size_t(f) + 1] - inicios[std::size_t(f)]);
        std::fill(faixaDaLinha.begin() + inicios[std::size_t(f)], faixaDaLinha.begin() + inicios[std::size_t(f) + 1], f);
    }
    // Each band lists the records that reach into it.
    std::vector<std::vector<std::uint32_t>> objetos(static_cast<std::size_t>(nFaixas)),
        links(static_cast<std::size_t>(nFaixas));
    for (const auto& [alcance, listas] : {std::pair(&alcanceObjetos, &objetos), std::pair(&alcanceLinks, &links)})
        for (const auto& [i, linhas] : *alcance)
            for (int f = faixaDaLinha[std::size_t(linhas.first)]; f <= faixaDaLinha[std::size_t(linhas.second)]; ++f)
                (*listas)[std::size_t(f)].push_back(i);

    // Every band is drawn by its own painter clipped to it on a bitmap of the
    // whole page: a line that leaves a band is drawn as on the whole page
    // (Qt's thin lines take other pixels where a line is cut by the edge of
    // the device itself). Each thread lays that bitmap over a window of its
    // own, with memory for one band that serves each of its bands in turn,
    // and has its own drawing cache. Where the system gives no windows, the
    // threads share one bitmap of the whole page.
    const std::size_t linhaBitmap = std::size_t(largura) * 4;
    std::vector<std::unique_ptr<JanelaPagina>> janelas;
    for (std::size_t t = 0; t < FnNucleos(); ++t) {
        janelas.push_back(std::make_unique<JanelaPagina>(linhaBitmap * std::size_t(altura),
                                                         linhaBitmap * std::size_t(maiorFaixa)));
        if (!janelas.back()->valida()) {
            janelas.clear();
            break;
        }
    }
    QImage folha;
    if (janelas.empty()) {
        folha = bitmapPagina(tamanho, false, pontosDispositivo(escala));
        if (folha.isNull()) return false;
    }
    // Each caption is drawn once on a band, measured as it is shaped.
    std::vector<DrawingCache> caches(FnNucleos());
    for (DrawingCache& c : caches) c.semLarguras();
    uchar* const todaFolha = folha.isNull() ? nullptr : folha.bits();
    const std::size_t linhaIndices = std::size_t(largura) + 1, linhaRgb = std::size_t(largura) * 3 + 1;

    // The thread that draws a band makes its rows PNG rows where they lie and
    // packs them, so that only the bands being drawn take memory. With a
    // palette, the page's colours are numbered in the order the bands find
    // them, so that the same page always gives the same file.
    std::vector<PacotePng> pacotes;
    std::atomic<bool> muitasCores{false};
    std::optional<PaletaFaixas> paleta;
    const auto tenta = [&](bool indexada) {
        pacotes.clear();
        pacotes.resize(static_cast<std::size_t>(nFaixas));
        paleta.emplace(pacotes.size());
        std::atomic<bool> parar{false};
        const auto para = [&](bool cores) {
            if (cores) muitasCores = true;
            parar = true;
        };
        // Renumbers the rows of band `f` where they lie, when they need it,
        // and packs them.
        const auto empacota = [&](std::size_t f, std::uint8_t* bytes, const PaletaFaixas::Pronta* pronta) {
            const int linhas = inicios[f + 1] - inicios[f];
            if (pronta && !pronta->identidade)
                for (int y = 0; y < linhas; ++y) {
                    std::uint8_t* linha = bytes + std::size_t(y) * linhaIndices + 1;
                    for (int x = 0; x < largura; ++x) linha[x] = pronta->tabela[linha[x]];
                }
            const FaixaPng faixa{linhas, bytes, std::size_t(linhas) * (indexada ? linhaIndices : linhaRgb)};
            pacotes[f] = FnEmpacotaFaixa(faixa, f + 1 == pacotes.size());
            if (!pacotes[f].ok) para(false);
        };
        FnEmParalelo(pacotes.size(), [&](std::size_t f, std::size_t t) {
            if (parar) return;
            const int y0 = inicios[f], linhas = inicios[f + 1] - y0;
            uchar* const base = janelas.empty() ? todaFolha : janelas[t]->bitmap(std::size_t(y0) * linhaBitmap);
            uchar* const pixels = base + std::size_t(y0) * linhaBitmap;
            {
                // A bitmap takes one painter at a time: each band has its own view.
                QImage vista(base, largura, altura, qsizetype(linhaBitmap), QImage::Format_RGB32);
                vista.setDotsPerMeterX(pontosDispositivo(escala));
                vista.setDotsPerMeterY(pontosDispositivo(escala));
                // White paper: every byte of an opaque white pixel is 0xff.
                static_assert(qRgb(255, 255, 255) == 0xffffffffu);
                std::memset(pixels, 0xff, std::size_t(linhas) * linhaBitmap);
                QPainter painter(&vista);
                const QRect faixa(0, y0, largura, linhas);
                // The region is drawn at the painter's origin: put it back in place.
                painter.translate(faixa.topLeft());
                FnDesenhaRegiao(painter, projeto, indice, escala, faixa, objetos[f], links[f], &caches[t]);
            }
            if (!indexada) {
                FnRgbNoLugar(pixels, largura, linhas);
                return empacota(f, pixels, nullptr);
            }
            // The band starts from the colours already numbered, which keep
            // their numbers: where the bands above it bring no colour after
            // that, its rows need no renumbering. A band whose turn on the
            // page has not come waits, copied, for the thread whose band
            // comes before it, and this thread goes on to the next band.
            PaletaCores daFaixa = paleta->atual();
            if (!FnIndexaNoLugar(pixels, largura, linhas, daFaixa)) return para(true);
            auto prontas = paleta->chega(f, daFaixa.cores, pixels, std::size_t(linhas) * linhaIndices);
            if (!prontas) return para(true);
            for (PaletaFaixas::Pronta& p : *prontas) {
                if (parar) return;
                empacota(p.faixa, p.linhas ? p.linhas.get() : pixels, &p);
                p.linhas.reset();
            }
        });
        return !parar;
    };
    // A page of more than 256 colours is drawn again and written as RGB.
    bool indexada = tenta(true);
    if (!indexada && (!muitasCores || !tenta(false))) return false;
    if (!FnEscrevePngEmpacotado(saida, largura, pacotes, indexada ? paleta->cores() : QList<QRgb>(),
                                pontosArquivo(escala)))
        return false;
    // The file goes on its way to the disk while the drawing's memory is
    // given back; the caller's commit waits for it.
    if (auto* arquivo = dynamic_cast<QFileDevice*>(&saida); arquivo && arquivo->flush() && arquivo->handle() >= 0)
        sync_file_range(arquivo->handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
    return true;
}

QPageLayout layoutFolha(double largura, double altura) {
    // The sheet as drawn: its width and height as the page, no margins.
    const QPageSize tamanho(QSizeF(largura, altura), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(tamanho, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
QPageLayout layoutFolha(const TLayoutPagina& l) { return layoutFolha(l.sWidth, l.sHeight); }

void diz(QString* motivo, const QString& texto) {
    if (motivo) *motivo = texto;
}

// The part of page `indice` drawn at `escala`: the whole sheet, or the box
// of the selected records plus the selection's margin, within the sheet.
QRect recorte(const TProjeto& projeto, int indice, const TEscala& escala, const TPedidoExporta& pedido) {
    const TLayoutPagina layout = FnLayoutPagina(projeto, indice);
    const QRect folha(QPoint(0, 0), FnTamanhoBitmap(layout, escala.sZoom));
    if (!pedido.selecao) return folha;
    const TDadoPagina& pagina = projeto.DadoPagina[static_cast<std::size_t>(indice)];
    MedidorLinhas medidor(pagina, escala);
    CaixaCanvas caixa = medidor.caixa();
    const auto atual = static_cast<std::int16_t>(indice);
    for (std::uint32_t i : pedido.objetos)
        if (i < projeto.DadoObjeto.size())
            FnDesenhaObjeto(projeto.DadoObjeto[i], caixa, layout.sMargemHorizontal, layout.sMargemVertical,
                            escala.sZoom, pagina.PagGrade, false, atual, pagina.TamanhoLinha);
    for (std::uint32_t i : pedido.links)
        if (i < projeto.DadoLink.size())
            FnDesenhaLink(projeto.DadoLink[i], caixa, layout.sMargemHorizontal, layout.sMargemVertical,
                          escala.sZoom, pagina.PagGrade, false, atual, pagina.TamanhoLinha);
    if (caixa.caixa.isEmpty()) return {};
    const int margem = FnArredonda(kMargemSelecaoMm * escala.sZoom);
    return caixa.caixa.adjusted(-margem, -margem, margem, margem).intersected(folha);
}

// Draws the part `regiao` of the page as the request asks, with the
// region's top-left at the painter's origin.
void desenhaPedido(QPainter& painter, const TProjeto& projeto, int indice, const TEscala& escala,
                   const QRect& regiao, const TPedidoExporta& pedido, bool transparente) {
    if (pedido.selecao) {
        FnDesenhaRegiao(painter, projeto, indice, escala, regiao, pedido.objetos, pedido.links, nullptr,
                        TFolha::Nenhuma);
        return;
    }
    FnDesenhaPagina(painter, projeto, indice, escala, nullptr, transparente ? TFolha::SemFundo : TFolha::Inteira);
}

bool escreveImagem(QImage imagem, QIODevice& saida, const char* formato, int pontosPorMetro) {
    if (imagem.isNull()) return false;
    if (pontosPorMetro > 0) {
        imagem.setDotsPerMeterX(pontosPorMetro);
        imagem.setDotsPerMeterY(pontosPorMetro);
    }
    const bool png = qstrcmp(formato, "PNG") == 0;
    if (png) {
        QImage indexada = comPaleta(imagem);
        if (!indexada.isNull()) imagem = std::move(indexada);
    }
    // The fastest deflate level: a page is mostly plain paper, which packs
    // well at any level, and a large sheet takes a long while at the default.
    return imagem.save(&saida, formato, png ? kQualidadePng : -1);
}

// One page as a bitmap: the whole opaque page through the banded writer,
// anything else drawn whole.
bool escreveBitmap(const TProjeto& projeto, int indice, const TPedidoExporta& pedido, QIODevice& saida) {
    const TEscala escala = escalaBitmap(pedido.dpi, pedido.iZoom);
    const bool png = pedido.formato == TFormatoExporta::Png;
    const bool transparente = png && pedido.transparente;
    if (png && !transparente && !pedido.selecao) return exportaPngEmFaixas(projeto, indice, escala, saida);
    const QRect regiao = recorte(projeto, indice, escala, pedido);
    if (regiao.isEmpty()) return false;
    QImage imagem;
    if (transparente) {
        imagem = QImage(regiao.size(), QImage::Format_ARGB32_Premultiplied);
        if (imagem.isNull()) return false;
        imagem.fill(Qt::transparent);
        imagem.setDotsPerMeterX(pontosDispositivo(escala));
        imagem.setDotsPerMeterY(pontosDispositivo(escala));
    } else {
        imagem = bitmapPagina(regiao.size(), true, pontosDispositivo(escala));
        if (imagem.isNull()) return false;
    }
    {
        QPainter painter(&imagem);
        desenhaPedido(painter, projeto, indice, escala, regiao, pedido, transparente);
    }
    return escreveImagem(std::move(imagem), saida, png ? "PNG" : "BMP", pontosArquivo(escala));
}

bool escrevePdf(const TProjeto& projeto, const TPedidoExporta& pedido, QIODevice& saida,
                const std::function<bool(int, int)>& progresso, bool& cancelado) {
    const TEscala escala = TEscala::Dispositivo(kPdfDpi / 25.4, kPdfDpi);
    const auto tamanhoMm = [&](int indice, const QRect& regiao) {
        if (!pedido.selecao) return layoutFolha(FnLayoutPagina(projeto, indice));
        return layoutFolha(regiao.width() / escala.sZoom, regiao.height() / escala.sZoom);
    };
    QPdfWriter pdf(&saida);
    pdf.setResolution(kPdfDpi);
    pdf.setCreator(QStringLiteral("Korvanta"));
    pdf.setTitle(QString::fromStdString(projeto.DadoDocumento[0].NomeDocumento));
    QRect regiao = recorte(projeto, pedido.paginas.front(), escala, pedido);
    if (regiao.isEmpty()) return false;
    pdf.setPageLayout(tamanhoMm(pedido.paginas.front(), regiao));
    QPainter painter;
    if (!painter.begin(&pdf)) return false;
    bool ok = true;
    const int total = static_cast<int>(pedido.paginas.size());
    for (int i = 0; i < total && ok; ++i) {
        if (progresso && !progresso(i, total)) {
            cancelado = true;
            ok = false;
            break;
        }
        const int indice = pedido.paginas[static_cast<std::size_t>(i)];
        if (i > 0) {
            regiao = recorte(projeto, indice, escala, pedido);
            pdf.setPageLayout(tamanhoMm(indice, regiao));
            if (!pdf.newPage()) ok = false;
        }
        desenhaPedido(painter, projeto, indice, escala, regiao, pedido, false);
    }
    return painter.end() && ok;
}

bool escreveSvg(const TProjeto& projeto, int indice, const TPedidoExporta& pedido, QIODevice& saida) {
    const TEscala escala = TEscala::Tela(pedido.iZoom);
    const TLayoutPagina layout = FnLayoutPagina(projeto, indice);
    const QRect regiao = recorte(projeto, indice, escala, pedido);
    if (regiao.isEmpty()) return false;
    // A cut-out has the paper size of its pixels; the whole sheet keeps its own.
    const double largura = pedido.selecao ? regiao.width() / escala.sZoom : layout.sWidth;
    const double altura = pedido.selecao ? regiao.height() / escala.sZoom : layout.sHeight;
    QBuffer desenho;
    desenho.open(QIODevice::WriteOnly);
    {
        // Drawn at 96 dpi in the units of the screen bitmap, so that text has
        // the screen's proportions.
        QSvgGenerator svg;
        svg.setOutputDevice(&desenho);
        svg.setResolution(96);
        svg.setSize(regiao.size());
        // Exactly zoom units to the millimetre in both directions.
        svg.setViewBox(QRectF(0, 0, escala.sZoom * largura, escala.sZoom * altura));
        svg.setTitle(QString::fromStdString(projeto.DadoPagina[static_cast<std::size_t>(indice)].Titulo));
        QPainter painter;
        if (!painter.begin(&svg)) return false;
        desenhaPedido(painter, projeto, indice, escala, regiao, pedido, pedido.transparente);
        if (!painter.end()) return false;
    }
    // The generator gives the picture the size of its pixels at 96 dpi; the
    // sheet keeps its paper size whatever the zoom.
    QByteArray texto = desenho.buffer();
    static const QRegularExpression tamanhoRaiz(QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\""));
    const auto raiz = tamanhoRaiz.match(QString::fromLatin1(texto.left(4096)));
    if (!raiz.hasMatch()) return false;
    const QString papel =
        QStringLiteral("<svg width=\"%1mm\" height=\"%2mm\"").arg(largura, 0, 'g', 10).arg(altura, 0, 'g', 10);
    texto.replace(raiz.capturedStart(), raiz.capturedLength(), papel.toLatin1());
    return saida.write(texto) == texto.size();
}

// Writes one output file with `escreve`, whole or not at all.
template <class Escreve>
bool gravaArquivo(const QString& caminho, QString* motivo, Escreve&& escreve) {
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        diz(motivo, arquivo.errorString());
        return false;
    }
    if (!escreve(static_cast<QIODevice&>(arquivo))) {
        diz(motivo, arquivo.error() != QFileDevice::NoError ? arquivo.errorString() : QString());
        arquivo.cancelWriting();
        return false;
    }
    return FnConfirmaSaida(arquivo, motivo);
}

TPedidoExporta pedidoDePagina(TFormatoExporta formato, int indice, std::int16_t iZoom) {
    TPedidoExporta pedido;
    pedido.formato = formato;
    pedido.paginas = {indice};
    pedido.iZoom = iZoom;
    return pedido;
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

bool FnExportaImagem(QImage imagem, const QString& caminho, const char* formato, std::int16_t iZoom,
                     QString* motivo) {
    if (imagem.isNull()) return false;
    // The page is drawn at 96 dpi, so that its fonts are the screen's; the
    // file tells how many of its pixels make a metre of paper. (A picture
    // the caller still holds is copied here once: its size is kept.)
    const int pontosPorMetro = iZoom > 0 ? pontosArquivo(TEscala::Tela(iZoom)) : 0;
    return gravaArquivo(caminho, motivo, [&](QIODevice& saida) {
        return escreveImagem(std::move(imagem), saida, formato, pontosPorMetro);
    });
}

bool FnExportaPagina(const TProjeto& projeto, int indice, std::int16_t iZoom, const QString& caminho,
                     const char* formato, QString* motivo) {
    if (!paginaValida(projeto, indice) || !LimiteZoom.contem(iZoom)) return false;
    const bool png = qstrcmp(formato, "PNG") == 0;
    return FnExporta(projeto, pedidoDePagina(png ? TFormatoExporta::Png : TFormatoExporta::Bmp, indice, iZoom),
                     caminho, motivo);
}

bool FnExportaPdf(const TProjeto& projeto, const std::vector<int>& paginas, const QString& caminho,
                  QString* motivo) {
    TPedidoExporta pedido;
    pedido.formato = TFormatoExporta::Pdf;
    pedido.paginas = paginas;
    return FnExporta(projeto, pedido, caminho, motivo);
}

bool FnExportaSvg(const TProjeto& projeto, int indice, std::int16_t iZoom, const QString& caminho,
                  QString* motivo) {
    return FnExporta(projeto, pedidoDePagina(TFormatoExporta::Svg, indice, iZoom), caminho, motivo);
}

std::optional<TFormatoExporta> FnFormatoExporta(const QString& caminho) {
    static const std::pair<const char*, TFormatoExporta> formatos[] = {
        {"png", TFormatoExporta::Png}, {"bmp", TFormatoExporta::Bmp}, {"svg", TFormatoExporta::Svg},
        {"pdf", TFormatoExporta::Pdf}, {"dxf", TFormatoExporta::Dxf}};
    const QString sufixo = QFileInfo(caminho).suffix().toLower();
    for (const auto& [nome, formato] : formatos)
        if (sufixo == QLatin1String(nome)) return formato;
    return std::nullopt;
}

std::optional<std::vector<int>> FnLeIntervaloPaginas(const QString& texto, int total) {
    std::vector<int> paginas;
    const QString t = texto.trimmed();
    if (t == QLatin1String("all")) {
        for (int i = 0; i < total; ++i) paginas.push_back(i);
        return paginas.empty() ? std::nullopt : std::optional(paginas);
    }
    static const QRegularExpression parte(QStringLiteral("^\\s*(\\d{1,6})\\s*(?:-\\s*(\\d{1,6})\\s*)?$"));
    for (const QString& p : t.split(QLatin1Char(','))) {
        const auto m = parte.match(p);
        if (!m.hasMatch()) return std::nullopt;
        const int de = m.captured(1).toInt(), ate = m.captured(2).isEmpty() ? de : m.captured(2).toInt();
        if (de < 1 || ate < de || ate > total) return std::nullopt;
        for (int n = de; n <= ate; ++n)
            if (std::find(paginas.begin(), paginas.end(), n - 1) == paginas.end()) paginas.push_back(n - 1);
    }
    return paginas;
}

QStringList FnArquivosExporta(const QString& caminho, const TPedidoExporta& pedido) {
    if (pedido.formato == TFormatoExporta::Pdf || pedido.selecao || pedido.paginas.size() <= 1) return {caminho};
    const QFileInfo info(caminho);
    const QString base = info.completeBaseName().isEmpty() ? info.fileName() : info.completeBaseName();
    const QString sufixo = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString pasta = caminho.left(caminho.size() - info.fileName().size());
    QStringList nomes;
    for (int p : pedido.paginas) nomes << pasta + base + QLatin1Char('-') + QString::number(p + 1) + sufixo;
    return nomes;
}

QSize FnPixelsExporta(const TProjeto& projeto, const TPedidoExporta& pedido) {
    if (pedido.paginas.empty() || !paginaValida(projeto, pedido.paginas.front())) return {};
    return recorte(projeto, pedido.paginas.front(), escalaBitmap(pedido.dpi, pedido.iZoom), pedido).size();
}

bool FnExporta(const TProjeto& projeto, const TPedidoExporta& pedido, const QString& caminho, QString* motivo,
               const std::function<bool(int, int)>& progresso) {
    diz(motivo, QString());
    if (pedido.paginas.empty()) return false;
    for (int p : pedido.paginas)
        if (!paginaValida(projeto, p)) return false;
    if (pedido.dpi != 0 && (pedido.dpi < kDpiMinimo || pedido.dpi > kDpiMaximo)) return false;
    if (!LimiteZoom.contem(pedido.iZoom)) return false;
    const QStringList nomes = FnArquivosExporta(caminho, pedido);
    // Every file waits, complete, beside its name until all are: a cancel or
    // a failure on the way takes none of the names.
    std::vector<std::unique_ptr<QSaveFile>> arquivos;
    const auto desiste = [&](const QString& porque) {
        if (motivo && motivo->isEmpty()) *motivo = porque;
        for (auto& a : arquivos) a->cancelWriting();
        return false;
    };
    const int total = static_cast<int>(pedido.paginas.size());
    for (int n = 0; n < nomes.size(); ++n) {
        if (pedido.formato != TFormatoExporta::Pdf && progresso && !progresso(n, total)) return desiste({});
        auto& arquivo = arquivos.emplace_back(std::make_unique<QSaveFile>(nomes[n]));
        if (!arquivo->open(QIODevice::WriteOnly)) return desiste(arquivo->errorString());
        const int indice = pedido.paginas[static_cast<std::size_t>(n)];
        bool cancelado = false, ok = false;
        switch (pedido.formato) {
            case TFormatoExporta::Png:
            case TFormatoExporta::Bmp: ok = escreveBitmap(projeto, indice, pedido, *arquivo); break;
            case TFormatoExporta::Svg: ok = escreveSvg(projeto, indice, pedido, *arquivo); break;
            case TFormatoExporta::Pdf: ok = escrevePdf(projeto, pedido, *arquivo, progresso, cancelado); break;
            case TFormatoExporta::Dxf: ok = FnEscreveDxf(projeto, indice, pedido, *arquivo); break;
        }
        if (cancelado) return desiste({});
        if (!ok) return desiste(arquivo->error() != QFileDevice::NoError ? arquivo->errorString() : QString());
    }
    for (auto& a : arquivos)
        if (!FnConfirmaSaida(*a, motivo)) return desiste({});
    if (progresso) progresso(total, total);
    return true;
}

namespace {

// The paper of the project's sheet, named as a standard size where it is one.
QPageSize papelDaFolha(const TProjeto& projeto) {
    const TDadoDocumento& d = projeto.DadoDocumento[0];
    return QPageSize(QSizeF(std::min(d.FolhaMenor, d.FolhaMaior), std::max(d.FolhaMenor, d.FolhaMaior)),
                     QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

bool temPapel(const QPrinter& printer, const QPageSize& papel) {
    if (printer.outputFormat() == QPrinter::PdfFormat) return true;
    const QPrinterInfo info(printer);
    if (info.isNull()) return true;
    const QList<QPageSize> tamanhos = info.supportedPageSizes();
    if (info.supportsCustomPageSizes() || tamanhos.isEmpty()) return true;
    return std::any_of(tamanhos.begin(), tamanhos.end(), [&](const QPageSize& t) {
        return papel.id() != QPageSize::Custom ? t.id() == papel.id() : t.isEquivalentTo(papel);
    });
}

}  // namespace

bool FnPapelDaFolha(QPrinter& printer, const TProjeto& projeto, int indice) {
    if (!paginaValida(projeto, indice)) return false;
    const TLayoutPagina l = FnLayoutPagina(projeto, indice);
    const QPageSize papel = papelDaFolha(projeto);
    const bool tem = temPapel(printer, papel);
    if (tem) printer.setPageSize(papel);
    printer.setPageOrientation(l.sWidth > l.sHeight ? QPageLayout::Landscape : QPageLayout::Portrait);
    return tem;
}

QStringList FnPapeisEmFalta(const QPrinter& printer, const TProjeto& projeto, int de, int ate) {
    QStringList faltam;
    for (int i = std::max(de, 1) - 1; i < ate && paginaValida(projeto, i); ++i) {
        const QPageSize papel = papelDaFolha(projeto);
        if (!temPapel(printer, papel) && !faltam.contains(papel.name())) faltam << papel.name();
    }
    return faltam;
}

bool FnImprime(QPrinter& printer, const TProjeto& projeto, int de, int ate) {
    if (projeto.DadoDocumento.empty() || projeto.DadoPagina.empty()) return false;
    const int ultima = static_cast<int>(projeto.DadoPagina.size()) - 1;
    const int primeira = std::max(de, 1) - 1;
    const int final = std::min(ate - 1, ultima);
    if (primeira > final) return false;
    printer.setDocName(QString::fromStdString(projeto.DadoDocumento[0].NomeDocumento));
    const int copias = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    FnPapelDaFolha(printer, projeto, primeira);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    bool primeiraFolha = true;
    for (int c = 0; c < copias; ++c) {
        for (int i = primeira; i <= final; ++i) {
            if (!primeiraFolha) {
                FnPapelDaFolha(printer, projeto, i);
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
