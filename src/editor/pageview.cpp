#include "pageview.h"

#include "document.h"
#include "areacanvas.h"
#include "limites.h"
#include "paintbox.h"
#include "pagina.h"
#include "qpaintercanvas.h"
#include "renderer.h"
#include "zoomview.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>
#include <utility>

namespace korvanta {

namespace {

// The scroll area that shows the page, when the paint box has one.
QAbstractScrollArea* areaRolagem(QWidget* caixa) {
    for (QWidget* w = caixa ? caixa->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area;
    return nullptr;
}

}  // namespace

PageView::PageView(ProjectDocument& documento, QObject* parent)
    : QObject(parent), documento_(documento), cacheDesenho_(std::make_unique<DrawingCache>()) {
    timerMargem_ = new QTimer(this);
    timerMargem_->setSingleShot(true);
    timerMargem_->setInterval(0);
    connect(timerMargem_, &QTimer::timeout, this, [this] { preencheMargem(); });
    // A zoom asked while the last one was being drawn follows once it is shown.
    timerTela_ = new QTimer(this);
    timerTela_->setInterval(10);
    timerTela_->setSingleShot(false);
    connect(timerTela_, &QTimer::timeout, this, [this] { timer(); });
    geo_.bPaintRascunho = false;
    geo_.bAtualizando = false;
    geo_.iMouseWheelZoom = 0;
    geo_.sZoom = PixelsPorMilimetro;
}

PageView::~PageView() = default;

const TProjeto& PageView::projeto() const { return documento_.project(); }

bool PageView::paginaValida() const { return documento_.hasPage(); }

int PageView::paginaAtual() const { return documento_.currentPageIndex(); }

const TDadoPagina& PageView::pagina() const { return *documento_.currentPage(); }

void PageView::startBand(const QPoint& p, bool soma) {
    faixaInicio_ = p;
    faixaFim_ = p;
    faixaSoma_ = soma;
}

void PageView::moveBand(const QPoint& p) {
    faixaFim_ = p;
    updateOverlay();
}

std::optional<std::pair<QPoint, QPoint>> PageView::endBand() {
    if (!faixaInicio_) return std::nullopt;
    const QPoint inicio = *std::exchange(faixaInicio_, std::nullopt);
    return std::pair(inicio, faixaFim_);
}

void PageView::sheet() {
    if (!paginaValida()) return;
    korvanta::FnRegraFolha(projeto().DadoDocumento[0], pagina(), geo_.sWidth, geo_.sHeight);
}

void PageView::margem() {
    TLayoutPagina layout;
    layout.sWidth = geo_.sWidth;
    layout.sHeight = geo_.sHeight;
    korvanta::FnAtualizaMargem(pagina(), layout);
    geo_.sMargemHorizontal = layout.sMargemHorizontal;
    geo_.sMargemVertical = layout.sMargemVertical;
}

void PageView::grade() {
    sheet();
    margem();
    TLayoutPagina layout{geo_.sWidth, geo_.sHeight, geo_.sMargemHorizontal,
                         geo_.sMargemVertical};
    tamanhoPagina_ = FnTamanhoBitmap(layout, geo_.sZoom);
    // Whatever the view held belongs to the page as it was.
    validaVista_ = QRegion();
}


QImage PageView::wholePage() const {
    if (!paginaValida()) return {};
    const TEscala escala = TEscala::Tela(geo_.iZoom);
    QImage imagem = FnNovaImagemPagina(FnTamanhoBitmap(FnLayoutPagina(projeto(), paginaAtual()), escala.sZoom));
    QPainter painter(&imagem);
    FnDesenhaPagina(painter, projeto(), paginaAtual(), escala);
    return imagem;
}

namespace {

// Pixels kept around the visible part of the page on every side, so that
// scrolling shows pixels already drawn.
constexpr int kMargemVista = 256;

// A bitmap of the view: 96 dpi like every page bitmap, its pixels left as
// they come, since only drawn parts are ever shown.
QImage novaImagemVista(QSize tamanho) {
    return FnNovaImagem96(tamanho, QImage::Format_RGB32);
}

// Copies the page pixels `r` from one bitmap of a part of the page to another.
void copiaPixels(const QImage& de, const QPoint& origemDe, QImage& para, const QPoint& origemPara, const QRect& r) {
    if (r.isEmpty()) return;
    const auto bytes = static_cast<std::size_t>(r.width()) * 4;
    // The rows are found from the first one: a mouse move copies a few
    // dozen rows, and asking each bitmap for every row costs as much.
    const qsizetype linhaPara = para.bytesPerLine(), linhaDe = de.bytesPerLine();
    uchar* destino = para.bits() + qsizetype(r.top() - origemPara.y()) * linhaPara + (r.left() - origemPara.x()) * 4;
    const uchar* fonte = de.constBits() + qsizetype(r.top() - origemDe.y()) * linhaDe + (r.left() - origemDe.x()) * 4;
    for (int y = r.top(); y <= r.bottom(); ++y, destino += linhaPara, fonte += linhaDe) std::memcpy(destino, fonte, bytes);
}

// Whether `regiao` covers all of `r`.
bool cobre(const QRegion& regiao, const QRect& r) {
    if (regiao.rectCount() == 1) return regiao.boundingRect().contains(r);
    return (QRegion(r) - regiao).isEmpty();
}

}  // namespace

QRect PageView::areaVisivel() const {
    if (!caixa_ || !caixa_->isVisible()) return {};
    return caixa_->visibleRegion().boundingRect() & QRect(QPoint(0, 0), tamanhoPagina_);
}

void PageView::moveVista(const QRect& nova) {
    if (nova == areaVista_ && vista_.size() == nova.size()) return;
    QImage imagem = vista_.size() == nova.size() && validaVista_.isEmpty() ? std::move(vista_)
                                                                                   : novaImagemVista(nova.size());
    validaVista_ &= nova;
    for (const QRect& r : validaVista_) copiaPixels(vista_, areaVista_.topLeft(), imagem, nova.topLeft(), r);
    vista_ = std::move(imagem);
    areaVista_ = nova;
    rascunhoValido_ = false;
    sujo_ = QRect();
}

void PageView::desenhaVista(const QRect& regiao) {
    {
        QPainter painter(&vista_);
        painter.translate(regiao.topLeft() - areaVista_.topLeft());
        const TEscala escala = TEscala::Tela(geo_.iZoom);
        if (omitidos_.empty()) {
            FnDesenhaRegiao(painter, projeto(), paginaAtual(), escala, regiao, indiceDesenho_, cacheDesenho_.get());
        } else {
            std::vector<std::uint32_t> objetos, links;
            indiceDesenho_.consulta(projeto(), paginaAtual(), escala, regiao, objetos, links);
            std::erase_if(links, [this](std::uint32_t i) {
                return std::binary_search(omitidos_.begin(), omitidos_.end(), i);
            });
            FnDesenhaRegiao(painter, projeto(), paginaAtual(), escala, regiao, objetos, links, cacheDesenho_.get());
        }
    }
    validaVista_ |= regiao;
    // The scratch bitmap follows, unless the moving item lies there too.
    if (rascunhoValido_) {
        if (regiao.intersects(sujo_)) rascunhoValido_ = false;
        else copiaPixels(vista_, areaVista_.topLeft(), rascunho_, areaVista_.topLeft(), regiao);
    }
}

QRegion PageView::garanteVista(const QRect& precisa) {
    const QRect r = precisa & QRect(QPoint(0, 0), tamanhoPagina_);
    if (r.isEmpty()) return {};
    if (!areaVista_.contains(r) || vista_.size() != areaVista_.size())
        moveVista((areaVisivel() | r).adjusted(-kMargemVista, -kMargemVista, kMargemVista, kMargemVista) &
                  QRect(QPoint(0, 0), tamanhoPagina_));
    if (cobre(validaVista_, r)) return {};
    const QRegion falta = QRegion(r) - validaVista_;
    for (const QRect& f : falta) desenhaVista(f);
    if (!cobre(validaVista_, areaVista_)) timerMargem_->start();
    return falta;
}

void PageView::preencheMargem() {
    if (!paginaValida() || vista_.size() != areaVista_.size()) return;
    const QRegion falta = QRegion(areaVista_) - validaVista_;
    if (falta.isEmpty()) return;
    // One piece at a time, so that input waiting meanwhile is not held up.
    desenhaVista(*falta.begin());
    if (falta.rectCount() > 1) timerMargem_->start();
}

namespace {

// Objects that draw alike wherever they lie, captions included.
bool mesmaAparencia(const TDadoObjeto& a, const TDadoObjeto& b) {
    return a.Objeto == b.Objeto && a.Tamanho == b.Tamanho && a.FillColor == b.FillColor &&
           a.LineColor == b.LineColor && a.FontColor == b.FontColor && a.FontStyles == b.FontStyles &&
           a.Texto1 == b.Texto1 && a.Texto2 == b.Texto2 && a.Texto3 == b.Texto3 && a.Texto4 == b.Texto4 &&
           a.Texto5 == b.Texto5;
}

}  // namespace

namespace {

// Fills a bitmap with every shade of each channel, in a different order per
// channel, or with their inverse.
void preencheTons(QImage& imagem, bool inverte) {
    std::uint32_t n = 0;
    for (int y = 0; y < imagem.height(); ++y) {
        auto* linha = reinterpret_cast<QRgb*>(imagem.scanLine(y));
        for (int x = 0; x < imagem.width(); ++x, ++n) {
            const QRgb c = qRgb(int(n * 1u % 256u), int(n * 97u % 256u), int(n * 181u % 256u));
            linha[x] = inverte ? (~c | 0xff000000u) : c;
        }
    }
}

// A premultiplied pixel laid over an opaque one.
inline QRgb sobre(QRgb s, QRgb d) {
    const std::uint32_t a = 255u - qAlpha(s);
    std::uint32_t t = (d & 0xff00ffu) * a;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    std::uint32_t u = ((d >> 8) & 0xff00ffu) * a;
    u = (u + ((u >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return s + (t | u);
}

}  // namespace

void PageView::separaSprite() {
    spriteTrechos_.clear();
    spriteMisturas_.clear();
    for (int y = 0; y < sprite_.height(); ++y) {
        const auto* linha = reinterpret_cast<const QRgb*>(sprite_.constScanLine(y));
        for (int x = 0; x < sprite_.width();) {
            const int a = qAlpha(linha[x]);
            if (a != 0 && a != 255) {
                spriteMisturas_.push_back({y, x, linha[x]});
                ++x;
                continue;
            }
            int fim = x;
            while (fim < sprite_.width() && qAlpha(linha[fim]) == a) ++fim;
            if (a == 255) spriteTrechos_.push_back({y, x, fim - x});
            x = fim;
        }
    }
}

void PageView::aplicaSprite(QImage& alvo, const QPoint& canto) const {
    const int largura = alvo.width(), altura = alvo.height();
    uchar* const pixels = alvo.bits();
    const qsizetype linha = alvo.bytesPerLine(), linhaSprite = sprite_.bytesPerLine();
    const uchar* const pixelsSprite = sprite_.constBits();
    for (const Trecho& t : spriteTrechos_) {
        const int y = canto.y() + t.y;
        if (y < 0 || y >= altura) continue;
        const int x0 = std::max(0, canto.x() + t.x), x1 = std::min(largura, canto.x() + t.x + t.n);
        if (x0 >= x1) continue;
        std::memcpy(pixels + qsizetype(y) * linha + x0 * 4, pixelsSprite + qsizetype(t.y) * linhaSprite + (x0 - canto.x()) * 4,
                    static_cast<std::size_t>(x1 - x0) * 4);
    }
    for (const Mistura& m : spriteMisturas_) {
        const int y = canto.y() + m.y, x = canto.x() + m.x;
        if (y < 0 || y >= altura || x < 0 || x >= largura) continue;
        auto* p = reinterpret_cast<QRgb*>(pixels + qsizetype(y) * linha) + x;
        *p = sobre(m.cor, *p);
    }
}

// Copies the moving symbol to its place, drawing it first when its look
// changed; returns the pixels touched, or nothing when the symbol must be
// drawn in place instead (see below).
std::optional<QRect> PageView::desenhaSprite(QImage& alvo, const QPoint& origem) {
    const TDadoPagina& pagina = this->pagina();
    const TDadoObjeto& o = documento_.state().ObjetoMovel;
    const auto atual = static_cast<std::int16_t>(paginaAtual());
    const QPoint centro(FnPosicaoDispositivo(pagina.PagGrade, o.PosX, geo_.sMargemHorizontal, geo_.sZoom),
                        FnPosicaoDispositivo(pagina.PagGrade, o.PosY, geo_.sMargemVertical, geo_.sZoom));
    if (!spriteValido_ || !mesmaAparencia(o, spriteObjeto_)) {
        // Measured on a real canvas, so that any text cell has its true size.
        QImage rascunho = FnNovaImagem96(QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        QPainter pintorMedida(&rascunho);
        QPainterCanvas medida(pintorMedida);
        medida.SetFont(QString::fromStdString(pagina.FontName), TEscala::Tela(geo_.iZoom).pontos(pagina.FontSize));
        TAreaCanvas area(medida);
        FnDesenhaObjeto(o, area, geo_.sMargemHorizontal, geo_.sMargemVertical, geo_.sZoom,
                        pagina.PagGrade, false, atual, pagina.TamanhoLinha);
        const QRect limites = area.area();
        sprite_ = FnNovaImagem96(limites.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        sprite_.fill(Qt::transparent);
        QPainter painter(&sprite_);
        painter.translate(-limites.topLeft());
        QPainterCanvas tela(painter);
        tela.SetFont(QString::fromStdString(pagina.FontName), TEscala::Tela(geo_.iZoom).pontos(pagina.FontSize));
        FnDesenhaObjeto(o, tela, geo_.sMargemHorizontal, geo_.sMargemVertical, geo_.sZoom,
                        pagina.PagGrade, false, atual, pagina.TamanhoLinha);
        painter.end();
        spriteOrigem_ = limites.topLeft() - centro;
        spriteObjeto_ = o;
        spriteValido_ = true;
        // Every coordinate is a whole pixel from the symbol's centre, so each
        // shape and each glyph of a caption falls on the same pixels of the
        // sprite wherever the symbol lies. Shapes are drawn without
        // anti-aliasing: their pixels are opaque and copied as they are. The
        // edges of glyphs over no shape are pixels in between, laid over the
        // page as a glyph's edge is. Whether that gives the very pixels the
        // symbol drawn in place gives (it does not where two glyphs' edges
        // meet) is tried once on two backgrounds of every shade; a symbol
        // that fails is drawn in place.
        separaSprite();
        spriteExato_ = true;
        for (const bool inverte : {false, true}) {
            QImage fundo = novaImagemVista(sprite_.size());
            preencheTons(fundo, inverte);
            QImage copia = fundo.copy();
            QPainter pintor(&fundo);
            pintor.translate(-limites.topLeft());
            QPainterCanvas direto(pintor);
            direto.SetFont(QString::fromStdString(pagina.FontName), TEscala::Tela(geo_.iZoom).pontos(pagina.FontSize));
            FnDesenhaObjeto(o, direto, geo_.sMargemHorizontal, geo_.sMargemVertical, geo_.sZoom, pagina.PagGrade, false,
                            atual, pagina.TamanhoLinha);
            pintor.end();
            aplicaSprite(copia, QPoint(0, 0));
            if (copia != fundo) {
                spriteExato_ = false;
                break;
            }
        }
    }
    if (!spriteExato_) return std::nullopt;
    const QRect destino(centro + spriteOrigem_, sprite_.size());
    aplicaSprite(alvo, destino.topLeft() - origem);
    return destino;
}

// Draws the object and the segment that follow the mouse on a bitmap of the
// page part whose top-left is page pixel `origem`; returns the page pixels
// touched.
QRect PageView::desenhaMovel(QImage& alvo, const QPoint& origem) {
    const TDadoPagina& pagina = this->pagina();
    const auto atual = static_cast<std::int16_t>(paginaAtual());
    const TDadoObjeto& o = documento_.state().ObjetoMovel;
    QRect tocado;
    const bool objetoVisivel = o.Ativo && o.Pagina == atual;
    bool copiaSimbolo = false;
    if (objetoVisivel)
        if (const std::optional<QRect> copiado = desenhaSprite(alvo, origem)) {
            tocado = *copiado;
            copiaSimbolo = true;
        }
    const bool linkVisivel = documento_.state().LinkMovel.Ativo && documento_.state().LinkMovel.Pagina == atual;
    if ((objetoVisivel && !copiaSimbolo) || linkVisivel) {
        QPainter painter(&alvo);
        painter.translate(-origem);
        QPainterCanvas tela(painter);
        tela.SetFont(QString::fromStdString(pagina.FontName),
                     TEscala::Tela(geo_.iZoom).pontos(pagina.FontSize));
        TAreaCanvas area(tela);
        if (!copiaSimbolo)
            FnDesenhaObjeto(o, area, geo_.sMargemHorizontal, geo_.sMargemVertical, geo_.sZoom,
                            pagina.PagGrade, false, atual, pagina.TamanhoLinha);
        FnDesenhaLink(documento_.state().LinkMovel, area, geo_.sMargemHorizontal, geo_.sMargemVertical,
                      geo_.sZoom, pagina.PagGrade, false, atual, pagina.TamanhoLinha);
        tocado |= area.area();
    }
    return tocado;
}

bool PageView::haMovel() const {
    const auto atual = static_cast<std::int16_t>(paginaAtual());
    return (documento_.state().ObjetoMovel.Ativo && documento_.state().ObjetoMovel.Pagina == atual) ||
           (documento_.state().LinkMovel.Ativo && documento_.state().LinkMovel.Pagina == atual);
}

QRect PageView::compoeRascunho() {
    QRect area;
    if (!rascunhoValido_ || rascunho_.size() != vista_.size()) {
        // Copied whole after a rebuild or when the view moved; between them
        // only the pixels the item covered are put back before it is drawn
        // again.
        if (rascunho_.size() != vista_.size()) rascunho_ = novaImagemVista(vista_.size());
        for (const QRect& r : validaVista_)
            copiaPixels(vista_, areaVista_.topLeft(), rascunho_, areaVista_.topLeft(), r);
        rascunhoValido_ = true;
        area = areaVista_;
    } else if (!sujo_.isEmpty()) {
        copiaPixels(vista_, areaVista_.topLeft(), rascunho_, areaVista_.topLeft(), sujo_);
        area |= sujo_;
    }
    sujo_ = desenhaMovel(rascunho_, areaVista_.topLeft()) & areaVista_;
    area |= sujo_;
    return area;
}

void PageView::write(bool Total, bool Movimento) {
    if (!paginaValida()) return;
    // The segments that follow a carried symbol are drawn where they would
    // go, so the page leaves them out where they lie: the view is drawn
    // again whenever that set changes (a symbol lifted, put down or back).
    if (std::vector<std::uint32_t> omitidos = documento_.session().segmentsLeftOut(); omitidos != omitidos_) {
        omitidos_ = std::move(omitidos);
        Total = true;
    }
    QRect area;
    if (Total) {
        grade();
        // A zoom leaves the project as it was; captions change only through
        // recorded edits.
        const std::pair tamanhos(projeto().DadoObjeto.size(), projeto().DadoLink.size());
        if (!soZoom_ || tamanhos != tamanhosIndice_) {
            indiceDesenho_.atualiza(projeto(), documento_.history().revision() != revisaoIndice_);
            revisaoIndice_ = documento_.history().revision();
            tamanhosIndice_ = tamanhos;
        }
        rascunhoValido_ = false;
        spriteValido_ = false;
        geo_.bPaintRascunho = false;
        area = QRect(QPoint(0, 0), tamanhoPagina_);
        if (caixa_ && caixa_->size() != tamanhoPagina_) caixa_->resize(tamanhoPagina_);
        // Only what is on view is drawn now: the view is centred on it and
        // its margin follows between events.
        const QRect visivel = areaVisivel();
        if (!visivel.isEmpty()) {
            moveVista(visivel.adjusted(-kMargemVista, -kMargemVista, kMargemVista, kMargemVista) &
                      QRect(QPoint(0, 0), tamanhoPagina_));
            garanteVista(visivel);
        }
    }
    if (Movimento) {
        if (haMovel()) {
            if (vista_.size() == areaVista_.size() && !areaVista_.isEmpty()) area |= compoeRascunho();
            geo_.bPaintRascunho = true;
        } else {
            // Nothing follows the mouse: the view itself is shown, also where
            // the scratch bitmap last held an item.
            area |= sujo_;
        }
    }
    if (area.isEmpty()) area = QRect(QPoint(0, 0), tamanhoPagina_);

    if (!caixa_) {
        geo_.bAtualizando = false;
        return;
    }
    if (caixa_->size() != tamanhoPagina_) {
        caixa_->resize(tamanhoPagina_);
        area = QRect(QPoint(0, 0), tamanhoPagina_);
    }
    if (caixa_->isVisible() && caixa_->updatesEnabled()) {
        caixa_->repaint(area);
    } else {
        // No paint will follow while the page is not on screen, so a zoom
        // redraw ends here instead of waiting for one.
        geo_.bAtualizando = false;
    }
}

void PageView::paint(QPainter& painter, const QRect& area) {
    if (caixa_->width() != tamanhoPagina_.width()) {
        caixa_->resize(tamanhoPagina_.width(), caixa_->height());
        return;
    }
    if (caixa_->height() != tamanhoPagina_.height()) {
        caixa_->resize(caixa_->width(), tamanhoPagina_.height());
        return;
    }
    // Parts scrolled into view are drawn now; a scratch bitmap on show
    // takes them too. While an item follows the mouse every paint shows it,
    // also one asked for by the selection marks or the lines trailing it.
    const QRect r = area & QRect(QPoint(0, 0), tamanhoPagina_);
    if (!r.isEmpty()) {
        garanteVista(r);
        const bool rascunho = geo_.bPaintRascunho || haMovel();
        if (rascunho && !rascunhoValido_) compoeRascunho();
        const QImage& origem = rascunho ? rascunho_ : vista_;
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(r.topLeft(), origem, r.translated(-areaVista_.topLeft()));
    }
    desenhaSobreposicao(painter, area);
    geo_.bPaintRascunho = false;
    geo_.bAtualizando = false;
    if (!timerTela_->isActive()) timerTela_->start();
}

void PageView::wheel(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) return;
    const int delta = event->angleDelta().y();
    if (delta > 0) ++geo_.iMouseWheelZoom;
    else if (delta < 0) --geo_.iMouseWheelZoom;
    // The wheel zooms here; it does not scroll the page away at the same time.
    event->accept();
    if (QAbstractScrollArea* area = areaRolagem(caixa_))
        ancoraZoom_ = caixa_->mapTo(area->viewport(), event->position().toPoint());
    wheelZoom();
}

void PageView::zoomSteps(int passos) {
    geo_.iMouseWheelZoom += passos;
    wheelZoom();
}

void PageView::wheelZoom() {
    if (geo_.bAtualizando || geo_.iMouseWheelZoom == 0) return;
    geo_.bAtualizando = true;
    while (geo_.iMouseWheelZoom != 0) {
        if (geo_.iMouseWheelZoom > 0) {
            if (geo_.iZoom < LimiteZoom.Maximo) geo_.iZoom = static_cast<std::int16_t>(geo_.iZoom + PassoZoom);
            --geo_.iMouseWheelZoom;
        } else {
            if (geo_.iZoom > LimiteZoom.Minimo) geo_.iZoom = static_cast<std::int16_t>(geo_.iZoom - PassoZoom);
            ++geo_.iMouseWheelZoom;
        }
    }
    if (onZoom) onZoom();
    const double antes = geo_.sZoom;
    geo_.sZoom = geo_.iZoom / 100.0 * PixelsPorMilimetro;
    rolaParaZoom(antes);
    soZoom_ = true;
    write(true, true);
    soZoom_ = false;
}

void PageView::zoomTo(std::int16_t iZoom) {
    if (geo_.bAtualizando) return;
    geo_.iMouseWheelZoom = 0;
    geo_.bAtualizando = true;
    geo_.iZoom = LimiteZoom.limita(iZoom);
    if (onZoom) onZoom();
    const double antes = geo_.sZoom;
    geo_.sZoom = geo_.iZoom / 100.0 * PixelsPorMilimetro;
    ancoraZoom_.reset();
    rolaParaZoom(antes);
    soZoom_ = true;
    write(true, true);
    soZoom_ = false;
}

void PageView::zoomWholePage() {
    QAbstractScrollArea* area = areaRolagem(caixa_);
    if (!area || !paginaValida()) return;
    sheet();
    // The view without scroll bars, which a sheet that fits does not need.
    const QSize vista = area->maximumViewportSize();
    zoomTo(fitZoom(geo_.sWidth, geo_.sHeight, vista.width(), vista.height()));
}

void PageView::scrollHome() {
    if (QAbstractScrollArea* area = areaRolagem(caixa_))
        for (QScrollBar* barra : {area->horizontalScrollBar(), area->verticalScrollBar()})
            barra->setValue(barra->minimum());
}

void PageView::rolaParaZoom(double antes) {
    const std::optional<QPoint> ancora = std::exchange(ancoraZoom_, std::nullopt);
    QAbstractScrollArea* area = areaRolagem(caixa_);
    if (!area || !paginaValida()) return;
    sheet();
    const TLayoutPagina layout{geo_.sWidth, geo_.sHeight, geo_.sMargemHorizontal, geo_.sMargemVertical};
    QWidget* vista = area->viewport();
    const QPoint ponteiro = ancora.value_or(QPoint(vista->width() / 2, vista->height() / 2));
    // The page pixel under the pointer at the old zoom.
    const QPoint pixel = caixa_->mapFrom(vista, ponteiro);
    // The scroll bars take the new page's range from the paint box's size.
    caixa_->resize(FnTamanhoBitmap(layout, geo_.sZoom));
    const QSize novo = caixa_->size();
    area->horizontalScrollBar()->setValue(scrollForZoom(pixel.x() - ponteiro.x(), ponteiro.x(), antes, geo_.sZoom,
                                                        novo.width(), vista->width()));
    area->verticalScrollBar()->setValue(scrollForZoom(pixel.y() - ponteiro.y(), ponteiro.y(), antes, geo_.sZoom,
                                                      novo.height(), vista->height()));
}


void PageView::timer() {
    if (geo_.bAtualizando) return;
    timerTela_->stop();
    wheelZoom();
}


namespace {

const QColor CorSelecao(0, 120, 215);

struct Sobreposicao {
    std::vector<QRect> marcas;         // outlines of selected symbols
    std::vector<QPoint> alcas;         // ends of selected segments
    std::vector<QRect> previas;        // where carried symbols would go
    std::vector<QLine> linhasPrevias;  // where carried or following segments would go
    QRect faixa;

    // Changes whenever anything of it would be painted differently.
    std::size_t assinatura() const {
        std::size_t h = 0;
        const auto mistura = [&h](int v) { h = h * 1000003u ^ static_cast<std::size_t>(static_cast<unsigned>(v)); };
        const auto retangulo = [&](const QRect& r) {
            mistura(r.left());
            mistura(r.top());
            mistura(r.right());
            mistura(r.bottom());
        };
        for (const auto& lista : {marcas, previas}) {
            mistura(static_cast<int>(lista.size()));
            for (const QRect& r : lista) retangulo(r);
        }
        mistura(static_cast<int>(alcas.size()));
        for (const QPoint& p : alcas) retangulo(QRect(p, p));
        mistura(static_cast<int>(linhasPrevias.size()));
        for (const QLine& l : linhasPrevias) retangulo(QRect(l.p1(), l.p2()));
        retangulo(faixa);
        return h;
    }

    QRect area() const {
        QRect r = faixa.isNull() ? QRect() : faixa.adjusted(-1, -1, 2, 2);
        for (const QRect& m : marcas) r |= m.adjusted(-2, -2, 3, 3);
        for (const QPoint& p : alcas) r |= QRect(p - QPoint(4, 4), QSize(9, 9));
        for (const QRect& m : previas) r |= m.adjusted(-2, -2, 3, 3);
        for (const QLine& l : linhasPrevias) r |= QRect(l.p1(), l.p2()).normalized().adjusted(-2, -2, 3, 3);
        return r;
    }
};

// Everything of the overlay in paint-box pixels, as the page is now laid out.
Sobreposicao montaSobreposicao(const ProjectDocument& d, const TGeometriaVista& e) {
    Sobreposicao s;
    const TDadoPagina* atualPagina = d.currentPage();
    if (!atualPagina) return s;
    const TDadoPagina& pagina = *atualPagina;
    const auto atual = static_cast<std::int16_t>(d.currentPageIndex());
    const auto px = [&](double q, double margem) {
        return static_cast<int>(FnArredonda((pagina.PagGrade * 0.25L * q + margem) * e.sZoom));
    };
    const auto ponto = [&](double x, double y) {
        return QPoint(px(x, e.sMargemHorizontal), px(y, e.sMargemVertical));
    };
    const auto caixa = [&](const TDadoObjeto& o, int dx, int dy) {
        const QuarterBox b = symbolBox(o);
        const int a = HandleOffset;  // the marks run through the handles
        return QRect(ponto(b.left + dx, b.top + dy), ponto(b.right + dx, b.bottom + dy)).adjusted(-a, -a, a, a);
    };
    const Selection& sel = d.selection();
    const GridPoint g = d.session().groupLifted() ? d.session().groupOffset() : GridPoint{};
    const bool desloca = g.x != 0 || g.y != 0;
    for (std::size_t i : sel.objetos) {
        const TDadoObjeto& o = d.project().DadoObjeto[i];
        if (o.Pagina != atual) continue;
        s.marcas.push_back(caixa(o, 0, 0));
        if (desloca) s.previas.push_back(caixa(o, g.x, g.y));
    }
    for (std::size_t i : sel.links) {
        const TDadoLink& l = d.project().DadoLink[i];
        if (l.Pagina != atual) continue;
        s.alcas.push_back(ponto(l.PosX, l.PosY));
        s.alcas.push_back(ponto(l.PosX2, l.PosY2));
        if (desloca) s.linhasPrevias.emplace_back(ponto(l.PosX + g.x, l.PosY + g.y), ponto(l.PosX2 + g.x, l.PosY2 + g.y));
    }
    for (const TDadoLink& l : d.session().followingSegments())
        if (l.Pagina == atual) s.linhasPrevias.emplace_back(ponto(l.PosX, l.PosY), ponto(l.PosX2, l.PosY2));
    return s;
}

}  // namespace

// Only a changed overlay is repainted, so the marks of a selection cost
// nothing while the pointer carries something else across the page.
void PageView::updateOverlay() {
    if (!caixa_) return;
    Sobreposicao s = montaSobreposicao(documento_, geo_);
    if (faixaInicio_) s.faixa = QRect(*faixaInicio_, faixaFim_).normalized();
    const std::size_t assinatura = s.assinatura();
    if (assinatura == sobreposicaoAssinatura_) return;
    sobreposicaoAssinatura_ = assinatura;
    const QRect agora = s.area();
    const QRect tocada = sobreposicao_ | agora;
    sobreposicao_ = agora;
    if (!tocada.isEmpty()) caixa_->update(tocada);
}

void PageView::desenhaSobreposicao(QPainter& painter, const QRect& area) {
    Sobreposicao s = montaSobreposicao(documento_, geo_);
    if (faixaInicio_) s.faixa = QRect(*faixaInicio_, faixaFim_).normalized();
    const QRect tudo = s.area();
    sobreposicao_ |= tudo;
    if (!tudo.intersects(area)) return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Pens and brushes are set only for the kinds of mark there are: a drag
    // repaints this on every move.
    if (!s.marcas.empty()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(CorSelecao, 1, Qt::DashLine));
        for (const QRect& m : s.marcas) painter.drawRect(m);
        painter.setPen(QPen(CorSelecao, 1));
        painter.setBrush(Qt::white);
        // The resize handles: the corners and the middles of the sides, where
        // the editor's handle hit test finds them.
        for (const QRect& m : s.marcas) {
            const int mx = m.left() + (m.right() - m.left()) / 2, my = m.top() + (m.bottom() - m.top()) / 2;
            for (const QPoint& c : {m.topLeft(), QPoint(mx, m.top()), m.topRight(), QPoint(m.right(), my),
                                    m.bottomRight(), QPoint(mx, m.bottom()), m.bottomLeft(), QPoint(m.left(), my)})
                painter.drawRect(QRect(c - QPoint(2, 2), QSize(5, 5)));
        }
    }
    if (!s.alcas.empty()) {
        painter.setPen(QPen(CorSelecao, 1));
        painter.setBrush(CorSelecao);
        for (const QPoint& p : s.alcas) painter.drawRect(QRect(p - QPoint(3, 3), QSize(7, 7)));
    }
    if (!s.previas.empty()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(CorSelecao, 1, Qt::DotLine));
        for (const QRect& m : s.previas) painter.drawRect(m);
    }
    if (!s.linhasPrevias.empty()) {
        // In one call: each line's dashes start at its own first end, as they
        // would line by line, and the pen is set up once.
        painter.setPen(QPen(CorSelecao, 2, Qt::DashLine));
        painter.drawLines(s.linhasPrevias.data(), static_cast<int>(s.linhasPrevias.size()));
    }
    if (!s.faixa.isNull()) {
        painter.setPen(QPen(CorSelecao, 1, Qt::DashLine));
        QColor fundo = CorSelecao;
        fundo.setAlpha(40);
        painter.setBrush(fundo);
        painter.drawRect(s.faixa);
    }
    painter.restore();
}


}  // namespace korvanta
