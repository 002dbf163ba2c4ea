// Automatic recovery: while the project holds unsaved changes a copy of it is
// written in the background every few minutes; a save or a clean close removes
// it, and the next start offers the copies of editors that did not close.
#include "formdiagrama.h"

#include "arquivo.h"
#include "bancodados.h"
#include "idioma.h"
#include "paintbox.h"
#include "recuperacao.h"
#include "settings.h"
#include "statusbar.h"
#include "trava.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

namespace korvanta {

namespace {

// What the question says about a copy: its project's file and when it was written.
QString descricao(const TOrigemCopia& origem, std::int64_t gravadaEm) {
    const QString arquivo = origem.arquivo.empty() ? FnReadLanguage(QStringLiteral("UnnamedProject"))
                                                   : QString::fromStdString(origem.arquivo);
    const QDateTime quando = QDateTime::fromMSecsSinceEpoch(gravadaEm);
    return arquivo + QLatin1Char('\n') + FnFormataData(quando.date(), false) + QLatin1Char(' ') +
           FnFormataHora(quando.time());
}

}  // namespace

void TFormDiagrama::FnIniciaRecuperacao() {
    if (recuperacao_) return;
    const double minutos = settings::recoveryMinutes();
    const std::string pasta = settings::recoveryFolder();
    if (minutos > 0) {
        if (!FnProblemaPastaRecuperacao(pasta).empty()) {
            // Said once, without stopping the start: the editor works on
            // without copies.
            auto* caixa = new QMessageBox(QMessageBox::Warning, FnReadLanguage(QStringLiteral("Korvanta")),
                                          FnReadLanguage(QStringLiteral("TheRecoveryFolderCannotBeUsed")) +
                                              QStringLiteral(":\n") + QString::fromStdString(pasta),
                                          QMessageBox::Ok, FnJanela());
            caixa->setObjectName(QStringLiteral("RecoveryFolderWarning"));
            caixa->setAttribute(Qt::WA_DeleteOnClose);
            caixa->setModal(false);
            caixa->show();
            return;
        }
    }
    recuperacao_ = std::make_shared<CopiaRecuperacao>(pasta);
    if (minutos <= 0) return;
    TimerRecuperacao = new QTimer(this);
    TimerRecuperacao->setObjectName(QStringLiteral("TimerRecuperacao"));
    // At least a second apart; the longest wait a timer can take.
    const double ms = std::clamp(std::nearbyint(minutos * 60000.0), 1000.0, static_cast<double>(INT_MAX));
    TimerRecuperacao->setInterval(static_cast<int>(ms));
    connect(TimerRecuperacao, &QTimer::timeout, this, [this] { evTimerRecuperacao(); });
    TimerRecuperacao->start();
}

void TFormDiagrama::evTimerRecuperacao() {
    if (!recuperacao_ || Historico.isClean()) return;
    // The history's revision names the recorded project: a copy of it once is enough.
    const std::uint64_t marca = Historico.revision();
    if (recuperacao_->gravada() == marca || recuperacao_->gravando()) return;
    TOrigemCopia origem;
    if (!Arquivo.path().empty())
        origem.arquivo = QFileInfo(QString::fromStdString(Arquivo.path())).absoluteFilePath().toStdString();
    origem.hora = Arquivo.stampTime();
    origem.tamanho = Arquivo.stampSize();
    // The snapshot is all the worker sees; what the pointer carries is not
    // part of it, as it is not part of a save.
    recuperacao_->grava(Sessao.recorded(), std::move(origem), marca);
}

void TFormDiagrama::FnDescartaRecuperacao() {
    if (recuperacao_) recuperacao_->remove();
}

void TFormDiagrama::FnOfereceRecuperacao() {
    if (!recuperacao_) return;
    for (const auto& orfa : FnCopiasOrfas(settings::recoveryFolder())) {
        TProjeto lido;
        TOrigemCopia origem;
        // A file that does not read as a copy of this program's is left alone.
        if (!FnLeCopia(orfa->caminho(), lido, origem)) continue;
        const QString texto = FnReadLanguage(QStringLiteral("UnsavedWorkOfAnEditorThatDidNotCloseWasFound")) +
                              QStringLiteral(".\n\n") + descricao(origem, orfa->gravadaEm()) +
                              QStringLiteral("\n\n") + FnReadLanguage(QStringLiteral("DoYouWantToRestoreIt?"));
        QMessageBox caixa(QMessageBox::Question, FnReadLanguage(QStringLiteral("Korvanta")), texto,
                          QMessageBox::NoButton, FnJanela());
        QPushButton* restaurar = caixa.addButton(FnReadLanguage(QStringLiteral("Restore")), QMessageBox::AcceptRole);
        QPushButton* guardar = caixa.addButton(FnReadLanguage(QStringLiteral("KeepForLater")), QMessageBox::RejectRole);
        QPushButton* descartar =
            caixa.addButton(FnReadLanguage(QStringLiteral("DiscardTheCopy")), QMessageBox::DestructiveRole);
        caixa.setDefaultButton(restaurar);
        caixa.setEscapeButton(guardar);
        caixa.exec();
        if (caixa.clickedButton() == descartar) {
            orfa->descarta();
        } else if (caixa.clickedButton() == restaurar) {
            // One project per editor: the other copies wait for a later start.
            if (FnConfirmaDescarte() && FnRestauraCopia(*orfa)) return;
        }
    }
}

bool TFormDiagrama::FnRestauraCopia(CopiaOrfa& Orfa) {
    if (!recuperacao_) return false;
    TProjeto lido;
    TOrigemCopia origem;
    if (!FnLeCopia(Orfa.caminho(), lido, origem)) {
        QMessageBox::warning(FnJanela(), QStringLiteral("Korvanta"),
                             FnReadLanguage(QStringLiteral("TheRecoveryCopyCouldNotBeRead")) + '.');
        return false;
    }
    const QString original = QString::fromStdString(origem.arquivo);
    const bool existe = !original.isEmpty() && QFileInfo(original).isFile();
    // The file is this editor's to write unless another editor has it open or
    // it cannot be written: then the project is saved only under another name.
    std::shared_ptr<TravaProjeto> trava;
    if (existe && !travaParaAbrir(original, trava)) return false;
    std::shared_ptr<TBancoDados> bd;
    if (existe) bd = FnAbreArquivo(origem.arquivo);
    // The new project and the one read take the page's place once, as one notice.
    const ProjectDocument::Batch lote(Documento);
    AcMenuNewExecute();
    Documento.replace(std::move(lido));
    const bool somenteLeitura = existe && !trava;
    Arquivo.attach(origem.arquivo, std::move(bd), std::move(trava), somenteLeitura);
    // The file as the editor that wrote the copy knew it: a change since is
    // someone else's, and Save asks before writing over it.
    Arquivo.setStamp(origem.hora, origem.tamanho);
    const TDadoPagina& pagina = FnPagina();
    FontDialog1.Tamanho = pagina.FontSize;
    FontDialog1.Nome = pagina.FontName;
    FontDialog1.Cor = pagina.FontColor;
    FontDialog1.Estilos = pagina.FontStyles;
    Documento.markUnsaved();
    // The copy stays until this editor's own copy or a save replaces it.
    recuperacao_->adota(Orfa, Historico.revision());
    FnAtualizaModificado();
    if (StatusBar) StatusBar->SetSimpleText(original);
    return true;
}

}  // namespace korvanta
