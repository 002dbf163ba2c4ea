#include "cli.h"

#include "arquivo.h"
#include "bancodados.h"
#include "exporta.h"
#include "formatos.h"
#include "limites.h"
#include "model.h"
#include "paralelo.h"
#include "saida.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace korvanta {

namespace {

std::string uso() {
    const std::string zoom = std::to_string(LimiteZoom.Minimo) + " to " + std::to_string(LimiteZoom.Maximo) +
                             " (default " + std::to_string(LimiteZoom.Padrao) + ")";
    return "Usage: korvanta [FILE.kvt]\n"
           "       korvanta --export OUTPUT [--page PAGES] [--dpi N | --zoom PERCENT] FILE.kvt\n"
           "       korvanta --thumbnail SIZE FILE.kvt OUTPUT.png\n"
           "\n"
           "Without options, opens FILE.kvt (or a new project) in the editor.\n"
           "\n"
           "Options:\n"
           "  --export OUTPUT   write pages of FILE.kvt without opening a window; the\n"
           "                    extension of OUTPUT chooses the format:\n"
           "                      .png, .bmp  a bitmap per page\n"
           "                      .svg        a vector drawing per page\n"
           "                      .dxf        a CAD drawing per page, in millimetres\n"
           "                      .pdf        the chosen pages in one file, vector\n"
           "                      .kvt        a copy of the project (row ids kept)\n"
           "                    several pages to a one-page format give one file each,\n"
           "                    named OUTPUT-N with N the page's number\n"
           "  --page PAGES      pages to export, counted from 1: 3, 1-3,5 or all\n"
           "                    (default: the project's current page; all for .pdf)\n"
           "  --dpi N           " + std::to_string(kDpiMinimo) + " to " + std::to_string(kDpiMaximo) +
           ": dots per inch of paper of .png and .bmp\n"
           "  --zoom PERCENT    " +
           zoom +
           ": the screen's resolution for .png, .bmp and\n"
           "                    .svg (3.9 pixels per millimetre at 100); the sheet keeps its size\n"
           "  --thumbnail SIZE  write a PNG of the first page of FILE.kvt, at most SIZE\n"
           "                    pixels wide and high (16 to 1024), for file managers\n"
           "  -h, --help        show this help\n"
           "  -v, --version     show the version\n"
           "\n"
           "Exit status: 0 done; 1 the work failed (see the message); 2 a wrong command line.\n";
}

int erro(const std::string& texto) {
    std::fprintf(stderr, "korvanta: %s\n", texto.c_str());
    return SaidaFalha;
}

// A command line that cannot be right whatever the files hold: the reason,
// then the usage text.
int erroUso(const std::string& texto) {
    std::fprintf(stderr, "korvanta: %s\n\n%s", texto.c_str(), uso().c_str());
    return SaidaUso;
}

bool leInteiro(const QString& s, int& v) {
    bool ok = false;
    v = s.toInt(&ok);
    return ok;
}

// Reads the project while another core reads the font database, which the
// drawing asks for next: one after the other, a run without a window would
// wait for both. Returns why the file cannot be read, or empty.
std::string leProjeto(const std::string& arquivo, TProjeto& projeto) {
    TResultadoLeitura r;
    FnEmParalelo(2, [&](std::size_t i, std::size_t) {
        if (i == 0) {
            r = FnAbreProjeto(arquivo, projeto);
        } else {
            // The face of most pages' captions; any other still finds the
            // database read.
            QFontMetrics(QFont(QStringLiteral("Arial"), 12)).height();
        }
    });
    switch (r.estado) {
    case TLeitura::Lido: return {};
    case TLeitura::NaoEncontrado: return "project file not found: " + arquivo;
    case TLeitura::Pasta: return arquivo + " is a directory, not a project file";
    case TLeitura::NaoRegular: return arquivo + " is not a regular file";
    case TLeitura::Ilegivel: return "cannot read " + arquivo;
    case TLeitura::Vazio: return arquivo + " is empty";
    case TLeitura::Ocupado: return arquivo + " is busy: another program is writing it";
    case TLeitura::Danificado:
        return arquivo + " is damaged or holds what Korvanta never writes" +
               (r.detalhe.empty() ? std::string() : ": " + r.detalhe);
    case TLeitura::NaoEProjeto: break;
    }
    return "not a readable project: " + arquivo;
}

// The first page, scaled to fit a square of `tamanho` pixels with its
// proportions kept: what a file manager shows for a project.
int FnMiniatura(const QString& tamanhoTexto, const QStringList& entrada) {
    int tamanho = 0;
    if (!leInteiro(tamanhoTexto, tamanho) || tamanho < 16 || tamanho > 1024)
        return erroUso("--thumbnail takes a size from 16 to 1024 pixels");
    if (entrada.size() < 2) return erroUso("--thumbnail needs a project file and an output file");
    if (entrada.size() > 2) return erroUso("too many arguments: " + entrada[2].toStdString());
    const std::string arquivo = entrada[0].toStdString();
    TProjeto projeto;
    if (const std::string problema = leProjeto(arquivo, projeto); !problema.empty()) return erro(problema);
    // Drawn at the smallest zoom that still gives at least the asked size, then
    // scaled down smoothly.
    const std::int16_t iZoom = tamanho <= 400 ? 50 : tamanho <= 800 ? 100 : 200;
    const QImage pagina = FnImagemPagina(projeto, 0, iZoom);
    if (pagina.isNull()) return erro("could not draw the first page of " + arquivo);
    const QImage imagem = pagina.scaled(tamanho, tamanho, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QString motivo;
    if (!FnExportaImagem(imagem, entrada[1], "PNG", 0, &motivo))
        return erro("could not write " + entrada[1].toStdString() + (motivo.isEmpty() ? "" : ": " + motivo.toStdString()));
    return SaidaOk;
}

// Options Qt's window-system layer reads from the command line of any Qt
// program (a session manager passes -session when it restores a desktop);
// the editor lets them through to Qt.
constexpr const char* OpcoesQtComValor[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                            "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                                            "style", "stylesheet", "display", "geometry"};
constexpr const char* OpcoesQtSemValor[] = {"reverse", "widgetcount"};

QtMessageHandler mensagensAnteriores = nullptr;

void mensagemAbertura(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (tipo != QtFatalMsg) {
        if (mensagensAnteriores) mensagensAnteriores(tipo, contexto, texto);
        return;
    }
    // Qt's own text here speaks of reinstalling plugins; the cause is the display.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr,
                 "korvanta: the editor needs a display and could not open one (DISPLAY=%s, WAYLAND_DISPLAY=%s);\n"
                 "          --export and --thumbnail work without one\n",
                 display ? display : "", wayland ? wayland : "");
    std::fflush(stderr);
    std::_Exit(SaidaFalha);
}

// Whether the command line names `opcao` before any "--", alone or, when it
// takes a value, as "opcao=value".
bool pedeOpcao(int argc, char** argv, const char* opcao, bool comValor) {
    const std::size_t n = std::strlen(opcao);
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        if (std::strncmp(argv[i], opcao, n) == 0 && (argv[i][n] == '\0' || (comValor && argv[i][n] == '=')))
            return true;
    return false;
}

// Whether the command line names a project file of half a megabyte or more
// (some four thousand records).
bool nomeiaProjetoGrande(int argc, char** argv) {
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string_view a = argv[i];
        std::error_code ec;
        if (a.ends_with(".kvt") && std::filesystem::file_size(argv[i], ec) >= (std::uintmax_t{512} << 10) && !ec)
            return true;
    }
    return false;
}

// A run without a window reads a project and draws it in a few tenths of a
// second, and fresh memory is a good part of that for a large drawing: each
// small page costs a fault on first touch, which some virtual machines make
// very dear. So the main heap grows in large steps laid over huge pages
// where the system gives them, and keeps what it frees until the run ends;
// and there are no more heaps than cores, so that a thread mostly takes
// memory another one has touched and freed, without threads waiting on one
// heap. A small project would only pay for clearing huge pages it barely
// uses. Before any other thread starts.
void heapEmPaginasGrandes() {
    constexpr std::uintptr_t kPaginaGrande = std::uintptr_t{2} << 20;
    mallopt(M_ARENA_MAX, static_cast<int>(FnNucleos()));
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
    // A block larger than what the heap has free makes it grow by the pad.
    void* bloco = std::malloc(std::size_t{1} << 20);
    if (!bloco) return;
    const std::uintptr_t de = (reinterpret_cast<std::uintptr_t>(bloco) + kPaginaGrande - 1) & ~(kPaginaGrande - 1);
    const std::uintptr_t ate = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(kPaginaGrande - 1);
    if (ate > de) madvise(reinterpret_cast<void*>(de), ate - de, MADV_HUGEPAGE);
    std::free(bloco);
}

}  // namespace

