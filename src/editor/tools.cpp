// Tools, placement, selection and the editing keys. Everything is click
// based: a press picks something up or puts it down; objects snap to grid
// points and segment ends to quarter grid points.
#include "formdiagrama.h"

#include "colorbutton.h"
#include "dates.h"

#include <QAction>
#include <QActionGroup>

#include <cmath>

namespace korvanta {

namespace {

std::int16_t arredonda16(double v) { return static_cast<std::int16_t>(std::nearbyint(v)); }

bool indiceValido(int i, std::size_t n) { return i >= 0 && static_cast<std::size_t>(i) < n; }

// Moves the end of the moving segment that its mode names: the start point
// while `PosicaoTop` is set, the end point otherwise.
void moveExtremo(TDadoLink& lm, std::int16_t qx, std::int16_t qy) {
    if (lm.PosicaoTop) {
        lm.PosX = qx;
        lm.PosY = qy;
    } else {
        lm.PosX2 = qx;
        lm.PosY2 = qy;
    }
}

}  // namespace

void TFormDiagrama::FnPontoQuarto(int X, int Y, std::int16_t& qx, std::int16_t& qy) const {
    const double G = Projeto.DadoPagina[static_cast<std::size_t>(FnPaginaAtual())].PagGrade;
    qx = arredonda16((X / Estado.sZoom - Estado.sMargemHorizontal) / G * 4);
    qy = arredonda16((Y / Estado.sZoom - Estado.sMargemVertical) / G * 4);
}

void TFormDiagrama::FnPontoGrade(int X, int Y, std::int16_t& gx, std::int16_t& gy) const {
    const double G = Projeto.DadoPagina[static_cast<std::size_t>(FnPaginaAtual())].PagGrade;
    gx = static_cast<std::int16_t>(4 * arredonda16((X / Estado.sZoom - Estado.sMargemHorizontal) / G));
    gy = static_cast<std::int16_t>(4 * arredonda16((Y / Estado.sZoom - Estado.sMargemVertical) / G));
}

void TFormDiagrama::FnMarcaModificado() {
    AcSaveFile->setEnabled(true);
    bAlterado = true;
}

TObjeto TFormDiagrama::FnObjetoDaFerramenta(const QAction* acao) const {
    for (const TFerramenta& f : Ferramentas)
        if (f.Acao == acao) return f.Objeto;
    return ONULO;
}

TDadoObjeto TFormDiagrama::FnToolSelectedToObject(const TDadoObjeto& DadoObjeto1) const {
    TDadoObjeto copia = DadoObjeto1;
    const TObjeto kind = FnObjetoDaFerramenta(grupoFerramentas->checkedAction());
    if (kind >= OCONNECTION) {
        copia.Objeto = kind;
        copia.Ativo = true;
    }
    return copia;
}

TDadoLink TFormDiagrama::FnToolSelectedToLink(const TDadoLink& DadoLinkIn) const {
    TDadoLink copia = DadoLinkIn;
    if (AcLine->isChecked()) copia.Objeto = OLINE;
    else if (AcLink->isChecked()) copia.Objeto = OLINK;
    else if (AcKorvLink->isChecked()) copia.Objeto = OKorvLink;
    return copia;
}

void TFormDiagrama::devolveCarregado() {
    auto& links = Projeto.DadoLink;
    TDadoLink& lm = Estado.LinkMovel;
    const auto n = static_cast<int>(links.size());
    if (lm.Ativo) {
        if (!links.empty() && lm.Sequencia == n && links.back().Sequencia == n) {
            links.back().Sequencia = -1;
            links.back().Objeto = lm.Objeto;
        } else if (indiceValido(lm.Sequencia, links.size())) {
            links[static_cast<std::size_t>(lm.Sequencia)].Ativo = true;
        }
    }
    if (objetoErguido_ && Estado.ObjetoMovel.Ativo &&
        indiceValido(Estado.ObjetoMovel.Sequencia, Projeto.DadoObjeto.size()))
        Projeto.DadoObjeto[static_cast<std::size_t>(Estado.ObjetoMovel.Sequencia)].Ativo = true;
    objetoErguido_ = false;
}

void TFormDiagrama::AcToolClick(QAction* Sender) {
    Sender->setChecked(true);
    // Choosing a tool is no command to delete: what the pointer carried goes
    // back to its place, and a chain being drawn ends where it is, so that its
    // open link cannot join the next chain drawn.
    devolveCarregado();
    Estado.ObjetoMovel.Ativo = false;
    Estado.LinkMovel.PosicaoTop = true;
    Estado.LinkMovel.Ativo = false;
    Estado.ObjetoMovel = FnToolSelectedToObject(Estado.ObjetoMovel);
    const bool ferramentaCorrente =
        AcLine->isChecked() || AcLink->isChecked() || AcKorvLink->isChecked();
    if (Estado.ObjetoMovel.Ativo || ferramentaCorrente) {
        TDadoObjeto& t = Estado.ObjetoMovel;
        t.Valor = 0;
        t.Tamanho = Estado.iSymbolSize;
        t.Visivel = true;
        t.Texto1.clear();
        t.Texto2.clear();
        t.Texto3.clear();
        t.Texto4.clear();
        t.Texto5.clear();
        t.FillColor = FnCorPreenchimento();
        t.LineColor = FnCorLinha();
        if (FnPaginaValida()) {
            t.FontColor = FnPagina().FontColor;
            t.FontStyles = FnPagina().FontStyles;
        }
    }
}

void TFormDiagrama::evPaintBoxMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
    if (Button == Qt::LeftButton && FnPaginaValida()) {
        TEstadoEditor& e = Estado;
        const auto atual = static_cast<std::int16_t>(FnPaginaAtual());
        std::int16_t qx, qy, gx, gy;
        FnPontoQuarto(X, Y, qx, qy);
        FnPontoGrade(X, Y, gx, gy);
        e.ObjetoEdicao.Ativo = false;
        auto& links = Projeto.DadoLink;
        auto& objetos = Projeto.DadoObjeto;
        const auto tamanhoLinks = [&] { return static_cast<std::int16_t>(links.size()); };

        if (AcLine->isChecked() || AcLink->isChecked() || AcKorvLink->isChecked()) {
            TDadoLink& lm = e.LinkMovel;
            if (lm.PosicaoTop) {
                lm = FnToolSelectedToLink(lm);
                lm.PosX = lm.PosX2 = qx;
                lm.PosY = lm.PosY2 = qy;
                lm.Sequencia = tamanhoLinks();
                lm.Ativo = true;
                lm.PosicaoTop = false;
            } else if (qx == lm.PosX && qy == lm.PosY) {
                // A second press on the last corner ends the chain.
                if (!links.empty() && links.back().Sequencia == tamanhoLinks()) {
                    links.back().Sequencia = -1;
                    links.back().Objeto = lm.Objeto;
                }
                AcPointer->setChecked(true);
                lm.PosicaoTop = true;
                lm.Ativo = false;
            } else {
                TDadoLink novo;
                novo.Objeto = OLINE;
                novo.Ativo = true;
                novo.Visivel = true;
                novo.Sequencia = static_cast<std::int16_t>(links.size() + 1);
                novo.PosX = lm.PosX;
                novo.PosY = lm.PosY;
                novo.PosX2 = qx;
                novo.PosY2 = qy;
                novo.FillColor = FnCorPreenchimento();
                novo.LineColor = FnCorLinha();
                novo.FontColor = FontDialog1.Cor;
                novo.FontStyles = FontDialog1.Estilos;
                novo.Pagina = atual;
                links.push_back(novo);
                lm.PosX = lm.PosX2 = qx;
                lm.PosY = lm.PosY2 = qy;
                lm.Sequencia = tamanhoLinks();
                lm.Ativo = true;
                FnMarcaModificado();
            }
            if (lm.Ativo) {
                lm.FillColor = FnCorPreenchimento();
                lm.LineColor = FnCorLinha();
                lm.FontColor = FontDialog1.Cor;
                lm.FontStyles = FontDialog1.Estilos;
            }
        } else if (AcPointer->isChecked()) {
            TDadoLink& lm = e.LinkMovel;
            if (!lm.Ativo) {
                for (std::size_t i = 0; i < links.size(); ++i) {
                    TDadoLink& l = links[i];
                    if (!l.Ativo || l.Pagina != atual) continue;
                    const bool inicio = l.PosX == qx && l.PosY == qy;
                    const bool fim = l.PosX2 == qx && l.PosY2 == qy;
                    if (!inicio && !fim) continue;
                    lm = l;
                    lm.PosicaoTop = inicio;
                    lm.Sequencia = static_cast<std::int16_t>(i);
                    l.Ativo = false;
                    FnMarcaModificado();
                    break;
                }
            } else {
                moveExtremo(lm, qx, qy);
                const int s = lm.Sequencia;
                if (indiceValido(s, links.size())) {
                    TDadoLink& l = links[static_cast<std::size_t>(s)];
                    l.PosX = lm.PosX;
                    l.PosY = lm.PosY;
                    l.PosX2 = lm.PosX2;
                    l.PosY2 = lm.PosY2;
                    l.Ativo = true;
                    // Keep the chain joined at the corner that moved.
                    if (!lm.PosicaoTop) {
                        if (indiceValido(l.Sequencia, links.size())) {
                            TDadoLink& seguinte = links[static_cast<std::size_t>(l.Sequencia)];
                            seguinte.PosX = l.PosX2;
                            seguinte.PosY = l.PosY2;
                        }
                    } else {
                        for (TDadoLink& anterior : links)
                            if (anterior.Sequencia == s) {
                                anterior.PosX2 = l.PosX;
                                anterior.PosY2 = l.PosY;
                            }
                    }
                }
                lm.Ativo = false;
                FnMarcaModificado();
            }

            TDadoObjeto& om = e.ObjetoMovel;
            if (!om.Ativo) {
                for (std::size_t i = 0; i < objetos.size(); ++i) {
                    TDadoObjeto& o = objetos[i];
                    if (!o.Ativo || o.Pagina != atual || o.PosX != gx || o.PosY != gy) continue;
                    om = o;
                    om.Sequencia = static_cast<std::int16_t>(i);
                    o.Ativo = false;
                    objetoErguido_ = true;
                    FnMarcaModificado();
                    break;
                }
            } else {
                const int k = om.Sequencia;
                om.Ativo = false;
                objetoErguido_ = false;
                if (indiceValido(k, objetos.size())) {
                    TDadoObjeto& o = objetos[static_cast<std::size_t>(k)];
                    o.PosX = gx;
                    o.PosY = gy;
                    o.Ativo = true;
                    e.ObjetoEdicao = o;
                    e.ObjetoEdicao.Sequencia = static_cast<std::int16_t>(k);
                    e.ObjetoEdicao.Ativo = true;
                }
                FnMarcaModificado();
            }
        } else {
            TDadoObjeto novo = e.ObjetoMovel;
            novo.ID = 0;
            novo.Ativo = true;
            novo.Pagina = atual;
            novo.PosX = gx;
            novo.PosY = gy;
            novo.Tamanho = e.iSymbolSize;
            novo.FillColor = FnCorPreenchimento();
            novo.LineColor = FnCorLinha();
            novo.FontColor = FontDialog1.Cor;
            novo.FontStyles = FontDialog1.Estilos;
            const TDateTime momento = FnNow();
            novo.DataInicio = momento;
            novo.DataFim = momento;
            objetos.push_back(novo);
            AcPointer->setChecked(true);
            e.ObjetoMovel.Ativo = false;
            FnMarcaModificado();
            e.ObjetoEdicao = novo;
            e.ObjetoEdicao.Sequencia = static_cast<std::int16_t>(objetos.size() - 1);
            e.ObjetoEdicao.Ativo = true;
            FnEscrevePagina(true, true);
            FnEditorObjeto();
            return;
        }
    }
    FnEscrevePagina(true, true);
}

