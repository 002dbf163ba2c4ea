// A started main window with its editor form on the offscreen platform, with
// helpers that place symbols at grid points and answer the font dialog.
#pragma once

#include "dialogofonte.h"
#include "mainwindowfixture.h"
#include "paintbox.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>

namespace korvanta {

class SettingsTest : public MainWindowTest {
protected:
    // Page-bitmap pixel of a grid point (whole grid steps from the origin).
    QPoint pixel(int gx, int gy) const {
        const double G = pagina().PagGrade;
        const auto& e = form->pageView().geometry();
        return {int(std::nearbyint((G * gx + e.sMargemHorizontal) * e.sZoom)),
                int(std::nearbyint((G * gy + e.sMargemVertical) * e.sZoom))};
    }
    void clica(int gx, int gy) { QTest::mouseClick(janela->canvas_Diagrama, Qt::LeftButton, {}, pixel(gx, gy)); }
    // A double click as the platform gives it: a click, then the second press
    // as a double-click event, and its release.
    void duploClique(int gx, int gy) {
        clica(gx, gy);
        QTest::mouseDClick(janela->canvas_Diagrama, Qt::LeftButton, {}, pixel(gx, gy));
        QTest::mouseRelease(janela->canvas_Diagrama, Qt::LeftButton, {}, pixel(gx, gy));
    }
    // Places a symbol with its tool; the editor opens for it.
    void coloca(const char* ferramenta, int gx, int gy) {
        acao(ferramenta)->trigger();
        QTest::mouseMove(janela->canvas_Diagrama, pixel(gx, gy));
        clica(gx, gy);
    }
    // Runs `comando`, which opens the font dialog, and lets `resposta` work the
    // dialog; its result says whether the dialog is confirmed or cancelled.
    void comDialogoFonte(const std::function<void()>& comando, const std::function<bool(TDialogoFonte&)>& resposta) {
        bool visto = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<TDialogoFonte*>(QApplication::activeModalWidget());
            if (!d) return;
            visto = true;
            if (resposta(*d)) d->accept();
            else d->reject();
        });
        comando();
        EXPECT_TRUE(visto) << "the font dialog did not open";
    }
};

}  // namespace korvanta
