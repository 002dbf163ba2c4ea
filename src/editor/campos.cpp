/*
 * Binds form controls to record fields and moves values both ways. A TCampo keeps one control and
 * its member pointers as a variant alternative, and its methods visit that variant and branch on
 * the type. The FnCampos functions build tables of such fields from the form's controls at each
 * call. The FnLe functions copy the stored record, let guarda overwrite the bound fields in the
 * copy and let igual compare the two, so nothing here writes to the project.
 */
#include "campos.h"

#include "formdiagrama.h"
#include "idioma.h"
#include "paginas.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace korvanta {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }
QString texto(const char* chave) { return FnReadLanguage(QString::fromLatin1(chave)); }

// A combo box shows an index it holds; any other index shows no item.
void escolhe(QComboBox* lista, int indice) {
    lista->setCurrentIndex(indice >= 0 && indice < lista->count() ? indice : -1);
}

// A caption label ends above its control: a font taller than the page was
// laid out for lifts the label instead of letting it cover the control.
void acimaDe(QLabel* rotulo, const QWidget* controle) {
    // Both positions are relative to the parent widget, so label and control must share one. A
    // label at y 10 with height 20 has its bottom at 29; a control at y 28 is covered, and the
    // label moves to y 8.
    if (rotulo->y() < controle->y() && rotulo->geometry().bottom() >= controle->y())
        rotulo->move(rotulo->x(), controle->y() - rotulo->height());
}

// Gives a reference into the open project. A project without pages, or an index of -1 that the
// cast turns into a huge number, makes at() throw.
const TDadoPagina& paginaAtual(const TFormDiagrama& f) {
    return f.document().project().DadoPagina.at(static_cast<std::size_t>(f.document().currentPageIndex()));
}

}  // namespace

// A null widget, a null key or a widget type without a branch here is passed over. An edit's own
// text is the user's data, so its caption goes to the label that FnRotuloDe finds, if there is
// one.
void FnAplicaLegendas(std::span<const TLegenda> legendas) {
    for (const TLegenda& l : legendas) {
        QWidget* w = l.controle;
        if (!w || !l.chave) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (QLabel* r = FnRotuloDe(e)) {
                r->setText(texto(l.chave));
                r->adjustSize();
            }
        } else if (auto* r = qobject_cast<QLabel*>(w)) {
            r->setText(texto(l.chave));
            r->adjustSize();
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            // A button keeps its place and grows to the right when its caption needs it.
            b->setText(texto(l.chave));
            // The width only grows: a button of 75 whose new caption needs 90 becomes 90, and
            // stays 90 when a later caption needs 60. sizeHint has to be read after setText to
            // reflect the new caption.
            b->resize(std::max(b->width(), b->sizeHint().width()), b->height());
            b->setToolTip(texto(l.dica ? l.dica : l.chave));
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            c->setText(texto(l.chave));
            c->setToolTip(c->text());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            g->setTitle(texto(l.chave));
        }
    }
}

template <class R>
TCampo<R>::TCampo(QLineEdit* edicao, std::string R::*membro, const char* chave)
    : ligacao_(Texto{edicao, membro}), chave_(chave) {}

template <class R>
TCampo<R>::TCampo(QCheckBox* marca, bool R::*membro, const char* chave)
    : ligacao_(Marca{marca, membro}), chave_(chave) {}

template <class R>
TCampo<R>::TCampo(QComboBox* lista, std::string R::*membro, QLabel* rotulo, const char* chave)
    : ligacao_(TextoLista{lista, membro}), rotulo_(rotulo), chave_(chave) {}

template <class R>
TCampo<R>::TCampo(QComboBox* lista, std::int32_t R::*membro, QLabel* rotulo, const char* chave,
                  std::span<const char* const> itens)
    : ligacao_(Indice{lista, membro, itens}), rotulo_(rotulo), chave_(chave) {}

template <class R>
TCampo<R>::TCampo(QComboBox* lista, std::int16_t R::*indice, double R::*maior, double R::*menor, QLabel* rotulo,
                  const char* chave)
    : ligacao_(Papel{lista, indice, maior, menor}), rotulo_(rotulo), chave_(chave) {}

template <class R>
TCampo<R>::TCampo(QCalendarWidget* calendario, TDateTime R::*membro, QLabel* rotulo, const char* chave)
    : ligacao_(Dia{calendario, membro}), rotulo_(rotulo), chave_(chave) {}

