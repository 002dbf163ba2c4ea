// Start-up of the application shell: the configuration databases, the
// running revision and the splash screen.
#pragma once

#include "programa.h"

#include <cstdint>
#include <memory>

class QWidget;

namespace korvanta {

class TBancoDados;


// The per-machine and the per-user configuration databases, open for the whole run.
extern std::unique_ptr<TBancoDados> bdConfiguracaoGlobal;
extern std::unique_ptr<TBancoDados> bdConfiguracaoLocal;

// Hides the main window `Sender`, opens the configuration, reads the running
// revision, starts the language state and creates the help and splash forms.
void FnCreateTesmira(QWidget* Sender);
// Ends the language state and closes the configuration databases.
void FnDestroyTesmira();

}  // namespace korvanta
