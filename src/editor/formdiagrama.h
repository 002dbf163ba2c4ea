// The diagram editor form: it shows the project document on the main
// window's paint box through its page view, turns the paint box's mouse
// events and the main window's keys into the document's operations, and
// fills the main window's toolbars and File, Edit and View menus.
//
// The form itself is a small tool window that hosts the settings pages and
// the object editor; the page is shown in the main window.
#pragma once

#include "arquivoprojeto.h"
#include "document.h"
#include "pageview.h"
#include "history.h"
#include "model.h"
#include "pagina.h"
#include "projeto.h"
#include "session.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QStackedWidget;
class QTimer;
class QToolBar;
class QWheelEvent;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHideEvent;
class QKeyEvent;
class QLineEdit;
class QMimeData;
class QPrinter;
class QPushButton;

namespace korvanta {

class CopiaOrfa;
struct TPedidoExporta;
class CopiaRecuperacao;
class TBancoDados;
class TravaProjeto;
class TColorButton;
class TPaintBox;
class TStatusBar;
template <class R>
class TCampo;
template <class R>
struct TAlteracao;

// A drawing tool: its action (which carries its caption) and the kind it
// creates (ONULO for the pointer).
struct TFerramenta {
    QAction* Acao = nullptr;
    const char* Nome = "";
    TObjeto Objeto = ONULO;
};

class TFormDiagrama : public QWidget {
    Q_OBJECT
public:
    explicit TFormDiagrama(QWidget* parent = nullptr);
    ~TFormDiagrama() override;

    // The document the form shows and edits (its operations are the edits;
    // the form follows its notices), the page as it is on view, and the
    // open project's file.
    ProjectDocument& document() { return Documento; }
    const ProjectDocument& document() const { return Documento; }
    const PageView& pageView() const { return *Vista; }
    const ProjectFile& projectFile() const { return Arquivo; }

    // --- What the main window asks of its editor ---------------------------
    // The window's title: the project file's name, marked when it is only
    // read, before the program's own caption, which the main window gives.
    void FnDefineTituloPrograma(const QString& Titulo);
    // The main window's menus and toolbars, filled with the editor's actions.
    void FnCreateMenuFile(QMenu* MenuItem);
    void FnCreateMenuEdit(QMenu* MenuItem);
    // Fills the View menu; after FnCreateMenuEdit, whose menu the pop-up menu copies.
    void FnCreateMenuView(QMenu* MenuItem);
    void FnCreateToolbarMain(QToolBar* Toolbar);
    void FnCreateToolbarFlowchart(QToolBar* Toolbar);
    void FnCreateToolbarLadder(QToolBar* Toolbar);
    void FnCreateToolbarIndustrial(QToolBar* Toolbar);
    void FnCreateToolbarResidencial(QToolBar* Toolbar);
    void FnCreateToolbarIluminacao(QToolBar* Toolbar);
    void FnCreateToolbarCreations(QToolBar* Toolbar);
    // Opens a project file (the command line's, a recent one); true when opened.
    bool FnOpenFile(const QString& Arquivo);
    // The editor's texts in the current language.
    void FnAjustaIdioma();
    // Key-down of the main window; true when the key was one of the editor's.
    // `Texto` is what the key types, if anything.
    bool evFormKeyDown(int Key, Qt::KeyboardModifiers Shift, const QString& Texto = {});
    // When the project holds unsaved changes, asks whether to save them, drop
    // them or cancel; true when the caller may go on (saved or dropped).
    bool FnConfirmaDescarte();

    // --- Recovery copies (the main window starts, offers and drops them) ----
    // Starts this editor's recovery copies.
    void FnIniciaRecuperacao();
    // Offers, newest first, the copies of editors that did not close: restore,
    // keep for later or discard. At most one is restored.
    void FnOfereceRecuperacao();
    // Removes this editor's copy: the project was saved, or dropped on purpose.
    void FnDescartaRecuperacao();

protected:
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Wires the main window's paint box to the form.
    friend TFormDiagrama* CriaDiagrama(TPaintBox* Canvas, TStatusBar* StatusBar);
    // The field tables (campos.h) bind the settings pages' controls to the
    // records, and the object editor's reading knows which object it shows.
    friend std::vector<TCampo<TDadoDocumento>> FnCamposConfiguracao(const TFormDiagrama& form);
    friend std::vector<TCampo<TDadoPagina>> FnCamposModeloPagina(const TFormDiagrama& form);
    friend std::vector<TCampo<TDadoPagina>> FnCamposTitulo(const TFormDiagrama& form);
    friend std::vector<TCampo<TDadoCliente>> FnCamposCliente(const TFormDiagrama& form);
    friend std::vector<TCampo<TDadoObjeto>> FnCamposEditorObjeto(const TFormDiagrama& form);
    friend std::optional<TAlteracao<TDadoObjeto>> FnLeEditorObjeto(const TFormDiagrama& form);

