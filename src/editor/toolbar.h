// Small routines that append controls to a toolbar. A toolbar's button size
// comes from its "larguraBotao" and "alturaBotao" properties (55 × 55 when unset).
#pragma once

class QAction;
class QLabel;
class QObject;
class QToolBar;

namespace korvanta {

class TColorButton;
class TSpinButton;

void FnAddButtonToolbar(QToolBar* Toolbar, QAction* ActionIn);
// Fits the buttons of a bar that shows captions under the images to their captions.
void FnAjustaLarguraBotoes(QToolBar* Toolbar);
void FnAddSeparatorsToolbar(QToolBar* Toolbar);
TSpinButton* FnAddSpinnerStarToolbar(QToolBar* Toolbar);
TSpinButton* FnAddSpinnerPlainStarToolbar(QToolBar* Toolbar);
TSpinButton* FnAddSpinnerVerticalToolbar(QToolBar* Toolbar);
TColorButton* FnAddColorButtonToolbar(QToolBar* Toolbar);
QLabel* FnAddStaticTextToolbar(QToolBar* Toolbar);

}  // namespace korvanta
