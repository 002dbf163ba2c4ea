// The editor's actions, the property bar, the palettes, the File and Edit
// menus, and the handlers of the spin and colour buttons.
#include "formdiagrama.h"
#include "perguntas.h"

#include "catalogo.h"

#include "colorbutton.h"
#include "greyedmenu.h"
#include "icons.h"
#include "idioma.h"
#include "limites.h"
#include "paintbox.h"
#include "spinbutton.h"
#include "toolbar.h"

#include <QAction>
#include <QGuiApplication>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <tuple>

namespace korvanta {

namespace {

// One row makes one tool action in criaAcoes.
struct TDefinicaoFerramenta {
    // Becomes the action's object name, by which the palettes, the caption table and the hint
    // table find the action again. A name changed here must be changed in those lists too.
    const char* nome;
    const char* chave;
    TObjeto objeto;
};

// The drawing tools, in the order of the tool table.
constexpr TDefinicaoFerramenta DefinicoesFerramentas[] = {
    {"AcPointer", "Pointer", ONULO},
    {"AcLine", "Line", OLINE},
    {"AcLink", "Link", OLINK},
    {"AcKorvLink", "KorvLink", OKorvLink},
    {"AcConnector", "Connector", OCONNECTION},
    {"AcEvent", "Event", OEVENT},
    {"AcTerminator", "Terminator", OTERMINATOR},
    {"AcCircle", "Circle", OCIRCLE},
    {"AcEllipse", "Ellipse", OELLIPSE},
    {"AcSimpleProcess", "SimpleProcess", OSIMPLE},
    {"AcComplexProcess", "ComplexProcess", OCOMPLEX},
    {"AcDecision", "Decision", ODECISION},
    {"AcInputOutput", "InputOrOutput", OINOUT},
    {"AcManualInput", "ManualInput", OMANUALIN},
    {"AcDisplay", "Display", ODISPLAY},
    {"AcDatabase", "Database", ODATABASE},
    {"AcDocument", "Document", ODOCUMENT},
    {"AcCard", "Card", OCARD},
    {"AcDelay", "Delay", ODELAY},
    {"AcDataTransmission", "DataTransmission", OTRANSMISSION},
    {"AcReference", "Reference", OREFERENCE},
    {"AcText", "Text", OTEXT},
    {"AcContactNA", "NormallyOpenContact", OCONTACTNA},
    {"AcContactNF", "NormallyClosedContact", OCONTACTNF},
    {"AcCoilNA", "NormallyOpenCoil", OCOILNA},
    {"AcCoilNF", "NormallyClosedCoil", OCOILNF},
    {"AcComputer", "Computer", OCOMPUTER},
    {"AcServer", "Server", OSERVER},
    {"AcTerminal", "Terminal", OTERMINAL},
    {"AcController", "Controller", OCONTROLLER},
    {"AcKorvProcess", "KorvProcess", OKorvProcess},
    {"AcSensorAmplifier", "SensorAmplifier", OSENSORAMPLIFIER},
    {"AcVibrationSensor", "VibrationSensor", OVIBRATIONSENSOR},
    {"AcEnergySensor", "EnergySensor", OENERGYSENSOR},
    {"AcMachine", "Machine", OMACHINE},
    {"AcMill", "Mill", OMILLER},
    {"AcRunningMachine", "RunningMachine", ORUNNINGMACHINE},
    {"AcBoiler", "Boiler", OBOILER},
    {"AcWorkbench", "Workbench", OWORKBENCH},
};

// Captions of the editor's actions in the order the caption table applies
// them; a trailing "*" is appended to the translated text.
constexpr const char* LegendasAcoes[][2] = {
    {"AcPointer", "Pointer"}, {"AcLine", "Line"}, {"AcLink", "Link"}, {"AcKorvLink", "KorvLink"},
    {"AcConnector", "Connector"}, {"AcEvent", "Event"}, {"AcTerminator", "Terminator"},
    {"AcCircle", "Circle"}, {"AcEllipse", "Ellipse"}, {"AcSimpleProcess", "SimpleProcess"},
    {"AcComplexProcess", "ComplexProcess"}, {"AcDecision", "Decision"},
    {"AcInputOutput", "InputOrOutput"}, {"AcManualInput", "ManualInput"}, {"AcDisplay", "Display"},
    {"AcDatabase", "Database"}, {"AcDocument", "Document"}, {"AcCard", "Card"}, {"AcDelay", "Delay"},
    {"AcDataTransmission", "DataTransmission"}, {"AcReference", "Reference"}, {"AcText", "Text"},
    {"AcContactNA", "NormallyOpenContact"}, {"AcContactNF", "NormallyClosedContact"},
    {"AcCoilNA", "NormallyOpenCoil"}, {"AcCoilNF", "NormallyClosedCoil"},
    {"AcComputer", "Computer"}, {"AcServer", "Server"}, {"AcTerminal", "Terminal"},
    {"AcMill", "Mill"}, {"AcKorvProcess", "KorvProcess"},
    {"AcController", "Controller*"}, {"AcEnergySensor", "EnergySensor*"},
    {"AcVibrationSensor", "VibrationSensor*"}, {"AcSensorAmplifier", "SensorAmplifier*"},
    {"AcBoiler", "Boiler*"},
    {"AcRunningMachine", "RunningMachine"}, {"AcMachine", "Machine"}, {"AcWorkbench", "Workbench"},
    {"AcTime", "Time"},
    {"AcMenuNew", "New"}, {"AcMenuOpen", "Open"}, {"AcMenuSaveAs", "SaveAs"}, {"AcMenuSave", "Save"},
    {"AcMenuPrint", "Print"}, {"AcQuit", "Quit"}, {"AcExport", "ExportMenu"}, {"AcPrintPreview", "PrintPreview"},
    {"AcOrientation", "Orientation"}, {"AcBorder", "Border"}, {"AcGrid", "Grid"},
    {"AcCopyToClipboard", "CopyToClipboard"}, {"AcFont", "Font"}, {"AcTitle", "Title"},
    {"AcConfiguration", "Configuration"}, {"AcTitleFont", "TitleFont"}, {"AcSaveFile", "SaveFile"},
    {"AcReport", "Report"}, {"AcQuotation", "Quotation"}, {"AcProjectPlan", "ProjectPlan"},
    {"AcSchedule", "Schedule"}, {"AcProgramming", "Programming"},
    {"AcCut", "Cut"}, {"AcCopy", "Copy"}, {"AcPaste", "Paste"}, {"AcDuplicate", "Duplicate"},
    {"AcDelete", "Delete"}, {"AcSelectAll", "SelectAll"},
    {"AcZoomWholePage", "ZoomWholePage"}, {"AcZoomActualSize", "ZoomActualSize"},
};

// Commands whose caption does not say all they do: the tooltip adds a line.
constexpr const char* DicasAcoes[][2] = {
    {"AcPointer", "PointerHint"}, {"AcLine", "ChainHint"}, {"AcLink", "ChainHint"},
    {"AcKorvLink", "ChainHint"}, {"AcConfiguration", "ConfigurationHint"},
    {"AcOrientation", "OrientationHint"}, {"AcBorder", "BorderHint"}, {"AcGrid", "GridHint"},
    {"AcTitle", "TitleHint"}, {"AcFont", "FontHint"}, {"AcCopyToClipboard", "CopyToClipboardHint"},
    {"AcMenuSaveAs", "SaveAsHint"}, {"AcReport", "NotAvailableYet"}, {"AcQuotation", "NotAvailableYet"},
    {"AcProjectPlan", "NotAvailableYet"}, {"AcSchedule", "NotAvailableYet"},
    {"AcProgramming", "NotAvailableYet"},
};

// The property bar's spin buttons and the static texts beside them: the
// tooltip of the whole control, then what each part of a spin button does.
constexpr const char* DicasControles[][2] = {
    {"spBorder", "Border"},     {"spGrid", "Grid"},         {"stPage", "Page"},
    {"spPage", "Page"},         {"stZoom", "Zoom"},         {"spZoom", "Zoom"},
    {"stLineSize", "LineSize"}, {"spLineSize", "LineSize"}, {"stSymbolSize", "SymbolSize"},
    {"spSymbolSize", "SymbolSize"},
};
// Ties one clickable part of a spin button to its hint. `spin` must equal the object name
// FnCreateToolbarMain gives the control, as FnAjustaDicas finds it by that name; a row whose name
// matches nothing is passed over.
struct TDicaParte {
    const char* spin;
    TSpinState parte;
    const char* chave;
};
constexpr TDicaParte DicasPartes[] = {
    {"spBorder", ssUpBtn, "WiderTopAndBottomBorder"},
    {"spBorder", ssDownBtn, "NarrowerTopAndBottomBorder"},
    {"spBorder", ssLeftBtn, "NarrowerSideBorders"},
    {"spBorder", ssRightBtn, "WiderSideBorders"},
    {"spBorder", ssCenterBtn, "NoBorder"},
    {"spGrid", ssUpBtn, "LargerGridStep"},
    {"spGrid", ssDownBtn, "SmallerGridStep"},
    {"spPage", ssUpBtn, "PreviousPage"},
    {"spPage", ssDownBtn, "NextPage"},
    {"spPage", ssLeftBtn, "RemoveTheLastPage"},
    {"spPage", ssRightBtn, "AddAPage"},
    {"spZoom", ssUpBtn, "ZoomInOneStep"},
    {"spZoom", ssDownBtn, "ZoomOutOneStep"},
    {"spLineSize", ssUpBtn, "ThickerLines"},
    {"spLineSize", ssDownBtn, "ThinnerLines"},
    {"spSymbolSize", ssUpBtn, "LargerSymbols"},
    {"spSymbolSize", ssDownBtn, "SmallerSymbols"},
};

QString texto(const char* chave) { return FnReadLanguage(QString::fromLatin1(chave)); }

// Separates caption and value in the status texts. mostraTexto turns it into LF for a label, and
// FnAjustaIdioma does the same for the colour buttons.
const QString CRLF = QStringLiteral("\r\n");

// Labels break lines at LF; the texts themselves keep CR LF.
void mostraTexto(QLabel* rotulo, const QString& texto) {
    if (!rotulo) return;
    QString visivel = texto;
    visivel.replace(CRLF, QStringLiteral("\n"));
    // In a right-to-left layout the bracketed value still reads left to right
    // ("[100%]", not "[%100]"): it is isolated as a left-to-right run.
    if (QGuiApplication::layoutDirection() == Qt::RightToLeft) {
        // The last bracket is taken, so a bracket inside the caption itself is left alone. For
        // "Zoom\n[100%]" it is found at index 5: "Zoom\n" stays outside and "[100%]" goes between
        // U+2066, which opens the isolated run, and U+2069, which closes it. Text without a
        // bracket is shown unchanged.
        const qsizetype valor = visivel.lastIndexOf(QLatin1Char('['));
        if (valor >= 0) visivel = visivel.left(valor) + QChar(0x2066) + visivel.mid(valor) + QChar(0x2069);
    }
    rotulo->setText(visivel);
    int largura = 0;
    for (const QString& linha : visivel.split(QLatin1Char('\n')))
        largura = std::max(largura, rotulo->fontMetrics().horizontalAdvance(linha));
    // The widest line decides the width, with 6 pixels to spare and never less than 55: lines of
    // 40 and 62 pixels give 68, while a widest line of 20 gives 55. The label is fixed in width,
    // so it has to be measured again at each change of text or language.
    rotulo->setFixedWidth(std::max(largura + 6, 55));
}

// Carries over red, green and blue only; the alpha of the colour is dropped. QColor gives each
// channel as 0 to 255, so the casts lose nothing.
TColor corRegistro(const QColor& c) {
    return FnRGB(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                 static_cast<std::uint8_t>(c.blue()));
}

}  // namespace

// Makes an action owned by the form. The form must be its direct parent, because FnAcao searches
// no deeper. The caption starts as the bare language key and is replaced by the translated text
// when FnAjustaIdioma runs. An action without a command icon keeps none.
QAction* TFormDiagrama::novaAcao(const char* nome, const char* chave) {
    auto* acao = new QAction(QString::fromLatin1(chave), this);
    acao->setObjectName(QString::fromLatin1(nome));
    acao->setToolTip(acao->text());
    const QIcon icone = FnIconeComando(acao->objectName());
    if (!icone.isNull()) acao->setIcon(icone);
    return acao;
}

// Finds an action by its object name among the form's own children, not inside menus or toolbars,
// and gives null when there is none. The language routines test for that null, so their tables may
// name actions that do not exist.
QAction* TFormDiagrama::FnAcao(const QString& nome) const {
    return findChild<QAction*>(nome, Qt::FindDirectChildrenOnly);
}

// Creates the actions and must run before the toolbar and menu builders, which take the action
// members or look the actions up by name. Tools go into an exclusive group, so checking one
// unchecks the one before; commands stay outside it and are connected one by one to their
// handlers.
void TFormDiagrama::criaAcoes() {
    grupoFerramentas = new QActionGroup(this);
    grupoFerramentas->setExclusive(true);
    const auto ferramenta = [this](const char* nome, const char* chave, TObjeto objeto) {
        QAction* acao = novaAcao(nome, chave);
        acao->setCheckable(true);
        // Replaces the command icon novaAcao may have set with the picture of the object the tool
        // draws.
        acao->setIcon(FnIconeFerramenta(objeto));
        grupoFerramentas->addAction(acao);
        // The signal is triggered, not toggled: it comes from the user's click but not from
        // setChecked, so code can mark a tool as current without running AcToolClick again.
        connect(acao, &QAction::triggered, this, [this, acao] { AcToolClick(acao); });
        Ferramentas.push_back({acao, nome, objeto});
    };
    for (const TDefinicaoFerramenta& d : DefinicoesFerramentas) ferramenta(d.nome, d.chave, d.objeto);
    // The catalogue's symbols become tools in the same way and follow the fixed ones in
    // Ferramentas. A new catalogue row therefore gets its action, icon, group and handler without
    // a change here.
    for (const TTipoSimbolo& t : FnCatalogo()) ferramenta(t.acao, t.chave, t.objeto);
    // These lookups work only after both loops above, as the actions do not exist before.
    AcPointer = FnAcao(QStringLiteral("AcPointer"));
    AcLine = FnAcao(QStringLiteral("AcLine"));
    AcLink = FnAcao(QStringLiteral("AcLink"));
    AcKorvLink = FnAcao(QStringLiteral("AcKorvLink"));
    AcText = FnAcao(QStringLiteral("AcText"));
    // Checks the pointer as the starting tool. No triggered signal follows, so AcToolClick does
    // not run while the form is still being built.
    AcPointer->setChecked(true);
    AcTime = novaAcao("AcTime", "Time");

    AcOrientation = novaAcao("AcOrientation", "Orientation");
    // Both pictures are kept on the action as dynamic properties, found by these exact names. Code
    // that reads them back must use the same spelling, since an unknown property gives an invalid
    // value, not an error.
    AcOrientation->setProperty("iconeRetrato", FnIconeComando(QStringLiteral("AcOrientationPortrait")));
    AcOrientation->setProperty("iconePaisagem", FnIconeComando(QStringLiteral("AcOrientationLandscape")));
    AcBorder = novaAcao("AcBorder", "Border");
    AcGrid = novaAcao("AcGrid", "Grid");
    AcCopyToClipboard = novaAcao("AcCopyToClipboard", "CopyToClipboard");
    AcFont = novaAcao("AcFont", "Font");
    AcTitle = novaAcao("AcTitle", "Title");
    AcConfiguration = novaAcao("AcConfiguration", "Configuration");
    AcTitleFont = novaAcao("AcTitleFont", "TitleFont");
    AcSaveFile = novaAcao("AcSaveFile", "SaveFile");
    // Starts greyed. A disabled action does not emit triggered, so the toolbar's button cannot
    // save until something enables it; AcMenuSave is a separate action and is not affected.
    AcSaveFile->setEnabled(false);
    connect(AcOrientation, &QAction::triggered, this, [this] { AcOrientationExecute(); });
    connect(AcBorder, &QAction::triggered, this, [this] { AcBorderExecute(); });
    connect(AcGrid, &QAction::triggered, this, [this] { AcGridExecute(); });
    connect(AcCopyToClipboard, &QAction::triggered, this, [this] { AcCopyToClipboardExecute(); });
    connect(AcFont, &QAction::triggered, this, [this] { AcFontExecute(); });
    connect(AcTitle, &QAction::triggered, this, [this] { AcTitleExecute(); });
    connect(AcConfiguration, &QAction::triggered, this, [this] { AcConfigurationExecute(); });
    connect(AcSaveFile, &QAction::triggered, this, [this] { AcMenuSaveExecute(); });

    AcMenuNew = novaAcao("AcMenuNew", "New");
    AcMenuOpen = novaAcao("AcMenuOpen", "Open");
    AcMenuSaveAs = novaAcao("AcMenuSaveAs", "SaveAs");
    AcMenuSave = novaAcao("AcMenuSave", "Save");
    AcMenuPrint = novaAcao("AcMenuPrint", "Print");
    AcExport = novaAcao("AcExport", "ExportMenu");
    AcPrintPreview = novaAcao("AcPrintPreview", "PrintPreview");
    // Keys given as Qt::CTRL mean the Command key on macOS. The standard keys below (New, Open,
    // Save, Print) take the platform's own binding instead.
    AcExport->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    AcMenuNew->setShortcut(QKeySequence::New);
    AcMenuOpen->setShortcut(QKeySequence::Open);
    AcMenuSave->setShortcut(QKeySequence::Save);
    // Written out because the standard Save As key has no binding on Windows, which would leave
    // the command without a shortcut there.
    AcMenuSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    AcMenuPrint->setShortcut(QKeySequence::Print);
    connect(AcMenuNew, &QAction::triggered, this, &TFormDiagrama::AcMenuNewClick);
    connect(AcMenuOpen, &QAction::triggered, this, &TFormDiagrama::AcMenuOpenExecute);
    connect(AcMenuSaveAs, &QAction::triggered, this, &TFormDiagrama::AcMenuSaveAsExecute);
    connect(AcMenuSave, &QAction::triggered, this, &TFormDiagrama::AcMenuSaveExecute);
    connect(AcMenuPrint, &QAction::triggered, this, &TFormDiagrama::AcMenuPrintExecute);
    connect(AcExport, &QAction::triggered, this, &TFormDiagrama::AcExportExecute);
    connect(AcPrintPreview, &QAction::triggered, this, &TFormDiagrama::AcPrintPreviewExecute);
    AcQuit = novaAcao("AcQuit", "Quit");
    AcQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // With the role set, macOS moves the command to the application menu whatever its caption is.
    // Left to the default, Qt would guess the role from the text, which changes with the language.
    AcQuit->setMenuRole(QAction::QuitRole);
    connect(AcQuit, &QAction::triggered, this, [this] {
        // The settings window stays on top; it goes first so the question is seen.
        close();
        // Closes the top-level window that holds the diagram, not just the drawing area. The form
        // closes first, in the line above, and the null test covers a form that has no diagram
        // yet.
        if (PaintBox_Diagrama) PaintBox_Diagrama->window()->close();
    });

    // The Creator commands have no handlers yet, so they are shown disabled.
    AcReport = novaAcao("AcReport", "Report");
    AcQuotation = novaAcao("AcQuotation", "Quotation");
    AcProjectPlan = novaAcao("AcProjectPlan", "ProjectPlan");
    AcSchedule = novaAcao("AcSchedule", "Schedule");
    AcProgramming = novaAcao("AcProgramming", "Programming");
    for (QAction* a : {AcReport, AcQuotation, AcProjectPlan, AcSchedule, AcProgramming}) a->setEnabled(false);
}

// --- Builders ------------------------------------------------------------

void TFormDiagrama::FnCreateToolbarMain(QToolBar* Toolbar) {
    // Kept for later: FnAjustaIdioma refits this bar's buttons, and FnAjustaDicas finds the spin
    // buttons and static texts inside it by name. Both skip that work while the pointer is null.
    tbPropriedades_ = Toolbar;
    // Names a spin button and routes its clicks to a handler of the form. The int passed on is the
    // part that was pressed, compared in the handlers with ssUpBtn, ssDownBtn and the others. The
    // name must match DicasControles and DicasPartes, or the control gets no tooltips.
    const auto spin = [this](TSpinButton* s, const char* nome, void (TFormDiagrama::*h)(int)) {
        s->setObjectName(QString::fromLatin1(nome));
        connect(s, &TSpinButton::clicked, this, [this, h](int estado) { (this->*h)(estado); });
    };
    FnAddButtonToolbar(Toolbar, AcSaveFile);
    FnAddSeparatorsToolbar(Toolbar);
    FnAddButtonToolbar(Toolbar, AcConfiguration);
    FnAddSeparatorsToolbar(Toolbar);
    FnAddButtonToolbar(Toolbar, AcOrientation);
    FnAddSeparatorsToolbar(Toolbar);
    FnAddButtonToolbar(Toolbar, AcBorder);
    spin(FnAddSpinnerStarToolbar(Toolbar), "spBorder", &TFormDiagrama::evStarBorderClick);
    FnAddSeparatorsToolbar(Toolbar);
    FnAddButtonToolbar(Toolbar, AcGrid);
    spin(FnAddSpinnerVerticalToolbar(Toolbar), "spGrid", &TFormDiagrama::evGridClick);
    FnAddSeparatorsToolbar(Toolbar);
    FnAddButtonToolbar(Toolbar, AcTitle);
    FnAddSeparatorsToolbar(Toolbar);
    stPage = FnAddStaticTextToolbar(Toolbar);
    stPage->setObjectName(QStringLiteral("stPage"));
    spin(FnAddSpinnerPlainStarToolbar(Toolbar), "spPage", &TFormDiagrama::evStarPageClick);
    FnAddSeparatorsToolbar(Toolbar);
    stZoom = FnAddStaticTextToolbar(Toolbar);
    stZoom->setObjectName(QStringLiteral("stZoom"));
    spin(FnAddSpinnerVerticalToolbar(Toolbar), "spZoom", &TFormDiagrama::evZoomClick);
    FnAddSeparatorsToolbar(Toolbar);
    cbFillColor = FnAddColorButtonToolbar(Toolbar);
    cbFillColor->setObjectName(QStringLiteral("cbFillColor"));
    connect(cbFillColor, &TColorButton::colorChanged, this, [this] { evFillColorChanged(); });
    // A plain click also passes on the colour the button already shows. colorChanged alone would
    // say nothing when the user wants the same colour again. The line colour button below works
    // the same way.
    connect(cbFillColor, &QToolButton::clicked, this, [this] { evFillColorChanged(); });
    cbFillColor->SetButtonColor(Qt::white);
    cbLineColor = FnAddColorButtonToolbar(Toolbar);
    cbLineColor->setObjectName(QStringLiteral("cbLineColor"));
    connect(cbLineColor, &TColorButton::colorChanged, this, [this] { evLineColorChanged(); });
    connect(cbLineColor, &QToolButton::clicked, this, [this] { evLineColorChanged(); });
    cbLineColor->SetButtonColor(Qt::black);
    FnAddButtonToolbar(Toolbar, AcFont);
    FnAddSeparatorsToolbar(Toolbar);
    stLineSize = FnAddStaticTextToolbar(Toolbar);
    stLineSize->setObjectName(QStringLiteral("stLineSize"));
    spin(FnAddSpinnerVerticalToolbar(Toolbar), "spLineSize", &TFormDiagrama::evLineSizeClick);
    FnAddSeparatorsToolbar(Toolbar);
    stSymbolSize = FnAddStaticTextToolbar(Toolbar);
    stSymbolSize->setObjectName(QStringLiteral("stSymbolSize"));
    spin(FnAddSpinnerVerticalToolbar(Toolbar), "spSymbolSize", &TFormDiagrama::evSymbolSizeClick);
    FnAddSeparatorsToolbar(Toolbar);
    FnAddButtonToolbar(Toolbar, AcCopyToClipboard);
    FnAddSeparatorsToolbar(Toolbar);
    // The labels are filled at the end because all four exist only now. Each routine also sets its
    // label's width, which the builder had only set to a provisional size.
    FnAtualizaStPage();
    FnAtualizaStZoom();
    FnAtualizaStLineSize();
    FnAtualizaStSymbolSize();
}

namespace {

// The kind table's tools of one palette, which follow the palette's own.
std::vector<const char*> catalogo(TPaleta paleta) {
    std::vector<const char*> nomes;
    for (const TTipoSimbolo& t : FnCatalogo())
        if (t.paleta == paleta) nomes.push_back(t.acao);
    return nomes;
}

// The nine tools the Residential and Lighting palettes start with.
const std::vector<const char*> Computacao = {"AcPointer",  "AcText",   "AcLine",     "AcLink",      "AcKorvLink",
                                             "AcComputer", "AcServer", "AcTerminal", "AcController"};

}  // namespace

// Adds one button for each name, in the order given. criaAcoes must have made every named action
// before, because FnAcao gives null for an unknown name and the toolbar routine needs a real
// action. One action may stand in several palettes: each bar gets its own button, and Qt keeps
// their checked state and caption alike.
void TFormDiagrama::FnAdicionaFerramentas(QToolBar* Toolbar, const std::vector<const char*>& Nomes) {
    for (const char* nome : Nomes) FnAddButtonToolbar(Toolbar, FnAcao(QString::fromLatin1(nome)));
    // Comes after the loop so that the buttons are already on the bar. Palettes built in two calls
    // pass the same bar here twice, so the routine has to bear repeated calls.
    FnVigiaDuploClique(Toolbar);
}

// The whole palette is listed here; unlike the ladder, residential and lighting palettes it takes
// no tools from the catalogue. The order of the names is the order of the buttons.
void TFormDiagrama::FnCreateToolbarFlowchart(QToolBar* Toolbar) {
    FnAdicionaFerramentas(Toolbar, {"AcPointer", "AcText", "AcLine", "AcLink", "AcConnector", "AcEvent",
                                    "AcTerminator", "AcCircle", "AcEllipse", "AcSimpleProcess", "AcComplexProcess",
                                    "AcCard", "AcDecision", "AcInputOutput", "AcManualInput", "AcDisplay",
                                    "AcDatabase", "AcDocument", "AcDelay", "AcDataTransmission", "AcReference"});
}

void TFormDiagrama::FnCreateToolbarLadder(QToolBar* Toolbar) {
    FnAdicionaFerramentas(Toolbar, {"AcPointer", "AcText", "AcLine", "AcLink", "AcContactNA", "AcContactNF",
                                    "AcCoilNA", "AcCoilNF"});
    // A second call puts the catalogue's ladder symbols after the eight tools above. A new one
    // needs only a catalogue row with this palette.
    FnAdicionaFerramentas(Toolbar, catalogo(TPaleta::Ladder));
}

void TFormDiagrama::FnCreateToolbarIndustrial(QToolBar* Toolbar) {
    FnAdicionaFerramentas(Toolbar, {"AcPointer", "AcText", "AcLine", "AcLink", "AcKorvLink", "AcComputer",
                                    "AcServer", "AcTerminal", "AcController", "AcKorvProcess", "AcSensorAmplifier",
                                    "AcVibrationSensor", "AcEnergySensor", "AcMachine", "AcMill", "AcRunningMachine",
                                    "AcBoiler", "AcWorkbench"});
}

// Shares its first nine tools with the lighting palette through Computacao, so a change to that
// list alters both bars. The symbols of its own come from the catalogue.
void TFormDiagrama::FnCreateToolbarResidencial(QToolBar* Toolbar) {
    FnAdicionaFerramentas(Toolbar, Computacao);
    FnAdicionaFerramentas(Toolbar, catalogo(TPaleta::Residencial));
}

void TFormDiagrama::FnCreateToolbarIluminacao(QToolBar* Toolbar) {
    FnAdicionaFerramentas(Toolbar, Computacao);
    FnAdicionaFerramentas(Toolbar, catalogo(TPaleta::Iluminacao));
}

// Adds the buttons directly, not through FnAdicionaFerramentas: these are commands outside the
// tool group, so the bar is not handed to FnVigiaDuploClique.
void TFormDiagrama::FnCreateToolbarCreations(QToolBar* Toolbar) {
    for (QAction* a : {AcReport, AcQuotation, AcProjectPlan, AcSchedule, AcProgramming})
        FnAddButtonToolbar(Toolbar, a);
}

void TFormDiagrama::FnCreateMenuFile(QMenu* MenuItem) {
    MenuItem->addAction(AcMenuNew);
    MenuItem->addAction(AcMenuOpen);
    // The File menu owns the submenu, so it is destroyed with it.
    mnRecentes = new TGreyedMenu(MenuItem);
    mnRecentes->setObjectName(QStringLiteral("mnRecentes"));
    // A submenu shows in its parent through this action, which has an object name separate from
    // the menu's. It belongs to the submenu and not to the form, so FnAcao does not find it.
    mnRecentes->menuAction()->setObjectName(QStringLiteral("mnRecentes"));
    mnRecentes->setToolTipsVisible(true);
    MenuItem->addMenu(mnRecentes);
    // Files come and go while the program runs: the menu looks again each
    // time it opens.
    connect(mnRecentes, &QMenu::aboutToShow, this, &TFormDiagrama::FnAtualizaRecentes);
    for (QAction* a : {AcMenuSaveAs, AcMenuSave, AcExport}) MenuItem->addAction(a);
    MenuItem->addSeparator();
    for (QAction* a : {AcPrintPreview, AcMenuPrint}) MenuItem->addAction(a);
    MenuItem->addSeparator();
    MenuItem->addAction(AcQuit);
    // A QMenu does not show the tooltips of its actions unless told to; without this the hints
    // FnAjustaDicas sets would appear on toolbars only. The recent files submenu needs its own
    // call, as the setting is not inherited.
    MenuItem->setToolTipsVisible(true);
    // A first filling, since aboutToShow comes only once the submenu is opened.
    FnAtualizaRecentes();
}

// --- Status texts --------------------------------------------------------

void TFormDiagrama::FnAtualizaStPage() {
    // With no document there is no page to name, and the label keeps its text.
    if (Projeto.DadoDocumento.empty()) return;
    const TDadoDocumento& d = Projeto.DadoDocumento[0];
    // Pagina counts from zero and is shown from one: Pagina 0 with Paginas 3 gives "[1/3]" under
    // the caption.
    mostraTexto(stPage, FnReadLanguage(QStringLiteral("Page"), 0) + CRLF + QLatin1Char('[') +
                            QString::number(d.Pagina + 1) + QLatin1Char('/') + QString::number(d.Paginas) +
                            QLatin1Char(']'));
}

void TFormDiagrama::FnAtualizaStZoom() {
    // The number is the view's current zoom, so this has to run after each change of it. With
    // iZoom 100 the second line reads "[100%]".
    mostraTexto(stZoom, FnReadLanguage(QStringLiteral("Zoom"), 0) + CRLF + QLatin1Char('[') +
                            QString::number(Vista->geometry().iZoom) + QStringLiteral("%]"));
}

void TFormDiagrama::FnAtualizaStLineSize() {
    // The line width is a property of the page, so without a valid page there is nothing to show.
    // The symbol size below is held by the form and needs no such test.
    if (!FnPaginaValida()) return;
    mostraTexto(stLineSize, FnReadLanguage(QStringLiteral("LineSize"), 9) + CRLF + QLatin1Char('[') +
                                QString::number(FnPagina().TamanhoLinha) + QLatin1Char(']'));
}

void TFormDiagrama::FnAtualizaStSymbolSize() {
    mostraTexto(stSymbolSize, FnReadLanguage(QStringLiteral("SymbolSize"), 9) + CRLF + QLatin1Char('[') +
                                  QString::number(iSymbolSize) + QLatin1Char(']'));
}

// Puts the whole editor into the current language and may run again at each change. The order
// matters: captions come first and reset each tooltip, FnAjustaDicas then adds to those tooltips,
// and the toolbar is refitted after its captions have changed. Parts that are not built yet are
// skipped through null tests.
void TFormDiagrama::FnAjustaIdioma() {
    FnAtualizaStPage();
    FnAtualizaStZoom();
    for (auto [botao, chave] : {std::pair(cbFillColor, "FillColor"), std::pair(cbLineColor, "LineColor")}) {
        if (!botao) continue;
        const QString texto = FnReadLanguage(QString::fromLatin1(chave), 10).replace(CRLF, QStringLiteral("\n"));
        botao->setText(texto);
        int largura = 0;
        for (const QString& linha : texto.split(QLatin1Char('\n')))
            largura = std::max(largura, botao->fontMetrics().horizontalAdvance(linha));
        // Wide enough for the colour swatch or the widest caption line, whichever is larger, plus
        // 6 pixels: a swatch of 27 and a line of 50 give 56.
        botao->setFixedWidth(std::max(botao->iconSize().width(), largura) + 6);
    }
    FnAtualizaStLineSize();
    FnAtualizaStSymbolSize();
    FnAjustaIdiomaPaginas();
    for (const auto& [nome, chave] : LegendasAcoes) {
        QAction* acao = FnAcao(QString::fromLatin1(nome));
        if (!acao) continue;
        QString k = QString::fromLatin1(chave);
        // The star is a mark on the caption, not part of the language key. "Controller*" is looked
        // up as "Controller" and the star is put back after the translation; with it left in, the
        // lookup would use a key of another name.
        const bool asterisco = k.endsWith(QLatin1Char('*'));
        if (asterisco) k.chop(1);
        QString texto = FnReadLanguage(k);
        if (asterisco) texto += QLatin1Char('*');
        acao->setText(texto);
        // Overwrites the tooltip instead of adding to it. This clears the hint lines of the
        // previous language, which would otherwise pile up at each call.
        acao->setToolTip(texto);
    }
    // The catalogue's tools are not in LegendasAcoes and take their captions from their own rows.
    for (const TTipoSimbolo& t : FnCatalogo()) {
        if (QAction* acao = FnAcao(QString::fromLatin1(t.acao))) {
            const QString texto = FnReadLanguage(QString::fromLatin1(t.chave));
            acao->setText(texto);
            acao->setToolTip(texto);
        }
    }
    // Must follow both caption loops, which would erase the hints.
    FnAjustaDicas();
    FnSincronizaFerramenta();  // a kept tool says so in the new language
    FnAjustaIdiomaArranjo();
    FnAjustaIdiomaRota();
    FnAtualizaRecentes();
    // The button widths are computed from the action captions, so this waits until those are
    // translated. The bar may not exist yet when the language is first applied.
    if (tbPropriedades_) FnAjustaLarguraBotoes(tbPropriedades_);
    FnAtualizaModificado();  // Undo and Redo name their steps in the new language
}

// Builds the tooltips in layers: caption and shortcut first, then a line of explanation. It relies
// on FnAjustaIdioma having just reset the tooltips; run twice on its own, it would repeat the
// extra line of the commands that have no shortcut.
void TFormDiagrama::FnAjustaDicas() {
    // A command with a shortcut names it, so the keyboard is learnt from the
    // pointer; the toolbar's Save button runs Save.
    for (QAction* acao :
         {AcMenuNew, AcMenuOpen, AcMenuSaveAs, AcMenuSave, AcExport, AcMenuPrint, AcQuit, AcSaveFile}) {
        // AcSaveFile has no shortcut of its own and shows the one of AcMenuSave, which runs the
        // same handler. Giving the same keys to both would make the shortcut ambiguous in Qt.
        const QAction* comAtalho = acao == AcSaveFile ? AcMenuSave : acao;
        if (!acao || !comAtalho || comAtalho->shortcut().isEmpty()) continue;
        // Starts from the caption, so it replaces the tooltip and must come before the loop below.
        // Save As ends up as its caption with the keys in brackets, followed by its hint on a
        // second line.
        acao->setToolTip(acao->text() + QStringLiteral(" (") +
                         comAtalho->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));
    }
    for (const auto& [nome, chave] : DicasAcoes)
        if (QAction* acao = FnAcao(QString::fromLatin1(nome)))
            acao->setToolTip(acao->toolTip() + QLatin1Char('\n') + texto(chave));
    if (tbPropriedades_) {
        for (const auto& [nome, chave] : DicasControles)
            if (auto* controle = tbPropriedades_->findChild<QWidget*>(QString::fromLatin1(nome)))
                controle->setToolTip(texto(chave));
        // Each part of a spin button has its own hint, besides the tooltip of the whole control
        // set above.
        for (const TDicaParte& d : DicasPartes)
            if (auto* spin = tbPropriedades_->findChild<TSpinButton*>(QString::fromLatin1(d.spin)))
                spin->SetPartHint(d.parte, texto(d.chave));
    }
    const std::tuple<TColorButton*, const char*, const char*> cores[] = {
        {cbFillColor, "FillColor", "FillColorHint"}, {cbLineColor, "LineColor", "LineColorHint"}};
    for (const auto& [botao, legenda, chave] : cores)
        if (botao) botao->setToolTip(texto(legenda) + QLatin1Char('\n') + texto(chave));
}