    // --- Project, its file and the editing state ---------------------------
    // The open project, its history (whose clean point is the project as
    // last saved) and what the pointer and the editing keys do to it. Every
    // change goes through the document, whose notices the form follows.
    ProjectDocument Documento;
    const TProjeto& Projeto = Documento.project();
    const TEstadoEditor& Estado = Documento.state();
    const History& Historico = Documento.history();
    const EditSession& Sessao = Documento.session();
    // The open project's file: its name, database, lock, stamp and whether
    // it is only read here.
    ProjectFile Arquivo;
    // The size the property bar gives a new symbol.
    std::int16_t iSymbolSize = LimiteSimbolo.Padrao;
    // Current fonts of the text font dialog and of the title font dialog.
    TFonte FontDialog1;
    TFonte fdTitulo{"Arial", 22, 0, fsBold | fsItalic};  // 29 pixels at 96 dpi

    // The page as the paint box shows it.
    PageView* Vista = nullptr;
    TPaintBox* PaintBox_Diagrama = nullptr;
    TStatusBar* StatusBar = nullptr;
    QMenu* pmEdit = nullptr;  // the page's pop-up menu
    // Message boxes belong to the main window, where the page is shown.
    QWidget* FnJanela();
    QString tituloPrograma_;

    // --- Actions ---------------------------------------------------------
    std::vector<TFerramenta> Ferramentas;  // alDiagrama, in the order of the tool table
    QActionGroup* grupoFerramentas = nullptr;
    QAction* AcPointer = nullptr;
    QAction* AcLine = nullptr;
    QAction* AcLink = nullptr;
    QAction* AcKorvLink = nullptr;
    QAction* AcText = nullptr;
    QAction* AcTime = nullptr;

    // alMenu (property bar)
    QAction* AcOrientation = nullptr;
    QAction* AcBorder = nullptr;
    QAction* AcGrid = nullptr;
    QAction* AcCopyToClipboard = nullptr;
    QAction* AcFont = nullptr;
    QAction* AcTitle = nullptr;
    QAction* AcConfiguration = nullptr;
    QAction* AcTitleFont = nullptr;
    // Enabled while the project holds changes not yet saved (or has no file).
    QAction* AcSaveFile = nullptr;

    // Edit menu and the page's pop-up menu
    QAction* AcUndo = nullptr;
    QAction* AcRedo = nullptr;
    QAction* AcCut = nullptr;
    QAction* AcCopy = nullptr;
    QAction* AcPaste = nullptr;
    QAction* AcDuplicate = nullptr;
    QAction* AcDelete = nullptr;
    QAction* AcSelectAll = nullptr;

    // View menu and the page's pop-up menu
    QAction* AcZoomWholePage = nullptr;
    QAction* AcZoomActualSize = nullptr;

    // alArquivo (File menu)
    QAction* AcMenuNew = nullptr;
    QAction* AcMenuOpen = nullptr;
    QAction* AcMenuSaveAs = nullptr;
    QAction* AcMenuSave = nullptr;
    QAction* AcMenuPrint = nullptr;
    QAction* AcExport = nullptr;
    QAction* AcPrintPreview = nullptr;
    // Closes the main window, which asks about unsaved changes as its close
    // box does.
    QAction* AcQuit = nullptr;
    // The File menu's recent projects, rebuilt from the settings each time
    // the list changes; a project whose file is gone shows greyed.
    QMenu* mnRecentes = nullptr;

    // aCriacao (Creator palette), shown disabled
    QAction* AcReport = nullptr;
    QAction* AcQuotation = nullptr;
    QAction* AcProjectPlan = nullptr;
    QAction* AcSchedule = nullptr;
    QAction* AcProgramming = nullptr;

