// The remote operations against the real server, through the client account.
#include "remotofixture.h"
#include "dates.h"
#include "remoto.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace korvanta;

namespace {

// Builds a comment with fixed values, so the tests can compare whole rows. Nome is not set and is
// expected to be stored as an empty text.
TComentario comentario(const std::string& dado) {
    TComentario c;
    c.Guid = "0123456789abcdef0123456789abcdef";
    c.Idioma = "Deutsch";
    c.Dado = dado;
    c.Revisao = 45;
    return c;
}

}  // namespace

TEST_F(RemotoTest, FeedbackGoesToItsTableExactlyAsTyped) {
    // Holds both kinds of quote, a bar, a backtick, a semicolon and accented letters, all of which
    // must come back unchanged.
    const std::string texto = "it's \"007\" | `x` ; ^ ação";
    EXPECT_EQ(FnEnviaComentario("Bugs", comentario(texto)), TEnvio::Gravado);
    auto c = comentario("ann@example.org");
    c.Nome = "007";
    EXPECT_EQ(FnEnviaComentario("Novidades", c), TEnvio::Gravado);

    const auto bugs = linhas("Bugs", "Guid|Nome|Programa|Versao|Revisao|Idioma|Dado");
    ASSERT_EQ(bugs.size(), 1u);
    // Programa and Versao are not set by comentario, so "Korvanta" and "1" have to come from the
    // sending code.
    EXPECT_EQ(bugs[0], (std::vector<std::string>{"0123456789abcdef0123456789abcdef", "", "Korvanta", "1", "45",
                                                 "Deutsch", texto}));
    const auto novidades = linhas("Novidades", "Nome|Dado");
    ASSERT_EQ(novidades.size(), 1u);
    EXPECT_EQ(novidades[0], (std::vector<std::string>{"007", "ann@example.org"})) << "a number-like text stays text";
    EXPECT_TRUE(linhas("Sugestoes", "Dado").empty());
    // The date is now, as the server reads it.
    const std::string data = linhas("Bugs", "Data")[0][0];
    // These dates count in days, and a day has 86400 seconds, so the tolerance is two seconds.
    EXPECT_NEAR(FnSQLToDateTime(data), FnNow(), 2.0 / 86400);
}

TEST_F(RemotoTest, BlacklistDropsOnlyTheBlockedKind) {
    const std::string guid = comentario("").Guid;
    for (const std::string tabela : {"Bugs", "Sugestoes", "Novidades"}) {
        // Each pass starts clean. A block left over from the previous pass would refuse a kind
        // that this pass expects to be stored.
        limpa();
        bloqueia(guid, tabela);
        // A block on the same table for another machine; it must not touch the sends below, which
        // carry `guid`.
        bloqueia("another machine", "Bugs");
        for (const std::string alvo : {"Bugs", "Sugestoes", "Novidades"}) {
            const TEnvio r = FnEnviaComentario(alvo, comentario("text"));
            // Three blocked kinds times three targets: in each pass one send is refused and two
            // are stored, and the row count must agree with the result.
            EXPECT_EQ(r, alvo == tabela ? TEnvio::Bloqueado : TEnvio::Gravado) << tabela << " blocked, sent " << alvo;
            EXPECT_EQ(linhas(alvo, "Dado").size(), alvo == tabela ? 0u : 1u) << tabela << " blocked, sent " << alvo;
        }
        // Corrections are a kind of their own, so none of the three blocks above may stop them.
        const TEnvioTraducao t = FnEnviaTraducao(guid, "Deutsch", 45, {{"a", "b", "c"}});
        EXPECT_FALSE(t.Bloqueado);
        EXPECT_EQ(t.Gravada, std::vector<bool>{true});
    }
    limpa();
    bloqueia(guid, "AjudaTradutor");
    const TEnvioTraducao t = FnEnviaTraducao(guid, "Deutsch", 45, {{"a", "b", "c"}, {"", "d", "e"}});
    EXPECT_TRUE(t.Bloqueado);
    // Gravada has one entry per correction even when the machine is blocked, so a caller can match
    // it to its rows by index.
    EXPECT_EQ(t.Gravada, (std::vector<bool>{false, false}));
    EXPECT_TRUE(linhas("AjudaTradutor", "Correta").empty());
    EXPECT_EQ(FnEnviaComentario("Bugs", comentario("x")), TEnvio::Gravado);
}

