// Document settings: the configuration, customer data, quotation and title
// pages, and the text and title fonts.
#include "formdiagrama.h"

#include "campos.h"
#include "dialogofonte.h"
#include "idioma.h"
#include "paintbox.h"

#include <QComboBox>
#include <QLineEdit>


namespace korvanta {

// The page shows the open document and its current page each time it opens,
// so that OK writes back exactly what the user sees.
void TFormDiagrama::AcConfigurationExecute() {
    FnCriaPaginas();
    FnCarregaCampos(FnCamposConfiguracao(*this), Projeto.DadoDocumento[0]);
    FnCarregaCampos(FnCamposModeloPagina(*this), FnPagina());
    FnMostraPagina(0, 480, 640, FnReadLanguage(QStringLiteral("Configuration")));
    leProjeto->setFocus();
}

void TFormDiagrama::btOKConfigClick() {
    // The page's whole record before and after OK is one step.
    const TAlteracaoConfiguracao a = FnLeConfiguracao(*this);
    const TProjeto antes = Projeto;
    Projeto.DadoDocumento[0] = a.Documento.Depois;
    FnPagina() = a.Pagina.Depois;
    FnRegistra("ChangeSettings", antes);
    FnRegraFolha();
    FnEscrevePagina(true, false);
    close();
}

// The customer page, like the configuration page, shows the project's record.
void TFormDiagrama::btCustomerDataClick() {
    FnCriaPaginas();
    if (Projeto.DadoCliente.empty()) Projeto.DadoCliente.resize(1);
    FnCarregaCampos(FnCamposCliente(*this), Projeto.DadoCliente[0]);
    FnMostraPagina(3, 480, 535, windowTitle());
    leCustomerName->setFocus();
}

void TFormDiagrama::btQuotationClick() { FnMostraPagina(4, 480, 535, windowTitle()); }

void TFormDiagrama::btOKDadosClienteClick() {
    const TAlteracao<TDadoCliente> a = FnLeCliente(*this);
    if (Projeto.DadoCliente.empty()) Projeto.DadoCliente.resize(1);
    const TProjeto antes = Projeto;
    Projeto.DadoCliente[0] = a.Depois;
    FnRegistra("ChangeSettings", antes);
    FnVoltaConfiguracao();
}

void TFormDiagrama::btOKQuotationClick() { FnVoltaConfiguracao(); }

void TFormDiagrama::AcTitleExecute() {
    FnCriaPaginas();
    FnCarregaCampos(FnCamposTitulo(*this), FnPagina());
    FnMostraPagina(1, 480, 100, FnReadLanguage(QStringLiteral("Title")));
    leTitle->setFocus();
    leTitle->selectAll();
}

void TFormDiagrama::btOKTitleClick() {
    const TAlteracao<TDadoPagina> a = FnLeTitulo(*this);
    const TProjeto antes = Projeto;
    FnPagina() = a.Depois;
    FnRegistra("ChangeTitle", antes);
    FnEscrevePagina(true, false);
    close();
}

// The title shows the new font at the next full redraw.
void TFormDiagrama::btTitleFontClick() {
    if (!FnExecutaDialogoFonte(fdTitulo, FnReadLanguage(QStringLiteral("TitleFont")), this)) return;
    const TProjeto antes = Projeto;
    TDadoDocumento& d = Projeto.DadoDocumento[0];
    d.TituloFontName = fdTitulo.Nome;
    d.TituloFontSize = fdTitulo.Tamanho;
    d.TituloFontColor = fdTitulo.Cor;
    d.TituloFontStyles = fdTitulo.Estilos;
    FnRegistra("ChangeFont", antes);
}

void TFormDiagrama::AcFontExecute() {
    // Over the settings window while it is open, which stays on top of the page.
    QWidget* dono = (isVisible() || !PaintBox_Diagrama) ? static_cast<QWidget*>(this) : PaintBox_Diagrama->window();
    if (!FnExecutaDialogoFonte(FontDialog1, FnReadLanguage(QStringLiteral("Font")), dono)) return;
    const TProjeto antes = Projeto;
    TDadoPagina& p = FnPagina();
    p.FontSize = FontDialog1.Tamanho;
    p.FontName = FontDialog1.Nome;
    p.FontColor = FontDialog1.Cor;
    p.FontStyles = FontDialog1.Estilos;
    if (TDadoObjeto* o = FnObjetoSelecionado(Projeto, Estado)) {
        o->Valor = FontDialog1.Tamanho;
        o->FontColor = FontDialog1.Cor;
        o->FontStyles = FontDialog1.Estilos;
    }
    FnRegistra("ChangeFont", antes);
    FnEscrevePagina(true, false);
}

std::string TFormDiagrama::FnFormatoDataEscolhido() const {
    return cbDateFormat ? cbDateFormat->currentText().toStdString() : std::string("DD/MM/YYYY");
}

// A new project's sheet is A4, so its paper index is A4's whatever the
// configuration page showed last.
std::int16_t TFormDiagrama::FnTamanhoPapelEscolhido() const { return 2; }

}  // namespace korvanta