    void criaAcoes();
    QAction* novaAcao(const char* nome, const char* chave);
    void criaAcoesZoom();
    void criaAcoesEdicao();
    // The action of a tool, found by its name ("AcConnector"); null if none.
    QAction* FnAcao(const QString& nome) const;
    // The tool kind of an action; ONULO for the pointer and non-tools.
    TObjeto FnObjetoDaFerramenta(const QAction* acao) const;

    // --- Page view (the view's own work is PageView's) ---------------------
    // The one redraw entry: Total rebuilds the page bitmap, Movimento the
    // item that follows the mouse; the paint box is repainted at once.
    void FnEscrevePagina(bool Total, bool Movimento);
    // Sheet of the current page (portrait shows the shorter side as width).
    void FnRegraFolha();
    // Size in pixels of the whole current page at the current zoom, which is
    // the size of the paint box.
    QSize FnTamanhoPagina() const;
    // The whole current page as the view shows it, drawn when asked for
    // (bitmap export, clipboard).
    QImage FnPaginaInteira() const;
    // Sets the zoom at once (within its limits), keeping the middle of the view in place.
    void FnZoomPara(std::int16_t iZoom);
    // The zoom step that shows the whole sheet in the view.
    void AcZoomWholePageExecute();
    void AcZoomActualSizeExecute();
    void AcOrientationExecute();
    // The orientation button shows the sheet of the page on view.
    void FnAtualizaIconeOrientacao();
    // Index of the current page and its record; the record exists only while
    // FnPaginaValida holds.
    bool FnPaginaValida() const;
    int FnPaginaAtual() const;
    const TDadoPagina& FnPagina() const;

    // --- Tools, mouse and keys -------------------------------------------
    void AcToolClick(QAction* Sender);
    // Checks the action of the session's tool.
    void FnSincronizaFerramenta();
    // The grid of the current page as the pointer sees it, and the style a
    // new item takes from the property bar and the text font.
    GridView FnVista() const;
    EditStyle FnEstilo() const;
    void evPaintBoxMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void evPaintBoxMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    // Release of a button: ends the selection band.
    void evPaintBoxMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // Repaints the parts of the page where the overlay (selection marks,
    // the band, where carried items would go) was and is now.
    void FnAtualizaSobreposicao();
    void evPaintBoxDblClick();
    // Right button over the page: the pop-up menu pmEdit.
    void evPaintBoxContextMenu(const QPoint& posicao);
    // A double click on a tool's button chooses it locked: it stays for the
    // next placements, its button marked, until Escape or the pointer.
    void AcToolDblClick(QAction* Sender);
    // Lets double clicks on the tool buttons of `Toolbar` lock their tools.
    void FnVigiaDuploClique(QToolBar* Toolbar);
    // Buttons for the tools named, in that order, on a palette.
    void FnAdicionaFerramentas(QToolBar* Toolbar, const std::vector<const char*>& Nomes);

    // --- Dragging and the pointer's shape (dragcommands.cpp) ---------------
    // What a press at the paint-box pixel would do, as the pointer shows it.
    Qt::CursorShape cursorAt(int X, int Y);
    void FnMostraCursor(int X, int Y);
    // The left button went down (`armado`: with the pointer tool, so the
    // press may start a drag), the pointer moved (true when the move belongs
    // to a drag), the button went up (true when it ended a drag).
    void FnArrastoPressao(bool armado, int X, int Y);
    bool FnArrastoMovimento(int X, int Y);
    bool FnArrastoSolta(int X, int Y);
    // The drag the left button may be making.
    struct Arrasto {
        bool armado = false;    // the left button is held since a pointer press
        bool arrastou = false;  // it went past the drag distance
        QPoint inicio;
    } arrasto_;

