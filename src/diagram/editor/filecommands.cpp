// File commands of the editor: New lives with the page view; these open, save
// and print projects.
#include "formdiagrama.h"

#include <QAction>

namespace korvanta {

void TFormDiagrama::AcMenuOpenExecute() {}

void TFormDiagrama::AcMenuSaveExecute() { AcSaveFile->setEnabled(false); }

void TFormDiagrama::AcMenuSaveAsExecute() {}

void TFormDiagrama::AcMenuPrintExecute() {}

bool TFormDiagrama::FnOpenFile(const QString&) { return false; }

void TFormDiagrama::FnLiberaArquivo() {}

}  // namespace korvanta
