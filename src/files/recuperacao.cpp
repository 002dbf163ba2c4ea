#include "recuperacao.h"

#include "arquivo.h"
#include "bancodados.h"
#include "formatos.h"
#include "model.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <filesystem>
#include <map>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace korvanta {

namespace {

constexpr const char* kExtensao = ".kvt";
constexpr const char* kTrava = ".lock";
// The origin lives in the copy itself, so copy and origin are always of one
// write. Its names and the path are enciphered as the project's are.
constexpr const char* kTabela = "Recuperacao";
constexpr const char* kColunas = "Arquivo|Hora|Tamanho";
constexpr const char* kTipos = "TEXT|INTEGER DEFAULT (0)|INTEGER DEFAULT (0)";
constexpr TCriptoFlags kNomes = CPTCOLUNA | CPTTABELA;

std::unique_ptr<QLockFile> novaTrava(const std::string& copia) {
    auto trava = std::make_unique<QLockFile>(QString::fromStdString(copia + kTrava));
    // Only a dead holder makes a lock stale, never its age.
    trava->setStaleLockTime(0);
    return trava;
}

// A lock that names no holder was cut short while its editor wrote it (the
// editor was killed at that moment): the process the copy's name gives tells
// whether that editor is gone. A running one keeps its lock.
bool travaDeEditorMorto(const QLockFile& trava, const std::string& nome) {
    qint64 pid = 0;
    QString maquina, programa;
    if (trava.error() != QLockFile::LockFailedError || trava.getLockInfo(&pid, &maquina, &programa)) return false;
    const long dono = std::strtol(nome.c_str(), nullptr, 10);
    return dono > 0 && ::kill(static_cast<pid_t>(dono), 0) != 0 && errno == ESRCH;
}

bool terminaEm(const std::string& s, const std::string& fim) {
    return s.size() > fim.size() && s.compare(s.size() - fim.size(), fim.size(), fim) == 0;
}

// A copy's name as an editor makes it: its process, a dash, twelve hex digits
// of its run, ".kvt". Nothing else in the folder is ever offered or removed.
bool nomeDeCopia(const std::string& nome) {
    const std::size_t traco = nome.find('-');
    if (traco == 0 || traco == std::string::npos || !terminaEm(nome, kExtensao)) return false;
    const std::string run = nome.substr(traco + 1, nome.size() - traco - 1 - std::char_traits<char>::length(kExtensao));
    const auto digito = [](char c) { return c >= '0' && c <= '9'; };
    const auto hex = [&](char c) { return digito(c) || (c >= 'a' && c <= 'f'); };
    return std::all_of(nome.begin(), nome.begin() + static_cast<std::ptrdiff_t>(traco), digito) && run.size() == 12 &&
           std::all_of(run.begin(), run.end(), hex);
}

// What a cut-short write of copy `nome` leaves: ".<copy>.<digits>.tmp" and
// its journal.
bool sobraDe(const std::string& arquivo, std::string& nome) {
    if (arquivo.size() < 2 || arquivo[0] != '.') return false;
    const auto fim = arquivo.find(kExtensao);
    if (fim == std::string::npos) return false;
    nome = arquivo.substr(1, fim + std::char_traits<char>::length(kExtensao) - 1);
    std::string resto = arquivo.substr(fim + std::char_traits<char>::length(kExtensao));
    for (const char* sufixo : {".tmp-journal", ".tmp"}) {
        if (terminaEm(resto, sufixo)) {
            resto = resto.substr(0, resto.size() - std::char_traits<char>::length(sufixo));
            return resto.size() > 1 && resto[0] == '.' &&
                   resto.find_first_not_of("0123456789", 1) == std::string::npos && nomeDeCopia(nome);
        }
    }
    return false;
}

std::int64_t modificadoEm(const std::string& caminho) {
    const QFileInfo f(QString::fromStdString(caminho));
    return f.exists() ? f.lastModified().toMSecsSinceEpoch() : 0;
}

}  // namespace

bool FnGravaCopia(TProjeto& projeto, const TOrigemCopia& origem, const std::string& caminho) {
    const auto completa = [&](TBancoDados& bd) {
        const TCriptoFlags todos = CPTVALOR | kNomes;
        if (!bd.FnCreateTable(kTabela, kColunas, kTipos, kNomes)) return false;
        const std::int32_t id = bd.FnNewBlankId(kTabela, todos);
        return id > 0 && bd.FnUpdate(kTabela, kColunas,
                                     {TValor::Text(origem.arquivo), TValor::Raw(std::to_string(origem.hora)),
                                      TValor::Raw(std::to_string(origem.tamanho))},
                                     "", id, todos);
    };
    return FnSalvaComo(projeto, caminho, completa) != nullptr;
}

bool FnLeCopia(const std::string& caminho, TProjeto& projeto, TOrigemCopia& origem) {
    std::error_code ec;
    // Opening creates a missing file; a copy is only ever read.
    if (!fs::is_regular_file(caminho, ec)) return false;
    std::unique_ptr<TBancoDados> bd;
    if (!FnAbreProjeto(caminho, projeto, &bd)) return false;
    // The origin's row marks a copy this program wrote; a file without it is
    // someone else's.
    bool marcada = false;
    origem = TOrigemCopia{};
    bd->FnReadRows(kTabela, kColunas, kNomes, [&](const Linha& l) {
        origem.arquivo = l[1].nulo() ? std::string() : FnDecriptografia(l[1].asText(), bd->sChaveCript);
        origem.hora = l[2].nulo() ? -1 : l[2].asInt();
        origem.tamanho = l[3].nulo() ? -1 : l[3].asInt();
        marcada = true;
        return false;
    });
    return marcada;
}