// Gives the fill colour on the button. Before the bar is built it falls back to white, the colour
// the button starts with; the line colour does the same with black.
TColor TFormDiagrama::FnCorPreenchimento() const {
    return cbFillColor ? corRegistro(cbFillColor->ButtonColor()) : FnRGB(255, 255, 255);
}

TColor TFormDiagrama::FnCorLinha() const {
    return cbLineColor ? corRegistro(cbLineColor->ButtonColor()) : FnRGB(0, 0, 0);
}

// --- Spin and colour buttons ---------------------------------------------

void TFormDiagrama::evStarBorderClick(int State) {
    // The first argument of stepBorder moves the side borders and the second the top and bottom
    // ones, one step at a time. Up gives (0, 1) and widens top and bottom; left gives (-1, 0) and
    // narrows the sides.
    switch (State) {
    case ssUpBtn: Documento.stepBorder(0, 1); break;
    case ssDownBtn: Documento.stepBorder(0, -1); break;
    case ssLeftBtn: Documento.stepBorder(-1, 0); break;
    case ssRightBtn: Documento.stepBorder(1, 0); break;
    case ssCenterBtn: Documento.resetBorder(); break;
    default: break;
    }
}

void TFormDiagrama::evGridClick(int State) {
    // Only up and down act; a press on another part does nothing. The line width handler below
    // follows the same rule.
    if (State == ssUpBtn) Documento.stepGrid(1);
    else if (State == ssDownBtn) Documento.stepGrid(-1);
}

