/*
 * Draws toolbar icons in code instead of loading image files, on transparent 64-pixel squares that
 * end up as a QIcon. Tool icons come from the same rendering routines as the page symbols: the
 * symbol is drawn once on a scratch image to measure it, then again at the size and offset that
 * centre it in the square. Command icons are looked up by name, and each branch hands a small
 * drawing function to one helper that prepares the painter and converts the result. Inside such a
 * function the painter keeps its pen, brush and font from step to step, and later shapes cover
 * earlier ones, so the order of calls is part of the picture.
 */
#include "icons.h"

#include "areacanvas.h"
#include "qpaintercanvas.h"
#include "renderer.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <functional>

namespace korvanta {

namespace {

// The coordinates in the command drawings below are written for a 64-pixel square. Changing this
// value resizes the symbol icons, which are computed from it, but would leave those drawings
// cropped or off centre.
constexpr int Lado = 64;  // drawn large and scaled down by the toolbars
const TColor CorLinha = FnRGB(30, 60, 120);
const TColor CorPreenchimento = FnRGB(222, 235, 252);
const TColor CorCabeca = FnRGB(30, 60, 120);

QImage imagemVazia() {
    QImage img = FnNovaImagem96(QSize(Lado, Lado), QImage::Format_ARGB32_Premultiplied);
    // Zero alpha everywhere, so the toolbar background shows around the drawing.
    img.fill(Qt::transparent);
    return img;
}

// QPixmap needs a running GUI application, so no icon can be built before QGuiApplication exists.
// The icon holds this one pixmap; QIcon shrinks it for smaller sizes but does not enlarge it past
// 64 pixels.
QIcon icone(const QImage& img) { return QIcon(QPixmap::fromImage(img)); }

// Draws the symbol of a tool with the grid step `grade` and the origin at
// `margem`; returns the pixels it touched.
QRect desenhaSimboloEm(QImage& img, TObjeto objeto, std::int16_t grade, double margemX, double margemY) {
    QPainter painter(&img);
    QPainterCanvas alvo(painter);
    // The letter height follows the grid step but stops at 6 pixels: a step of 100 gives 33, 56
    // gives 18, and anything under 21 gives 6.
    alvo.SetFont(QStringLiteral("Liberation Sans"), std::max(6, grade / 3));
    // Sits between the renderer and the painter to collect the touched area. All three objects are
    // locals, so the painter has finished with the image by the time the caller uses it.
    TAreaCanvas tela(alvo);
    // These kinds are described by two end points rather than one position and a size, so they
    // need a different record and drawing routine. The ends lie six grid steps apart both ways,
    // which makes a diagonal that fills a square.
    if (objeto == OLINE || objeto == OLINK || objeto == OKorvLink) {
        TDadoLink link;
        link.Ativo = true;
        link.Objeto = objeto;
        link.PosX = 1;
        link.PosY = 7;
        link.PosX2 = 7;
        link.PosY2 = 1;
        link.LineColor = CorLinha;
        link.FillColor = CorCabeca;
        FnDesenhaLink(link, tela, margemX, margemY, 1.0, grade, false, 0, 3);
    } else {
        TDadoObjeto o;
        o.Ativo = true;
        o.Objeto = objeto;
        o.PosX = 4;
        o.PosY = 4;
        o.Tamanho = 1;
        o.FillColor = CorPreenchimento;
        o.LineColor = CorLinha;
        o.FontColor = CorLinha;
        o.FontStyles = fsBold;
        if (objeto == OTEXT) o.Texto1 = "Aa";
        FnDesenhaObjeto(o, tela, margemX, margemY, 1.0, grade, false, 0, 3);
    }
    return tela.area();
}

// Symbols differ in how much of their grid cell they fill, so each is first
// measured and then drawn again scaled to fill the icon.
QIcon desenhaSimbolo(TObjeto objeto) {
    constexpr std::int16_t referencia = 100;
    // Scratch surface for measuring. Its pixels are never read, only the returned rectangle is, so
    // it needs no clearing. The origin lies two grid steps in from the top left.
    QImage medida = FnNovaImagem96(QSize(6 * referencia, 6 * referencia), QImage::Format_ARGB32_Premultiplied);
    const QRect area = desenhaSimboloEm(medida, objeto, referencia, 2 * referencia, 2 * referencia);
    const double lado = std::max(area.width(), area.height());
    // The longer side is made to fill 88% of the icon, about 56 of 64 pixels, which keeps a thin
    // margin and the proportions. A symbol measured as 100 by 60 gives 56.32 / 100 = 0.5632. With
    // no measured extent the fixed scale avoids a division by zero.
    const double escala = lado > 0 ? Lado * 0.88 / lado : 0.36;
    // The clamp keeps the step at 4 or more and well within 16 bits; the upper limit takes over
    // when the longer side measures under about 14 pixels. The cast drops the fraction, so 56.32
    // becomes 56.
    const auto grade = static_cast<std::int16_t>(std::clamp(referencia * escala, 4.0, 400.0));
    // Taken from the truncated step, not from escala, so that the centring below matches the size
    // really drawn: 56 / 100 = 0.56.
    const double fator = double(grade) / referencia;
    // Centre of the measured drawing relative to the origin, scaled.
    const double cx = (area.center().x() - 2.0 * referencia) * fator;
    const double cy = (area.center().y() - 2.0 * referencia) * fator;
    QImage img = imagemVazia();
    // The margin puts the symbol's centre on the icon's centre. If the measured centre is at x =
    // 299, cx is (299 - 200) * 0.56 = 55.44 and the margin is 32 - 55.44 = -23.44; negative
    // margins are normal here. The area returned this time is not needed.
    desenhaSimboloEm(img, objeto, grade, Lado / 2.0 - cx, Lado / 2.0 - cy);
    return icone(img);
}

QIcon desenhaPonteiro() {
    QImage img = imagemVazia();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath seta;
    seta.moveTo(18, 8);
    seta.lineTo(18, 50);
    seta.lineTo(28, 40);
    seta.lineTo(36, 57);
    seta.lineTo(43, 54);
    seta.lineTo(35, 37);
    seta.lineTo(49, 37);
    seta.closeSubpath();
    p.setPen(QPen(FnCorQt(CorLinha), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(seta);
    return icone(img);
}

// A command icon drawn with anti-aliased strokes on a 64-pixel square.
QIcon comando(const std::function<void(QPainter&)>& desenho) {
    QImage img = imagemVazia();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Runs at once, before this function returns, with a fresh painter: antialiasing is on, but
    // pen, brush and font are Qt's defaults until the drawing sets them.
    desenho(p);
    return icone(img);
}

const QColor Tinta(40, 70, 130);
const QColor Papel(255, 255, 255);
const QColor Destaque(230, 120, 20);

// Round caps reach half the pen width past each end point, so a stroke of width 4 covers 2 pixels
// more at both ends.
QPen caneta(const QColor& c, double w = 3) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void folha(QPainter& p, const QRectF& r) {
    QPainterPath path;
    // The folded corner takes 30% of the width. For a sheet 40 wide starting at x = 12 and y = 5
    // that is 12, so the cut runs from (40, 5) to (52, 17), and the two lines at the end draw the
    // flap's inner edges.
    const double dobra = r.width() * 0.3;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - dobra, r.top());
    path.lineTo(r.right(), r.top() + dobra);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    // This pen and the paper brush stay set on return, so callers choose their own pen and brush
    // after drawing the sheet, not before.
    p.setPen(caneta(Tinta));
    p.setBrush(Papel);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - dobra, r.top()), QPointF(r.right() - dobra, r.top() + dobra));
    p.drawLine(QPointF(r.right() - dobra, r.top() + dobra), QPointF(r.right(), r.top() + dobra));
}

void disquete(QPainter& p) {
    p.setPen(caneta(Tinta));
    p.setBrush(QColor(70, 110, 180));
    QPainterPath corpo;
    corpo.moveTo(8, 8);
    corpo.lineTo(48, 8);
    corpo.lineTo(56, 16);
    corpo.lineTo(56, 56);
    corpo.lineTo(8, 56);
    corpo.closeSubpath();
    p.drawPath(corpo);
    // The shutter and label go over the body and share its top and bottom edges, at y = 8 and y =
    // 56. The dark slot comes last because it lies on the shutter.
    p.setBrush(Papel);
    p.drawRect(QRectF(18, 8, 26, 16));
    p.setBrush(QColor(235, 240, 250));
    p.drawRect(QRectF(15, 34, 34, 22));
    p.setBrush(Tinta);
    p.drawRect(QRectF(35, 11, 6, 10));
}

void texto(QPainter& p, const QRectF& r, const QString& t, int pontos, bool negrito, const QColor& cor) {
    QFont f(QStringLiteral("Liberation Sans"));
    // The size is in pixels despite the parameter's name, so the letters keep their proportion to
    // the 64-pixel drawing whatever the screen resolution.
    f.setPixelSize(pontos);
    f.setBold(negrito);
    p.setFont(f);
    p.setPen(cor);
    p.drawText(r, Qt::AlignCenter, t);
}

}  // namespace