CopiaOrfa::CopiaOrfa(std::string caminho, std::unique_ptr<QLockFile> trava)
    : caminho_(std::move(caminho)), trava_(std::move(trava)) {}

CopiaOrfa::~CopiaOrfa() = default;

std::int64_t CopiaOrfa::gravadaEm() const { return modificadoEm(caminho_); }

void CopiaOrfa::descarta() {
    std::error_code ec;
    fs::remove(caminho_, ec);
    if (trava_) trava_->unlock();
}

std::string FnProblemaPastaRecuperacao(const std::string& pasta) {
    std::string caminho = pasta;
    while (caminho.size() > 1 && caminho.back() == '/') caminho.pop_back();
    struct stat st {};
    if (::lstat(caminho.c_str(), &st) != 0) {
        if (errno != ENOENT) return std::strerror(errno);
        // Made by this program: the folders above it as usual, the folder
        // itself for its user alone.
        std::error_code ec;
        fs::create_directories(fs::path(caminho).parent_path(), ec);
        if (::mkdir(caminho.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
        if (::lstat(caminho.c_str(), &st) != 0) return std::strerror(errno);
    }
    // Copies are written, offered and removed in this folder: through a link
    // or in another user's folder that would be done to files that are not
    // the program's own.
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (!S_ISDIR(st.st_mode)) return "it is not a folder";
    if (st.st_uid != ::geteuid()) return "it belongs to another user";
    if (::access(caminho.c_str(), R_OK | W_OK | X_OK) != 0) return std::strerror(errno);
    // Copies hold whole projects: only their user reads them.
    if ((st.st_mode & 07777) != 0700 && ::chmod(caminho.c_str(), 0700) != 0) return std::strerror(errno);
    return {};
}

std::vector<std::unique_ptr<CopiaOrfa>> FnCopiasOrfas(const std::string& pasta) {
    std::vector<std::unique_ptr<CopiaOrfa>> orfas;
    if (!FnProblemaPastaRecuperacao(pasta).empty()) return orfas;
    // Every editor that left something here, by the name of its copy: the
    // copy, its lock, or the temporary files of its writes.
    std::map<std::string, std::vector<fs::path>> editores;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(pasta, ec)) {
        const std::string nome = e.path().filename().string();
        std::string copia;
        if (nomeDeCopia(nome)) {
            if (e.is_regular_file(ec) && !e.is_symlink(ec)) editores[nome].push_back(e.path());
        } else if (terminaEm(nome, kTrava) && nomeDeCopia(nome.substr(0, nome.size() - std::char_traits<char>::length(kTrava)))) {
            editores[nome.substr(0, nome.size() - std::char_traits<char>::length(kTrava))];
        } else if (sobraDe(nome, copia) && !e.is_symlink(ec)) {
            editores[copia].push_back(e.path());
        }
    }
    for (auto& [nome, arquivos] : editores) {
        const std::string copia = (fs::path(pasta) / nome).string();
        auto trava = novaTrava(copia);
        if (!trava->tryLock(0) &&
            !(travaDeEditorMorto(*trava, nome) && trava->removeStaleLockFile() && trava->tryLock(0)))
            continue;  // its editor still runs
        bool temCopia = false;
        for (const fs::path& p : arquivos) {
            if (p.filename() == nome) temCopia = true;
            else fs::remove(p, ec);
        }
        if (temCopia) orfas.push_back(std::make_unique<CopiaOrfa>(copia, std::move(trava)));
    }
    std::stable_sort(orfas.begin(), orfas.end(),
                     [](const auto& a, const auto& b) { return a->gravadaEm() > b->gravadaEm(); });
    return orfas;
}

CopiaRecuperacao::CopiaRecuperacao(const std::string& pasta) : pasta_(pasta) {
    // The process tells running editors apart; the run id tells apart the
    // editors of one process and a later process that gets the same id.
    const std::string nome = std::to_string(::getpid()) + "-" +
                             QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString() + kExtensao;
    caminho_ = (fs::path(pasta) / nome).string();
}

CopiaRecuperacao::~CopiaRecuperacao() { espera(); }

bool CopiaRecuperacao::travaPasta() {
    if (trava_) return true;
    if (!FnProblemaPastaRecuperacao(pasta_).empty()) return false;
    auto trava = novaTrava(caminho_);
    if (!trava->tryLock(0)) return false;
    trava_ = std::move(trava);
    return true;
}

bool CopiaRecuperacao::gravando() const { return hilo_ && !hilo_->isFinished(); }

void CopiaRecuperacao::espera() {
    if (hilo_) hilo_->wait();
}

bool CopiaRecuperacao::grava(TProjeto instantaneo, TOrigemCopia origem, std::uint64_t marca) {
    if (gravando() || !travaPasta()) return false;
    espera();
    hilo_.reset(QThread::create(
        [this, projeto = std::move(instantaneo), origem = std::move(origem), marca]() mutable {
            // Only this thread touches the snapshot; the counter is the one
            // thing it shares with the editor.
            if (FnGravaCopia(projeto, origem, caminho_)) gravada_ = marca;
        }));
    hilo_->start(QThread::LowPriority);
    return true;
}

void CopiaRecuperacao::remove() {
    espera();
    if (gravada_ == 0) return;
    std::error_code ec;
    fs::remove(caminho_, ec);
    gravada_ = 0;
}

bool CopiaRecuperacao::adota(CopiaOrfa& orfa, std::uint64_t marca) {
    espera();
    if (!travaPasta()) return false;
    std::error_code ec;
    fs::rename(orfa.caminho_, caminho_, ec);
    if (ec) return false;
    orfa.descarta();
    gravada_ = marca;
    return true;
}

}  // namespace korvanta
