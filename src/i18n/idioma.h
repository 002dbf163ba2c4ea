// Text retrieval by English key. Every visible text of the program goes
// through FnReadLanguage, so a translation changes every form at once.
//
// The texts live in the table Idioma of the global configuration database:
// one row per key, one column per language display name, keys and texts
// enciphered under the language pass phrase. Every retrieval reads the table;
// a switch of language needs no reload.
#pragma once

#include <QChar>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QDate;
class QMenu;
class QTime;
class QWidget;

namespace korvanta {

class TBancoDados;
class TFormIdioma;

// One language of the Language menu (the shipped languages table, in menu order).
struct TIdiomaInfo {
    QString Nome;       // display name: menu caption and column name, never translated
    QString Acao;       // name of its action
    int Imagem = 0;     // index in the flag image list
    QString Codigo;     // translation file code
    QString Bandeira;   // flag image
    QString Locale;     // the locale its number and date formats come from
    bool DireitaEsquerda = false;
    QString NomeUsual;  // the name the language has for itself: the menu item's tip
};
const std::vector<TIdiomaInfo>& FnIdiomas();
// The language of that display name, or null when it is none of them.
const TIdiomaInfo* FnIdiomaPorNome(const QString& Nome);

// Number, currency, time and date formats of the current language (table
// Idioma_utils). An empty or unreadable value leaves the previous one.
struct TFormatoIdioma {
    QChar ThousandSeparator = QLatin1Char(',');
    QChar DecimalSeparator = QLatin1Char('.');
    std::uint8_t CurrencyDecimals = 2;
    QString CurrencyString = QStringLiteral("$");
    QChar TimeSeparator = QLatin1Char(':');
    QString ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, d MMMM yyyy");
};

// The current language's display name; empty until a language was ever chosen.
extern QString sIdioma;
// The language and selections databases, owned by the start-up.
extern TBancoDados* bdIdioma;
extern TBancoDados* bdSelecoes;
extern TFormIdioma* FormIdioma;

// Starts the language state on the two open configuration databases: creates
// the language form and reads the stored language.
void FnCreateLanguage(TBancoDados* BancoDadosIdioma, TBancoDados* BancoDadosSelecoes);
// Ends it: the language form goes, retrieval falls back to the keys.
void FnDestroyLanguage();

// The text of `Controle` in the current language; else its English text; else
// the key itself. A key the table does not hold is added to it (tried once per run).
QString FnReadLanguage(const QString& Controle);
// The same, wrapped greedily at single spaces into lines of at most `Largura`
// characters (or the longest word, when that is longer), joined by CR LF.
// `Largura` 0 never wraps.
QString FnReadLanguage(const QString& Controle, std::int16_t Largura);
// The word wrap on its own, for a text already retrieved.
QString FnQuebraLinhas(const QString& texto, std::int16_t Largura);

// `Entrada` without double quotes, back-quotes and vertical bars; tells the
// user when it removed any, in a message box over `Pai`'s window.
QString FnInputValidade(const QString& Entrada, QWidget* Pai = nullptr);

// Font size for `Texto`: the standard size scaled down when the text holds
// more than `LetrasPadrao` characters.
std::int32_t FnAdjustFontSize(std::int32_t TamanhoPadrao, std::int32_t LetrasPadrao, const QString& Texto);

// Fills the Language menu with the 35 languages and the mistranslation report,
// keeps `IntAjustaIdioma` as the routine that refreshes every form after a
// switch, and applies the stored language.
void FnCreateMenuLanguage(QMenu* MenuIdioma, std::function<void()> IntAjustaIdioma);

// Formats of the current language, and the conversions for display that use them.
const TFormatoIdioma& FnFormatoIdioma();
// Reads the formats of `sIdioma` from Idioma_utils over the current ones.
void FnAplicaFormatos();
QString FnFormataNumero(double Valor, int Casas);
QString FnFormataMoeda(double Valor);
QString FnFormataData(const QDate& Data, bool Longa);
QString FnFormataHora(const QTime& Hora);

// Called with every key asked for, when set (the tests see which keys the forms use).
void FnObservaChaves(std::function<void(const QString&)> Observador);

}  // namespace korvanta
