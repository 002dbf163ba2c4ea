// Fifty programs sending at once, twenty reports each, through the program's
// own send code over TLS to the server that scripts/test-db started for this
// test alone: every report the program counts as sent is stored exactly once;
// when the server stops half-way the program tells which were not sent, and
// of those only the ones under way at the stop can have been stored. It checks
// outcomes only; the rates and latencies it prints are figures to read.
#include "remotofixture.h"
#include "remoto.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

using namespace korvanta;

namespace {

constexpr int Clientes = 50;
constexpr int EnviosPorCliente = 20;
constexpr int Total = Clientes * EnviosPorCliente;

const char* const Tabelas[] = {"Bugs", "Sugestoes", "Novidades"};

struct TEnvioCarga {
    std::string tabela, dado;
    TEnvio resultado = TEnvio::Falhou;
    double ms = 0;
};

class CargaTest : public RemotoTest {
protected:
    void SetUp() override {
        RemotoTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_FALSE(ambiente("KORVANTA_TEST_MYSQL_SERVER").empty()) << "scripts/test-db names no server script";
        // The shared account's limits turn fifty programs at once away by
        // design; this account has its rights and no limits.
        configuraRemoto(ambiente("KORVANTA_TEST_MYSQL_HOST"), ambiente("KORVANTA_TEST_LOAD_USER"),
                        ambiente("KORVANTA_TEST_LOAD_PASSWORD"));
    }

    // Runs every send; `aoMeio` runs once when half of them have ended.
    std::vector<TEnvioCarga> carga(const std::function<void()>& aoMeio, double& segundos) {
        std::vector<TEnvioCarga> envios(Total);
        std::atomic<int> feitos{0};
        std::atomic<bool> meio{false};
        std::thread vigia;
        const auto inicio = std::chrono::steady_clock::now();
        std::vector<std::thread> clientes;
        for (int c = 0; c < Clientes; ++c) {
            clientes.emplace_back([&, c] {
                char guid[33];
                std::snprintf(guid, sizeof guid, "%032x", c + 1);
                for (int n = 0; n < EnviosPorCliente; ++n) {
                    TEnvioCarga& e = envios[static_cast<std::size_t>(c * EnviosPorCliente + n)];
                    e.tabela = Tabelas[(c + n) % 3];
                    e.dado = "client " + std::to_string(c) + " report " + std::to_string(n) + " ação";
                    TComentario k;
                    k.Guid = guid;
                    k.Idioma = "Deutsch";
                    k.Dado = e.dado;
                    k.Revisao = 45;
                    const auto t0 = std::chrono::steady_clock::now();
                    e.resultado = FnEnviaComentario(e.tabela, k);
                    e.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                    if (++feitos == Total / 2 && aoMeio) vigia = std::thread(aoMeio);
                }
            });
        }
        for (std::thread& t : clientes) t.join();
        if (vigia.joinable()) vigia.join();
        segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        return envios;
    }

    // How often each text is stored, over the three tables.
    std::map<std::string, int> guardados() {
        std::map<std::string, int> r;
        for (const char* t : Tabelas)
            for (const auto& l : linhas(t, "Dado")) ++r[std::string(t) + "|" + l[0]];
        return r;
    }

    static void figuras(const char* fase, const std::vector<TEnvioCarga>& envios, double segundos) {
        std::vector<double> ms;
        for (const TEnvioCarga& e : envios)
            if (e.resultado == TEnvio::Gravado) ms.push_back(e.ms);
        if (ms.empty()) return;
        std::sort(ms.begin(), ms.end());
        auto quantil = [&](double q) { return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))]; };
        std::printf("%s: %zu of %d stored in %.2f s, %.0f rows/s, latency p50 %.1f ms, p99 %.1f ms\n", fase,
                    ms.size(), Total, segundos, static_cast<double>(ms.size()) / segundos, quantil(0.5),
                    quantil(0.99));
        ::testing::Test::RecordProperty(std::string(fase) + "_rows_per_s",
                                        std::to_string(static_cast<double>(ms.size()) / segundos));
    }
};

}  // namespace

TEST_F(CargaTest, EveryReportSentIsStoredOnceAndAStoppedServerLosesNoneToldSent) {
    double segundos = 0;
    const std::vector<TEnvioCarga> envios = carga(nullptr, segundos);
    figuras("load", envios, segundos);
    std::map<std::string, int> esperado;
    for (const TEnvioCarga& e : envios) {
        EXPECT_EQ(e.resultado, TEnvio::Gravado) << e.tabela << " " << e.dado;
        ++esperado[e.tabela + "|" + e.dado];
    }
    ASSERT_EQ(esperado.size(), static_cast<std::size_t>(Total)) << "every text is its own";
    EXPECT_EQ(guardados(), esperado);

    // The server stops once half of the sends have ended.
    limpa();
    const std::string servidor = ambiente("KORVANTA_TEST_MYSQL_SERVER");
    const std::vector<TEnvioCarga> meio =
        carga([&] { EXPECT_EQ(std::system((servidor + " stop").c_str()), 0); }, segundos);
    figuras("stopped half-way", meio, segundos);
    ASSERT_EQ(std::system((servidor + " start").c_str()), 0);
    // Each send ended as stored or as not sent, never blocked; the ones before
    // the stop went through and the ones after it did not.
    std::map<std::string, int> enviados;
    int falhas = 0;
    for (const TEnvioCarga& e : meio) {
        EXPECT_NE(e.resultado, TEnvio::Bloqueado);
        if (e.resultado == TEnvio::Gravado) ++enviados[e.tabela + "|" + e.dado];
        if (e.resultado == TEnvio::Falhou) ++falhas;
    }
    std::printf("stopped half-way: %d not sent, told to the caller with their texts\n", falhas);
    EXPECT_GE(enviados.size(), static_cast<std::size_t>(Total / 2));
    EXPECT_GT(falhas, 0);
    // The server holds exactly what the program counted as sent: nothing the
    // program reported as not sent was stored behind its back.
    const std::map<std::string, int> guardadosMeio = guardados();
    std::vector<std::string> perdidos, naoContados;
    for (const auto& [texto, n] : enviados)
        if (!guardadosMeio.contains(texto)) perdidos.push_back(texto);
    for (const auto& [texto, n] : guardadosMeio) {
        EXPECT_EQ(n, 1) << texto;
        if (!enviados.contains(texto)) naoContados.push_back(texto);
    }
    EXPECT_TRUE(perdidos.empty()) << perdidos.size() << " sent but not stored, first " << perdidos.front();
    // A send the stop cut short after the server committed its row but before
    // the answer came back is told as not sent although it is stored: only
    // the sends under way at that moment, at most one per client, can be in
    // that doubt.
    std::printf("stopped half-way: %zu stored though told not sent (under way at the stop)\n", naoContados.size());
    EXPECT_LE(naoContados.size(), static_cast<std::size_t>(Clientes));
}
