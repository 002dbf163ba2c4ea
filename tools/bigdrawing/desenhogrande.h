// The large drawing the page view is measured with: one A0 landscape page
// holding a lattice of captioned symbols of every kind, each joined to the
// next by an arrow or diamond link.
#pragma once

#include "model.h"
#include "projeto.h"

#include <cstdint>
#include <string>

namespace korvanta {

// Replaces `projeto` by the drawing: `simbolos` symbols and as many links.
inline void FnDesenhoGrande(TProjeto& projeto, int simbolos = 10000) {
    FnNovoProjeto(projeto, 45000.0, "DD/MM/YYYY", 6, TFonte{"Arial", 22, 0, fsBold | fsItalic},
                  TFonte{"Arial", 8, 0, 0});
    TDadoDocumento& doc = projeto.DadoDocumento[0];
    doc.TamanhoPapel = 6;
    doc.FolhaMaior = TamanhosPapel[6].FolhaMaior;
    doc.FolhaMenor = TamanhosPapel[6].FolhaMenor;
    TDadoPagina& pagina = projeto.DadoPagina[0];
    pagina.PagOrientacao = false;  // landscape
    pagina.PagGrade = 4;
    pagina.Titulo = "Plant overview";
    static constexpr TObjeto tipos[] = {OCONNECTION, OEVENT, OTERMINATOR, OCIRCLE, OELLIPSE, OSIMPLE, OCOMPLEX,
                                        ODECISION, OINOUT, OMANUALIN, ODISPLAY, ODATABASE, ODOCUMENT, OCARD,
                                        ODELAY, OTRANSMISSION, OREFERENCE, OTEXT, OCONTACTNA, OCONTACTNF, OCOILNA,
                                        OCOILNF, OCOMPUTER, OSERVER, OTERMINAL, OCONTROLLER, OKorvProcess,
                                        OSENSORAMPLIFIER, OVIBRATIONSENSOR, OENERGYSENSOR, OMACHINE, OMILLER,
                                        ORUNNINGMACHINE, OBOILER, OWORKBENCH};
    // Symbols on whole steps of a 4 mm grid, as the pointer places them, two
    // steps apart (quarter steps of 1 mm), starting below the title band.
    constexpr int passoX = 8, passoY = 8, colunas = 134;
    projeto.DadoObjeto.reserve(static_cast<std::size_t>(simbolos));
    projeto.DadoLink.reserve(static_cast<std::size_t>(simbolos));
    for (int i = 0; i < simbolos; ++i) {
        const int c = i % colunas, r = i / colunas;
        TDadoObjeto o;
        o.Ativo = true;
        o.Visivel = true;
        o.Objeto = tipos[i % std::size(tipos)];
        o.Tamanho = 1;
        o.PosX = static_cast<std::int16_t>(4 + c * passoX);
        o.PosY = static_cast<std::int16_t>(8 + r * passoY);
        o.Texto1 = "P-" + std::to_string(10000 + i);
        if (i % 3 == 0) o.Texto2 = "Line " + std::to_string(r + 1);
        o.FillColor = FnRGB(static_cast<std::uint8_t>(200 + i % 50), 230, 250);
        o.LineColor = FnRGB(0, 0, 0);
        projeto.DadoObjeto.push_back(o);

        // To the next symbol of the row; the last of a row goes down.
        TDadoLink l;
        l.Ativo = true;
        l.Visivel = true;
        l.Objeto = i % 2 ? OLINK : OKorvLink;
        l.Sequencia = -1;
        l.PosX = static_cast<std::int16_t>(o.PosX + 2);
        l.PosY = o.PosY;
        l.PosX2 = static_cast<std::int16_t>(c + 1 < colunas ? o.PosX + passoX - 2 : o.PosX);
        l.PosY2 = static_cast<std::int16_t>(c + 1 < colunas ? o.PosY : o.PosY + passoY - 2);
        if (c + 1 == colunas) l.PosY = static_cast<std::int16_t>(o.PosY + 2);
        l.FillColor = FnRGB(0, 0, 0);
        projeto.DadoLink.push_back(l);
    }
}

}  // namespace korvanta
