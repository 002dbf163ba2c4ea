// The page view: the part of the current page that the paint box shows, at
// the zoom chosen, with what follows the pointer and what lies over the page
// (selection marks, the band, where carried items would go). It keeps only
// the visible part and a margin for scrolling as bitmaps, so a large sheet at
// a high zoom costs no more memory than a small one; parts that come into
// view are drawn as they do.
#pragma once

#include "drawindex.h"
#include "model.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;
class QTimer;
class QWheelEvent;

namespace korvanta {

class DrawingCache;
class ProjectDocument;
class TPaintBox;

class PageView : public QObject {
    Q_OBJECT
public:
    PageView(ProjectDocument& documento, QObject* parent = nullptr);
    ~PageView() override;

    // The paint box that shows the page; none for a view without a window.
    void setPaintBox(TPaintBox* caixa) { caixa_ = caixa; }
    TPaintBox* paintBox() const { return caixa_; }
    // Called after the zoom changed, for the property bar.
    std::function<void()> onZoom;

    // The one redraw entry: `total` rebuilds the page bitmap, `movimento`
    // the item that follows the mouse; the paint box is repainted at once.
    void write(bool total, bool movimento);
    // Sheet of the current page (portrait shows the shorter side as width).
    void sheet();
    // Size in pixels of the whole current page at the current zoom, which is
    // the size of the paint box.
    QSize pageSize() const { return tamanhoPagina_; }
    // The whole current page as the view shows it, drawn when asked for
    // (bitmap export, clipboard).
    QImage wholePage() const;

    // The zoom: steps asked by the wheel or the spin button, set at once
    // (within its limits, keeping the middle of the view in place), the
    // step that shows the whole sheet, and actual size.
    void zoomSteps(int passos);
    void wheelZoom();
    void zoomTo(std::int16_t iZoom);
    void zoomWholePage();
    // Scrolls to the top-left corner of the page.
    void scrollHome();

    // The paint box's events.
    void paint(QPainter& painter, const QRect& area);
    void wheel(QWheelEvent* event);

    // The selection band: from the press on empty page space to the pointer.
    void startBand(const QPoint& p, bool soma);
    void moveBand(const QPoint& p);
    // Ends the band; its corners when one was drawn.
    std::optional<std::pair<QPoint, QPoint>> endBand();
    bool bandAdds() const { return faixaSoma_; }
    bool banding() const { return faixaInicio_.has_value(); }
    // Repaints the parts of the page where the overlay was and is now.
    void updateOverlay();

    // The sheet, zoom and margins the view shows the page with.
    TGeometriaVista& geometry() { return geo_; }
    const TGeometriaVista& geometry() const { return geo_; }

    // The view and scratch bitmaps and the page pixels they hold.
    const QImage& viewImage() const { return vista_; }
    const QImage& scratchImage() const { return rascunho_; }
    QRect viewArea() const { return areaVista_; }
    // Whether the symbol that follows the mouse is copied to each new place
    // rather than drawn there.
    bool copiesCarriedSymbol() const { return spriteValido_ && spriteExato_; }

private:
    const TProjeto& projeto() const;
    bool paginaValida() const;
    int paginaAtual() const;
    const TDadoPagina& pagina() const;
    void margem();
    void grade();
    QRect areaVisivel() const;
    // Makes the view bitmap hold `precisa`, moving it around the visible
    // part when `precisa` lies outside it; returns what had to be drawn.
    QRegion garanteVista(const QRect& precisa);
    void moveVista(const QRect& nova);
    void desenhaVista(const QRect& regiao);
    // Brings the scratch bitmap in line with the view and draws the moving
    // item on it; returns the page pixels that changed.
    QRect compoeRascunho();
    // Whether a symbol or a segment follows the mouse on the current page.
    bool haMovel() const;
    // Draws a piece of the margin that is still missing, between events.
    void preencheMargem();
    QRect desenhaMovel(QImage& alvo, const QPoint& origem);
    std::optional<QRect> desenhaSprite(QImage& alvo, const QPoint& origem);
    void separaSprite();
    // Lays the sprite over `alvo` with its top-left at `canto`.
    void aplicaSprite(QImage& alvo, const QPoint& canto) const;
    // Gives the paint box the page's size at the zoom just set and scrolls so
    // that the anchored point keeps its place; `antes` is the previous zoom.
    void rolaParaZoom(double antes);
    void aposZoom(double antes);
    void timer();
    void desenhaSobreposicao(QPainter& painter, const QRect& area);

    ProjectDocument& documento_;
    TGeometriaVista geo_;
    TPaintBox* caixa_ = nullptr;
    QImage vista_;
    QImage rascunho_;
    QRect areaVista_;
    QSize tamanhoPagina_;
    QRegion validaVista_;  // page pixels of the view bitmap that are drawn
    DrawIndex indiceDesenho_;
    // History revision and array sizes the index was last brought in line
    // with, and whether the redraw under way is only a zoom.
    std::uint64_t revisaoIndice_ = ~std::uint64_t{0};
    std::pair<std::size_t, std::size_t> tamanhosIndice_;
    bool soZoom_ = false;
    std::unique_ptr<DrawingCache> cacheDesenho_;
    QTimer* timerMargem_ = nullptr;
    QTimer* timerTela_ = nullptr;
    // Segments the page leaves out because they are drawn where they will go.
    std::vector<std::uint32_t> omitidos_;
    // Where the wheel zoom was asked, in the view's pixels: the page point
    // under it stays there; without it the middle of the view stays.
    std::optional<QPoint> ancoraZoom_;

    bool rascunhoValido_ = false;  // the scratch bitmap equals the view outside `sujo_`
    QRect sujo_;                   // where the scratch bitmap holds the moving item
    // The symbol that follows the mouse, drawn once and then copied to each
    // new place: its shape does not depend on where it lies.
    QImage sprite_;
    QPoint spriteOrigem_;  // sprite's top-left relative to the symbol's centre
    TDadoObjeto spriteObjeto_;
    bool spriteValido_ = false;
    // Runs of opaque pixels of the sprite (row, first column, length) and
    // its pixels in between, and whether laying them over the page gives
    // the pixels the symbol drawn there gives.
    struct Trecho {
        int y, x, n;
    };
    struct Mistura {
        int y, x;
        std::uint32_t cor;
    };
    std::vector<Trecho> spriteTrechos_;
    std::vector<Mistura> spriteMisturas_;
    bool spriteExato_ = false;

    std::optional<QPoint> faixaInicio_;
    QPoint faixaFim_;
    bool faixaSoma_ = false;
    QRect sobreposicao_;                      // where the overlay was last painted
    std::size_t sobreposicaoAssinatura_ = 0;  // of what the overlay last showed
};

}  // namespace korvanta
