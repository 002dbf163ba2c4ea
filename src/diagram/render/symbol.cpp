/*
 * Turns one diagram object into canvas calls. FnDesenhaObjeto sets pen, brush and font, then
 * passes the device centre and half-size in a Simbolo to the renderer for the object's kind. The
 * rounded outline and standard caption are shared helpers for such renderers. FnLegendasDesenhadas
 * sends a sample object down the same path into a RecordingCanvas and reads the captions back.
 */
#include "renderer.h"
#include "catalogo.h"
#include "recordingcanvas.h"
#include "symbol.h"

#include <string>

namespace korvanta {

namespace simbolos {

// Each corner is an arc of radius G × k, so W - a and H - b must be close to that for the arcs to
// meet the straight edges. With G = 40, k = 0.5, a = 20, W = 40, H = 30, b = 10, the top right
// corner runs (20,-30), (28,-28), (34,-24), (38,-18), (40,-10) from the centre.
Contorno contornoArredondado(const Simbolo& s, std::int32_t a, std::int32_t W, std::int32_t H,
                             std::int32_t b, long double k) {
    const std::int32_t X = s.X, Y = s.Y;
    Contorno p;
    p[0] = {X - a, Y - H};
    p[1] = {X + a, Y - H};
    p[5] = {X + W, Y - b};
    p[6] = {X + W, Y + b};
    p[10] = {X + a, Y + H};
    p[11] = {X - a, Y + H};
    p[15] = {X - W, Y + b};
    p[16] = {X - W, Y - b};
    for (int i = 0; i < 3; ++i) {
        const std::int32_t qs = s.q(Seno[i], k), qc = s.q(Verseno[i], k);
        p[2 + i] = {X + a + qs, Y - H + qc};
        p[7 + i] = {X + W - qc, Y + b + qs};
        p[12 + i] = {X - a - qs, Y + H - qc};
        p[17 + i] = {X - W + qc, Y - b - qs};
    }
    return p;
}

void legendaPadrao(const Simbolo& s) {
    Canvas& t = s.tela;
    const TDadoObjeto& o = s.obj;
    t.SetBrushStyle(TBrushStyle::bsClear);
    if (o.Texto2.empty()) {
        t.TextOut(s.cx(o.Texto1), s.Y - FnArredonda(s.th() * 0.5L), o.Texto1);
    } else {
        t.TextOut(s.cx(o.Texto1), s.Y - s.th(), o.Texto1);
        t.TextOut(s.cx(o.Texto2), s.Y, o.Texto2);
    }
}

}  // namespace simbolos

void FnDesenhaObjeto(const TDadoObjeto& DadoObjetoIn, Canvas& Tela, double MargemHorizontal,
                     double MargemVertical, double Zoom, std::int16_t GridPosition, bool Editor,
                     std::int16_t PaginaAtual, std::int16_t TamanhoLinha) {
    const TDadoObjeto& o = DadoObjetoIn;
    if (!o.Ativo || o.Pagina != PaginaAtual) return;

    const std::int32_t PosicaoX =
        FnPosicaoDispositivo(GridPosition, o.PosX, MargemHorizontal, Zoom);
    const std::int32_t PosicaoY = FnPosicaoDispositivo(GridPosition, o.PosY, MargemVertical, Zoom);
    const long double passo = static_cast<long double>(GridPosition) * Zoom;
    // Rounded once, after the product: grid 90, zoom 0.25 and Tamanho 3 give 67.5, hence 68, where
    // rounding the step first would give 66.
    const std::int32_t Grid = Editor ? FnArredonda(passo) : FnArredonda(passo * o.Tamanho);

    Tela.SetBrushColor(o.FillColor);
    Tela.SetPenColor(o.LineColor);
    Tela.SetPenWidth(TamanhoLinha);
    Tela.SetFontColor(o.FontColor);
    Tela.SetFontStyle(o.FontStyles);
    // legendaPadrao leaves the brush clear, so the solid style is set again for each symbol;
    // otherwise the next body could stay unfilled.
    Tela.SetBrushStyle(TBrushStyle::bsSolid);

    const simbolos::Simbolo s{Tela, o, PosicaoX, PosicaoY, Grid};
    const std::int32_t kind = o.Objeto;
    // A kind that matches no branch draws nothing, though the six settings above have already
    // reached the canvas.
    if (kind >= OCONNECTION && kind <= OTEXT)
        simbolos::desenhaFluxograma(s);
    else if (kind >= OCONTACTNA && kind <= OCOILNF)
        simbolos::desenhaLadder(s);
    else if (kind >= OCOMPUTER && kind <= OWORKBENCH)
        simbolos::desenhaIndustrial(s);
    else if (const TTipoSimbolo* tipo = FnTipoCatalogo(kind))
        simbolos::desenhaCatalogo(s, *tipo);
    else if (FnTipoDesconhecido(kind))
        simbolos::desenhaDesconhecido(s);
}

std::array<bool, 5> FnLegendasDesenhadas(TObjeto Tipo) {
    TDadoObjeto o;
    o.Ativo = true;
    o.Visivel = true;
    o.Objeto = Tipo;
    o.PosX = o.PosY = 4;
    const std::array<std::string*, 5> legendas{&o.Texto1, &o.Texto2, &o.Texto3, &o.Texto4, &o.Texto5};
    for (std::size_t i = 0; i < legendas.size(); ++i) *legendas[i] = "caption " + std::to_string(i + 1);
    RecordingCanvas tela;
    // Passing the object's own page gets it past the page test, and Editor makes the half-size 90
    // whatever Tamanho defaults to.
    FnDesenhaObjeto(o, tela, 0, 0, 1.0, 90, true, o.Pagina, 1);
    std::array<bool, 5> desenhadas{};
    for (const CanvasCall& c : tela.calls)
        for (std::size_t i = 0; i < legendas.size(); ++i)
            if (c.op == CanvasCall::Op::TextOut && c.text == *legendas[i]) desenhadas[i] = true;
    return desenhadas;
}

}  // namespace korvanta
