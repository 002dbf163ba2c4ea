// Records, enumerations and coordinate rules of a project held in memory.
//
// The records are plain data read by the page view and the renderers and
// changed by the editing code. The project file and the clipboard take their
// fields from each record's table in registros.h, where a new field goes too.
#pragma once

#include "limites.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvanta {

// Colours are plain RGB in the order 0x00BBGGRR.
using TColor = std::uint32_t;

constexpr TColor FnRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}
constexpr std::uint8_t FnRed(TColor c) { return std::uint8_t(c & 0xFF); }
constexpr std::uint8_t FnGreen(TColor c) { return std::uint8_t((c >> 8) & 0xFF); }
constexpr std::uint8_t FnBlue(TColor c) { return std::uint8_t((c >> 16) & 0xFF); }

// Set of font styles as a bit mask.
using TFontStyles = std::uint32_t;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

// Days since 1899-12-30; the fraction is the time of day.
using TDateTime = double;

// Kind of an object or link. The numbers are stored in project files and keep
// their gaps.
enum TObjeto : std::int32_t {
    ONULO = 0,
    OPAGES = 6,
    OPAGE = 7,
    OCLIENTE = 8,
    OLINE = 10,
    OLINK = 11,
    OKorvLink = 12,
    OCONNECTION = 14,
    OEVENT = 15,
    OTERMINATOR = 16,
    OCIRCLE = 17,
    OELLIPSE = 18,
    OSIMPLE = 19,
    OCOMPLEX = 20,
    ODECISION = 21,
    OINOUT = 22,
    OMANUALIN = 23,
    ODISPLAY = 24,
    ODATABASE = 25,
    ODOCUMENT = 26,
    OCARD = 27,
    ODELAY = 28,
    OTRANSMISSION = 29,
    OREFERENCE = 30,
    OTEXT = 31,
    OCONTACTNA = 40,
    OCONTACTNF = 41,
    OCOILNA = 42,
    OCOILNF = 43,
    OCOMPUTER = 60,
    OSERVER = 61,
    OTERMINAL = 62,
    OCONTROLLER = 63,
    OKorvProcess = 64,
    OSENSORAMPLIFIER = 65,
    OVIBRATIONSENSOR = 66,
    OENERGYSENSOR = 67,
    OMACHINE = 68,
    OMILLER = 69,
    ORUNNINGMACHINE = 70,
    OBOILER = 71,
    OWORKBENCH = 72,
};

// Page template. The stored field holds the index of the template list, whose
// entries from index 4 on differ from these names (see `ModeloPaginaLista`).
enum TModeloPagina : std::int32_t {
    PNORMAL = 0,
    PCAPA = 1,
    PINDICE = 2,
    PLADDER = 3,
    PORCAMENTO = 4,
    CRONOGRAMA = 5,
    CALENDARIO = 6,
    PRELATORIOGERAL = 7,
    PRELATORIOLABORATORIO = 8,
};

// Caption keys of the page-template list, in list order; the list index is
// what `TDadoPagina::ModeloPagina` stores.
inline constexpr const char* ModeloPaginaLista[10] = {
    "Normal", "Cover", "Index", "Ladder", "Diagram",
    "Schedule", "Quotation", "Calendar", "GeneralReport", "LaboratoryReport",
};

enum TPermissao : std::int32_t {
    PADMINISTRADOR = 0,
    PLEITURATOTAL = 1,
    PLEITURAPAGINAABERTA = 2,
};

