// File commands of the editor: new, open, save and print projects and
// export the page.
#include "formdiagrama.h"
#include "perguntas.h"

#include "arquivo.h"
#include "bancodados.h"
#include "dates.h"
#include "exporta.h"
#include "limites.h"
#include "greyedmenu.h"
#include "idioma.h"
#include "paintbox.h"
#include "saida.h"
#include "settings.h"
#include "statusbar.h"
#include "trava.h"

#include <QAction>
#include <QFileDialog>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

namespace korvanta {

namespace {

const QString kKvt = QStringLiteral(".kvt");
const QString kBmp = QStringLiteral(".bmp");
const QString kPdf = QStringLiteral(".pdf");

QString filtroProjeto() { return FnReadLanguage(QStringLiteral("ProjectFiles")) + QStringLiteral(" (*.kvt)"); }

QStringList filtrosSalvar() {
    return {FnReadLanguage(QStringLiteral("KorvantaFiles")) + QStringLiteral(" (*.kvt)"),
            FnReadLanguage(QStringLiteral("BitmapFiles")) + QStringLiteral(" (*.bmp)"),
            FnReadLanguage(QStringLiteral("PDFFiles")) + QStringLiteral(" (*.pdf)")};
}

}  // namespace

static void aviso(QWidget* janela, const char* chave) {
    QMessageBox::warning(janela, QStringLiteral("Korvanta"), FnReadLanguage(QString::fromLatin1(chave)) + '.');
}

void TFormDiagrama::AcMenuNewExecute() {
    // The page, the bar and the title follow the new project once, at the end.
    const ProjectDocument::Batch lote(Documento);
    FnLiberaArquivo();
    Documento.newProject(FnNow(), FnFormatoDataEscolhido(), FnTamanhoPapelEscolhido(), fdTitulo, FontDialog1);
    Vista->geometry().iZoom = LimiteZoom.Padrao;
    Vista->geometry().sZoom = PixelsPorMilimetro;
    iSymbolSize = LimiteSimbolo.Padrao;
    AcPointer->setChecked(true);
    FnAtualizaStZoom();
    FnAtualizaStSymbolSize();
    // The new project is shown from the top-left corner of its page, not
    // where the last one was scrolled to.
    Vista->scrollHome();
    if (StatusBar) StatusBar->SetSimpleText(QString());
}

void TFormDiagrama::AcMenuNewClick() {
    // The settings window stays on top; it goes first so the question is seen.
    close();
    if (FnConfirmaDescarte()) AcMenuNewExecute();
}

bool TFormDiagrama::FnConfirmaDescarte() {
    if (!FnAlterado()) return true;
    QMessageBox caixa(QMessageBox::Question, FnReadLanguage(QStringLiteral("Korvanta")),
                      FnReadLanguage(QStringLiteral("DoYouWantToSaveTheChanges?")), QMessageBox::NoButton,
                      FnJanela());
    QPushButton* salvar = caixa.addButton(FnReadLanguage(QStringLiteral("Save")), QMessageBox::AcceptRole);
    QPushButton* descartar = caixa.addButton(FnReadLanguage(QStringLiteral("Discard")), QMessageBox::DestructiveRole);
    QPushButton* cancelar = caixa.addButton(FnReadLanguage(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    caixa.setDefaultButton(salvar);
    caixa.setEscapeButton(cancelar);
    caixa.exec();
    if (caixa.clickedButton() == descartar) return true;
    if (caixa.clickedButton() == salvar) return FnSalvaProjeto();
    return false;
}

void TFormDiagrama::AcMenuOpenExecute() {
    close();
    if (!FnConfirmaDescarte()) return;
    const QString nome = QFileDialog::getOpenFileName(FnJanela(), FnReadLanguage(QStringLiteral("Open")),
                                                      Arquivo.folder(), filtroProjeto());
    if (!nome.isEmpty()) FnOpenFile(nome);
}

// Why a file cannot be opened as a project, in the user's language; empty
// when it reads as one (`lido` then holds the project, `bd` its database).
static QString motivoFalha(const QString& Arquivo, TProjeto& lido, std::unique_ptr<TBancoDados>& bd) {
    const QFileInfo info(Arquivo);
    // A project's name ends in ".kvt": any other file that is there is not
    // opened, and is not said to be missing.
    if (info.exists() && !info.isDir() && !Arquivo.endsWith(kKvt))
        return FnReadLanguage(QStringLiteral("AProjectNameEndsInKvt"));
    const TResultadoLeitura r = FnAbreProjeto(Arquivo.toStdString(), lido, &bd);
    switch (r.estado) {
    case TLeitura::Lido: return {};
    case TLeitura::NaoEncontrado: return FnReadLanguage(QStringLiteral("FileNotFound"));
    case TLeitura::Pasta: return FnReadLanguage(QStringLiteral("ItIsAFolderNotAFile"));
    case TLeitura::NaoRegular: return FnReadLanguage(QStringLiteral("ItIsNotARegularFile"));
    case TLeitura::Ilegivel: return FnReadLanguage(QStringLiteral("TheFileCannotBeRead"));
    case TLeitura::Vazio: return FnReadLanguage(QStringLiteral("TheFileIsEmpty"));
    case TLeitura::NaoEProjeto: return FnReadLanguage(QStringLiteral("FileIsNotAProject"));
    case TLeitura::Ocupado: return FnReadLanguage(QStringLiteral("TheFileIsBusy"));
    case TLeitura::Danificado:
        return FnReadLanguage(QStringLiteral("TheFileIsDamaged")) +
               (r.detalhe.empty() ? QString() : QStringLiteral(":\n") + QString::fromStdString(r.detalhe));
    }
    return FnReadLanguage(QStringLiteral("FileIsNotAProject"));
}

bool TFormDiagrama::FnOpenFile(const QString& Arquivo) {
    if (Arquivo.isEmpty()) return false;
    // Read first: a file that holds no project leaves the open project, its
    // file and its unsaved changes as they were.
    TProjeto lido;
    std::unique_ptr<TBancoDados> bd;
    if (const QString motivo = motivoFalha(Arquivo, lido, bd); !motivo.isEmpty()) {
        QMessageBox::warning(FnJanela(), FnReadLanguage(QStringLiteral("Korvanta")),
                             FnReadLanguage(QStringLiteral("TheFileCouldNotBeOpened")) + QStringLiteral(":\n") +
                                 QDir::toNativeSeparators(Arquivo) + QLatin1Char('\n') + motivo + QLatin1Char('.'));
        return false;
    }
    std::shared_ptr<TravaProjeto> trava;
    if (!travaParaAbrir(Arquivo, trava)) return false;
    // The new project and the one read take the page's place once, as one notice.
    const ProjectDocument::Batch lote(Documento);
    AcMenuNewExecute();
    Documento.replace(std::move(lido));
    // Without the lock (another editor has the file, or it cannot be
    // written) the project is saved only under another name.
    const bool somenteLeitura = !trava;
    this->Arquivo.attach(Arquivo.toStdString(), std::move(bd), std::move(trava), somenteLeitura);
    const TDadoPagina& pagina = FnPagina();
    FontDialog1.Tamanho = pagina.FontSize;
    FontDialog1.Nome = pagina.FontName;
    FontDialog1.Cor = pagina.FontColor;
    FontDialog1.Estilos = pagina.FontStyles;
    FnAtualizaModificado();
    if (StatusBar) StatusBar->SetSimpleText(Arquivo);
    FnLembraRecente(Arquivo);
    return true;
}

bool TFormDiagrama::travaParaAbrir(const QString& Arquivo, std::shared_ptr<TravaProjeto>& trava) {
    // Reopening the file this editor holds is no clash with another editor;
    // the editor keeps its lock when the user then cancels.
    std::shared_ptr<TravaProjeto> propria = this->Arquivo.takeOwnLock(Arquivo);
    const auto fica = [&] {
        this->Arquivo.keepLock(std::move(propria));
        return false;
    };
    trava.reset();
    const QFileInfo info(Arquivo);
    // A file that cannot be written opens read-only, as its user expects.
    if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable()) return true;
    auto nova = std::make_shared<TravaProjeto>(Arquivo);
    TravaProjeto::Estado estado = nova->toma();
    if (estado == TravaProjeto::Estado::Ocupada || estado == TravaProjeto::Estado::Duvidosa) {
        const bool duvidosa = estado == TravaProjeto::Estado::Duvidosa;
        QString texto = FnReadLanguage(QStringLiteral("ThisProjectIsOpenInAnotherEditor")) + '.';
        if (duvidosa)
            texto = FnReadLanguage(QStringLiteral("TheLockOfThisProjectCannotBeConfirmed")) + QStringLiteral(":\n") +
                    QDir::toNativeSeparators(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                             QStringLiteral(".lock")) +
                    (nova->dono().isEmpty() ? QString() : QStringLiteral("\n") + nova->dono());
        QMessageBox caixa(QMessageBox::Question, FnReadLanguage(QStringLiteral("Korvanta")), texto,
                          QMessageBox::NoButton, FnJanela());
        QPushButton* leitura = caixa.addButton(FnReadLanguage(QStringLiteral("OpenReadOnly")), QMessageBox::AcceptRole);
        QPushButton* quebrar =
            duvidosa ? caixa.addButton(FnReadLanguage(QStringLiteral("TakeOverTheLock")), QMessageBox::DestructiveRole)
                     : nullptr;
        QPushButton* cancelar = caixa.addButton(FnReadLanguage(QStringLiteral("Cancel")), QMessageBox::RejectRole);
        caixa.setDefaultButton(leitura);
        caixa.setEscapeButton(cancelar);
        caixa.exec();
        if (caixa.clickedButton() == leitura) return true;
        if (!quebrar || caixa.clickedButton() != quebrar) return fica();
        estado = nova->quebra();
    }
    if (estado == TravaProjeto::Estado::Tomada) {
        trava = std::move(nova);
        return true;
    }
    // No lock can be made beside the file (no room, or something else in its
    // place): another editor could not tell, so this one does not write.
    QMessageBox::information(FnJanela(), FnReadLanguage(QStringLiteral("Korvanta")),
                             FnReadLanguage(QStringLiteral("TheLockCouldNotBeMadeTheProjectOpensReadOnly")) + '.');
    return true;
}

void TFormDiagrama::AcMenuSaveExecute() { FnSalvaProjeto(); }

// A file gets the project as the history has it: what the pointer carries
// goes back first, so that a lifted symbol is never saved as deleted.
void TFormDiagrama::FnTerminaEdicaoEmCurso() { Documento.settle(); }

bool TFormDiagrama::FnSalvaProjeto() {
    FnTerminaEdicaoEmCurso();
    // A project attached to a file that is gone (a restored recovery copy)
    // goes on to the question below and is written anew under its name.
    if ((!Arquivo.database() && Arquivo.path().empty()) || Arquivo.readOnly()) {
        AcMenuSaveAsExecute();
        return !FnAlterado() && Arquivo.database() && !Arquivo.readOnly();
    }
    if (Arquivo.changedOnDisk()) {
        // Someone else wrote or replaced the file: writing into it would mix
        // two projects or go to a file that is no longer there.
        if (!FnPerguntaSimNao(FnJanela(), FnReadLanguage(QStringLiteral("Save")) + ':',
                              FnReadLanguage(QStringLiteral("TheFileWasChangedOnDiskOverwriteIt?"))))
            return false;
        return gravaComo(QString::fromStdString(Arquivo.path()));
    }
    AcSaveFile->setEnabled(false);
    if (!Documento.save([&](TProjeto& p) { return Arquivo.save(p); })) {
        // Nothing of the save reached the file: the changes are still unsaved.
        AcSaveFile->setEnabled(true);
        aviso(FnJanela(), "TheProjectCouldNotBeSaved");
        return false;
    }
    FnAtualizaModificado();
    return true;
}

void TFormDiagrama::AcMenuSaveAsExecute() {
    QFileDialog dialogo(FnJanela(), FnReadLanguage(QStringLiteral("SaveAs")));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setNameFilters(filtrosSalvar());
    // The project's own overwrite question is asked below.
    dialogo.setOption(QFileDialog::DontConfirmOverwrite, true);
    // It starts beside the open project, under its name unless that file
    // is only read here.
    if (!Arquivo.path().empty()) {
        dialogo.setDirectory(Arquivo.folder());
        if (!Arquivo.readOnly()) dialogo.selectFile(QFileInfo(QString::fromStdString(Arquivo.path())).fileName());
    }
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return;
    FnSalvaComoArquivo(dialogo.selectedFiles().front(), dialogo.selectedNameFilter());
}

bool TFormDiagrama::FnSalvaComoArquivo(const QString& Nome, const QString& Filtro) {
    QString N = Nome;
    if (!N.endsWith(kKvt) && !N.endsWith(kBmp) && !N.endsWith(kPdf)) {
        const auto padrao = QRegularExpression(QStringLiteral("\\*(\\.[a-z]+)")).match(Filtro);
        N += padrao.hasMatch() ? padrao.captured(1) : kKvt;
    }
    if (N.endsWith(kKvt)) {
        FnTerminaEdicaoEmCurso();
        if (QFileInfo::exists(N)) {
            if (!FnPerguntaSimNao(FnJanela(), FnReadLanguage(QStringLiteral("SaveAs")) + ':',
                                  FnReadLanguage(QStringLiteral("DoYouWantToOverwriteFile?")), false, false))
                return false;
        }
        return gravaComo(N);
    }
    QString motivo;
    const bool ok = N.endsWith(kBmp) ? FnExportaImagem(FnPaginaInteira(), N, "BMP", Vista->geometry().iZoom, &motivo)
                                     : FnExportaPdf(Projeto, [&] {
                                           std::vector<int> todas;
                                           for (int i = 0; i < Projeto.DadoDocumento[0].Paginas; ++i)
                                               todas.push_back(i);
                                           return todas;
                                       }(),
                                                    N, &motivo);
    if (!ok) FnAvisoSaida(N, motivo);
    return ok;
}

void TFormDiagrama::FnAvisoSaida(const QString& Nome, const QString& Motivo) {
    // The system's reason (no room left, no permission) tells the user what to mend.
    QString texto = FnReadLanguage(QStringLiteral("TheFileCouldNotBeWritten")) + QStringLiteral(":\n") +
                    QDir::toNativeSeparators(Nome);
    if (!Motivo.isEmpty()) texto += QLatin1Char('\n') + Motivo;
    QMessageBox::warning(FnJanela(), QStringLiteral("Korvanta"), texto + QLatin1Char('.'));
}

// Writes the project as the new file N and makes it the project's file.
bool TFormDiagrama::gravaComo(const QString& N) {
    ProjectFile::SaveAs r = ProjectFile::SaveAs::Failed;
    Documento.save([&](TProjeto& p) {
        r = Arquivo.saveAs(p, N);
        return r == ProjectFile::SaveAs::Written;
    });
    if (r != ProjectFile::SaveAs::Written) {
        aviso(FnJanela(), r == ProjectFile::SaveAs::OpenElsewhere ? "ThisProjectIsOpenInAnotherEditor"
                                                            : "TheProjectCouldNotBeSaved");
        return false;
    }
    FnAtualizaModificado();
    if (StatusBar) StatusBar->SetSimpleText(N);
    FnLembraRecente(N);
    return true;
}

void TFormDiagrama::AcMenuPrintExecute() {
    if (Projeto.DadoDocumento.empty()) return;
    const int paginas = Projeto.DadoDocumento[0].Paginas;
    QPrinter printer(QPrinter::HighResolution);
    // The paper of the first page's sheet is offered; each page takes its own.
    FnPapelDaFolha(printer, Projeto, 0);
    QPrintDialog dialogo(&printer, FnJanela());
    dialogo.setMinMax(1, paginas);
    dialogo.setFromTo(1, paginas);
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialogo.exec() != QDialog::Accepted) return;
    int de = printer.fromPage(), ate = printer.toPage();
    if (printer.printRange() != QPrinter::PageRange || de == 0) {
        de = 1;
        ate = paginas;
    }
    FnAvisaPapel(printer, de, std::min(ate, paginas));
    if (!FnImprime(printer, Projeto, de, std::min(ate, paginas))) aviso(FnJanela(), "ThePagesCouldNotBePrinted");
}

void TFormDiagrama::FnLembraRecente(const QString& Arquivo) {
    settings::setRecentProjects(
        settings::withRecent(settings::recentProjects(), QFileInfo(Arquivo).absoluteFilePath().toStdString()));
    FnAtualizaRecentes();
}

void TFormDiagrama::FnAtualizaRecentes() {
    if (!mnRecentes) return;
    mnRecentes->clear();
    mnRecentes->setTitle(FnReadLanguage(QStringLiteral("RecentProjects")));
    const std::vector<std::string> recentes = settings::recentProjects();
    const QString ausente = FnReadLanguage(QStringLiteral("FileNotFound"));
    int n = 0;
    for (const std::string& r : recentes) {
        const QString caminho = QString::fromStdString(r);
        const QString visivel = QDir::toNativeSeparators(caminho);
        // Long paths keep both ends: the file's name and where it begins.
        const QString curto = mnRecentes->fontMetrics().elidedText(visivel, Qt::ElideMiddle, 480);
        QAction* item = mnRecentes->addAction(QStringLiteral("&%1 %2").arg(++n).arg(QString(curto).replace(QLatin1Char('&'), QStringLiteral("&&"))));
        const bool existe = QFileInfo(caminho).isFile();
        TGreyedMenu::SetGreyed(item, !existe);
        item->setToolTip(existe ? visivel : visivel + QLatin1Char('\n') + ausente);
        item->setData(caminho);
        // Queued: the menu that holds the item is rebuilt by what it starts.
        connect(item, &QAction::triggered, this, [this, caminho] { FnAbreRecente(caminho); }, Qt::QueuedConnection);
    }
    if (!recentes.empty()) mnRecentes->addSeparator();
    QAction* limpar = mnRecentes->addAction(FnReadLanguage(QStringLiteral("ClearList")));
    limpar->setObjectName(QStringLiteral("AcClearRecent"));
    limpar->setEnabled(!recentes.empty());
    connect(limpar, &QAction::triggered, this, [this] { FnLimpaRecentes(); }, Qt::QueuedConnection);
    mnRecentes->menuAction()->setEnabled(!recentes.empty());
    mnRecentes->menuAction()->setToolTip(mnRecentes->title());
}

void TFormDiagrama::FnAbreRecente(const QString& Arquivo) {
    if (!QFileInfo::exists(Arquivo)) {
        if (!FnPerguntaSimNao(FnJanela(), FnReadLanguage(QStringLiteral("RecentProjects")),
                              FnReadLanguage(QStringLiteral("FileNotFound")) + QStringLiteral(":\n") +
                                  QDir::toNativeSeparators(Arquivo) + QStringLiteral("\n\n") +
                                  FnReadLanguage(QStringLiteral("RemoveItFromTheRecentProjects?")),
                              true))
            return;
        std::vector<std::string> recentes = settings::recentProjects();
        std::erase(recentes, Arquivo.toStdString());
        settings::setRecentProjects(recentes);
        FnAtualizaRecentes();
        return;
    }
    close();
    if (FnConfirmaDescarte()) FnOpenFile(Arquivo);
}

void TFormDiagrama::FnLimpaRecentes() {
    settings::setRecentProjects({});
    FnAtualizaRecentes();
}

void TFormDiagrama::FnDefineTituloPrograma(const QString& Titulo) {
    tituloPrograma_ = Titulo;
    FnAtualizaTitulo();
}

void TFormDiagrama::FnAtualizaTitulo() {
    if (!PaintBox_Diagrama || tituloPrograma_.isEmpty()) return;
    // "[*]" is where the window shows the unsaved-changes mark.
    QString titulo = tituloPrograma_ + QStringLiteral("[*]");
    if (!Arquivo.path().empty()) {
        QString nome = QFileInfo(QString::fromStdString(Arquivo.path())).fileName() + QStringLiteral("[*]");
        if (Arquivo.readOnly()) nome += QStringLiteral(" (") + FnReadLanguage(QStringLiteral("ReadOnly")) + ')';
        titulo = nome + QStringLiteral(" \u2013 ") + tituloPrograma_;
    }
    PaintBox_Diagrama->window()->setWindowTitle(titulo);
}

void TFormDiagrama::FnLiberaArquivo() { Arquivo.release(); }

}  // namespace korvanta
