// Draws every symbol kind at sizes 1 to 5 and the three link kinds in all
// eight directions, at 50, 100 and 200 %, onto one PNG sheet, through the same
// renderers and canvas as the page view.
//
// Usage: korvanta-gallery OUTPUT.png
#include "catalogo.h"
#include "qpaintercanvas.h"
#include "renderer.h"

#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

using namespace korvanta;

namespace {

struct Kind {
    TObjeto objeto;
    const char* nome;
};

// Caption keys of the tools, as the palettes show them; the kind table's
// rows follow (see `kinds`).
const Kind KindsFixos[] = {
    {OCONNECTION, "Connector"}, {OEVENT, "Event"}, {OTERMINATOR, "Terminator"},
    {OCIRCLE, "Circle"}, {OELLIPSE, "Ellipse"}, {OSIMPLE, "SimpleProcess"},
    {OCOMPLEX, "ComplexProcess"}, {ODECISION, "Decision"}, {OINOUT, "InputOrOutput"},
    {OMANUALIN, "ManualInput"}, {ODISPLAY, "Display"}, {ODATABASE, "Database"},
    {ODOCUMENT, "Document"}, {OCARD, "Card"}, {ODELAY, "Delay"},
    {OTRANSMISSION, "DataTransmission"}, {OREFERENCE, "Reference"}, {OTEXT, "Text"},
    {OCONTACTNA, "NormallyOpenContact"}, {OCONTACTNF, "NormallyClosedContact"},
    {OCOILNA, "NormallyOpenCoil"}, {OCOILNF, "NormallyClosedCoil"},
    {OCOMPUTER, "Computer"}, {OSERVER, "Server"}, {OTERMINAL, "Terminal"},
    {OCONTROLLER, "Controller"}, {OKorvProcess, "KorvProcess"},
    {OSENSORAMPLIFIER, "SensorAmplifier"}, {OVIBRATIONSENSOR, "VibrationSensor"},
    {OENERGYSENSOR, "EnergySensor"}, {OMACHINE, "Machine"}, {OMILLER, "Mill"},
    {ORUNNINGMACHINE, "RunningMachine"}, {OBOILER, "Boiler"}, {OWORKBENCH, "Workbench"},
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> todos = [] {
        std::vector<Kind> v(std::begin(KindsFixos), std::end(KindsFixos));
        for (const TTipoSimbolo& t : FnCatalogo()) v.push_back({t.objeto, t.chave});
        return v;
    }();
    return todos;
}

const int Zooms[] = {50, 100, 200};
constexpr std::int16_t Grade = 4;     // grid step, mm
constexpr int FonteBase = 8;          // caption font, points at 100 %
constexpr int LarguraRotulo = 190;    // left column with the kind names, px
constexpr int Folga = 36;             // space around each symbol, px
// Three columns keep the sheet within the sides image viewers accept.
constexpr int Colunas = 3;
int kindsPorColuna() { return (int(kinds().size()) + Colunas - 1) / Colunas; }

double pixelsPorMm(int zoom) { return zoom / 100.0 * PixelsPorMilimetro; }
int meioPasso(int zoom, int tamanho) { return int(Grade * pixelsPorMm(zoom) * tamanho + 0.5); }

// Width of one zoom block: five sizes side by side.
int larguraBloco(int zoom) {
    int w = 0;
    for (int n = 1; n <= 5; ++n) w += 2 * meioPasso(zoom, n) + Folga;
    return w;
}
int larguraColuna() {
    int w = LarguraRotulo;
    for (int z : Zooms) w += larguraBloco(z);
    return w;
}
int alturaLinha() { return 2 * meioPasso(200, 5) + 2 * Folga; }
// A star of links reaches two grid steps out, with its name below it.
int raioEstrela(int zoom) { return 2 * meioPasso(zoom, 1); }
int alturaEstrela(int zoom) { return 2 * raioEstrela(zoom) + 2 * Folga + 30; }

TDadoObjeto simbolo(const Kind& k, int tamanho) {
    TDadoObjeto o;
    o.Ativo = true;
    o.Visivel = true;
    o.Objeto = k.objeto;
    o.Tamanho = std::int16_t(tamanho);
    o.FillColor = FnRGB(255, 248, 214);
    o.LineColor = FnRGB(24, 48, 120);
    o.FontColor = FnRGB(0, 0, 0);
    o.Texto1 = k.objeto == OTEXT ? "Text" : "T1";
    // Size 1 shows the one-line caption, the others two lines.
    if (tamanho > 1) o.Texto2 = "T2";
    if (k.objeto == ODECISION) {
        o.Texto3 = "no";
        o.Texto4 = "yes";
        o.Texto5 = "T5";
    }
    const TTipoSimbolo* tipo = FnTipoCatalogo(k.objeto);
    if ((k.objeto >= OCONTACTNA && k.objeto <= OCOILNF) || (tipo && tipo->legenda == TLegenda::Ladder)) {
        o.Texto3 = "T3";
        o.Texto4 = "T4";
    }
    return o;
}

void rotulo(QPainterCanvas& tela, int x, int y, const std::string& texto) {
    tela.SetBrushStyle(TBrushStyle::bsClear);
    tela.SetFontColor(FnRGB(0, 0, 0));
    tela.SetFontStyle(0);
    tela.TextOut(x, y, texto);
}

// Draws an object centred on the pixel (cx, cy): the margins carry the whole
// position, which stays at the grid origin.
void desenhaEm(QPainterCanvas& tela, const TDadoObjeto& o, int zoom, int cx, int cy) {
    const double z = pixelsPorMm(zoom);
    tela.SetFont("Liberation Sans", FonteBase * zoom / 100);
    FnDesenhaObjeto(o, tela, cx / z, cy / z, z, Grade, false, 0, 2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvanta-gallery OUTPUT.png\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const int topo = 60;
    const int alturaSimbolos = kindsPorColuna() * alturaLinha();
    int alturaLinks = 80;
    for (int zoom : Zooms) alturaLinks += alturaEstrela(zoom);
    QImage folha = FnNovaImagemPagina(QSize(Colunas * larguraColuna(), topo + alturaSimbolos + alturaLinks));
    QPainter painter(&folha);
    QPainterCanvas tela(painter);

    tela.SetFont("Liberation Sans", 14);
    rotulo(tela, 10, 8, "Korvanta symbols: sizes 1 to 5 at 50 %, 100 % and 200 % (grid 4 mm)");

    const std::vector<Kind>& Kinds = kinds();
    for (std::size_t i = 0; i < Kinds.size(); ++i) {
        const int coluna = int(i) / kindsPorColuna(), linha = int(i) % kindsPorColuna();
        const int x0 = coluna * larguraColuna(), y0 = topo + linha * alturaLinha();
        const int cy = y0 + alturaLinha() / 2;
        tela.SetFont("Liberation Sans", 11);
        rotulo(tela, x0 + 10, cy - 8, Kinds[i].nome);
        int x = x0 + LarguraRotulo;
        for (int zoom : Zooms) {
            if (linha == 0) {
                tela.SetFont("Liberation Sans", 11);
                rotulo(tela, x, topo - 24, std::to_string(zoom) + " %");
            }
            for (int n = 1; n <= 5; ++n) {
                const int meio = meioPasso(zoom, n);
                desenhaEm(tela, simbolo(Kinds[i], n), zoom, x + Folga / 2 + meio, cy);
                x += 2 * meio + Folga;
            }
        }
    }

    // Links: per zoom one star per kind, each segment running from the
    // centre outwards so that the heads point away from it.
    const int yLinks = topo + alturaSimbolos;
    tela.SetFont("Liberation Sans", 14);
    rotulo(tela, 10, yLinks + 10, "Line, Link and KorvLink in eight directions at 50 %, 100 % and 200 %");
    const std::int16_t direcoes[8][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1},
                                         {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    const std::pair<TObjeto, const char*> links[] = {
        {OLINE, "Line"}, {OLINK, "Link"}, {OKorvLink, "KorvLink"}};
    int y = yLinks + 50;
    for (int zoom : Zooms) {
        const double z = pixelsPorMm(zoom);
        const int raio = raioEstrela(zoom);
        const int cy = y + raio + Folga;
        int x = LarguraRotulo;
        tela.SetFont("Liberation Sans", 11);
        rotulo(tela, 10, cy - 8, std::to_string(zoom) + " %");
        for (const auto& [kind, nome] : links) {
            const int cx = x + raio + Folga;
            rotulo(tela, cx - raio, cy + raio + 6, nome);
            for (const auto& d : direcoes) {
                TDadoLink l;
                l.Ativo = true;
                l.Visivel = true;
                l.Objeto = kind;
                // Eight quarter steps out, two grid steps.
                l.PosX2 = std::int16_t(8 * d[0]);
                l.PosY2 = std::int16_t(8 * d[1]);
                l.FillColor = FnRGB(255, 200, 80);
                l.LineColor = FnRGB(24, 48, 120);
                FnDesenhaLink(l, tela, cx / z, cy / z, z, Grade, false, 0, 2);
            }
            x += 2 * raio + 3 * Folga;
        }
        y += alturaEstrela(zoom);
    }

    painter.end();
    if (!folha.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "korvanta-gallery: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
