// Against the MariaDB server that scripts/test-db starts on 127.0.0.1.
#include "bancodados.h"
#include "formatos.h"
#include "servidormudo.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <cstdlib>

using namespace korvanta;

namespace {

// getenv returns null for an unset variable, and a std::string must not be built from null.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

class MySQLTest : public ::testing::Test {
protected:
    // Without a configured server the tests fail rather than being skipped. Port, authority file
    // and TLS setting are written anew before each test, so a test that changes them need not
    // restore them.
    void SetUp() override {
        host = env("KORVANTA_TEST_MYSQL_HOST");
        ASSERT_FALSE(host.empty()) << "run the tests through scripts/test-db (KORVANTA_TEST_MYSQL_* unset)";
        settings::setValue("Remote/Port", env("KORVANTA_TEST_MYSQL_PORT"));
        // The test server speaks TLS; the connection must verify it.
        settings::setValue("Remote/CAFile", env("KORVANTA_TEST_MYSQL_CA"));
        settings::setValue("Remote/RequireTLS", "true");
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
    // Clears what an interrupted run may have left; with a fresh table the first row is sure to
    // get id 1, as checked below.
    bd->FnExecute("DROP TABLE IF EXISTS `Bugs`");
    ASSERT_TRUE(bd->FnCreateTable("Bugs", "Guid|Nome|Revisao|Dado|Data",
                                  "varchar(64)|varchar(200)|int(11)|text|datetime", 0));
    // Quotes, the separator, backticks and letters beyond ASCII must come back unchanged from the
    // server as well.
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

// An empty host fails even with the right password.
TEST_F(MySQLTest, WrongPasswordOrMissingParameters) {
    EXPECT_FALSE(connect(host, "wrong")->Connection);
    EXPECT_FALSE(connect("", env("KORVANTA_TEST_MYSQL_PASSWORD"))->Connection);
}

TEST_F(MySQLTest, TLSRefusesAnUnknownAuthority) {
    settings::setValue("Remote/CAFile", env("KORVANTA_TEST_MYSQL_OTHER_CA"));
    EXPECT_FALSE(connect(host, env("KORVANTA_TEST_MYSQL_PASSWORD"))->Connection);
    settings::setValue("Remote/CAFile", env("KORVANTA_TEST_MYSQL_CA"));
    // The same login works again with the right authority, so the refusal above came from the
    // certificate check alone.
    EXPECT_TRUE(connect(host, env("KORVANTA_TEST_MYSQL_PASSWORD"))->Connection);
}

// A server that greets like MariaDB, offers no TLS and accepts any login and
// command: a client that does not insist on TLS would take it.
class ServidorSemTLS {
public:
    // Port 0 lets the system pick a free one, which getsockname then reports. The thread starts
    // last, when the socket is listening and porta is set.
    ServidorSemTLS() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 4);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        porta = ntohs(addr.sin_port);
        thread_ = std::thread([this] { atende(); });
    }
    // shutdown wakes the thread from accept, which then fails and ends atende; join must follow,
    // because destroying a running std::thread ends the program. Clients must be gone by now,
    // since a thread waiting in le() listens to its client and not to this socket.
    ~ServidorSemTLS() {
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    unsigned porta = 0;

private:
    // Puts the protocol's four-byte header before the payload: the length, low byte first, and the
    // sequence number. The greeting has 64 bytes, so its header is 40 00 00 00. The third length
    // byte is fixed at 0, which limits a payload to 65535 bytes.
    static bool envia(int c, unsigned char seq, const std::string& p) {
        std::string pacote{static_cast<char>(p.size() & 0xff), static_cast<char>((p.size() >> 8) & 0xff), 0,
                           static_cast<char>(seq)};
        pacote += p;
        return write(c, pacote.data(), pacote.size()) == static_cast<ssize_t>(pacote.size());
    }
    // TCP may deliver a packet in pieces, so reading goes on until n bytes are there; a closed
    // connection or an error gives false. For n = 0 it succeeds at once with an empty buffer.
    static bool le(int c, std::string& buf, std::size_t n) {
        buf.resize(n);
        std::size_t feito = 0;
        while (feito < n) {
            const ssize_t r = read(c, buf.data() + feito, n - feito);
            if (r <= 0) return false;
            feito += static_cast<std::size_t>(r);
        }
        return true;
    }
    // Serves one client at a time: greeting first, as the server speaks first in this protocol,
    // then one answer for each packet until the client quits or disconnects.
    void atende() {
        for (;;) {
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string p;
            p += '\x0a';
            p += std::string("5.5.5-10.11.0-fake") + '\0';
            // The length is passed explicitly because a string built from the literal alone would
            // end at its first zero byte.
            p += std::string("\x01\0\0\0", 4);       // connection id
            p += std::string("abcdefgh") + '\0';        // scramble, part 1
            // Low byte first this is 0xa20f: bit 0x0200, protocol 4.1, is set and bit 0x0800, SSL,
            // is clear.
            p += std::string("\x0f\xa2", 2);           // capabilities: protocol 4.1, no SSL
            p += '\x2d';                                 // character set
            p += std::string("\x02\0", 2);             // status
            p += std::string("\x00\x00", 2);           // capabilities, upper half
            // 21 covers both scramble parts and the closing zero: 8 + 12 + 1.
            p += '\x15';                                 // scramble length
            p += std::string(10, '\0');
            p += std::string("ijklmnopqrst") + '\0';    // scramble, part 2
            envia(c, 0, p);
            std::string cabecalho, corpo;
            // Every packet (the login, then each command) is answered OK.
            while (le(c, cabecalho, 4)) {
                // The casts keep bytes from 0x80 up from turning negative where char is signed.
                // Bytes 2c 01 00 give 300.
                const std::size_t n = static_cast<unsigned char>(cabecalho[0]) |
                                      static_cast<unsigned char>(cabecalho[1]) << 8 |
                                      static_cast<unsigned char>(cabecalho[2]) << 16;
                if (!le(c, corpo, n) || (n > 0 && corpo[0] == 0x01)) break;  // COM_QUIT
                // The answer continues the client's numbering: a login numbered 1 gets a 2. The
                // seven bytes are the OK mark, no affected rows, no insert id, the status and no
                // warnings.
                if (!envia(c, static_cast<unsigned char>(cabecalho[3] + 1), std::string("\0\0\0\x02\0\0\0", 7)))
                    break;
            }
            close(c);
        }
    }
    int fd_ = -1;
    std::thread thread_;
};

TEST_F(MySQLTest, TLSRefusesAServerWithoutIt) {
    ServidorSemTLS servidor;
    settings::setValue("Remote/Port", std::to_string(servidor.porta));
    // The first connection proves that the fake server is good enough to be accepted, so the
    // failure after switching the setting back can only come from the missing TLS.
    settings::setValue("Remote/RequireTLS", "false");
    EXPECT_TRUE(connect("127.0.0.1", "x")->Connection) << "without TLS the fake server is taken";
    settings::setValue("Remote/RequireTLS", "true");
    EXPECT_FALSE(connect("127.0.0.1", "x")->Connection);
}

// The second value is the wish for TLS on loopback too. Without it the 127 range, ::1 and
// localhost are exempt, whatever the case or trailing space of the name; other hosts need TLS even
// so. A name that merely begins with localhost is not exempt, nor is an empty one.
TEST(TLS, RequiredBeyondLoopbackAndOnLoopbackWhenAsked) {
    const struct {
        const char* host;
        bool loopback;
        bool exige;
    } casos[] = {
        {"127.0.0.1", false, false}, {"127.8.9.1", false, false},  {"::1", false, false},
        {"localhost", false, false}, {"LocalHost ", false, false}, {"127.0.0.1", true, true},
        {"192.168.1.9", false, true}, {"10.0.0.1", false, true},   {"::2", false, true},
        {"db.example.org", false, true}, {"localhost.example.org", false, true}, {"", false, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(settings::exigeTLS(c.host, c.loopback), c.exige) << c.host << " " << c.loopback;
}

TEST_F(MySQLTest, UnansweringServerFailsWithinConnectTimeout) {
    // A listening socket that never answers the handshake.
    const ServidorMudo mudo;
    ASSERT_NE(mudo.porta(), 0);
    settings::setValue("Remote/Port", std::to_string(mudo.porta()));
    // A steady clock is used because a change of the system time must not distort the measured
    // wait.
    const auto start = std::chrono::steady_clock::now();
    auto bd = connect("127.0.0.1", "x");
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(bd->Connection);
    EXPECT_LT(seconds, 30) << "a silent server must not hold the program";
    // After the failed connection the object can still be used and gives neutral values.
    EXPECT_EQ(bd->FnReadInt("Bugs", "Revisao", 1, 0), 0);
}
