// Text retrieval by English key. Every visible text of the program goes
// through FnReadLanguage, so a translation changes every form at once.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QMenu;

namespace korvanta {

// The text of `Controle` in the current language; the key itself when no
// translation is known.
QString FnReadLanguage(const QString& Controle);
// The same, wrapped greedily at single spaces into lines of at most `Largura`
// characters (or the longest word, when that is longer), joined by CR LF.
// `Largura` 0 never wraps.
QString FnReadLanguage(const QString& Controle, std::int16_t Largura);
// The word wrap on its own, for a text already retrieved.
QString FnQuebraLinhas(const QString& texto, std::int16_t Largura);

// `Entrada` without double quotes, back-quotes and vertical bars; tells the
// user when it removed any.
QString FnInputValidade(const QString& Entrada);

// Font size for `Texto`: the standard size scaled down when the text holds
// more than `LetrasPadrao` characters.
std::int32_t FnAdjustFontSize(std::int32_t TamanhoPadrao, std::int32_t LetrasPadrao,
                              const QString& Texto);

// Fills the Language menu and keeps `IntAjustaIdioma` as the routine that
// refreshes every caption after the language changes.
void FnCreateMenuLanguage(QMenu* MenuIdioma, std::function<void()> IntAjustaIdioma);

}  // namespace korvanta
