// The Edit menu and the page's pop-up menu: undo and redo through the
// history, and the clipboard. Every change of the project passes through
// FnRegistra, so "modified" is simply "the history is not at its clean point".
#include "formdiagrama.h"

#include "areacanvas.h"
#include "clipboard.h"
#include "idioma.h"
#include "paintbox.h"
#include "qpaintercanvas.h"
#include "renderer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

namespace korvanta {

void TFormDiagrama::criaAcoesEdicao() {
    AcUndo = novaAcao("AcUndo", "Undo");
    AcRedo = novaAcao("AcRedo", "Redo");
    AcCut = novaAcao("AcCut", "Cut");
    AcCopy = novaAcao("AcCopy", "Copy");
    AcPaste = novaAcao("AcPaste", "Paste");
    AcDuplicate = novaAcao("AcDuplicate", "Duplicate");
    AcDelete = novaAcao("AcDelete", "Delete");
    AcUndo->setShortcut(QKeySequence::Undo);
    AcRedo->setShortcut(QKeySequence::Redo);
    AcCut->setShortcut(QKeySequence::Cut);
    AcCopy->setShortcut(QKeySequence::Copy);
    AcPaste->setShortcut(QKeySequence::Paste);
    AcDelete->setShortcut(QKeySequence::Delete);
    connect(AcUndo, &QAction::triggered, this, [this] { AcUndoExecute(); });
    connect(AcRedo, &QAction::triggered, this, [this] { AcRedoExecute(); });
    connect(AcCut, &QAction::triggered, this, [this] { AcCutExecute(); });
    connect(AcCopy, &QAction::triggered, this, [this] { AcCopyExecute(); });
    connect(AcPaste, &QAction::triggered, this, [this] { AcPasteExecute(); });
    connect(AcDuplicate, &QAction::triggered, this, [this] { AcDuplicateExecute(); });
    connect(AcDelete, &QAction::triggered, this, [this] { AcDeleteExecute(); });
    for (QAction* a : {AcUndo, AcRedo, AcCut, AcCopy, AcPaste, AcDuplicate, AcDelete}) pmEdit->addAction(a);
    pmEdit->insertSeparator(AcCut);
    pmEdit->insertSeparator(AcDelete);
    // The menu's position serves only a Paste chosen from it.
    connect(pmEdit, &QMenu::aboutToHide, this, [this] {
        QMetaObject::invokeMethod(this, [this] { ponteiro_.reset(); }, Qt::QueuedConnection);
    });
}

void TFormDiagrama::FnCreateMenuEdit(QMenu* MenuItem) {
    // The shortcuts act wherever the main window has the focus; the key
    // handler gives Delete the same path as the menu.
    MenuItem->addActions(pmEdit->actions());
}

// Paste from the pop-up menu puts the symbol where the menu was opened.
void TFormDiagrama::evPaintBoxContextMenu(const QPoint& posicao) {
    if (!PaintBox_Diagrama) return;
    ponteiro_ = posicao;
    pmEdit->popup(PaintBox_Diagrama->mapToGlobal(posicao));
}

// --- History -------------------------------------------------------------

bool TFormDiagrama::FnRegistra(const char* passo, const TProjeto& antes) {
    if (Sessao.busy()) Sessao.rebase(ProjectChange::between(antes, Projeto));
    const bool mudou = Historico.record(passo, antes, Projeto);
    FnAposEdicao();
    return mudou;
}

bool TFormDiagrama::FnAlterado() const { return !Historico.isClean() || Sessao.pending(); }

void TFormDiagrama::FnAposEdicao() {
    if (Historico.revision() != revisaoVista_) FnAtualizaModificado();
}

void TFormDiagrama::FnAtualizaModificado() {
    revisaoVista_ = Historico.revision();
    const bool alterado = FnAlterado();
    // Saved, or undone back to the save: there is nothing to recover.
    if (Historico.isClean()) FnDescartaRecuperacao();
    // A project without a file can always be saved.
    AcSaveFile->setEnabled(alterado || !BDArquivo);
    if (PaintBox_Diagrama) PaintBox_Diagrama->window()->setWindowModified(alterado);
    const auto texto = [](const char* comando, const std::string& passo) {
        QString t = FnReadLanguage(QString::fromLatin1(comando));
        if (!passo.empty()) t += QLatin1Char(' ') + FnReadLanguage(QString::fromStdString(passo));
        return t;
    };
    AcUndo->setText(texto("Undo", Historico.undoText()));
    AcRedo->setText(texto("Redo", Historico.redoText()));
    AcUndo->setEnabled(Historico.canUndo() || Sessao.busy());
    AcRedo->setEnabled(Historico.canRedo());
}

void TFormDiagrama::FnAposMudancaProjeto() {
    Sessao.checkSelection();
    FnSincronizaFerramenta();
    FnRegraFolha();
    FnAtualizaStPage();
    FnAtualizaStLineSize();
    FnAposEdicao();
    FnEscrevePagina(true, false);
}

void TFormDiagrama::AcUndoExecute() {
    // What is carried or drawn is finished first, so it is the step undone.
    Sessao.settle();
    Historico.undo(Projeto);
    FnAposMudancaProjeto();
}

void TFormDiagrama::AcRedoExecute() {
    Sessao.settle();
    Historico.redo(Projeto);
    FnAposMudancaProjeto();
}

// --- Clipboard -----------------------------------------------------------

std::optional<std::size_t> TFormDiagrama::selecionado() const {
    const TDadoObjeto& s = Estado.ObjetoEdicao;
    if (!s.Ativo || s.Sequencia < 0 || static_cast<std::size_t>(s.Sequencia) >= Projeto.DadoObjeto.size())
        return std::nullopt;
    const auto k = static_cast<std::size_t>(s.Sequencia);
    if (!Projeto.DadoObjeto[k].Ativo) return std::nullopt;
    return k;
}

// The symbol goes in the program's own form and, for other programs, as a
// picture of it at the current zoom.
void TFormDiagrama::poeNaAreaDeTransferencia(const TDadoObjeto& objeto) {
    auto* dados = new QMimeData;
    const std::string texto = writeSymbols({objeto});
    dados->setData(QString::fromLatin1(SymbolsMimeType), QByteArray(texto.data(), static_cast<qsizetype>(texto.size())));
    if (FnPaginaValida()) {
        const TDadoPagina& pagina = FnPagina();
        TDadoObjeto o = objeto;
        o.Pagina = static_cast<std::int16_t>(FnPaginaAtual());
        QImage medida(1, 1, QImage::Format_RGB32);
        medida.setDotsPerMeterX(3780);
        medida.setDotsPerMeterY(3780);
        QRect area;
        {
            QPainter pintor(&medida);
            QPainterCanvas tela(pintor);
            tela.SetFont(QString::fromStdString(pagina.FontName), TEscala::Tela(Estado.iZoom).pontos(pagina.FontSize));
            TAreaCanvas medidor(tela);
            FnDesenhaObjeto(o, medidor, Estado.sMargemHorizontal, Estado.sMargemVertical, Estado.sZoom,
                            pagina.PagGrade, false, o.Pagina, pagina.TamanhoLinha);
            area = medidor.area();
        }
        if (!area.isEmpty()) {
            QImage imagem = FnNovaImagemPagina(area.size());
            QPainter pintor(&imagem);
            pintor.translate(-area.topLeft());
            QPainterCanvas tela(pintor);
            tela.SetFont(QString::fromStdString(pagina.FontName), TEscala::Tela(Estado.iZoom).pontos(pagina.FontSize));
            FnDesenhaObjeto(o, tela, Estado.sMargemHorizontal, Estado.sMargemVertical, Estado.sZoom,
                            pagina.PagGrade, false, o.Pagina, pagina.TamanhoLinha);
            pintor.end();
            dados->setImageData(imagem);
        }
    }
    QApplication::clipboard()->setMimeData(dados);
}

void TFormDiagrama::colaObjetos(const std::vector<TDadoObjeto>& objetos, bool noPonteiro, const char* passo) {
    if (!FnPaginaValida() || objetos.empty()) return;
    Sessao.settle();
    std::optional<GridPoint> em;
    if (noPonteiro && ponteiro_) em = gridPoint(FnVista(), ponteiro_->x(), ponteiro_->y());
    const TProjeto antes = Projeto;
    const std::size_t k = pasteSymbols(Projeto, objetos, static_cast<std::int16_t>(FnPaginaAtual()), em);
    FnRegistra(passo, antes);
    Estado.ObjetoEdicao = Projeto.DadoObjeto[k];
    Estado.ObjetoEdicao.Sequencia = static_cast<std::int16_t>(k);
    Estado.ObjetoEdicao.Ativo = true;
    FnSincronizaFerramenta();
    FnEscrevePagina(true, false);
}

void TFormDiagrama::AcCopyExecute() {
    if (const auto k = selecionado()) poeNaAreaDeTransferencia(Projeto.DadoObjeto[*k]);
}

void TFormDiagrama::AcCutExecute() {
    const auto k = selecionado();
    if (!k) return;
    Sessao.settle();
    poeNaAreaDeTransferencia(Projeto.DadoObjeto[*k]);
    const TProjeto antes = Projeto;
    Projeto.DadoObjeto[*k].Ativo = false;
    Estado.ObjetoEdicao.Ativo = false;
    FnRegistra("CutItems", antes);
    FnSincronizaFerramenta();
    FnEscrevePagina(true, false);
}

void TFormDiagrama::AcPasteExecute() {
    const QMimeData* dados = QApplication::clipboard()->mimeData();
    if (!dados || !dados->hasFormat(QString::fromLatin1(SymbolsMimeType))) return;
    const QByteArray bytes = dados->data(QString::fromLatin1(SymbolsMimeType));
    const auto objetos = readSymbols(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!objetos) return;
    // At the pointer when it is over the page (or where the pop-up menu
    // opened); otherwise one grid step away from where the symbol was.
    if (!ponteiro_ && PaintBox_Diagrama) {
        const QPoint p = PaintBox_Diagrama->mapFromGlobal(QCursor::pos());
        if (PaintBox_Diagrama->isVisible() && PaintBox_Diagrama->rect().contains(p)) ponteiro_ = p;
    }
    colaObjetos(*objetos, true, "PasteItems");
    ponteiro_.reset();
}

void TFormDiagrama::AcDuplicateExecute() {
    if (const auto k = selecionado()) colaObjetos({Projeto.DadoObjeto[*k]}, false, "DuplicateItems");
}

// Delete removes what the pointer carries; with nothing carried, the
// selected symbol.
void TFormDiagrama::AcDeleteExecute() {
    if (Sessao.busy()) {
        Sessao.deleteCarried();
    } else if (const auto k = selecionado()) {
        const TProjeto antes = Projeto;
        Projeto.DadoObjeto[*k].Ativo = false;
        Estado.ObjetoEdicao.Ativo = false;
        Sessao.escape();
        FnRegistra("DeleteItems", antes);
    } else {
        Sessao.escape();
    }
    FnSincronizaFerramenta();
    FnAposEdicao();
    FnEscrevePagina(true, false);
}

}  // namespace korvanta