// The final else is the Dia case, so a new alternative needs its own branch before it. For paper
// only the index is shown; the sheet sides have no control in the binding.
template <class R>
void TCampo<R>::carrega(const R& r) const {
    std::visit(
        [&](const auto& l) {
            using L = std::decay_t<decltype(l)>;
            if constexpr (std::is_same_v<L, Texto>) l.edicao->setText(qs(r.*l.membro));
            else if constexpr (std::is_same_v<L, Marca>) l.marca->setChecked(r.*l.membro);
            else if constexpr (std::is_same_v<L, TextoLista>) l.lista->setCurrentText(qs(r.*l.membro));
            else if constexpr (std::is_same_v<L, Indice>) escolhe(l.lista, r.*l.membro);
            else if constexpr (std::is_same_v<L, Papel>) escolhe(l.lista, r.*l.indice);
            else l.calendario->setSelectedDate(FnDataDoDia(r.*l.membro));
        },
        ligacao_);
}

// The record passed in must already hold the current values, since some branches leave a field
// alone or build on its old value. FnLeCampos provides this by starting from a copy.
template <class R>
void TCampo<R>::guarda(R& r) const {
    std::visit(
        [&](const auto& l) {
            using L = std::decay_t<decltype(l)>;
            if constexpr (std::is_same_v<L, Texto>) {
                r.*l.membro = l.edicao->text().toStdString();
            } else if constexpr (std::is_same_v<L, Marca>) {
                r.*l.membro = l.marca->isChecked();
            } else if constexpr (std::is_same_v<L, TextoLista>) {
                r.*l.membro = l.lista->currentText().toStdString();
            } else if constexpr (std::is_same_v<L, Indice>) {
                // An index outside the list was loaded as -1, and skipping it here lets the stored
                // value survive: 7 in a list of five items is still 7 if the user chooses nothing.
                if (l.lista->currentIndex() >= 0) r.*l.membro = l.lista->currentIndex();
            } else if constexpr (std::is_same_v<L, Papel>) {
                if (const auto papel = FnTamanhoPapel(l.lista->currentIndex())) {
                    r.*l.indice = static_cast<std::int16_t>(l.lista->currentIndex());
                    r.*l.maior = papel->FolhaMaior;
                    r.*l.menor = papel->FolhaMenor;
                }
            } else {
                r.*l.membro = FnMudaDia(r.*l.membro, l.calendario->selectedDate());
            }
        },
        ligacao_);
}

// The sheet sides are compared as well as the index, because guarda rewrites them from the paper
// list: a record with the same index but other sides counts as changed.
template <class R>
bool TCampo<R>::igual(const R& a, const R& b) const {
    return std::visit(
        [&](const auto& l) {
            using L = std::decay_t<decltype(l)>;
            if constexpr (std::is_same_v<L, Papel>)
                return a.*l.indice == b.*l.indice && a.*l.maior == b.*l.maior && a.*l.menor == b.*l.menor;
            else
                return a.*l.membro == b.*l.membro;
        },
        ligacao_);
}

// Captions the separate label when there is one and otherwise the control itself. The caption must
// be set before acimaDe runs, because adjustSize decides the height that acimaDe tests. A null key
// gives neither caption nor tooltip.
template <class R>
void TCampo<R>::legenda() const {
    QWidget* controle = std::visit(
        [](const auto& l) -> QWidget* {
            using L = std::decay_t<decltype(l)>;
            if constexpr (std::is_same_v<L, Texto>) return l.edicao;
            else if constexpr (std::is_same_v<L, Marca>) return l.marca;
            else if constexpr (std::is_same_v<L, Dia>) return l.calendario;
            else return l.lista;
        },
        ligacao_);
    if (chave_) {
        const TLegenda propria{rotulo_ ? static_cast<QWidget*>(rotulo_) : controle, chave_};
        FnAplicaLegendas({&propria, 1});
        if (rotulo_) acimaDe(rotulo_, controle);
        // The pointer over a field names it, also where its caption is far.
        controle->setToolTip(texto(chave_));
    }
    if (const auto* l = std::get_if<Indice>(&ligacao_)) {
        // Only positions present in both the list and the key array are renamed, so six items with
        // four keys change items 0 to 3. Renaming in place keeps the chosen index, which clearing
        // and refilling the list would lose.
        const int n = std::min(l->lista->count(), static_cast<int>(l->itens.size()));
        for (int i = 0; i < n; ++i) l->lista->setItemText(i, texto(l->itens[static_cast<std::size_t>(i)]));
    }
}

// The member functions are defined in this source file, so a table for another record type needs
// its instantiation here to link.
template class TCampo<TDadoDocumento>;
template class TCampo<TDadoPagina>;
template class TCampo<TDadoCliente>;
template class TCampo<TDadoObjeto>;