TEST_F(RemotoTest, CorrectionsAreStoredInOrder) {
    // A correction is written as wrong, English, correct, while the columns below are read as
    // wrong, correct, English; hence the last two texts change places in the expected rows.
    const TEnvioTraducao t =
        FnEnviaTraducao("g", "Français", 45, {{"Fichier", "File", "Fichier!"}, {"", "Edit", "Édition"}});
    EXPECT_EQ(t.Gravada, (std::vector<bool>{true, true}));
    EXPECT_EQ(linhas("AjudaTradutor", "Guid|Idioma|Programa|Versao|Revisao|Incorreta|Correta|Ingles"),
              (std::vector<std::vector<std::string>>{
                  {"g", "Français", "Korvanta", "1", "45", "Fichier", "Fichier!", "File"},
                  {"g", "Français", "Korvanta", "1", "45", "", "Édition", "Edit"}}));
}

TEST_F(RemotoTest, CheckRecordsTheInstallationAndReadsTheNewestRevision) {
    // Revision 90 belongs to version 2 and 99 to another program. Both are higher than 46, so the
    // result shows that the query filters by program and version before it takes the newest.
    ASSERT_TRUE(operador->FnExecute(
        "INSERT INTO `Atualizacao` (`Nome`,`Versao`,`Revisao`,`Link`) VALUES "
        "('Korvanta',1,45,'https://example.org/45'),('Korvanta',1,46,'https://example.org/46'),"
        "('Korvanta',2,90,'https://example.org/v2'),('Other',1,99,'https://example.org/other')"));
    const TVerificacao v = FnVerificacaoRemota(true, "Deutsch", 45);
    EXPECT_TRUE(v.Conectou);
    EXPECT_TRUE(v.Instalacao);
    EXPECT_EQ(v.Revisao, 46);
    EXPECT_EQ(v.Link, "https://example.org/46");
    EXPECT_EQ(linhas("Instalacoes", "Programa|Versao|Revisao|Idioma"),
              (std::vector<std::vector<std::string>>{{"Korvanta", "1", "45", "Deutsch"}}));

    // With false as the first argument the installation is not recorded but the newest revision is
    // still read, so the count below stays at one.
    const TVerificacao semRegistro = FnVerificacaoRemota(false, "Deutsch", 45);
    EXPECT_FALSE(semRegistro.Instalacao);
    EXPECT_EQ(semRegistro.Revisao, 46);
    EXPECT_EQ(linhas("Instalacoes", "Revisao").size(), 1u);
}

TEST_F(RemotoTest, ClientAccountCannotReadReportsNorChangeAnything) {
    // Gives the refused statements something to harm; the end of the test reads this row again
    // through linhas.
    ASSERT_EQ(FnEnviaComentario("Bugs", comentario("private")), TEnvio::Gravado);
    bloqueia("g", "Bugs");
    auto cliente = FnCriaBancoRemoto();
    ASSERT_TRUE(cliente->Connection);
    for (const char* t : {"Bugs", "Sugestoes", "Novidades", "AjudaTradutor", "Instalacoes"})
        EXPECT_FALSE(cliente->FnOpen(std::string("SELECT * FROM `") + t)) << t;
    // Each statement must be refused by the server itself, since it is sent directly and not
    // through the program's own operations.
    for (const char* t : {"Bugs", "ListaNegra", "Atualizacao", "Instalacoes", "AjudaTradutor"}) {
        EXPECT_FALSE(cliente->FnExecute(std::string("DELETE FROM `") + t + "`")) << t;
        EXPECT_FALSE(cliente->FnExecute(std::string("UPDATE `") + t + "` SET `id`=`id`+100")) << t;
    }
    EXPECT_FALSE(cliente->FnExecute("CREATE TABLE `Extra` (`id` INT)"));
    // The blacklist stays hidden: the client learns only about the machine it names.
    EXPECT_FALSE(cliente->FnOpen("SELECT `Guid` FROM `ListaNegra`"));
    EXPECT_FALSE(cliente->FnOpen("SELECT COUNT(*) FROM `ListaNegra`"));
    // The client may ask about one machine and one kind at a time. A name that is no feedback
    // kind, such as the blacklist's own, is answered with false.
    EXPECT_TRUE(FnListaNegra(*cliente, "g", "Bugs"));
    EXPECT_FALSE(FnListaNegra(*cliente, "g", "Sugestoes"));
    EXPECT_FALSE(FnListaNegra(*cliente, "another", "Bugs"));
    EXPECT_FALSE(FnListaNegra(*cliente, "g", "ListaNegra"));
    EXPECT_EQ(linhas("Bugs", "Dado"), (std::vector<std::vector<std::string>>{{"private"}}));
    EXPECT_EQ(linhas("ListaNegra", "Guid"), (std::vector<std::vector<std::string>>{{"g"}}));
}

