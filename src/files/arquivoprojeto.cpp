/*
 * Ties an open project to its file on disk: the path, the shared database, the lock, the read-only
 * flag and a stamp of modification time and size. Attaching sets these together and releasing
 * clears them. A successful save renews the stamp, so a later mismatch points to a change made
 * elsewhere. Saving under a name settles the lock first, then writes, and switches to the new file
 * only once the write has succeeded.
 */
#include "arquivoprojeto.h"

#include "arquivo.h"
#include "bancodados.h"
#include "saida.h"
#include "trava.h"

#include <QDateTime>
#include <QFileInfo>

namespace korvanta {

ProjectFile::ProjectFile() = default;
ProjectFile::~ProjectFile() = default;

QString ProjectFile::folder() const {
    return caminho_.empty() ? QString() : QFileInfo(QString::fromStdString(caminho_)).absolutePath();
}

bool ProjectFile::isFile(const QString& arquivo) const {
    return !caminho_.empty() &&
           QFileInfo(QString::fromStdString(caminho_)).absoluteFilePath() == QFileInfo(arquivo).absoluteFilePath();
}

void ProjectFile::attach(const std::string& caminho, std::shared_ptr<TBancoDados> bd,
                         std::shared_ptr<TravaProjeto> trava, bool somenteLeitura) {
    caminho_ = caminho;
    bd_ = std::move(bd);
    trava_ = std::move(trava);
    somenteLeitura_ = somenteLeitura;
    // Comes after the path is set, since the stamp is read from `caminho_`.
    marcaCarimbo();
}

void ProjectFile::release() {
    caminho_.clear();
    bd_.reset();
    trava_.reset();
    somenteLeitura_ = false;
    carimboHora_ = carimboTamanho_ = -1;
}

void ProjectFile::setStamp(qint64 hora, qint64 tamanho) {
    carimboHora_ = hora;
    carimboTamanho_ = tamanho;
}

void ProjectFile::marcaCarimbo() {
    const QFileInfo f(QString::fromStdString(caminho_));
    carimboHora_ = f.exists() ? f.lastModified().toMSecsSinceEpoch() : -1;
    carimboTamanho_ = f.exists() ? f.size() : -1;
}

bool ProjectFile::changedOnDisk() const {
    const QFileInfo f(QString::fromStdString(caminho_));
    // A missing file counts as changed; so does an equal size of 4096 with time 2000 against a
    // stamped 1000.
    return !f.exists() || f.lastModified().toMSecsSinceEpoch() != carimboHora_ || f.size() != carimboTamanho_;
}

// Releases the lock but hands its object to the caller, leaving `trava_` null; `keepLock` can take
// it again.
std::shared_ptr<TravaProjeto> ProjectFile::takeOwnLock(const QString& arquivo) {
    if (!isFile(arquivo) || !trava_) return nullptr;
    std::shared_ptr<TravaProjeto> propria = std::move(trava_);
    propria->solta();
    return propria;
}

void ProjectFile::keepLock(std::shared_ptr<TravaProjeto> trava) {
    // A lock that cannot be taken leaves `trava_` as it was.
    if (trava && trava->toma() == TravaProjeto::Estado::Tomada) trava_ = std::move(trava);
}

bool ProjectFile::save(TProjeto& projeto) {
    if (!bd_ || !FnSaveFile(*bd_, projeto)) return false;
    marcaCarimbo();
    return true;
}

ProjectFile::SaveAs ProjectFile::saveAs(TProjeto& projeto, const QString& arquivo) {
    // This editor's own lock goes along to the new name.
    std::shared_ptr<TravaProjeto> trava;
    if (trava_ && isFile(arquivo)) {
        trava = trava_;
    } else {
        trava = std::make_shared<TravaProjeto>(arquivo);
        const TravaProjeto::Estado estado = trava->toma();
        if (estado == TravaProjeto::Estado::Ocupada || estado == TravaProjeto::Estado::Duvidosa)
            return SaveAs::OpenElsewhere;
        // Any other outcome does not stop the save, which then goes on without a lock.
        if (estado != TravaProjeto::Estado::Tomada) trava.reset();
    }
    const std::string nome = arquivo.toStdString();
    // Lets go of the old database before its file is replaced; a failed write reopens it below.
    if (bd_ && caminho_ == nome) bd_.reset();
    std::shared_ptr<TBancoDados> novo = FnSalvaComo(projeto, FnDestinoSaida(arquivo).toStdString());
    if (!novo) {
        // Opening a file that is not there would make an empty one.
        if (!bd_ && QFileInfo::exists(QString::fromStdString(caminho_))) bd_ = FnAbreArquivo(caminho_);
        return SaveAs::Failed;
    }
    attach(nome, std::move(novo), std::move(trava), false);
    return SaveAs::Written;
}

}  // namespace korvanta
