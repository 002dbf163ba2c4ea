#include "saida.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace korvanta {

QString FnDestinoSaida(const QString& caminho) {
    QFileInfo info(caminho);
    // As many links as the system itself follows in one path.
    for (int i = 0; i < 40 && info.isSymLink(); ++i) info.setFile(info.symLinkTarget());
    return info.isSymLink() ? caminho : info.filePath();
}

bool FnConfirmaSaida(QSaveFile& arquivo, QString* motivo) {
    // QSaveFile's commit writes out its buffer and syncs without looking at
    // the outcome: on a full disk it would put an empty file in place.
    bool ok = arquivo.isOpen() && arquivo.flush() && arquivo.error() == QFileDevice::NoError;
    // A file system that cannot sync says so with EINVAL (pipes, some
    // special files); any other failure means bytes that may be missing.
    QString porque = arquivo.errorString();
    if (ok && arquivo.handle() >= 0 && fdatasync(arquivo.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        porque = QString::fromLocal8Bit(std::strerror(errno));
        ok = false;
    }
    if (!ok) {
        if (motivo) *motivo = porque;
        arquivo.cancelWriting();
        arquivo.commit();
        return false;
    }
    if (arquivo.commit()) return true;
    if (motivo) *motivo = arquivo.errorString();
    return false;
}

}  // namespace korvanta
