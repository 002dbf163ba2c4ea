#include "model.h"
#include "projeto.h"
#include "registros.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace korvanta {
namespace {

TEST(Model, KindNumbersKeepTheirStoredValuesAndGaps) {
    const std::pair<TObjeto, int> kinds[] = {
        {ONULO, 0}, {OPAGES, 6}, {OPAGE, 7}, {OCLIENTE, 8}, {OLINE, 10}, {OLINK, 11},
        {OKorvLink, 12}, {OCONNECTION, 14}, {OTEXT, 31}, {OCONTACTNA, 40}, {OCOILNF, 43},
        {OCOMPUTER, 60}, {OKorvProcess, 64}, {OBOILER, 71}, {OWORKBENCH, 72},
    };
    for (auto [kind, value] : kinds) EXPECT_EQ(static_cast<int>(kind), value);
    EXPECT_EQ(sizeof(TObjeto), 4u);
    EXPECT_EQ(PRELATORIOLABORATORIO, 8);
    EXPECT_EQ(PLEITURAPAGINAABERTA, 2);
}

TEST(Model, TemplateListIndexDiffersFromEnumerationFromFourOn) {
    EXPECT_STREQ(ModeloPaginaLista[3], "Ladder");
    EXPECT_STREQ(ModeloPaginaLista[4], "Diagram");
    EXPECT_STREQ(ModeloPaginaLista[9], "LaboratoryReport");
}

TEST(Model, PaperSizesByIndexAndNoneOutside) {
    ASSERT_TRUE(FnTamanhoPapel(2));
    EXPECT_STREQ(FnTamanhoPapel(2)->Nome, "A4");
    EXPECT_EQ(FnTamanhoPapel(2)->FolhaMaior, 297);
    EXPECT_EQ(FnTamanhoPapel(2)->FolhaMenor, 210);
    EXPECT_EQ(FnTamanhoPapel(0)->FolhaMaior, 148);
    EXPECT_EQ(FnTamanhoPapel(6)->FolhaMaior, 1189);
    EXPECT_EQ(FnTamanhoPapel(6)->FolhaMenor, 841);
    EXPECT_FALSE(FnTamanhoPapel(-1));
    EXPECT_FALSE(FnTamanhoPapel(7));
}

TEST(Model, ColoursAreBlueGreenRed) {
    EXPECT_EQ(FnRGB(0x12, 0x34, 0x56), 0x00563412u);
    EXPECT_EQ(FnRed(0x00563412u), 0x12);
    EXPECT_EQ(FnGreen(0x00563412u), 0x34);
    EXPECT_EQ(FnBlue(0x00563412u), 0x56);
}

TEST(Model, DevicePositionRoundsHalvesToEven) {
    // 2.5 → 2, 3.5 → 4, −2.5 → −2
    EXPECT_EQ(FnPosicaoDispositivo(10, 1, 0, 1), 2);
    EXPECT_EQ(FnPosicaoDispositivo(14, 1, 0, 1), 4);
    EXPECT_EQ(FnPosicaoDispositivo(10, -1, 0, 1), -2);
    // A4 portrait, grid 10, margin 5 mm, 100 %: position 4 is one grid step in.
    // The margin is added before the zoom: (5 + 2) × 0.5 = 3.5 → 4.
    EXPECT_EQ(FnPosicaoDispositivo(10, 2, 0.0, 0.5), 2);
    EXPECT_EQ(FnPosicaoDispositivo(10, 2, 2.0, 0.5), 4);
}

TEST(Model, NewRecordsAreZeroFilled) {
    const TDadoObjeto o;
    EXPECT_EQ(o.ID, 0);
    EXPECT_FALSE(o.Ativo);
    EXPECT_EQ(o.Objeto, ONULO);
    EXPECT_TRUE(o.Texto1.empty());
    const TDadoLink l;
    EXPECT_FALSE(l.PosicaoTop);
    const TGeometriaVista e;
    EXPECT_EQ(e.iZoom, 100);
    EXPECT_DOUBLE_EQ(e.sZoom, 3.9);
}

// New empties the project it is given; nothing of the customer of the project
// before may reach the new one, neither its texts nor its row in the old file.
TEST(Model, NewProjectStartsWithAnEmptyCustomer) {
    TProjeto p;
    FnNovoProjeto(p, 45000.5, "DD/MM/YYYY", 2, TFonte{}, TFonte{});
    TDadoCliente anterior;
    anterior.ID = 7;
    anterior.Ativo = true;
    anterior.Nome = "Orion Ltd";
    anterior.CNPJ = "12.345";
    anterior.Endereco = "Rua Um, 10";
    anterior.Email = "compras@orion.example";
    anterior.Vendedor = "Ana";
    p.DadoCliente = {anterior, anterior};

    FnNovoProjeto(p, 45001.5, "DD/MM/YYYY", 2, TFonte{}, TFonte{});
    ASSERT_EQ(p.DadoCliente.size(), 1u);
    const TDadoCliente& c = p.DadoCliente[0];
    EXPECT_TRUE(c.Ativo);
    EXPECT_EQ(c.ID, 0);
    for (const std::string* campo : {&c.Nome, &c.CNPJ, &c.Endereco, &c.Bairro, &c.Cidade, &c.Estado, &c.Pais,
                                     &c.CEP, &c.Telefone, &c.Email, &c.Vendedor})
        EXPECT_EQ(*campo, "");
}

// Converts to any field's type, to count the fields of a record.
struct QualquerCampo {
    template <class T>
    operator T() const;
};

// How many fields a record has: the most values it can be built from.
template <class R, class... Campos>
constexpr std::size_t quantosCampos() {
    if constexpr (requires { R{Campos{}..., QualquerCampo{}}; })
        return quantosCampos<R, Campos..., QualquerCampo>();
    else
        return sizeof...(Campos);
}

// Each field of a record is one entry of its table, but `ID`, which the file
// keeps as the row's id: a field added to a record and not to its table would
// reach neither the file nor the clipboard.
template <class R>
void confereTabela(const char* nome) {
    SCOPED_TRACE(nome);
    const TTabelaRegistro<R>& t = FnTabelaRegistro<R>();
    EXPECT_STREQ(t.nome, nome);
    EXPECT_EQ(t.campos.size() + 1, quantosCampos<R>());
    std::set<std::string_view> nomes;
    for (const TCampoRegistro<R>& c : t.campos) {
        EXPECT_TRUE(nomes.insert(c.nome).second) << c.nome;
        EXPECT_NE(c.membro, TMembroCampo<R>(&R::ID)) << c.nome;
        for (const TCampoRegistro<R>& outro : t.campos) {
            if (&outro == &c) continue;
            EXPECT_NE(c.membro, outro.membro) << c.nome << " and " << outro.nome;
        }
    }
}

TEST(RecordTables, EachFieldOfARecordIsOneEntryOfItsTable) {
    confereTabela<TDadoObjeto>("DadoObjeto");
    confereTabela<TDadoLink>("DadoLink");
    confereTabela<TDadoDocumento>("DadoDocumento");
    confereTabela<TDadoPagina>("DadoPagina");
    confereTabela<TDadoCliente>("DadoCliente");
    confereTabela<TDadoCronograma>("DadoCronograma");
    confereTabela<TDadoUsuario>("DadoUsuario");
}

}  // namespace
}  // namespace korvanta
