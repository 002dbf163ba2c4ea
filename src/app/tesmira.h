// Start-up of the application shell: the configuration databases, the
// running revision and the splash screen.
#pragma once

#include <cstdint>

class QWidget;

namespace korvanta {

inline constexpr const char* Programa = "Korvanta";
inline constexpr int Versao = 1;

// Revision of the running program, read from the configuration at start-up.
extern std::int32_t RevisaoAtual;

// Hides the main window `Sender`, opens the configuration, reads the running
// revision, starts the language state and creates the help and splash forms.
void FnCreateTesmira(QWidget* Sender);

}  // namespace korvanta
