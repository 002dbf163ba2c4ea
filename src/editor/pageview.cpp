// The page view: creating the editor form, the view and scratch bitmaps, the
// paint handler, zoom and the sheet of the current page.
#include "formdiagrama.h"

#include "spinbutton.h"

#include "colorbutton.h"
#include "dates.h"
#include "idioma.h"
#include "limites.h"
#include "paintbox.h"
#include "qpaintercanvas.h"
#include "renderer.h"
#include "areacanvas.h"
#include "statusbar.h"
#include "zoomview.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace korvanta {

TFormDiagrama* FormDiagrama = nullptr;

namespace {

// The scroll area that shows the page, when the paint box has one.
QAbstractScrollArea* areaRolagem(QWidget* caixa) {
    for (QWidget* w = caixa ? caixa->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area;
    return nullptr;
}

}  // namespace

TFormDiagrama::TFormDiagrama(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FormDiagrama"));
    TimerTela = new QTimer(this);
    TimerTela->setInterval(10);
    TimerTela->setSingleShot(false);
    connect(TimerTela, &QTimer::timeout, this, [this] { evTimerTela(); });

    PaintBmp_Editor = FnNovaImagemPagina(QSize(190, 190));
    cacheDesenho_ = std::make_unique<DrawingCache>();
    timerMargem_ = new QTimer(this);
    timerMargem_->setSingleShot(true);
    timerMargem_->setInterval(0);
    connect(timerMargem_, &QTimer::timeout, this, [this] { preencheMargem(); });

    // Pages of the settings dialogs and of the object editor; their tabs are never shown.
    pcDiagrama = new QStackedWidget(this);
    for (int i = 0; i < 6; ++i) pcDiagrama->addWidget(new QWidget(pcDiagrama));
    pmEdit = new QMenu(this);

    Estado.bPaintRascunho = false;
    Estado.bAtualizando = false;
    Estado.iMouseWheelZoom = 0;
    Estado.sZoom = PixelsPorMilimetro;
    criaAcoes();
    criaAcoesEdicao();
    criaAcoesZoom();
    Documento.setListener([this](const DocumentNotice& aviso) { evDocumento(aviso); });
}

TFormDiagrama::~TFormDiagrama() {
    if (FormDiagrama == this) FormDiagrama = nullptr;
}

TFormDiagrama* CriaDiagrama(TPaintBox* Canvas, TStatusBar* StatusBar) {
    // Owned by the main window, so it ends with it.
    auto* form = new TFormDiagrama(Canvas ? Canvas->window() : nullptr);
    FormDiagrama = form;
    form->StatusBar = StatusBar;
    form->PaintBox_Diagrama = Canvas;
    if (Canvas) {
        Canvas->OnDblClick = [form] { form->evPaintBoxDblClick(); };
        Canvas->OnMouseDown = [form](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
            form->evPaintBoxMouseDown(b, s, x, y);
        };
        Canvas->OnMouseMove = [form](Qt::KeyboardModifiers s, int x, int y) {
            form->evPaintBoxMouseMove(s, x, y);
        };
        Canvas->OnMouseUp = [form](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
            form->evPaintBoxMouseUp(b, s, x, y);
        };
        Canvas->OnPaint = [form](QPainter& p, const QRect& r) { form->evPaintBoxPaint(p, r); };
        Canvas->OnMouseWheel = [form](QWheelEvent* e) { form->evPaintBoxMouseWheel(e); };
        Canvas->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(Canvas, &QWidget::customContextMenuRequested, form,
                         [form](const QPoint& p) { form->evPaintBoxContextMenu(p); });
    }
    form->AcMenuNewExecute();
    return form;
}

bool TFormDiagrama::FnPaginaValida() const {
    return !Projeto.DadoDocumento.empty() && FnPaginaAtual() >= 0 &&
           static_cast<std::size_t>(FnPaginaAtual()) < Projeto.DadoPagina.size();
}

int TFormDiagrama::FnPaginaAtual() const {
    return Projeto.DadoDocumento.empty() ? 0 : Projeto.DadoDocumento[0].Pagina;
}

const TDadoPagina& TFormDiagrama::FnPagina() const {
    return Projeto.DadoPagina.at(static_cast<std::size_t>(FnPaginaAtual()));
}

void TFormDiagrama::FnRegraFolha() {
    if (!FnPaginaValida()) return;
    korvanta::FnRegraFolha(Projeto.DadoDocumento[0], FnPagina(), Estado.sWidth, Estado.sHeight);
}

void TFormDiagrama::FnAtualizaMargem() {
    TLayoutPagina layout;
    layout.sWidth = Estado.sWidth;
    layout.sHeight = Estado.sHeight;
    korvanta::FnAtualizaMargem(FnPagina(), layout);
    Estado.sMargemHorizontal = layout.sMargemHorizontal;
    Estado.sMargemVertical = layout.sMargemVertical;
}

void TFormDiagrama::FnCriaGrade() {
    FnRegraFolha();
    FnAtualizaMargem();
    TLayoutPagina layout{Estado.sWidth, Estado.sHeight, Estado.sMargemHorizontal,
                         Estado.sMargemVertical};
    tamanhoPagina_ = FnTamanhoBitmap(layout, Estado.sZoom);
    // Whatever the view held belongs to the page as it was.
    validaVista_ = QRegion();
    // The orientation button shows the sheet of the page on view.
    const char* icone = FnPagina().PagOrientacao ? "iconeRetrato" : "iconePaisagem";
    if (AcOrientation->property("iconeAtual").toByteArray() != icone) {
        AcOrientation->setIcon(AcOrientation->property(icone).value<QIcon>());
        AcOrientation->setProperty("iconeAtual", QByteArray(icone));
    }
}

QImage TFormDiagrama::FnPaginaInteira() const {
    if (!FnPaginaValida()) return {};
    const TEscala escala = TEscala::Tela(Estado.iZoom);
    QImage imagem = FnNovaImagemPagina(FnTamanhoBitmap(FnLayoutPagina(Projeto, FnPaginaAtual()), escala.sZoom));
    QPainter painter(&imagem);
    FnDesenhaPagina(painter, Projeto, FnPaginaAtual(), escala);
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

QRect TFormDiagrama::areaVisivel() const {
    if (!PaintBox_Diagrama || !PaintBox_Diagrama->isVisible()) return {};
    return PaintBox_Diagrama->visibleRegion().boundingRect() & QRect(QPoint(0, 0), tamanhoPagina_);
}

void TFormDiagrama::moveVista(const QRect& nova) {
    if (nova == AreaVista && PaintBmp_Vista.size() == nova.size()) return;
    QImage imagem = PaintBmp_Vista.size() == nova.size() && validaVista_.isEmpty() ? std::move(PaintBmp_Vista)
                                                                                   : novaImagemVista(nova.size());
    validaVista_ &= nova;
    for (const QRect& r : validaVista_) copiaPixels(PaintBmp_Vista, AreaVista.topLeft(), imagem, nova.topLeft(), r);
    PaintBmp_Vista = std::move(imagem);
    AreaVista = nova;
    rascunhoValido_ = false;
    sujo_ = QRect();
}

void TFormDiagrama::desenhaVista(const QRect& regiao) {
    {
        QPainter painter(&PaintBmp_Vista);
        painter.translate(regiao.topLeft() - AreaVista.topLeft());
        const TEscala escala = TEscala::Tela(Estado.iZoom);
        if (omitidos_.empty()) {
            FnDesenhaRegiao(painter, Projeto, FnPaginaAtual(), escala, regiao, indiceDesenho_, cacheDesenho_.get());
        } else {
            std::vector<std::uint32_t> objetos, links;
            indiceDesenho_.consulta(Projeto, FnPaginaAtual(), escala, regiao, objetos, links);
            std::erase_if(links, [this](std::uint32_t i) {
                return std::binary_search(omitidos_.begin(), omitidos_.end(), i);
            });
            FnDesenhaRegiao(painter, Projeto, FnPaginaAtual(), escala, regiao, objetos, links, cacheDesenho_.get());
        }
    }
    validaVista_ |= regiao;
    // The scratch bitmap follows, unless the moving item lies there too.
    if (rascunhoValido_) {
        if (regiao.intersects(sujo_)) rascunhoValido_ = false;
        else copiaPixels(PaintBmp_Vista, AreaVista.topLeft(), PaintBmp_RascVista, AreaVista.topLeft(), regiao);
    }
}

QRegion TFormDiagrama::garanteVista(const QRect& precisa) {
    const QRect r = precisa & QRect(QPoint(0, 0), tamanhoPagina_);
    if (r.isEmpty()) return {};
    if (!AreaVista.contains(r) || PaintBmp_Vista.size() != AreaVista.size())
        moveVista((areaVisivel() | r).adjusted(-kMargemVista, -kMargemVista, kMargemVista, kMargemVista) &
                  QRect(QPoint(0, 0), tamanhoPagina_));
    if (cobre(validaVista_, r)) return {};
    const QRegion falta = QRegion(r) - validaVista_;
    for (const QRect& f : falta) desenhaVista(f);
    if (!cobre(validaVista_, AreaVista)) timerMargem_->start();
    return falta;
}

void TFormDiagrama::preencheMargem() {
    if (!FnPaginaValida() || PaintBmp_Vista.size() != AreaVista.size()) return;
    const QRegion falta = QRegion(AreaVista) - validaVista_;
    if (falta.isEmpty()) return;
    // One piece at a time, so that input waiting meanwhile is not held up.
    desenhaVista(*falta.begin());
    if (falta.rectCount() > 1) timerMargem_->start();
}

namespace {

// Objects that draw alike wherever they lie. Captions are left out of the
// copied symbols: anti-aliased text over a transparent sprite would not blend
// exactly as it does drawn on the page.
bool mesmaAparencia(const TDadoObjeto& a, const TDadoObjeto& b) {
    return a.Objeto == b.Objeto && a.Tamanho == b.Tamanho && a.FillColor == b.FillColor &&
           a.LineColor == b.LineColor && a.FontColor == b.FontColor && a.FontStyles == b.FontStyles;
}

bool semTexto(const TDadoObjeto& o) {
    return o.Texto1.empty() && o.Texto2.empty() && o.Texto3.empty() && o.Texto4.empty() && o.Texto5.empty();
}

}  // namespace

// Copies the moving symbol to its place, drawing it first when its look
// changed; returns the pixels touched.
QRect TFormDiagrama::desenhaSprite(QImage& alvo, const QPoint& origem) {
    const TDadoPagina& pagina = FnPagina();
    const TDadoObjeto& o = Estado.ObjetoMovel;
    const auto atual = static_cast<std::int16_t>(FnPaginaAtual());
    const QPoint centro(FnPosicaoDispositivo(pagina.PagGrade, o.PosX, Estado.sMargemHorizontal, Estado.sZoom),
                        FnPosicaoDispositivo(pagina.PagGrade, o.PosY, Estado.sMargemVertical, Estado.sZoom));
    if (!spriteValido_ || !mesmaAparencia(o, spriteObjeto_)) {
        // Measured on a real canvas, so that any text cell has its true size.
        QImage rascunho = FnNovaImagem96(QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        QPainter pintorMedida(&rascunho);
        QPainterCanvas medida(pintorMedida);
        medida.SetFont(QString::fromStdString(pagina.FontName), TEscala::Tela(Estado.iZoom).pontos(pagina.FontSize));
        TAreaCanvas area(medida);
        FnDesenhaObjeto(o, area, Estado.sMargemHorizontal, Estado.sMargemVertical, Estado.sZoom,
                        pagina.PagGrade, false, atual, pagina.TamanhoLinha);
        const QRect limites = area.area();
        sprite_ = FnNovaImagem96(limites.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        sprite_.fill(Qt::transparent);
        QPainter painter(&sprite_);
        painter.translate(-limites.topLeft());
        QPainterCanvas tela(painter);
        tela.SetFont(QString::fromStdString(pagina.FontName), TEscala::Tela(Estado.iZoom).pontos(pagina.FontSize));
        FnDesenhaObjeto(o, tela, Estado.sMargemHorizontal, Estado.sMargemVertical, Estado.sZoom,
                        pagina.PagGrade, false, atual, pagina.TamanhoLinha);
        painter.end();
        spriteOrigem_ = limites.topLeft() - centro;
        spriteObjeto_ = o;
        spriteValido_ = true;
        // Shapes are drawn without anti-aliasing, so each pixel of the sprite
        // is either untouched or opaque, and an opaque pixel is the page's
        // pixel as it stands: the runs of opaque pixels are copied as they
        // are. A sprite with any pixel in between is blended instead.
        spriteTrechos_.clear();
        spriteOpaco_ = true;
        for (int y = 0; y < sprite_.height() && spriteOpaco_; ++y) {
            const auto* linha = reinterpret_cast<const QRgb*>(sprite_.constScanLine(y));
            for (int x = 0; x < sprite_.width();) {
                const int a = qAlpha(linha[x]);
                if (a != 0 && a != 255) {
                    spriteOpaco_ = false;
                    break;
                }
                int fim = x;
                while (fim < sprite_.width() && qAlpha(linha[fim]) == a) ++fim;
                if (a == 255) spriteTrechos_.push_back({y, x, fim - x});
                x = fim;
            }
        }
    }
    const QRect destino(centro + spriteOrigem_, sprite_.size());
    if (!spriteOpaco_) {
        QPainter painter(&alvo);
        painter.drawImage(destino.topLeft() - origem, sprite_);
        return destino;
    }
    const QPoint canto = destino.topLeft() - origem;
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
    return destino;
}

// Draws the object and the segment that follow the mouse on a bitmap of the
// page part whose top-left is page pixel `origem`; returns the page pixels
// touched.
QRect TFormDiagrama::desenhaMovel(QImage& alvo, const QPoint& origem) {
    const TDadoPagina& pagina = FnPagina();
    const auto atual = static_cast<std::int16_t>(FnPaginaAtual());
    const TDadoObjeto& o = Estado.ObjetoMovel;
    QRect tocado;
    const bool objetoVisivel = o.Ativo && o.Pagina == atual;
    const bool copiaSimbolo = objetoVisivel && semTexto(o);
    if (copiaSimbolo) tocado = desenhaSprite(alvo, origem);
    const bool linkVisivel = Estado.LinkMovel.Ativo && Estado.LinkMovel.Pagina == atual;
    if ((objetoVisivel && !copiaSimbolo) || linkVisivel) {
        QPainter painter(&alvo);
        painter.translate(-origem);
        QPainterCanvas tela(painter);
        tela.SetFont(QString::fromStdString(pagina.FontName),
                     TEscala::Tela(Estado.iZoom).pontos(pagina.FontSize));
        TAreaCanvas area(tela);
        if (!copiaSimbolo)
            FnDesenhaObjeto(o, area, Estado.sMargemHorizontal, Estado.sMargemVertical, Estado.sZoom,
                            pagina.PagGrade, false, atual, pagina.TamanhoLinha);
        FnDesenhaLink(Estado.LinkMovel, area, Estado.sMargemHorizontal, Estado.sMargemVertical,
                      Estado.sZoom, pagina.PagGrade, false, atual, pagina.TamanhoLinha);
        tocado |= area.area();
    }
    return tocado;
}

bool TFormDiagrama::haMovel() const {
    const auto atual = static_cast<std::int16_t>(FnPaginaAtual());
    return (Estado.ObjetoMovel.Ativo && Estado.ObjetoMovel.Pagina == atual) ||
           (Estado.LinkMovel.Ativo && Estado.LinkMovel.Pagina == atual);
}

QRect TFormDiagrama::compoeRascunho() {
    QRect area;
    if (!rascunhoValido_ || PaintBmp_RascVista.size() != PaintBmp_Vista.size()) {
        // Copied whole after a rebuild or when the view moved; between them
        // only the pixels the item covered are put back before it is drawn
        // again.
        if (PaintBmp_RascVista.size() != PaintBmp_Vista.size()) PaintBmp_RascVista = novaImagemVista(PaintBmp_Vista.size());
        for (const QRect& r : validaVista_)
            copiaPixels(PaintBmp_Vista, AreaVista.topLeft(), PaintBmp_RascVista, AreaVista.topLeft(), r);
        rascunhoValido_ = true;
        area = AreaVista;
    } else if (!sujo_.isEmpty()) {
        copiaPixels(PaintBmp_Vista, AreaVista.topLeft(), PaintBmp_RascVista, AreaVista.topLeft(), sujo_);
        area |= sujo_;
    }
    sujo_ = desenhaMovel(PaintBmp_RascVista, AreaVista.topLeft()) & AreaVista;
    area |= sujo_;
    return area;
}

void TFormDiagrama::FnEscrevePagina(bool Total, bool Movimento) {
    if (!FnPaginaValida()) return;
    // The segments that follow a carried symbol are drawn where they would
    // go, so the page leaves them out where they lie: the view is drawn
    // again whenever that set changes (a symbol lifted, put down or back).
    if (std::vector<std::uint32_t> omitidos = Sessao.segmentsLeftOut(); omitidos != omitidos_) {
        omitidos_ = std::move(omitidos);
        Total = true;
    }
    QRect area;
    if (Total) {
        FnCriaGrade();
        // A zoom leaves the project as it was; captions change only through
        // recorded edits.
        const std::pair tamanhos(Projeto.DadoObjeto.size(), Projeto.DadoLink.size());
        if (!soZoom_ || tamanhos != tamanhosIndice_) {
            indiceDesenho_.atualiza(Projeto, Historico.revision() != revisaoIndice_);
            revisaoIndice_ = Historico.revision();
            tamanhosIndice_ = tamanhos;
        }
        rascunhoValido_ = false;
        spriteValido_ = false;
        Estado.bPaintRascunho = false;
        area = QRect(QPoint(0, 0), tamanhoPagina_);
        if (PaintBox_Diagrama && PaintBox_Diagrama->size() != tamanhoPagina_) PaintBox_Diagrama->resize(tamanhoPagina_);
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
            if (PaintBmp_Vista.size() == AreaVista.size() && !AreaVista.isEmpty()) area |= compoeRascunho();
            Estado.bPaintRascunho = true;
        } else {
            // Nothing follows the mouse: the view itself is shown, also where
            // the scratch bitmap last held an item.
            area |= sujo_;
        }
    }
    if (area.isEmpty()) area = QRect(QPoint(0, 0), tamanhoPagina_);

    if (!PaintBox_Diagrama) {
        Estado.bAtualizando = false;
        return;
    }
    if (PaintBox_Diagrama->size() != tamanhoPagina_) {
        PaintBox_Diagrama->resize(tamanhoPagina_);
        area = QRect(QPoint(0, 0), tamanhoPagina_);
    }
    if (PaintBox_Diagrama->isVisible() && PaintBox_Diagrama->updatesEnabled()) {
        PaintBox_Diagrama->repaint(area);
    } else {
        // No paint will follow while the page is not on screen, so a zoom
        // redraw ends here instead of waiting for one.
        Estado.bAtualizando = false;
    }
}

void TFormDiagrama::evPaintBoxPaint(QPainter& painter, const QRect& area) {
    if (PaintBox_Diagrama->width() != tamanhoPagina_.width()) {
        PaintBox_Diagrama->resize(tamanhoPagina_.width(), PaintBox_Diagrama->height());
        return;
    }
    if (PaintBox_Diagrama->height() != tamanhoPagina_.height()) {
        PaintBox_Diagrama->resize(PaintBox_Diagrama->width(), tamanhoPagina_.height());
        return;
    }
    // Parts scrolled into view are drawn now; a scratch bitmap on show
    // takes them too. While an item follows the mouse every paint shows it,
    // also one asked for by the selection marks or the lines trailing it.
    const QRect r = area & QRect(QPoint(0, 0), tamanhoPagina_);
    if (!r.isEmpty()) {
        garanteVista(r);
        const bool rascunho = Estado.bPaintRascunho || haMovel();
        if (rascunho && !rascunhoValido_) compoeRascunho();
        const QImage& origem = rascunho ? PaintBmp_RascVista : PaintBmp_Vista;
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(r.topLeft(), origem, r.translated(-AreaVista.topLeft()));
    }
    FnDesenhaSobreposicao(painter, area);
    Estado.bPaintRascunho = false;
    Estado.bAtualizando = false;
    if (!TimerTela->isActive()) TimerTela->start();
}

void TFormDiagrama::evPaintBoxMouseWheel(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) return;
    const int delta = event->angleDelta().y();
    if (delta > 0) ++Estado.iMouseWheelZoom;
    else if (delta < 0) --Estado.iMouseWheelZoom;
    // The wheel zooms here; it does not scroll the page away at the same time.
    event->accept();
    if (QAbstractScrollArea* area = areaRolagem(PaintBox_Diagrama))
        ancoraZoom_ = PaintBox_Diagrama->mapTo(area->viewport(), event->position().toPoint());
    FnMouseWheelZoom();
}

void TFormDiagrama::evZoomClick(int State) {
    if (State == ssUpBtn) ++Estado.iMouseWheelZoom;
    else if (State == ssDownBtn) --Estado.iMouseWheelZoom;
    FnMouseWheelZoom();
}

void TFormDiagrama::FnMouseWheelZoom() {
    if (Estado.bAtualizando || Estado.iMouseWheelZoom == 0) return;
    Estado.bAtualizando = true;
    while (Estado.iMouseWheelZoom != 0) {
        if (Estado.iMouseWheelZoom > 0) {
            if (Estado.iZoom < LimiteZoom.Maximo) Estado.iZoom = static_cast<std::int16_t>(Estado.iZoom + PassoZoom);
            --Estado.iMouseWheelZoom;
        } else {
            if (Estado.iZoom > LimiteZoom.Minimo) Estado.iZoom = static_cast<std::int16_t>(Estado.iZoom - PassoZoom);
            ++Estado.iMouseWheelZoom;
        }
    }
    FnAtualizaStZoom();
    const double antes = Estado.sZoom;
    Estado.sZoom = Estado.iZoom / 100.0 * PixelsPorMilimetro;
    FnRolaParaZoom(antes);
    soZoom_ = true;
    FnEscrevePagina(true, true);
    soZoom_ = false;
}

void TFormDiagrama::FnZoomPara(std::int16_t iZoom) {
    if (Estado.bAtualizando) return;
    Estado.iMouseWheelZoom = 0;
    Estado.bAtualizando = true;
    Estado.iZoom = LimiteZoom.limita(iZoom);
    FnAtualizaStZoom();
    const double antes = Estado.sZoom;
    Estado.sZoom = Estado.iZoom / 100.0 * PixelsPorMilimetro;
    ancoraZoom_.reset();
    FnRolaParaZoom(antes);
    soZoom_ = true;
    FnEscrevePagina(true, true);
    soZoom_ = false;
}

void TFormDiagrama::AcZoomWholePageExecute() {
    QAbstractScrollArea* area = areaRolagem(PaintBox_Diagrama);
    if (!area || !FnPaginaValida()) return;
    FnRegraFolha();
    // The view without scroll bars, which a sheet that fits does not need.
    const QSize vista = area->maximumViewportSize();
    FnZoomPara(fitZoom(Estado.sWidth, Estado.sHeight, vista.width(), vista.height()));
}

void TFormDiagrama::AcZoomActualSizeExecute() { FnZoomPara(LimiteZoom.Padrao); }

void TFormDiagrama::FnRolaParaZoom(double antes) {
    const std::optional<QPoint> ancora = std::exchange(ancoraZoom_, std::nullopt);
    QAbstractScrollArea* area = areaRolagem(PaintBox_Diagrama);
    if (!area || !FnPaginaValida()) return;
    FnRegraFolha();
    const TLayoutPagina layout{Estado.sWidth, Estado.sHeight, Estado.sMargemHorizontal, Estado.sMargemVertical};
    QWidget* vista = area->viewport();
    const QPoint ponteiro = ancora.value_or(QPoint(vista->width() / 2, vista->height() / 2));
    // The page pixel under the pointer at the old zoom.
    const QPoint pixel = PaintBox_Diagrama->mapFrom(vista, ponteiro);
    // The scroll bars take the new page's range from the paint box's size.
    PaintBox_Diagrama->resize(FnTamanhoBitmap(layout, Estado.sZoom));
    const QSize novo = PaintBox_Diagrama->size();
    area->horizontalScrollBar()->setValue(scrollForZoom(pixel.x() - ponteiro.x(), ponteiro.x(), antes, Estado.sZoom,
                                                        novo.width(), vista->width()));
    area->verticalScrollBar()->setValue(scrollForZoom(pixel.y() - ponteiro.y(), ponteiro.y(), antes, Estado.sZoom,
                                                      novo.height(), vista->height()));
}

void TFormDiagrama::criaAcoesZoom() {
    AcZoomWholePage = novaAcao("AcZoomWholePage", "ZoomWholePage");
    AcZoomActualSize = novaAcao("AcZoomActualSize", "ZoomActualSize");
    AcZoomWholePage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    AcZoomActualSize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    connect(AcZoomWholePage, &QAction::triggered, this, [this] { AcZoomWholePageExecute(); });
    connect(AcZoomActualSize, &QAction::triggered, this, [this] { AcZoomActualSizeExecute(); });
}

void TFormDiagrama::FnCreateMenuView(QMenu* MenuItem) {
    // The shortcuts act wherever the main window has the focus. The page's
    // pop-up menu offers them after the Edit menu's commands.
    MenuItem->addAction(AcZoomWholePage);
    MenuItem->addAction(AcZoomActualSize);
    pmEdit->addSeparator();
    pmEdit->addAction(AcZoomWholePage);
    pmEdit->addAction(AcZoomActualSize);
}

void TFormDiagrama::evTimerTela() {
    if (Estado.bAtualizando) return;
    TimerTela->stop();
    FnMouseWheelZoom();
}

void TFormDiagrama::AcOrientationExecute() { Documento.toggleOrientation(); }

void TFormDiagrama::AcMenuNewExecute() {
    // The page, the bar and the title follow the new project once, at the end.
    const ProjectDocument::Batch lote(Documento);
    FnLiberaArquivo();
    Documento.newProject(FnNow(), FnFormatoDataEscolhido(), FnTamanhoPapelEscolhido(), fdTitulo, FontDialog1);
    Estado.iZoom = LimiteZoom.Padrao;
    Estado.sZoom = PixelsPorMilimetro;
    Estado.iSymbolSize = LimiteSimbolo.Padrao;
    AcPointer->setChecked(true);
    FnAtualizaStZoom();
    FnAtualizaStSymbolSize();
    // The new project is shown from the top-left corner of its page, not
    // where the last one was scrolled to.
    if (QAbstractScrollArea* area = areaRolagem(PaintBox_Diagrama))
        for (QScrollBar* barra : {area->horizontalScrollBar(), area->verticalScrollBar()})
            barra->setValue(barra->minimum());
    if (StatusBar) StatusBar->SetSimpleText(QString());
}

}  // namespace korvanta
