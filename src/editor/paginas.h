// Helpers shared by the settings pages and the object editor: record dates
// on calendars, and labelled edits placed at fixed positions.
#pragma once

#include "model.h"

#include <QDate>

class QLabel;
class QLineEdit;
class QWidget;

namespace korvanta {

// The calendar day of a record date-time (days since 1899-12-30).
QDate FnDataDoDia(TDateTime valor);
// `valor` moved to the day `dia`, keeping its time of day; unchanged when it
// already lies on that day.
TDateTime FnMudaDia(TDateTime valor, const QDate& dia);

// A line edit with its caption label above it, as the labelled edits of the
// settings pages are laid out: edit at (x, y), `largura` wide.
QLineEdit* FnCriaEdicaoRotulada(QWidget* pagina, const char* nome, int x, int y, int largura);
// The caption label of a labelled edit.
QLabel* FnRotuloDe(QLineEdit* edicao);

}  // namespace korvanta
