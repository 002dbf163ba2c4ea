#include "cli.h"

#include "arquivo.h"
#include "bancodados.h"
#include "exporta.h"
#include "limites.h"
#include "model.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace korvanta {

namespace {

std::string uso() {
    const std::string zoom = std::to_string(LimiteZoom.Minimo) + " to " + std::to_string(LimiteZoom.Maximo) +
                             " (default " + std::to_string(LimiteZoom.Padrao) + ")";
    return "Usage: korvanta [FILE.kvt]\n"
           "       korvanta --export OUTPUT [--page N|all] [--zoom PERCENT] FILE.kvt\n"
           "       korvanta --thumbnail SIZE FILE.kvt OUTPUT.png\n"
           "\n"
           "Without options, opens FILE.kvt (or a new project) in the editor.\n"
           "\n"
           "Options:\n"
           "  --export OUTPUT   write pages of FILE.kvt without opening a window; the\n"
           "                    extension of OUTPUT chooses the format:\n"
           "                      .png, .bmp  one page as a bitmap\n"
           "                      .svg        one page as vector drawing\n"
           "                      .pdf        the chosen page or all pages, vector\n"
           "                      .kvt        a copy of the project (row ids kept)\n"
           "  --page N|all      page to export, counted from 1 (default: the project's\n"
           "                    current page; all pages for .pdf)\n"
           "  --zoom PERCENT    " +
           zoom +
           ", for .png, .bmp and .svg\n"
           "  --thumbnail SIZE  write a PNG of the first page of FILE.kvt, at most SIZE\n"
           "                    pixels wide and high (16 to 1024), for file managers\n"
           "  -h, --help        show this help\n"
           "  -v, --version     show the version\n";
}

int erro(const std::string& texto) {
    std::fprintf(stderr, "korvanta: %s\n", texto.c_str());
    return 1;
}

bool leInteiro(const QString& s, int& v) {
    bool ok = false;
    v = s.toInt(&ok);
    return ok;
}

// The first page, scaled to fit a square of `tamanho` pixels with its
// proportions kept: what a file manager shows for a project.
int FnMiniatura(const QString& tamanhoTexto, const QStringList& entrada) {
    int tamanho = 0;
    if (!leInteiro(tamanhoTexto, tamanho) || tamanho < 16 || tamanho > 1024)
        return erro("--thumbnail takes a size from 16 to 1024 pixels");
    if (entrada.size() != 2) return erro(std::string("--thumbnail needs a project file and an output file\n") + uso());
    const std::string arquivo = entrada[0].toStdString();
    if (!std::filesystem::is_regular_file(arquivo)) return erro("project file not found: " + arquivo);
    TProjeto projeto;
    {
        auto bd = FnAbreArquivo(arquivo);
        if (!bd || !FnReadFile(*bd, projeto)) return erro("not a readable project: " + arquivo);
    }
    // Drawn at the smallest zoom that still gives at least the asked size, then
    // scaled down smoothly.
    const std::int16_t iZoom = tamanho <= 400 ? 50 : tamanho <= 800 ? 100 : 200;
    const QImage pagina = FnImagemPagina(projeto, 0, iZoom);
    if (pagina.isNull()) return erro("could not draw the first page of " + arquivo);
    const QImage imagem = pagina.scaled(tamanho, tamanho, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!FnExportaImagem(imagem, entrada[1], "PNG")) return erro("could not write " + entrada[1].toStdString());
    return 0;
}

}  // namespace

bool FnLinhaComandoSemJanela(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--export") == 0 || std::strncmp(a, "--export=", 9) == 0 ||
            std::strcmp(a, "--thumbnail") == 0 || std::strncmp(a, "--thumbnail=", 12) == 0 || std::strcmp(a, "--help") == 0 ||
            std::strcmp(a, "-h") == 0 || std::strcmp(a, "--version") == 0 || std::strcmp(a, "-v") == 0)
            return true;
    }
    return false;
}

