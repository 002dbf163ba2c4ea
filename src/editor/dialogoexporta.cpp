/*
 * Builds the export dialog, restores the last used choices and turns the controls into a
 * TPedidoExporta. The constructor creates the controls, fills in the saved settings and connects
 * the change signals last. From then on a change runs atualiza, which asks pedido for the request
 * and brings the pixel size, the file note and the OK button in line with it. On OK, accept
 * repeats the test, saves the choices through lembra and closes the dialog.
 */
#include "dialogoexporta.h"

#include "idioma.h"
#include "model.h"
#include "settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <string>

namespace korvanta {

namespace {

// One row of the format list. sufixo serves as item data, file extension and saved setting; nome
// is the item's text and also the file dialog's filter, so it must keep the form "PNG (*.png)".
// pedido indexes kFormatos by the combo index, so both must stay in the same order.
struct Formato {
    TFormatoExporta formato;
    const char* sufixo;
    const char* nome;
};
// In the order the list shows them.
constexpr Formato kFormatos[] = {
    {TFormatoExporta::Png, "png", "PNG (*.png)"}, {TFormatoExporta::Svg, "svg", "SVG (*.svg)"},
    {TFormatoExporta::Pdf, "pdf", "PDF (*.pdf)"}, {TFormatoExporta::Bmp, "bmp", "BMP (*.bmp)"},
    {TFormatoExporta::Dxf, "dxf", "DXF (*.dxf)"}};

QString texto(const char* chave) { return FnReadLanguage(QString::fromLatin1(chave)); }

std::string lido(const char* chave, const char* padrao) { return settings::value(chave, padrao); }

}  // namespace

TDialogoExporta::TDialogoExporta(const TProjeto& projeto, int paginaAtual, std::vector<std::uint32_t> objetos,
                                 std::vector<std::uint32_t> links, const QString& nomeSugerido, QWidget* pai)
    : QDialog(pai), projeto_(projeto), paginaAtual_(paginaAtual), objetos_(std::move(objetos)),
      links_(std::move(links)) {
    setObjectName(QStringLiteral("DialogoExporta"));
    setWindowTitle(texto("Export"));
    auto* forma = new QFormLayout;

    cbFormato = new QComboBox(this);
    cbFormato->setObjectName(QStringLiteral("cbFormato"));
    for (const Formato& f : kFormatos) cbFormato->addItem(QString::fromLatin1(f.nome), QString::fromLatin1(f.sufixo));
    forma->addRow(texto("ExportFormat"), cbFormato);

    edArquivo = new QLineEdit(this);
    edArquivo->setObjectName(QStringLiteral("edArquivo"));
    // Room for a folder and a name.
    edArquivo->setMinimumWidth(edArquivo->fontMetrics().averageCharWidth() * 48);
    btProcura = new QPushButton(texto("Browse"), this);
    btProcura->setObjectName(QStringLiteral("btProcura"));
    auto* linhaArquivo = new QHBoxLayout;
    linhaArquivo->addWidget(edArquivo, 1);
    linhaArquivo->addWidget(btProcura);
    forma->addRow(texto("FileName"), linhaArquivo);

    rbAtual = new QRadioButton(texto("CurrentPage"), this);
    rbTodas = new QRadioButton(texto("AllPages"), this);
    rbIntervalo = new QRadioButton(texto("PageRange"), this);
    rbSelecao = new QRadioButton(texto("SelectionOnly"), this);
    edIntervalo = new QLineEdit(this);
    edIntervalo->setPlaceholderText(QStringLiteral("1-3,5"));
    edIntervalo->setToolTip(texto("PageRangeHint"));
    const std::pair<QWidget*, const char*> nomes[] = {{rbAtual, "rbAtual"}, {rbTodas, "rbTodas"},
                                                      {rbIntervalo, "rbIntervalo"}, {rbSelecao, "rbSelecao"},
                                                      {edIntervalo, "edIntervalo"}};
    for (const auto& [w, nome] : nomes) w->setObjectName(QString::fromLatin1(nome));
    auto* grupo = new QButtonGroup(this);
    auto* paginas = new QVBoxLayout;
    for (QRadioButton* r : {rbAtual, rbTodas}) {
        grupo->addButton(r);
        paginas->addWidget(r);
    }
    grupo->addButton(rbIntervalo);
    grupo->addButton(rbSelecao);
    auto* linhaIntervalo = new QHBoxLayout;
    linhaIntervalo->addWidget(rbIntervalo);
    linhaIntervalo->addWidget(edIntervalo, 1);
    paginas->addLayout(linhaIntervalo);
    paginas->addWidget(rbSelecao);
    // Exporting the selection needs at least one object or link. The restored page mode below
    // tests this enabled state, so it has to be set first.
    rbSelecao->setEnabled(!objetos_.empty() || !links_.empty());
    forma->addRow(texto("ExportPages"), paginas);

    spDpi = new QSpinBox(this);
    spDpi->setObjectName(QStringLiteral("spDpi"));
    spDpi->setRange(kDpiMinimo, kDpiMaximo);
    spDpi->setSuffix(QLatin1Char(' ') + texto("DotsPerInch"));
    lbPixels = new QLabel(this);
    lbPixels->setObjectName(QStringLiteral("lbPixels"));
    auto* linhaDpi = new QHBoxLayout;
    linhaDpi->addWidget(spDpi);
    linhaDpi->addWidget(lbPixels, 1);
    forma->addRow(texto("Resolution"), linhaDpi);

    ckTransparente = new QCheckBox(texto("TransparentBackground"), this);
    ckTransparente->setObjectName(QStringLiteral("ckTransparente"));
    forma->addRow(QString(), ckTransparente);

    lbArquivos = new QLabel(this);
    lbArquivos->setObjectName(QStringLiteral("lbArquivos"));
    lbArquivos->setWordWrap(true);
    // Plain text keeps characters such as < and & in file names from being read as rich text.
    lbArquivos->setTextFormat(Qt::PlainText);

    botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Ok)->setText(texto("Export"));
    botoes->button(QDialogButtonBox::Cancel)->setText(texto("Cancel"));
    // accept is virtual, so the OK button reaches the override in this class, with its test and
    // lembra, although QDialog is named here.
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(forma);
    tudo->addWidget(lbArquivos);
    tudo->addWidget(botoes);

