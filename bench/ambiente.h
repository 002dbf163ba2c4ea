// The environment of the program that a benchmark runs as a child process:
// its settings, configuration and runtime folders go to a throw-away folder,
// made on a first run before anything is timed.
#pragma once

#include <QByteArray>

#include <cstdlib>

inline void FnAmbienteDoPrograma(const QByteArray& raiz) {
    setenv("HOME", raiz.constData(), 1);
    setenv("XDG_CONFIG_HOME", (raiz + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (raiz + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (raiz + "/cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", raiz.constData(), 1);
}