bool FnLinhaComandoSemJanela(int argc, char** argv) {
    return pedeOpcao(argc, argv, "--export", true) || pedeOpcao(argc, argv, "--thumbnail", true) ||
           pedeOpcao(argc, argv, "--help", false) || pedeOpcao(argc, argv, "-h", false) ||
           pedeOpcao(argc, argv, "--version", false) || pedeOpcao(argc, argv, "-v", false);
}

int FnVerificaLinhaEditor(int argc, char** argv, std::string& arquivo) {
    std::vector<std::string> nomes;
    bool plataforma = false;
    bool soNomes = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (soNomes || a.size() < 2 || a[0] != '-') {
            nomes.push_back(a);
            continue;
        }
        if (a == "--") {
            soNomes = true;
            continue;
        }
        // Qt reads "-style" and "--style" alike, and "-style=fusion".
        std::string nome = a.substr(a[1] == '-' ? 2 : 1);
        const auto igual = nome.find('=');
        const bool valorJunto = igual != std::string::npos;
        if (valorJunto) nome.resize(igual);
        const auto e = [&](const char* o) { return nome == o; };
        if (std::any_of(std::begin(OpcoesQtComValor), std::end(OpcoesQtComValor), e)) {
            if (!valorJunto && ++i >= argc) return erroUso(a + " needs a value");
            if (nome == "platform") plataforma = true;
            continue;
        }
        if (!valorJunto && std::any_of(std::begin(OpcoesQtSemValor), std::end(OpcoesQtSemValor), e)) continue;
        if (a == "--page" || a == "--zoom" || a == "--dpi") return erroUso(a + " is an option of --export");
        return erroUso("unknown option: " + a);
    }
    if (nomes.size() > 1) return erroUso("the editor opens one project; too many arguments: " + nomes[1]);
    arquivo = nomes.empty() ? std::string() : nomes.front();
    // A file that cannot be opened (missing, a folder, not a project) is told
    // in the editor, which then starts a new project.

    const auto definido = [](const char* variavel) {
        const char* v = std::getenv(variavel);
        return v && *v;
    };
    if (!plataforma && !definido("QT_QPA_PLATFORM") && !definido("DISPLAY") && !definido("WAYLAND_DISPLAY"))
        return erro(
            "the editor needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set;\n"
            "          start it in a desktop session, or use --export or --thumbnail, which need none");
    return -1;
}

