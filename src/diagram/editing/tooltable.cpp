// The tool table: which unit handles each kind of tool.
#include "chaintool.h"
#include "placementtool.h"
#include "pointertool.h"
#include "tool.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace korvanta {

namespace {

const PointerTool pointer;
const ChainTool chain;
const PlacementTool placement;

struct ToolRow {
    TObjeto first;  // the kinds from `first` to `last` go to `unit`
    TObjeto last;
    const Tool* unit;
};

const ToolRow tabela[] = {
    {ONULO, ONULO, &pointer},          // lift, drop, carry a selection
    {OLINE, OKorvLink, &chain},        // line, link, diamond link
    {OCONNECTION, TObjeto(std::numeric_limits<std::int32_t>::max()), &placement},  // every symbol, text too
};

}  // namespace

const Tool& toolFor(TObjeto kind) {
    for (const ToolRow& r : tabela)
        if (kind >= r.first && kind <= r.last) return *r.unit;
    return placement;
}

std::span<const Tool* const> toolUnits() {
    static const std::vector<const Tool*> unidades = [] {
        std::vector<const Tool*> u;
        for (const ToolRow& r : tabela)
            if (std::find(u.begin(), u.end(), r.unit) == u.end()) u.push_back(r.unit);
        if (std::find(u.begin(), u.end(), &placement) == u.end()) u.push_back(&placement);
        return u;
    }();
    return unidades;
}

}  // namespace korvanta
