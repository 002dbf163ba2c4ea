// The kind table of the installation, lighting and further ladder symbols:
// one row per kind with its tool, its caption key, its palette, its caption
// layout and its drawing as data. The renderer draws the steps, the editing
// core takes each kind's outline from the same steps, and the palettes,
// captions and gallery list the rows, so a kind is added in one place.
//
// Every coordinate of a step is a factor of the symbol's half-size G: the
// renderer rounds G × f on its own (ties to even) and adds it to the centre,
// as the older symbols do, so a shape scales with `Tamanho`, the grid and the
// zoom and stays within its outline at every scale.
#pragma once

#include "model.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace korvanta {

// Kinds from here on that the table lacks were written by a later build:
// they are kept as they are and drawn as a labelled placeholder box.
inline constexpr std::int32_t PrimeiroTipoExtra = 100;

// The kinds of the table: installation plans from 100, lighting from 130,
// ladder elements from 150. Stored in project files like the kinds of
// `TObjeto`'s own list, which never take these numbers.
inline constexpr TObjeto OSOCKET = TObjeto(100);
inline constexpr TObjeto ODOUBLESOCKET = TObjeto(101);
inline constexpr TObjeto OEARTHEDSOCKET = TObjeto(102);
inline constexpr TObjeto OSWITCHEDSOCKET = TObjeto(103);
inline constexpr TObjeto OONEWAYSWITCH = TObjeto(104);
inline constexpr TObjeto OTWOWAYSWITCH = TObjeto(105);
inline constexpr TObjeto OINTERMEDIATESWITCH = TObjeto(106);
inline constexpr TObjeto ODIMMER = TObjeto(107);
inline constexpr TObjeto OPUSHBUTTON = TObjeto(108);
inline constexpr TObjeto OPULLCORDSWITCH = TObjeto(109);
inline constexpr TObjeto OJUNCTIONBOX = TObjeto(110);
inline constexpr TObjeto ODISTRIBUTIONBOARD = TObjeto(111);
inline constexpr TObjeto OMETER = TObjeto(112);
inline constexpr TObjeto OEARTH = TObjeto(113);
inline constexpr TObjeto OBELL = TObjeto(114);
inline constexpr TObjeto OBUZZER = TObjeto(115);
inline constexpr TObjeto OEXTRACTORFAN = TObjeto(116);
inline constexpr TObjeto OWATERHEATER = TObjeto(117);
inline constexpr TObjeto OTELEPHONEOUTLET = TObjeto(118);
inline constexpr TObjeto ODATAOUTLET = TObjeto(119);
inline constexpr TObjeto OTVOUTLET = TObjeto(120);
inline constexpr TObjeto OTHERMOSTAT = TObjeto(121);
inline constexpr TObjeto OMOTIONDETECTOR = TObjeto(122);
inline constexpr TObjeto OSMOKEDETECTOR = TObjeto(123);
inline constexpr TObjeto OLUMINAIRE = TObjeto(130);
inline constexpr TObjeto OWALLLUMINAIRE = TObjeto(131);
inline constexpr TObjeto OSPOTLIGHT = TObjeto(132);
inline constexpr TObjeto OFLUORESCENT = TObjeto(133);
inline constexpr TObjeto OTWINFLUORESCENT = TObjeto(134);
inline constexpr TObjeto OEMERGENCYMAINTAINED = TObjeto(135);
inline constexpr TObjeto OEMERGENCYNONMAINTAINED = TObjeto(136);
inline constexpr TObjeto OFLOODLIGHT = TObjeto(137);
inline constexpr TObjeto ODOWNLIGHT = TObjeto(138);
inline constexpr TObjeto OTRACKLIGHT = TObjeto(139);
inline constexpr TObjeto OSWITCHEDLUMINAIRE = TObjeto(140);
inline constexpr TObjeto OLIGHTINGOUTLET = TObjeto(141);
inline constexpr TObjeto OCONTACTP = TObjeto(150);
inline constexpr TObjeto OCONTACTN = TObjeto(151);
inline constexpr TObjeto OCOILSET = TObjeto(152);
inline constexpr TObjeto OCOILRESET = TObjeto(153);
inline constexpr TObjeto OTIMERON = TObjeto(154);
inline constexpr TObjeto OTIMEROFF = TObjeto(155);
inline constexpr TObjeto OCOUNTERUP = TObjeto(156);
inline constexpr TObjeto OCOUNTERDOWN = TObjeto(157);
inline constexpr TObjeto OCOMPARE = TObjeto(158);
inline constexpr TObjeto OLEFTRAIL = TObjeto(159);
inline constexpr TObjeto ORIGHTRAIL = TObjeto(160);

enum class TPaleta : std::uint8_t { Residencial, Iluminacao, Ladder };

// The caption layouts the older symbols use.
enum class TLegenda : std::uint8_t {
    Padrao,    // one centred line, or two split at the centre
    Inferior,  // both lines a quarter step lower
    Ladder,    // above the body, its two halves, below the body
};

enum class TTraco : std::uint8_t {
    Poligono,     // filled and outlined through n points (passed as 4 or 7)
    Linha,        // x1, y1, x2, y2
    Elipse,       // left, top, right, bottom, filled and outlined
    Arco,         // left, top, right, bottom, outline only, angles in 1/16°
    Contorno,     // rounded outline: a, W, H, b and the corner scale k
    Letra,        // a stroke letter in the box left, top, right, bottom
    CanetaFundo,  // pen in the fill colour: what follows erases
    CanetaLinha,  // pen back in the line colour
    PincelLinha,  // fill in the line colour: solid marks
    PincelFundo,  // fill back in the fill colour
};

struct TPasso {
    TTraco traco = TTraco::Linha;
    std::uint8_t n = 0;                // points of a polygon
    std::array<long double, 14> v{};   // factors of G, x before y
    std::int32_t inicio = 0;           // arc start and sweep, 1/16°
    std::int32_t varredura = 0;
    char letra = 0;
};

struct TTipoSimbolo {
    TObjeto objeto;
    const char* acao;   // the tool's action
    const char* chave;  // caption key of the tool, its tooltip and the gallery
    TPaleta paleta;
    TLegenda legenda;
    std::span<const TPasso> passos;
};

// How far a kind's drawing reaches from the centre, in hundredths of G:
// left, top, right, bottom.
struct TAlcance {
    int left = 100, top = 100, right = 100, bottom = 100;
};

// Every row, in palette order.
std::span<const TTipoSimbolo> FnCatalogo();
// The row of a kind; null when the table has none.
const TTipoSimbolo* FnTipoCatalogo(std::int32_t objeto);
// The reach of a row's steps, rounded up to whole hundredths.
TAlcance FnAlcanceCatalogo(const TTipoSimbolo& tipo);
// A kind of the extended range that this build does not know.
bool FnTipoDesconhecido(std::int32_t objeto);

// Strokes of the letters the symbols carry (IEC names such as TON or CTU),
// in a unit box: x and y from 0 to 1, y downward. Each letter is lines and
// arcs only.
std::span<const TPasso> FnTracosLetra(char letra);

}  // namespace korvanta
