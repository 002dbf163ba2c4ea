/*
 * Starts a project, adds pages to it and finds its objects by editing the lists of the TProjeto
 * passed in; nothing is kept between calls. FnNovoProjeto resets the document and the lists, then
 * calls FnNovaPagina, which raises the page count from 0 to 1 and so takes its first-page branch.
 * Selection goes through the index lookup, so the bounds check sits in one place.
 */
#include "projeto.h"

#include <utility>

namespace korvanta {

void FnNovaPagina(TProjeto& projeto, const TFonte& fonteTexto) {
    if (projeto.DadoDocumento.empty()) projeto.DadoDocumento.resize(1);
    TDadoDocumento& documento = projeto.DadoDocumento[0];
    // The count, not the size of DadoPagina, decides where the page goes: with Paginas at 2 and
    // five pages stored, the list is cut to three and index 2 is overwritten.
    documento.Paginas = static_cast<std::int16_t>(documento.Paginas + 1);
    // Pages kept beyond the count (read from a file, or left by removing the
    // last page) are replaced, so the new page is the one made here.
    projeto.DadoPagina.resize(static_cast<std::size_t>(documento.Paginas));
    documento.Pagina = static_cast<std::int16_t>(documento.Paginas - 1);
    // Taken only after the resize, which may move the pages.
    TDadoPagina& nova = projeto.DadoPagina.back();
    if (documento.Paginas < 2) {
        nova = TDadoPagina{};
        nova.Ativo = true;
        nova.ModeloPagina = PNORMAL;
        nova.FontName = fonteTexto.Nome;
        nova.FontSize = fonteTexto.Tamanho;
        nova.FontColor = fonteTexto.Cor;
        nova.FontStyles = fonteTexto.Estilos;
        nova.PagOrientacao = true;
        nova.PagBordaHorizontal = LimiteBorda.Padrao;
        nova.PagBordaVertical = LimiteBorda.Padrao;
        nova.PagUsaGrade = true;
        nova.PagGrade = LimiteGrade.Padrao;
        nova.TamanhoLinha = LimiteLinha.Padrao;
    } else {
        nova = projeto.DadoPagina[projeto.DadoPagina.size() - 2];
        nova.ID = 0;
        nova.Titulo.clear();
    }
}

void FnNovoProjeto(TProjeto& projeto, double agora, const std::string& formatoData, std::int16_t tamanhoPapel,
                   const TFonte& fonteTitulo, const TFonte& fonteTexto) {
    // The document keeps its id and subtitle font; everything else starts anew.
    projeto.DadoDocumento.resize(1);
    TDadoDocumento& d = projeto.DadoDocumento[0];
    d.Ativo = true;
    // Must be 0 before FnNovaPagina runs: a leftover 3 would give four pages, the last copied from
    // a blank record.
    d.Paginas = 0;
    d.Pagina = 0;
    d.OpcaoNumeracao = false;
    d.Logo.clear();
    d.NomeProjeto.clear();
    d.NomeDocumento.clear();
    d.Versao.clear();
    d.NomeEmpresa.clear();
    d.NomeDepartamento.clear();
    d.NomeAutor.clear();
    d.Data = agora;
    d.FormatoData = formatoData;
    d.MostraData = false;
    d.FolhaMaior = 297.0;
    d.FolhaMenor = 210.0;
    d.TamanhoPapel = tamanhoPapel;
    d.TituloFontName = fonteTitulo.Nome;
    d.TituloFontSize = fonteTitulo.Tamanho;
    d.TituloFontColor = fonteTitulo.Cor;
    d.TituloFontStyles = fonteTitulo.Estilos;

    projeto.DadoCliente.assign(1, TDadoCliente{});
    projeto.DadoCliente[0].Ativo = true;
    projeto.DadoObjeto.clear();
    projeto.DadoLink.clear();
    projeto.DadoCronograma.clear();
    projeto.DadoUsuario.clear();
    projeto.DadoPagina.clear();
    FnNovaPagina(projeto, fonteTexto);
}

const TDadoObjeto* FnObjetoNoIndice(const TProjeto& projeto, int indice) {
    if (indice < 0 || static_cast<std::size_t>(indice) >= projeto.DadoObjeto.size()) return nullptr;
    return &projeto.DadoObjeto[static_cast<std::size_t>(indice)];
}

TDadoObjeto* FnObjetoNoIndice(TProjeto& projeto, int indice) {
    // as_const picks the const overload; without it this function would call itself forever.
    return const_cast<TDadoObjeto*>(FnObjetoNoIndice(std::as_const(projeto), indice));
}

TDadoObjeto* FnObjetoSelecionado(TProjeto& projeto, const TEstadoEditor& estado) {
    return estado.ObjetoEdicao.Ativo ? FnObjetoNoIndice(projeto, estado.ObjetoEdicao.Sequencia) : nullptr;
}

}  // namespace korvanta
