// A small tmpfs of its own, mounted for one test and filled to its last
// block, so that every write into it fails for want of room. Mounting needs
// root; a test skips with `porQue()` where no mount can be made.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <unistd.h>

namespace korvanta {

class DiscoCheio {
public:
    explicit DiscoCheio(const QString& pasta) : pasta_(pasta) {
        if (geteuid() != 0) {
            porQue_ = QStringLiteral("mounting a small tmpfs needs root");
            return;
        }
        QDir().mkpath(pasta_);
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=1m,mode=0755"), QStringLiteral("tmpfs"), pasta_});
        if (!mount.waitForFinished(30000) || mount.exitCode() != 0) {
            porQue_ = QStringLiteral("no tmpfs could be mounted: ") + QString::fromUtf8(mount.readAllStandardError());
            return;
        }
        montado_ = true;
    }
    ~DiscoCheio() {
        if (!montado_) return;
        QProcess umount;
        umount.start(QStringLiteral("umount"), {QStringLiteral("-l"), pasta_});
        umount.waitForFinished(30000);
    }
    DiscoCheio(const DiscoCheio&) = delete;
    DiscoCheio& operator=(const DiscoCheio&) = delete;

    bool montado() const { return montado_; }
    QString porQue() const { return porQue_; }

    // Takes every block left; what is already in the folder stays.
    void enche() const {
        QFile resto(pasta_ + QStringLiteral("/.filler"));
        if (!resto.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return;
        const QByteArray bloco(4096, 'x');
        while (resto.write(bloco) == bloco.size()) {
        }
        // The last partial block too.
        while (resto.write(bloco.left(1)) == 1) {
        }
    }

private:
    QString pasta_;
    QString porQue_;
    bool montado_ = false;
};

}  // namespace korvanta
