/*
 * Converts between the project's font record and Qt's QFont, and lets the user edit one in a modal
 * dialog. The constructor builds a font chooser and a colour button and loads the record into them
 * through DefineFonte; Fonte reads both widgets back into a new record. The colour travels beside
 * the QFont, which has no place for it. The record given at construction is kept, so that a face
 * shown through a substitute can still be returned under its own name.
 */
#include "dialogofonte.h"

#include "colorbutton.h"
#include "idioma.h"
#include "qpaintercanvas.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace korvanta {

namespace {

// The family the system actually draws for a face name.
QString familiaServida(const QString& nome) { return QFontInfo(QFont(nome)).family(); }

TColor corRegistro(const QColor& c) {
    return FnRGB(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                 static_cast<std::uint8_t>(c.blue()));
}

}  // namespace

QFont FnQFont(const TFonte& fonte) {
    QFont f(QString::fromStdString(fonte.Nome));
    // QFont accepts only point sizes above zero, so a record size of 0 or -3 becomes 1.
    f.setPointSize(fonte.Tamanho > 0 ? fonte.Tamanho : 1);
    f.setBold(fonte.Estilos & fsBold);
    f.setItalic(fonte.Estilos & fsItalic);
    f.setUnderline(fonte.Estilos & fsUnderline);
    f.setStrikeOut(fonte.Estilos & fsStrikeOut);
    return f;
}

TDialogoFonte::TDialogoFonte(const TFonte& inicial, const QString& titulo, QWidget* parent)
    : QDialog(parent), inicial_(inicial) {
    setObjectName(QStringLiteral("TDialogoFonte"));
    setWindowTitle(titulo);
    auto* layout = new QVBoxLayout(this);

    // The chooser is embedded as a plain widget; this dialog owns the buttons.
    Seletor = new QFontDialog(this);
    // A QDialog is a window of its own even with a parent; the plain widget flag lets the layout
    // place it inside this one.
    Seletor->setWindowFlags(Qt::Widget);
    // A native chooser would open as a separate system window and could not be embedded.
    Seletor->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    Seletor->setSizeGripEnabled(false);
    // Escape reaches the chooser first; it must close this dialog, not only
    // hide the chooser inside it.
    connect(Seletor, &QDialog::rejected, this, &QDialog::reject);
    layout->addWidget(Seletor);

    auto* linhaCor = new QHBoxLayout;
    auto* rotulo = new QLabel(FnReadLanguage(QStringLiteral("Color")), this);
    btCor = new TColorButton(this);
    btCor->setObjectName(QStringLiteral("btCor"));
    btCor->SetSwatchSize(20);
    btCor->setToolButtonStyle(Qt::ToolButtonIconOnly);
    btCor->setAutoRaise(false);
    rotulo->setBuddy(btCor);
    linhaCor->addWidget(rotulo, 0, Qt::AlignVCenter);
    linhaCor->addWidget(btCor, 0, Qt::AlignVCenter);
    linhaCor->addStretch();
    layout->addLayout(linhaCor);

    auto* botoes = new QDialogButtonBox(this);
    botoes->addButton(FnReadLanguage(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
    botoes->addButton(FnReadLanguage(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(botoes);

    // Has to follow the creation of Seletor and btCor, since DefineFonte uses both without a
    // check.
    DefineFonte(inicial);
}

void TDialogoFonte::DefineFonte(const TFonte& fonte) {
    QFont f = FnQFont(fonte);
    // The chooser lists real families only; show the one that serves the name.
    f.setFamily(familiaServida(QString::fromStdString(fonte.Nome)));
    Seletor->setCurrentFont(f);
    btCor->SetButtonColor(FnCorQt(fonte.Cor));
}

TFonte TDialogoFonte::Fonte() const {
    const QFont f = Seletor->currentFont();
    TFonte r;
    const QString inicial = QString::fromStdString(inicial_.Nome);
    // If the stored name X is served by family Y, the chooser shows Y, and as long as Y stays
    // chosen the result is X again; choosing Z gives Z.
    r.Nome = (f.family() == familiaServida(inicial)) ? inicial_.Nome : f.family().toStdString();
    // pointSizeF is -1 for a font sized in pixels; its size is then converted at 96 dots per inch,
    // so 16 pixels give 12 points.
    const double pontos = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / 96.0;
    // Records hold whole points: 11.7 becomes 12, and anything that rounds below 1 is raised to 1.
    r.Tamanho = static_cast<std::int16_t>(std::max(1.0, std::nearbyint(pontos)));
    r.Cor = corRegistro(btCor->ButtonColor());
    r.Estilos = (f.bold() ? fsBold : 0) | (f.italic() ? fsItalic : 0) | (f.underline() ? fsUnderline : 0) |
                (f.strikeOut() ? fsStrikeOut : 0);
    return r;
}

// The caller's font is written only on acceptance; after Cancel or Escape it is untouched and the
// result is false.
bool FnExecutaDialogoFonte(TFonte& fonte, const QString& titulo, QWidget* parent) {
    TDialogoFonte dialogo(fonte, titulo, parent);
    if (dialogo.exec() != QDialog::Accepted) return false;
    fonte = dialogo.Fonte();
    return true;
}

}  // namespace korvanta