QIcon FnIconeFerramenta(TObjeto objeto) {
    // ONULO stands for no symbol, so there is nothing for the renderer to draw and it gets the
    // selection arrow. Nothing is cached: a call draws the icon anew.
    if (objeto == ONULO) return desenhaPonteiro();
    return desenhaSimbolo(objeto);
}

QIcon FnIconeComando(const QString& nome) {
    // Names are compared whole and with case. Several branches accept two names so that related
    // commands share one picture.
    if (nome == QLatin1String("AcSaveFile") || nome == QLatin1String("AcMenuSave"))
        return comando([](QPainter& p) { disquete(p); });
    if (nome == QLatin1String("AcMenuSaveAs"))
        return comando([](QPainter& p) {
            // Shrinking the disk moves its far corner from 56 to 47.6 and leaves room for the
            // pencil. The transform must be reset before the pencil is drawn, as its coordinates
            // are in full icon units.
            p.scale(0.85, 0.85);
            disquete(p);
            p.resetTransform();
            p.setPen(caneta(Destaque, 5));
            p.drawLine(QPointF(38, 58), QPointF(60, 36));
            p.setPen(caneta(Tinta, 2));
            p.drawLine(QPointF(34, 62), QPointF(38, 58));
        });
    if (nome == QLatin1String("AcMenuNew"))
        return comando([](QPainter& p) {
            folha(p, QRectF(12, 5, 40, 54));
            p.setPen(caneta(Destaque, 4));
            p.drawLine(QPointF(24, 36), QPointF(40, 36));
            p.drawLine(QPointF(32, 28), QPointF(32, 44));
        });
    if (nome == QLatin1String("AcMenuOpen"))
        return comando([](QPainter& p) {
            p.setPen(caneta(Tinta));
            p.setBrush(QColor(240, 200, 90));
            QPainterPath pasta;
            pasta.moveTo(6, 14);
            pasta.lineTo(24, 14);
            pasta.lineTo(29, 20);
            pasta.lineTo(54, 20);
            pasta.lineTo(54, 54);
            pasta.lineTo(6, 54);
            pasta.closeSubpath();
            p.drawPath(pasta);
            p.setBrush(QColor(250, 220, 120));
            // The front flap is painted over the folder's back, shares its bottom edge and leans
            // right to x = 61, which makes the folder look open.
            QPainterPath aba;
            aba.moveTo(14, 28);
            aba.lineTo(61, 28);
            aba.lineTo(54, 54);
            aba.lineTo(6, 54);
            aba.closeSubpath();
            p.drawPath(aba);
        });
    if (nome == QLatin1String("AcMenuPrint"))
        return comando([](QPainter& p) {
            p.setPen(caneta(Tinta));
            p.setBrush(Papel);
            p.drawRect(QRectF(18, 6, 28, 20));
            p.setBrush(QColor(120, 130, 150));
            p.drawRoundedRect(QRectF(6, 24, 52, 24), 4, 4);
            // The printed page comes after the printer body so that it seems to come out in front
            // of it, while the blank sheet above was drawn first and is partly hidden.
            p.setBrush(Papel);
            p.drawRect(QRectF(18, 40, 28, 18));
            p.setPen(caneta(Tinta, 2));
            p.drawLine(QPointF(23, 47), QPointF(41, 47));
            p.drawLine(QPointF(23, 52), QPointF(37, 52));
            p.setBrush(QColor(90, 200, 90));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(50, 31), 3, 3);
        });
    if (nome == QLatin1String("AcPrintPreview"))
        return comando([](QPainter& p) {
            // A sheet under a magnifying glass.
            p.setPen(caneta(Tinta));
            p.setBrush(Papel);
            p.drawRect(QRectF(8, 4, 36, 48));
            p.setPen(caneta(Tinta, 2));
            for (double y : {14.0, 22.0, 30.0}) p.drawLine(QPointF(14, y), QPointF(38, y));
            p.setPen(caneta(Tinta, 4));
            // The handle starts about 11.3 pixels from the lens centre, just inside its radius of
            // 12, so the filled lens drawn afterwards hides the joint.
            p.drawLine(QPointF(46, 46), QPointF(58, 58));
            p.setPen(caneta(Tinta, 3));
            p.setBrush(QColor(200, 225, 250));
            p.drawEllipse(QPointF(38, 38), 12, 12);
        });
    if (nome == QLatin1String("AcConfiguration"))
        return comando([](QPainter& p) {
            p.setPen(caneta(Tinta, 3));
            const double ys[3] = {16, 32, 48};
            const double xs[3] = {40, 22, 34};
            for (int i = 0; i < 3; ++i) {
                // The track goes first so that the filled knob covers it.
                p.drawLine(QPointF(8, ys[i]), QPointF(56, ys[i]));
                p.setBrush(i == 1 ? Destaque : Papel);
                p.drawEllipse(QPointF(xs[i], ys[i]), 6, 6);
            }
        });
    if (nome == QLatin1String("AcOrientationPortrait") || nome == QLatin1String("AcOrientation"))
        return comando([](QPainter& p) {
            p.setPen(caneta(QColor(160, 160, 170), 2));
            p.setBrush(Qt::NoBrush);
            // The other orientation lies behind as a grey outline, and the sheet in front shows
            // the one the command stands for. The landscape branch swaps the two.
            p.drawRect(QRectF(6, 18, 40, 28));
            folha(p, QRectF(18, 6, 32, 52));
            p.setPen(caneta(Destaque, 3));
            // Qt measures arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // 90 * 16 is a quarter turn, here from (60, 46) up to (50, 36).
            p.drawArc(QRectF(40, 36, 20, 20), 0, 90 * 16);
        });
    if (nome == QLatin1String("AcOrientationLandscape"))
        return comando([](QPainter& p) {
            p.setPen(caneta(QColor(160, 160, 170), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(18, 6, 28, 40));
            folha(p, QRectF(6, 16, 52, 34));
            p.setPen(caneta(Destaque, 3));
            p.drawArc(QRectF(40, 40, 20, 20), 0, 90 * 16);
        });
    if (nome == QLatin1String("AcBorder"))
        return comando([](QPainter& p) {
            folha(p, QRectF(10, 5, 44, 54));
            p.setPen(QPen(Destaque, 2, Qt::DashLine));
            // The sheet leaves its paper brush set; without this the dashed frame would be filled.
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(17, 18, 26, 33));
        });
    if (nome == QLatin1String("AcGrid"))
        return comando([](QPainter& p) {
            p.setPen(caneta(Tinta));
            p.setBrush(Papel);
            p.drawRect(QRectF(8, 8, 48, 48));
            p.setPen(QPen(QColor(110, 130, 170), 2, Qt::DotLine));
            // Lines at 20, 32 and 44 split the 48-pixel square into four by four cells, and stop 2
            // pixels short of its border.
            for (int i = 1; i < 4; ++i) {
                p.drawLine(QPointF(8 + 12 * i, 10), QPointF(8 + 12 * i, 54));
                p.drawLine(QPointF(10, 8 + 12 * i), QPointF(54, 8 + 12 * i));
            }
        });
    if (nome == QLatin1String("AcTitle"))
        return comando([](QPainter& p) {
            folha(p, QRectF(8, 5, 48, 54));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(210, 225, 245));
            p.drawRect(QRectF(11, 14, 34, 14));
            // This rectangle and the band have the same centre, (28, 21), so the letter sits in
            // the middle of the band.
            texto(p, QRectF(8, 12, 40, 18), QStringLiteral("T"), 16, true, Destaque);
            p.setPen(caneta(QColor(150, 160, 180), 2));
            for (int y : {36, 43, 50}) p.drawLine(QPointF(15, y), QPointF(49, y));
        });
    if (nome == QLatin1String("AcFont") || nome == QLatin1String("AcTitleFont"))
        return comando([](QPainter& p) {
            texto(p, QRectF(0, 2, 40, 50), QStringLiteral("A"), 44, true, Tinta);
            texto(p, QRectF(30, 18, 32, 40), QStringLiteral("a"), 30, false, Destaque);
        });
    if (nome == QLatin1String("AcCopyToClipboard"))
        return comando([](QPainter& p) {
            p.setPen(caneta(Tinta));
            p.setBrush(QColor(200, 160, 110));
            p.drawRoundedRect(QRectF(10, 10, 40, 50), 4, 4);
            p.setBrush(Papel);
            p.drawRect(QRectF(16, 16, 28, 38));
            p.setBrush(QColor(150, 160, 180));
            p.drawRoundedRect(QRectF(22, 5, 16, 10), 3, 3);
            p.setPen(caneta(Destaque, 3));
            p.setBrush(QColor(255, 240, 220));
            p.drawRect(QRectF(34, 32, 24, 24));
        });
    if (nome == QLatin1String("AcReport"))
        return comando([](QPainter& p) {
            folha(p, QRectF(10, 5, 44, 54));
            p.setPen(caneta(QColor(150, 160, 180), 2));
            for (int y : {22, 29, 36, 43, 50}) p.drawLine(QPointF(16, y), QPointF(46, y));
        });
    if (nome == QLatin1String("AcQuotation"))
        return comando([](QPainter& p) {
            folha(p, QRectF(10, 5, 44, 54));
            texto(p, QRectF(10, 14, 44, 42), QStringLiteral("$"), 32, true, Destaque);
        });
    if (nome == QLatin1String("AcProjectPlan"))
        return comando([](QPainter& p) {
            p.setPen(caneta(Tinta, 2));
            p.drawLine(QPointF(8, 6), QPointF(8, 58));
            p.drawLine(QPointF(8, 58), QPointF(60, 58));
            p.setPen(Qt::NoPen);
            p.setBrush(Tinta);
            p.drawRect(QRectF(12, 12, 22, 9));
            p.setBrush(Destaque);
            p.drawRect(QRectF(26, 27, 24, 9));
            p.setBrush(QColor(90, 160, 90));
            p.drawRect(QRectF(38, 42, 20, 9));
        });
    if (nome == QLatin1String("AcSchedule"))
        return comando([](QPainter& p) {
            p.setPen(caneta(Tinta));
            p.setBrush(Papel);
            p.drawRect(QRectF(6, 12, 52, 46));
            p.setBrush(QColor(200, 70, 60));
            p.drawRect(QRectF(6, 12, 52, 12));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(150, 160, 180));
            // Columns start at 11, 23, 35 and 47 and rows at 29, 38 and 47, so the last day ends
            // at (54, 53), inside the calendar's frame.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) p.drawRect(QRectF(11 + 12 * c, 29 + 9 * r, 7, 6));
            // The day cells were drawn without a pen, so one must be set again or the two rings
            // would not appear.
            p.setPen(caneta(Tinta));
            p.drawLine(QPointF(18, 6), QPointF(18, 16));
            p.drawLine(QPointF(46, 6), QPointF(46, 16));
        });
    if (nome == QLatin1String("AcProgramming"))
        return comando([](QPainter& p) {
            p.setPen(caneta(Tinta));
            p.setBrush(QColor(40, 44, 52));
            p.drawRoundedRect(QRectF(4, 10, 56, 44), 4, 4);
            texto(p, QRectF(4, 10, 56, 44), QStringLiteral("</>"), 20, true, QColor(120, 220, 140));
        });
    if (nome == QLatin1String("AcTime"))
        return comando([](QPainter& p) {
            p.setPen(caneta(Tinta));
            p.setBrush(Papel);
            p.drawEllipse(QPointF(32, 32), 26, 26);
            // The hands show four o'clock: one points straight up, the other about 120 degrees
            // clockwise from it.
            p.drawLine(QPointF(32, 32), QPointF(32, 14));
            p.setPen(caneta(Destaque));
            p.drawLine(QPointF(32, 32), QPointF(46, 40));
        });
    // An unknown name is not an error: the result is a null icon, which callers can detect with
    // isNull().
    return {};
}

}  // namespace korvanta
