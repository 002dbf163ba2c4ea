// The pages of the settings window and of the object editor: their controls
// at fixed positions, their captions, and how the window shows one of them.
#include "formdiagrama.h"

#include "campos.h"
#include "idioma.h"
#include "dates.h"
#include "paginas.h"
#include "paintbox.h"

#include <QAction>
#include <QCalendarWidget>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <algorithm>

namespace korvanta {

namespace {

constexpr int AlturaEdicao = 23;
constexpr int AlturaBotao = 25;
constexpr int LarguraBotao = 129;
// Captions sit this far above the control they name.
constexpr int AlturaRotulo = 16;

const char* const FormatosData[] = {"DD/MM/YYYY", "MM/DD/YYYY", "YYYY/MM/DD",
                                    "DD-MM-YYYY", "MM-DD-YYYY", "YYYY-MM-DD"};

QPushButton* botao(QWidget* pai, const char* nome, const char* chave, int x, int y, int largura = LarguraBotao) {
    auto* b = new QPushButton(QString::fromLatin1(chave), pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(x, y, largura, AlturaBotao);
    return b;
}

QLabel* rotulo(QWidget* pai, const char* nome, const char* chave, int x, int y) {
    auto* l = new QLabel(QString::fromLatin1(chave), pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->move(x, y);
    l->adjustSize();
    return l;
}

QComboBox* combo(QWidget* pai, const char* nome, int x, int y, int largura) {
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setGeometry(x, y, largura, AlturaEdicao + 2);
    return c;
}

// The pages place their controls at fixed positions, laid out left to right
// in a `largura` wide area; in a right-to-left language each control takes
// the mirrored place, so fields, calendars and buttons read from the right.
// The left-to-right place is kept on the control for the way back.
void espelha(const QList<QWidget*>& controles, int largura) {
    const bool direitaEsquerda = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    for (QWidget* c : controles) {
        QVariant x = c->property("xEsquerdaDireita");
        if (!x.isValid()) {
            x = c->x();
            c->setProperty("xEsquerdaDireita", x);
        }
        c->move(direitaEsquerda ? largura - x.toInt() - c->width() : x.toInt(), c->y());
    }
}

// A month calendar small enough for its 225-pixel-wide place: no week
// numbers, one-letter day names; at least 160 high, and as high as the
// system's font needs for all six weeks of a month. Its day columns may be
// as narrow as a two-digit day: the style's wider minimum would push the
// seventh column out of sight behind a scroll.
QCalendarWidget* calendario(QWidget* pai, const char* nome, int x, int y) {
    auto* c = new QCalendarWidget(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    c->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    c->setGridVisible(false);
    if (auto* dias = c->findChild<QTableView*>())
        dias->horizontalHeader()->setMinimumSectionSize(dias->fontMetrics().horizontalAdvance(QStringLiteral("88")) + 8);
    c->setSelectedDate(QDate(2017, 3, 3));
    c->setGeometry(x, y, 225, std::max(160, c->minimumSizeHint().height()));
    return c;
}

QLineEdit* entrada(QWidget* pai, const char* nome, int x, int y, int largura) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setAlignment(Qt::AlignCenter);
    e->setGeometry(x, y, largura, AlturaEdicao);
    e->hide();
    return e;
}

}  // namespace

QDate FnDataDoDia(TDateTime valor) {
    const CivilDate d = FnDecodeDate(valor);
    return QDate(d.year, d.month, d.day);
}

TDateTime FnMudaDia(TDateTime valor, const QDate& dia) {
    if (!dia.isValid() || dia == FnDataDoDia(valor)) return valor;
    return FnReplaceDay(valor, {dia.year(), dia.month(), dia.day()});
}

QLineEdit* FnCriaEdicaoRotulada(QWidget* pagina, const char* nome, int x, int y, int largura) {
    auto* e = new QLineEdit(pagina);
    e->setObjectName(QString::fromLatin1(nome));
    e->setGeometry(x, y, largura, AlturaEdicao);
    auto* l = new QLabel(QString::fromLatin1(nome), pagina);
    l->setObjectName(e->objectName() + QStringLiteral("Label"));
    l->setBuddy(e);
    const int altura = l->sizeHint().height();
    l->move(x, y - altura - 1);
    l->adjustSize();
    return e;
}

QLabel* FnRotuloDe(QLineEdit* edicao) {
    if (!edicao || !edicao->parentWidget()) return nullptr;
    return edicao->parentWidget()->findChild<QLabel*>(edicao->objectName() + QStringLiteral("Label"),
                                                      Qt::FindDirectChildrenOnly);
}

void TFormDiagrama::FnCriaPaginas() {
    if (leProjeto) return;
    // A small dialog over the main window: fixed size, a close box only.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcDiagrama);
    const auto pagina = [this](TPaginaConfig i, const char* nome) {
        QWidget* p = pcDiagrama->widget(static_cast<int>(i));
        p->setObjectName(QString::fromLatin1(nome));
        return p;
    };

    // Configuration.
    QWidget* capa = pagina(TPaginaConfig::Configuracao, "Capa");
    leProjeto = FnCriaEdicaoRotulada(capa, "leProjeto", 16, 24, 448);
    leDocument = FnCriaEdicaoRotulada(capa, "leDocument", 16, 72, 216);
    leVersion = FnCriaEdicaoRotulada(capa, "leVersion", 248, 72, 216);
    leCompany = FnCriaEdicaoRotulada(capa, "leCompany", 16, 120, 448);
    leDepartment = FnCriaEdicaoRotulada(capa, "leDepartment", 16, 168, 448);
    leAuthor = FnCriaEdicaoRotulada(capa, "leAuthor", 16, 216, 448);
    lDocumentDate = rotulo(capa, "lDocumentDate", "DocumentDate", 16, 248);
    cDocumentDate = calendario(capa, "cDocumentDate", 16, 266);
    lDateFormat = rotulo(capa, "lDateFormat", "DateFormat", 256, 248);
    cbDateFormat = combo(capa, "cbDateFormat", 256, 264, 208);
    cbDateFormat->setEditable(true);
    cbDateFormat->setInsertPolicy(QComboBox::NoInsert);
    for (const char* f : FormatosData) cbDateFormat->addItem(QString::fromLatin1(f));
    cbDateFormat->setCurrentIndex(0);
    lPaperSize = rotulo(capa, "lPaperSize", "PaperSize", 256, 296);
    cbPaperSize = combo(capa, "cbPaperSize", 256, 312, 208);
    for (const TTamanhoPapel& t : TamanhosPapel) cbPaperSize->addItem(QString::fromLatin1(t.Nome));
    cbPaperSize->setCurrentIndex(2);
    lCurrentPageModel = rotulo(capa, "lCurrentPageModel", "CurrentPageTemplate", 256, 344);
    cbPageModel = combo(capa, "cbPageModel", 256, 360, 208);
    for (const char* m : ModeloPaginaLista) cbPageModel->addItem(QString::fromLatin1(m));
    cbPageModel->setCurrentIndex(0);
    cbOpcoes = new QGroupBox(QStringLiteral("Options"), capa);
    cbOpcoes->setObjectName(QStringLiteral("cbOpcoes"));
    cbOpcoes->setGeometry(256, 392, 208, 48);
    cbMostraData = new QCheckBox(QStringLiteral("ShowDate"), cbOpcoes);
    cbMostraData->setObjectName(QStringLiteral("cbMostraData"));
    auto* opcoes = new QVBoxLayout(cbOpcoes);
    opcoes->setContentsMargins(8, 2, 8, 4);
    opcoes->addWidget(cbMostraData);
    gbSpecialData = new QGroupBox(QStringLiteral("SpecialData"), capa);
    gbSpecialData->setObjectName(QStringLiteral("gbSpecialData"));
    gbSpecialData->setGeometry(16, 440, 448, 105);
    // Group contents start below the group's caption.
    constexpr int topoGrupo = 28;
    btCustomerData = botao(gbSpecialData, "btCustomerData", "CustomerData", 8, topoGrupo, 201);
    btQuotation = botao(gbSpecialData, "btQuotation", "Quotation", 232, topoGrupo, 201);
    btOKConfig = botao(capa, "btOKConfig", "OK", 335, 576);
    connect(btCustomerData, &QPushButton::clicked, this, [this] { btCustomerDataClick(); });
    connect(btQuotation, &QPushButton::clicked, this, [this] { btQuotationClick(); });
    connect(btOKConfig, &QPushButton::clicked, this, [this] { btOKConfigClick(); });

    // Title.
    QWidget* titulo = pagina(TPaginaConfig::Titulo, "TabSheet4");
    leTitle = FnCriaEdicaoRotulada(titulo, "leTitle", 16, 24, 448);
    btTitleFont = botao(titulo, "btTitleFont", "Font", 16, 56);
    btOKTitle = botao(titulo, "btOKTitle", "OK", 335, 56);
    connect(btTitleFont, &QPushButton::clicked, this, [this] { btTitleFontClick(); });
    connect(btOKTitle, &QPushButton::clicked, this, [this] { btOKTitleClick(); });
    connect(leTitle, &QLineEdit::returnPressed, this, [this] { btOKTitleClick(); });

    pagina(TPaginaConfig::NaoUsada, "TabSheet3");

    // Customer data.
    QWidget* cliente = pagina(TPaginaConfig::Cliente, "TabSheet1");
    leCustomerName = FnCriaEdicaoRotulada(cliente, "leCustomerName", 16, 24, 448);
    leCustomerCNPJ = FnCriaEdicaoRotulada(cliente, "leCustomerCNPJ", 16, 72, 448);
    leCustomerAddress = FnCriaEdicaoRotulada(cliente, "leCustomerAddress", 16, 120, 448);
    leCustomerDistrict = FnCriaEdicaoRotulada(cliente, "leCustomerDistrict", 16, 168, 344);
    leCustomerCity = FnCriaEdicaoRotulada(cliente, "leCustomerCity", 16, 216, 344);
    leCustomerState = FnCriaEdicaoRotulada(cliente, "leCustomerState", 376, 216, 88);
    leCustomerCountry = FnCriaEdicaoRotulada(cliente, "leCustomerCountry", 16, 264, 344);
    leCustomerZipCode = FnCriaEdicaoRotulada(cliente, "leCustomerZipCode", 16, 312, 344);
    leCustomerPhone = FnCriaEdicaoRotulada(cliente, "leCustomerPhone", 16, 360, 344);
    leCustomerEmail = FnCriaEdicaoRotulada(cliente, "leCustomerEmail", 16, 408, 344);
    leSeller = FnCriaEdicaoRotulada(cliente, "leSeller", 16, 456, 448);
    btOKCustomer = botao(cliente, "btOKCustomer", "OK", 335, 496);
    connect(btOKCustomer, &QPushButton::clicked, this, [this] { btOKDadosClienteClick(); });

    // Quotation.
    QWidget* orcamento = pagina(TPaginaConfig::Orcamento, "TabSheet2");
    btOKQuotation = botao(orcamento, "btOKQuotation", "OK", 335, 496);
    connect(btOKQuotation, &QPushButton::clicked, this, [this] { btOKQuotationClick(); });

    // Object editor: the entry fields lie over the preview where the symbol
    // shows its captions.
    QWidget* editor = pagina(TPaginaConfig::EditorObjeto, "TabSheet5");
    auto* painel = new QWidget(editor);
    painel->setObjectName(QStringLiteral("Panel6"));
    painel->setGeometry(0, 0, 480, 440);
    pbEdit = new TPaintBox(painel);
    pbEdit->setObjectName(QStringLiteral("pbEdit"));
    pbEdit->setGeometry(144, 16, 190, 190);
    pbEdit->OnPaint = [this](QPainter& p, const QRect& r) { evPaintBoxEditorPaint(p, r); };
    txtEntrada1 = entrada(painel, "txtEntrada1", 192, 72, 90);
    txtEntrada2 = entrada(painel, "txtEntrada2", 192, 120, 90);
    txtEntrada3 = entrada(painel, "txtEntrada3", 152, 96, 34);
    txtEntrada4 = entrada(painel, "txtEntrada4", 288, 96, 34);
    txtEntrada5 = entrada(painel, "txtEntrada5", 224, 168, 34);
    lStartDate = rotulo(painel, "lStartDate", "StartDate", 8, 214);
    cStartDate = calendario(painel, "cStartDate", 8, 232);
    lEndDate = rotulo(painel, "lEndDate", "EndDate", 248, 214);
    cEndDate = calendario(painel, "cEndDate", 248, 232);
    btOKEditorObjeto = botao(painel, "btOKEditorObjeto", "OK", 344, 408);
    btCancelEditorObjeto = botao(painel, "btCancelEditorObjeto", "Cancel", 208, 408);
    connect(btOKEditorObjeto, &QPushButton::clicked, this, [this] { FnFinalizaEditorObjeto(); });
    connect(btCancelEditorObjeto, &QPushButton::clicked, this, [this] { FnCancelaPagina(); });
    // Enter in a field confirms, as the OK button does.
    for (QLineEdit* e : {txtEntrada1, txtEntrada2, txtEntrada3, txtEntrada4, txtEntrada5})
        connect(e, &QLineEdit::returnPressed, this, [this] { FnFinalizaEditorObjeto(); });

    // As in any dialog, Enter in a field confirms the page (Escape: see
    // keyPressEvent).
    for (QLineEdit* e : {leProjeto, leDocument, leVersion, leCompany, leDepartment, leAuthor})
        connect(e, &QLineEdit::returnPressed, this, [this] { btOKConfigClick(); });
    for (QLineEdit* e : {leCustomerName, leCustomerCNPJ, leCustomerAddress, leCustomerDistrict, leCustomerCity,
                         leCustomerState, leCustomerCountry, leCustomerZipCode, leCustomerPhone, leCustomerEmail,
                         leSeller})
        connect(e, &QLineEdit::returnPressed, this, [this] { btOKDadosClienteClick(); });
    // A page still open when another project is started or opened shows the
    // old project; it closes, so its OK cannot write over the new one.
    for (QAction* a : {AcMenuNew, AcMenuOpen})
        if (a) connect(a, &QAction::triggered, this, &QWidget::close);

    FnAjustaIdiomaPaginas();
}

void TFormDiagrama::FnAjustaIdiomaPaginas() {
    if (!leProjeto) {
        FnCriaPaginas();  // builds them with their captions
        return;
    }
    FnLegendaCampos(FnCamposConfiguracao(*this));
    FnLegendaCampos(FnCamposModeloPagina(*this));
    FnLegendaCampos(FnCamposTitulo(*this));
    FnLegendaCampos(FnCamposCliente(*this));
    FnLegendaCampos(FnCamposEditorObjeto(*this));
    // The controls that show no field.
    const TLegenda legendas[] = {
        {cbOpcoes, "Options"},
        {gbSpecialData, "SpecialData"},
        {btCustomerData, "CustomerData"},
        {btQuotation, "Quotation"},
        {btOKConfig, "OK", "KeepTheChanges"},
        {btTitleFont, "Font", "TitleFont"},
        {btOKTitle, "OK", "KeepTheChanges"},
        {btOKCustomer, "OK", "KeepTheChanges"},
        {btOKQuotation, "OK"},
        {btOKEditorObjeto, "OK", "KeepTheChanges"},
        {btCancelEditorObjeto, "Cancel", "DropTheChanges"},
    };
    FnAplicaLegendas(legendas);
    FnAjustaMarcadores();
    // Captions first: a control's mirrored place depends on its width. The
    // object editor's fields lie over the drawn symbol, which is never
    // mirrored; its dates and buttons are.
    for (int i = 0; i < static_cast<int>(TPaginaConfig::EditorObjeto); ++i)
        espelha(pcDiagrama->widget(i)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly), 480);
    espelha(gbSpecialData->findChildren<QWidget*>(Qt::FindDirectChildrenOnly), gbSpecialData->width());
    espelha({lStartDate, cStartDate, lEndDate, cEndDate, btOKEditorObjeto, btCancelEditorObjeto}, 480);
}

// Escape as a dialog takes it: only when no control of the page used it, so
// Escape in an open list closes the list and nothing else.
void TFormDiagrama::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        FnCancelaPagina();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormDiagrama::FnCancelaPagina() {
    // Customer data and quotation are opened from the configuration page and
    // lead back to it, with what was typed there.
    const auto pagina = static_cast<TPaginaConfig>(pcDiagrama->currentIndex());
    if (pagina == TPaginaConfig::Cliente || pagina == TPaginaConfig::Orcamento) {
        FnVoltaConfiguracao();
        return;
    }
    close();
}

void TFormDiagrama::FnVoltaConfiguracao() {
    FnMostraPagina(TPaginaConfig::Configuracao, 480, 640, FnReadLanguage(QStringLiteral("Configuration")));
    btCustomerData->setFocus();
}

void TFormDiagrama::FnMostraPagina(TPaginaConfig Pagina, int Largura, int Altura, const QString& Titulo) {
    FnCriaPaginas();
    pcDiagrama->setCurrentIndex(static_cast<int>(Pagina));
    setFixedSize(Largura, Altura);
    setWindowTitle(Titulo);
    if (!isVisible()) {
        // Centred on the screen, but never with its caption above the top
        // of a screen too small for it.
        if (const QScreen* tela = screen()) {
            const QRect area = tela->availableGeometry();
            const QPoint canto = area.center() - QPoint(Largura / 2, Altura / 2);
            move(std::max(canto.x(), area.left()), std::max(canto.y(), area.top()));
        }
        show();
    }
    raise();
    activateWindow();
}

void TFormDiagrama::hideEvent(QHideEvent* event) {
    // A closed editor refers to no object any more; what a later OK writes
    // always belongs to the object the editor was opened for.
    if (!event->spontaneous()) iObjetoEditado = -1;
    QWidget::hideEvent(event);
}

}  // namespace korvanta
