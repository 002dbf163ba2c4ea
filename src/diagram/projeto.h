// The rules that start a project, add a page to it and find its selected
// object: plain records, no drawing, so that the editor, the file layer and
// the tests share them.
#pragma once

#include "model.h"

#include <cstdint>
#include <string>

namespace korvanta {

// Font as the font dialogs hold it: face, size in points, colour, styles.
struct TFonte {
    std::string Nome = "Arial";
    std::int16_t Tamanho = 12;
    TColor Cor = 0;
    TFontStyles Estilos = 0;
};

// Empties the project and gives it the document, customer and first page of a
// new project: A4, the given date, the given title and text fonts.
void FnNovoProjeto(TProjeto& projeto, double agora, const std::string& formatoData, std::int16_t tamanhoPapel,
                   const TFonte& fonteTitulo, const TFonte& fonteTexto);
// Adds a page after the last one and makes it current. The first page of a
// project gets the default settings and the text font; later pages copy the
// page before them, without its id and title.
void FnNovaPagina(TProjeto& projeto, const TFonte& fonteTexto);

// The object at `indice` in `DadoObjeto`; null when no object has that index.
TDadoObjeto* FnObjetoNoIndice(TProjeto& projeto, int indice);
const TDadoObjeto* FnObjetoNoIndice(const TProjeto& projeto, int indice);
// The selected object: `ObjetoEdicao` is active and names an object of
// `DadoObjeto` by its `Sequencia`; null otherwise.
TDadoObjeto* FnObjetoSelecionado(TProjeto& projeto, const TEstadoEditor& estado);

}  // namespace korvanta
