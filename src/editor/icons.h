// Icons of the tools and of the document commands. Tool icons are drawn by
// the symbol renderer itself, so a palette button shows what the tool places.
#pragma once

#include "model.h"

#include <QIcon>
#include <QString>

namespace korvanta {

// The symbol or link a tool makes; ONULO gives the pointer.
QIcon FnIconeFerramenta(TObjeto objeto);
// A document command by its action name ("AcSaveFile", "AcMenuOpen", …);
// "AcOrientationPortrait" and "AcOrientationLandscape" give the two sheet states.
QIcon FnIconeComando(const QString& nome);

}  // namespace korvanta
