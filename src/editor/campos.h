// The settings pages and the object editor as tables. Each control that shows
// a record field is bound to that field and to the key of its caption; one
// set of routines loads a page from its records, reads the records back from
// it, tells whether they changed, and puts its captions on it.
#pragma once

#include "model.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace korvanta {

class TFormDiagrama;

// A field of a record of type R shown by one control, with its caption key
// (null for a control without caption).
template <class R>
class TCampo {
public:
    // An edit's text; the caption is the label above the edit.
    TCampo(QLineEdit* edicao, std::string R::*membro, const char* chave);
    // A check box's state; the caption is the box's own text.
    TCampo(QCheckBox* marca, bool R::*membro, const char* chave);
    // A combo box's text, which may also be typed outside its list.
    TCampo(QComboBox* lista, std::string R::*membro, QLabel* rotulo, const char* chave);
    // A combo box's item index; with no item chosen the field keeps its
    // value. `itens`, when given, are the caption keys of the items.
    TCampo(QComboBox* lista, std::int32_t R::*membro, QLabel* rotulo, const char* chave,
           std::span<const char* const> itens = {});
    // The paper list: its index and the sheet sides of that paper
    // (`TamanhosPapel`); with no paper chosen the three fields stay.
    TCampo(QComboBox* lista, std::int16_t R::*indice, double R::*maior, double R::*menor, QLabel* rotulo,
           const char* chave);
    // A calendar's day; the field keeps its time of day.
    TCampo(QCalendarWidget* calendario, TDateTime R::*membro, QLabel* rotulo, const char* chave);

    void carrega(const R& registro) const;
    void guarda(R& registro) const;
    bool igual(const R& a, const R& b) const;
    void legenda() const;

private:
    struct Texto {
        QLineEdit* edicao;
        std::string R::*membro;
    };
    struct Marca {
        QCheckBox* marca;
        bool R::*membro;
    };
    struct TextoLista {
        QComboBox* lista;
        std::string R::*membro;
    };
    struct Indice {
        QComboBox* lista;
        std::int32_t R::*membro;
        std::span<const char* const> itens;
    };
    struct Papel {
        QComboBox* lista;
        std::int16_t R::*indice;
        double R::*maior;
        double R::*menor;
    };
    struct Dia {
        QCalendarWidget* calendario;
        TDateTime R::*membro;
    };
    std::variant<Texto, Marca, TextoLista, Indice, Papel, Dia> ligacao_;
    QLabel* rotulo_ = nullptr;
    const char* chave_ = nullptr;
};

// A control bound to no field, with its caption key: buttons, group boxes
// and labels of their own. A button's tooltip is its caption, or the text of
// `dica` when the caption does not say what it does.
struct TLegenda {
    QWidget* controle;
    const char* chave;
    const char* dica = nullptr;
};

// A record as it is and as confirming a page would leave it; `Mudou` when a
// field the page shows differs.
template <class R>
struct TAlteracao {
    R Antes;
    R Depois;
    bool Mudou = false;
};

template <class R>
using TCampos = std::vector<TCampo<R>>;

template <class R>
void FnCarregaCampos(const TCampos<R>& campos, const R& registro) {
    for (const TCampo<R>& c : campos) c.carrega(registro);
}

template <class R>
TAlteracao<R> FnLeCampos(const TCampos<R>& campos, const R& atual) {
    TAlteracao<R> a{atual, atual};
    for (const TCampo<R>& c : campos) c.guarda(a.Depois);
    for (const TCampo<R>& c : campos) a.Mudou = a.Mudou || !c.igual(a.Antes, a.Depois);
    return a;
}

template <class R>
void FnLegendaCampos(const TCampos<R>& campos) {
    for (const TCampo<R>& c : campos) c.legenda();
}

void FnAplicaLegendas(std::span<const TLegenda> legendas);

extern template class TCampo<TDadoDocumento>;
extern template class TCampo<TDadoPagina>;
extern template class TCampo<TDadoCliente>;
extern template class TCampo<TDadoObjeto>;

// The tables. The configuration page shows the document header and the
// current page's template; the title page the current page's title.
TCampos<TDadoDocumento> FnCamposConfiguracao(const TFormDiagrama& form);
TCampos<TDadoPagina> FnCamposModeloPagina(const TFormDiagrama& form);
TCampos<TDadoPagina> FnCamposTitulo(const TFormDiagrama& form);
TCampos<TDadoCliente> FnCamposCliente(const TFormDiagrama& form);
TCampos<TDadoObjeto> FnCamposEditorObjeto(const TFormDiagrama& form);

// What OK on a page would write, read from its controls against the open
// project. The page confirms by storing `Depois` when `Mudou`.
struct TAlteracaoConfiguracao {
    TAlteracao<TDadoDocumento> Documento;
    TAlteracao<TDadoPagina> Pagina;  // the current page
    bool Mudou() const { return Documento.Mudou || Pagina.Mudou; }
};
TAlteracaoConfiguracao FnLeConfiguracao(const TFormDiagrama& form);
TAlteracao<TDadoPagina> FnLeTitulo(const TFormDiagrama& form);
TAlteracao<TDadoCliente> FnLeCliente(const TFormDiagrama& form);
// The object editor writes its captions and dates, and the text font's colour
// and style, into the object it was opened for (`iObjetoEditado`); none when
// the project no longer holds that object.
std::optional<TAlteracao<TDadoObjeto>> FnLeEditorObjeto(const TFormDiagrama& form);

}  // namespace korvanta
