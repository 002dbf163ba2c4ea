// The fields of each kind of record, one table per kind. The project file
// stores a record as one row of its table whose columns are these fields,
// named and ordered as here; the clipboard carries the fields of a copied
// symbol or segment that are marked for it; the file reader refuses values
// beyond a field's bounds. A new field goes into its record in model.h and
// into the record's table here, and the file and the clipboard take it.
#pragma once

#include "model.h"

#include <optional>
#include <variant>
#include <vector>

namespace korvanta {

// How a field is stored; integers include booleans, enumeration ordinals,
// colours and style masks.
enum class TTipoCampo { Inteiro, DataHora, Real, Texto };

template <class R>
using TMembroCampo = std::variant<bool R::*, std::int16_t R::*, std::int32_t R::*, std::uint32_t R::*, double R::*,
                                  std::string R::*, TObjeto R::*, TPermissao R::*>;

// The values a field holds in any file this program writes.
struct TFaixaCampo {
    double minimo;
    double maximo;
};

template <class R>
struct TCampoRegistro {
    const char* nome;  // the record's field, the file's column and the clipboard's key
    TTipoCampo tipo;
    TMembroCampo<R> membro;
    bool copiado;  // the clipboard carries it with a copied symbol or segment
    std::optional<TFaixaCampo> faixa;  // none: any value of the field's type
};

template <class R>
struct TTabelaRegistro {
    const char* nome;  // the file's table
    std::vector<TCampoRegistro<R>> campos;  // the file's columns after `id`, in order
};

// The table of each kind of record. `ID` is the row's id in the file, not
// one of its columns, and no clipboard carries it.
template <class R>
const TTabelaRegistro<R>& FnTabelaRegistro();

template <>
const TTabelaRegistro<TDadoObjeto>& FnTabelaRegistro<TDadoObjeto>();
template <>
const TTabelaRegistro<TDadoLink>& FnTabelaRegistro<TDadoLink>();
template <>
const TTabelaRegistro<TDadoDocumento>& FnTabelaRegistro<TDadoDocumento>();
template <>
const TTabelaRegistro<TDadoPagina>& FnTabelaRegistro<TDadoPagina>();
template <>
const TTabelaRegistro<TDadoCliente>& FnTabelaRegistro<TDadoCliente>();
template <>
const TTabelaRegistro<TDadoCronograma>& FnTabelaRegistro<TDadoCronograma>();
template <>
const TTabelaRegistro<TDadoUsuario>& FnTabelaRegistro<TDadoUsuario>();

}  // namespace korvanta
