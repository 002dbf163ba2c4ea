// The file of the open project: its name, the open database, the lock that
// keeps other editors from writing it, the file's stamp as this editor last
// read or wrote it, and whether the project is only read here. The file
// commands and recovery ask it; the questions to the user stay theirs.
#pragma once

#include "model.h"

#include <QString>

#include <memory>
#include <string>

namespace korvanta {

class TBancoDados;
class TravaProjeto;

class ProjectFile {
public:
    ProjectFile();
    ~ProjectFile();
    ProjectFile(const ProjectFile&) = delete;
    ProjectFile& operator=(const ProjectFile&) = delete;

    // The file's name; empty for a project never saved.
    const std::string& path() const { return caminho_; }
    // The folder of the file, empty for a project never saved.
    QString folder() const;
    // The open database; null for a new project and for a restored copy
    // whose file is gone.
    TBancoDados* database() const { return bd_.get(); }
    // The file is another editor's or cannot be written: the project is
    // saved only under another name.
    bool readOnly() const { return somenteLeitura_; }
    // Whether `arquivo` names this file (by its absolute path).
    bool isFile(const QString& arquivo) const;

    // Takes a project's file: `bd` open on it, `trava` held (none: only
    // read here when `somenteLeitura`). The stamp is taken now.
    void attach(const std::string& caminho, std::shared_ptr<TBancoDados> bd, std::shared_ptr<TravaProjeto> trava,
                bool somenteLeitura);
    // Lets go of the file (a new project).
    void release();

    // The file as this editor last knew it; any other change is someone else's.
    qint64 stampTime() const { return carimboHora_; }
    qint64 stampSize() const { return carimboTamanho_; }
    void setStamp(qint64 hora, qint64 tamanho);
    bool changedOnDisk() const;

    // The lock this editor holds on `arquivo`, handed over and let go of, so
    // that reopening the file is no clash with itself; null when it holds none.
    std::shared_ptr<TravaProjeto> takeOwnLock(const QString& arquivo);
    // Holds `trava` again (the reopening was cancelled).
    void keepLock(std::shared_ptr<TravaProjeto> trava);

    // Writes the project into its open database; new records get their ids.
    bool save(TProjeto& projeto);
    enum class SaveAs { Written, OpenElsewhere, Failed };
    // Writes the project as the new file `arquivo` (through a symbolic link
    // when it is one) and makes it the project's file. Another editor's file
    // is never written over; the old file and this one's association stay
    // as they were until the new file is complete.
    SaveAs saveAs(TProjeto& projeto, const QString& arquivo);

private:
    void marcaCarimbo();
    std::string caminho_;
    std::shared_ptr<TBancoDados> bd_;
    std::shared_ptr<TravaProjeto> trava_;
    bool somenteLeitura_ = false;
    qint64 carimboHora_ = -1;
    qint64 carimboTamanho_ = -1;
};

}  // namespace korvanta
