// Chain drawing (line, link, diamond link): the first press starts a chain,
// each further press adds a corner, and a second press on the last corner
// ends it with the head of the chosen kind; a locked tool then waits for the
// next chain.
#pragma once

#include "tool.h"

namespace korvanta {

class ChainTool : public Tool {
public:
    void choose(SessionCore& s, TObjeto kind, const EditStyle& style) const override;
    PressResult press(SessionCore& s, const ToolPress& p) const override;
    void putBack(SessionCore& s) const override;
    void deleteCarried(SessionCore& s) const override;
};

}  // namespace korvanta
