// The Edit menu and the page's pop-up menu: undo and redo through the
// document, and the clipboard; and what follows the document's notices.
// Every change of the project is a step of the document's history, so
// "modified" is simply "the history is not at its clean point".
#include "formdiagrama.h"

#include "areacanvas.h"
#include "clipboard.h"
#include "colorbutton.h"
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
#include <QSignalBlocker>

#include <tuple>
#include <utility>
#include <vector>

namespace korvanta {

void TFormDiagrama::criaAcoesEdicao() {
    AcUndo = novaAcao("AcUndo", "Undo");
    AcRedo = novaAcao("AcRedo", "Redo");
    AcCut = novaAcao("AcCut", "Cut");
    AcCopy = novaAcao("AcCopy", "Copy");
    AcPaste = novaAcao("AcPaste", "Paste");
    AcDuplicate = novaAcao("AcDuplicate", "Duplicate");
    AcDelete = novaAcao("AcDelete", "Delete");
    AcSelectAll = novaAcao("AcSelectAll", "SelectAll");
    AcUndo->setShortcut(QKeySequence::Undo);
    // Both usual redo keys, whatever the desktop's own choice is.
    QList<QKeySequence> refazer = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!refazer.contains(k)) refazer.append(k);
    AcRedo->setShortcuts(refazer);
    AcCut->setShortcut(QKeySequence::Cut);
    AcCopy->setShortcut(QKeySequence::Copy);
    AcPaste->setShortcut(QKeySequence::Paste);
    // Ctrl+D, as most drawing programs duplicate.
    AcDuplicate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    AcDelete->setShortcut(QKeySequence::Delete);
    AcSelectAll->setShortcut(QKeySequence::SelectAll);
    connect(AcUndo, &QAction::triggered, this, [this] { AcUndoExecute(); });
    connect(AcRedo, &QAction::triggered, this, [this] { AcRedoExecute(); });
    connect(AcCut, &QAction::triggered, this, [this] { AcCutExecute(); });
    connect(AcCopy, &QAction::triggered, this, [this] { AcCopyExecute(); });
    connect(AcPaste, &QAction::triggered, this, [this] { AcPasteExecute(); });
    connect(AcDuplicate, &QAction::triggered, this, [this] { AcDuplicateExecute(); });
    connect(AcDelete, &QAction::triggered, this, [this] { AcDeleteExecute(); });
    connect(AcSelectAll, &QAction::triggered, this, [this] { AcSelectAllExecute(); });
    for (QAction* a : {AcUndo, AcRedo, AcCut, AcCopy, AcPaste, AcDuplicate, AcDelete, AcSelectAll})
        pmEdit->addAction(a);
    pmEdit->insertSeparator(AcCut);
    pmEdit->insertSeparator(AcDelete);
    pmEdit->insertSeparator(AcSelectAll);
    criaAcoesArranjo();
    criaAcoesRota();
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

bool TFormDiagrama::FnAlterado() const { return Documento.modified(); }

// What follows the project: every document notice passes here, so no edit
// refreshes the widgets itself.
void TFormDiagrama::evDocumento(const DocumentNotice& aviso) {
    // A caption being typed belongs to the project it was opened on.
    if (aviso.replaced) FnFechaLegendaNaPagina(false);
    if (aviso.tool) FnSincronizaFerramenta();
    if (aviso.pages || aviso.replaced) {
        FnRegraFolha();
        FnAtualizaIconeOrientacao();
        FnAtualizaStPage();
        FnAtualizaStLineSize();
    }
    if (aviso.history || aviso.replaced) FnAtualizaModificado();
    if (aviso.records || aviso.pages) FnEscrevePagina(true, false);
    if (aviso.records || aviso.pages || aviso.selection) FnAtualizaSobreposicao();
    if (aviso.records || aviso.selection || aviso.replaced) {
        FnAtualizaArranjo();
        FnAtualizaRota();
    }
}

void TFormDiagrama::FnAtualizaModificado() {
    const bool alterado = FnAlterado();
    // Saved, or undone back to the save: there is nothing to recover.
    if (Historico.isClean()) FnDescartaRecuperacao();
    // A project without a file can always be saved.
    if (AcSaveFile) AcSaveFile->setEnabled(alterado || !Arquivo.database());
    if (PaintBox_Diagrama) PaintBox_Diagrama->window()->setWindowModified(alterado);
    FnAtualizaTitulo();
    if (!AcUndo) return;
    // Each language places the step's name in its own pattern; a command
    // starts with a capital even when the name comes first.
    const auto texto = [](const char* comando, const char* padrao, const std::string& passo) {
        if (passo.empty()) return FnReadLanguage(QString::fromLatin1(comando));
        QString t = FnReadLanguage(QString::fromLatin1(padrao)).arg(FnReadLanguage(QString::fromStdString(passo)));
        if (!t.isEmpty()) t[0] = t[0].toUpper();
        return t;
    };
    AcUndo->setText(texto("Undo", "UndoStep", Historico.undoText()));
    AcRedo->setText(texto("Redo", "RedoStep", Historico.redoText()));
    AcUndo->setEnabled(Historico.canUndo() || Sessao.busy());
    AcRedo->setEnabled(Historico.canRedo());
}

void TFormDiagrama::AcUndoExecute() { passoHistorico(true); }

void TFormDiagrama::AcRedoExecute() { passoHistorico(false); }

void TFormDiagrama::passoHistorico(bool desfazer) {
    const auto antes = desfazer ? Documento.undo() : Documento.redo();
    // A size or colour the property bar set on a symbol goes back and forth
    // with the symbol, so the bar shows it again.
    for (const auto& [i, a] : antes) {
        const TDadoObjeto& o = Projeto.DadoObjeto[i];
        if (o.Tamanho != a.Tamanho) {
            iSymbolSize = o.Tamanho;
            Documento.setTemplateSize(o.Tamanho);
            FnAtualizaStSymbolSize();
        }
        const std::tuple<TColorButton*, TColor, TColor> cores[] = {{cbFillColor, a.FillColor, o.FillColor},
                                                                   {cbLineColor, a.LineColor, o.LineColor}};
        for (const auto& [botao, era, cor] : cores) {
            if (!botao || era == cor) continue;
            const QSignalBlocker calado(botao);  // showing the colour is no new change
            botao->SetButtonColor(FnCorQt(cor));
        }
    }
}

// --- Clipboard -----------------------------------------------------------

// The items go in the program's own form and, for other programs, as a
// picture of them at the current zoom.
void TFormDiagrama::poeNaAreaDeTransferencia(const ItemSet& itens) {
    auto* dados = new QMimeData;
    const std::string texto = writeItems(itens);
    dados->setData(QString::fromLatin1(SymbolsMimeType), QByteArray(texto.data(), static_cast<qsizetype>(texto.size())));
    if (FnPaginaValida()) {
        const TDadoPagina& pagina = FnPagina();
        const auto atual = static_cast<std::int16_t>(FnPaginaAtual());
        const auto desenha = [&](Canvas& tela) {
            for (TDadoObjeto o : itens.objetos) {
                o.Pagina = atual;
                FnDesenhaObjeto(o, tela, Vista->geometry().sMargemHorizontal, Vista->geometry().sMargemVertical, Vista->geometry().sZoom,
                                pagina.PagGrade, false, atual, pagina.TamanhoLinha);
            }
            for (TDadoLink l : itens.links) {
                l.Pagina = atual;
                FnDesenhaLink(l, tela, Vista->geometry().sMargemHorizontal, Vista->geometry().sMargemVertical, Vista->geometry().sZoom,
                              pagina.PagGrade, false, atual, pagina.TamanhoLinha);
            }
        };
        QImage medida = FnNovaImagem96(QSize(1, 1), QImage::Format_RGB32);
        QRect area;
        {
            QPainter pintor(&medida);
            QPainterCanvas tela(pintor);
            tela.SetFont(QString::fromStdString(pagina.FontName), TEscala::Tela(Vista->geometry().iZoom).pontos(pagina.FontSize));
            TAreaCanvas medidor(tela);
            desenha(medidor);
            area = medidor.area();
        }
        if (!area.isEmpty()) {
            QImage imagem = FnNovaImagemPagina(area.size());
            QPainter pintor(&imagem);
            pintor.translate(-area.topLeft());
            QPainterCanvas tela(pintor);
            tela.SetFont(QString::fromStdString(pagina.FontName), TEscala::Tela(Vista->geometry().iZoom).pontos(pagina.FontSize));
            desenha(tela);
            pintor.end();
            dados->setImageData(imagem);
        }
    }
    QApplication::clipboard()->setMimeData(dados);
}

void TFormDiagrama::colaObjetos(const ItemSet& itens, bool noPonteiro, const char* passo) {
    std::optional<GridPoint> em;
    if (noPonteiro && ponteiro_) em = gridPoint(FnVista(), ponteiro_->x(), ponteiro_->y());
    Documento.paste(itens, em, gridBounds(FnVista()), passo);
}

void TFormDiagrama::AcCopyExecute() {
    const ItemSet itens = copyItems(Projeto, Documento.selection());
    if (!itens.empty()) poeNaAreaDeTransferencia(itens);
}

void TFormDiagrama::AcCutExecute() {
    const ProjectDocument::Batch lote(Documento);
    Documento.settle();
    const ItemSet itens = copyItems(Projeto, Documento.selection());
    if (itens.empty()) return;
    poeNaAreaDeTransferencia(itens);
    Documento.deleteItems("CutItems");
}

void TFormDiagrama::AcPasteExecute() {
    const QMimeData* dados = QApplication::clipboard()->mimeData();
    if (!dados || !dados->hasFormat(QString::fromLatin1(SymbolsMimeType))) return;
    const QByteArray bytes = dados->data(QString::fromLatin1(SymbolsMimeType));
    const auto itens = readItems(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!itens) return;
    // At the pointer when it is over the page (or where the pop-up menu
    // opened); otherwise one grid step away from where the items were.
    if (!ponteiro_ && PaintBox_Diagrama) {
        const QPoint p = PaintBox_Diagrama->mapFromGlobal(QCursor::pos());
        if (PaintBox_Diagrama->isVisible() && PaintBox_Diagrama->rect().contains(p)) ponteiro_ = p;
    }
    colaObjetos(*itens, true, "PasteItems");
    ponteiro_.reset();
}

void TFormDiagrama::AcDuplicateExecute() {
    const ProjectDocument::Batch lote(Documento);
    Documento.settle();
    const ItemSet itens = copyItems(Projeto, Documento.selection());
    if (!itens.empty()) colaObjetos(itens, false, "DuplicateItems");
}

// Delete removes what the pointer carries; with nothing carried, the
// selection.
void TFormDiagrama::AcDeleteExecute() {
    Documento.deleteItems();
    FnEscrevePagina(false, true);
}

void TFormDiagrama::AcSelectAllExecute() {
    if (!FnPaginaValida()) return;
    Documento.selectAll();
    FnEscrevePagina(false, true);
}

}  // namespace korvanta
