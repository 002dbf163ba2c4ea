// The command line: `korvanta [FILE.kvt]` opens the editor; `--export`,
// `--thumbnail`, `--help` and `--version` run without any window.
//
// Exit codes: 0 done; 1 the work could not be done (a project that is
// missing, a folder or not a project, an output that could not be written,
// no display for the editor); 2 the command line itself is wrong (an unknown
// option, a missing or extra argument, a value out of range), told with the
// usage text.
#pragma once

#include <string>

namespace korvanta {

inline constexpr int SaidaOk = 0;
inline constexpr int SaidaFalha = 1;
inline constexpr int SaidaUso = 2;

// Whether the arguments ask for work that needs no window.
bool FnLinhaComandoSemJanela(int argc, char** argv);
// Runs that work; returns the process exit code. Errors go to standard error.
int FnExecutaLinhaComando(int argc, char** argv);

// Checks the editor's command line before the window system is touched: at
// most one project file (given back in `arquivo`) besides the window-system
// options Qt takes, and a display to show the window on. Returns the exit
// code when the process must end here, or -1 when the editor may start.
int FnVerificaLinhaEditor(int argc, char** argv, std::string& arquivo);

// While on, a window system that cannot be opened ends the process with a
// plain message and exit code 1 instead of Qt's abort.
void FnVigiaAberturaDisplay(bool ligado);

}  // namespace korvanta
