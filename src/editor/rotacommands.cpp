// How links are laid: "Right angles" and "Straight" in the page's pop-up
// menu (and the Edit menu, which takes its commands). With segments
// selected they set the style of those segments' chains, as one step;
// with none, the style of the chains drawn next.
#include "formdiagrama.h"

#include "idioma.h"

#include <QAction>
#include <QMenu>

namespace korvanta {

namespace {

struct ComandoRota {
    const char* nome;   // the action's object name
    const char* chave;  // the language key of its caption
    const char* dica;   // and of what it does
    Routing estilo;
};

constexpr ComandoRota ComandosRota[] = {
    {"AcRightAngles", "RightAngles", "RightAnglesHint", Routing::RightAngles},
    {"AcStraight", "Straight", "StraightHint", Routing::Straight},
};

}  // namespace

void TFormDiagrama::criaAcoesRota() {
    // Routing a chain keeps its bends on the page the view shows.
    Documento.setPageBounds([this] { return gridBounds(FnVista()); });
    pmEdit->addSeparator();
    for (const ComandoRota& c : ComandosRota) {
        QAction* acao = novaAcao(c.nome, c.chave);
        acao->setCheckable(true);
        const Routing estilo = c.estilo;
        connect(acao, &QAction::triggered, this, [this, estilo] { FnEscolheRota(estilo); });
        pmEdit->addAction(acao);
    }
    FnAtualizaRota();
}

void TFormDiagrama::FnEscolheRota(Routing Estilo) {
    if (!Documento.selection().links.empty()) {
        if (Documento.setRouting(Estilo)) FnEscrevePagina(false, true);
    } else {
        Documento.session().setNewChainRouting(Estilo);
    }
    FnAtualizaRota();
}

void TFormDiagrama::FnAtualizaRota() {
    // The selected chains' style, none when they differ; with no segment
    // selected, the style of the chains drawn next.
    const bool segmentos = Documento.hasPage() && !Documento.selection().links.empty();
    const std::optional<Routing> estilo =
        segmentos ? Documento.selectedRouting() : std::optional<Routing>(Sessao.newChainRouting());
    for (const ComandoRota& c : ComandosRota)
        if (QAction* acao = FnAcao(QString::fromLatin1(c.nome))) acao->setChecked(estilo == c.estilo);
}

void TFormDiagrama::FnAjustaIdiomaRota() {
    for (const ComandoRota& c : ComandosRota) {
        QAction* acao = FnAcao(QString::fromLatin1(c.nome));
        if (!acao) continue;
        acao->setText(FnReadLanguage(QString::fromLatin1(c.chave)));
        acao->setToolTip(acao->text() + QLatin1Char('\n') + FnReadLanguage(QString::fromLatin1(c.dica)));
    }
}

}  // namespace korvanta
