// The object editor: captions and dates of the selected symbol, typed into
// fields laid over a large preview of its shape.
#include "formdiagrama.h"

#include "campos.h"
#include "idioma.h"
#include "paintbox.h"
#include "qpaintercanvas.h"
#include "renderer.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <utility>

namespace korvanta {

namespace {

// The preview draws the symbol with a half-size of 90 pixels centred at
// (95, 92), whatever its size on the page.
constexpr double MargemHorizontalPreview = 5.0;
constexpr double MargemVerticalPreview = 2.0;
constexpr std::int16_t GradePreview = 90;

// The entry fields offered for a kind: the places of the editor's layout
// (all five for a decision, the one line of a text, the two lines of any
// other kind) where the kind draws its caption. A place it never draws would
// keep typed text that no one sees.
std::array<bool, 5> camposDoTipo(TObjeto tipo) {
    const int lugares = tipo == ODECISION ? 5 : tipo == OTEXT ? 1 : 2;
    std::array<bool, 5> campos = FnLegendasDesenhadas(tipo);
    for (std::size_t i = static_cast<std::size_t>(lugares); i < campos.size(); ++i) campos[i] = false;
    return campos;
}

// A field's width grows with the name of its place, away from the symbol's
// centre, so the name shows in full; typed text never shrinks it below the
// design width.
void ajustaLargura(QLineEdit* campo, int larguraMinima, Qt::Alignment lado) {
    const int desejada = std::max(larguraMinima, campo->fontMetrics().horizontalAdvance(campo->placeholderText()) + 12);
    const QRect g = campo->geometry();
    QRect nova(g.topLeft(), QSize(desejada, g.height()));
    if (lado & Qt::AlignRight) nova.moveRight(g.right());
    else if (lado & Qt::AlignHCenter) nova.moveCenter(g.center());
    campo->setGeometry(nova);
}

}  // namespace

void TFormDiagrama::FnAjustaMarcadores() {
    if (!txtEntrada1) return;
    const std::array<std::pair<QLineEdit*, const char*>, 5> lugares{{
        {txtEntrada1, ObjetoEditadoTipo == OTEXT ? "Text" : "FirstLine"},
        {txtEntrada2, "SecondLine"},
        {txtEntrada3, "LeftExit"},
        {txtEntrada4, "RightExit"},
        {txtEntrada5, "BottomExit"},
    }};
    for (const auto& [campo, chave] : lugares) {
        const QString texto = FnReadLanguage(QString::fromLatin1(chave));
        campo->setPlaceholderText(texto);
        campo->setToolTip(texto);
    }
    // The left field grows to the left, the right one to the right, the
    // bottom one both ways.
    ajustaLargura(txtEntrada3, 34, Qt::AlignRight);
    ajustaLargura(txtEntrada4, 34, Qt::AlignLeft);
    ajustaLargura(txtEntrada5, 34, Qt::AlignHCenter);
}

void TFormDiagrama::FnEditorObjeto() {
    const int k = Estado.ObjetoEdicao.Sequencia;
    const TDadoObjeto* objeto = FnObjetoNoIndice(Projeto, k);
    if (!objeto) return;
    const TDadoObjeto& o = *objeto;
    FnCriaPaginas();
    iObjetoEditado = k;
    ObjetoEditadoTipo = Estado.ObjetoEdicao.Objeto;
    // Only the fields where this kind shows captions are offered; the others
    // still carry the stored texts, so OK writes them back unchanged.
    FnCarregaCampos(FnCamposEditorObjeto(*this), o);
    FnAjustaMarcadores();
    const std::array<QLineEdit*, 5> campos{txtEntrada1, txtEntrada2, txtEntrada3, txtEntrada4, txtEntrada5};
    const std::array<bool, 5> mostrados = camposDoTipo(Estado.ObjetoEdicao.Objeto);
    for (std::size_t i = 0; i < campos.size(); ++i) campos[i]->setVisible(mostrados[i]);

    const auto atual = static_cast<std::int16_t>(FnPaginaAtual());
    TDadoObjeto preview;
    preview.Ativo = true;
    preview.Objeto = Estado.ObjetoEdicao.Objeto;
    preview.Pagina = atual;
    preview.Visivel = true;
    preview.PosX = 4;
    preview.PosY = 4;
    preview.FillColor = o.FillColor;
    preview.LineColor = o.LineColor;

    const TDadoPagina& pagina = FnPagina();
    if (PaintBmp_Editor.size() != pbEdit->size()) PaintBmp_Editor = FnNovaImagemPagina(pbEdit->size());
    {
        QPainter painter(&PaintBmp_Editor);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(128, 128, 128), 1, Qt::SolidLine));
        painter.setBrush(Qt::white);
        painter.drawRect(PaintBmp_Editor.rect().adjusted(0, 0, -1, -1));
        QPainterCanvas tela(painter);
        tela.SetFont(QString::fromStdString(pagina.FontName), pagina.FontSize);
        FnDesenhaObjeto(preview, tela, MargemHorizontalPreview, MargemVerticalPreview, 1.0, GradePreview, true,
                        atual, pagina.TamanhoLinha);
    }
    pbEdit->update();
    FnMostraPagina(TPaginaConfig::EditorObjeto, 480, 440, FnReadLanguage(QStringLiteral("Editor")));
    // The first field offered takes the typing; a kind without captions
    // leaves it to OK.
    const auto primeiro = std::find(mostrados.begin(), mostrados.end(), true);
    if (primeiro != mostrados.end()) campos[static_cast<std::size_t>(primeiro - mostrados.begin())]->setFocus();
    else btOKEditorObjeto->setFocus();
}

void TFormDiagrama::FnFinalizaEditorObjeto() {
    // The texts go to the object the editor was opened for, even when the
    // page has been clicked or another object selected since.
    if (const auto a = FnLeEditorObjeto(*this)) Documento.editSymbol(static_cast<std::size_t>(iObjetoEditado), a->Depois);
    for (QLineEdit* e : {txtEntrada1, txtEntrada2, txtEntrada3, txtEntrada4, txtEntrada5})
        if (e) e->hide();
    PaintBmp_Editor.fill(Qt::white);
    if (pbEdit) pbEdit->update();
    close();
}

void TFormDiagrama::evPaintBoxEditorPaint(QPainter& painter, const QRect& area) {
    painter.drawImage(area.topLeft(), PaintBmp_Editor, area);
}

}  // namespace korvanta
