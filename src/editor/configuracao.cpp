// Document settings: the configuration, customer data, quotation and title
// pages, and the text and title fonts.
#include "formdiagrama.h"

#include "dialogofonte.h"
#include "idioma.h"
#include "paginas.h"
#include "paintbox.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>


namespace korvanta {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string ss(const QLineEdit* e) { return e->text().toStdString(); }

}  // namespace

// The page shows the open document and its current page each time it opens,
// so that OK writes back exactly what the user sees.
void TFormDiagrama::AcConfigurationExecute() {
    FnCriaPaginas();
    const TDadoDocumento& d = Projeto.DadoDocumento[0];
    leProjeto->setText(qs(d.NomeProjeto));
    leDocument->setText(qs(d.NomeDocumento));
    leVersion->setText(qs(d.Versao));
    leCompany->setText(qs(d.NomeEmpresa));
    leDepartment->setText(qs(d.NomeDepartamento));
    leAuthor->setText(qs(d.NomeAutor));
    cDocumentDate->setSelectedDate(FnDataDoDia(d.Data));
    cbDateFormat->setCurrentText(qs(d.FormatoData));
    cbPaperSize->setCurrentIndex(d.TamanhoPapel >= 0 && d.TamanhoPapel < cbPaperSize->count() ? d.TamanhoPapel : -1);
    const int modelo = FnPagina().ModeloPagina;
    cbPageModel->setCurrentIndex(modelo >= 0 && modelo < cbPageModel->count() ? modelo : -1);
    cbMostraData->setChecked(d.MostraData);
    FnMostraPagina(0, 480, 640, FnReadLanguage(QStringLiteral("Configuration")));
    leProjeto->setFocus();
}

void TFormDiagrama::btOKConfigClick() {
    // The page's whole record before and after OK is one step.
    const TProjeto antes = Projeto;
    TDadoDocumento& d = Projeto.DadoDocumento[0];
    TDadoPagina& pagina = FnPagina();
    d.NomeProjeto = ss(leProjeto);
    d.NomeDocumento = ss(leDocument);
    d.Versao = ss(leVersion);
    d.NomeEmpresa = ss(leCompany);
    d.NomeDepartamento = ss(leDepartment);
    d.NomeAutor = ss(leAuthor);
    d.Data = FnMudaDia(d.Data, cDocumentDate->selectedDate());
    d.FormatoData = cbDateFormat->currentText().toStdString();
    // An entry outside the list keeps the page's template as it is.
    if (cbPageModel->currentIndex() >= 0) pagina.ModeloPagina = cbPageModel->currentIndex();
    d.MostraData = cbMostraData->isChecked();
    if (const auto papel = FnTamanhoPapel(cbPaperSize->currentIndex())) {
        d.TamanhoPapel = static_cast<std::int16_t>(cbPaperSize->currentIndex());
        d.FolhaMaior = papel->FolhaMaior;
        d.FolhaMenor = papel->FolhaMenor;
    }
    FnRegistra("ChangeSettings", antes);
    FnRegraFolha();
    FnEscrevePagina(true, false);
    close();
}

// The customer page, like the configuration page, shows the project's record.
void TFormDiagrama::btCustomerDataClick() {
    FnCriaPaginas();
    if (Projeto.DadoCliente.empty()) Projeto.DadoCliente.resize(1);
    const TDadoCliente& c = Projeto.DadoCliente[0];
    leCustomerName->setText(qs(c.Nome));
    leCustomerCNPJ->setText(qs(c.CNPJ));
    leCustomerAddress->setText(qs(c.Endereco));
    leCustomerDistrict->setText(qs(c.Bairro));
    leCustomerCity->setText(qs(c.Cidade));
    leCustomerState->setText(qs(c.Estado));
    leCustomerCountry->setText(qs(c.Pais));
    leCustomerZipCode->setText(qs(c.CEP));
    leCustomerPhone->setText(qs(c.Telefone));
    leCustomerEmail->setText(qs(c.Email));
    leSeller->setText(qs(c.Vendedor));
    FnMostraPagina(3, 480, 535, windowTitle());
    leCustomerName->setFocus();
}

void TFormDiagrama::btQuotationClick() { FnMostraPagina(4, 480, 535, windowTitle()); }

void TFormDiagrama::btOKDadosClienteClick() {
    if (Projeto.DadoCliente.empty()) Projeto.DadoCliente.resize(1);
    const TProjeto antes = Projeto;
    TDadoCliente& c = Projeto.DadoCliente[0];
    c.Nome = ss(leCustomerName);
    c.CNPJ = ss(leCustomerCNPJ);
    c.Endereco = ss(leCustomerAddress);
    c.Bairro = ss(leCustomerDistrict);
    c.Cidade = ss(leCustomerCity);
    c.Estado = ss(leCustomerState);
    c.Pais = ss(leCustomerCountry);
    c.CEP = ss(leCustomerZipCode);
    c.Telefone = ss(leCustomerPhone);
    c.Email = ss(leCustomerEmail);
    c.Vendedor = ss(leSeller);
    FnRegistra("ChangeSettings", antes);
    close();
}

void TFormDiagrama::btOKQuotationClick() { close(); }

void TFormDiagrama::AcTitleExecute() {
    FnCriaPaginas();
    leTitle->setText(qs(FnPagina().Titulo));
    FnMostraPagina(1, 480, 100, FnReadLanguage(QStringLiteral("Title")));
    leTitle->setFocus();
    leTitle->selectAll();
}

void TFormDiagrama::btOKTitleClick() {
    const TProjeto antes = Projeto;
    FnPagina().Titulo = ss(leTitle);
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
    const int k = Estado.ObjetoEdicao.Sequencia;
    if (Estado.ObjetoEdicao.Ativo && k >= 0 && static_cast<std::size_t>(k) < Projeto.DadoObjeto.size()) {
        TDadoObjeto& o = Projeto.DadoObjeto[static_cast<std::size_t>(k)];
        o.Valor = FontDialog1.Tamanho;
        o.FontColor = FontDialog1.Cor;
        o.FontStyles = FontDialog1.Estilos;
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
