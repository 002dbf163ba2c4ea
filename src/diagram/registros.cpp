/*
 * Defines, for each kind of record, the table of fields that other code can walk instead of naming
 * them by hand. A KV row turns one field name into both a column name and a member pointer, then
 * adds the storage kind, the clipboard mark and sometimes bounds. Only the symbol and segment
 * tables mark fields for the clipboard; the others are file-only throughout.
 */
#include "registros.h"

#include "limites.h"

namespace korvanta {

namespace {

// Whether the clipboard carries a field. It leaves out what a paste sets
// anew: that a record is live, the page it lies on, a symbol's `Sequencia`
// (an index the editor's own copies use) and a segment's `PosicaoTop` (a
// mode of the segment being drawn).
constexpr bool Copiado = true;
constexpr bool SoArquivo = false;

// Widens integer limits to double so that one bounds type serves integer and real columns alike.
constexpr TFaixaCampo faixa(TLimite l) { return {static_cast<double>(l.Minimo), static_cast<double>(l.Maximo)}; }

// Sheet sides: up to the largest sheet.
constexpr TFaixaCampo FolhaLida{0, FolhaMaximo};

}  // namespace

// A row names its field once: the column takes the field's own name. A third
// argument gives the field's bounds.
#define KV(tipo, campo, copiado, ...) \
    TCampoRegistro<R>{#campo, TTipoCampo::tipo, &R::campo, copiado, std::optional<TFaixaCampo>{__VA_ARGS__}}
// The shorthands need an alias R in the function using them, because KV spells out &R::campo.
// KV_I(Ativo, SoArquivo) leaves the variable arguments empty, so its row ends in an empty
// optional, meaning no bounds; the Tamanho row passes faixa(LimiteTamanhoLido) and ends in an
// optional holding those limits.
#define KV_I(campo, copiado, ...) KV(Inteiro, campo, copiado, __VA_ARGS__)
// Dates, like texts below, have no slot for bounds: a third argument fails to compile.
#define KV_D(campo, copiado) KV(DataHora, campo, copiado)
#define KV_F(campo, copiado, ...) KV(Real, campo, copiado, __VA_ARGS__)
#define KV_T(campo, copiado) KV(Texto, campo, copiado)

template <>
const TTabelaRegistro<TDadoObjeto>& FnTabelaRegistro<TDadoObjeto>() {
    using R = TDadoObjeto;
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The language guards this initialisation against concurrent first calls.
    static const TTabelaRegistro<R> t{"DadoObjeto", {
        KV_I(Ativo, SoArquivo),
        KV_I(Funcao, Copiado),
        KV_I(Objeto, Copiado),
        KV_I(Pagina, SoArquivo),
        KV_I(Sequencia, SoArquivo),
        KV_I(Nivel, Copiado),
        KV_I(Pai, Copiado),
        KV_I(PaginaFilhos, Copiado),
        KV_D(DataInicio, Copiado),
        KV_D(DataFim, Copiado),
        KV_I(Valor, Copiado),
        KV_I(Tamanho, Copiado, faixa(LimiteTamanhoLido)),
        KV_I(Visivel, Copiado),
        KV_I(PosX, Copiado),
        KV_I(PosY, Copiado),
        KV_T(Texto1, Copiado),
        KV_T(Texto2, Copiado),
        KV_T(Texto3, Copiado),
        KV_T(Texto4, Copiado),
        KV_T(Texto5, Copiado),
        KV_I(FillColor, Copiado),
        KV_I(LineColor, Copiado),
        KV_I(FontColor, Copiado),
        KV_I(FontStyles, Copiado),
    }};
    return t;
}

// A copied segment's `Sequencia` is the place of its next segment among the
// copied ones.
template <>
const TTabelaRegistro<TDadoLink>& FnTabelaRegistro<TDadoLink>() {
    using R = TDadoLink;
    // Sequencia travels here although a symbol's does not: without it, pasted segments would not
    // know which one follows. No row sets bounds, so the table limits coordinates only by their
    // type.
    static const TTabelaRegistro<R> t{"DadoLink", {
        KV_I(Ativo, SoArquivo),
        KV_I(Funcao, Copiado),
        KV_I(Objeto, Copiado),
        KV_I(Pagina, SoArquivo),
        KV_I(Sequencia, Copiado),
        KV_I(Visivel, Copiado),
        KV_I(PosX, Copiado),
        KV_I(PosY, Copiado),
        KV_I(PosX2, Copiado),
        KV_I(PosY2, Copiado),
        KV_I(PosicaoTop, SoArquivo),
        KV_I(FillColor, Copiado),
        KV_I(LineColor, Copiado),
        KV_I(FontColor, Copiado),
        KV_I(FontStyles, Copiado),
    }};
    return t;
}

// The sheet sides are the only real-valued columns in these tables. Paginas has no bounds and
// nothing here ties it to the number of page rows; FnNovaPagina deals with rows beyond the count.
template <>
const TTabelaRegistro<TDadoDocumento>& FnTabelaRegistro<TDadoDocumento>() {
    using R = TDadoDocumento;
    static const TTabelaRegistro<R> t{"DadoDocumento", {
        KV_I(Ativo, SoArquivo),
        KV_I(Paginas, SoArquivo),
        KV_I(Pagina, SoArquivo),
        KV_I(OpcaoNumeracao, SoArquivo),
        KV_T(Logo, SoArquivo),
        KV_T(NomeProjeto, SoArquivo),
        KV_T(NomeDocumento, SoArquivo),
        KV_T(Versao, SoArquivo),
        KV_T(NomeEmpresa, SoArquivo),
        KV_T(NomeDepartamento, SoArquivo),
        KV_T(NomeAutor, SoArquivo),
        KV_D(Data, SoArquivo),
        KV_T(FormatoData, SoArquivo),
        KV_I(MostraData, SoArquivo),
        KV_F(FolhaMaior, SoArquivo, FolhaLida),
        KV_F(FolhaMenor, SoArquivo, FolhaLida),
        KV_I(TamanhoPapel, SoArquivo),
        KV_T(TituloFontName, SoArquivo),
        KV_I(TituloFontSize, SoArquivo, faixa(LimiteFonteLida)),
        KV_I(TituloFontColor, SoArquivo),
        KV_I(TituloFontStyles, SoArquivo),
        KV_T(SubTituloFontName, SoArquivo),
        KV_I(SubTituloFontSize, SoArquivo, faixa(LimiteFonteLida)),
        KV_I(SubTituloFontColor, SoArquivo),
        KV_I(SubTituloFontStyles, SoArquivo),
    }};
    return t;
}

// Bounds come from the reading limits, not from LimiteBorda and LimiteLinha, which supply the
// defaults in FnNovaPagina. A default moved outside the reading limits would give new pages that
// the file reader refuses.
template <>
const TTabelaRegistro<TDadoPagina>& FnTabelaRegistro<TDadoPagina>() {
    using R = TDadoPagina;
    static const TTabelaRegistro<R> t{"DadoPagina", {
        KV_I(Ativo, SoArquivo),
        KV_I(ModeloPagina, SoArquivo),
        KV_T(Titulo, SoArquivo),
        KV_T(FontName, SoArquivo),
        KV_I(FontSize, SoArquivo, faixa(LimiteFonteLida)),
        KV_I(FontColor, SoArquivo),
        KV_I(FontStyles, SoArquivo),
        KV_I(PagOrientacao, SoArquivo),
        KV_I(PagBordaHorizontal, SoArquivo, faixa(LimiteBordaLida)),
        KV_I(PagBordaVertical, SoArquivo, faixa(LimiteBordaLida)),
        KV_I(PagUsaGrade, SoArquivo),
        KV_I(PagGrade, SoArquivo),
        KV_I(TamanhoLinha, SoArquivo, faixa(LimiteLinhaLida)),
    }};
    return t;
}

// CNPJ, CEP and Telefone are text, so leading zeros and punctuation survive storage. A new project
// holds exactly one record of this kind.
template <>
const TTabelaRegistro<TDadoCliente>& FnTabelaRegistro<TDadoCliente>() {
    using R = TDadoCliente;
    static const TTabelaRegistro<R> t{"DadoCliente", {
        KV_I(Ativo, SoArquivo),
        KV_T(Nome, SoArquivo),
        KV_T(CNPJ, SoArquivo),
        KV_T(Endereco, SoArquivo),
        KV_T(Bairro, SoArquivo),
        KV_T(Cidade, SoArquivo),
        KV_T(Estado, SoArquivo),
        KV_T(Pais, SoArquivo),
        KV_T(CEP, SoArquivo),
        KV_T(Telefone, SoArquivo),
        KV_T(Email, SoArquivo),
        KV_T(Vendedor, SoArquivo),
    }};
    return t;
}

// Every row is file-only, positions and colours included, although many fields share their names
// with those of a segment.
template <>
const TTabelaRegistro<TDadoCronograma>& FnTabelaRegistro<TDadoCronograma>() {
    using R = TDadoCronograma;
    static const TTabelaRegistro<R> t{"DadoCronograma", {
        KV_I(Ativo, SoArquivo),
        KV_I(Visivel, SoArquivo),
        KV_I(Pagina, SoArquivo),
        KV_I(Sequencia, SoArquivo),
        KV_D(DataInicio, SoArquivo),
        KV_D(DataFim, SoArquivo),
        KV_I(PosX, SoArquivo),
        KV_I(PosY, SoArquivo),
        KV_I(PosX2, SoArquivo),
        KV_I(PosY2, SoArquivo),
        KV_T(Projeto, SoArquivo),
        KV_T(Item, SoArquivo),
        KV_I(FillColor, SoArquivo),
        KV_I(LineColor, SoArquivo),
        KV_I(FontColor, SoArquivo),
        KV_I(FontStyles, SoArquivo),
    }};
    return t;
}

// Permissao is stored as an integer, so reordering the enumeration's values would change what
// existing files mean.
template <>
const TTabelaRegistro<TDadoUsuario>& FnTabelaRegistro<TDadoUsuario>() {
    using R = TDadoUsuario;
    static const TTabelaRegistro<R> t{"DadoUsuario", {
        KV_I(Ativo, SoArquivo),
        KV_T(Nome, SoArquivo),
        KV_T(Login, SoArquivo),
        KV_T(Senha, SoArquivo),
        KV_I(Time, SoArquivo),
        KV_I(Permissao, SoArquivo),
    }};
    return t;
}

#undef KV
#undef KV_I
#undef KV_D
#undef KV_F
#undef KV_T

}  // namespace korvanta
