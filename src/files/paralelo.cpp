/*
 * Spreads numbered pieces over a few threads through one shared counter, so a thread that finishes
 * early takes the next piece.
 */
#include "paralelo.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace korvanta {

// hardware_concurrency may give 0 when unknown; that becomes 1.
std::size_t FnNucleos() { return std::clamp(std::thread::hardware_concurrency(), 1u, 4u); }

void FnEmParalelo(std::size_t n, const std::function<void(std::size_t, std::size_t)>& tarefa) {
    std::atomic<std::size_t> proxima{0};
    const auto trabalha = [&](std::size_t t) {
        for (std::size_t i; (i = proxima.fetch_add(1)) < n;) tarefa(i, t);
    };
    std::vector<std::thread> ajudantes;
    for (std::size_t t = 1; t < std::min(n, FnNucleos()); ++t) {
        try {
            ajudantes.emplace_back(trabalha, t);
        } catch (const std::system_error&) {
            break;
        }
    }
    trabalha(0);
    // The helpers use this call's locals by reference, so they must end before it returns.
    for (std::thread& t : ajudantes) t.join();
}

}  // namespace korvanta