void FnVigiaAberturaDisplay(bool ligado) {
    if (ligado) {
        mensagensAnteriores = qInstallMessageHandler(mensagemAbertura);
    } else {
        qInstallMessageHandler(mensagensAnteriores);
        mensagensAnteriores = nullptr;
    }
}

int FnExecutaLinhaComando(int argc, char** argv) {
    // Reading a project starts by deciphering its table names: the cipher
    // library starts meanwhile, beside Qt. Only a head start: where the
    // system refuses the thread, the read starts the library itself.
    std::jthread cifra;
    if (pedeOpcao(argc, argv, "--export", true) || pedeOpcao(argc, argv, "--thumbnail", true)) {
        if (nomeiaProjetoGrande(argc, argv)) heapEmPaginasGrandes();
        try {
            cifra = std::jthread(FnPreparaCifra);
        } catch (const std::system_error&) {
        }
    }
    // No window is opened, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("korvanta"));

    QCommandLineParser parser;
    const QCommandLineOption exportar(QStringLiteral("export"), QString(), QStringLiteral("OUTPUT"));
    const QCommandLineOption pagina(QStringLiteral("page"), QString(), QStringLiteral("N"));
    const QCommandLineOption zoom(QStringLiteral("zoom"), QString(), QStringLiteral("PERCENT"));
    const QCommandLineOption dpi(QStringLiteral("dpi"), QString(), QStringLiteral("N"));
    const QCommandLineOption miniatura(QStringLiteral("thumbnail"), QString(), QStringLiteral("SIZE"));
    const QCommandLineOption ajuda(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versao(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({exportar, pagina, zoom, dpi, miniatura, ajuda, versao});
    if (!parser.parse(QCoreApplication::arguments())) return erroUso(parser.errorText().toStdString());
    if (parser.isSet(ajuda)) {
        std::fputs(uso().c_str(), stdout);
        return SaidaOk;
    }
    if (parser.isSet(versao)) {
        std::printf("Korvanta %d.%d\n", PROJECT_VERSION_MAJOR, PROJECT_VERSION_MINOR);
        return SaidaOk;
    }
    const QStringList entrada = parser.positionalArguments();
    if (parser.isSet(miniatura)) {
        if (parser.isSet(exportar) || parser.isSet(pagina) || parser.isSet(zoom) || parser.isSet(dpi))
            return erroUso("--thumbnail takes no other option");
        return FnMiniatura(parser.value(miniatura), entrada);
    }
    if (entrada.isEmpty()) return erroUso("name the project file to export");
    if (entrada.size() > 1) return erroUso("export one project at a time; too many arguments: " + entrada[1].toStdString());
    const std::string arquivo = entrada.front().toStdString();
    const QString saida = parser.value(exportar);
    if (saida.isEmpty()) return erroUso("--export needs an output file name");

    int percentual = LimiteZoom.Padrao;
    if (parser.isSet(zoom) && (!leInteiro(parser.value(zoom), percentual) || !LimiteZoom.contem(percentual)))
        return erroUso("--zoom takes a whole percentage from " + std::to_string(LimiteZoom.Minimo) + " to " +
                       std::to_string(LimiteZoom.Maximo));
    if (parser.isSet(dpi) && parser.isSet(zoom)) return erroUso("--dpi and --zoom both set the resolution; give one");
    int pontos = 0;
    if (parser.isSet(dpi) && (!leInteiro(parser.value(dpi), pontos) || pontos < kDpiMinimo || pontos > kDpiMaximo))
        return erroUso("--dpi takes whole dots per inch from " + std::to_string(kDpiMinimo) + " to " +
                       std::to_string(kDpiMaximo));
    const QString sufixo = QFileInfo(saida).suffix().toLower();
    const std::string destino = saida.toStdString();
    const std::optional<TFormatoExporta> formato = FnFormatoExporta(saida);
    if (!formato && sufixo != QLatin1String("kvt"))
        return erroUso("unknown output format: " + destino + " (use .png, .bmp, .svg, .pdf, .dxf or .kvt)");
    static const QRegularExpression formaPaginas(
        QStringLiteral("^\\s*(all|\\d+\\s*(-\\s*\\d+\\s*)?(,\\s*\\d+\\s*(-\\s*\\d+\\s*)?)*)$"));
    const QString textoPaginas = parser.value(pagina);
    if (parser.isSet(pagina) && !formaPaginas.match(textoPaginas).hasMatch())
        return erroUso("--page takes pages counted from 1 (3, 1-3,5) or all");

    std::error_code ec;
    if (std::filesystem::is_regular_file(arquivo, ec) && !arquivo.ends_with(".kvt"))
        return erro(arquivo + " is not a project file: a project's name ends in .kvt");
    TProjeto projeto;
    if (const std::string problema = leProjeto(arquivo, projeto); !problema.empty()) return erro(problema);
    const int paginas = projeto.DadoDocumento[0].Paginas;

    TPedidoExporta pedido;
    pedido.formato = formato.value_or(TFormatoExporta::Pdf);
    pedido.dpi = pontos;
    pedido.iZoom = static_cast<std::int16_t>(percentual);
    if (parser.isSet(pagina)) {
        const auto escolhidas = FnLeIntervaloPaginas(textoPaginas, paginas);
        if (!escolhidas)
            return erroUso("--page " + textoPaginas.toStdString() + ": " + arquivo + " has " +
                           std::to_string(paginas) + (paginas == 1 ? " page" : " pages"));
        pedido.paginas = *escolhidas;
    } else if (formato == TFormatoExporta::Pdf) {
        for (int i = 0; i < paginas; ++i) pedido.paginas.push_back(i);
    } else {
        pedido.paginas.push_back(projeto.DadoDocumento[0].Pagina);
    }

    // A link as the output's name is written through: the file it names
    // gets the export, for every format, and the link stays.
    QString motivo;
    const bool ok = formato ? FnExporta(projeto, pedido, saida, &motivo)
                            : FnSalvaComo(projeto, FnDestinoSaida(saida).toStdString()) != nullptr;
    if (!ok) return erro("could not write " + destino + (motivo.isEmpty() ? "" : ": " + motivo.toStdString()));
    return SaidaOk;
}

}  // namespace korvanta
