// The object editor: captions and dates of the selected symbol.
#include "formdiagrama.h"

namespace korvanta {

void TFormDiagrama::FnEditorObjeto() {}

void TFormDiagrama::FnFinalizaEditorObjeto() {
    Estado.ObjetoEdicao.Ativo = false;
    FnEscrevePagina(true, false);
}

}  // namespace korvanta
