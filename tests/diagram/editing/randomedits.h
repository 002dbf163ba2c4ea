// Random edits from the whole command set, seeded and bounded, so a failing
// run can be replayed: presses with every tool, kept or not, Escape and Delete, paste,
// page, grid, border, line width, orientation, title, colour and settings
// changes, align, distribute, front and back, symbols resized by a handle, and undo and redo in between. Changes beside the session are
// recorded the way the editor's forms record them.
#pragma once

#include "arrange.h"
#include "clipboard.h"
#include "handles.h"
#include "history.h"
#include "projeto.h"
#include "session.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace korvanta {

class RandomEdits {
public:
    RandomEdits(TProjeto& projeto, History& historico, EditSession& sessao,
                std::uint32_t semente)
        : projeto_(projeto), historico_(historico), sessao_(sessao), rng_(semente) {
        vista_.zoom = 4.0;
        vista_.grid = 10;
    }

    // Called after every single edit, undo and redo excepted.
    std::function<void()> aposCada;

    // One random edit; returns its name, for messages.
    std::string passo() {
        switch (numero(19)) {
        case 0: case 1: case 2: {
            ferramenta(ONULO);
            for (int i = numero(3); i >= 0; --i) pressiona();
            return "pointer";
        }
        case 3: case 4: {
            const TObjeto ferramentas[] = {OLINE, OLINK, OKorvLink};
            ferramenta(ferramentas[numero(3)]);
            const bool kept = numero(3) == 0;  // kept for the next chain
            sessao_.lockTool(kept);
            for (int i = numero(kept ? 8 : 4); i >= 0; --i) pressiona();
            return kept ? "kept chain tool" : "chain";
        }
        case 5: case 6: {
            const TObjeto simbolos[] = {OCIRCLE, ODECISION, OTEXT, OCOMPUTER, OCONTACTNA};
            ferramenta(simbolos[numero(5)]);
            const bool kept = numero(3) == 0;  // kept for the next symbols
            sessao_.lockTool(kept);
            for (int i = kept ? numero(3) : 0; i >= 0; --i) pressiona();
            return kept ? "kept symbol tool" : "symbol";
        }
        case 7:
            sessao_.escape();
            feito();
            return "escape";
        case 8:
            sessao_.deleteCarried();
            feito();
            return "delete";
        case 9:
            // What is under way is finished first, as the editor does.
            if (sessao_.busy()) {
                sessao_.settle();
                feito();
                return "settle";
            }
            historico_.undo(projeto_);
            sessao_.keepInLine();
            return "undo";
        case 10:
            if (sessao_.busy()) {
                sessao_.settle();
                feito();
                return "settle";
            }
            historico_.redo(projeto_);
            sessao_.keepInLine();
            return "redo";
        case 11:
            muda("AddPage", [&] { FnNovaPagina(projeto_, TFonte{}); });
            return "add page";
        case 12:
            muda("RemovePage", [&] {
                TDadoDocumento& d = projeto_.DadoDocumento[0];
                if (d.Paginas < 2) return;
                --d.Paginas;
                if (d.Pagina >= d.Paginas) d.Pagina = static_cast<std::int16_t>(d.Paginas - 1);
                projeto_.DadoPagina.resize(static_cast<std::size_t>(d.Paginas));
            });
            return "remove page";
        case 13:
            muda("ChangeGrid", [&] {
                TDadoPagina& p = pagina();
                p.PagGrade = static_cast<std::int16_t>(3 + numero(34));
                if (numero(2)) p.PagUsaGrade = !p.PagUsaGrade;
            });
            return "grid";
        case 14:
            muda("ChangeBorder", [&] {
                pagina().PagBordaHorizontal = static_cast<std::int16_t>(numero(6));
                pagina().TamanhoLinha = static_cast<std::int16_t>(1 + numero(5));
                if (numero(2)) pagina().PagOrientacao = !pagina().PagOrientacao;
            });
            return "border, line width, orientation";
        case 15:
            muda("ChangeTitle", [&] {
                pagina().Titulo = "title " + std::to_string(numero(100));
                projeto_.DadoDocumento[0].NomeAutor = "author " + std::to_string(numero(100));
                projeto_.DadoCliente[0].Nome = "customer " + std::to_string(numero(100));
            });
            return "title and settings";
        case 16:
            return arranja();
        case 17:
            return redimensiona();
        default: {
            // Colour, size or captions of a symbol, or a copy of it pasted.
            if (projeto_.DadoObjeto.empty()) return "nothing to change";
            const auto k = static_cast<std::size_t>(numero(static_cast<int>(projeto_.DadoObjeto.size())));
            if (!projeto_.DadoObjeto[k].Ativo) return "nothing to change";
            if (numero(2)) {
                const TDadoObjeto copia = projeto_.DadoObjeto[k];
                muda("PasteItems", [&] {
                    pasteItems(projeto_, ItemSet{{copia}, {}}, currentPage(projeto_), std::nullopt, gridBounds(GridView{}));
                });
                return "paste";
            }
            muda("EditSymbol", [&] {
                TDadoObjeto& o = projeto_.DadoObjeto[k];
                o.FillColor = static_cast<TColor>(rng_() & 0xFFFFFF);
                o.Tamanho = static_cast<std::int16_t>(1 + numero(5));
                o.Texto1 = "caption " + std::to_string(numero(100));
            });
            return "symbol properties";
        }
        }
    }

private:
    // Some symbols of the page lined up, spaced, or put in front or behind,
    // recorded as the document records them.
    std::string arranja() {
        if (sessao_.busy()) {
            sessao_.settle();
            feito();
            return "settle";
        }
        Selection s;
        for (std::size_t i : allItems(projeto_, currentPage(projeto_)).objetos)
            if (numero(2)) s.objetos.push_back(i);
        const TProjeto antes = projeto_;
        std::vector<std::size_t> lugares;
        const int qual = numero(4);
        if (qual == 0) alignSymbols(projeto_, s, static_cast<Alignment>(numero(6)));
        else if (qual == 1) distributeSymbols(projeto_, s, numero(2) ? Axis::Horizontal : Axis::Vertical);
        else if (qual == 2) bringToFront(projeto_, s, &lugares);
        else sendToBack(projeto_, s, &lugares);
        if (lugares.empty()) historico_.record("AlignItems", antes, projeto_);
        else historico_.record("BringItemsToFront", antes, projeto_, lugares);
        sessao_.select(s);
        feito();
        return "arrange";
    }
    // A symbol of the page dragged by a handle through a few sizes, each
    // shown at once and all recorded as one step, as the document records them.
    std::string redimensiona() {
        if (sessao_.busy()) {
            sessao_.settle();
            feito();
            return "settle";
        }
        const std::vector<std::size_t> simbolos = allItems(projeto_, currentPage(projeto_)).objetos;
        if (simbolos.empty()) return "nothing to resize";
        const std::size_t k = simbolos[static_cast<std::size_t>(numero(static_cast<int>(simbolos.size())))];
        const TProjeto inicio = projeto_;
        const std::uint64_t chave = (std::uint64_t{1} << 48) | ++gestos_;
        for (int i = numero(3); i >= 0; --i) {
            TProjeto alvo = inicio;
            resizeSymbol(alvo, k, static_cast<std::int16_t>(1 + numero(5)), gridBounds(vista_));
            const TProjeto antes = std::exchange(projeto_, std::move(alvo));
            historico_.record("ResizeSymbol", antes, projeto_, chave);
        }
        feito();
        return "resize";
    }
    int numero(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
    TDadoPagina& pagina() { return projeto_.DadoPagina[static_cast<std::size_t>(currentPage(projeto_))]; }
    void pressiona() {
        // A small area, so presses often hit what earlier presses made.
        sessao_.press(vista_, numero(7) * 40 + (numero(4) == 0 ? 10 : 0), numero(7) * 40, estilo_, 45000.5);
        feito();
    }
    void ferramenta(TObjeto t) {
        sessao_.chooseTool(t, estilo_);
        feito();
    }
    void feito() {
        if (aposCada) aposCada();
    }
    template <class F>
    void muda(const char* nome, F&& mudanca) {
        const TProjeto antes = projeto_;
        mudanca();
        if (sessao_.busy()) sessao_.rebase(ProjectChange::between(antes, projeto_));
        historico_.record(nome, antes, projeto_);
        feito();
    }

    TProjeto& projeto_;
    History& historico_;
    EditSession& sessao_;
    std::mt19937 rng_;
    GridView vista_;
    EditStyle estilo_;
    std::uint64_t gestos_ = 0;
};

}  // namespace korvanta