    // --- Resize handles and tools dragged onto the page (handlecommands.cpp)
    // A press on a handle of a selected symbol (the pointer carrying nothing)
    // starts resizing it; the moves show each size, the release keeps it as
    // one step and Escape gives the old size back. Each is true when it was
    // the handle's.
    // The handle of a selected symbol at the pixel, when the pointer, carrying
    // nothing, could take it.
    std::optional<HandleHit> FnAlcaEm(int X, int Y) const;
    bool FnPressionaAlca(int X, int Y);
    bool FnArrastaAlca(int X, int Y);
    bool FnSoltaAlca();
    bool FnCancelaAlca();
    // The resize cursor over a selected symbol's handle, or while one is dragged.
    std::optional<Qt::CursorShape> FnCursorAlca(int X, int Y) const;
    // Lets the symbol tools of `Toolbar` be dragged from their buttons.
    void FnVigiaArrasto(QToolBar* Toolbar);
    // The paint box takes a symbol tool dragged from a palette; dropped, it
    // places the symbol there as a click with that tool would.
    bool evPaintBoxDragAccept(const QMimeData* Dados) const;
    // The symbol tool a drag carries; null when it carries none.
    QAction* FnFerramentaArrastada(const QMimeData* Dados) const;
    void evPaintBoxDrop(const QMimeData* Dados, int X, int Y);
    // The handle being dragged.
    Handle alca_ = Handle::TopLeft;

    // --- Caption typed on the page ---------------------------------------
    // F2 (the whole caption, selected) or a printable key (which replaces
    // it) opens a field over the selected symbol, else over the one last
    // placed or put down, holding its first caption. Kinds that draw none
    // open nothing. True when the key opened the field.
    bool FnTeclaLegenda(int Key, Qt::KeyboardModifiers Shift, const QString& Texto);
    bool FnAbreLegendaNaPagina(const QString& Inicial = {});
    // Enter and the focus leaving keep the text as one step (`Guarda`);
    // Escape drops it. Also ended by a press on the page, a zoom or another project.
    void FnFechaLegendaNaPagina(bool Guarda);
    // The symbol the field is for; -1 when none.
    int FnSimboloDaLegenda() const;
    // Lays the field over its symbol at the zoom on view.
    void FnPosicionaLegendaNaPagina();
    QLineEdit* leLegendaPagina = nullptr;
    int iLegendaPagina = -1;  // index of its symbol while open

    // --- Following the document --------------------------------------------
    // Whether the project holds changes not yet saved.
    bool FnAlterado() const;
    // What follows the document: the page, the property bar, the tool, and
    // what follows the history (Save, the modified mark, Undo and Redo).
    void evDocumento(const DocumentNotice& aviso);
    void FnAtualizaModificado();
    void FnAtualizaTitulo();

    // --- Edit commands ---------------------------------------------------
    void AcUndoExecute();
    void AcRedoExecute();
    void AcCutExecute();
    void AcCopyExecute();
    void AcPasteExecute();
    void AcDuplicateExecute();
    void AcDeleteExecute();
    void AcSelectAllExecute();
    // Undo (true) or Redo, and the property bar after it.
    void passoHistorico(bool desfazer);
    void FnTerminaEdicaoEmCurso();
    void poeNaAreaDeTransferencia(const ItemSet& itens);
    void colaObjetos(const ItemSet& itens, bool noPonteiro, const char* passo);
    // Where Paste puts the symbol: the point the pop-up menu opened at, or
    // the pointer when it is over the page.
    std::optional<QPoint> ponteiro_;

    // --- Arrange (align, distribute, front and back) -----------------------
    QMenu* mnArrange = nullptr;  // in the Edit menu and the page's pop-up menu
    void criaAcoesArranjo();
    // Each command enabled when the selection allows it.
    void FnAtualizaArranjo();
    void FnAjustaIdiomaArranjo();

    // --- How links are laid (right angles or straight) ----------------------
    void criaAcoesRota();
    // The selected segments' chains take the style, or, with none selected,
    // the chains drawn next.
    void FnEscolheRota(Routing Estilo);
    // The two commands are checked by the style they would set.
    void FnAtualizaRota();
    void FnAjustaIdiomaRota();

