// Against the MariaDB server that scripts/test-db starts on 127.0.0.1.
#include "bancodados.h"
#include "formatos.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

using namespace korvanta;

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

class MySQLTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = env("KORVANTA_TEST_MYSQL_HOST");
        ASSERT_FALSE(host.empty()) << "run the tests through scripts/test-db (KORVANTA_TEST_MYSQL_* unset)";
        settings::setValue("Remote/Port", env("KORVANTA_TEST_MYSQL_PORT"));
    }

    // The connection parameters travel enciphered, each under its own key.
    std::unique_ptr<TBancoDados> connect(const std::string& h, const std::string& password) {
        return std::make_unique<TBancoDados>(
            "", "", FnCriptografia(h, "h"), FnCriptografia(env("KORVANTA_TEST_MYSQL_DATABASE"), "d"),
            FnCriptografia(env("KORVANTA_TEST_MYSQL_USER"), "u"), FnCriptografia(password, "p"), "", false, BDMYSQL);
    }

    std::string host;
};

}  // namespace

TEST_F(MySQLTest, ConnectsWritesAndReads) {
    auto bd = connect(host, env("KORVANTA_TEST_MYSQL_PASSWORD"));
    ASSERT_TRUE(bd->Connection);
    ASSERT_TRUE(bd->FnConectaZQuery());
    bd->FnExecute("DROP TABLE IF EXISTS `Bugs`");
    ASSERT_TRUE(bd->FnCreateTable("Bugs", "Guid|Nome|Revisao|Dado|Data",
                                  "varchar(64)|varchar(200)|int(11)|text|datetime", 0));
    const std::string awkward = "it's \"quoted\" | `back` ; ^ ação";
    ASSERT_TRUE(bd->FnInsertNew("Bugs", "Guid|Nome|Revisao|Dado|Data",
                                {"g1", "Ann", "7", awkward, FnDateTimeToSQL(45292.5)}, 0));
    const std::int32_t id = bd->FnReadId("Bugs", "Guid", {"g1"}, 0, 0);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(bd->FnReadString("Bugs", "Dado", id, 0), awkward);
    EXPECT_EQ(bd->FnReadInt("Bugs", "Revisao", "Nome='Ann'", 0), 7);
    EXPECT_DOUBLE_EQ(bd->FnReadDateTime("Bugs", "Data", id, 0), 45292.5);
    EXPECT_EQ(bd->FnReadCount("Bugs", "", 0), 1);
    EXPECT_EQ(bd->FnNewBlankId("Bugs", 0), 0);  // only files hand out blank rows
    EXPECT_TRUE(bd->FnUpdate("Bugs", "Nome", {TValor::Text("Bob")}, "", id, 0));
    EXPECT_EQ(bd->FnReadString("Bugs", "Nome", id, 0), "Bob");
    EXPECT_EQ(bd->FnReadString("Bugs", "Missing", id, 0), "");
    EXPECT_TRUE(bd->FnDelete("Bugs", id, 0));
    EXPECT_EQ(bd->FnReadCount("Bugs", "", 0), 0);
    EXPECT_TRUE(bd->FnExecute("DROP TABLE `Bugs`"));
}

TEST_F(MySQLTest, WrongPasswordOrMissingParameters) {
    EXPECT_FALSE(connect(host, "wrong")->Connection);
    EXPECT_FALSE(connect("", env("KORVANTA_TEST_MYSQL_PASSWORD"))->Connection);
}

TEST_F(MySQLTest, UnansweringServerFailsWithinConnectTimeout) {
    // A listening socket that never answers the handshake.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(fd, 4), 0);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    settings::setValue("Remote/Port", std::to_string(ntohs(addr.sin_port)));
    const auto start = std::chrono::steady_clock::now();
    auto bd = connect("127.0.0.1", "x");
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    close(fd);
    EXPECT_FALSE(bd->Connection);
    EXPECT_LT(seconds, 30) << "a silent server must not hold the program";
    EXPECT_EQ(bd->FnReadInt("Bugs", "Revisao", 1, 0), 0);
}
