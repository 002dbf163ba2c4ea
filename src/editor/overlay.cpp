// What the page view paints over the finished page: the marks of the
// selected items, the selection band, and where a carried group and the
// segments that follow a carried symbol would go. Nothing of it is part of
// the page, so it never reaches an export, a print or the clipboard.
#include "formdiagrama.h"

#include "paintbox.h"

#include <QPainter>

#include <vector>

namespace korvanta {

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
Sobreposicao montaSobreposicao(TFormDiagrama& f) {
    Sobreposicao s;
    if (!f.FnPaginaValida()) return s;
    const TDadoPagina& pagina = f.FnPagina();
    const auto atual = static_cast<std::int16_t>(f.FnPaginaAtual());
    const auto px = [&](double q, double margem) {
        return static_cast<int>(FnArredonda((pagina.PagGrade * 0.25L * q + margem) * f.Estado.sZoom));
    };
    const auto ponto = [&](double x, double y) {
        return QPoint(px(x, f.Estado.sMargemHorizontal), px(y, f.Estado.sMargemVertical));
    };
    const auto caixa = [&](const TDadoObjeto& o, int dx, int dy) {
        const QuarterBox b = symbolBox(o);
        return QRect(ponto(b.left + dx, b.top + dy), ponto(b.right + dx, b.bottom + dy)).adjusted(-3, -3, 3, 3);
    };
    const Selection& sel = f.Documento.selection();
    const GridPoint d = f.Sessao.groupLifted() ? f.Sessao.groupOffset() : GridPoint{};
    const bool desloca = d.x != 0 || d.y != 0;
    for (std::size_t i : sel.objetos) {
        const TDadoObjeto& o = f.Projeto.DadoObjeto[i];
        if (o.Pagina != atual) continue;
        s.marcas.push_back(caixa(o, 0, 0));
        if (desloca) s.previas.push_back(caixa(o, d.x, d.y));
    }
    for (std::size_t i : sel.links) {
        const TDadoLink& l = f.Projeto.DadoLink[i];
        if (l.Pagina != atual) continue;
        s.alcas.push_back(ponto(l.PosX, l.PosY));
        s.alcas.push_back(ponto(l.PosX2, l.PosY2));
        if (desloca) s.linhasPrevias.emplace_back(ponto(l.PosX + d.x, l.PosY + d.y), ponto(l.PosX2 + d.x, l.PosY2 + d.y));
    }
    for (const TDadoLink& l : f.Sessao.followingSegments())
        if (l.Pagina == atual) s.linhasPrevias.emplace_back(ponto(l.PosX, l.PosY), ponto(l.PosX2, l.PosY2));
    return s;
}

}  // namespace

// Only a changed overlay is repainted, so the marks of a selection cost
// nothing while the pointer carries something else across the page.
void TFormDiagrama::FnAtualizaSobreposicao() {
    if (!PaintBox_Diagrama) return;
    Sobreposicao s = montaSobreposicao(*this);
    if (faixaInicio_) s.faixa = QRect(*faixaInicio_, faixaFim_).normalized();
    const std::size_t assinatura = s.assinatura();
    if (assinatura == sobreposicaoAssinatura_) return;
    sobreposicaoAssinatura_ = assinatura;
    const QRect agora = s.area();
    const QRect tocada = sobreposicao_ | agora;
    sobreposicao_ = agora;
    if (!tocada.isEmpty()) PaintBox_Diagrama->update(tocada);
}

void TFormDiagrama::FnDesenhaSobreposicao(QPainter& painter, const QRect& area) {
    Sobreposicao s = montaSobreposicao(*this);
    if (faixaInicio_) s.faixa = QRect(*faixaInicio_, faixaFim_).normalized();
    sobreposicao_ |= s.area();
    if (!s.area().intersects(area)) return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen tracejada(CorSelecao, 1, Qt::DashLine);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(tracejada);
    for (const QRect& m : s.marcas) painter.drawRect(m);
    painter.setPen(QPen(CorSelecao, 1));
    painter.setBrush(Qt::white);
    for (const QRect& m : s.marcas)
        for (const QPoint& c : {m.topLeft(), m.topRight(), m.bottomLeft(), m.bottomRight()})
            painter.drawRect(QRect(c - QPoint(2, 2), QSize(5, 5)));
    painter.setBrush(CorSelecao);
    for (const QPoint& p : s.alcas) painter.drawRect(QRect(p - QPoint(3, 3), QSize(7, 7)));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(CorSelecao, 1, Qt::DotLine));
    for (const QRect& m : s.previas) painter.drawRect(m);
    painter.setPen(QPen(CorSelecao, 2, Qt::DashLine));
    for (const QLine& l : s.linhasPrevias) painter.drawLine(l);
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
