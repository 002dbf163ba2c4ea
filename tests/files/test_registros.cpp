// A symbol and a segment with every field set travel through the project
// file and the clipboard text: the file keeps every field, each in the column
// of its name, and the clipboard carries the same fields but those a paste
// sets anew.
#include "arquivo.h"
#include "bancodados.h"
#include "clipboard.h"
#include "formatos.h"
#include "model.h"
#include "projeto.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace korvanta {
namespace {

const std::string kChave = "kqpd8=!";

std::string cifra(const std::string& s) { return FnCriptografia(s, kChave); }

// The first column of each row of `sql`, rows joined by ';'.
std::string consulta(const std::string& arquivo, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(arquivo.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string out = "<error>";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        out.clear();
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (!out.empty()) out += ";";
            const auto* p = sqlite3_column_text(st, 0);
            out += p ? reinterpret_cast<const char*>(p) : "<null>";
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// The columns of a table as the file declares them, names deciphered.
std::vector<std::string> colunas(const std::string& arquivo, const std::string& tabela) {
    std::vector<std::string> nomes;
    std::string lista = consulta(arquivo, "SELECT name FROM pragma_table_info('" + cifra(tabela) + "')");
    for (std::size_t i = 0; i <= lista.size();) {
        const std::size_t fim = std::min(lista.find(';', i), lista.size());
        const std::string nome = lista.substr(i, fim - i);
        nomes.push_back(nome == "id" ? nome : FnDecriptografia(nome, kChave));
        i = fim + 1;
    }
    return nomes;
}

// Every row of a table, each cell in SQLite's own literal form.
std::string linhas(const std::string& arquivo, const std::string& tabela) {
    const std::string celulas = consulta(arquivo, "SELECT group_concat('quote(`' || name || '`)', ' || ''|'' || ') "
                                                  "FROM pragma_table_info('" + cifra(tabela) + "')");
    return consulta(arquivo, "SELECT " + celulas + " FROM `" + cifra(tabela) + "` ORDER BY id");
}

// The keys of each block of a clipboard text, block by block.
std::vector<std::vector<std::string>> chaves(const std::string& texto) {
    std::vector<std::vector<std::string>> blocos;
    std::size_t i = texto.find('\n') + 1;
    while (i < texto.size()) {
        const std::size_t fim = texto.find('\n', i);
        const std::string linha = texto.substr(i, fim - i);
        i = fim + 1;
        if (linha.front() == '[') blocos.emplace_back();
        else blocos.back().push_back(linha.substr(0, linha.find('=')));
    }
    return blocos;
}

// A symbol whose fields all differ from a new record's and from each other.
TDadoObjeto simboloCheio() {
    TDadoObjeto o;
    o.Ativo = true;
    o.Funcao = 3;
    o.Objeto = ODECISION;
    o.Pagina = 1;
    o.Sequencia = 5;
    o.Nivel = 6;
    o.Pai = 7;
    o.PaginaFilhos = 8;
    o.DataInicio = 45292.5;
    o.DataFim = 45293.25;
    o.Valor = -70000;
    o.Tamanho = 4;
    o.Visivel = true;
    o.PosX = 12;
    o.PosY = -16;
    o.Texto1 = "a|b";
    o.Texto2 = "say \"hi\"\nnext line";
    o.Texto3 = "back\\slash";
    o.Texto4 = "ação";
    o.Texto5 = "^";
    o.FillColor = FnRGB(255, 254, 253);
    o.LineColor = FnRGB(1, 2, 3);
    o.FontColor = FnRGB(4, 5, 6);
    o.FontStyles = fsBold | fsStrikeOut;
    return o;
}

// A chain of two segments, the first as full as the symbol.
std::vector<TDadoLink> cadeiaCheia() {
    TDadoLink l;
    l.Ativo = true;
    l.Funcao = 2;
    l.Objeto = OLINE;
    l.Pagina = 1;
    l.Sequencia = 1;
    l.Visivel = true;
    l.PosX = 4;
    l.PosY = 8;
    l.PosX2 = 20;
    l.PosY2 = 24;
    l.PosicaoTop = true;
    l.FillColor = FnRGB(7, 8, 9);
    l.LineColor = FnRGB(10, 11, 12);
    l.FontColor = FnRGB(13, 14, 15);
    l.FontStyles = fsItalic;
    TDadoLink ultimo = l;
    ultimo.Objeto = OKorvLink;
    ultimo.Sequencia = -1;
    ultimo.PosX = 20;
    ultimo.PosY = 24;
    ultimo.PosX2 = 40;
    return {l, ultimo};
}

// The same items as the clipboard text of earlier builds gives them, fields in
// another order.
constexpr const char* kTextoAnterior = R"(korvanta-items 1
[symbol]
Objeto=21
Funcao=3
Nivel=6
Pai=7
PaginaFilhos=8
Valor=-70000
Tamanho=4
Visivel=1
PosX=12
PosY=-16
FillColor=16645887
LineColor=197121
FontColor=394500
FontStyles=9
DataInicio=45292.5
DataFim=45293.25
Texto1=a|b
Texto2=say "hi"\nnext line
Texto3=back\\slash
Texto4=ação
Texto5=^
[segment]
Objeto=10
Funcao=2
Sequencia=1
Visivel=1
PosX=4
PosY=8
PosX2=20
PosY2=24
FillColor=591879
LineColor=789258
FontColor=986637
FontStyles=2
[segment]
Objeto=12
Funcao=2
Sequencia=-1
Visivel=1
PosX=20
PosY=24
PosX2=40
PosY2=24
FillColor=591879
LineColor=789258
FontColor=986637
FontStyles=2
)";

TEST(RecordFields, ASymbolAndASegmentTravelWholeThroughTheFileAndAsCopiedThroughTheClipboard) {
    TProjeto p;
    FnNovoProjeto(p, 45292.5, "DD/MM/YYYY", 2, TFonte{"Arial", 22, 0, fsBold}, TFonte{});
    FnNovaPagina(p, TFonte{});
    p.DadoObjeto.push_back(simboloCheio());
    p.DadoLink = cadeiaCheia();

    QTemporaryDir pasta;
    const std::string f = pasta.filePath(QStringLiteral("full.kvt")).toStdString();
    ASSERT_TRUE(FnSalvaComo(p, f));
    const std::vector<std::string> colunasObjeto = colunas(f, "DadoObjeto");
    const std::vector<std::string> colunasLink = colunas(f, "DadoLink");
    EXPECT_EQ(colunasObjeto, (std::vector<std::string>{
                                 "id",        "Ativo",      "Funcao", "Objeto",       "Pagina", "Sequencia",
                                 "Nivel",     "Pai",        "PaginaFilhos", "DataInicio", "DataFim", "Valor",
                                 "Tamanho",   "Visivel",    "PosX",   "PosY",         "Texto1", "Texto2",
                                 "Texto3",    "Texto4",     "Texto5", "FillColor",    "LineColor", "FontColor",
                                 "FontStyles"}));
    EXPECT_EQ(colunasLink, (std::vector<std::string>{"id", "Ativo", "Funcao", "Objeto", "Pagina", "Sequencia",
                                                     "Visivel", "PosX", "PosY", "PosX2", "PosY2", "PosicaoTop",
                                                     "FillColor", "LineColor", "FontColor", "FontStyles"}));
    // Each field in the column of its name, in the form the format gives it.
    const auto t = [](const char* s) { return "'" + cifra(s) + "'"; };
    EXPECT_EQ(linhas(f, "DadoObjeto"), "1|1|3|21|1|5|6|7|8|'2024-01-01 12:00:00'|'2024-01-02 06:00:00'|-70000|4|1|12|"
                                       "-16|" + t("a|b") + "|" + t("say \"hi\"\nnext line") + "|" + t("back\\slash") +
                                           "|" + t("ação") + "|" + t("^") + "|16645887|197121|394500|9");
    EXPECT_EQ(linhas(f, "DadoLink"),
              "1|1|2|10|1|1|1|4|8|20|24|1|591879|789258|986637|2;2|1|2|12|1|-1|1|20|24|40|24|1|591879|789258|986637|2");

    TProjeto lido;
    ASSERT_TRUE(FnAbreProjeto(f, lido));
    TDadoObjeto simbolo = simboloCheio();
    simbolo.ID = 1;
    std::vector<TDadoLink> cadeia = cadeiaCheia();
    cadeia[0].ID = 1;
    cadeia[1].ID = 2;
    ASSERT_EQ(lido.DadoObjeto, std::vector<TDadoObjeto>{simbolo});
    ASSERT_EQ(lido.DadoLink, cadeia);

    // The clipboard carries the file's columns but what a paste sets anew.
    const ItemSet copia{{simboloCheio()}, cadeiaCheia()};
    const std::string texto = writeItems(copia);
    // Keys sorted: the clipboard names its fields in any order.
    const auto semAsDaColagem = [](std::vector<std::string> nomes, const std::set<std::string>& fora) {
        std::erase_if(nomes, [&](const std::string& n) { return n == "id" || fora.contains(n); });
        std::sort(nomes.begin(), nomes.end());
        return nomes;
    };
    std::vector<std::vector<std::string>> blocos = chaves(texto);
    for (auto& b : blocos) std::sort(b.begin(), b.end());
    const std::vector<std::string> deLink = semAsDaColagem(colunasLink, {"Ativo", "Pagina", "PosicaoTop"});
    EXPECT_EQ(blocos, (std::vector<std::vector<std::string>>{
                          semAsDaColagem(colunasObjeto, {"Ativo", "Pagina", "Sequencia"}), deLink, deLink}));

    // What a paste sets anew comes back as in a new record; a symbol block
    // is a live symbol.
    TDadoObjeto simboloColado = simboloCheio();
    simboloColado.Pagina = 0;
    simboloColado.Sequencia = 0;
    std::vector<TDadoLink> cadeiaColada = cadeiaCheia();
    for (TDadoLink& l : cadeiaColada) {
        l.Pagina = 0;
        l.PosicaoTop = false;
    }
    for (const std::string& escrito : {texto, std::string(kTextoAnterior)}) {
        const auto colados = readItems(escrito);
        ASSERT_TRUE(colados) << escrito;
        EXPECT_EQ(colados->objetos, std::vector<TDadoObjeto>{simboloColado}) << escrito;
        EXPECT_EQ(colados->links, cadeiaColada) << escrito;
    }
}

}  // namespace
}  // namespace korvanta