// `ID` is the record's row in the project file, 0 while it has none. It is kept
// 32 bits wide in memory so that row numbers never wrap.
struct TDadoObjeto {
    std::int32_t ID = 0;
    bool Ativo = false;
    std::int16_t Funcao = 0;
    TObjeto Objeto = ONULO;
    std::int16_t Pagina = 0;
    std::int16_t Sequencia = 0;
    std::int16_t Nivel = 0;
    std::int16_t Pai = 0;
    std::int16_t PaginaFilhos = 0;
    TDateTime DataInicio = 0;
    TDateTime DataFim = 0;
    std::int32_t Valor = 0;
    std::int16_t Tamanho = 0;  // half-size of the symbol in grid steps, 1 … 5
    bool Visivel = false;
    std::int16_t PosX = 0;  // centre, in quarter grid steps
    std::int16_t PosY = 0;
    std::string Texto1, Texto2, Texto3, Texto4, Texto5;
    TColor FillColor = 0;
    TColor LineColor = 0;
    TColor FontColor = 0;
    TFontStyles FontStyles = 0;

    friend bool operator==(const TDadoObjeto&, const TDadoObjeto&) = default;
};

// One straight segment of a line or link; a drawn line is a chain of them
// joined through `Sequencia` (index of the next segment, -1 for the last).
struct TDadoLink {
    std::int32_t ID = 0;
    bool Ativo = false;
    std::int16_t Funcao = 0;
    TObjeto Objeto = ONULO;
    std::int16_t Pagina = 0;
    std::int16_t Sequencia = 0;
    bool Visivel = false;
    std::int16_t PosX = 0;  // start point, quarter grid steps
    std::int16_t PosY = 0;
    std::int16_t PosX2 = 0;  // end point (the head's tip)
    std::int16_t PosY2 = 0;
    bool PosicaoTop = false;
    TColor FillColor = 0;
    TColor LineColor = 0;
    TColor FontColor = 0;
    TFontStyles FontStyles = 0;

    friend bool operator==(const TDadoLink&, const TDadoLink&) = default;
};

struct TDadoDocumento {
    std::int32_t ID = 0;
    bool Ativo = false;
    std::int16_t Paginas = 0;
    std::int16_t Pagina = 0;  // current page, from 0
    bool OpcaoNumeracao = false;
    std::string Logo;
    std::string NomeProjeto, NomeDocumento, Versao, NomeEmpresa, NomeDepartamento, NomeAutor;
    TDateTime Data = 0;
    std::string FormatoData;
    bool MostraData = false;
    double FolhaMaior = 0;  // sheet sides in mm
    double FolhaMenor = 0;
    std::int16_t TamanhoPapel = 0;  // index in `TamanhosPapel`
    std::string TituloFontName;
    std::int16_t TituloFontSize = 0;
    TColor TituloFontColor = 0;
    TFontStyles TituloFontStyles = 0;
    std::string SubTituloFontName;
    std::int16_t SubTituloFontSize = 0;
    TColor SubTituloFontColor = 0;
    TFontStyles SubTituloFontStyles = 0;

    friend bool operator==(const TDadoDocumento&, const TDadoDocumento&) = default;
};

struct TDadoPagina {
    std::int32_t ID = 0;
    bool Ativo = false;
    // Index of the page-template list, not a `TModeloPagina` value from 4 on.
    std::int32_t ModeloPagina = PNORMAL;
    std::string Titulo;
    std::string FontName;
    std::int16_t FontSize = 0;
    TColor FontColor = 0;
    TFontStyles FontStyles = 0;
    bool PagOrientacao = false;  // true: portrait
    std::int16_t PagBordaHorizontal = 0;
    std::int16_t PagBordaVertical = 0;
    bool PagUsaGrade = false;
    std::int16_t PagGrade = 0;  // grid step in mm
    std::int16_t TamanhoLinha = 0;  // pen width of symbols and links

    friend bool operator==(const TDadoPagina&, const TDadoPagina&) = default;
};

struct TDadoCliente {
    std::int32_t ID = 0;
    bool Ativo = false;
    std::string Nome, CNPJ, Endereco, Bairro, Cidade, Estado, Pais, CEP, Telefone, Email,
        Vendedor;

    friend bool operator==(const TDadoCliente&, const TDadoCliente&) = default;
};

