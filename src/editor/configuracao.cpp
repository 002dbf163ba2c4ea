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
    FnMostraPagina(TPaginaConfig::Configuracao, 480, 640, FnReadLanguage(QStringLiteral("Configuration")));
    leProjeto->setFocus();
}

void TFormDiagrama::btOKConfigClick() {
    // The page's whole record before and after OK is one step.
    const TAlteracaoConfiguracao a = FnLeConfiguracao(*this);
    Documento.setSettings(a.Documento.Depois, a.Pagina.Depois);
    close();
}

// The customer page, like the configuration page, shows the project's record.
void TFormDiagrama::btCustomerDataClick() {
    FnCriaPaginas();
    FnCarregaCampos(FnCamposCliente(*this), Projeto.DadoCliente.empty() ? TDadoCliente{} : Projeto.DadoCliente[0]);
    FnMostraPagina(TPaginaConfig::Cliente, 480, 535, windowTitle());
    leCustomerName->setFocus();
}

void TFormDiagrama::btQuotationClick() { FnMostraPagina(TPaginaConfig::Orcamento, 480, 535, windowTitle()); }

void TFormDiagrama::btOKDadosClienteClick() {
    Documento.setCustomer(FnLeCliente(*this).Depois);
    FnVoltaConfiguracao();
}

void TFormDiagrama::btOKQuotationClick() { FnVoltaConfiguracao(); }

void TFormDiagrama::AcTitleExecute() {
    FnCriaPaginas();
    FnCarregaCampos(FnCamposTitulo(*this), FnPagina());
    FnMostraPagina(TPaginaConfig::Titulo, 480, 100, FnReadLanguage(QStringLiteral("Title")));
    leTitle->setFocus();
    leTitle->selectAll();
}

void TFormDiagrama::btOKTitleClick() {
    Documento.setPage(FnLeTitulo(*this).Depois, "ChangeTitle");
    close();
}

// The title shows the new font at the next full redraw.
void TFormDiagrama::btTitleFontClick() {
    if (!FnExecutaDialogoFonte(fdTitulo, FnReadLanguage(QStringLiteral("TitleFont")), this)) return;
    Documento.setTitleFont(fdTitulo);
}

void TFormDiagrama::AcFontExecute() {
    // Over the settings window while it is open, which stays on top of the page.
    QWidget* dono = (isVisible() || !PaintBox_Diagrama) ? static_cast<QWidget*>(this) : PaintBox_Diagrama->window();
    if (!FnExecutaDialogoFonte(FontDialog1, FnReadLanguage(QStringLiteral("Font")), dono)) return;
    Documento.setTextFont(FontDialog1);
}

std::string TFormDiagrama::FnFormatoDataEscolhido() const {
    return cbDateFormat ? cbDateFormat->currentText().toStdString() : std::string("DD/MM/YYYY");
}

// A new project's sheet is A4, so its paper index is A4's whatever the
// configuration page showed last.
std::int16_t TFormDiagrama::FnTamanhoPapelEscolhido() const { return 2; }

}  // namespace korvanta
