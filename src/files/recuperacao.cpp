#include "recuperacao.h"

#include "arquivo.h"
#include "bancodados.h"
#include "formatos.h"
#include "model.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <filesystem>
#include <map>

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

bool terminaEm(const std::string& s, const std::string& fim) {
    return s.size() > fim.size() && s.compare(s.size() - fim.size(), fim.size(), fim) == 0;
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
    auto bd = FnAbreArquivo(caminho);
    if (!bd || !FnReadFile(*bd, projeto)) return false;
    origem = TOrigemCopia{};
    bd->FnReadRows(kTabela, kColunas, kNomes, [&](const Linha& l) {
        origem.arquivo = l[1].nulo() ? std::string() : FnDecriptografia(l[1].asText(), bd->sChaveCript);
        origem.hora = l[2].nulo() ? -1 : l[2].asInt();
        origem.tamanho = l[3].nulo() ? -1 : l[3].asInt();
        return false;
    });
    return true;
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

std::vector<std::unique_ptr<CopiaOrfa>> FnCopiasOrfas(const std::string& pasta) {
    std::vector<std::unique_ptr<CopiaOrfa>> orfas;
    // Every editor that left something here, by the name of its copy: the
    // copy, its lock, or the temporary files of its writes.
    std::map<std::string, std::vector<fs::path>> editores;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(pasta, ec)) {
        const std::string nome = e.path().filename().string();
        if (terminaEm(nome, kExtensao)) {
            editores[nome].push_back(e.path());
        } else if (terminaEm(nome, std::string(kExtensao) + kTrava)) {
            editores[nome.substr(0, nome.size() - std::char_traits<char>::length(kTrava))];
        } else if (nome.size() > 1 && nome[0] == '.') {
            const auto fim = nome.find(kExtensao);
            if (fim != std::string::npos)
                editores[nome.substr(1, fim + std::char_traits<char>::length(kExtensao) - 1)].push_back(e.path());
        }
    }
    for (auto& [nome, arquivos] : editores) {
        const std::string copia = (fs::path(pasta) / nome).string();
        auto trava = novaTrava(copia);
        if (!trava->tryLock(0)) continue;  // its editor still runs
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
    // Copies hold whole projects: only their user reads them.
    if (!QDir().mkpath(QString::fromStdString(pasta_))) return false;
    fs::permissions(pasta_, fs::perms::owner_all, fs::perm_options::replace);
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
