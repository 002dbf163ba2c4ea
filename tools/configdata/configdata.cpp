// korvanta-configdata: writes the shipped master copies configglobal.sl3 and
// configlocal.sl3 through the program's own database access object, so their
// layout and cipher are exactly those the program reads.
//
//   korvanta-configdata LANGUAGES LOCALES PO_FOLDER REVISION OUTPUT_FOLDER
//   korvanta-configdata --desktop LANGUAGES PO_FOLDER TEMPLATE OUTPUT
//
// The second form writes the desktop launcher: in TEMPLATE, a line KEY=@Key@
// gets the English text of Key, followed by one KEY[code]=text line for each
// language that translates it.
//
// English texts are the msgids of PO_FOLDER/korvanta.pot; each language's texts
// come from PO_FOLDER/<code>.po (msgctxt = key). A missing file, an empty,
// fuzzy or obsolete entry, or an entry whose English text no longer matches the
// template leaves that cell empty, so the program shows the English text.
#include "bancodados.h"
#include "formatos.h"
#include "settings.h"

#include <gettext-po.h>

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace korvanta;

namespace {

using Tabela = std::vector<std::vector<std::string>>;

// Rows of a tab-separated file without its # comment lines; the first row is the header.
Tabela leTsv(const std::string& arquivo) {
    std::ifstream in(arquivo);
    if (!in) {
        std::cerr << arquivo << ": cannot be read\n";
        std::exit(1);
    }
    Tabela linhas;
    std::string linha;
    while (std::getline(in, linha)) {
        if (linha.empty() || linha[0] == '#') continue;
        std::vector<std::string> campos;
        std::stringstream s(linha);
        std::string campo;
        while (std::getline(s, campo, '\t')) campos.push_back(campo);
        if (!linha.empty() && linha.back() == '\t') campos.emplace_back();
        linhas.push_back(std::move(campos));
    }
    if (linhas.empty()) {
        std::cerr << arquivo << ": no header\n";
        std::exit(1);
    }
    return linhas;
}

std::size_t coluna(const Tabela& t, const std::string& nome, const std::string& arquivo) {
    for (std::size_t i = 0; i < t[0].size(); ++i)
        if (t[0][i] == nome) return i;
    std::cerr << arquivo << ": no column " << nome << "\n";
    std::exit(1);
}

std::string campo(const std::vector<std::string>& linha, std::size_t i) { return i < linha.size() ? linha[i] : ""; }

void erroPo(int severity, po_message_t, const char* filename, size_t lineno, size_t, int, const char* texto) {
    std::cerr << (filename ? filename : "") << ":" << (lineno == static_cast<size_t>(-1) ? 0 : lineno) << ": "
              << texto << "\n";
    if (severity == PO_SEVERITY_FATAL_ERROR) std::exit(1);
}

void erroPo2(int severity, po_message_t m1, const char* f1, size_t l1, size_t c1, int ml1, const char* t1,
             po_message_t, const char*, size_t, size_t, int, const char* t2) {
    erroPo(PO_SEVERITY_WARNING, m1, f1, l1, c1, ml1, t1);
    std::cerr << "  " << t2 << "\n";
    if (severity == PO_SEVERITY_FATAL_ERROR) std::exit(1);
}

struct Entrada {
    std::string ingles;
    std::string traducao;
};

// key -> (msgid, msgstr) of the usable entries of a PO file, in file order.
std::vector<std::pair<std::string, Entrada>> lePo(const std::string& arquivo) {
    static const po_xerror_handler handler{erroPo, erroPo2};
    po_file_t po = po_file_read(arquivo.c_str(), &handler);
    if (!po) {
        std::cerr << arquivo << ": cannot be read\n";
        std::exit(1);
    }
    std::vector<std::pair<std::string, Entrada>> saida;
    po_message_iterator_t it = po_message_iterator(po, nullptr);
    while (po_message_t m = po_next_message(it)) {
        const char* ctx = po_message_msgctxt(m);
        if (!ctx || po_message_is_obsolete(m) || po_message_is_fuzzy(m)) continue;
        saida.push_back({ctx, {po_message_msgid(m), po_message_msgstr(m)}});
    }
    po_message_iterator_free(it);
    po_file_free(po);
    return saida;
}

std::string lista(const std::vector<std::string>& itens) {
    std::string s;
    for (const auto& i : itens) {
        if (!s.empty()) s += '|';
        s += i;
    }
    return s;
}

bool criaTabela(TBancoDados& bd, const std::string& tabela, const std::vector<std::string>& colunas,
                const std::string& tipo) {
    return bd.FnCreateTable(tabela, lista(colunas), lista(std::vector<std::string>(colunas.size(), tipo)), 0);
}

[[noreturn]] void falha(const std::string& oque) {
    std::cerr << "korvanta-configdata: " << oque << " failed\n";
    std::exit(1);
}

// A fresh database file at `caminho` with the version table, version `versao`.
std::unique_ptr<TBancoDados> novoBanco(const std::string& caminho, std::int32_t versao) {
    std::error_code ec;
    fs::remove(caminho, ec);
    auto bd = std::make_unique<TBancoDados>(caminho, "", "", "", "", "", settings::chaveCript(), false,
                                            BDSQLITE | BDARQUIVONOVO);
    if (!bd->Connection) falha("creating " + caminho);
    if (!bd->FnWriteInt("A_BancoDados", "Versao", 1, versao, 0)) falha("writing the version of " + caminho);
    return bd;
}

// The launcher with its texts in every language; see the top of this file.
int escreveLancador(const std::string& arqIdiomas, const std::string& pastaPo, const std::string& modeloArq,
                    const std::string& saida) {
    const Tabela idiomas = leTsv(arqIdiomas);
    const std::size_t cCodigo = coluna(idiomas, "code", arqIdiomas);
    std::map<std::string, std::string> ingles;
    for (const auto& [chave, e] : lePo(pastaPo + "/korvanta.pot")) ingles[chave] = e.ingles;
    // code -> key -> text
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> traducoes;
    for (std::size_t i = 1; i < idiomas.size(); ++i) {
        const std::string codigo = campo(idiomas[i], cCodigo);
        const std::string arquivo = pastaPo + "/" + codigo + ".po";
        if (codigo == "en" || !fs::exists(arquivo)) continue;
        std::map<std::string, std::string> textos;
        for (const auto& [chave, e] : lePo(arquivo))
            if (!e.traducao.empty() && ingles.count(chave) && ingles[chave] == e.ingles) textos[chave] = e.traducao;
        traducoes.emplace_back(codigo, std::move(textos));
    }

    std::ifstream in(modeloArq);
    if (!in) falha("reading " + modeloArq);
    std::ostringstream out;
    std::string linha;
    while (std::getline(in, linha)) {
        const auto igual = linha.find("=@");
        if (igual == std::string::npos || linha.size() < igual + 3 || linha.back() != '@') {
            out << linha << '\n';
            continue;
        }
        const std::string campoLancador = linha.substr(0, igual);
        const std::string chave = linha.substr(igual + 2, linha.size() - igual - 3);
        const auto en = ingles.find(chave);
        if (en == ingles.end()) falha("finding the key " + chave);
        out << campoLancador << '=' << en->second << '\n';
        for (const auto& [codigo, textos] : traducoes)
            if (const auto t = textos.find(chave); t != textos.end())
                out << campoLancador << '[' << codigo << "]=" << t->second << '\n';
    }
    const std::string tmp = saida + ".new";
    {
        std::ofstream f(tmp, std::ios::binary);
        f << out.str();
        if (!f.flush()) falha("writing " + saida);
    }
    fs::rename(tmp, saida);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--desktop") return escreveLancador(argv[2], argv[3], argv[4], argv[5]);
    if (argc != 6) {
        std::cerr << "usage: korvanta-configdata LANGUAGES LOCALES PO_FOLDER REVISION OUTPUT_FOLDER\n"
                     "       korvanta-configdata --desktop LANGUAGES PO_FOLDER TEMPLATE OUTPUT\n";
        return 2;
    }
    // The shipped tables use the compiled-in pass phrases, never the settings
    // of whoever runs the build.
    QTemporaryDir semConfiguracao;
    setenv("XDG_CONFIG_HOME", semConfiguracao.path().toLocal8Bit().constData(), 1);

    const std::string arqIdiomas = argv[1], arqLocais = argv[2], pastaPo = argv[3], pastaSaida = argv[5];
    const std::int32_t revisao = std::atoi(argv[4]);
    if (revisao <= 0) falha("reading the revision");

    const Tabela idiomas = leTsv(arqIdiomas);
    const std::size_t cNome = coluna(idiomas, "name", arqIdiomas), cCodigo = coluna(idiomas, "code", arqIdiomas);
    std::vector<std::string> nomes, codigos;
    for (std::size_t i = 1; i < idiomas.size(); ++i) {
        nomes.push_back(campo(idiomas[i], cNome));
        codigos.push_back(campo(idiomas[i], cCodigo));
    }

    // Keys and English texts, in template order.
    const auto modelo = lePo(pastaPo + "/korvanta.pot");
    std::map<std::string, std::size_t> posicao;
    for (std::size_t i = 0; i < modelo.size(); ++i) {
        if (!posicao.emplace(modelo[i].first, i).second) falha("key " + modelo[i].first + " twice in the template");
    }
    std::vector<std::vector<std::string>> celulas(modelo.size(), std::vector<std::string>(nomes.size()));
    for (std::size_t l = 0; l < nomes.size(); ++l) {
        if (codigos[l] == "en") {
            for (std::size_t i = 0; i < modelo.size(); ++i) celulas[i][l] = modelo[i].second.ingles;
            continue;
        }
        const std::string arquivo = pastaPo + "/" + codigos[l] + ".po";
        if (!fs::exists(arquivo)) {
            std::cerr << "korvanta-configdata: no " << arquivo << ": " << nomes[l] << " shows English texts\n";
            continue;
        }
        int faltam = static_cast<int>(modelo.size());
        for (const auto& [chave, e] : lePo(arquivo)) {
            const auto p = posicao.find(chave);
            if (p == posicao.end() || e.traducao.empty()) continue;
            // A translation of an older English text is not a translation of this one.
            if (e.ingles != modelo[p->second].second.ingles) {
                std::cerr << arquivo << ": " << chave << ": English text changed, translation left out\n";
                continue;
            }
            if (celulas[p->second][l].empty()) --faltam;
            celulas[p->second][l] = e.traducao;
        }
        if (faltam > 0) std::cerr << arquivo << ": " << faltam << " texts missing\n";
    }

    fs::create_directories(pastaSaida);
    const std::string globalTmp = pastaSaida + "/configglobal.sl3.new";
    const std::string localTmp = pastaSaida + "/configlocal.sl3.new";
    {
        // The user's copy is replaced whenever the revision changes. Version 1
        // is that of a database made without a shipped copy (tables missing),
        // so the shipped one counts from 2 and replaces such a copy too.
        auto bd = novoBanco(globalTmp, revisao + 1);
        if (!bd->FnBeginTransaction()) falha("starting the transaction");
        if (!bd->FnCreateTable("A_Sistema", "Revisao|UltimaRevisao|UltimaVerificacao|Link|PrimeiroPing",
                               "INTEGER|INTEGER|TEXT|TEXT|INTEGER", 0) ||
            !bd->FnUpdate("A_Sistema", "Revisao|UltimaRevisao|UltimaVerificacao|Link|PrimeiroPing",
                          {TValor::Raw(std::to_string(revisao)), TValor::Raw("0"), TValor::Text(""),
                           TValor::Text(""), TValor::Raw("0")},
                          "", bd->FnNewBlankId("A_Sistema", 0), 0))
            falha("writing A_Sistema");

        std::vector<std::string> colunas{"Controle"};
        colunas.insert(colunas.end(), nomes.begin(), nomes.end());
        if (!criaTabela(*bd, "Idioma", colunas, "TEXT")) falha("creating Idioma");
        // Texts are found by their enciphered key on every retrieval.
        if (!bd->FnExecute("CREATE INDEX IF NOT EXISTS `IdiomaControle` ON `Idioma` (`Controle`)"))
            falha("indexing Idioma");
        // Keys and texts are enciphered under the language pass phrase; the
        // cells without a text stay NULL.
        const std::string cripto = settings::criptoIdioma();
        for (std::size_t i = 0; i < modelo.size(); ++i) {
            std::string nomesSql = bd->FnNome("Controle", false), marcas = "?";
            std::vector<Parametro> valores{Parametro::Text(FnCriptografia(modelo[i].first, cripto))};
            for (std::size_t l = 0; l < nomes.size(); ++l) {
                if (celulas[i][l].empty()) continue;
                nomesSql += "," + bd->FnNome(nomes[l], false);
                marcas += ",?";
                valores.push_back(Parametro::Text(FnCriptografia(celulas[i][l], cripto)));
            }
            if (!bd->FnExecute("INSERT INTO `Idioma` (" + nomesSql + ") VALUES (" + marcas + ")", valores))
                falha("writing the key " + modelo[i].first);
        }

        const Tabela locais = leTsv(arqLocais);
        const std::size_t cLocalNome = coluna(locais, "name", arqLocais);
        if (!criaTabela(*bd, "Idioma_utils", colunas, "TEXT")) falha("creating Idioma_utils");
        std::string nomesUtils, marcasUtils;
        for (const std::string& c : colunas) {
            nomesUtils += (nomesUtils.empty() ? "" : ",") + bd->FnNome(c, false);
            marcasUtils += marcasUtils.empty() ? "?" : ",?";
        }
        for (const char* controle : {"ThousandSeparator", "DecimalSeparator", "CurrencyDecimals", "CurrencyString",
                                     "TimeSeparator", "ShortDateFormat", "LongDateFormat"}) {
            const std::size_t c = coluna(locais, controle, arqLocais);
            std::vector<Parametro> valores{Parametro::Text(controle)};
            for (const std::string& nome : nomes) {
                std::string v;
                for (std::size_t r = 1; r < locais.size(); ++r)
                    if (campo(locais[r], cLocalNome) == nome) v = campo(locais[r], c);
                valores.push_back(Parametro::Text(v));
            }
            if (!bd->FnExecute("INSERT INTO `Idioma_utils` (" + nomesUtils + ") VALUES (" + marcasUtils + ")",
                               valores))
                falha(std::string("writing ") + controle);
        }

        // The online manual of each language; the addresses come with the help pages.
        if (!criaTabela(*bd, "Manuais", nomes, "TEXT") || bd->FnNewBlankId("Manuais", 0) != 1)
            falha("writing Manuais");
        if (!bd->FnCommit()) falha("committing");
    }
    {
        // The local database keeps the user's choices: its version changes only
        // when its layout does, so a new revision never resets the language.
        auto bd = novoBanco(localTmp, 1);
        if (!criaTabela(*bd, "Selecoes", {"Idioma"}, "TEXT") ||
            !bd->FnInsertNew("Selecoes", "Idioma", {""}, 1, 0))
            falha("writing Selecoes");
    }
    fs::rename(globalTmp, pastaSaida + "/configglobal.sl3");
    fs::rename(localTmp, pastaSaida + "/configlocal.sl3");
    return 0;
}