void TFormDiagrama::evLineSizeClick(int State) {
    if (State == ssUpBtn) Documento.stepLineWidth(1);
    else if (State == ssDownBtn) Documento.stepLineWidth(-1);
}

// The size is the next symbol's, and the selected symbol's when there is one.
void TFormDiagrama::evSymbolSizeClick(int State) {
    std::int16_t tamanho = iSymbolSize;
    // The tests come before the step, so the size stays within LimiteSimbolo: at Maximo a press on
    // up changes nothing, and one below it reaches Maximo exactly.
    if (State == ssUpBtn && tamanho < LimiteSimbolo.Maximo) ++tamanho;
    else if (State == ssDownBtn && tamanho > LimiteSimbolo.Minimo) --tamanho;
    // The form keeps the new size for the next symbol whether or not one is selected. At a limit
    // the unchanged size is still passed to the document.
    iSymbolSize = tamanho;
    FnAtualizaStSymbolSize();
    Documento.setSymbolSize(tamanho);
}

namespace {

// Tells whether a page, counted from zero, holds at least one active object or link. Inactive
// entries stay in the project's lists and must not count, or a page emptied by the user would
// still look occupied.
bool FnPaginaTemDesenhos(const TProjeto& projeto, int pagina) {
    for (const TDadoObjeto& o : projeto.DadoObjeto)
        if (o.Ativo && o.Pagina == pagina) return true;
    for (const TDadoLink& l : projeto.DadoLink)
        if (l.Ativo && l.Pagina == pagina) return true;
    return false;
}

}  // namespace