int FnExecutaLinhaComando(int argc, char** argv) {
    // No window is opened, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("korvanta"));

    QCommandLineParser parser;
    const QCommandLineOption exportar(QStringLiteral("export"), QString(), QStringLiteral("OUTPUT"));
    const QCommandLineOption pagina(QStringLiteral("page"), QString(), QStringLiteral("N"));
    const QCommandLineOption zoom(QStringLiteral("zoom"), QString(), QStringLiteral("PERCENT"));
    const QCommandLineOption miniatura(QStringLiteral("thumbnail"), QString(), QStringLiteral("SIZE"));
    const QCommandLineOption ajuda(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versao(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({exportar, pagina, zoom, miniatura, ajuda, versao});
    if (!parser.parse(QCoreApplication::arguments())) return erro(parser.errorText().toStdString() + "\n" + uso());
    if (parser.isSet(ajuda)) {
        std::fputs(uso().c_str(), stdout);
        return 0;
    }
    if (parser.isSet(versao)) {
        std::printf("Korvanta %d.%d\n", PROJECT_VERSION_MAJOR, PROJECT_VERSION_MINOR);
        return 0;
    }
    const QStringList entrada = parser.positionalArguments();
    if (parser.isSet(miniatura)) return FnMiniatura(parser.value(miniatura), entrada);
    if (entrada.size() != 1) return erro("name one project file to export\n" + uso());
    const std::string arquivo = entrada.front().toStdString();
    const QString saida = parser.value(exportar);
    if (saida.isEmpty()) return erro("--export needs an output file name");

    if (!arquivo.ends_with(".kvt") || !std::filesystem::is_regular_file(arquivo))
        return erro("project file not found: " + arquivo);
    TProjeto projeto;
    {
        auto bd = FnAbreArquivo(arquivo);
        if (!bd || !FnReadFile(*bd, projeto)) return erro("not a readable project: " + arquivo);
    }
    const int paginas = projeto.DadoDocumento[0].Paginas;

    int percentual = LimiteZoom.Padrao;
    if (parser.isSet(zoom) && (!leInteiro(parser.value(zoom), percentual) || !LimiteZoom.contem(percentual)))
        return erro("--zoom takes a whole percentage from " + std::to_string(LimiteZoom.Minimo) + " to " +
                    std::to_string(LimiteZoom.Maximo));

    const QString sufixo = QFileInfo(saida).suffix().toLower();
    std::vector<int> escolhidas;
    if (!parser.isSet(pagina)) {
        if (sufixo == QLatin1String("pdf")) {
            for (int i = 0; i < paginas; ++i) escolhidas.push_back(i);
        } else {
            escolhidas.push_back(projeto.DadoDocumento[0].Pagina);
        }
    } else if (parser.value(pagina) == QLatin1String("all")) {
        if (sufixo != QLatin1String("pdf")) return erro("--page all needs a .pdf output");
        for (int i = 0; i < paginas; ++i) escolhidas.push_back(i);
    } else {
        int n = 0;
        if (!leInteiro(parser.value(pagina), n) || n < 1 || n > paginas)
            return erro("--page takes a page number from 1 to " + std::to_string(paginas) + ", or all");
        escolhidas.push_back(n - 1);
    }

    const std::string destino = saida.toStdString();
    bool ok = false;
    if (sufixo == QLatin1String("png")) {
        ok = FnExportaPagina(projeto, escolhidas.front(), static_cast<std::int16_t>(percentual), saida, "PNG");
    } else if (sufixo == QLatin1String("bmp")) {
        ok = FnExportaPagina(projeto, escolhidas.front(), static_cast<std::int16_t>(percentual), saida, "BMP");
    } else if (sufixo == QLatin1String("svg")) {
        ok = FnExportaSvg(projeto, escolhidas.front(), static_cast<std::int16_t>(percentual), saida);
    } else if (sufixo == QLatin1String("pdf")) {
        ok = FnExportaPdf(projeto, escolhidas, saida);
    } else if (sufixo == QLatin1String("kvt")) {
        ok = FnSalvaComo(projeto, destino) != nullptr;
    } else {
        return erro("unknown output format: " + destino + " (use .png, .bmp, .svg, .pdf or .kvt)");
    }
    if (!ok) return erro("could not write " + destino);
    return 0;
}

}  // namespace korvanta
