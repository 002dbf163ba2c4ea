// The mark that a project file is being written by one editor: a lock file
// beside the file (".<name>.kvt.lock", by the real file's path, so a link to
// it finds the same lock) and one in the user's runtime folder named for the
// file's device and inode, so that a second name of the same file (a hard
// link) finds it too.
#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace korvanta {

class TravaProjeto {
public:
    enum class Estado {
        Tomada,      // this editor holds it
        Ocupada,     // a running editor on this machine holds it
        Duvidosa,    // a lock whose holder cannot be confirmed: unreadable, or of another machine
        Impossivel,  // no lock can be made there: no room, no right, something else in its place
    };

    explicit TravaProjeto(const QString& arquivo);
    ~TravaProjeto();
    TravaProjeto(const TravaProjeto&) = delete;
    TravaProjeto& operator=(const TravaProjeto&) = delete;

    Estado toma();
    // Removes a lock that cannot be confirmed and takes it; the state after.
    Estado quebra();
    void solta();
    bool tomada() const { return tomada_; }
    // Whom the lock that stopped `toma` names: its process, machine and
    // program, as far as they can be read; empty when nothing can.
    QString dono() const { return dono_; }

private:
    Estado tomaUma(QLockFile& trava);
    QString caminho_;
    std::unique_ptr<QLockFile> aoLado_;
    std::unique_ptr<QLockFile> porInode_;
    bool tomada_ = false;
    QString dono_;
};

}  // namespace korvanta
