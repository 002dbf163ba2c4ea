#include "qpaintercanvas.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace korvanta {

QColor FnCorQt(TColor cor) { return QColor(FnRed(cor), FnGreen(cor), FnBlue(cor)); }

QImage FnNovaImagemPagina(QSize tamanho) {
    QImage imagem(tamanho, QImage::Format_RGB32);
    imagem.setDotsPerMeterX(3780);
    imagem.setDotsPerMeterY(3780);
    imagem.fill(Qt::white);
    return imagem;
}

std::unordered_map<std::string, int>& TextWidthCache::tabela(const std::string& chave) {
    auto& t = tabelas_[chave];
    if (t.size() > 50000) t.clear();
    return t;
}

QPainterCanvas::QPainterCanvas(QPainter& painter, TextWidthCache* larguras)
    : painter_(painter), fonte_(painter.font()), cache_(larguras) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

void QPainterCanvas::SetFont(const QString& familia, int pontos) {
    fonte_.setFamily(familia);
    fonte_.setPointSize(std::max(1, pontos));
    metricas_.reset();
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
    fonteAplicada_ = false;
}

void QPainterCanvas::aplicaCaneta() {
    if (canetaAplicada_) return;
    // A one-pixel pen with square caps paints both end pixels of a line; wider
    // pens get round caps and joins so that chains of segments meet cleanly.
    const int largura = std::max(1, static_cast<int>(std::lround(larguraCaneta_ * escalaCaneta_)));
    QPen caneta(corCaneta_, largura, Qt::SolidLine, largura > 1 ? Qt::RoundCap : Qt::SquareCap,
                largura > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    painter_.setPen(caneta);
    canetaAplicada_ = true;
}

void QPainterCanvas::aplicaPincel() {
    if (pincelAplicado_) return;
    painter_.setBrush(pincelSolido_ ? QBrush(corPincel_) : QBrush(Qt::NoBrush));
    pincelAplicado_ = true;
}

const QFontMetrics& QPainterCanvas::metricas() {
    // Measured on the target device, so a 96 dpi bitmap and a printer page
    // each get their own text sizes.
    if (!metricas_) {
        metricas_.emplace(fonte_, painter_.device());
        if (cache_)
            larguras_ = &cache_->tabela(fonte_.key().toStdString() + '@' +
                                        std::to_string(painter_.device()->logicalDpiX()));
    }
    return *metricas_;
}

int QPainterCanvas::largura(const std::string& texto, const QString& qtexto) {
    const QFontMetrics& m = metricas();
    if (!larguras_) return m.horizontalAdvance(qtexto);
    auto [it, novo] = larguras_->try_emplace(texto, 0);
    if (novo) it->second = m.horizontalAdvance(qtexto);
    return it->second;
}

void QPainterCanvas::Polygon(std::span<const Point> pontos) {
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
    aplicaCaneta();
    aplicaPincel();
    painter_.drawEllipse(caixa(left, top, right, bottom));
}

void QPainterCanvas::Arc(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom, std::int32_t inicio, std::int32_t varredura) {
    aplicaCaneta();
    painter_.drawArc(caixa(left, top, right, bottom), inicio, varredura);
}

void QPainterCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& texto) {
    if (texto.empty()) return;
    const QString qtexto = QString::fromUtf8(texto.data(), qsizetype(texto.size()));
    const QFontMetrics& m = metricas();
    if (pincelSolido_) painter_.fillRect(x, y, largura(texto, qtexto), m.height(), corPincel_);
    if (!fonteAplicada_) {
        painter_.setFont(fonte_);
        fonteAplicada_ = true;
    }
    painter_.setPen(corFonte_);
    canetaAplicada_ = false;
    painter_.drawText(x, y + m.ascent(), qtexto);
}

std::int32_t QPainterCanvas::TextWidth(const std::string& texto) {
    const QFontMetrics& m = metricas();
    if (larguras_) {
        if (auto it = larguras_->find(texto); it != larguras_->end()) return it->second;
    }
    const int w = m.horizontalAdvance(QString::fromUtf8(texto.data(), qsizetype(texto.size())));
    if (larguras_) larguras_->emplace(texto, w);
    return w;
}

std::int32_t QPainterCanvas::TextHeight(const std::string&) { return metricas().height(); }

}  // namespace korvanta
