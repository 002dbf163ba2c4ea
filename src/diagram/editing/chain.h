// The rules that keep a drawn chain of segments joined. A chain is linked
// through `TDadoLink::Sequencia` (index of the next segment, -1 for the last);
// its segments need not lie in index order, so a neighbour is always found by
// its link, never by its index.
#pragma once

#include "model.h"

#include <cstddef>
#include <vector>

namespace korvanta {

// A chain is being drawn while its newest segment and the rubber band both
// hold the index the next segment would take.
bool isDrawingChain(const std::vector<TDadoLink>& links, const TDadoLink& elastico);

// Ends the chain being drawn: its newest segment becomes the last one and
// takes the kind of the tool (so a link ends in its head).
void endChain(std::vector<TDadoLink>& links, TObjeto tipo);

// Active segments whose next segment is `indice`, in index order.
std::vector<std::size_t> segmentsBefore(const std::vector<TDadoLink>& links, int indice);

// Copies the carried segment's points into segment `s` and makes it active,
// then keeps the chain joined at the end that moved: the next segment's start
// follows a moved end point, the segments before it follow a moved start point.
void dropSegment(std::vector<TDadoLink>& links, const TDadoLink& carregado);

// Removes segment `s` from its chain: it becomes inactive and every segment
// before it is bridged to the one after it, whose start moves to their end.
void removeSegment(std::vector<TDadoLink>& links, int s);

}  // namespace korvanta
