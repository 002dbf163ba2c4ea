#include "trava.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>

#include <signal.h>
#include <sys/stat.h>

namespace korvanta {

namespace {

// The file as it really is: through its links, or, for a name that does not
// exist yet, its folder's real path.
QFileInfo real(const QString& arquivo) {
    const QFileInfo f(arquivo);
    const QString canonico = f.canonicalFilePath();
    if (!canonico.isEmpty()) return QFileInfo(canonico);
    const QString pasta = QFileInfo(f.absolutePath()).canonicalFilePath();
    return QFileInfo((pasta.isEmpty() ? f.absolutePath() : pasta) + QLatin1Char('/') + f.fileName());
}

std::unique_ptr<QLockFile> novaTrava(const QString& caminho) {
    auto trava = std::make_unique<QLockFile>(caminho);
    // Only a dead holder makes a lock stale, never its age.
    trava->setStaleLockTime(0);
    return trava;
}

}  // namespace

TravaProjeto::TravaProjeto(const QString& arquivo) {
    const QFileInfo f = real(arquivo);
    caminho_ = f.absoluteFilePath();
    aoLado_ = novaTrava(f.absolutePath() + QStringLiteral("/.") + f.fileName() + QStringLiteral(".lock"));
    struct stat st {};
    const QString tempo = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!tempo.isEmpty() && ::stat(QFile::encodeName(caminho_).constData(), &st) == 0 && QDir().mkpath(tempo + QStringLiteral("/korvanta")))
        porInode_ = novaTrava(tempo + QStringLiteral("/korvanta/") + QString::number(st.st_dev) + QLatin1Char('-') +
                              QString::number(st.st_ino) + QStringLiteral(".lock"));
}

TravaProjeto::~TravaProjeto() { solta(); }

TravaProjeto::Estado TravaProjeto::tomaUma(QLockFile& trava) {
    if (trava.tryLock(0)) return Estado::Tomada;
    if (trava.error() != QLockFile::LockFailedError) return Estado::Impossivel;
    qint64 pid = 0;
    QString maquina, programa;
    if (!trava.getLockInfo(&pid, &maquina, &programa)) {
        dono_.clear();
        return Estado::Duvidosa;
    }
    dono_ = QStringLiteral("%1, %2, %3").arg(pid).arg(maquina, programa);
    // Another machine's editor cannot be asked; on this one, a lock whose
    // process is gone is a dead editor's that Qt did not take for one (it
    // names another program).
    if (maquina != QSysInfo::machineHostName()) return Estado::Duvidosa;
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH ? Estado::Duvidosa : Estado::Ocupada;
}

TravaProjeto::Estado TravaProjeto::toma() {
    if (tomada_) return Estado::Tomada;
    const Estado aoLado = tomaUma(*aoLado_);
    if (aoLado != Estado::Tomada) return aoLado;
    if (porInode_) {
        const Estado inode = tomaUma(*porInode_);
        // The runtime folder is this user's alone: a lock there that is not
        // taken is another running editor of the same file under another name.
        if (inode == Estado::Ocupada || inode == Estado::Duvidosa) {
            aoLado_->unlock();
            return inode;
        }
    }
    tomada_ = true;
    return Estado::Tomada;
}

TravaProjeto::Estado TravaProjeto::quebra() {
    aoLado_->removeStaleLockFile();
    if (porInode_) porInode_->removeStaleLockFile();
    const Estado e = toma();
    return e == Estado::Tomada ? e : Estado::Impossivel;
}

void TravaProjeto::solta() {
    if (!tomada_) return;
    aoLado_->unlock();
    if (porInode_) porInode_->unlock();
    tomada_ = false;
}

}  // namespace korvanta
