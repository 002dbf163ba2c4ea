#include "janelapagina.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace korvanta {

namespace {

// Bands in huge pages where the kernel gives them: fewer pages to clear and
// to map than in small ones.
constexpr std::size_t kPaginaGrande = std::size_t{2} << 20;

std::size_t acima(std::size_t bytes, std::size_t passo) { return (bytes + passo - 1) / passo * passo; }

}  // namespace

void LiberaMemoriaGrande::operator()(std::uint8_t* p) const {
    if (p) munmap(p, tamanho);
}

MemoriaGrande FnMemoriaGrande(std::size_t bytes) {
    const std::size_t tamanho = acima(std::max<std::size_t>(bytes, 1), kPaginaGrande);
    void* r = mmap(nullptr, tamanho + kPaginaGrande, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (r == MAP_FAILED) return MemoriaGrande(nullptr, LiberaMemoriaGrande{});
    auto* inicio = static_cast<std::uint8_t*>(r);
    auto* alinhado = reinterpret_cast<std::uint8_t*>(acima(reinterpret_cast<std::uintptr_t>(inicio), kPaginaGrande));
    // Only the aligned part stays mapped.
    if (alinhado > inicio) munmap(inicio, std::size_t(alinhado - inicio));
    if (alinhado + tamanho < inicio + tamanho + kPaginaGrande)
        munmap(alinhado + tamanho, std::size_t(inicio + tamanho + kPaginaGrande - (alinhado + tamanho)));
    madvise(alinhado, tamanho, MADV_HUGEPAGE);
    return MemoriaGrande(alinhado, LiberaMemoriaGrande{tamanho});
}

JanelaPagina::JanelaPagina(std::size_t bytesPagina, std::size_t bytesFaixa) {
    if (bytesPagina == 0 || bytesFaixa == 0) return;
    const std::size_t pagina = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t antes = acima(bytesPagina, pagina), faixa = acima(bytesFaixa, kPaginaGrande);
    // Room for the rows above the band at its lowest, the band, and the rows
    // below it at its highest, with a huge page's slack to align the band.
    tamanho_ = antes + kPaginaGrande + faixa + antes;
    void* r = mmap(nullptr, tamanho_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (r == MAP_FAILED) return;
    inicio_ = static_cast<std::uint8_t*>(r);
    auto* meio = reinterpret_cast<std::uint8_t*>(
        acima(reinterpret_cast<std::uintptr_t>(inicio_ + antes), kPaginaGrande));
    if (mprotect(meio, faixa, PROT_READ | PROT_WRITE) != 0) return;
    madvise(meio, faixa, MADV_HUGEPAGE);
    faixa_ = meio;
}

JanelaPagina::~JanelaPagina() {
    if (inicio_) munmap(inicio_, tamanho_);
}

}  // namespace korvanta
