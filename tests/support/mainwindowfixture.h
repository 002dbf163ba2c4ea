// A started main window with its editor form, shown on the offscreen platform,
// for the tests that drive the running editor.
#pragma once

#include "formdiagrama.h"
#include "formprincipal.h"
#include "idioma.h"
#include "spinbutton.h"
#include "tesmira.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace korvanta {

// An action or a control by its object name: the editor form's own, else
// the main window's (when given). Fails the test when none is found.
template <class T = QAction>
T* FnFilho(const QObject* form, const QObject* janela, const char* nome) {
    const QString n = QString::fromLatin1(nome);
    T* r = form->findChild<T*>(n);
    if (!r && janela) r = janela->findChild<T*>(n);
    EXPECT_NE(r, nullptr) << nome;
    return r;
}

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
        TProjeto p = form->document().project();
        fn(p);
        form->document().replace(std::move(p));
    }
    static TDadoPagina& paginaAtual(TProjeto& p) { return p.DadoPagina.at(static_cast<std::size_t>(p.DadoDocumento[0].Pagina)); }

    const TProjeto& projeto() const { return form->document().project(); }
    const TDadoPagina& pagina() const { return *form->document().currentPage(); }
    const TDadoDocumento& documento() const { return projeto().DadoDocumento[0]; }
    const std::vector<TDadoLink>& links() const { return projeto().DadoLink; }
    const std::vector<TDadoObjeto>& objetos() const { return projeto().DadoObjeto; }

    // A pixel of the page as the view holds it; the pixel must be on view.
    QRgb naVista(const QPoint& p) const {
        const PageView& v = form->pageView();
        EXPECT_TRUE(v.viewArea().contains(p)) << p.x() << "," << p.y();
        return v.viewImage().pixel(p - v.viewArea().topLeft());
    }

    // An action or a control of the editor by its object name: the form's
    // own (actions, settings pages, object editor) or the main window's
    // (toolbars, property bar, paint box). Fails the test when none is found.
    template <class T = QAction>
    T* filho(const char* nome) const {
        return FnFilho<T>(form, janela.get(), nome);
    }
    QAction* acao(const char* nome) const { return filho<QAction>(nome); }
    // A press on one part of a spin button of the property bar ("spZoom", ssUpBtn).
    void gira(const char* nome, TSpinState parte) const {
        if (auto* s = filho<TSpinButton>(nome)) QTest::mouseClick(s, Qt::LeftButton, {}, s->centroDe(parte));
    }

    std::unique_ptr<TFormPrincipal> janela;
    TFormDiagrama* form = nullptr;
};

// Answers the next message box with the button that reads the translation
// of `chave`, and keeps what it asked. Its polling ends with it.
class RespondePergunta {
public:
    explicit RespondePergunta(const char* chave) : chave_(FnReadLanguage(QString::fromLatin1(chave))) { agenda(); }
    bool veio = false;
    QString texto;

private:
    void agenda() {
        QTimer::singleShot(10, &contexto_, [this] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa) {
                if (++tentativas_ < 200) agenda();
                return;
            }
            veio = true;
            texto = caixa->text();
            for (QAbstractButton* b : caixa->buttons())
                if (b->text() == chave_) {
                    b->click();
                    return;
                }
            caixa->reject();
        });
    }
    QString chave_;
    int tentativas_ = 0;
    QObject contexto_;
};

}  // namespace korvanta