    // --- Property bar ------------------------------------------------------
    // Its controls, made by FnCreateToolbarMain.
    QToolBar* tbPropriedades_ = nullptr;  // the property bar, refitted after a language change
    QLabel* stPage = nullptr;
    QLabel* stZoom = nullptr;
    QLabel* stLineSize = nullptr;
    QLabel* stSymbolSize = nullptr;
    TColorButton* cbFillColor = nullptr;
    TColorButton* cbLineColor = nullptr;
    void evStarBorderClick(int State);
    void evGridClick(int State);
    void evStarPageClick(int State);
    // Asks whether the last page, which holds drawings, is to be removed.
    bool FnConfirmaRemocaoPagina();
    void evZoomClick(int State);
    void evLineSizeClick(int State);
    void evSymbolSizeClick(int State);
    void evFillColorChanged();
    void evLineColorChanged();
    void AcBorderExecute();
    void AcGridExecute();
    void AcCopyToClipboardExecute();
    void FnAtualizaStPage();
    void FnAtualizaStZoom();
    void FnAtualizaStLineSize();
    void FnAtualizaStSymbolSize();
    // Colours of the two colour buttons as record colours.
    TColor FnCorPreenchimento() const;
    TColor FnCorLinha() const;
    // Tooltips of the commands and of each part of the spin buttons.
    void FnAjustaDicas();

    // --- Settings pages and object editor ---------------------------------
    // Pages of pcDiagrama, in their order there. Built once, on first use.
    enum class TPaginaConfig { Configuracao, Titulo, NaoUsada, Cliente, Orcamento, EditorObjeto, Quantas };
    QStackedWidget* pcDiagrama = nullptr;
    void FnCriaPaginas();
    // Selects a page, gives the window its size and caption and shows it.
    void FnMostraPagina(TPaginaConfig Pagina, int Largura, int Altura, const QString& Titulo);
    // Captions of the pages in the current language.
    void FnAjustaIdiomaPaginas();

    // Object editor: captions and dates of the selected symbol.
    void FnEditorObjeto();
    void FnFinalizaEditorObjeto();
    // Each shown entry field names the place of the symbol it fills.
    void FnAjustaMarcadores();
    void evPaintBoxEditorPaint(QPainter& painter, const QRect& area);
    // Configuration, customer data and quotation.
    void AcConfigurationExecute();
    void btOKConfigClick();
    void btCustomerDataClick();
    void btQuotationClick();
    void btOKDadosClienteClick();
    void btOKQuotationClick();
    // Escape and Cancel: a page opened from the configuration page goes back
    // to it; any other page closes without writing anything.
    void FnCancelaPagina();
    void FnVoltaConfiguracao();
    // Page title and the two fonts.
    void AcTitleExecute();
    void btOKTitleClick();
    void btTitleFontClick();
    void AcFontExecute();
    // Date format and paper size a new project starts with.
    std::string FnFormatoDataEscolhido() const;
    std::int16_t FnTamanhoPapelEscolhido() const;

    // The configuration page
    QLineEdit* leProjeto = nullptr;
    QLineEdit* leDocument = nullptr;
    QLineEdit* leVersion = nullptr;
    QLineEdit* leCompany = nullptr;
    QLineEdit* leDepartment = nullptr;
    QLineEdit* leAuthor = nullptr;
    QLabel* lDocumentDate = nullptr;
    QCalendarWidget* cDocumentDate = nullptr;
    QLabel* lDateFormat = nullptr;
    QComboBox* cbDateFormat = nullptr;
    QLabel* lPaperSize = nullptr;
    QComboBox* cbPaperSize = nullptr;
    QLabel* lCurrentPageModel = nullptr;
    QComboBox* cbPageModel = nullptr;
    QGroupBox* cbOpcoes = nullptr;
    QCheckBox* cbMostraData = nullptr;  // item 0 of cbOpcoes
    QGroupBox* gbSpecialData = nullptr;
    QPushButton* btCustomerData = nullptr;
    QPushButton* btQuotation = nullptr;
    QPushButton* btOKConfig = nullptr;
    // The title page
    QLineEdit* leTitle = nullptr;
    QPushButton* btTitleFont = nullptr;
    QPushButton* btOKTitle = nullptr;
    // The customer and quotation pages
    QLineEdit* leCustomerName = nullptr;
    QLineEdit* leCustomerCNPJ = nullptr;
    QLineEdit* leCustomerAddress = nullptr;
    QLineEdit* leCustomerDistrict = nullptr;
    QLineEdit* leCustomerCity = nullptr;
    QLineEdit* leCustomerState = nullptr;
    QLineEdit* leCustomerCountry = nullptr;
    QLineEdit* leCustomerZipCode = nullptr;
    QLineEdit* leCustomerPhone = nullptr;
    QLineEdit* leCustomerEmail = nullptr;
    QLineEdit* leSeller = nullptr;
    QPushButton* btOKCustomer = nullptr;
    QPushButton* btOKQuotation = nullptr;
    // The object editor and its preview
    QImage PaintBmp_Editor;
    TPaintBox* pbEdit = nullptr;
    QLineEdit* txtEntrada1 = nullptr;
    QLineEdit* txtEntrada2 = nullptr;
    QLineEdit* txtEntrada3 = nullptr;
    QLineEdit* txtEntrada4 = nullptr;
    QLineEdit* txtEntrada5 = nullptr;
    QLabel* lStartDate = nullptr;
    QCalendarWidget* cStartDate = nullptr;
    QLabel* lEndDate = nullptr;
    QCalendarWidget* cEndDate = nullptr;
    QPushButton* btOKEditorObjeto = nullptr;
    QPushButton* btCancelEditorObjeto = nullptr;
    // Index in DadoObjeto and kind of the object the editor shows; -1 while
    // the editor is closed.
    int iObjetoEditado = -1;
    TObjeto ObjetoEditadoTipo = ONULO;

