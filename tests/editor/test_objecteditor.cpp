// The object editor opened by placing, double-clicking and recolouring a
// symbol: which fields it offers, what OK writes back, the preview and the
// calendars.
#include "settingsfixture.h"

#include "colorbutton.h"
#include "formidioma.h"
#include "idioma.h"
#include "paginas.h"
#include "spinbutton.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

#include <array>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace korvanta {
namespace {

class ObjectEditorTest : public SettingsTest {
protected:
    std::array<QLineEdit*, 5> campos() const {
        return {filho<QLineEdit>("txtEntrada1"), filho<QLineEdit>("txtEntrada2"), filho<QLineEdit>("txtEntrada3"),
                filho<QLineEdit>("txtEntrada4"), filho<QLineEdit>("txtEntrada5")};
    }
    int visiveis() const {
        int n = 0;
        for (QLineEdit* e : campos()) n += e->isVisible() ? 1 : 0;
        return n;
    }
    bool editorAberto() const { return form->isVisible() && filho<QStackedWidget>("pcDiagrama")->currentIndex() == 5; }
    // The preview as its paint box shows it.
    QImage preview() const { return filho<QWidget>("pbEdit")->grab().toImage(); }
    QRgb corPreview(int x = 95, int y = 92) const { return preview().pixel(x, y); }
    QPushButton* ok() const { return filho<QPushButton>("btOKEditorObjeto"); }
    QLineEdit* entrada(int n) const { return campos()[static_cast<std::size_t>(n - 1)]; }
    QCalendarWidget* calendario(const char* nome) const { return filho<QCalendarWidget>(nome); }
    bool selecionado() const { return form->document().selectedSymbol() != nullptr; }
};

TEST_F(ObjectEditorTest, PlacingADecisionOffersFiveEmptyFieldsAndStoresTheFourth) {
    coloca("AcDecision", 6, 6);
    ASSERT_TRUE(editorAberto());
    EXPECT_EQ(form->size(), QSize(480, 440));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Editor"));
    EXPECT_FALSE(form->isModal());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(visiveis(), 5);
    for (QLineEdit* e : campos()) EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(form->focusWidget(), entrada(1));

    acao("AcSaveFile")->setEnabled(false);
    QTest::keyClicks(entrada(4), QStringLiteral("yes"));
    QTest::mouseClick(ok(), Qt::LeftButton);
    ASSERT_EQ(objetos().size(), 1u);
    EXPECT_EQ(objetos()[0].Texto4, "yes");
    EXPECT_EQ(objetos()[0].Texto1, "");
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(selecionado());
    EXPECT_TRUE(acao("AcSaveFile")->isEnabled()) << "a confirmed caption is an unsaved change";
    EXPECT_EQ(visiveis(), 0);
}

TEST_F(ObjectEditorTest, FieldsOfferedFollowTheKind) {
    const struct {
        const char* ferramenta;
        int campos;
    } casos[] = {{"AcDecision", 5}, {"AcText", 1},     {"AcSimpleProcess", 2},
                 {"AcComputer", 2}, {"AcCoilNA", 2},   {"AcConnector", 0}};  // a connector draws no caption
    int gx = 2;
    for (const auto& c : casos) {
        coloca(c.ferramenta, gx, 4);
        EXPECT_EQ(visiveis(), c.campos) << c.ferramenta;
        EXPECT_EQ(campos()[0]->isVisible(), c.campos > 0) << c.ferramenta;
        if (c.campos == 0) {
            EXPECT_EQ(form->focusWidget(), ok());
        }
        // Closing with the close box keeps the editor's fields as they were;
        // the next symbol still gets only its own.
        form->close();
        gx += 3;
    }
}

TEST_F(ObjectEditorTest, TextSymbolKeepsItsOtherCaptions) {
    coloca("AcText", 5, 5);
    QTest::mouseClick(ok(), Qt::LeftButton);
    muda([](TProjeto& p) {
        TDadoObjeto& o = p.DadoObjeto[0];
        o.Texto2 = "two";
        o.Texto3 = "three";
        o.Texto4 = "four";
        o.Texto5 = "five";
    });
    // The two presses of a double click lift the symbol and put it back,
    // which selects it; the double click then opens the editor.
    duploClique(5, 5);
    ASSERT_TRUE(editorAberto());
    EXPECT_EQ(visiveis(), 1);
    entrada(1)->setText(QStringLiteral("note"));
    QTest::keyClick(entrada(1), Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    const TDadoObjeto& o = objetos()[0];
    EXPECT_EQ(o.Texto1, "note");
    EXPECT_EQ(o.Texto2, "two");
    EXPECT_EQ(o.Texto3, "three");
    EXPECT_EQ(o.Texto4, "four");
    EXPECT_EQ(o.Texto5, "five");
}

TEST_F(ObjectEditorTest, PreviewShowsTheSymbolWhateverPageIsCurrent) {
    // Each page's circle takes a fill of its own, so a preview left from the
    // first page would show.
    const QColor cores[] = {QColor(200, 0, 0), QColor(0, 160, 0)};
    for (int pagina = 0; pagina < 2; ++pagina) {
        if (pagina == 1) gira("spPage", ssRightBtn);
        ASSERT_EQ(form->document().currentPageIndex(), pagina);
        filho<TColorButton>("cbFillColor")->SetButtonColor(cores[pagina]);
        coloca("AcCircle", 4, 4);
        ASSERT_TRUE(editorAberto());
        const QImage tela = preview();
        EXPECT_EQ(tela.pixel(95, 92), cores[pagina].rgb()) << "page " << pagina;
        EXPECT_EQ(tela.pixel(0, 0), qRgb(128, 128, 128));
        EXPECT_EQ(tela.pixel(189, 189), qRgb(128, 128, 128));
        QTest::mouseClick(ok(), Qt::LeftButton);
    }
}

TEST_F(ObjectEditorTest, ColourChangeWhileOpenRecoloursPageAndPreview) {
    coloca("AcCircle", 6, 6);
    ASSERT_TRUE(editorAberto());
    const QPoint centro = pixel(6, 6);
    EXPECT_EQ(naVista(centro), qRgb(255, 255, 255));
    entrada(1)->setText(QStringLiteral("not confirmed"));
    filho<TColorButton>("cbFillColor")->SetButtonColor(QColor(0, 0, 220));
    EXPECT_EQ(objetos()[0].FillColor, FnRGB(0, 0, 220));
    EXPECT_EQ(naVista(centro), qRgb(0, 0, 220));
    EXPECT_EQ(corPreview(), qRgb(0, 0, 220));
    EXPECT_TRUE(editorAberto());
    EXPECT_EQ(entrada(1)->text(), QString()) << "the editor reloads the stored captions";
    filho<TColorButton>("cbLineColor")->SetButtonColor(QColor(0, 150, 0));
    EXPECT_EQ(objetos()[0].LineColor, FnRGB(0, 150, 0));
    // The outline passes through the top of the circle, 90 pixels above the centre.
    bool verde = false;
    for (int y = 0; y < 8; ++y) verde = verde || corPreview(95, y) == qRgb(0, 150, 0);
    EXPECT_TRUE(verde);
}

TEST_F(ObjectEditorTest, CalendarsShowThePlacementDayAndKeepItsTime) {
    coloca("AcSimpleProcess", 5, 5);
    const TDadoObjeto o = objetos()[0];
    EXPECT_EQ(calendario("cStartDate")->selectedDate(), QDate::currentDate());
    EXPECT_EQ(calendario("cEndDate")->selectedDate(), QDate::currentDate());
    EXPECT_EQ(FnDataDoDia(o.DataInicio), QDate::currentDate());

    calendario("cEndDate")->setSelectedDate(QDate::currentDate().addDays(3));
    QTest::mouseClick(ok(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(objetos()[0].DataInicio, o.DataInicio) << "an unchanged day keeps the moment";
    EXPECT_DOUBLE_EQ(objetos()[0].DataFim, o.DataFim + 3) << "a new day keeps the time of placement";
}

// Every weekday of the date pickers can be picked in every language: the
// middle of each of the seven columns of a week, clicked, picks a different
// day of the week.
TEST_F(ObjectEditorTest, EveryWeekdayOfTheCalendarsCanBePicked) {
    const auto verifica = [](const char* idioma, QCalendarWidget* calendario) {
        const std::string nome = std::string(idioma) + " " + calendario->objectName().toStdString();
        EXPECT_GE(calendario->width(), 225) << nome;
        EXPECT_GE(calendario->height(), 160) << nome;
        calendario->setSelectedDate(QDate(2026, 12, 16));
        auto* grade = calendario->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(grade, nullptr);
        std::set<int> dias;
        for (int coluna = 0; coluna < 7; ++coluna) {
            const QRect celula = grade->visualRect(grade->model()->index(3, coluna));
            EXPECT_GE(celula.width(), grade->fontMetrics().horizontalAdvance(QStringLiteral("30")))
                << nome << " column " << coluna;
            EXPECT_TRUE(grade->viewport()->rect().contains(celula)) << nome << " column " << coluna;
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
            dias.insert(calendario->selectedDate().dayOfWeek());
        }
        EXPECT_EQ(dias.size(), 7u) << nome;
    };
    int gx = 2;
    for (const char* idioma : {"AcIngles", "AcAlemao", "AcJapones", "AcArabe", "AcTailandes"}) {
        FormIdioma->FnAcao(QString::fromLatin1(idioma))->trigger();
        coloca("AcSimpleProcess", gx, 4);
        gx += 4;
        verifica(idioma, calendario("cStartDate"));
        verifica(idioma, calendario("cEndDate"));
        form->close();
        acao("AcConfiguration")->trigger();
        verifica(idioma, calendario("cDocumentDate"));
        form->close();
    }
    FormIdioma->FnAcao(QStringLiteral("AcIngles"))->trigger();
}

TEST_F(ObjectEditorTest, ConfirmedCaptionsGoToTheEditedObjectOnly) {
    coloca("AcSimpleProcess", 3, 3);
    QTest::mouseClick(ok(), Qt::LeftButton);
    coloca("AcSimpleProcess", 9, 3);
    entrada(1)->setText(QStringLiteral("second"));
    // Clicking the first symbol twice lifts it and puts it back: it is now the
    // selected object, but the open editor still shows the second one.
    clica(3, 3);
    clica(3, 3);
    ASSERT_EQ(form->document().selectedSymbol(), &objetos()[0]);
    QTest::mouseClick(ok(), Qt::LeftButton);
    EXPECT_EQ(objetos()[0].Texto1, "");
    EXPECT_EQ(objetos()[1].Texto1, "second");

    // A click on empty paper only deselects: OK still stores what was typed.
    coloca("AcSimpleProcess", 12, 8);
    entrada(2)->setText(QStringLiteral("kept"));
    clica(1, 12);
    EXPECT_FALSE(selecionado());
    QTest::mouseClick(ok(), Qt::LeftButton);
    EXPECT_EQ(objetos()[2].Texto2, "kept");
}

// Cancel, the close box and Escape drop everything typed and chosen in the
// editor: the record stays as confirmed before, and nothing is a change.
TEST_F(ObjectEditorTest, CancelCloseBoxOrEscapeKeepTheRecord) {
    const std::pair<const char*, std::function<void()>> fechos[] = {
        {"Cancel", [&] { QTest::mouseClick(filho<QPushButton>("btCancelEditorObjeto"), Qt::LeftButton); }},
        {"close box", [&] { form->close(); }},
        {"Escape", [&] { QTest::keyClick(entrada(1), Qt::Key_Escape); }},
    };
    int gx = 4;
    for (const auto& [nome, fecha] : fechos) {
        coloca("AcDecision", gx, 4);
        entrada(1)->setText(QStringLiteral("kept"));
        QTest::mouseClick(ok(), Qt::LeftButton);
        const TDadoObjeto confirmado = objetos().back();
        // Opened again on the stored symbol.
        duploClique(gx, 4);
        ASSERT_TRUE(editorAberto()) << nome;
        ASSERT_TRUE(filho<QPushButton>("btCancelEditorObjeto")->isVisible()) << nome;
        entrada(1)->setText(QStringLiteral("dropped"));
        entrada(4)->setText(QStringLiteral("no"));
        calendario("cEndDate")->setSelectedDate(calendario("cEndDate")->selectedDate().addDays(9));
        acao("AcSaveFile")->setEnabled(false);
        const std::size_t passos = form->document().history().count();
        fecha();
        EXPECT_FALSE(form->isVisible()) << nome;
        EXPECT_EQ(objetos().back().Texto1, "kept") << nome;
        EXPECT_EQ(objetos().back().Texto4, "") << nome;
        EXPECT_EQ(objetos().back().DataFim, confirmado.DataFim) << nome;
        EXPECT_EQ(form->document().selectedSymbol(), &objetos().back()) << nome;
        EXPECT_EQ(form->document().history().count(), passos) << nome;
        EXPECT_FALSE(acao("AcSaveFile")->isEnabled()) << nome;
        gx += 4;
    }
}

// Each field shows, while empty, which place of the symbol it fills, in the
// current language, and is wide enough to show it.
TEST_F(ObjectEditorTest, EachFieldNamesThePlaceItFills) {
    const struct {
        const char* ferramenta;
        std::vector<const char*> lugares;
    } casos[] = {
        {"AcDecision", {"First line", "Second line", "Left exit", "Right exit", "Bottom exit"}},
        {"AcText", {"Text"}},
        {"AcTerminator", {"First line", "Second line"}},
    };
    int gx = 3;
    for (const auto& c : casos) {
        coloca(c.ferramenta, gx, 5);
        gx += 4;
        for (std::size_t i = 0; i < c.lugares.size(); ++i) {
            QLineEdit* campo = campos()[i];
            ASSERT_TRUE(campo->isVisible()) << c.ferramenta << " " << i;
            EXPECT_EQ(campo->placeholderText(), QString::fromUtf8(c.lugares[i])) << c.ferramenta << " " << i;
            EXPECT_EQ(campo->toolTip(), campo->placeholderText());
            EXPECT_GE(campo->width(), campo->fontMetrics().horizontalAdvance(campo->placeholderText()))
                << c.lugares[i] << " is cut";
            EXPECT_TRUE(QRect(0, 0, 480, 440).contains(campo->geometry())) << c.lugares[i];
        }
        QTest::mouseClick(ok(), Qt::LeftButton);
    }
    // The side fields still lie beside the preview's centre, left and right.
    EXPECT_LT(entrada(3)->geometry().right(), 192);
    EXPECT_GT(entrada(4)->geometry().left(), 282);
}

}  // namespace
}  // namespace korvanta