    // The last export's settings; a selection is offered again only when
    // there is one.
    const QString sufixo = QString::fromStdString(lido("Export/Format", "png"));
    cbFormato->setCurrentIndex(std::max(0, cbFormato->findData(sufixo)));
    // The leading 0 keeps stoi from throwing on an empty or non-numeric setting, which then reads
    // as 0; "300" becomes "0300" and is still read as decimal 300.
    spDpi->setValue(std::stoi("0" + lido("Export/Dpi", std::to_string(kDpiPadrao).c_str())));
    if (spDpi->value() < kDpiMinimo) spDpi->setValue(kDpiPadrao);
    ckTransparente->setChecked(lido("Export/Transparent", "0") == "1");
    edIntervalo->setText(QString::fromStdString(lido("Export/Range", "")));
    const std::string modo = lido("Export/Pages", "current");
    (modo == "all" ? rbTodas : modo == "range" ? rbIntervalo : modo == "selection" && rbSelecao->isEnabled() ? rbSelecao : rbAtual)
        ->setChecked(true);
    const QString pasta = QString::fromStdString(lido("Export/Folder", ""));
    // The saved folder is used only while it still exists; otherwise the suggested name's folder
    // is taken. completeBaseName drops just the last extension, so "plan.v2.xml" gives "plan.v2".
    const QFileInfo sugerido(nomeSugerido);
    edArquivo->setText(QDir(pasta.isEmpty() || !QFileInfo(pasta).isDir() ? sugerido.absolutePath() : pasta)
                           .filePath(sugerido.completeBaseName() + QLatin1Char('.') + sufixo));

    // The signals are connected after the saved values are in place, so restoring them does not
    // run atualiza for each one; the call at the end of the constructor does it once.
    connect(cbFormato, &QComboBox::currentIndexChanged, this, [this] {
        // The file's extension follows the format.
        const QFileInfo f(edArquivo->text());
        // Cutting the file name off the text keeps the folder part as typed. "/tmp/a.b.png" loses
        // the 7 characters of "a.b.png", leaving "/tmp/", and switching to SVG gives
        // "/tmp/a.b.svg".
        const QString pastaArquivo = edArquivo->text().left(edArquivo->text().size() - f.fileName().size());
        edArquivo->setText(pastaArquivo + f.completeBaseName() + QLatin1Char('.') + cbFormato->currentData().toString());
        atualiza();
    });
    connect(btProcura, &QPushButton::clicked, this, &TDialogoExporta::procura);
    for (QRadioButton* r : {rbAtual, rbTodas, rbIntervalo, rbSelecao}) connect(r, &QRadioButton::toggled, this, &TDialogoExporta::atualiza);
    // textEdited comes from the user's editing and not from setText, so filling this field from
    // code does not choose the range option.
    connect(edIntervalo, &QLineEdit::textEdited, this, [this] { rbIntervalo->setChecked(true); });
    connect(edIntervalo, &QLineEdit::textChanged, this, &TDialogoExporta::atualiza);
    connect(edArquivo, &QLineEdit::textChanged, this, &TDialogoExporta::atualiza);
    connect(spDpi, &QSpinBox::valueChanged, this, &TDialogoExporta::atualiza);
    connect(ckTransparente, &QCheckBox::toggled, this, &TDialogoExporta::atualiza);
    atualiza();
}