void TFormDiagrama::evPaintBoxMouseMove(Qt::KeyboardModifiers, int X, int Y) {
    if (!FnPaginaValida()) return;
    const auto atual = static_cast<std::int16_t>(FnPaginaAtual());
    if (Estado.LinkMovel.Ativo) {
        TDadoLink& lm = Estado.LinkMovel;
        lm.Pagina = atual;
        std::int16_t qx, qy;
        FnPontoQuarto(X, Y, qx, qy);
        moveExtremo(lm, qx, qy);
        FnEscrevePagina(false, true);
    }
    if (Estado.ObjetoMovel.Ativo) {
        TDadoObjeto& om = Estado.ObjetoMovel;
        om.Pagina = atual;
        FnPontoGrade(X, Y, om.PosX, om.PosY);
        FnEscrevePagina(false, true);
    }
}

void TFormDiagrama::evPaintBoxDblClick() {
    AcPointer->setChecked(true);
    if (Estado.ObjetoEdicao.Ativo) FnEditorObjeto();
}

bool TFormDiagrama::evFormKeyDown(int Key, Qt::KeyboardModifiers) {
    auto& links = Projeto.DadoLink;
    TDadoLink& lm = Estado.LinkMovel;
    const auto n = static_cast<int>(links.size());
    // A chain is being drawn when its newest segment and the rubber band both
    // hold the index the next segment would take.
    const auto desenhandoCadeia = [&] {
        return !links.empty() && lm.Sequencia == n && links.back().Sequencia == n;
    };
    const auto terminaCadeia = [&] {
        links.back().Sequencia = -1;
        links.back().Objeto = lm.Objeto;
    };

    switch (Key) {
    case Qt::Key_PageUp:
        evZoomClick(2);
        return true;
    case Qt::Key_PageDown:
        evZoomClick(3);
        return true;
    case Qt::Key_Escape:
        if (lm.Ativo) {
            if (desenhandoCadeia()) terminaCadeia();
            else if (indiceValido(lm.Sequencia, links.size()))
                links[static_cast<std::size_t>(lm.Sequencia)].Ativo = true;
            lm.PosicaoTop = true;
        }
        if (objetoErguido_ && Estado.ObjetoMovel.Ativo &&
            indiceValido(Estado.ObjetoMovel.Sequencia, Projeto.DadoObjeto.size()))
            Projeto.DadoObjeto[static_cast<std::size_t>(Estado.ObjetoMovel.Sequencia)].Ativo = true;
        break;
    case Qt::Key_Delete:
        if (lm.Ativo) {
            if (desenhandoCadeia()) {
                terminaCadeia();
            } else if (indiceValido(lm.Sequencia, links.size())) {
                const int s = lm.Sequencia;
                TDadoLink& l = links[static_cast<std::size_t>(s)];
                l.Ativo = false;
                if (s > 0 && links[static_cast<std::size_t>(s - 1)].Sequencia == s) {
                    // Bridge the chain over the removed segment.
                    TDadoLink& anterior = links[static_cast<std::size_t>(s - 1)];
                    anterior.Sequencia = l.Sequencia;
                    const int proximo = anterior.Sequencia;
                    if (proximo > 0 && proximo < n) {
                        links[static_cast<std::size_t>(proximo)].PosX = anterior.PosX2;
                        links[static_cast<std::size_t>(proximo)].PosY = anterior.PosY2;
                    }
                }
            }
            lm.PosicaoTop = true;
            lm.Ativo = false;
        }
        break;
    default:
        return false;
    }
    Estado.ObjetoMovel.Ativo = false;
    objetoErguido_ = false;
    lm.Ativo = false;
    Estado.Selecao.Ativo = false;
    AcPointer->setChecked(true);
    FnEscrevePagina(true, false);
    return true;
}

}  // namespace korvanta
