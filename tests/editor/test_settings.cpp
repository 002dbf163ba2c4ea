// The settings window: configuration, customer data, quotation and title
// pages, the two fonts, and the property-bar commands border, grid and copy.
#include "settingsfixture.h"

#include "campos.h"
#include "paginas.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>

namespace korvanta {
namespace {

// Operates the settings window through its actions, buttons and fields, then compares the
// project's records, the state of AcSaveFile and, where a setting is visible, the drawn page. A
// page loads its fields from the project when opened and writes them back on OK; the customer and
// quotation pages return to the configuration page. AcSaveFile serves as the sign of a change:
// tests switch it off once their records are ready and look whether the step under test switches
// it on. Modal dialogs and questions block the action that opens them, so their answers are
// arranged beforehand.
class SettingsPagesTest : public SettingsTest {
protected:
    // A header as a project file might hold it.
    void cabecalhoAberto() {
        muda([](TProjeto& p) {
        TDadoDocumento& d = p.DadoDocumento[0];
        d.NomeProjeto = "Plant 7";
        d.NomeDocumento = "Wiring";
        d.Versao = "3.1";
        d.NomeEmpresa = "Acme";
        d.NomeDepartamento = "Maintenance";
        d.NomeAutor = "R. Lima";
        d.Data = 45000.75;  // 2023-03-15, 18:00
        d.FormatoData = "YYYY-MM-DD";
        d.MostraData = true;
        // Size 4 goes with the sheet 594 by 420, which the configuration page shows as A2.
        d.TamanhoPapel = 4;
        d.FolhaMaior = 594;
        d.FolhaMenor = 420;
        // The template belongs to the current page, not to the document header, so the
        // configuration page has two records to read and write.
        paginaAtual(p).ModeloPagina = 6;
        });
        // Save starts off, so finding it on later points to the step under test.
        acao("AcSaveFile")->setEnabled(false);
    }
};

TEST_F(SettingsPagesTest, EachCommandShowsItsPageWithSizeAndCaption) {
    // The rows depend on their order: each command starts from the page the row before it left
    // open, as btOKCustomer needs the customer page. A pagina of -1 means the command closes the
    // window.
    const struct {
        std::function<void()> comando;
        int pagina;
        QSize tamanho;
        const char* titulo;
    } casos[] = {
        {[&] { acao("AcConfiguration")->trigger(); }, 0, {480, 640}, "Configuration"},
        {[&] { QTest::mouseClick(filho<QPushButton>("btCustomerData"), Qt::LeftButton); }, 3, {480, 535}, "Configuration"},
        {[&] { QTest::mouseClick(filho<QPushButton>("btOKCustomer"), Qt::LeftButton); }, 0, {480, 640}, "Configuration"},
        {[&] { QTest::mouseClick(filho<QPushButton>("btQuotation"), Qt::LeftButton); }, 4, {480, 535}, "Configuration"},
        {[&] { QTest::mouseClick(filho<QPushButton>("btOKQuotation"), Qt::LeftButton); }, 0, {480, 640}, "Configuration"},
        {[&] { QTest::mouseClick(filho<QPushButton>("btOKConfig"), Qt::LeftButton); }, -1, {}, ""},
        {[&] { acao("AcTitle")->trigger(); }, 1, {480, 100}, "Title"},
    };
    for (const auto& c : casos) {
        // Read before the command runs, because centring is checked only when the window opens,
        // not when it switches pages while open.
        const bool fechado = !form->isVisible();
        c.comando();
        if (c.pagina < 0) {
            EXPECT_FALSE(form->isVisible());
            continue;
        }
        // Stops here if the window is hidden, since the size and position checks below would mean
        // nothing.
        ASSERT_TRUE(form->isVisible()) << c.titulo;
        EXPECT_EQ(filho<QStackedWidget>("pcDiagrama")->currentIndex(), c.pagina);
        EXPECT_EQ(form->size(), c.tamanho);
        EXPECT_EQ(form->windowTitle(), QString::fromLatin1(c.titulo));
        EXPECT_FALSE(form->isModal());
        EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(form->parentWidget(), janela.get()) << "a dialog of the main window";
        const QRect tela = form->screen()->availableGeometry();
        EXPECT_GE(form->y(), tela.top()) << c.titulo;
        // A window taller than the screen cannot be centred without losing its top, so it is held
        // only to the check on y above. Otherwise the centres may differ by 2 pixels in total,
        // which leaves room for halved odd sizes.
        if (fechado && form->height() <= tela.height()) {
            EXPECT_LE((form->geometry().center() - tela.center()).manhattanLength(), 2) << c.titulo;
        }
    }
}

// Every control lies inside its page, and no two controls of a page overlap,
// whatever their captions made of them (a calendar shows every week); only the object editor's fields lie
// over its preview on purpose.
TEST_F(SettingsPagesTest, ControlsStayInsideTheirPageWithoutOverlapping) {
    // The pages are built the first time one is opened.
    acao("AcConfiguration")->trigger();
    form->close();
    // Page heights by index in pcDiagrama. The loop runs to the stack's count, so a new page needs
    // an entry here. With height 0 at index 2, any control on that page would count as leaving it.
    const int alturas[] = {640, 100, 0, 535, 535, 440};
    for (int i = 0; i < filho<QStackedWidget>("pcDiagrama")->count(); ++i) {
        QWidget* pagina = filho<QStackedWidget>("pcDiagrama")->widget(i);
        // On the object editor's page the controls to compare sit in Panel6, one level below the
        // page itself.
        QWidget* raiz = i == 5 ? pagina->findChild<QWidget*>(QStringLiteral("Panel6")) : pagina;
        QList<QWidget*> controles;
        // Takes direct children only, so a combo box's inner widgets are not compared with the
        // combo box that holds them. The cast drops children that are not widgets, such as
        // layouts.
        for (QObject* o : raiz->children())
            if (auto* w = qobject_cast<QWidget*>(o)) controles << w;
        const QRect area(0, 0, 480, alturas[i]);
        for (QWidget* w : controles) {
            const QRect g = w->geometry();
            EXPECT_TRUE(area.contains(g)) << w->objectName().toStdString() << " leaves page " << i;
            if (auto* b = qobject_cast<QPushButton*>(w)) {
                // The size hint is the width the caption needs in the current font and language; a
                // narrower button would cut it.
                EXPECT_GE(g.width(), b->sizeHint().width()) << w->objectName().toStdString() << " cuts its caption";
            }
            if (auto* l = qobject_cast<QLabel*>(w)) {
                EXPECT_GE(g.width(), l->sizeHint().width()) << w->objectName().toStdString() << " cuts its caption";
            }
            if (auto* c = qobject_cast<QCalendarWidget*>(w)) {
                EXPECT_GE(g.height(), c->minimumSizeHint().height())
                    << w->objectName().toStdString() << " cuts the last week of a month";
            }
        }
        // With b starting after a, each pair is compared once and no control is compared with
        // itself.
        for (int a = 0; a < controles.size(); ++a)
            for (int b = a + 1; b < controles.size(); ++b) {
                const QString na = controles[a]->objectName(), nb = controles[b]->objectName();
                if (na.startsWith(QStringLiteral("txtEntrada")) || nb.startsWith(QStringLiteral("txtEntrada"))) continue;
                // Controls that merely touch pass, because intersects needs at least one shared
                // pixel.
                EXPECT_FALSE(controles[a]->geometry().intersects(controles[b]->geometry()))
                    << na.toStdString() << " overlaps " << nb.toStdString();
            }
    }
}

TEST_F(SettingsPagesTest, ConfigurationShowsTheOpenedProjectAndOkKeepsIt) {
    // Values typed and dropped earlier in the run must not come back.
    acao("AcConfiguration")->trigger();
    // Set without OK and closed, so these values should live only in the widgets. Both differ from
    // what cabecalhoAberto stores, so a leftover would show up below.
    filho<QLineEdit>("leProjeto")->setText(QStringLiteral("typed earlier"));
    filho<QComboBox>("cbPaperSize")->setCurrentIndex(0);
    form->close();

    cabecalhoAberto();
    // A copy, since OK may rewrite the record that documento() gives.
    const TDadoDocumento antes = documento();
    acao("AcConfiguration")->trigger();
    EXPECT_EQ(filho<QLineEdit>("leProjeto")->text(), QStringLiteral("Plant 7"));
    EXPECT_EQ(filho<QLineEdit>("leDocument")->text(), QStringLiteral("Wiring"));
    EXPECT_EQ(filho<QLineEdit>("leVersion")->text(), QStringLiteral("3.1"));
    EXPECT_EQ(filho<QLineEdit>("leCompany")->text(), QStringLiteral("Acme"));
    EXPECT_EQ(filho<QLineEdit>("leDepartment")->text(), QStringLiteral("Maintenance"));
    EXPECT_EQ(filho<QLineEdit>("leAuthor")->text(), QStringLiteral("R. Lima"));
    // The calendar holds only the day of 45000.75. The .75 has no field of its own, yet it must
    // still be there after OK, as the check on Data shows.
    EXPECT_EQ(filho<QCalendarWidget>("cDocumentDate")->selectedDate(), QDate(2023, 3, 15));
    EXPECT_EQ(filho<QComboBox>("cbDateFormat")->currentText(), QStringLiteral("YYYY-MM-DD"));
    EXPECT_EQ(filho<QComboBox>("cbPaperSize")->currentText(), QStringLiteral("A2"));
    EXPECT_EQ(filho<QComboBox>("cbPageModel")->currentIndex(), 6);
    EXPECT_TRUE(filho<QCheckBox>("cbMostraData")->isChecked());
    // The first field has the focus, so typing can begin at once.
    EXPECT_EQ(form->focusWidget(), filho<QLineEdit>("leProjeto"));

    QTest::mouseClick(filho<QPushButton>("btOKConfig"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    const TDadoDocumento& d = documento();
    EXPECT_EQ(d.NomeProjeto, antes.NomeProjeto);
    EXPECT_EQ(d.NomeAutor, antes.NomeAutor);
    EXPECT_DOUBLE_EQ(d.Data, antes.Data);
    EXPECT_EQ(d.FormatoData, antes.FormatoData);
    EXPECT_EQ(d.TamanhoPapel, 4);
    EXPECT_EQ(d.FolhaMaior, 594);
    EXPECT_TRUE(d.MostraData);
    EXPECT_EQ(pagina().ModeloPagina, 6);
    EXPECT_FALSE(acao("AcSaveFile")->isEnabled()) << "nothing changed";
}

TEST_F(SettingsPagesTest, ConfigurationOkWritesEveryField) {
    acao("AcSaveFile")->setEnabled(false);
    // Kept for its fraction, the time of day, which the calendar cannot show.
    const double antes = documento().Data;
    acao("AcConfiguration")->trigger();
    // keyClicks adds to what a field holds, so these checks rely on the new project's fields being
    // empty. leCompany gets no keys and must come back empty.
    QTest::keyClicks(filho<QLineEdit>("leProjeto"), QStringLiteral("Line 2"));
    QTest::keyClicks(filho<QLineEdit>("leVersion"), QStringLiteral("B"));
    QTest::keyClicks(filho<QLineEdit>("leDepartment"), QStringLiteral("Ops"));
    filho<QCalendarWidget>("cDocumentDate")->setSelectedDate(QDate(2024, 2, 29));
    filho<QComboBox>("cbDateFormat")->setCurrentText(QStringLiteral("DD.MM.YYYY"));
    filho<QComboBox>("cbPageModel")->setCurrentIndex(9);
    // Clicks near the left edge, on the box itself. A check box wider than its caption ignores
    // clicks beyond the caption, so the default click in the centre could miss.
    QTest::mouseClick(filho<QCheckBox>("cbMostraData"), Qt::LeftButton, {}, QPoint(6, filho<QCheckBox>("cbMostraData")->height() / 2));
    ASSERT_TRUE(filho<QCheckBox>("cbMostraData")->isChecked());
    QTest::keyClick(filho<QLineEdit>("leAuthor"), Qt::Key_Return);
    EXPECT_FALSE(form->isVisible()) << "Enter confirms the page";
    const TDadoDocumento& d = documento();
    EXPECT_EQ(d.NomeProjeto, "Line 2");
    EXPECT_EQ(d.Versao, "B");
    EXPECT_EQ(d.NomeDepartamento, "Ops");
    EXPECT_EQ(d.NomeEmpresa, "");
    EXPECT_EQ(FnDataDoDia(d.Data), QDate(2024, 2, 29));
    // Subtracting floor leaves the part of the day, so the check compares the times whatever the
    // two dates are.
    EXPECT_DOUBLE_EQ(d.Data - std::floor(d.Data), antes - std::floor(antes)) << "the time of day stays";
    EXPECT_EQ(d.FormatoData, "DD.MM.YYYY");
    EXPECT_EQ(pagina().ModeloPagina, 9);
    EXPECT_TRUE(d.MostraData);
    EXPECT_TRUE(acao("AcSaveFile")->isEnabled());
}

TEST_F(SettingsPagesTest, NewProjectClosesAnOpenPage) {
    // The old name gives the open page something that must not reach the new project.
    muda([&](TProjeto& p) { p.DadoDocumento[0].NomeProjeto = "old"; });
    acao("AcConfiguration")->trigger();
    acao("AcSaveFile")->setEnabled(false);
    acao("AcMenuNew")->trigger();
    EXPECT_FALSE(form->isVisible()) << "its OK would write the old header over the new project";
    EXPECT_EQ(documento().NomeProjeto, "");
}

TEST_F(SettingsPagesTest, A3ConfirmedShowsTheLargerSheet) {
    acao("AcSaveFile")->setEnabled(false);
    // At this zoom the page is drawn at 3.9 pixels per millimetre: A4 gives 210 x 3.9 = 819 and
    // 297 x 3.9 = 1158 rounded. A3 below gives 1158 and 420 x 3.9 = 1638.
    EXPECT_EQ(form->pageView().pageSize(), QSize(819, 1158));
    acao("AcConfiguration")->trigger();
    filho<QComboBox>("cbPaperSize")->setCurrentIndex(3);
    QTest::mouseClick(filho<QPushButton>("btOKConfig"), Qt::LeftButton);
    EXPECT_EQ(documento().TamanhoPapel, 3);
    EXPECT_EQ(documento().FolhaMaior, 420);
    EXPECT_EQ(documento().FolhaMenor, 297);
    EXPECT_EQ(form->pageView().pageSize(), QSize(1158, 1638));
    // The canvas widget must grow along with the page view, or part of the larger sheet would have
    // no place on the screen.
    EXPECT_EQ(janela->canvas_Diagrama->size(), QSize(1158, 1638));
    EXPECT_TRUE(acao("AcSaveFile")->isEnabled());

    // Landscape pages show the sheet on its side.
    acao("AcOrientation")->trigger();
    EXPECT_EQ(form->pageView().pageSize(), QSize(1638, 1158));
}

TEST_F(SettingsPagesTest, NewProjectIsA4WhateverTheLastConfiguration) {
    acao("AcConfiguration")->trigger();
    // Paper and date format are both moved off the new project's values and confirmed, so New has
    // to reset them rather than take over the last choice.
    filho<QComboBox>("cbPaperSize")->setCurrentIndex(5);
    filho<QComboBox>("cbDateFormat")->setCurrentIndex(3);
    QTest::mouseClick(filho<QPushButton>("btOKConfig"), Qt::LeftButton);
    // The confirmed page left a change behind, so New asks first. The answer must be waiting
    // before the trigger, because the question blocks it.
    RespondePergunta descarta("Discard");
    acao("AcMenuNew")->trigger();
    EXPECT_TRUE(descarta.veio);
    EXPECT_EQ(documento().TamanhoPapel, 2);
    EXPECT_EQ(documento().FolhaMaior, 297);
    EXPECT_EQ(documento().FormatoData, "DD-MM-YYYY");
}

TEST_F(SettingsPagesTest, CustomerPageShowsAndStoresTheCustomer) {
    muda([&](TProjeto& p) { p.DadoCliente[0].Nome = "Orion Ltd"; });
    muda([&](TProjeto& p) { p.DadoCliente[0].Cidade = "Recife"; });
    acao("AcSaveFile")->setEnabled(false);
    acao("AcConfiguration")->trigger();
    QTest::mouseClick(filho<QPushButton>("btCustomerData"), Qt::LeftButton);
    EXPECT_EQ(filho<QLineEdit>("leCustomerName")->text(), QStringLiteral("Orion Ltd"));
    EXPECT_EQ(filho<QLineEdit>("leCustomerCity")->text(), QStringLiteral("Recife"));
    // These three fields start empty while name and city are already filled, so the checks cover
    // both new text and text that OK must carry over.
    QTest::keyClicks(filho<QLineEdit>("leCustomerState"), QStringLiteral("PE"));
    QTest::keyClicks(filho<QLineEdit>("leCustomerCNPJ"), QStringLiteral("12.345"));
    QTest::keyClicks(filho<QLineEdit>("leSeller"), QStringLiteral("Ana"));
    QTest::mouseClick(filho<QPushButton>("btOKCustomer"), Qt::LeftButton);
    const TDadoCliente& c = projeto().DadoCliente[0];
    EXPECT_EQ(c.Nome, "Orion Ltd");
    EXPECT_EQ(c.Estado, "PE");
    EXPECT_EQ(c.CNPJ, "12.345");
    EXPECT_EQ(c.Vendedor, "Ana");
    EXPECT_EQ(c.Email, "");
    // The customer page stores its record on its own OK, before the configuration page is
    // confirmed.
    EXPECT_TRUE(acao("AcSaveFile")->isEnabled());
    EXPECT_TRUE(form->isVisible()) << "back on the configuration page";
    EXPECT_EQ(filho<QStackedWidget>("pcDiagrama")->currentIndex(), 0);
}

// The customer and quotation pages are reached from the configuration page
// and lead back to it, with what was typed there still in its fields,
// whether they are confirmed or left with Escape.
TEST_F(SettingsPagesTest, CustomerDataRoundTripKeepsTheConfigurationFields) {
    // The ways back to the configuration page. The label also steers the loop: the prefix
    // "quotation" picks the button and page, and "customer OK" is the one case that stores the
    // city.
    const std::pair<const char*, std::function<void()>> saidas[] = {
        {"customer OK", [&] { QTest::mouseClick(filho<QPushButton>("btOKCustomer"), Qt::LeftButton); }},
        {"customer Escape", [&] { QTest::keyClick(filho<QLineEdit>("leCustomerCity"), Qt::Key_Escape); }},
        {"quotation OK", [&] { QTest::mouseClick(filho<QPushButton>("btOKQuotation"), Qt::LeftButton); }},
    };
    for (const auto& [nome, sai] : saidas) {
        acao("AcConfiguration")->trigger();
        // Nothing is confirmed here, so these values exist only in the widgets. Loading the fields
        // again on the way back would lose them.
        filho<QLineEdit>("leProjeto")->setText(QStringLiteral("Typed"));
        filho<QComboBox>("cbPaperSize")->setCurrentIndex(3);
        filho<QCheckBox>("cbMostraData")->setChecked(true);
        const bool orcamento = QString::fromLatin1(nome).startsWith(QStringLiteral("quotation"));
        QTest::mouseClick(orcamento ? filho<QPushButton>("btQuotation") : filho<QPushButton>("btCustomerData"), Qt::LeftButton);
        ASSERT_EQ(filho<QStackedWidget>("pcDiagrama")->currentIndex(), orcamento ? 4 : 3) << nome;
        if (!orcamento) QTest::keyClicks(filho<QLineEdit>("leCustomerCity"), QStringLiteral("Natal"));
        sai();
        ASSERT_TRUE(form->isVisible()) << nome;
        EXPECT_EQ(filho<QStackedWidget>("pcDiagrama")->currentIndex(), 0) << nome;
        EXPECT_EQ(form->size(), QSize(480, 640)) << nome;
        EXPECT_EQ(filho<QLineEdit>("leProjeto")->text(), QStringLiteral("Typed")) << nome;
        EXPECT_EQ(filho<QComboBox>("cbPaperSize")->currentIndex(), 3) << nome;
        EXPECT_TRUE(filho<QCheckBox>("cbMostraData")->isChecked()) << nome;
        // Escape drops the typed city, and the quotation round never types one, so both leave it
        // empty.
        EXPECT_EQ(projeto().DadoCliente[0].Cidade, std::string(nome) == "customer OK" ? "Natal" : "") << nome;
        QTest::mouseClick(filho<QPushButton>("btOKConfig"), Qt::LeftButton);
        EXPECT_FALSE(form->isVisible()) << nome;
        EXPECT_EQ(documento().NomeProjeto, "Typed") << nome;
        EXPECT_EQ(documento().TamanhoPapel, 3) << nome;
        // The first round stores "Natal". Left there, it would break the next round, which expects
        // an empty city after Escape.
        muda([&](TProjeto& p) { p.DadoCliente[0].Cidade.clear(); });
    }
}

// Escape in an open list closes the list only; the page keeps what was
// typed, and a second Escape closes the page.
TEST_F(SettingsPagesTest, EscapeInAnOpenListClosesOnlyTheList) {
    const std::pair<const char*, const char*> listas[] = {
        {"paper", "cbPaperSize"},
        {"date format", "cbDateFormat"},
        {"page template", "cbPageModel"},
    };
    for (const auto& [nome, membro] : listas) {
        // Each round reopens the page and so reloads its fields from the project. That is why the
        // text is "Typed" each time and not "TypedTyped".
        acao("AcConfiguration")->trigger();
        QTest::keyClicks(filho<QLineEdit>("leProjeto"), QStringLiteral("Typed"));
        QComboBox* lista = filho<QComboBox>(membro);
        lista->setFocus();
        lista->showPopup();
        QWidget* popup = QApplication::activePopupWidget();
        // Without an open list the Escape below would have no target, so the test stops here.
        ASSERT_NE(popup, nullptr) << nome;
        // Sends the key where a real one would go: to the widget with the focus inside the popup,
        // or to the popup itself if there is none.
        QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << nome;
        EXPECT_TRUE(form->isVisible()) << nome << ": Escape closed the page";
        EXPECT_EQ(filho<QLineEdit>("leProjeto")->text(), QStringLiteral("Typed")) << nome;
        // With the list closed, the same key on the combo box now reaches the page and closes it.
        QTest::keyClick(lista, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible()) << nome;
    }
}

// Each page read back just as it was loaded is no change, whatever time of
// day, paper or template the records hold: OK leaves the project unmodified.
TEST_F(SettingsPagesTest, ConfirmingAPageAsShownIsNoChange) {
    cabecalhoAberto();
    muda([&](TProjeto& p) { paginaAtual(p).Titulo = "Pump room"; });
    muda([&](TProjeto& p) { p.DadoCliente[0].Nome = "Orion Ltd"; });
    // Placing the decision opens the object editor, which is confirmed at once. This has to come
    // before the table below, which looks up its OK buttons while it is being built, and the pages
    // exist only after one has been opened.
    coloca("AcDecision", 5, 5);
    QTest::mouseClick(filho<QPushButton>("btOKEditorObjeto"), Qt::LeftButton);
    muda([&](TProjeto& p) { p.DadoObjeto[0].Texto4 = "no"; });
    // The fraction .3 is a time of day; a page that wrote back only the date would turn it into
    // 45000.
    muda([&](TProjeto& p) { p.DadoObjeto[0].DataFim = 45000.3; });
    // The inner lambda copies the pointer, because b is gone once clique returns.
    const auto clique = [](QPushButton* b) { return [b] { QTest::mouseClick(b, Qt::LeftButton); }; };
    const struct {
        const char* pagina;
        std::function<void()> abre;
        std::function<void()> confirma;
    } casos[] = {
        {"configuration", [&] { acao("AcConfiguration")->trigger(); }, clique(filho<QPushButton>("btOKConfig"))},
        {"title", [&] { acao("AcTitle")->trigger(); }, clique(filho<QPushButton>("btOKTitle"))},
        {"customer",
         [&] {
             acao("AcConfiguration")->trigger();
             QTest::mouseClick(filho<QPushButton>("btCustomerData"), Qt::LeftButton);
         },
         [&] {
             // Two confirmations are needed: the first returns to the configuration page and the
             // second closes the window.
             QTest::mouseClick(filho<QPushButton>("btOKCustomer"), Qt::LeftButton);
             QTest::mouseClick(filho<QPushButton>("btOKConfig"), Qt::LeftButton);
         }},
        {"object editor",
         [&] { duploClique(5, 5); },
         clique(filho<QPushButton>("btOKEditorObjeto"))},
    };
    for (const auto& c : casos) {
        // Copies taken anew for each page, so a difference is reported under the page that caused
        // it.
        const TDadoDocumento documentoAntes = documento();
        const TDadoObjeto objetoAntes = objetos()[0];
        acao("AcSaveFile")->setEnabled(false);
        const std::size_t passos = form->document().history().count();
        c.abre();
        ASSERT_TRUE(form->isVisible()) << c.pagina;
        c.confirma();
        EXPECT_FALSE(form->isVisible()) << c.pagina;
        EXPECT_EQ(form->document().history().count(), passos) << c.pagina;
        EXPECT_FALSE(acao("AcSaveFile")->isEnabled()) << c.pagina;
        // Compared exactly, not within a tolerance: a date rebuilt from its parts could differ in
        // the last bits and would count as a change.
        EXPECT_EQ(documento().Data, documentoAntes.Data) << c.pagina;
        EXPECT_EQ(objetos()[0].DataFim, objetoAntes.DataFim) << c.pagina;
        EXPECT_EQ(objetos()[0].Texto4, "no") << c.pagina;
    }
}

// What OK would write is read into a before/after pair; reading it writes
// nothing into the project.
TEST_F(SettingsPagesTest, AReadPageHoldsTheRecordsBeforeAndAfter) {
    cabecalhoAberto();
    acao("AcConfiguration")->trigger();
    filho<QLineEdit>("leProjeto")->setText(QStringLiteral("Plant 8"));
    filho<QComboBox>("cbPaperSize")->setCurrentIndex(0);
    filho<QComboBox>("cbPageModel")->setCurrentIndex(3);
    // Reads the widgets of the open page. OK is never pressed in this test, so the project must
    // still hold the old values at the end.
    const TAlteracaoConfiguracao a = FnLeConfiguracao(*form);
    EXPECT_TRUE(a.Mudou());
    EXPECT_EQ(a.Documento.Antes.NomeProjeto, "Plant 7");
    EXPECT_EQ(a.Documento.Depois.NomeProjeto, "Plant 8");
    EXPECT_EQ(a.Documento.Depois.TamanhoPapel, 0);
    // The sheet is derived from the chosen size: index 0 gives 148 by 105, although the project
    // still holds 594 by 420.
    EXPECT_EQ(a.Documento.Depois.FolhaMaior, 148);
    EXPECT_EQ(a.Documento.Depois.FolhaMenor, 105);
    EXPECT_DOUBLE_EQ(a.Documento.Depois.Data, 45000.75);
    EXPECT_EQ(a.Pagina.Antes.ModeloPagina, 6);
    EXPECT_EQ(a.Pagina.Depois.ModeloPagina, 3);
    EXPECT_EQ(documento().NomeProjeto, "Plant 7");
    EXPECT_EQ(documento().TamanhoPapel, 4);
    EXPECT_EQ(pagina().ModeloPagina, 6);

    // Only the template changed: the document's half of the pair is no change.
    acao("AcConfiguration")->trigger();
    // Opening the page again reloaded its fields, so "Plant 8" and size 0 are gone and the
    // template is the only difference left.
    filho<QComboBox>("cbPageModel")->setCurrentIndex(9);
    const TAlteracaoConfiguracao modelo = FnLeConfiguracao(*form);
    EXPECT_FALSE(modelo.Documento.Mudou);
    EXPECT_TRUE(modelo.Pagina.Mudou);
}

TEST_F(SettingsPagesTest, NewProjectShowsAndKeepsAnEmptyCustomer) {
    muda([](TProjeto& p) {
        p.DadoCliente[0].Nome = "Orion Ltd";
        p.DadoCliente[0].Email = "compras@orion.example";
    });
    acao("AcMenuNew")->trigger();
    acao("AcConfiguration")->trigger();
    QTest::mouseClick(filho<QPushButton>("btCustomerData"), Qt::LeftButton);
    EXPECT_EQ(filho<QLineEdit>("leCustomerName")->text().toStdString(), "");
    EXPECT_EQ(filho<QLineEdit>("leCustomerEmail")->text().toStdString(), "");
    // Switched off after New and before OK, so only the customer's OK can switch it on.
    acao("AcSaveFile")->setEnabled(false);
    QTest::mouseClick(filho<QPushButton>("btOKCustomer"), Qt::LeftButton);
    EXPECT_EQ(projeto().DadoCliente[0].Nome, "");
    EXPECT_FALSE(acao("AcSaveFile")->isEnabled()) << "an empty customer confirmed empty is no change";
}

// True when the row where the top grid line belongs holds grey dots.
bool linhaSuperior(const TFormDiagrama& form) {
    const PageView& v = form.pageView();
    const auto& e = v.geometry();
    // The margin is scaled by the zoom and rounded to a whole pixel row; the search looks at that
    // row alone.
    const int y = int(std::nearbyint(e.sMargemVertical * e.sZoom));
    const int x0 = int(std::nearbyint(e.sMargemHorizontal * e.sZoom));
    // Looks at the 199 pixels to the right of the left margin. The line is dotted, so one grey
    // pixel is enough. viewImage begins at the corner of viewArea, so page coordinates are shifted
    // by it before reading.
    for (int x = x0 + 1; x < x0 + 200; ++x)
        if (v.viewImage().pixel(QPoint(x, y) - v.viewArea().topLeft()) == qRgb(128, 128, 128)) return true;
    return false;
}

TEST_F(SettingsPagesTest, TitlePageShowsTheTitleAndEmptyRemovesTheBand) {
    muda([&](TProjeto& p) { paginaAtual(p).Titulo = "Pump room"; });
    // A title takes the band at the top of the page, where the first grid line would run. The line
    // is therefore missing while there is a title and appears once it is emptied.
    EXPECT_FALSE(linhaSuperior(*form));
    acao("AcSaveFile")->setEnabled(false);
    acao("AcTitle")->trigger();
    EXPECT_EQ(filho<QLineEdit>("leTitle")->text(), QStringLiteral("Pump room"));
    filho<QLineEdit>("leTitle")->clear();
    QTest::mouseClick(filho<QPushButton>("btOKTitle"), Qt::LeftButton);
    EXPECT_EQ(pagina().Titulo, "");
    EXPECT_TRUE(linhaSuperior(*form));
    EXPECT_TRUE(acao("AcSaveFile")->isEnabled());

    acao("AcTitle")->trigger();
    // The field was loaded with the empty title, so the keys give "Boilers" and nothing before it.
    QTest::keyClicks(filho<QLineEdit>("leTitle"), QStringLiteral("Boilers"));
    QTest::keyClick(filho<QLineEdit>("leTitle"), Qt::Key_Return);
    EXPECT_EQ(pagina().Titulo, "Boilers");
    EXPECT_FALSE(linhaSuperior(*form));
}

TEST_F(SettingsPagesTest, FontDialogsStartWithTheirFonts) {
    EXPECT_EQ(documento().TituloFontName, "Arial");
    EXPECT_EQ(documento().TituloFontSize, 22);
    EXPECT_EQ(documento().TituloFontStyles, fsBold | fsItalic);
    EXPECT_EQ(pagina().FontName, "Arial");
    EXPECT_EQ(pagina().FontSize, 12);
    EXPECT_EQ(pagina().FontStyles, 0u);

    // Arial is served by a metric-compatible face; the dialog shows that face
    // and gives back the name it was given.
    const QString servida = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    // The first function opens the dialog, and the second runs while it is open. Its result closes
    // the dialog: true confirms it and false cancels it.
    comDialogoFonte([&] { acao("AcTitle")->trigger(); QTest::mouseClick(filho<QPushButton>("btTitleFont"), Qt::LeftButton); },
                    [&](TDialogoFonte& d) {
                        const QFont f = d.Seletor->currentFont();
                        EXPECT_EQ(f.family(), servida);
                        EXPECT_EQ(f.pointSize(), 22);
                        EXPECT_TRUE(f.bold());
                        EXPECT_TRUE(f.italic());
                        EXPECT_EQ(d.Fonte().Nome, "Arial");
                        return false;
                    });
    comDialogoFonte([&] { acao("AcFont")->trigger(); }, [&](TDialogoFonte& d) {
        const QFont f = d.Seletor->currentFont();
        EXPECT_EQ(f.pointSize(), 12);
        EXPECT_FALSE(f.bold() || f.italic() || f.underline() || f.strikeOut());
        return false;
    });
}

TEST_F(SettingsPagesTest, TextFontGoesToPageAndSelectedObject) {
    coloca("AcSimpleProcess", 5, 5);
    // The placed symbol has to be selected, since the text font goes to the selection as well as
    // to the page.
    ASSERT_NE(form->document().selectedSymbol(), nullptr);
    acao("AcSaveFile")->setEnabled(false);
    comDialogoFonte([&] { acao("AcFont")->trigger(); }, [](TDialogoFonte& d) {
        d.DefineFonte({"Arial", 20, FnRGB(0, 0, 255), fsBold | fsUnderline});
        return true;
    });
    const TDadoObjeto& o = objetos()[0];
    // A symbol keeps its text size in Valor, while the page has FontSize; both must receive the
    // 20.
    EXPECT_EQ(o.Valor, 20);
    EXPECT_EQ(o.FontColor, FnRGB(0, 0, 255));
    EXPECT_EQ(o.FontStyles, fsBold | fsUnderline);
    EXPECT_EQ(pagina().FontSize, 20);
    EXPECT_EQ(pagina().FontName, "Arial");
    EXPECT_EQ(pagina().FontColor, FnRGB(0, 0, 255));
    EXPECT_TRUE(acao("AcSaveFile")->isEnabled());

    // The next dialog starts from the chosen font; Cancel changes nothing.
    acao("AcSaveFile")->setEnabled(false);
    comDialogoFonte([&] { acao("AcFont")->trigger(); }, [](TDialogoFonte& d) {
        EXPECT_EQ(d.Seletor->currentFont().pointSize(), 20);
        EXPECT_EQ(d.Fonte().Cor, FnRGB(0, 0, 255));
        // Size 8 differs from the stored 20, so a cancelled choice that leaked into the page or
        // into the next dialog would be seen.
        d.DefineFonte({"Arial", 8, 0, 0});
        return false;
    });
    EXPECT_EQ(pagina().FontSize, 20);
    EXPECT_FALSE(acao("AcSaveFile")->isEnabled());
    comDialogoFonte([&] { acao("AcFont")->trigger(); }, [](TDialogoFonte& d) {
        EXPECT_EQ(d.Seletor->currentFont().pointSize(), 20) << "the cancelled size is not kept";
        return false;
    });
}

TEST_F(SettingsPagesTest, EscapeCancelsTheFontDialog) {
    bool fechado = false;
    // The trigger below does not return while the dialog is open, so the check is queued first and
    // runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TDialogoFonte*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->DefineFonte({"Arial", 30, 0, 0});
        QTest::keyClick(d->Seletor->focusWidget() ? d->Seletor->focusWidget() : d->Seletor, Qt::Key_Escape);
        fechado = !d->isVisible();
        // Closes a dialog that ignored Escape, so that the test fails on fechado instead of
        // hanging in the trigger. fechado is read before this and keeps the true result.
        if (!fechado) d->reject();
    });
    acao("AcFont")->trigger();
    EXPECT_TRUE(fechado) << "Escape left the dialog open";
    EXPECT_EQ(pagina().FontSize, 12);
}

TEST_F(SettingsPagesTest, TitleFontIsStoredWithoutRedrawUntilTheTitleIsConfirmed) {
    acao("AcSaveFile")->setEnabled(false);
    comDialogoFonte([&] { acao("AcTitle")->trigger(); QTest::mouseClick(filho<QPushButton>("btTitleFont"), Qt::LeftButton); },
                    [](TDialogoFonte& d) {
                        d.DefineFonte({"Arial", 30, FnRGB(200, 0, 0), fsItalic});
                        return true;
                    });
    // The font is stored when its dialog is confirmed; btOKTitle is not pressed in this test.
    EXPECT_EQ(documento().TituloFontSize, 30);
    EXPECT_EQ(documento().TituloFontColor, FnRGB(200, 0, 0));
    EXPECT_EQ(documento().TituloFontStyles, fsItalic);
    EXPECT_TRUE(acao("AcSaveFile")->isEnabled());
    EXPECT_TRUE(form->isVisible()) << "the title page stays open";
    // The title page is still open, so its button is pressed directly, without AcTitle.
    comDialogoFonte([&] { QTest::mouseClick(filho<QPushButton>("btTitleFont"), Qt::LeftButton); },
                    [](TDialogoFonte& d) {
                        EXPECT_EQ(d.Seletor->currentFont().pointSize(), 30) << "the next dialog starts from it";
                        return false;
                    });
}

TEST_F(SettingsPagesTest, BorderAndGridCommands) {
    // Two different values other than 0, so that both resets can be seen.
    muda([&](TProjeto& p) { paginaAtual(p).PagBordaHorizontal = 2; });
    muda([&](TProjeto& p) { paginaAtual(p).PagBordaVertical = 3; });
    acao("AcSaveFile")->setEnabled(false);
    acao("AcBorder")->trigger();
    EXPECT_EQ(pagina().PagBordaHorizontal, 0);
    EXPECT_EQ(pagina().PagBordaVertical, 0);
    EXPECT_TRUE(acao("AcSaveFile")->isEnabled());
    EXPECT_TRUE(linhaSuperior(*form));
    // The grid starts switched on, as the line found just above shows, so the first trigger hides
    // it and the second brings it back.
    acao("AcGrid")->trigger();
    EXPECT_FALSE(pagina().PagUsaGrade);
    EXPECT_FALSE(linhaSuperior(*form));
    acao("AcGrid")->trigger();
    EXPECT_TRUE(pagina().PagUsaGrade);
}

TEST_F(SettingsPagesTest, CopyToClipboardAtTwiceTheZoomIsTwiceAsWide) {
    acao("AcCopyToClipboard")->trigger();
    const QImage cem = QApplication::clipboard()->image();
    ASSERT_EQ(cem.size(), QSize(819, 1158));
    // Ten presses take the zoom to 200, so the copy should grow from 819 to 1638 pixels wide.
    for (int i = 0; i < 10; ++i) QTest::keyClick(janela->canvas_Diagrama, Qt::Key_PageUp);
    ASSERT_EQ(form->pageView().geometry().iZoom, 200);
    acao("AcCopyToClipboard")->trigger();
    const QImage duzentos = QApplication::clipboard()->image();
    EXPECT_EQ(duzentos.width(), 2 * cem.width());
    EXPECT_EQ(duzentos.pixel(0, 0), qRgb(128, 128, 128)) << "the frame is copied";
}

}  // namespace
}  // namespace korvanta
