// The Arrange submenu of the Edit menu and of the page's pop-up menu: align,
// distribute, bring to front and send to back, on the selected symbols
// through the document.
#include "formdiagrama.h"

#include "idioma.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <cstddef>
#include <functional>

namespace korvanta {

namespace {

struct ComandoArranjo {
    const char* nome;   // the action's object name
    const char* chave;  // the language key of its caption
    std::size_t minimo;  // the selected symbols it needs
    std::function<bool(ProjectDocument&)> executa;
};

constexpr std::size_t NumeroComandos = 10;

const ComandoArranjo& comando(std::size_t i) {
    static const ComandoArranjo comandos[NumeroComandos] = {
        {"AcAlignLeft", "AlignLeft", 2, [](ProjectDocument& d) { return d.align(Alignment::Left); }},
        {"AcAlignCentre", "AlignCentre", 2, [](ProjectDocument& d) { return d.align(Alignment::Centre); }},
        {"AcAlignRight", "AlignRight", 2, [](ProjectDocument& d) { return d.align(Alignment::Right); }},
        {"AcAlignTop", "AlignTop", 2, [](ProjectDocument& d) { return d.align(Alignment::Top); }},
        {"AcAlignMiddle", "AlignMiddle", 2, [](ProjectDocument& d) { return d.align(Alignment::Middle); }},
        {"AcAlignBottom", "AlignBottom", 2, [](ProjectDocument& d) { return d.align(Alignment::Bottom); }},
        {"AcDistributeHorizontally", "DistributeHorizontally", 3,
         [](ProjectDocument& d) { return d.distribute(Axis::Horizontal); }},
        {"AcDistributeVertically", "DistributeVertically", 3,
         [](ProjectDocument& d) { return d.distribute(Axis::Vertical); }},
        {"AcBringToFront", "BringToFront", 1, [](ProjectDocument& d) { return d.bringToFront(); }},
        {"AcSendToBack", "SendToBack", 1, [](ProjectDocument& d) { return d.sendToBack(); }},
    };
    return comandos[i];
}

}  // namespace

void TFormDiagrama::criaAcoesArranjo() {
    mnArrange = new QMenu(QStringLiteral("Arrange"), this);
    mnArrange->setObjectName(QStringLiteral("mnArrange"));
    mnArrange->menuAction()->setObjectName(QStringLiteral("mnArrange"));
    for (std::size_t i = 0; i < NumeroComandos; ++i) {
        const ComandoArranjo& c = comando(i);
        QAction* acao = novaAcao(c.nome, c.chave);
        connect(acao, &QAction::triggered, this, [this, i] {
            if (comando(i).executa(Documento)) FnEscrevePagina(false, true);
        });
        mnArrange->addAction(acao);
        // Alignments, spacing, then the drawing order.
        if (i == 5 || i == 7) mnArrange->addSeparator();
    }
    // The keys of common drawing programs.
    FnAcao(QStringLiteral("AcBringToFront"))->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight));
    FnAcao(QStringLiteral("AcSendToBack"))->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft));
    pmEdit->addSeparator();
    pmEdit->addMenu(mnArrange);
    FnAtualizaArranjo();
}

void TFormDiagrama::FnAtualizaArranjo() {
    if (!mnArrange) return;
    const std::size_t simbolos = Documento.hasPage() ? Documento.selection().objetos.size() : 0;
    for (std::size_t i = 0; i < NumeroComandos; ++i)
        if (QAction* acao = FnAcao(QString::fromLatin1(comando(i).nome)))
            acao->setEnabled(simbolos >= comando(i).minimo);
}

void TFormDiagrama::FnAjustaIdiomaArranjo() {
    if (!mnArrange) return;
    mnArrange->setTitle(FnReadLanguage(QStringLiteral("Arrange")));
    for (std::size_t i = 0; i < NumeroComandos; ++i) {
        QAction* acao = FnAcao(QString::fromLatin1(comando(i).nome));
        if (!acao) continue;
        acao->setText(FnReadLanguage(QString::fromLatin1(comando(i).chave)));
        // A command with a shortcut names it, as the File menu's do.
        const QString atalho = acao->shortcut().toString(QKeySequence::NativeText);
        acao->setToolTip(atalho.isEmpty() ? acao->text() : acao->text() + QStringLiteral(" (") + atalho + QLatin1Char(')'));
    }
}

}  // namespace korvanta
