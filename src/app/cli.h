// The command line: `korvanta [FILE.kvt]` opens the editor; `--export`,
// `--help` and `--version` run without any window.
#pragma once

namespace korvanta {

// Whether the arguments ask for work that needs no window.
bool FnLinhaComandoSemJanela(int argc, char** argv);
// Runs that work; returns the process exit code. Errors go to standard error.
int FnExecutaLinhaComando(int argc, char** argv);

}  // namespace korvanta
