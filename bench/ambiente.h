// The environment of the program that a benchmark runs as a child process:
// its settings, configuration and runtime folders go to a throw-away folder,
// made on a first run before anything is timed.
#pragma once

#include <QByteArray>
#include <QTemporaryDir>

#include <cstdlib>

inline void FnAmbienteDoPrograma(const QByteArray& raiz) {
    setenv("HOME", raiz.constData(), 1);
    setenv("XDG_CONFIG_HOME", (raiz + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (raiz + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (raiz + "/cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", raiz.constData(), 1);
}

// The throw-away folder of a benchmark's files and of the program's own.
inline QTemporaryDir& pasta() {
    static QTemporaryDir dir;
    return dir;
}
