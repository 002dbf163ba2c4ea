// File > Export… and Print Preview: the export dialog and its progress, and
// Qt's preview of the printed pages.
#include "formdiagrama.h"
#include "perguntas.h"

#include "dialogoexporta.h"
#include "exporta.h"
#include "idioma.h"
#include "paintbox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace korvanta {

void TFormDiagrama::AcExportExecute() {
    if (Projeto.DadoDocumento.empty()) return;
    // Comes before the selection is read, so the lists below hold the selection as this call
    // leaves it.
    FnTerminaEdicaoEmCurso();
    const Selection& s = Documento.selection();
    // The dialog takes its own copies of the selected items, moved in below, and so does not
    // depend on the document's selection while it is open.
    std::vector<std::uint32_t> objetos(s.objetos.begin(), s.objetos.end()), links(s.links.begin(), s.links.end());
    // A project with no file yet is offered the name "drawing" in the home directory.
    const QString nome = Arquivo.path().empty()
                             ? QDir::home().filePath(QStringLiteral("drawing"))
                             : QString::fromStdString(Arquivo.path());
    TDialogoExporta dialogo(Projeto, FnPaginaAtual(), std::move(objetos), std::move(links), nome, FnJanela());
    if (dialogo.exec() != QDialog::Accepted) return;
    const TPedidoExporta pedido = dialogo.pedido();
    const QString caminho = dialogo.caminho();
    QStringList existentes;
    // One request can write several files, so each name is checked and a single question lists
    // those that exist. Declining abandons the whole export; the dialog does not come back.
    for (const QString& n : FnArquivosExporta(caminho, pedido))
        if (QFileInfo::exists(n)) existentes << QDir::toNativeSeparators(n);
    if (!existentes.isEmpty() &&
        !FnPerguntaSimNao(FnJanela(), FnReadLanguage(QStringLiteral("Export")) + ':',
                          existentes.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
                              FnReadLanguage(QStringLiteral("DoYouWantToOverwriteFile?")),
                          false, false))
        return;
    FnExportaComProgresso(pedido, caminho);
}

// Returns true only when FnExporta reports success; a cancelled export and a failed one both give
// false, but only the failure shows a message.
bool TFormDiagrama::FnExportaComProgresso(const TPedidoExporta& Pedido, const QString& Caminho) {
    const int total = static_cast<int>(Pedido.paginas.size());
    QProgressDialog progresso(FnReadLanguage(QStringLiteral("Exporting")), FnReadLanguage(QStringLiteral("Cancel")), 0,
                              total, FnJanela());
    progresso.setWindowTitle(FnReadLanguage(QStringLiteral("Export")));
    progresso.setWindowModality(Qt::WindowModal);
    // Exports expected to finish within half a second do not flash a progress window.
    progresso.setMinimumDuration(500);
    QString motivo;
    bool cancelado = false;
    // FnExporta reports its progress through the callback, whose false result asks it to stop. The
    // cancelado flag remembers that the user asked for this, which the false result alone would
    // not tell.
    const bool ok = FnExporta(Projeto, Pedido, Caminho, &motivo, [&](int feitas, int) {
        progresso.setValue(feitas);
        // The window answers between pages, and Cancel is seen there.
        QApplication::processEvents();
        cancelado = progresso.wasCanceled();
        return !cancelado;
    });
    // Closes the progress window before a failure message can appear over the same parent.
    progresso.reset();
    if (!ok && !cancelado) FnAvisoSaida(Caminho, motivo);
    return ok;
}

void TFormDiagrama::AcPrintPreviewExecute() {
    if (Projeto.DadoDocumento.empty()) return;
    FnTerminaEdicaoEmCurso();
    // Index 0 is valid because an empty project has already returned. The count is captured by
    // value and used for each painting of the preview.
    const int paginas = Projeto.DadoDocumento[0].Paginas;
    QPrinter printer(QPrinter::HighResolution);
    // The paper is set before the preview receives the printer, so the first layout already uses
    // it.
    FnPapelDaFolha(printer, Projeto, 0);
    QPrintPreviewDialog previa(&printer, FnJanela());
    previa.setObjectName(QStringLiteral("PrintPreview"));
    previa.setWindowTitle(FnReadLanguage(QStringLiteral("PrintPreview")));
    // Qt emits this signal when the preview opens and again when its printer settings change, so
    // the paper check and the drawing are repeated for the settings then in force.
    connect(&previa, &QPrintPreviewDialog::paintRequested, this, [this, paginas](QPrinter* p) {
        FnAvisaPapel(*p, 1, paginas);
        FnImprime(*p, Projeto, 1, paginas);
    });
    previa.exec();
}

// Only informs: one message names the missing papers, separated by commas, and the caller goes on
// to print either way. With nothing missing it stays silent.
void TFormDiagrama::FnAvisaPapel(const QPrinter& Printer, int De, int Ate) {
    const QStringList faltam = FnPapeisEmFalta(Printer, Projeto, De, Ate);
    if (faltam.isEmpty()) return;
    QMessageBox::information(FnJanela(), FnReadLanguage(QStringLiteral("Print")),
                             FnReadLanguage(QStringLiteral("PaperScaledToFit")).arg(faltam.join(QStringLiteral(", "))));
}

}  // namespace korvanta