bool TFormDiagrama::FnConfirmaRemocaoPagina() {
    // The question belongs to the diagram's window so that it opens over the drawing, or to the
    // form when there is no diagram. The default button is left at No, so pressing Enter by reflex
    // keeps the page.
    return FnPerguntaSimNao(PaintBox_Diagrama ? PaintBox_Diagrama->window() : this,
                            FnReadLanguage(QStringLiteral("RemovePage")),
                            FnReadLanguage(QStringLiteral("RemoveLastPageWithDrawings?")));
}

void TFormDiagrama::evStarPageClick(int State) {
    if (Projeto.DadoDocumento.empty()) return;
    // A reference into the project's list. Each case reads it only to decide or to form the
    // argument, not after the call to Documento, which may change the project.
    const TDadoDocumento& d = Projeto.DadoDocumento[0];
    switch (State) {
    case ssUpBtn: Documento.showPage(d.Pagina - 1); break;
    case ssDownBtn: Documento.showPage(d.Pagina + 1); break;
    // The tests run in order of cost: at PaginasMinimo nothing happens and nothing is asked, an
    // empty last page goes at once, and only one with drawings brings up the question. With
    // Paginas 3 the page examined is index 2, whichever page is on view.
    case ssLeftBtn:
        // The drawings of the last page stay in the project, out of sight
        // until a page takes its place again; the user is told before they
        // disappear.
        if (d.Paginas > PaginasMinimo &&
            (!FnPaginaTemDesenhos(Projeto, d.Paginas - 1) || FnConfirmaRemocaoPagina()))
            Documento.removeLastPage();
        break;
    // The new page is given the form's font dialog along with the request.
    case ssRightBtn: Documento.addPage(FontDialog1); break;
    default: break;
    }
}

void TFormDiagrama::evFillColorChanged() {
    // setFillColor reports whether FnEditorObjeto has to follow; on false nothing more is done.
    // The line colour handler works alike.
    if (Documento.setFillColor(FnCorPreenchimento())) FnEditorObjeto();
}

void TFormDiagrama::evLineColorChanged() {
    if (Documento.setLineColor(FnCorLinha())) FnEditorObjeto();
}

// Does the same as the centre of the border spin button, so the two stay alike as long as both
// call resetBorder.
void TFormDiagrama::AcBorderExecute() { Documento.resetBorder(); }

void TFormDiagrama::AcGridExecute() { Documento.toggleGrid(); }

// The clipboard takes the image made by FnPaginaInteira as a picture and loses what it held
// before.
void TFormDiagrama::AcCopyToClipboardExecute() { QApplication::clipboard()->setImage(FnPaginaInteira()); }

}  // namespace korvanta
