// The shipped texts, held honest: in every language each caption table and
// every message of the program shows words, never a key, and asks for no key
// the table lacks; the scripts that need their own fonts draw real glyphs.
#include "formidioma.h"
#include "idiomafixture.h"
#include "mainwindowfixture.h"

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>

#include <set>

namespace korvanta {
namespace {

// Every key that the program's sources ask for by name, messages included.
std::set<QString> chavesDasFontes() {
    std::set<QString> chaves;
    const QRegularExpression porNome(
        QStringLiteral(R"re((?:FnReadLanguage\(QStringLiteral|aviso\(this,\s*)\(?"([^"]+)")re"));
    QDirIterator it(QStringLiteral(KORVANTA_SOURCE_DIR "/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = porNome.globalMatch(texto); m.hasNext();) chaves.insert(m.next().captured(1));
    }
    return chaves;
}

class DadosTest : public MainWindowTest {
protected:
    void SetUp() override {
        apagaConfiguracao();
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        FnObservaChaves(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
        MainWindowTest::TearDown();
    }
};

TEST_F(DadosTest, EveryLanguageShowsWordsForEveryKeyInUse) {
    std::set<QString> usadas;
    FnObservaChaves([&](const QString& k) { usadas.insert(k); });
    janela->FnAjustaIdioma();
    FormIdioma->FnAjustaIdioma();
    const std::set<QString> fontes = chavesDasFontes();
    ASSERT_GT(fontes.size(), 20u);
    ASSERT_TRUE(fontes.count(QStringLiteral("DoYouWantToSaveTheChanges?")));
    usadas.insert(fontes.begin(), fontes.end());
    FnObservaChaves(nullptr);

    Bruto bruto(bdIdioma->sStandardSQLiteFile);
    const int linhas = bruto.inteiro("SELECT COUNT(*) FROM Idioma");
    for (const TIdiomaInfo& idioma : FnIdiomas()) {
        FormIdioma->FnAcao(idioma.Nome)->trigger();
        FormIdioma->FnAjustaIdioma();
        QStringList semTexto, outroTexto;
        for (const QString& k : usadas) {
            const std::string chave = k.toStdString();
            const std::string celula = bruto.texto(
                "SELECT \"" + idioma.Nome.toStdString() + "\" FROM Idioma WHERE Controle=?", cifraIdioma(chave));
            const QString traducao = celula == "<none>" || celula == "<null>"
                                         ? QString()
                                         : QString::fromStdString(decifraIdioma(celula));
            // A missing translation, caught here rather than by a user.
            if (traducao.isEmpty()) {
                semTexto << k;
                continue;
            }
            // What is shown is this language's own text: never the key, never
            // the English text in its place. (A translation may be spelt as the
            // key is, as Spanish "Color" for the English "Colour".)
            if (FnReadLanguage(k) != traducao) outroTexto << k;
        }
        EXPECT_TRUE(semTexto.isEmpty()) << idioma.Codigo.toStdString() << " has no text for "
                                        << semTexto.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(outroTexto.isEmpty()) << idioma.Codigo.toStdString() << " shows another text for "
                                          << outroTexto.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(bruto.inteiro("SELECT COUNT(*) FROM Idioma"), linhas);
}

// Draws `texto` as a label does on the offscreen platform.
QImage desenha(const QString& texto, const QFont& fonte) {
    QLabel rotulo(texto);
    rotulo.setFont(fonte);
    rotulo.adjustSize();
    QImage img(rotulo.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    rotulo.render(&img);
    return img;
}

TEST_F(DadosTest, JapaneseArabicAndHindiDrawRealGlyphs) {
    const struct {
        const char* nome;
        QFontDatabase::WritingSystem escrita;
    } casos[] = {{"日本語", QFontDatabase::Japanese},
                 {"العربية", QFontDatabase::Arabic},
                 {"हिन्दी", QFontDatabase::Devanagari}};
    for (const auto& c : casos) {
        const QString nome = QString::fromUtf8(c.nome);
        const QStringList familias = QFontDatabase::families(c.escrita);
        ASSERT_FALSE(familias.isEmpty()) << c.nome << ": no font for this script";
        FormIdioma->FnAcao(nome)->trigger();
        const QString texto = FnReadLanguage(QStringLiteral("DoYouWantToSaveTheChanges?"));
        EXPECT_NE(texto, QStringLiteral("Do you want to save the changes?")) << c.nome;

        // Each letter is in a font for its script that the font matching finds.
        const QFont fonte(familias.front());
        const QFontMetrics metricas(fonte);
        for (const QChar ch : texto) {
            if (ch.isLetter()) {
                EXPECT_TRUE(metricas.inFont(ch)) << c.nome << " U+" << std::hex << int{ch.unicode()};
            }
        }
        // The drawing differs from missing-glyph boxes of the same length.
        const QImage real = desenha(texto, QApplication::font());
        const QImage caixas = desenha(QString(texto.size(), QChar(0xFFFF)), QApplication::font());
        EXPECT_NE(real, caixas) << c.nome;
        int escuros = 0;
        for (int y = 0; y < real.height(); ++y)
            for (int x = 0; x < real.width(); ++x) escuros += qGray(real.pixel(x, y)) < 128;
        EXPECT_GT(escuros, 20) << c.nome;
    }
}

}  // namespace
}  // namespace korvanta