namespace {

// A row for each table the client writes, inserted by hand as a modified
// client would: `id` first when given, and `texto` in the table's long text.
struct TTabelaCliente {
    const char* tabela;
    const char* colunas;
    const char* valores;  // with ? for the Guid and ? for the long text
};
// The two question marks stand in the same order in each entry, Guid first and long text last, so
// that insereAMao can bind the same two values for any table.
const TTabelaCliente TabelasCliente[] = {
    {"Bugs", "`Guid`,`Nome`,`Programa`,`Versao`,`Revisao`,`Idioma`,`Data`,`Dado`", "?,'','Korvanta',1,45,'Deutsch',NOW(),?"},
    {"Sugestoes", "`Guid`,`Nome`,`Programa`,`Versao`,`Revisao`,`Idioma`,`Data`,`Dado`",
     "?,'','Korvanta',1,45,'Deutsch',NOW(),?"},
    {"Novidades", "`Guid`,`Nome`,`Programa`,`Versao`,`Revisao`,`Idioma`,`Data`,`Dado`",
     "?,'','Korvanta',1,45,'Deutsch',NOW(),?"},
    {"AjudaTradutor", "`Guid`,`Idioma`,`Programa`,`Versao`,`Revisao`,`Incorreta`,`Ingles`,`Data`,`Correta`",
     "?,'Deutsch','Korvanta',1,45,'a','b',NOW(),?"},
};

// Returns whether the server took the row. A given `id` goes in front of both lists as plain SQL:
// with "7" the Bugs columns start `id`,`Guid` and the values 7,?. The bound parameters keep their
// order either way.
bool insereAMao(TBancoDados& bd, const TTabelaCliente& t, const std::string& guid, const std::string& texto,
                const char* id = nullptr) {
    const std::string colunas = id ? std::string("`id`,") + t.colunas : t.colunas;
    const std::string valores = id ? std::string(id) + "," + t.valores : t.valores;
    return bd.FnExecute(std::string("INSERT INTO `") + t.tabela + "` (" + colunas + ") VALUES (" + valores + ")",
                        {Parametro::Text(guid), Parametro::Text(texto)});
}

// `n` characters of two bytes each, so that a limit counted in bytes would show.
std::string caracteres(std::size_t n) {
    // Each turn adds one character but two bytes, so caracteres(10000) is 20000 bytes long.
    std::string r;
    for (std::size_t i = 0; i < n; ++i) r += "\xC3\xA7";  // ç
    return r;
}

}  // namespace

