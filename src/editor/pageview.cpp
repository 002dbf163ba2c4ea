// The page view: creating the editor form, the page and scratch bitmaps, the
// paint handler, zoom and the sheet of the current page.
#include "formdiagrama.h"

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

TDadoPagina& TFormDiagrama::FnPagina() {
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
    const QSize tamanho = FnTamanhoBitmap(layout, Estado.sZoom);
    // The bitmap is reused while its size holds; the drawing covers all of it.
    if (PaintBmp_Diagrama.size() != tamanho) PaintBmp_Diagrama = FnNovaImagemPagina(tamanho);
    QPainter painter(&PaintBmp_Diagrama);
    FnDesenhaPagina(painter, Projeto, FnPaginaAtual(), TEscala::Tela(Estado.iZoom));
    // The orientation button shows the sheet of the page on view.
    const char* icone = FnPagina().PagOrientacao ? "iconeRetrato" : "iconePaisagem";
    if (AcOrientation->property("iconeAtual").toByteArray() != icone) {
        AcOrientation->setIcon(AcOrientation->property(icone).value<QIcon>());
        AcOrientation->setProperty("iconeAtual", QByteArray(icone));
    }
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
QRect TFormDiagrama::desenhaSprite(QImage& alvo) {
    const TDadoPagina& pagina = FnPagina();
    const TDadoObjeto& o = Estado.ObjetoMovel;
    const auto atual = static_cast<std::int16_t>(FnPaginaAtual());
    const QPoint centro(FnPosicaoDispositivo(pagina.PagGrade, o.PosX, Estado.sMargemHorizontal, Estado.sZoom),
                        FnPosicaoDispositivo(pagina.PagGrade, o.PosY, Estado.sMargemVertical, Estado.sZoom));
    if (!spriteValido_ || !mesmaAparencia(o, spriteObjeto_)) {
        // Measured on a real canvas, so that any text cell has its true size.
        QImage rascunho(1, 1, QImage::Format_ARGB32_Premultiplied);
        rascunho.setDotsPerMeterX(3780);
        rascunho.setDotsPerMeterY(3780);
        QPainter pintorMedida(&rascunho);
        QPainterCanvas medida(pintorMedida);
        medida.SetFont(QString::fromStdString(pagina.FontName), TEscala::Tela(Estado.iZoom).pontos(pagina.FontSize));
        TAreaCanvas area(medida);
        FnDesenhaObjeto(o, area, Estado.sMargemHorizontal, Estado.sMargemVertical, Estado.sZoom,
                        pagina.PagGrade, false, atual, pagina.TamanhoLinha);
        const QRect limites = area.area();
        sprite_ = QImage(limites.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        sprite_.setDotsPerMeterX(3780);
        sprite_.setDotsPerMeterY(3780);
        sprite_.fill(Qt::transparent);
        QPainter painter(&sprite_);
        painter.translate(-limites.topLeft());
        QPainterCanvas tela(painter);
        tela.SetFont(QString::fromStdString(pagina.FontName), TEscala::Tela(Estado.iZoom).pontos(pagina.FontSize));
        FnDesenhaObjeto(o, tela, Estado.sMargemHorizontal, Estado.sMargemVertical, Estado.sZoom,
                        pagina.PagGrade, false, atual, pagina.TamanhoLinha);
        spriteOrigem_ = limites.topLeft() - centro;
        spriteObjeto_ = o;
        spriteValido_ = true;
    }
    const QRect destino(centro + spriteOrigem_, sprite_.size());
    QPainter painter(&alvo);
    painter.drawImage(destino.topLeft(), sprite_);
    return destino;
}

// Draws the object and the segment that follow the mouse; returns the pixels touched.
QRect TFormDiagrama::desenhaMovel(QImage& alvo) {
    const TDadoPagina& pagina = FnPagina();
    const auto atual = static_cast<std::int16_t>(FnPaginaAtual());
    const TDadoObjeto& o = Estado.ObjetoMovel;
    QRect tocado;
    const bool objetoVisivel = o.Ativo && o.Pagina == atual;
    const bool copiaSimbolo = objetoVisivel && semTexto(o);
    if (copiaSimbolo) tocado = desenhaSprite(alvo);
    const bool linkVisivel = Estado.LinkMovel.Ativo && Estado.LinkMovel.Pagina == atual;
    if ((objetoVisivel && !copiaSimbolo) || linkVisivel) {
        QPainter painter(&alvo);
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

void TFormDiagrama::FnEscrevePagina(bool Total, bool Movimento) {
    if (!FnPaginaValida()) return;
    QRect area;
    if (Total) {
        FnCriaGrade();
        rascunhoValido_ = false;
        spriteValido_ = false;
        Estado.bPaintRascunho = false;
        area = PaintBmp_Diagrama.rect();
    }
    if (Movimento) {
        // The scratch bitmap is the page plus the moving item. After a rebuild
        // it is copied whole; between rebuilds only the pixels the item
        // covered are put back from the page before it is drawn again.
        if (!rascunhoValido_ || PaintBmp_Rasc.size() != PaintBmp_Diagrama.size() ||
            PaintBmp_Rasc.format() != PaintBmp_Diagrama.format()) {
            PaintBmp_Rasc = PaintBmp_Diagrama.copy();
            rascunhoValido_ = true;
            area = PaintBmp_Rasc.rect();
        } else if (!sujo_.isEmpty()) {
            const int bytes = sujo_.width() * 4;
            for (int y = sujo_.top(); y <= sujo_.bottom(); ++y)
                std::memcpy(PaintBmp_Rasc.scanLine(y) + sujo_.left() * 4,
                            PaintBmp_Diagrama.constScanLine(y) + sujo_.left() * 4, bytes);
            area |= sujo_;
        }
        sujo_ = desenhaMovel(PaintBmp_Rasc) & PaintBmp_Rasc.rect();
        area |= sujo_;
        Estado.bPaintRascunho = true;
    }
    if (area.isEmpty()) area = PaintBmp_Diagrama.rect();

    if (!PaintBox_Diagrama) {
        Estado.bAtualizando = false;
        return;
    }
    if (PaintBox_Diagrama->size() != PaintBmp_Diagrama.size()) {
        PaintBox_Diagrama->resize(PaintBmp_Diagrama.size());
        area = PaintBmp_Diagrama.rect();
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
    if (PaintBox_Diagrama->width() != PaintBmp_Diagrama.width()) {
        PaintBox_Diagrama->resize(PaintBmp_Diagrama.width(), PaintBox_Diagrama->height());
        return;
    }
    if (PaintBox_Diagrama->height() != PaintBmp_Diagrama.height()) {
        PaintBox_Diagrama->resize(PaintBox_Diagrama->width(), PaintBmp_Diagrama.height());
        return;
    }
    const QImage& origem = Estado.bPaintRascunho ? PaintBmp_Rasc : PaintBmp_Diagrama;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area.topLeft(), origem, area);
    FnDesenhaSobreposicao(painter, area);
    Estado.bPaintRascunho = false;
    Estado.bAtualizando = false;
    TimerTela->start();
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
    if (State == 2) ++Estado.iMouseWheelZoom;       // up
    else if (State == 3) --Estado.iMouseWheelZoom;  // down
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
    FnEscrevePagina(true, true);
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
    FnEscrevePagina(true, true);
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

void TFormDiagrama::AcOrientationExecute() {
    if (!FnPaginaValida()) return;
    const TProjeto antes = Projeto;
    TDadoPagina& pagina = FnPagina();
    const TDadoDocumento& doc = Projeto.DadoDocumento[0];
    if (pagina.PagOrientacao) {
        Estado.sWidth = doc.FolhaMaior;
        Estado.sHeight = doc.FolhaMenor;
        pagina.PagOrientacao = false;
    } else {
        Estado.sWidth = doc.FolhaMenor;
        Estado.sHeight = doc.FolhaMaior;
        pagina.PagOrientacao = true;
    }
    std::swap(Estado.sMargemHorizontal, Estado.sMargemVertical);
    FnRegistra("ChangeOrientation", antes);
    FnEscrevePagina(true, false);
}

void TFormDiagrama::FnNovaPagina() {
    korvanta::FnNovaPagina(Projeto, FontDialog1);
    FnRegraFolha();
}

void TFormDiagrama::AcMenuNewExecute() {
    FnNovoProjeto(Projeto, FnNow(), FnFormatoDataEscolhido(), FnTamanhoPapelEscolhido(), fdTitulo,
                  FontDialog1);
    // Nothing that followed the mouse or was selected belongs to the new project.
    Estado.ObjetoMovel = TDadoObjeto{};
    Estado.ObjetoEdicao = TDadoObjeto{};
    Estado.LinkMovel = TDadoLink{};
    Estado.LinkMovel.PosicaoTop = true;
    Estado.Selecao = TSelecao{};
    Sessao.reset();
    Historico.clear();
    Estado.sFileName.clear();
    Estado.iZoom = LimiteZoom.Padrao;
    Estado.sZoom = PixelsPorMilimetro;
    Estado.iSymbolSize = LimiteSimbolo.Padrao;
    AcPointer->setChecked(true);
    FnRegraFolha();
    FnAtualizaStZoom();
    FnAtualizaStPage();
    FnAtualizaStLineSize();
    FnAtualizaStSymbolSize();
    FnEscrevePagina(true, false);
    FnLiberaArquivo();
    FnAtualizaModificado();
    if (StatusBar) StatusBar->SetSimpleText(QString());
}

}  // namespace korvanta