    // --- File commands ---------------------------------------------------
    // New without asking (the form's start, and New once the changes are settled).
    void AcMenuNewExecute();
    // New from the menu: asks first when there are unsaved changes.
    void AcMenuNewClick();
    void AcMenuOpenExecute();
    void AcMenuSaveExecute();
    void AcMenuSaveAsExecute();
    void AcMenuPrintExecute();
    // The export dialog, then the export with its progress.
    void AcExportExecute();
    // Exports as `Pedido` asks to `Caminho`, with a progress dialog whose
    // Cancel leaves no file; says why when it fails. True when written.
    bool FnExportaComProgresso(const TPedidoExporta& Pedido, const QString& Caminho);
    // Qt's print preview of every page, each on paper of its own sheet.
    void AcPrintPreviewExecute();
    // Says so when the printer has no paper for some of pages `De` … `Ate`,
    // which are then scaled to fit its own.
    void FnAvisaPapel(const QPrinter& Printer, int De, int Ate);
    // Puts a project file at the top of the recent projects.
    void FnLembraRecente(const QString& Arquivo);
    void FnAtualizaRecentes();
    // A recent project chosen in the menu: opened, or, when its file is
    // gone, offered for removal from the list.
    void FnAbreRecente(const QString& Arquivo);
    void FnLimpaRecentes();
    // Lets go of the open project's file (New).
    void FnLiberaArquivo();
    // Saves into the project's file (or asks for one); true when saved.
    bool FnSalvaProjeto();
    // Save As once a name is chosen: a name without a known extension takes
    // the one of `Filtro`'s pattern. True when the file was written.
    bool FnSalvaComoArquivo(const QString& Nome, const QString& Filtro);
    bool gravaComo(const QString& N);
    // Tells that the output `Nome` could not be written, with the system's reason.
    void FnAvisoSaida(const QString& Nome, const QString& Motivo);
    // Takes the lock of `Arquivo` for opening it; when another editor holds it,
    // asks whether to open it read-only (the lock stays empty) or to cancel
    // (false); a lock whose editor cannot be confirmed may also be taken over.
    bool travaParaAbrir(const QString& Arquivo, std::shared_ptr<TravaProjeto>& trava);

    // --- Recovery copies ---------------------------------------------------
    // Writes a copy of a project with unsaved changes every few minutes (the
    // recovery setting); none while it is off.
    QTimer* TimerRecuperacao = nullptr;
    // This editor's recovery copy; none before FnIniciaRecuperacao.
    std::shared_ptr<CopiaRecuperacao> recuperacao_;
    // Starts writing a copy in the background when the project holds changes
    // that the copy does not.
    void evTimerRecuperacao();
    // Opens a copy as a modified project attached to the file it belongs to;
    // the copy becomes this editor's. False when nothing was restored.
    bool FnRestauraCopia(CopiaOrfa& Orfa);
};

// Creates the editor form, wires the paint box to it and starts an empty
// project. The form lives until the application ends.
TFormDiagrama* CriaDiagrama(TPaintBox* Canvas, TStatusBar* StatusBar);

// The editor form of the running program, null before CriaDiagrama.
extern TFormDiagrama* FormDiagrama;

}  // namespace korvanta
