/*
 * Keeps drawn segments joined by editing `Sequencia` and the shared corner points in place.
 * Following a link forward is a direct lookup, but going back means scanning the vector through
 * `segmentsBefore`, which dropping and removing both rely on. A removed record is switched off
 * rather than erased, so the indices other links hold stay valid.
 */
#include "chain.h"

namespace korvanta {

namespace {

bool valido(int i, std::size_t n) { return i >= 0 && static_cast<std::size_t>(i) < n; }

}  // namespace

bool isDrawingChain(const std::vector<TDadoLink>& links, const TDadoLink& elastico) {
    const auto n = static_cast<int>(links.size());
    return !links.empty() && elastico.Sequencia == n && links.back().Sequencia == n;
}

void endChain(std::vector<TDadoLink>& links, TObjeto tipo) {
    if (links.empty()) return;
    links.back().Sequencia = -1;
    links.back().Objeto = tipo;
}

std::vector<std::size_t> segmentsBefore(const std::vector<TDadoLink>& links, int indice) {
    std::vector<std::size_t> anteriores;
    for (std::size_t i = 0; i < links.size(); ++i)
        if (links[i].Ativo && links[i].Sequencia == indice && static_cast<int>(i) != indice)
            anteriores.push_back(i);
    return anteriores;
}

// `carregado.Sequencia` names the slot to fill, not the next segment; the slot keeps its own
// `Sequencia`, so its neighbours can still be found after the copy.
void dropSegment(std::vector<TDadoLink>& links, const TDadoLink& carregado) {
    const int s = carregado.Sequencia;
    if (!valido(s, links.size())) return;
    TDadoLink& l = links[static_cast<std::size_t>(s)];
    l.PosX = carregado.PosX;
    l.PosY = carregado.PosY;
    l.PosX2 = carregado.PosX2;
    l.PosY2 = carregado.PosY2;
    l.Ativo = true;
    if (!carregado.PosicaoTop) {
        if (valido(l.Sequencia, links.size())) {
            TDadoLink& seguinte = links[static_cast<std::size_t>(l.Sequencia)];
            seguinte.PosX = l.PosX2;
            seguinte.PosY = l.PosY2;
        }
    } else {
        for (std::size_t i : segmentsBefore(links, s)) {
            links[i].PosX2 = l.PosX;
            links[i].PosY2 = l.PosY;
        }
    }
}

void removeSegment(std::vector<TDadoLink>& links, int s) {
    if (!valido(s, links.size())) return;
    TDadoLink& l = links[static_cast<std::size_t>(s)];
    l.Ativo = false;
    // In a chain 0, 1, 2, removing 1 links 0 to 2 and starts 2 where 0 ends; removing 2 hands its
    // -1 to 1, which becomes the end.
    const int proximo = l.Sequencia;
    for (std::size_t i : segmentsBefore(links, s)) {
        TDadoLink& anterior = links[i];
        anterior.Sequencia = static_cast<std::int16_t>(proximo);
        if (valido(proximo, links.size())) {
            links[static_cast<std::size_t>(proximo)].PosX = anterior.PosX2;
            links[static_cast<std::size_t>(proximo)].PosY = anterior.PosY2;
        }
    }
}

}  // namespace korvanta