// Reads the request afresh from the controls at each call. An empty paginas means there is no page
// to export, and atualiza and accept both rely on that sign.
TPedidoExporta TDialogoExporta::pedido() const {
    TPedidoExporta p;
    p.formato = kFormatos[std::max(0, cbFormato->currentIndex())].formato;
    p.dpi = spDpi->value();
    // The box keeps its check while another format is chosen, so its state is masked here instead
    // of being cleared.
    const bool semFundo = p.formato == TFormatoExporta::Png || p.formato == TFormatoExporta::Svg;
    p.transparente = semFundo && ckTransparente->isChecked();
    const int total = projeto_.DadoDocumento.empty() ? 0 : projeto_.DadoDocumento[0].Paginas;
    if (rbTodas->isChecked()) {
        for (int i = 0; i < total; ++i) p.paginas.push_back(i);
    } else if (rbIntervalo->isChecked()) {
        p.paginas = FnLeIntervaloPaginas(edIntervalo->text(), total).value_or(std::vector<int>{});
    } else {
        // A selection travels as the current page together with its objects and links, so paginas
        // still holds one entry and passes the empty test.
        p.paginas = {paginaAtual_};
        if (rbSelecao->isChecked()) {
            p.selecao = true;
            p.objetos = objetos_;
            p.links = links_;
        }
    }
    return p;
}

QString TDialogoExporta::caminho() const { return edArquivo->text().trimmed(); }

void TDialogoExporta::atualiza() {
    const TPedidoExporta p = pedido();
    const bool bitmap = FnFormatoBitmap(p.formato);
    spDpi->setEnabled(bitmap);
    lbPixels->setVisible(bitmap);
    ckTransparente->setEnabled(p.formato == TFormatoExporta::Png || p.formato == TFormatoExporta::Svg);
    // The range field stays enabled under the other options too, since typing in it is what
    // selects the range option.
    edIntervalo->setEnabled(true);
    if (bitmap && !p.paginas.empty()) {
        const QSize s = FnPixelsExporta(projeto_, p);
        lbPixels->setText(texto("PixelSize").arg(s.width()).arg(s.height()));
    } else {
        lbPixels->clear();
    }
    QString aviso;
    if (p.paginas.empty()) {
        aviso = texto("NotAPageRange");
    } else if (!caminho().isEmpty()) {
        // The first and last names tell the user that several files come out. Both go into one arg
        // call, so a "%2" inside the first name is not taken for a placeholder.
        const QStringList nomes = FnArquivosExporta(caminho(), p);
        if (nomes.size() > 1)
            aviso = texto("OneFilePerPage").arg(QFileInfo(nomes.front()).fileName(), QFileInfo(nomes.back()).fileName());
    }
    lbArquivos->setText(aviso);
    botoes->button(QDialogButtonBox::Ok)->setEnabled(!p.paginas.empty() && !caminho().isEmpty());
}

void TDialogoExporta::procura() {
    const QString sufixo = cbFormato->currentData().toString();
    // A question about overwriting here could concern the wrong file: a suffix may still be added
    // below, and several pages can give several files.
    const QString nome = QFileDialog::getSaveFileName(this, texto("Export"), caminho(), cbFormato->currentText(),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (nome.isEmpty()) return;
    // The comparison ignores case, so with PNG chosen "plan.PNG" stays as it is, while "plan.svg"
    // becomes "plan.svg.png" and "plan.v2" becomes "plan.v2.png".
    edArquivo->setText(QFileInfo(nome).suffix().compare(sufixo, Qt::CaseInsensitive) == 0
                           ? nome
                           : nome + QLatin1Char('.') + sufixo);
}

// Saves the state of the controls, not the request, so the transparency check and the resolution
// survive an export in a format that ignores them.
void TDialogoExporta::lembra() const {
    settings::setValue("Export/Format", cbFormato->currentData().toString().toStdString());
    settings::setValue("Export/Dpi", std::to_string(spDpi->value()));
    settings::setValue("Export/Transparent", ckTransparente->isChecked() ? "1" : "0");
    settings::setValue("Export/Range", edIntervalo->text().toStdString());
    settings::setValue("Export/Pages", rbTodas->isChecked()       ? "all"
                                       : rbIntervalo->isChecked() ? "range"
                                       : rbSelecao->isChecked()   ? "selection"
                                                                  : "current");
    settings::setValue("Export/Folder", QFileInfo(caminho()).absolutePath().toStdString());
}

// The test is repeated for calls that do not come from the OK button. lembra runs only here, so a
// cancelled dialog leaves the saved settings as they were.
void TDialogoExporta::accept() {
    if (pedido().paginas.empty() || caminho().isEmpty()) return;
    lembra();
    QDialog::accept();
}

}  // namespace korvanta