TEST_F(RemotoTest, ClientAccountAddsOrdinaryRowsAndNothingMore) {
    auto cliente = FnCriaBancoRemoto();
    ASSERT_TRUE(cliente->Connection);
    const std::string guid = comentario("").Guid;
    for (const TTabelaCliente& t : TabelasCliente) {
        // Names the table in any failure below, which would otherwise not tell which pass it came
        // from.
        SCOPED_TRACE(t.tabela);
        // An id of its own would let one row use up every later number.
        EXPECT_FALSE(insereAMao(*cliente, t, guid, "x", "4294967295"));
        // A small number is refused as well as the largest one, so the rule is about naming an id
        // at all and not about its size.
        EXPECT_FALSE(insereAMao(*cliente, t, guid, "x", "7"));
        const std::size_t limite = std::string(t.tabela) == "AjudaTradutor" ? LimiteCorrecao : LimiteDado;
        // The limit itself is accepted and one character more is refused, so both sides of the
        // boundary are covered.
        EXPECT_TRUE(insereAMao(*cliente, t, guid, caracteres(limite)));
        EXPECT_FALSE(insereAMao(*cliente, t, guid, caracteres(limite + 1)));
        EXPECT_FALSE(insereAMao(*cliente, t, guid, std::string(2'000'000, 'a')));
        EXPECT_FALSE(insereAMao(*cliente, t, std::string(65, 'g'), "x")) << "a Guid longer than its column";
        // A blocked machine stores nothing, however the row comes.
        bloqueia(guid, t.tabela);
        // From here on the machine is blocked for this table. The row is otherwise ordinary, so
        // nothing but the block can refuse it.
        EXPECT_FALSE(insereAMao(*cliente, t, guid, "blocked"));
        EXPECT_FALSE(insereAMao(*cliente, t, "0123456789ABCDEF0123456789ABCDEF", "blocked")) << "any letter case";
        // Another machine must still get through, and its row is the second one expected below.
        EXPECT_TRUE(insereAMao(*cliente, t, "another machine", "free"));
    }
    // Only the rows within the limits, from machines not blocked, under the
    // server's own numbers.
    for (const char* t : {"Bugs", "Sugestoes", "Novidades"}) {
        const auto rows = linhas(t, "Guid|Dado");
        // Two rows per table are left from all the attempts: the one exactly at the limit and the
        // one from the other machine. The size is asserted before the rows are indexed.
        ASSERT_EQ(rows.size(), 2u) << t;
        EXPECT_EQ(rows[0][1], caracteres(LimiteDado)) << t;
        EXPECT_EQ(rows[1], (std::vector<std::string>{"another machine", "free"})) << t;
    }
    EXPECT_EQ(linhas("AjudaTradutor", "Correta"),
              (std::vector<std::vector<std::string>>{{caracteres(LimiteCorrecao)}, {"free"}}));
    // Had an id of 4294967295 been taken, even for a moment, the later numbers would have followed
    // from it; a low maximum shows that the server kept its own count.
    EXPECT_LT(operador->FnReadInt("SELECT MAX(`id`) FROM `Bugs`"), 1'000'000);
    EXPECT_FALSE(cliente->FnExecute("INSERT INTO `Instalacoes` (`id`,`Programa`,`Versao`,`Revisao`,`Idioma`,`Data`) "
                                    "VALUES (4294967295,'Korvanta',1,45,'Deutsch',NOW())"));
    // The text for Idioma is 65 characters long, and the server must refuse it and not store it
    // shortened.
    EXPECT_FALSE(cliente->FnExecute("INSERT INTO `Instalacoes` (`Programa`,`Versao`,`Revisao`,`Idioma`,`Data`) "
                                    "VALUES ('Korvanta',1,45,REPEAT('x',65),NOW())"));
    EXPECT_TRUE(linhas("Instalacoes", "Idioma").empty());
}

TEST_F(RemotoTest, LongTextsAreRefusedOnTheFormsSide) {
    auto c = comentario(caracteres(LimiteDado));
    c.Nome = caracteres(LimiteNome);
    EXPECT_TRUE(FnComentarioCabe(c));
    EXPECT_EQ(FnEnviaComentario("Bugs", c), TEnvio::Gravado);
    // One more character makes 10001. The form's check and the server have to agree on the same
    // boundary.
    c.Dado += "a";
    EXPECT_FALSE(FnComentarioCabe(c));
    EXPECT_EQ(FnEnviaComentario("Bugs", c), TEnvio::Falhou) << "the server refuses what the forms would keep";
    // Removes the added "a", which is a single byte, so the text is back at its limit and the name
    // alone is too long in the next check.
    c.Dado.pop_back();
    c.Nome += "a";
    EXPECT_FALSE(FnComentarioCabe(c));
    // Each pass makes a different one of the three fields one character too long, so the check
    // must cover them all.
    for (int i = 0; i < 3; ++i) {
        TCorrecao k{"a", "b", "c"};
        EXPECT_TRUE(FnCorrecaoCabe(k));
        (i == 0 ? k.Incorreta : i == 1 ? k.Ingles : k.Correta) = caracteres(LimiteCorrecao + 1);
        EXPECT_FALSE(FnCorrecaoCabe(k)) << i;
        // The correction is sent although the form's check refuses it, to show that the server
        // refuses it too.
        EXPECT_EQ(FnEnviaTraducao("g", "Deutsch", 45, {k}).Gravada, std::vector<bool>{false}) << i;
    }
    EXPECT_EQ(linhas("Bugs", "Dado").size(), 1u);
}

