#include "arquivo.h"
#include "bancodados.h"
#include "exporta.h"
#include "model.h"
#include "pagina.h"
#include "projeto.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace korvanta;

namespace {

// Three pages: portrait, landscape, portrait, each with a symbol.
TProjeto tresPaginas() {
    TProjeto p;
    FnNovoProjeto(p, 45292.5, "DD/MM/YYYY", 2, TFonte{"Arial", 22, 0, fsBold}, TFonte{});
    FnNovaPagina(p, TFonte{});
    FnNovaPagina(p, TFonte{});
    p.DadoPagina[1].PagOrientacao = false;
    p.DadoDocumento[0].Pagina = 0;
    p.DadoDocumento[0].NomeDocumento = "Plant";
    for (std::int16_t i = 0; i < 3; ++i) {
        TDadoObjeto o;
        o.Ativo = true;
        o.Objeto = ODECISION;
        o.Tamanho = 2;
        o.Pagina = i;
        o.PosX = 20;
        o.PosY = 20;
        o.Texto1 = "page " + std::to_string(i + 1);
        o.FillColor = FnRGB(255, 255, 0);
        p.DadoObjeto.push_back(o);
    }
    return p;
}

// "Page N size: W x H pts" lines of pdfinfo, as "WxH" rounded.
QStringList tamanhosPdf(const QString& arquivo) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {arquivo});
    EXPECT_TRUE(info.waitForFinished(30000));
    const auto paginas = QRegularExpression(QStringLiteral("Pages: +(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
    if (!paginas.hasMatch()) return {};
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                           paginas.captured(1), arquivo});
    EXPECT_TRUE(info.waitForFinished(30000));
    QStringList out;
    const QRegularExpression re(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    for (const QString& linha : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
        const auto m = re.match(linha);
        if (m.hasMatch())
            out << QStringLiteral("%1x%2").arg(qRound(m.captured(1).toDouble())).arg(qRound(m.captured(2).toDouble()));
    }
    return out;
}

}  // namespace

TEST(Export, BitmapsFollowTheZoom) {
    const TProjeto p = tresPaginas();
    const QImage a = FnImagemPagina(p, 0, 100), b = FnImagemPagina(p, 0, 200), c = FnImagemPagina(p, 1, 100);
    EXPECT_EQ(a.size(), QSize(819, 1158));
    EXPECT_EQ(b.width(), 2 * a.width());
    EXPECT_EQ(c.size(), QSize(1158, 819));
    EXPECT_TRUE(FnImagemPagina(p, 3, 100).isNull());

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("p.png")), bmp = dir.filePath(QStringLiteral("p.bmp"));
    ASSERT_TRUE(FnExportaPagina(p, 0, 100, png, "PNG"));
    ASSERT_TRUE(FnExportaPagina(p, 0, 100, bmp, "BMP"));
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), a);
    EXPECT_EQ(QImage(bmp).convertToFormat(QImage::Format_RGB32), a);
    // The yellow decision is on the page.
    EXPECT_EQ(a.pixelColor(FnPosicaoDispositivo(10, 20, FnLayoutPagina(p, 0).sMargemHorizontal, 3.9),
                           FnPosicaoDispositivo(10, 20, FnLayoutPagina(p, 0).sMargemVertical, 3.9)),
              QColor(255, 255, 0));
    EXPECT_FALSE(FnExportaPagina(p, 0, 100, dir.filePath(QStringLiteral("missing/p.png")), "PNG"));
}

TEST(Export, PdfAndPrintKeepEachPagesOrientation) {
    const TProjeto p = tresPaginas();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("all.pdf"));
    ASSERT_TRUE(FnExportaPdf(p, {0, 1, 2}, pdf));
    // A4 portrait is 595 × 842 points.
    EXPECT_EQ(tamanhosPdf(pdf), (QStringList{"595x842", "842x595", "595x842"}));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString impresso = dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(impresso);
    printer.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_TRUE(FnImprime(printer, p, 2, 3));
    EXPECT_EQ(tamanhosPdf(impresso), (QStringList{"842x595", "595x842"}));

    printer.setOutputFileName(dir.filePath(QStringLiteral("copies.pdf")));
    printer.setCopyCount(2);
    ASSERT_TRUE(FnImprime(printer, p, 0, 1));
    EXPECT_EQ(tamanhosPdf(dir.filePath(QStringLiteral("copies.pdf"))).size(), 2);
    EXPECT_FALSE(FnImprime(printer, p, 4, 5));
}

