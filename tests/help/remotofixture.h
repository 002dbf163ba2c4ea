// The remote feedback database on the MariaDB server that scripts/test-db
// starts: the program reaches it through its settings with the shared client
// account over TLS; the tests look at it and fill the blacklist and the
// revisions through the operator's account.
#pragma once

#include "bancodados.h"
#include "formatos.h"
#include "motor.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace korvanta {

inline std::string ambiente(const char* nome) {
    const char* v = std::getenv(nome);
    return v ? v : "";
}

// Points the Remote/* settings at the test server's feedback database.
inline void configuraRemoto(const std::string& host, const std::string& usuario, const std::string& senha) {
    settings::setValue("Remote/Host", FnCriptografia(host, settings::value("Remote/HostKey", "h")));
    settings::setValue("Remote/Database", FnCriptografia(ambiente("KORVANTA_TEST_FEEDBACK_DATABASE"),
                                                         settings::value("Remote/DatabaseKey", "d")));
    settings::setValue("Remote/User", FnCriptografia(usuario, settings::value("Remote/UserKey", "u")));
    settings::setValue("Remote/Password", FnCriptografia(senha, settings::value("Remote/PasswordKey", "p")));
    settings::setValue("Remote/Port", ambiente("KORVANTA_TEST_MYSQL_PORT"));
    settings::setValue("Remote/CAFile", ambiente("KORVANTA_TEST_MYSQL_CA"));
    settings::setValue("Remote/RequireTLS", "true");
}

// The client account, as an installed program has it.
inline void configuraCliente() {
    configuraRemoto(ambiente("KORVANTA_TEST_MYSQL_HOST"), ambiente("KORVANTA_TEST_FEEDBACK_USER"),
                    ambiente("KORVANTA_TEST_FEEDBACK_PASSWORD"));
}

// A port where nothing listens.
inline void configuraInalcancavel() {
    configuraCliente();
    settings::setValue("Remote/Port", "1");
}

class RemotoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(ambiente("KORVANTA_TEST_FEEDBACK_DATABASE").empty())
            << "run the tests through scripts/test-db (KORVANTA_TEST_* unset)";
        configuraCliente();
        operador = std::make_unique<TBancoDados>(
            "", "", FnCriptografia(ambiente("KORVANTA_TEST_MYSQL_HOST"), "h"),
            FnCriptografia(ambiente("KORVANTA_TEST_FEEDBACK_DATABASE"), "d"),
            FnCriptografia(ambiente("KORVANTA_TEST_MYSQL_USER"), "u"),
            FnCriptografia(ambiente("KORVANTA_TEST_MYSQL_PASSWORD"), "p"), "", false, BDMYSQL);
        ASSERT_TRUE(operador->Connection);
        limpa();
    }

    // Empties every table, as the operator can.
    void limpa() {
        for (const char* t : {"ListaNegra", "AjudaTradutor", "Bugs", "Sugestoes", "Novidades", "Instalacoes",
                              "Atualizacao"})
            ASSERT_TRUE(operador->FnExecute(std::string("DELETE FROM `") + t + "`"));
    }

    // Every row of a table in id order, the listed columns as text.
    std::vector<std::vector<std::string>> linhas(const std::string& tabela, const std::string& colunas) {
        std::vector<std::vector<std::string>> r;
        EXPECT_TRUE(operador->FnReadRows(tabela, colunas, 0, [&](const Linha& l) {
            std::vector<std::string> v;
            for (std::size_t i = 1; i < l.size(); ++i) v.push_back(l[i].asText());
            r.push_back(v);
            return true;
        }));
        return r;
    }

    void bloqueia(const std::string& guid, const std::string& tabela) {
        ASSERT_TRUE(operador->FnExecute("INSERT INTO `ListaNegra` (`Guid`,`" + tabela + "`) VALUES (?,1)",
                                        {Parametro::Text(guid)}));
    }

    std::unique_ptr<TBancoDados> operador;
};

}  // namespace korvanta