TEST_F(RemotoTest, ClientAccountLimitsAreInForce) {
    auto cliente = FnCriaBancoRemoto();
    ASSERT_TRUE(cliente->Connection);
    std::string concessoes;
    // FnOpen already stands on the first row, so the loop reads before it moves on.
    ASSERT_TRUE(cliente->FnOpen("SHOW GRANTS"));
    do {
        concessoes += cliente->QueryRow()->at(0).asText() + "\n";
    } while (cliente->QueryNext());
    for (const char* limite : {"MAX_USER_CONNECTIONS 20", "MAX_CONNECTIONS_PER_HOUR 3000",
                               "MAX_QUERIES_PER_HOUR 12000", "MAX_UPDATES_PER_HOUR 1000", "REQUIRE SSL"})
        EXPECT_NE(concessoes.find(limite), std::string::npos) << limite << " in\n" << concessoes;
    // Closes this connection first, since it would count towards the twenty measured below.
    cliente.reset();

    // Connections beyond the limit are turned away while the others stay open.
    std::vector<std::unique_ptr<TBancoDados>> abertas;
    // Thirty attempts go well past the limit of twenty; the loop ends at the first connection that
    // is turned away, and `abertas` keeps the earlier ones open meanwhile.
    for (int i = 0; i < 30; ++i) {
        auto bd = FnCriaBancoRemoto();
        if (!bd->Connection || !bd->FnConectaZQuery()) break;
        abertas.push_back(std::move(bd));
    }
    EXPECT_LE(abertas.size(), 20u);
    EXPECT_GE(abertas.size(), 18u) << "connections of earlier tests may still be closing";
    // Gives the connections back, because the account's limit would otherwise hit whatever
    // connects next.
    abertas.clear();
}

TEST_F(RemotoTest, ClientAccountLogsInOnlyOverTLS) {
    settings::setValue("Remote/RequireTLS", "false");
    EXPECT_FALSE(FnCriaBancoRemoto()->Connection) << "the server refuses the account without TLS";
    settings::setValue("Remote/RequireTLS", "true");
    // The same account must get in once the setting is back, so the refusal above came from the
    // missing TLS and not from a wrong configuration.
    EXPECT_TRUE(FnCriaBancoRemoto()->Connection);
}

TEST_F(RemotoTest, UnreachableServerStoresNothingAndSaysSo) {
    configuraInalcancavel();
    EXPECT_EQ(FnEnviaComentario("Bugs", comentario("x")), TEnvio::Falhou);
    const TEnvioTraducao t = FnEnviaTraducao("g", "Deutsch", 45, {{"a", "b", "c"}});
    EXPECT_FALSE(t.Bloqueado);
    // A failed connection is told apart from a block: Bloqueado stays false while the correction
    // still has its entry, marked as not stored.
    EXPECT_EQ(t.Gravada, std::vector<bool>{false});
    const TVerificacao v = FnVerificacaoRemota(true, "Deutsch", 45);
    EXPECT_FALSE(v.Conectou);
    EXPECT_FALSE(v.Instalacao);
    // Without a connection the revision is 0, so callers have to look at Conectou before they read
    // it as an answer.
    EXPECT_EQ(v.Revisao, 0);
}

TEST_F(RemotoTest, OperatorToolWritesSettingsThatReachTheServer) {
    QProcess ferramenta;
    ferramenta.start(QStringLiteral(KORVANTA_REMOTE_SETTINGS),
                     {QString::fromStdString(ambiente("KORVANTA_TEST_MYSQL_HOST")),
                      QString::fromStdString(ambiente("KORVANTA_TEST_FEEDBACK_DATABASE")),
                      QString::fromStdString(ambiente("KORVANTA_TEST_FEEDBACK_USER")),
                      QString::fromStdString(ambiente("KORVANTA_TEST_MYSQL_PORT")),
                      QString::fromStdString(ambiente("KORVANTA_TEST_MYSQL_CA"))});
    ASSERT_TRUE(ferramenta.waitForStarted());
    // The password is passed through standard input and not as an argument; closing the channel
    // then tells the tool that the input has ended.
    ferramenta.write(QByteArray::fromStdString(ambiente("KORVANTA_TEST_FEEDBACK_PASSWORD") + "\n"));
    ferramenta.closeWriteChannel();
    ASSERT_TRUE(ferramenta.waitForFinished());
    ASSERT_EQ(ferramenta.exitCode(), 0);
    const QByteArray saida = ferramenta.readAllStandardOutput();
    EXPECT_FALSE(saida.contains(QByteArray::fromStdString(ambiente("KORVANTA_TEST_FEEDBACK_PASSWORD"))))
        << "the password is never written as typed";

    // The printed settings, and only they, make up the configuration.
    QFile conf(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/korvanta/korvanta.conf"));
    // Truncating drops the settings written by the set-up, so a connection below can come from the
    // tool's output alone.
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The extra line lands in the section with which the output ends, and it has to be read as
    // Remote/RequireTLS.
    conf.write(saida + "RequireTLS=true\n");
    // Closing writes out what is still buffered, so the file is complete before the client reads
    // it.
    conf.close();
    EXPECT_TRUE(FnCriaBancoRemoto()->Connection);
    EXPECT_EQ(FnEnviaComentario("Sugestoes", comentario("via the tool")), TEnvio::Gravado);
}