TEST(Export, SvgIsVector) {
    const TProjeto p = tresPaginas();
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("p.svg"));
    ASSERT_TRUE(FnExportaSvg(p, 0, 100, svg));
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    EXPECT_TRUE(texto.contains("<svg"));
    EXPECT_TRUE(texto.contains("viewBox=\"0 0 819 1158\""));
    EXPECT_TRUE(texto.contains("<polygon") || texto.contains("<path"));
    EXPECT_TRUE(texto.contains("page 1"));
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        projeto = dir.filePath(QStringLiteral("plan.kvt"));
        TProjeto p = tresPaginas();
        ASSERT_TRUE(FnSalvaComo(p, projeto.toStdString()));
    }
    int roda(const QStringList& args, QString* erro = nullptr) {
        QProcess proc;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        proc.setProcessEnvironment(env);
        proc.start(QStringLiteral(KORVANTA_BIN), args);
        EXPECT_TRUE(proc.waitForFinished(60000));
        if (erro) *erro = QString::fromUtf8(proc.readAllStandardError());
        return proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
    }
    QTemporaryDir dir;
    QString projeto;
};

TEST_F(CommandLine, ExportsEveryFormatWithoutADisplay) {
    const QString png = dir.filePath(QStringLiteral("out.png"));
    ASSERT_EQ(roda({QStringLiteral("--export"), png, QStringLiteral("--page"), QStringLiteral("2"),
                    QStringLiteral("--zoom"), QStringLiteral("50"), projeto}),
              0);
    TProjeto p = tresPaginas();
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), FnImagemPagina(p, 1, 50));

    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_EQ(roda({QStringLiteral("--export"), pdf, projeto}), 0);
    EXPECT_EQ(tamanhosPdf(pdf).size(), 3);
    ASSERT_EQ(roda({QStringLiteral("--export"), pdf, QStringLiteral("--page"), QStringLiteral("3"), projeto}), 0);
    EXPECT_EQ(tamanhosPdf(pdf).size(), 1);

    const QString svg = dir.filePath(QStringLiteral("out.svg"));
    ASSERT_EQ(roda({QStringLiteral("--export"), svg, projeto}), 0);
    EXPECT_TRUE(QFile::exists(svg));

    const QString copia = dir.filePath(QStringLiteral("copy.kvt"));
    ASSERT_EQ(roda({QStringLiteral("--export"), copia, projeto}), 0);
    auto bd = FnAbreArquivo(copia.toStdString());
    TProjeto lido;
    ASSERT_TRUE(FnReadFile(*bd, lido));
    EXPECT_EQ(lido.DadoObjeto.size(), 3u);
    EXPECT_EQ(lido.DadoObjeto[2].ID, 3);
}

TEST_F(CommandLine, ErrorsGoToStandardErrorAndWriteNothing) {
    struct Case {
        QStringList args;
        const char* mensagem;
    } casos[] = {
        {{"--export", "x.png", "missing.kvt"}, "not found"},
        {{"--export", "x.png", "--page", "4", "PROJECT"}, "--page"},
        {{"--export", "x.png", "--page", "all", "PROJECT"}, "--page all"},
        {{"--export", "x.png", "--zoom", "300", "PROJECT"}, "--zoom"},
        {{"--export", "x.doc", "PROJECT"}, "unknown output format"},
        {{"--export", "x.png"}, "project file"},
    };
    for (auto& c : casos) {
        for (QString& a : c.args) {
            if (a == QLatin1String("PROJECT")) a = projeto;
            if (a == QLatin1String("x.png") || a == QLatin1String("x.doc")) a = dir.filePath(a);
        }
        QString erro;
        EXPECT_NE(roda(c.args, &erro), 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(erro.contains(QLatin1String(c.mensagem))) << erro.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.png"))));
    }
    QFile lixo(dir.filePath(QStringLiteral("junk.kvt")));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("this is not a project");
    lixo.close();
    QString erro;
    EXPECT_NE(roda({QStringLiteral("--export"), dir.filePath(QStringLiteral("j.png")), lixo.fileName()}, &erro), 0);
    EXPECT_TRUE(erro.contains(QLatin1String("not a readable project")));

    EXPECT_EQ(roda({QStringLiteral("--version")}, &erro), 0);
    EXPECT_EQ(roda({QStringLiteral("--help")}), 0);
}
