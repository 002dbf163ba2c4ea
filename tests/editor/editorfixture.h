// A started main window with its editor form, shown on the offscreen
// platform, and helpers that press at grid points of the current page.
#pragma once

#include "idioma.h"
#include "mainwindowfixture.h"
#include "paintbox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>
#include <utility>

namespace korvanta {

class EditorTest : public MainWindowTest {
protected:
    // Pixel of a position in quarter grid steps plus an offset in grid steps.
    QPoint pixel(double qx, double qy, double dx = 0, double dy = 0) const {
        const double G = pagina().PagGrade;
        const auto& e = form->pageView().geometry();
        return {int(std::nearbyint((G * (0.25 * qx + dx) + e.sMargemHorizontal) * e.sZoom)),
                int(std::nearbyint((G * (0.25 * qy + dy) + e.sMargemVertical) * e.sZoom))};
    }
    void clica(double qx, double qy, double dx = 0, double dy = 0,
               Qt::MouseButton botao = Qt::LeftButton) {
        QTest::mouseClick(janela->canvas_Diagrama, botao, Qt::NoModifier, pixel(qx, qy, dx, dy));
    }
    void move(double qx, double qy) {
        QTest::mouseMove(janela->canvas_Diagrama, pixel(qx, qy));
    }
    // A process box of size 1 centred at (x, y), as a file would hold it.
    static TDadoObjeto caixa(int x, int y) {
        TDadoObjeto o;
        o.Ativo = true;
        o.Objeto = OSIMPLE;
        o.Tamanho = 1;
        o.PosX = static_cast<std::int16_t>(x);
        o.PosY = static_cast<std::int16_t>(y);
        o.FillColor = FnRGB(255, 255, 255);
        return o;
    }
    void ferramenta(const char* nome) { acao(nome)->trigger(); }
    void tecla(Qt::Key k, QWidget* alvo = nullptr) {
        QTest::keyClick(alvo ? alvo : janela->canvas_Diagrama, k);
    }
    // Draws a chain through the given quarter points and ends it with a second
    // press on the last one.
    void cadeia(const char* nomeFerramenta, std::initializer_list<QPoint> pontos) {
        ferramenta(nomeFerramenta);
        for (const QPoint& p : pontos) clica(p.x(), p.y());
        const QPoint ultimo = *(pontos.end() - 1);
        clica(ultimo.x(), ultimo.y());
    }
};

using P = std::pair<int, int>;
inline P inicio(const TDadoLink& l) { return {l.PosX, l.PosY}; }
inline P fim(const TDadoLink& l) { return {l.PosX2, l.PosY2}; }

inline bool cinza(QRgb c) { return qRed(c) == 128 && qGreen(c) == 128 && qBlue(c) == 128; }

}  // namespace korvanta
