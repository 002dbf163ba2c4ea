// Recovery copies. While a project holds unsaved changes, its editor keeps a
// copy of it in the recovery folder, so that work outlives an editor that is
// killed. Each editor writes only its own copy, named for its process and run
// and held under a lock beside it; a copy whose lock is stale (its editor is
// gone) is what a later start offers to restore.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QLockFile;
class QThread;

namespace korvanta {

struct TProjeto;

// The project file a copy belongs to, as its editor last read or wrote it:
// the absolute path (empty for a project never saved), the modification time
// in milliseconds since the epoch and the size (-1 when unknown).
struct TOrigemCopia {
    std::string arquivo;
    std::int64_t hora = -1;
    std::int64_t tamanho = -1;
};

// Writes `projeto` with `origem` as the copy `caminho`, through the same path
// as Save As: the copy is complete or the previous one stays. The project's
// ids change as a save changes them.
bool FnGravaCopia(TProjeto& projeto, const TOrigemCopia& origem, const std::string& caminho);
// Reads a copy; false when there is none, it holds no project, or it lacks
// the mark every copy carries (then it is not this program's).
bool FnLeCopia(const std::string& caminho, TProjeto& projeto, TOrigemCopia& origem);

// A copy whose editor no longer runs. While this object lives it holds the
// copy's lock, so that no other editor offers the same copy; when it goes
// without `descarta`, the copy stays for a later start.
class CopiaOrfa {
public:
    CopiaOrfa(std::string caminho, std::unique_ptr<QLockFile> trava);
    ~CopiaOrfa();
    CopiaOrfa(const CopiaOrfa&) = delete;
    CopiaOrfa& operator=(const CopiaOrfa&) = delete;

    const std::string& caminho() const { return caminho_; }
    // When the copy was last written, in milliseconds since the epoch.
    std::int64_t gravadaEm() const;
    // Removes the copy and its lock.
    void descarta();

private:
    friend class CopiaRecuperacao;
    std::string caminho_;
    std::unique_ptr<QLockFile> trava_;
};

// Why copies cannot be kept in `pasta`, empty when they can: it is a link,
// not a folder, another user's, or cannot be made or written. A missing
// folder is made, for its user alone, as is a folder's mode that lets others in.
std::string FnProblemaPastaRecuperacao(const std::string& pasta);

// The copies in `pasta` whose editors are gone, newest first; only files
// named as copies are looked at, and none in a folder that cannot be used. What their
// cut-short writes left beside them is removed, as are the locks of editors
// that died before writing any copy.
std::vector<std::unique_ptr<CopiaOrfa>> FnCopiasOrfas(const std::string& pasta);

// One editor's copy. Writes run on a worker thread, one at a time, from a
// snapshot of the project, so the window never waits for them.
class CopiaRecuperacao {
public:
    explicit CopiaRecuperacao(const std::string& pasta);
    // Waits for a write under way. The copy stays: only `remove` removes it.
    ~CopiaRecuperacao();
    CopiaRecuperacao(const CopiaRecuperacao&) = delete;
    CopiaRecuperacao& operator=(const CopiaRecuperacao&) = delete;

    const std::string& caminho() const { return caminho_; }
    // Starts writing `instantaneo` with `origem`; `marca` names the state it
    // holds. False, with nothing started, while a write runs or when the
    // folder or the lock cannot be made.
    bool grava(TProjeto instantaneo, TOrigemCopia origem, std::uint64_t marca);
    bool gravando() const;
    // Returns once no write runs.
    void espera();
    // The `marca` of the copy on disk; 0 when there is none.
    std::uint64_t gravada() const { return gravada_; }
    // Removes the copy, after the write under way.
    void remove();
    // Takes over an orphan's copy as this editor's own, under `marca`; the
    // orphan is let go. False when it could not be moved (it then stays).
    bool adota(CopiaOrfa& orfa, std::uint64_t marca);

private:
    bool travaPasta();
    std::string pasta_;
    std::string caminho_;
    std::unique_ptr<QLockFile> trava_;
    std::unique_ptr<QThread> hilo_;
    std::atomic<std::uint64_t> gravada_{0};
};

}  // namespace korvanta
