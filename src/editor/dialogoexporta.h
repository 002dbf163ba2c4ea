// File > Export…: format, file, pages (current, all, a range, or the
// selection), resolution of bitmaps with the size in pixels it gives,
// transparent background; the settings of the last export come back.
#pragma once

#include "exporta.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace korvanta {

struct TProjeto;

class TDialogoExporta : public QDialog {
public:
    // `objetos` and `links`: the selection on the current page (the
    // "selection only" choice is offered when it holds something);
    // `nomeSugerido`: the file offered when no export was made before.
    TDialogoExporta(const TProjeto& projeto, int paginaAtual, std::vector<std::uint32_t> objetos,
                    std::vector<std::uint32_t> links, const QString& nomeSugerido, QWidget* pai = nullptr);

    // What the dialog asks for as it stands.
    TPedidoExporta pedido() const;
    QString caminho() const;

    QComboBox* cbFormato = nullptr;
    QLineEdit* edArquivo = nullptr;
    QPushButton* btProcura = nullptr;
    QRadioButton* rbAtual = nullptr;
    QRadioButton* rbTodas = nullptr;
    QRadioButton* rbIntervalo = nullptr;
    QRadioButton* rbSelecao = nullptr;
    QLineEdit* edIntervalo = nullptr;
    QSpinBox* spDpi = nullptr;
    QLabel* lbPixels = nullptr;
    QCheckBox* ckTransparente = nullptr;
    QLabel* lbArquivos = nullptr;
    QDialogButtonBox* botoes = nullptr;

    void accept() override;

private:
    void atualiza();
    void procura();
    void lembra() const;

    const TProjeto& projeto_;
    int paginaAtual_;
    std::vector<std::uint32_t> objetos_, links_;
};

}  // namespace korvanta
