// What the form tests do to the running editor as a user would: a click on
// one part of a spin button, the zoom through its spin button, Save As
// through its file dialog, and the page's pop-up menu opened by the right
// button. And the page view, for the tests that hold a redraw under way.
#pragma once

#include "formdiagrama.h"
#include "pageview.h"
#include "spinbutton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

namespace korvanta {

// A click on one part of a spin button.
inline void clicaParte(TSpinButton* spin, TSpinState parte) {
    ASSERT_NE(spin, nullptr);
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, spin->centroDe(parte));
}

// The page view of the form, for holding back its redraws as one under way
// would; what it shows is read through the form's pageView().
inline PageView& vistaDe(TFormDiagrama* form) {
    auto* v = form->findChild<PageView*>();
    if (!v) throw std::logic_error("the form has no page view");
    return *v;
}

// Clicks the zoom spin button until the page is shown at `zoom` per cent;
// false when it stopped short (a limit, or redraws held back).
inline bool zoomPara(TSpinButton* spZoom, const TFormDiagrama* form, int zoom) {
    for (int i = 0; i < 40 && form->pageView().geometry().iZoom != zoom; ++i)
        clicaParte(spZoom, form->pageView().geometry().iZoom < zoom ? ssUpBtn : ssDownBtn);
    return form->pageView().geometry().iZoom == zoom;
}

// Save As as the user does it: the file dialog gets `caminho` and OK. True
// when the project is now that file, with nothing left unsaved.
inline bool salvaComo(TFormDiagrama* form, QAction* acSaveAs, const QString& caminho) {
    QObject contexto;
    // A loaded machine may take a while to show the dialog: the wait is for
    // it, not for a number of looks.
    const QDeadlineTimer limite(30000);
    bool veio = false;
    std::function<void()> responde = [&] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            veio = true;
            // selectFile() leaves the name field alone while it has the focus.
            if (QWidget* foco = d->focusWidget()) foco->clearFocus();
            d->selectFile(caminho);
            static_cast<QDialog*>(d)->accept();  // OK, as the Save button gives it
        } else if (!limite.hasExpired()) {
            QTimer::singleShot(10, &contexto, responde);
        }
    };
    QTimer::singleShot(10, &contexto, responde);
    acSaveAs->trigger();
    return veio && QString::fromStdString(form->projectFile().path()) == caminho && !form->document().modified();
}

// The page's pop-up menu as the right button at `ponto` of the paint box
// opens it; closed again before it is returned.
inline QMenu* menuDaPagina(QWidget* canvas, const QPoint& ponto = QPoint(5, 5)) {
    QContextMenuEvent evento(QContextMenuEvent::Mouse, ponto, canvas->mapToGlobal(ponto));
    QApplication::sendEvent(canvas, &evento);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_NE(menu, nullptr) << "no pop-up menu opened";
    if (menu) menu->hide();
    return menu;
}

// Whether a window (the settings and object editor window) is on screen.
inline bool naTela(const QWidget* janela) { return janela->isVisible(); }

}  // namespace korvanta