TCampos<TDadoDocumento> FnCamposConfiguracao(const TFormDiagrama& f) {
    using D = TDadoDocumento;
    // The control and member types of a row pick the TCampo constructor. The control pointers are
    // copied as they stand, so the page's controls must exist before the call.
    return {
        {f.leProjeto, &D::NomeProjeto, "Project"},
        {f.leDocument, &D::NomeDocumento, "Document"},
        {f.leVersion, &D::Versao, "Version"},
        {f.leCompany, &D::NomeEmpresa, "Company"},
        {f.leDepartment, &D::NomeDepartamento, "Department"},
        {f.leAuthor, &D::NomeAutor, "Author"},
        {f.cDocumentDate, &D::Data, f.lDocumentDate, "DocumentDate"},
        {f.cbDateFormat, &D::FormatoData, f.lDateFormat, "DateFormat"},
        {f.cbPaperSize, &D::TamanhoPapel, &D::FolhaMaior, &D::FolhaMenor, f.lPaperSize, "PaperSize"},
        {f.cbMostraData, &D::MostraData, "ShowDate"},
    };
}

TCampos<TDadoPagina> FnCamposModeloPagina(const TFormDiagrama& f) {
    return {{f.cbPageModel, &TDadoPagina::ModeloPagina, f.lCurrentPageModel, "CurrentPageTemplate",
             ModeloPaginaLista}};
}

TCampos<TDadoPagina> FnCamposTitulo(const TFormDiagrama& f) { return {{f.leTitle, &TDadoPagina::Titulo, "Title"}}; }

TCampos<TDadoCliente> FnCamposCliente(const TFormDiagrama& f) {
    using C = TDadoCliente;
    return {
        {f.leCustomerName, &C::Nome, "Name"},
        {f.leCustomerCNPJ, &C::CNPJ, "Document"},
        {f.leCustomerAddress, &C::Endereco, "Address"},
        {f.leCustomerDistrict, &C::Bairro, "District"},
        {f.leCustomerCity, &C::Cidade, "City"},
        {f.leCustomerState, &C::Estado, "State"},
        {f.leCustomerCountry, &C::Pais, "Country"},
        {f.leCustomerZipCode, &C::CEP, "ZipCode"},
        {f.leCustomerPhone, &C::Telefone, "Phone"},
        {f.leCustomerEmail, &C::Email, "Email"},
        {f.leSeller, &C::Vendedor, "Seller"},
    };
}

// The entry fields carry no caption: they lie over the preview where the
// symbol shows its captions.
TCampos<TDadoObjeto> FnCamposEditorObjeto(const TFormDiagrama& f) {
    using O = TDadoObjeto;
    return {
        {f.txtEntrada1, &O::Texto1, nullptr},
        {f.txtEntrada2, &O::Texto2, nullptr},
        {f.txtEntrada3, &O::Texto3, nullptr},
        {f.txtEntrada4, &O::Texto4, nullptr},
        {f.txtEntrada5, &O::Texto5, nullptr},
        {f.cStartDate, &O::DataInicio, f.lStartDate, "StartDate"},
        {f.cEndDate, &O::DataFim, f.lEndDate, "EndDate"},
    };
}

TAlteracaoConfiguracao FnLeConfiguracao(const TFormDiagrama& f) {
    return {FnLeCampos(FnCamposConfiguracao(f), f.document().project().DadoDocumento.at(0)),
            FnLeCampos(FnCamposModeloPagina(f), paginaAtual(f))};
}

TAlteracao<TDadoPagina> FnLeTitulo(const TFormDiagrama& f) { return FnLeCampos(FnCamposTitulo(f), paginaAtual(f)); }

TAlteracao<TDadoCliente> FnLeCliente(const TFormDiagrama& f) {
    const TProjeto& p = f.document().project();
    // With no customer stored yet, a blank one serves as Antes, so Mudou is set only when the
    // controls differ from that blank record.
    return FnLeCampos(FnCamposCliente(f), p.DadoCliente.empty() ? TDadoCliente{} : p.DadoCliente[0]);
}

std::optional<TAlteracao<TDadoObjeto>> FnLeEditorObjeto(const TFormDiagrama& f) {
    // A project replaced meanwhile no longer holds the object.
    const TDadoObjeto* o = FnObjetoNoIndice(f.document().project(), f.iObjetoEditado);
    if (!o || o->Objeto != f.ObjetoEditadoTipo) return std::nullopt;
    TAlteracao<TDadoObjeto> a = FnLeCampos(FnCamposEditorObjeto(f), *o);
    // The font has no row in the table, so FnLeCampos neither reads nor compares it. It is taken
    // from FontDialog1 here and Mudou is extended; otherwise a change of font alone would be
    // reported as no change.
    a.Depois.FontColor = f.FontDialog1.Cor;
    a.Depois.FontStyles = f.FontDialog1.Estilos;
    a.Mudou = a.Mudou || a.Depois.FontColor != o->FontColor || a.Depois.FontStyles != o->FontStyles;
    return a;
}

}  // namespace korvanta
