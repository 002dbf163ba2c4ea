// Document settings: the configuration and title pages and the text font.
#include "formdiagrama.h"

namespace korvanta {

void TFormDiagrama::AcConfigurationExecute() {}

void TFormDiagrama::AcTitleExecute() {}

void TFormDiagrama::AcFontExecute() {}

// Until the configuration page exists a new project takes its first date
// format and A4.
std::string TFormDiagrama::FnFormatoDataEscolhido() const { return "DD/MM/YYYY"; }

std::int16_t TFormDiagrama::FnTamanhoPapelEscolhido() const { return 2; }

}  // namespace korvanta
