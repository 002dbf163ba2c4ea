// A project with one page and an edit session over it, pressed at quarter
// grid points: the grid is 10 mm and 4 pixels make a millimetre, so every
// quarter step is 10 pixels.
#pragma once

#include "history.h"
#include "projeto.h"
#include "session.h"

#include <gtest/gtest.h>

namespace korvanta {

class SessionTest : public ::testing::Test {
protected:
    SessionTest() {
        FnNovoProjeto(projeto, 45000.25, "DD/MM/YYYY", 2, TFonte{}, TFonte{});
        vista.zoom = 4.0;
        vista.grid = 10;
    }
    void clica(int qx, int qy) { sessao.press(vista, qx * 10, qy * 10, estilo, 45001.5); }
    void move(int qx, int qy) { sessao.move(vista, qx * 10, qy * 10); }
    void ferramenta(TObjeto t) { sessao.chooseTool(t, estilo); }
    void cadeia(TObjeto t, std::initializer_list<GridPoint> pontos) {
        ferramenta(t);
        for (const GridPoint& p : pontos) clica(p.x, p.y);
        clica((pontos.end() - 1)->x, (pontos.end() - 1)->y);
    }
    void simbolo(TObjeto t, int gx, int gy) {
        ferramenta(t);
        clica(gx, gy);
    }
    void desfazTudo() {
        while (historico.undo(projeto)) {}
    }

    TProjeto projeto;
    History historico;
    EditSession sessao{projeto, historico};
    const TEstadoEditor& estado = sessao.state();
    GridView vista;
    EditStyle estilo;
};

}  // namespace korvanta
