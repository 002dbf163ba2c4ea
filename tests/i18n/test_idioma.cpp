// Retrieval, the language switch and its storage, the locale values and the
// small text helpers, on real configuration files made from the master copies.
#include "formidioma.h"
#include "idiomafixture.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDate>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

namespace korvanta {
namespace {

// Tests the language layer on real databases: reading texts by key, switching from the menu,
// keeping the choice, and the number, date and text helpers built on it. A test builds the menu
// with FnCreateMenuLanguage, triggers an entry found through FormIdioma and then reads texts with
// FnReadLanguage or formats values. Bruto opens the same files directly, either to damage them
// beforehand or to see what was written. The current language is shared state (sIdioma,
// FormIdioma, global), and abre() stands for a program restart, so steps before and after it must
// not be swapped.
QAction* acao(const QString& nome) { return FormIdioma->FnAcao(nome); }

// Gathers each checked entry instead of stopping at the first, so comparing with a one-name list
// also proves that the former language was unchecked.
QStringList marcados() {
    QStringList nomes;
    for (QAction* a : FormIdioma->ActionListIdioma->actions())
        if (a->isChecked()) nomes << a->text();
    return nomes;
}

TEST_F(IdiomaTest, FirstRunChecksEnglishAndShowsEnglishTexts) {
    EXPECT_TRUE(sIdioma.isEmpty());
    QMenu menu;
    int refrescos = 0;
    FnCreateMenuLanguage(&menu, [&] { ++refrescos; });
    const QList<QAction*> itens = menu.actions();
    // The count includes the report entry at the end, so a new language changes this number, and
    // also the index 29 used below if it is placed before that entry.
    ASSERT_EQ(itens.size(), 36);
    EXPECT_EQ(itens.front()->text(), QStringLiteral("English"));
    EXPECT_EQ(itens.back()->objectName(), QStringLiteral("AcMistranslation"));
    EXPECT_EQ(itens.back()->text(), QStringLiteral("Report a wrong translation"));
    EXPECT_FALSE(itens.back()->isCheckable());
    for (QAction* a : itens) EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
    EXPECT_EQ(marcados(), QStringList{QStringLiteral("English")});
    // Building the menu sets the check mark without calling the refresh callback; the callback
    // belongs to a switch.
    EXPECT_EQ(refrescos, 0);
    EXPECT_EQ(FnReadLanguage(QStringLiteral("DoYouWantToSaveTheChanges?")),
              QStringLiteral("Do you want to save the changes?"));
    // The Russian name begins with a Latin P, as its column does.
    EXPECT_EQ(itens[29]->text().front(), QLatin1Char('P'));
}

TEST_F(IdiomaTest, ConfigurationMadeWithoutTheShippedCopyIsReplacedByIt) {
    // What a start without shipped copies left behind: the version table only.
    TearDown();
    // Runs after the fixture was closed by hand. GoogleTest calls TearDown again at the end of the
    // test, by which time abre() has opened the configuration anew.
    apagaConfiguracao();
    const std::string pasta = settings::configFolder(true);
    QDir().mkpath(QString::fromStdString(pasta));
    // The file name is appended without a slash, so the folder text must already end in one.
    Bruto(pasta + "configglobal.sl3")
        .executa("CREATE TABLE A_BancoDados (id INTEGER PRIMARY KEY AUTOINCREMENT, Versao INTEGER, Tipo STRING);"
                 "INSERT INTO A_BancoDados VALUES (1, 1, 'Arquivo')");
    abre();
    EXPECT_EQ(FnReadLanguage(QStringLiteral("SaveAs")), QStringLiteral("Save as"));
    // The planted file has no A_Sistema table, so a revision above 0 has to come from the copy
    // that replaced it.
    EXPECT_GT(global->FnReadInt("A_Sistema", "Revisao", 1, 0), 0);
}

TEST_F(IdiomaTest, SwitchIsStoredCheckedRefreshedAndSurvivesARestart) {
    QMenu menu;
    int refrescos = 0;
    FnCreateMenuLanguage(&menu, [&] { ++refrescos; });
    acao(QStringLiteral("Deutsch"))->trigger();
    EXPECT_EQ(refrescos, 1);
    EXPECT_EQ(marcados(), QStringList{QStringLiteral("Deutsch")});
    // The chosen language stands out in the menu even where flags hide check marks.
    EXPECT_TRUE(acao(QStringLiteral("Deutsch"))->font().bold());
    EXPECT_FALSE(acao(QStringLiteral("English"))->font().bold());
    EXPECT_EQ(FnReadLanguage(QStringLiteral("File")), QStringLiteral("Datei"));
    // Read from the file before the restart, which shows that the switch itself stores the name
    // and does not wait for the program to close.
    EXPECT_EQ(Bruto(arquivoLocal()).texto("SELECT Idioma FROM Selecoes WHERE id=1"), "Deutsch");

    abre();
    QMenu depois;
    // Nothing is triggered on this second menu, so the German state checked below can only come
    // from the stored row.
    FnCreateMenuLanguage(&depois, [] {});
    EXPECT_EQ(sIdioma, QStringLiteral("Deutsch"));
    EXPECT_EQ(marcados(), QStringList{QStringLiteral("Deutsch")});
    EXPECT_EQ(FnReadLanguage(QStringLiteral("File")), QStringLiteral("Datei"));
}

TEST_F(IdiomaTest, ChoiceIsKeptWhenTheSelectionsRowOrTableIsMissing) {
    // Two degrees of loss. Without the row, an UPDATE alone would change nothing; without the
    // table, the write has to create it first.
    for (const char* estrago : {"DELETE FROM Selecoes", "DROP TABLE Selecoes"}) {
        TearDown();
        apagaConfiguracao();
        abre();
        // The damage comes after abre(), so it is the switch and not the start that meets it.
        Bruto(arquivoLocal()).executa(estrago);
        QMenu menu;
        FnCreateMenuLanguage(&menu, [] {});
        acao(QStringLiteral("Italiano"))->trigger();
        EXPECT_EQ(Bruto(arquivoLocal()).texto("SELECT Idioma FROM Selecoes WHERE id=1"), "Italiano") << estrago;
        abre();
        EXPECT_EQ(sIdioma, QStringLiteral("Italiano")) << estrago;
    }
}

TEST_F(IdiomaTest, NewKeyIsAddedOnceWithEmptyCells) {
    Bruto bruto(arquivoGlobal());
    const int antes = bruto.inteiro("SELECT COUNT(*) FROM Idioma");
    EXPECT_EQ(FnReadLanguage(QStringLiteral("NeverSeenBefore")), QStringLiteral("NeverSeenBefore"));
    EXPECT_EQ(FnReadLanguage(QStringLiteral("NeverSeenBefore")), QStringLiteral("NeverSeenBefore"));
    EXPECT_EQ(bruto.inteiro("SELECT COUNT(*) FROM Idioma"), antes + 1);
    // The highest id is the row just added. Its Controle cell holds the key enciphered, so it is
    // deciphered before comparing.
    const std::string controle = bruto.texto("SELECT Controle FROM Idioma ORDER BY id DESC LIMIT 1");
    EXPECT_EQ(decifraIdioma(controle), "NeverSeenBefore");
    // The new row must hold NULL in its language cells, not an enciphered or copied key. The count
    // comes back as text, hence "1".
    EXPECT_EQ(bruto.texto("SELECT COUNT(*) FROM Idioma WHERE Controle=? AND English IS NULL AND Deutsch IS NULL "
                          "AND \"日本語\" IS NULL",
                          controle),
              "1");
}

TEST_F(IdiomaTest, MissingKeyInsertIsTriedOncePerRunWhenTheTableCannotBeWritten) {
    Bruto bruto(arquivoGlobal());
    // A trigger is stored in the database file, so it also stops inserts made over the program's
    // own connection, while reads go on working and the key still comes back as the text.
    bruto.executa("CREATE TRIGGER somenteLeitura BEFORE INSERT ON Idioma BEGIN SELECT RAISE(ABORT, 'read-only'); END");
    const int antes = bruto.inteiro("SELECT COUNT(*) FROM Idioma");
    EXPECT_EQ(FnReadLanguage(QStringLiteral("NotWritable")), QStringLiteral("NotWritable"));
    EXPECT_EQ(FnReadLanguage(QStringLiteral("NotWritable")), QStringLiteral("NotWritable"));
    // Removing the trigger tells two causes apart: if the count still does not grow, the
    // remembered attempt holds the insert back, not the database.
    bruto.executa("DROP TRIGGER somenteLeitura");
    // Writable again: the key already tried is not tried again in this run, a new one is.
    FnReadLanguage(QStringLiteral("NotWritable"));
    EXPECT_EQ(bruto.inteiro("SELECT COUNT(*) FROM Idioma"), antes);
    FnReadLanguage(QStringLiteral("AnotherNewKey"));
    EXPECT_EQ(bruto.inteiro("SELECT COUNT(*) FROM Idioma"), antes + 1);
}

TEST_F(IdiomaTest, StoredNameOutsideTheLanguageListNeverReachesAStatement) {
    // The stored name closes a backtick-quoted column name and goes on with a DROP. It has to be
    // matched against the known languages before it is used as a column, and English takes its
    // place when it is not among them.
    Bruto(arquivoLocal()).executa("UPDATE Selecoes SET Idioma='English`, `Controle` FROM Idioma; DROP TABLE Idioma; --' "
                                  "WHERE id=1");
    abre();
    QMenu menu;
    FnCreateMenuLanguage(&menu, [] {});
    EXPECT_EQ(marcados(), QStringList{QStringLiteral("English")});
    EXPECT_EQ(FnReadLanguage(QStringLiteral("File")), QStringLiteral("File"));
    EXPECT_EQ(FnReadLanguage(QStringLiteral("SaveAs")), QStringLiteral("Save as"));
    // A count that can be read shows that the table still stands.
    EXPECT_NE(Bruto(arquivoGlobal()).texto("SELECT COUNT(*) FROM Idioma"), "<error>");
}

TEST_F(IdiomaTest, EmptyCellFallsBackToEnglishThenToTheKey) {
    Bruto bruto(arquivoGlobal());
    // Only the German cell is emptied here, so the search stops at English. Keys are stored
    // enciphered, so the WHERE clause needs cifraIdioma to find the row.
    bruto.executa("UPDATE Idioma SET Deutsch=NULL WHERE Controle='" + cifraIdioma("SaveAs") + "'");
    // Both cells hold an empty string instead of NULL; the two must count alike as having no text,
    // which leaves the key itself.
    bruto.executa("UPDATE Idioma SET Deutsch='', English='' WHERE Controle='" + cifraIdioma("Grid") + "'");
    QMenu menu;
    FnCreateMenuLanguage(&menu, [] {});
    acao(QStringLiteral("Deutsch"))->trigger();
    EXPECT_EQ(FnReadLanguage(QStringLiteral("SaveAs")), QStringLiteral("Save as"));
    EXPECT_EQ(FnReadLanguage(QStringLiteral("Grid")), QStringLiteral("Grid"));
}

TEST_F(IdiomaTest, WrappedRetrievalWrapsTheTranslation) {
    // The cell is written enciphered like the key, because reading it gives back the plain text.
    Bruto(arquivoGlobal())
        .executa("UPDATE Idioma SET \"Português\"='" + cifraIdioma("Cor de preenchimento") + "' WHERE Controle='" +
                 cifraIdioma("FillColor") + "'");
    QMenu menu;
    FnCreateMenuLanguage(&menu, [] {});
    acao(QStringLiteral("Português"))->trigger();
    // With a width of 10 the break replaces the space after "Cor de" (6 letters). "preenchimento"
    // has 13 letters, more than the width, and is still kept whole. A width of 0 turns wrapping
    // off.
    EXPECT_EQ(FnReadLanguage(QStringLiteral("FillColor"), 10), QStringLiteral("Cor de\r\npreenchimento"));
    EXPECT_EQ(FnReadLanguage(QStringLiteral("FillColor"), 0), QStringLiteral("Cor de preenchimento"));
}

TEST_F(IdiomaTest, LocaleValuesFollowTheLanguageAndEmptyCellsKeepThePreviousOnes) {
    QMenu menu;
    FnCreateMenuLanguage(&menu, [] {});
    acao(QStringLiteral("Deutsch"))->trigger();
    EXPECT_EQ(FnFormatoIdioma().DecimalSeparator, QLatin1Char(','));
    EXPECT_EQ(FnFormatoIdioma().ThousandSeparator, QLatin1Char('.'));
    // Two decimals round .891 to .89, and the sign stays ahead of the grouped digits.
    EXPECT_EQ(FnFormataNumero(-1234567.891, 2), QStringLiteral("-1.234.567,89"));
    EXPECT_EQ(FnFormataData(QDate(2026, 3, 7), false), QStringLiteral("07.03.2026"));
    EXPECT_EQ(FnFormataMoeda(12.5), QStringLiteral("12,50 €"));

    // The Arabic table has no thousands separator: the German one stays.
    acao(QStringLiteral("العربية"))->trigger();
    EXPECT_EQ(FnFormatoIdioma().ThousandSeparator, QLatin1Char('.'));
    // The point has replaced the German comma, so the Arabic table was read and just its empty
    // cell was passed over. This relies on German being chosen first.
    EXPECT_EQ(FnFormatoIdioma().DecimalSeparator, QLatin1Char('.'));

    // A currency decimals text that is not a number leaves the value.
    Bruto(arquivoGlobal()).executa("UPDATE Idioma_utils SET \"日本語\"='x' WHERE Controle='CurrencyDecimals'");
    acao(QStringLiteral("日本語"))->trigger();
    EXPECT_EQ(FnFormatoIdioma().CurrencyDecimals, 2);
    // The bad currency value does not stop the remaining values of the language from being loaded.
    EXPECT_EQ(FnFormatoIdioma().ShortDateFormat, QStringLiteral("yyyy年MM月dd日"));
}

TEST(TextoIdioma, FontSizeShrinksWithLongTexts) {
    // Up to 45 letters the size stays at 20; beyond that it shrinks in proportion, rounded down:
    // 20 * 45 / 60 = 15, and 20 * 45 / 61 = 14.75 gives 14. The empty text must not lead to a
    // division by zero.
    const struct {
        int letras;
        int esperado;
    } casos[] = {{0, 20}, {45, 20}, {60, 15}, {61, 14}};
    for (const auto& c : casos)
        EXPECT_EQ(FnAdjustFontSize(20, 45, QString(c.letras, QLatin1Char('a'))), c.esperado) << c.letras;
}

// Closes every message box that opens and counts them.
int contaMensagens(const std::function<void()>& acao, QString* texto = nullptr) {
    int mensagens = 0;
    // A modal box blocks the call inside its own event loop, so a timer running in that loop is
    // what can reach it. It must be started before the action.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        // qobject_cast gives null when no modal widget is open or when it is of another kind, so
        // such ticks count nothing.
        if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++mensagens;
            if (texto) *texto = caixa->text();
            // Accepting ends the box's loop and lets the action go on, so the next tick does not
            // count the same box again. The text has to be taken before this.
            caixa->accept();
        }
    });
    vigia.start(10);
    acao();
    return mensagens;
}

TEST_F(IdiomaTest, InputCleaningWarnsOnceAndRemovesTheThreeCharacters) {
    QString limpo;
    EXPECT_EQ(contaMensagens([&] { limpo = FnInputValidade(QStringLiteral("Bomba A-12")); }), 0);
    EXPECT_EQ(limpo, QStringLiteral("Bomba A-12"));
    QString mensagem;
    EXPECT_EQ(contaMensagens([&] { limpo = FnInputValidade(QStringLiteral("Bomba \"A\" | 12")); }, &mensagem), 1);
    // Both quotes and the bar are taken out, but the spaces around the bar stay, which leaves two
    // in a row.
    EXPECT_EQ(limpo, QStringLiteral("Bomba A  12"));
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("[Bomba \"A\" | 12] "))) << mensagem.toStdString();
    // A key without a translation is returned as it is, so its absence shows that a real text was
    // found.
    EXPECT_FALSE(mensagem.contains(QStringLiteral("TextContainsUnacceptableCharacters")));
}

}  // namespace
}  // namespace korvanta
