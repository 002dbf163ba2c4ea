#include "qpaintercanvas.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <QTextLayout>
#include <QTextOption>
#include <QTransform>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace korvanta {

QColor FnCorQt(TColor cor) { return QColor(FnRed(cor), FnGreen(cor), FnBlue(cor)); }

QImage FnNovaImagem96(QSize tamanho, QImage::Format formato) {
    QImage imagem(tamanho, formato);
    imagem.setDotsPerMeterX(PontosPorMetroPagina);
    imagem.setDotsPerMeterY(PontosPorMetroPagina);
    return imagem;
}

QImage FnNovaImagemPagina(QSize tamanho) {
    QImage imagem = FnNovaImagem96(tamanho, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    return imagem;
}

namespace {

// Stamps wider or taller than this are not kept: few shapes that large
// repeat, and copying one would cost about what drawing it does.
constexpr int kLadoMaximoCarimbo = 320;
// What a remembered shape takes besides its key and its stamp's pixels: the
// table's node and the stamp's header, roughly.
constexpr std::size_t kBytesEntrada = 160;

// Whether a shape spanning from `a` to `b` along one axis fits a stamp.
bool cabe(std::int32_t a, std::int32_t b) {
    return std::abs(std::int64_t{b} - a) <= kLadoMaximoCarimbo;
}

enum class TipoForma : std::int32_t { Poligono = 1, Linha, Elipse, Arco };

struct HashChave {
    std::size_t operator()(const std::vector<std::int32_t>& v) const noexcept {
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (std::int32_t x : v) h = (h ^ static_cast<std::uint32_t>(x)) * 0x100000001b3ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

}  // namespace

// A run of opaque pixels of a stamp: row, first column, past the last.
struct DrawingCache::TrechoCarimbo {
    std::uint16_t y, x0, x1;
};

struct DrawingCache::Carimbos {
    struct Entrada {
        QImage imagem;        // null until the shape is seen a second time
        QPoint canto;         // the stamp's top-left relative to the shape's corner
        bool direto = false;  // a shape no stamp holds whole: always drawn
        std::vector<TrechoCarimbo> trechos;  // the stamp's opaque runs, row by row
    };
    // Shape kind, pen, brush and the points relative to the shape's corner.
    std::unordered_map<std::vector<std::int32_t>, Entrada, HashChave> entradas;
    std::vector<std::int32_t> chave;  // the key being looked up, kept to spare allocations
    std::size_t bytes = 0;
    std::size_t imagens = 0;

    void esquece() {
        entradas.clear();
        bytes = 0;
        imagens = 0;
    }
};

DrawingCache::DrawingCache() : carimbos_(std::make_unique<Carimbos>()) {}
DrawingCache::~DrawingCache() = default;

std::unordered_map<std::string, int>& DrawingCache::tabela(const std::string& chave) {
    auto& t = tabelas_[chave];
    if (t.size() > 50000) t.clear();
    return t;
}

std::size_t DrawingCache::carimbos() const { return carimbos_->imagens; }
std::size_t DrawingCache::bytesCarimbos() const { return carimbos_->bytes; }

QPainterCanvas::QPainterCanvas(QPainter& painter, DrawingCache* cache)
    : painter_(painter), fonte_(painter.font()), cache_(cache) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

QPainterCanvas::~QPainterCanvas() = default;

void QPainterCanvas::SetFont(const QString& familia, int pontos) {
    fonte_.setFamily(familia);
    fonte_.setPointSize(std::max(1, pontos));
    metricas_.reset();
    esqueceLeiaute();
    fonteAplicada_ = false;
}

void QPainterCanvas::SetBrushColor(TColor cor) {
    corPincel_ = FnCorQt(cor);
    pincelAplicado_ = false;
}

void QPainterCanvas::SetBrushStyle(TBrushStyle estilo) {
    pincelSolido_ = estilo == TBrushStyle::bsSolid;
    pincelAplicado_ = false;
}

void QPainterCanvas::SetEscalaCaneta(double fator) {
    escalaCaneta_ = fator > 0 ? fator : 1.0;
    canetaAplicada_ = false;
}

void QPainterCanvas::SetAreaCarimbos(const QRect& area) { areaCarimbos_ = area; }

void QPainterCanvas::SetPenColor(TColor cor) {
    corCaneta_ = FnCorQt(cor);
    canetaAplicada_ = false;
}

void QPainterCanvas::SetPenWidth(std::int32_t largura) {
    larguraCaneta_ = std::max(1, largura);
    canetaAplicada_ = false;
}

void QPainterCanvas::SetFontColor(TColor cor) { corFonte_ = FnCorQt(cor); }

void QPainterCanvas::SetFontStyle(TFontStyles estilos) {
    const bool negrito = estilos & fsBold, italico = estilos & fsItalic,
               sublinhado = estilos & fsUnderline, riscado = estilos & fsStrikeOut;
    if (fonte_.bold() == negrito && fonte_.italic() == italico &&
        fonte_.underline() == sublinhado && fonte_.strikeOut() == riscado)
        return;
    fonte_.setBold(negrito);
    fonte_.setItalic(italico);
    fonte_.setUnderline(sublinhado);
    fonte_.setStrikeOut(riscado);
    metricas_.reset();
    esqueceLeiaute();
    fonteAplicada_ = false;
}

QPen QPainterCanvas::caneta() const {
    // A one-pixel pen with square caps paints both end pixels of a line; wider
    // pens get round caps and joins so that chains of segments meet cleanly.
    const int largura = std::max(1, static_cast<int>(std::lround(larguraCaneta_ * escalaCaneta_)));
    return QPen(corCaneta_, largura, Qt::SolidLine, largura > 1 ? Qt::RoundCap : Qt::SquareCap,
                largura > 1 ? Qt::RoundJoin : Qt::MiterJoin);
}

void QPainterCanvas::aplicaCaneta() {
    if (canetaAplicada_) return;
    painter_.setPen(caneta());
    canetaAplicada_ = true;
    canetaTexto_ = false;
}

void QPainterCanvas::aplicaPincel() {
    if (pincelAplicado_) return;
    painter_.setBrush(pincelSolido_ ? QBrush(corPincel_) : QBrush(Qt::NoBrush));
    pincelAplicado_ = true;
}

bool QPainterCanvas::carimbavel() const {
    if (!cache_) return false;
    // Only where a copy moved by whole pixels paints what drawing would: the
    // raster engine on a bitmap of one pixel per unit, shapes aliased,
    // pixels painted over, and no scaling between the shape and the bitmap.
    const QPaintDevice* dispositivo = painter_.device();
    if (!dispositivo || dispositivo->devType() != QInternal::Image) return false;
    const auto* imagem = static_cast<const QImage*>(dispositivo);
    if (imagem->format() != QImage::Format_RGB32 && imagem->format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (imagem->devicePixelRatio() != 1.0) return false;
    if (painter_.testRenderHint(QPainter::Antialiasing) || painter_.opacity() != 1.0 ||
        painter_.compositionMode() != QPainter::CompositionMode_SourceOver || painter_.viewTransformEnabled())
        return false;
    const QTransform& t = painter_.worldTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy()) &&
           std::abs(t.dx()) < 1e9 && std::abs(t.dy()) < 1e9;
}

bool QPainterCanvas::cortadaPeloDispositivo(QPoint origem, QSize tamanho) const {
    // The pixels the shape may paint, its pen and a pixel of rounding
    // around its points, against the device in the canvas's units (the
    // painter only moves by whole pixels here).
    const int m = caneta().width() + 1;
    const QTransform& t = painter_.worldTransform();
    const QRect dispositivo(-static_cast<int>(t.dx()), -static_cast<int>(t.dy()), painter_.device()->width(),
                            painter_.device()->height());
    return !dispositivo.contains(QRect(origem, tamanho).adjusted(-m, -m, m + 1, m + 1));
}

bool QPainterCanvas::dentroDaArea(const QRect& pixels) const {
    return !areaCarimbos_ || areaCarimbos_->contains(pixels);
}

template <class Desenho>
bool QPainterCanvas::carimba(QPoint origem, QSize tamanho, bool comPincel, Desenho&& desenho) {
    DrawingCache::Carimbos& c = *cache_->carimbos_;
    auto it = c.entradas.find(c.chave);
    if (it == c.entradas.end()) {
        // Seen once: drawn directly, and remembered; stamped at once where
        // the bitmap's edge cuts it, as drawn there it would not show the
        // pixels of the bitmap the drawing stands for (a view of the sheet).
        const std::size_t bytes = kBytesEntrada + c.chave.size() * sizeof(std::int32_t);
        if (c.bytes + bytes > DrawingCache::LimiteBytesCarimbos) c.esquece();
        it = c.entradas.emplace(c.chave, DrawingCache::Carimbos::Entrada{}).first;
        c.bytes += bytes;
        if (!cortadaPeloDispositivo(origem, tamanho)) return false;
    }
    DrawingCache::Carimbos::Entrada& e = it->second;
    if (e.direto) return false;
    if (e.imagem.isNull()) {
        // Seen again: painted once on a transparent stamp with room for the
        // pen on every side, then cut to the pixels it painted. A stamp whose
        // paint reaches its edge may have lost some: that shape is drawn.
        const int m = caneta().width() + 3;
        QImage imagem(tamanho.width() + 2 * m + 1, tamanho.height() + 2 * m + 1, QImage::Format_ARGB32_Premultiplied);
        imagem.fill(Qt::transparent);
        {
            QPainter p(&imagem);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.translate(m, m);
            p.setPen(caneta());
            p.setBrush(comPincel && pincelSolido_ ? QBrush(corPincel_) : QBrush(Qt::NoBrush));
            desenho(p);
        }
        int x0 = imagem.width(), y0 = imagem.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < imagem.height(); ++y) {
            const auto* linha = reinterpret_cast<const QRgb*>(imagem.constScanLine(y));
            for (int x = 0; x < imagem.width(); ++x) {
                const int a = qAlpha(linha[x]);
                if (a == 0) continue;
                if (a != 255) {
                    e.direto = true;
                    return false;
                }
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
        if (x1 < 0 || x0 == 0 || y0 == 0 || x1 == imagem.width() - 1 || y1 == imagem.height() - 1) {
            e.direto = true;
            return false;
        }
        e.imagem = imagem.copy(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
        e.canto = QPoint(x0 - m, y0 - m);
        for (int y = 0; y < e.imagem.height(); ++y) {
            const auto* linha = reinterpret_cast<const QRgb*>(e.imagem.constScanLine(y));
            for (int x = 0; x < e.imagem.width();) {
                if (qAlpha(linha[x]) == 0) {
                    ++x;
                    continue;
                }
                const int inicio = x;
                while (x < e.imagem.width() && qAlpha(linha[x]) != 0) ++x;
                e.trechos.push_back({std::uint16_t(y), std::uint16_t(inicio), std::uint16_t(x)});
            }
        }
        c.bytes += static_cast<std::size_t>(e.imagem.sizeInBytes()) +
                   e.trechos.size() * sizeof(DrawingCache::TrechoCarimbo);
        ++c.imagens;
        if (c.bytes > DrawingCache::LimiteBytesCarimbos) {
            // Past the bound everything goes; shapes still in use come back
            // as they recur.
            const QImage guardada = e.imagem;
            const QPoint canto = e.canto;
            c.esquece();
            if (!dentroDaArea(QRect(origem + canto, guardada.size()))) return false;
            painter_.drawImage(origem + canto, guardada);
            return true;
        }
    }
    if (!dentroDaArea(QRect(origem + e.canto, e.imagem.size()))) return false;
    if (!copiaCarimbo(origem + e.canto, e.imagem, e.trechos)) painter_.drawImage(origem + e.canto, e.imagem);
    return true;
}

bool QPainterCanvas::copiaCarimbo(QPoint posicao, const QImage& imagem,
                                  const std::vector<DrawingCache::TrechoCarimbo>& trechos) {
    if (!copia_) {
        // The bitmap's pixels and the part of them the painter may paint,
        // taken once: the painter's clip stays while the canvas draws, and a
        // clip of more than one rectangle leaves stamps to the painter.
        copia_.emplace();
        const auto* bitmap = static_cast<const QImage*>(painter_.device());
        const QTransform& t = painter_.worldTransform();
        QRect recorte = bitmap->rect();
        if (painter_.hasClipping()) {
            const QRegion regiao = painter_.clipRegion();
            if (regiao.rectCount() != 1) return false;
            recorte &= regiao.boundingRect().translated(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
        }
        // The painter writes to the same pixels, which it does not share.
        copia_->pixels = const_cast<uchar*>(bitmap->constBits());
        copia_->linha = bitmap->bytesPerLine();
        copia_->recorte = recorte;
    }
    if (!copia_->pixels) return false;
    // Opaque pixels painted over give the stamp's own; the others leave the
    // bitmap as it is.
    const QTransform& t = painter_.worldTransform();
    const QPoint canto = posicao + QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
    const QRect& r = copia_->recorte;
    const uchar* const origem = imagem.constBits();
    const qsizetype linhaOrigem = imagem.bytesPerLine();
    for (const DrawingCache::TrechoCarimbo& tr : trechos) {
        const int y = canto.y() + tr.y;
        if (y < r.top() || y > r.bottom()) continue;
        const int de = std::max(canto.x() + tr.x0, r.left()), ate = std::min(canto.x() + tr.x1, r.right() + 1);
        if (de >= ate) continue;
        auto* destino = reinterpret_cast<QRgb*>(copia_->pixels + qsizetype(y) * copia_->linha) + de;
        const auto* fonte = reinterpret_cast<const QRgb*>(origem + qsizetype(tr.y) * linhaOrigem) + (de - canto.x());
        // Most runs are an outline's few pixels: copied here, not called for.
        const int n = ate - de;
        if (n <= 8) {
            for (int k = 0; k < n; ++k) destino[k] = fonte[k];
        } else {
            std::memcpy(destino, fonte, std::size_t(n) * 4);
        }
    }
    return true;
}

const QFontMetrics& QPainterCanvas::metricas() {
    // Measured on the target device, so a 96 dpi bitmap and a printer page
    // each get their own text sizes.
    if (!metricas_) {
        metricas_.emplace(fonte_, painter_.device());
        if (cache_ && cache_->guardaLarguras())
            larguras_ = &cache_->tabela(fonte_.key().toStdString() + '@' +
                                        std::to_string(painter_.device()->logicalDpiX()));
    }
    return *metricas_;
}

int QPainterCanvas::largura(const std::string& texto, const QString& qtexto) {
    metricas();
    // A text that has a layout is measured by it, and drawn from it when it
    // is drawn next: a width kept from before would save nothing, as drawing
    // would lay it out again.
    if (!larguras_ || leiaute(texto, qtexto)) return mede(texto, qtexto);
    auto [it, novo] = larguras_->try_emplace(texto, 0);
    if (novo) it->second = mede(texto, qtexto);
    return it->second;
}

int QPainterCanvas::mede(const std::string& texto, const QString& qtexto) {
    const QTextLayout* l = leiaute(texto, qtexto);
    return l ? qRound(l->lineAt(0).horizontalAdvance()) : metricas().horizontalAdvance(qtexto);
}

namespace {

// Printable Latin-1 characters only: none that a layout takes for a break,
// a tab or a hyphen, nor any of a script written right to left.
bool textoSimples(const QString& texto) {
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u > 0x7e && u < 0xa0) || u == 0xad || u > 0xff) return false;
    }
    return !texto.isEmpty();
}

}  // namespace

void QPainterCanvas::esqueceLeiaute() {
    leiaute_.reset();
    textoLeiaute_.clear();
}

const QTextLayout* QPainterCanvas::leiaute(const std::string& texto, const QString& qtexto) {
    if (leiaute_ && textoLeiaute_ == texto) return leiaute_.get();
    esqueceLeiaute();
    // Laid out and drawn as drawText does there: one line on a bitmap, left
    // to right, as drawText finds Latin-1 text to run unless told otherwise.
    // Other devices and directions keep drawText.
    if (painter_.device()->devType() != QInternal::Image || painter_.layoutDirection() == Qt::RightToLeft ||
        !textoSimples(qtexto))
        return nullptr;
    auto l = std::make_unique<QTextLayout>(qtexto, fonte_, painter_.device());
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::NoWrap);
    opcao.setTextDirection(Qt::LeftToRight);
    l->setTextOption(opcao);
    // Keeps the glyphs shaped for the width for the drawing.
    l->setCacheEnabled(true);
    l->beginLayout();
    l->createLine();
    l->endLayout();
    if (l->lineCount() != 1) return nullptr;
    leiaute_ = std::move(l);
    textoLeiaute_ = texto;
    return leiaute_.get();
}

std::vector<std::int32_t>& QPainterCanvas::iniciaChave(int tipo, bool comPincel) {
    std::vector<std::int32_t>& k = cache_->carimbos_->chave;
    k.clear();
    k.push_back(tipo);
    k.push_back(static_cast<std::int32_t>(corCaneta_.rgb()));
    k.push_back(std::max(1, static_cast<int>(std::lround(larguraCaneta_ * escalaCaneta_))));
    k.push_back(comPincel && pincelSolido_ ? 1 : 0);
    k.push_back(comPincel && pincelSolido_ ? static_cast<std::int32_t>(corPincel_.rgb()) : 0);
    return k;
}

void QPainterCanvas::Polygon(std::span<const Point> pontos) {
    if (!pontos.empty() && carimbavel()) {
        int x0 = pontos[0].x, y0 = pontos[0].y, x1 = x0, y1 = y0;
        for (const Point& p : pontos) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        if (cabe(x0, x1) && cabe(y0, y1)) {
            std::vector<std::int32_t>& k = iniciaChave(int(TipoForma::Poligono), true);
            for (const Point& p : pontos) {
                k.push_back(p.x - x0);
                k.push_back(p.y - y0);
            }
            const auto desenho = [&](QPainter& p) {
                QVarLengthArray<QPoint, 20> relativos;
                for (const Point& q : pontos) relativos.append(QPoint(q.x - x0, q.y - y0));
                p.drawPolygon(relativos.constData(), int(relativos.size()), Qt::WindingFill);
            };
            if (carimba(QPoint(x0, y0), QSize(x1 - x0, y1 - y0), true, desenho)) return;
        }
    }
    aplicaCaneta();
    aplicaPincel();
    QVarLengthArray<QPoint, 20> qpontos;
    for (const Point& p : pontos) qpontos.append(QPoint(p.x, p.y));
    const QPaintEngine* motor = painter_.paintEngine();
    if (motor && motor->type() == QPaintEngine::SVG && qpontos.size() > 2) {
        // The SVG writer turns every polygon into an even-odd path whatever
        // rule is asked; a path keeps its own rule, so an outline that
        // crosses itself fills there as on the screen.
        QPainterPath caminho;
        caminho.setFillRule(Qt::WindingFill);
        QPolygonF contorno;
        for (const QPoint& p : qpontos) contorno.append(QPointF(p));
        caminho.addPolygon(contorno);
        caminho.closeSubpath();
        painter_.drawPath(caminho);
        return;
    }
    painter_.drawPolygon(qpontos.constData(), int(qpontos.size()), Qt::WindingFill);
}

void QPainterCanvas::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (carimbavel() && cabe(x1, x2) && cabe(y1, y2)) {
        const int x0 = std::min(x1, x2), y0 = std::min(y1, y2);
        // The direction stays in the key: a line may not paint the same
        // pixels drawn from its other end.
        std::vector<std::int32_t>& k = iniciaChave(int(TipoForma::Linha), false);
        k.insert(k.end(), {x1 - x0, y1 - y0, x2 - x0, y2 - y0});
        const auto desenho = [&](QPainter& p) { p.drawLine(x1 - x0, y1 - y0, x2 - x0, y2 - y0); };
        if (carimba(QPoint(x0, y0), QSize(std::abs(x2 - x1), std::abs(y2 - y1)), false, desenho)) return;
    }
    aplicaCaneta();
    painter_.drawLine(x1, y1, x2, y2);
}

// A box given right-to-left or bottom-to-top is the same box.
static QRect caixa(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    const int x1 = std::min(left, right), x2 = std::max(left, right);
    const int y1 = std::min(top, bottom), y2 = std::max(top, bottom);
    // Qt strokes a rectangle's outline along x + width: this width keeps the
    // right and bottom edges on the given pixels.
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

void QPainterCanvas::Ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
                             std::int32_t bottom) {
    const QRect c = caixa(left, top, right, bottom);
    if (carimbavel() && cabe(left, right) && cabe(top, bottom)) {
        std::vector<std::int32_t>& k = iniciaChave(int(TipoForma::Elipse), true);
        k.insert(k.end(), {c.width(), c.height()});
        const auto desenho = [&](QPainter& p) { p.drawEllipse(c.translated(-c.topLeft())); };
        if (carimba(c.topLeft(), c.size(), true, desenho)) return;
    }
    aplicaCaneta();
    aplicaPincel();
    painter_.drawEllipse(c);
}

void QPainterCanvas::Arc(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom, std::int32_t inicio, std::int32_t varredura) {
    const QRect c = caixa(left, top, right, bottom);
    if (carimbavel() && cabe(left, right) && cabe(top, bottom)) {
        std::vector<std::int32_t>& k = iniciaChave(int(TipoForma::Arco), false);
        k.insert(k.end(), {c.width(), c.height(), inicio, varredura});
        const auto desenho = [&](QPainter& p) { p.drawArc(c.translated(-c.topLeft()), inicio, varredura); };
        if (carimba(c.topLeft(), c.size(), false, desenho)) return;
    }
    aplicaCaneta();
    painter_.drawArc(c, inicio, varredura);
}

void QPainterCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& texto) {
    if (texto.empty()) return;
    const QString qtexto = QString::fromUtf8(texto.data(), qsizetype(texto.size()));
    const QFontMetrics& m = metricas();
    if (pincelSolido_) painter_.fillRect(x, y, largura(texto, qtexto), m.height(), corPincel_);
    // The layout made when the caption was just measured; a caption whose
    // width was known already goes to drawText, which shapes it once too.
    const QTextLayout* feito = leiaute_ && textoLeiaute_ == texto ? leiaute_.get() : nullptr;
    if (!fonteAplicada_) {
        painter_.setFont(fonte_);
        fonteAplicada_ = true;
    }
    // Captions one after another, with stamped shapes between them, keep
    // the pen.
    if (!canetaTexto_ || corCanetaTexto_ != corFonte_) {
        painter_.setPen(corFonte_);
        corCanetaTexto_ = corFonte_;
        canetaTexto_ = true;
        canetaAplicada_ = false;
    }
    const int base = y + m.ascent();
    if (feito) {
        // Its baseline where drawText puts it.
        feito->draw(&painter_, QPointF(x, base - feito->lineAt(0).ascent()));
        return;
    }
    painter_.drawText(x, base, qtexto);
}

std::int32_t QPainterCanvas::TextWidth(const std::string& texto) {
    metricas();
    if (larguras_) {
        if (auto it = larguras_->find(texto); it != larguras_->end()) return it->second;
    }
    const int w = mede(texto, QString::fromUtf8(texto.data(), qsizetype(texto.size())));
    if (larguras_) larguras_->emplace(texto, w);
    return w;
}

std::int32_t QPainterCanvas::TextHeight(const std::string&) { return metricas().height(); }

}  // namespace korvanta
