// One band's worth of memory that a bitmap of the whole page can be laid
// over, at any band's rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace korvanta {

// Gives back memory that FnMemoriaGrande laid out.
struct LiberaMemoriaGrande {
    std::size_t tamanho = 0;
    void operator()(std::uint8_t* p) const;
};
using MemoriaGrande = std::unique_ptr<std::uint8_t, LiberaMemoriaGrande>;

// `bytes` of fresh memory of its own, laid over huge pages where the system
// gives them; null when the kernel gives none. Touching megabytes page by
// page is a good part of the time of a whole export, and where the system
// offers no huge pages this is no slower than ordinary memory.
MemoriaGrande FnMemoriaGrande(std::size_t bytes);

// A painter on a bitmap of the whole page sees the page as its device, so a
// line cut by the page's edge is drawn as on the page, however the page is
// cut into bands. Laid over a window, that bitmap has memory only under the
// rows of the band being drawn (and up to a huge page below them): the same
// memory for every band, touched once. The rest of the window is address
// space that faults on any access, so a stray write ends the program instead
// of landing in other memory.
class JanelaPagina {
public:
    // `bytesPagina`: the whole bitmap; `bytesFaixa`: the most that one band
    // takes. valida() is false where the system gives no window.
    JanelaPagina(std::size_t bytesPagina, std::size_t bytesFaixa);
    ~JanelaPagina();
    JanelaPagina(const JanelaPagina&) = delete;
    JanelaPagina& operator=(const JanelaPagina&) = delete;

    bool valida() const { return faixa_ != nullptr; }
    // Where the whole bitmap starts so that its bytes from `de` on, up to
    // `bytesFaixa` of them, are the band's memory; `de` at most `bytesPagina`.
    std::uint8_t* bitmap(std::size_t de) const { return faixa_ - de; }

private:
    std::uint8_t* inicio_ = nullptr;
    std::size_t tamanho_ = 0;
    std::uint8_t* faixa_ = nullptr;
};

}  // namespace korvanta
