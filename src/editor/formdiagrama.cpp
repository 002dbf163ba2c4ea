// The editor form: creating it and wiring the paint box to it and to its
// page view, and the page view's commands (zoom, orientation).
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

// Builds the editor form in two stages and passes events and commands on from it. The constructor
// makes the page view, the empty settings pages and the actions; CriaDiagrama then hands over the
// paint box and the status bar and starts the first project. Mouse button, move and drop events go
// to the form's own handlers, while painting and the wheel go straight to Vista. Zoom and redraw
// calls are forwarded to Vista and page queries to Documento, whose notices come back through the
// listener set in the constructor.
TFormDiagrama* FormDiagrama = nullptr;

TFormDiagrama::TFormDiagrama(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FormDiagrama"));
    Vista = new PageView(Documento, this);
    Vista->onZoom = [this] {
        FnAtualizaStZoom();
        // The caption field was laid over the symbol at the old zoom.
        FnFechaLegendaNaPagina(true);
    };
    PaintBmp_Editor = FnNovaImagemPagina(QSize(190, 190));

    // Pages of the settings dialogs and of the object editor; their tabs are never shown.
    pcDiagrama = new QStackedWidget(this);
    pcDiagrama->setObjectName(QStringLiteral("pcDiagrama"));
    // Quantas comes last in the enum and so counts the pages: six empty widgets at indexes 0 to 5,
    // each matching its TPaginaConfig value.
    for (int i = 0; i < static_cast<int>(TPaginaConfig::Quantas); ++i) pcDiagrama->addWidget(new QWidget(pcDiagrama));
    pmEdit = new QMenu(this);
    pmEdit->setObjectName(QStringLiteral("pmEdit"));

    criaAcoes();
    criaAcoesEdicao();
    criaAcoesZoom();
    // The listener is set last, so that no notice reaches evDocumento while the actions are still
    // null.
    Documento.setListener([this](const DocumentNotice& aviso) { evDocumento(aviso); });
}

TFormDiagrama::~TFormDiagrama() {
    // Only the form the global points at clears it; destroying another one leaves the current form
    // reachable.
    if (FormDiagrama == this) FormDiagrama = nullptr;
}

TFormDiagrama* CriaDiagrama(TPaintBox* Canvas, TStatusBar* StatusBar) {
    // Owned by the main window, so it ends with it.
    auto* form = new TFormDiagrama(Canvas ? Canvas->window() : nullptr);
    FormDiagrama = form;
    form->StatusBar = StatusBar;
    form->PaintBox_Diagrama = Canvas;
    form->Vista->setPaintBox(Canvas);
    // These hooks hold the bare form pointer, so the form must still exist whenever the paint box
    // calls one.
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
        Canvas->OnPaint = [form](QPainter& p, const QRect& r) { form->Vista->paint(p, r); };
        Canvas->OnMouseWheel = [form](QWheelEvent* e) { form->Vista->wheel(e); };
        Canvas->OnDragAccept = [form](const QMimeData* d) { return form->evPaintBoxDragAccept(d); };
        Canvas->OnDrop = [form](const QMimeData* d, int x, int y) { form->evPaintBoxDrop(d, x, y); };
        // Qt emits customContextMenuRequested only under this policy; without it the connection
        // below would stay silent.
        Canvas->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(Canvas, &QWidget::customContextMenuRequested, form,
                         [form](const QPoint& p) { form->evPaintBoxContextMenu(p); });
    }
    // Runs after the wiring because it scrolls the view and clears the status bar's text, and it
    // needs AcPointer from the constructor.
    form->AcMenuNewExecute();
    return form;
}

QWidget* TFormDiagrama::FnJanela() {
    return PaintBox_Diagrama ? PaintBox_Diagrama->window() : this;
}

bool TFormDiagrama::FnPaginaValida() const { return Documento.hasPage(); }

int TFormDiagrama::FnPaginaAtual() const { return Documento.currentPageIndex(); }

const TDadoPagina& TFormDiagrama::FnPagina() const {
    // at() throws std::out_of_range when there is no such page, so a caller unsure of one tests
    // FnPaginaValida first.
    return Projeto.DadoPagina.at(static_cast<std::size_t>(FnPaginaAtual()));
}

void TFormDiagrama::FnEscrevePagina(bool Total, bool Movimento) { Vista->write(Total, Movimento); }

void TFormDiagrama::FnRegraFolha() { Vista->sheet(); }

QSize TFormDiagrama::FnTamanhoPagina() const { return Vista->pageSize(); }

QImage TFormDiagrama::FnPaginaInteira() const { return Vista->wholePage(); }

void TFormDiagrama::FnZoomPara(std::int16_t iZoom) { Vista->zoomTo(iZoom); }

void TFormDiagrama::AcZoomWholePageExecute() { Vista->zoomWholePage(); }

void TFormDiagrama::AcZoomActualSizeExecute() { Vista->zoomTo(LimiteZoom.Padrao); }

void TFormDiagrama::evZoomClick(int State) {
    if (State == ssUpBtn) Vista->zoomSteps(1);
    else if (State == ssDownBtn) Vista->zoomSteps(-1);
}

void TFormDiagrama::FnAtualizaSobreposicao() { Vista->updateOverlay(); }

void TFormDiagrama::FnAtualizaIconeOrientacao() {
    if (!FnPaginaValida()) return;
    const char* icone = FnPagina().PagOrientacao ? "iconeRetrato" : "iconePaisagem";
    // The action keeps both icons as properties, and iconeAtual names the one in use. With
    // PagOrientacao true and iconeAtual "iconePaisagem" the names differ, so the icon is swapped;
    // the next call finds "iconeRetrato" and does nothing. On the first call iconeAtual is
    // normally unset, which also differs.
    if (AcOrientation->property("iconeAtual").toByteArray() != icone) {
        AcOrientation->setIcon(AcOrientation->property(icone).value<QIcon>());
        AcOrientation->setProperty("iconeAtual", QByteArray(icone));
    }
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
    // The same action objects go into both menus, so a new caption or enabled state shows in each.
    pmEdit->addAction(AcZoomWholePage);
    pmEdit->addAction(AcZoomActualSize);
}

// Nothing is redrawn here; the form follows the change through the document's notice.
void TFormDiagrama::AcOrientationExecute() { Documento.toggleOrientation(); }

}  // namespace korvanta
