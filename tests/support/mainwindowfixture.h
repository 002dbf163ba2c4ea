// A started main window with its editor form, shown on the offscreen platform,
// for the tests that drive the running editor.
#pragma once

#include "formdiagrama.h"
#include "formprincipal.h"
#include "tesmira.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace korvanta {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        janela = std::make_unique<TFormPrincipal>();
        // The splash would keep the window disabled for its 4 seconds.
        FormTesmira->btnSkipAndContinue->click();
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
        form = FormDiagrama;
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override { janela.reset(); }

    // Gives the open project the content `fn` makes of it, as opening a file
    // holding it would: no step to undo, nothing selected.
    void muda(const std::function<void(TProjeto&)>& fn) {
        TProjeto p = form->Projeto;
        fn(p);
        form->Documento.replace(std::move(p));
    }
    static TDadoPagina& paginaAtual(TProjeto& p) { return p.DadoPagina.at(static_cast<std::size_t>(p.DadoDocumento[0].Pagina)); }

    const TDadoPagina& pagina() const { return form->FnPagina(); }
    const TDadoDocumento& documento() const { return form->Projeto.DadoDocumento[0]; }
    const std::vector<TDadoLink>& links() const { return form->Projeto.DadoLink; }
    const std::vector<TDadoObjeto>& objetos() const { return form->Projeto.DadoObjeto; }

    // A pixel of the page as the view holds it; the pixel must be on view.
    QRgb naVista(const QPoint& p) const {
        EXPECT_TRUE(form->Vista->viewArea().contains(p)) << p.x() << "," << p.y();
        return form->Vista->viewImage().pixel(p - form->Vista->viewArea().topLeft());
    }

    // An action or a control of the editor by its object name: the form's
    // own (actions, settings pages, object editor) or the main window's
    // (toolbars, property bar, paint box). Fails the test when none is found.
    template <class T = QAction>
    T* filho(const char* nome) const {
        const QString n = QString::fromLatin1(nome);
        T* r = form->findChild<T*>(n);
        if (!r) r = janela->findChild<T*>(n);
        EXPECT_NE(r, nullptr) << nome;
        return r;
    }
    QAction* acao(const char* nome) const { return filho<QAction>(nome); }

    std::unique_ptr<TFormPrincipal> janela;
    TFormDiagrama* form = nullptr;
};

}  // namespace korvanta