struct TDadoCronograma {
    std::int32_t ID = 0;
    bool Ativo = false;
    bool Visivel = false;
    std::int16_t Pagina = 0;
    std::int16_t Sequencia = 0;
    TDateTime DataInicio = 0;
    TDateTime DataFim = 0;
    std::int16_t PosX = 0, PosY = 0, PosX2 = 0, PosY2 = 0;
    std::string Projeto, Item;
    TColor FillColor = 0, LineColor = 0, FontColor = 0;
    TFontStyles FontStyles = 0;

    friend bool operator==(const TDadoCronograma&, const TDadoCronograma&) = default;
};

struct TDadoUsuario {
    std::int32_t ID = 0;
    bool Ativo = false;
    std::string Nome, Login, Senha;
    std::int16_t Time = 0;
    TPermissao Permissao = PADMINISTRADOR;

    friend bool operator==(const TDadoUsuario&, const TDadoUsuario&) = default;
};

struct TSelecao {
    bool Ativo = false;
    std::int16_t PosX = 0, PosY = 0, PosX2 = 0, PosY2 = 0;
};

// Standard sheets, indexed as `TDadoDocumento::TamanhoPapel`; sides in mm.
struct TTamanhoPapel {
    const char* Nome;
    double FolhaMaior;
    double FolhaMenor;
};
inline constexpr TTamanhoPapel TamanhosPapel[7] = {
    {"A6", 148, 105}, {"A5", 210, 148}, {"A4", 297, 210}, {"A3", 420, 297},
    {"A2", 594, 420}, {"A1", 841, 594}, {"A0", 1189, 841},
};
// The sheet of a paper-list index; none outside 0 … 6.
std::optional<TTamanhoPapel> FnTamanhoPapel(int indice);

// Pixels per millimetre at 100 %.
inline constexpr double PixelsPorMilimetro = 3.9;

// Rounding to the nearest integer with exact halves going to the even
// neighbour, as every conversion to pixels or grid positions does: lrint
// rounds so in the default rounding mode, which the program never changes.
// Drawing a large page rounds hundreds of thousands of times, and lrint
// stores the rounded value in one step, where rint followed by a conversion
// rounds, then switches the processor to truncation and back.
inline std::int32_t FnArredonda(long double v) {
    return static_cast<std::int32_t>(std::lrint(v));
}

// Device pixel of a position in quarter grid steps: grid step times 0.25,
// times the position, plus the margin, times the zoom, rounded once.
inline std::int32_t FnPosicaoDispositivo(std::int16_t grade, std::int16_t posicao, double margem,
                                         double zoom) {
    return FnArredonda((static_cast<long double>(grade) * 0.25L * posicao + margem) * zoom);
}

// The project arrays and the editor state that the page view, the editing
// code and the file layer share.
struct TProjeto {
    std::vector<TDadoObjeto> DadoObjeto;
    std::vector<TDadoLink> DadoLink;
    std::vector<TDadoDocumento> DadoDocumento;
    std::vector<TDadoPagina> DadoPagina;
    std::vector<TDadoCliente> DadoCliente;
    std::vector<TDadoCronograma> DadoCronograma;
    std::vector<TDadoUsuario> DadoUsuario;

    friend bool operator==(const TProjeto&, const TProjeto&) = default;
};

// What the pointer carries (a symbol or the template of the next one placed,
// a segment end or the chain being drawn) and a copy of the symbol the
// editor acts on, whose index is in its `Sequencia`. The edit session owns it.
struct TEstadoEditor {
    TDadoObjeto ObjetoMovel;
    TDadoObjeto ObjetoEdicao;
    TDadoLink LinkMovel;
};

// The page view's geometry: the sheet in millimetres, the zoom, the margins,
// the wheel steps not yet taken, and the paint flags.
struct TGeometriaVista {
    double sWidth = 210;
    double sHeight = 297;
    double sZoom = PixelsPorMilimetro;
    std::int16_t iZoom = LimiteZoom.Padrao;
    double sMargemHorizontal = 0;
    double sMargemVertical = 0;
    std::int32_t iMouseWheelZoom = 0;
    bool bPaintRascunho = false;
    bool bAtualizando = false;
};

}  // namespace korvanta
