/*
 * Turns a key into visible text: the key is enciphered, its row read from the language database,
 * and the first cell that holds something deciphered. One EstadoIdioma and the globals below carry
 * the shared state; FnCreateLanguage sets it up and FnDestroyLanguage clears it, and while
 * bdIdioma is null a lookup just returns its key. FnAplicaFormatos loads the separators and
 * patterns of the current language into the same state, from which the number, money, date and
 * time functions read them.
 */
#include "idioma.h"

#include "bancodados.h"
#include "formatos.h"
#include "formidioma.h"
#include "settings.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QStringList>
#include <QTime>

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace korvanta {

QString sIdioma;
TBancoDados* bdIdioma = nullptr;
TBancoDados* bdSelecoes = nullptr;
TFormIdioma* FormIdioma = nullptr;

namespace {

int contaCaracteres(const QString& s) { return FnStringCount(s.toStdString()); }

// What the retrieval keeps between calls: the cipher results (the cipher is
// deterministic, so a text always has the same cipher text; the database is
// still read on every call), the keys whose insert was already tried, and the
// statement for the current language.
struct EstadoIdioma {
    std::string criptoIdioma;
    std::unordered_map<std::string, std::string> cifras;
    std::unordered_map<std::string, std::string> claros;
    std::unordered_set<std::string> tentadas;
    QString idiomaDoComando;
    std::string comando;
    std::function<void(const QString&)> observador;
    TFormatoIdioma formato;
};

EstadoIdioma& estado() {
    static EstadoIdioma e;
    return e;
}

// Returns the stored result, or calculates and keeps it. A full map is dropped whole, which costs
// only recalculation, but ends every reference into it; FnReadLanguage can hold K while it fills
// claros because they are separate maps.
template <typename F>
const std::string& memo(std::unordered_map<std::string, std::string>& m, const std::string& chave, F calcula) {
    if (auto it = m.find(chave); it != m.end()) return it->second;
    if (m.size() >= 8192) m.clear();
    return m.emplace(chave, calcula()).first->second;
}

// The column of the current language: only one of the display names is ever
// put into a statement.
QString colunaIdioma() { return FnIdiomaPorNome(sIdioma) ? sIdioma : QString(); }

const std::string& comandoLeitura() {
    EstadoIdioma& e = estado();
    const QString coluna = colunaIdioma();
    // The empty test is needed too: before any language is chosen, coluna and idiomaDoComando are
    // both empty and would match. It also forces a new statement after FnDestroyLanguage.
    if (e.comando.empty() || e.idiomaDoComando != coluna) {
        const std::string nome = coluna.isEmpty() ? std::string("English") : coluna.toStdString();
        e.comando = "SELECT " + bdIdioma->FnNome(nome, false) +
                    ",`English` FROM `Idioma` WHERE `Controle`=? LIMIT 1";
        e.idiomaDoComando = coluna;
    }
    return e.comando;
}

std::vector<TIdiomaInfo> leIdiomas() {
    std::vector<TIdiomaInfo> idiomas;
    QFile f(QStringLiteral(":/korvanta/languages.tsv"));
    if (!f.open(QIODevice::ReadOnly)) return idiomas;
    QStringList cabecalho;
    while (!f.atEnd()) {
        const QString linha = QString::fromUtf8(f.readLine()).remove(QLatin1Char('\n'));
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#'))) continue;
        const QStringList campos = linha.split(QLatin1Char('\t'));
        // The first line that is neither blank nor a comment names the columns. Fields are found
        // by these names, so their order is free, and a row that is too short yields empty
        // strings.
        if (cabecalho.isEmpty()) {
            cabecalho = campos;
            continue;
        }
        auto campo = [&](const char* nome) {
            const auto i = cabecalho.indexOf(QLatin1String(nome));
            return i >= 0 && i < campos.size() ? campos[i] : QString();
        };
        idiomas.push_back({campo("name"), campo("action"), campo("image").toInt(), campo("code"), campo("flag"),
                           campo("locale"), campo("rtl") == QLatin1String("1"), campo("usual")});
    }
    return idiomas;
}

}  // namespace

// Read once, at the first call, and constant afterwards, so pointers from FnIdiomaPorNome stay
// valid. If the table cannot be opened, the list stays empty for the whole run.
const std::vector<TIdiomaInfo>& FnIdiomas() {
    static const std::vector<TIdiomaInfo> idiomas = leIdiomas();
    return idiomas;
}

const TIdiomaInfo* FnIdiomaPorNome(const QString& Nome) {
    if (Nome.isEmpty()) return nullptr;
    for (const TIdiomaInfo& i : FnIdiomas())
        if (i.Nome == Nome) return &i;
    return nullptr;
}

// Ends any earlier state first, so it can be called again with other databases. While the form is
// built sIdioma is still empty, so a text read then comes from the English column. An unknown
// stored name is kept, but colunaIdioma treats it as none.
void FnCreateLanguage(TBancoDados* BancoDadosIdioma, TBancoDados* BancoDadosSelecoes) {
    FnDestroyLanguage();
    EstadoIdioma& e = estado();
    e.criptoIdioma = settings::criptoIdioma();
    bdIdioma = BancoDadosIdioma;
    bdSelecoes = BancoDadosSelecoes;
    FormIdioma = new TFormIdioma;
    sIdioma = bdSelecoes ? QString::fromStdString(bdSelecoes->FnReadString("Selecoes", "Idioma", 1, 0)) : QString();
}

// The cipher results depend on the pass phrase, and the tried keys on the database, so none of
// them may survive into the next FnCreateLanguage. The observer stays installed.
void FnDestroyLanguage() {
    delete FormIdioma;
    FormIdioma = nullptr;
    bdIdioma = nullptr;
    bdSelecoes = nullptr;
    sIdioma.clear();
    EstadoIdioma& e = estado();
    e.cifras.clear();
    e.claros.clear();
    e.tentadas.clear();
    e.comando.clear();
    e.formato = TFormatoIdioma{};
}

QString FnReadLanguage(const QString& Controle) {
    EstadoIdioma& e = estado();
    if (e.observador) e.observador(Controle);
    // Until the language database is open, a key is its own text.
    if (!bdIdioma) return Controle;
    const std::string chave = Controle.toStdString();
    const std::string& K = memo(e.cifras, chave, [&] { return FnCriptografia(chave, e.criptoIdioma); });
    Linha linha;
    if (!bdIdioma->FnReadRow(comandoLeitura(), {Parametro::Text(K)}, linha)) {
        // A key in use belongs in the table, so translators find it; a
        // read-only installation must not be asked again on every call.
        if (e.tentadas.insert(chave).second)
            bdIdioma->FnExecute("INSERT INTO `Idioma` (`Controle`) VALUES (?)", {Parametro::Text(K)});
        return Controle;
    }
    // Cells come in SELECT order: current language, then English. One that is null, empty or
    // deciphers to nothing is passed over, so a row without either text shows its key.
    for (const Celula& c : linha) {
        if (c.nulo() || c.texto.empty()) continue;
        const std::string& texto = memo(e.claros, c.texto, [&] { return FnDecriptografia(c.texto, e.criptoIdioma); });
        if (!texto.empty()) return QString::fromStdString(texto);
    }
    return Controle;
}

// A text that fits is returned untouched. With "one two three" at 7, "one two" just fits (3 + 1 +
// 3 = 7); "three" would make 13 and starts a new line. Wrapping drops leading spaces.
QString FnQuebraLinhas(const QString& texto, std::int16_t Largura) {
    if (Largura == 0 || contaCaracteres(texto) <= Largura) return texto;
    const QStringList palavras = texto.split(QLatin1Char(' '));
    // Raised to the longest word, so a word always fits on an empty line and none is split.
    int maximo = Largura;
    for (const QString& p : palavras) maximo = std::max(maximo, contaCaracteres(p));

    const QString crlf = QStringLiteral("\r\n");
    QString resultado;
    QString linha;
    auto fechaLinha = [&] {
        if (!resultado.isEmpty()) resultado += crlf;
        resultado += linha;
    };
    for (const QString& p : palavras) {
        const int l = contaCaracteres(linha) + (linha.isEmpty() ? 0 : 1);
        if (l + contaCaracteres(p) > maximo) {
            fechaLinha();
            linha = p;
        } else {
            if (!linha.isEmpty()) linha += QLatin1Char(' ');
            linha += p;
        }
    }
    // The line is empty here when a trailing space did not fit; skipping it avoids a final CR LF.
    if (!linha.isEmpty()) fechaLinha();
    return resultado;
}

QString FnReadLanguage(const QString& Controle, std::int16_t Largura) {
    return FnQuebraLinhas(FnReadLanguage(Controle), Largura);
}

// The message box blocks until it is closed and offers no choice; the shortened text, possibly
// empty, is returned afterwards.
QString FnInputValidade(const QString& Entrada, QWidget* Pai) {
    static const QString proibidos = QStringLiteral("\"`|");
    bool tem = false;
    for (QChar c : proibidos) tem = tem || Entrada.contains(c);
    if (!tem) return Entrada;
    QMessageBox::information(Pai, QString(),
                             QLatin1Char('[') + Entrada + QStringLiteral("] ") +
                                 FnReadLanguage(QStringLiteral("TextContainsUnacceptableCharacters")) +
                                 QStringLiteral(". ") + FnReadLanguage(QStringLiteral("TheyWillBeDeleted")));
    QString limpo = Entrada;
    for (QChar c : proibidos) limpo.remove(c);
    return limpo;
}

// Whole-number division rounds down: size 12 for 20 letters gives 12 * 20 / 30 = 8 for 30
// characters. For 10 it would give 24, so the minimum keeps 12. An empty text would divide by
// zero.
std::int32_t FnAdjustFontSize(std::int32_t TamanhoPadrao, std::int32_t LetrasPadrao, const QString& Texto) {
    const int n = contaCaracteres(Texto);
    if (n == 0) return TamanhoPadrao;
    return std::min(TamanhoPadrao * LetrasPadrao / n, TamanhoPadrao);
}

const TFormatoIdioma& FnFormatoIdioma() { return estado().formato; }

void FnAplicaFormatos() {
    const QString coluna = colunaIdioma();
    if (!bdIdioma || coluna.isEmpty()) return;
    TFormatoIdioma& f = estado().formato;
    auto le = [&](const char* controle) {
        return QString::fromStdString(bdIdioma->FnReadString(
            "Idioma_utils", coluna.toStdString(), std::string("`Controle`='") + controle + "'", 0));
    };
    auto primeiro = [&](const char* controle, QChar& alvo) {
        const QString v = le(controle);
        if (!v.isEmpty()) alvo = v.front();
    };
    auto textoTodo = [&](const char* controle, QString& alvo) {
        const QString v = le(controle);
        if (!v.isEmpty()) alvo = v;
    };
    primeiro("ThousandSeparator", f.ThousandSeparator);
    primeiro("DecimalSeparator", f.DecimalSeparator);
    bool ok = false;
    // An empty or non-numeric value makes ok false, and the range check keeps the cast to eight
    // bits from wrapping; either way the previous count stays.
    const int casas = le("CurrencyDecimals").toInt(&ok);
    if (ok && casas >= 0 && casas <= 255) f.CurrencyDecimals = static_cast<std::uint8_t>(casas);
    textoTodo("CurrencyString", f.CurrencyString);
    primeiro("TimeSeparator", f.TimeSeparator);
    textoTodo("ShortDateFormat", f.ShortDateFormat);
    textoTodo("LongDateFormat", f.LongDateFormat);
}

// Groups the digits of the magnitude and adds the sign last. With the default separators,
// -1234567.891 at 2 places goes from 1234567.89 to 1,234,567.89 to -1,234,567.89. Negative Casas
// counts as 0.
QString FnFormataNumero(double Valor, int Casas) {
    const TFormatoIdioma& f = FnFormatoIdioma();
    const QString texto = QString::number(std::abs(Valor), 'f', std::max(0, Casas));
    const qsizetype ponto = texto.indexOf(QLatin1Char('.'));
    const QString inteira = ponto < 0 ? texto : texto.left(ponto);
    QString saida;
    for (qsizetype i = 0; i < inteira.size(); ++i) {
        if (i > 0 && (inteira.size() - i) % 3 == 0) saida += f.ThousandSeparator;
        saida += inteira[i];
    }
    if (ponto >= 0) saida += f.DecimalSeparator + texto.mid(ponto + 1);
    // True when only zeros and separators are left, so -0.001 at 2 places shows 0.00 without a
    // minus sign.
    const bool zero = saida.count(QLatin1Char('0')) + saida.count(f.ThousandSeparator) +
                          saida.count(f.DecimalSeparator) == saida.size();
    return (Valor < 0 && !zero ? QStringLiteral("-") : QString()) + saida;
}

QString FnFormataMoeda(double Valor) {
    const TFormatoIdioma& f = FnFormatoIdioma();
    return FnFormataNumero(Valor, f.CurrencyDecimals) + QLatin1Char(' ') + f.CurrencyString;
}

// The pattern decides the order of the parts, the locale the names of days and months; an unknown
// language gets British English.
QString FnFormataData(const QDate& Data, bool Longa) {
    const TFormatoIdioma& f = FnFormatoIdioma();
    const TIdiomaInfo* i = FnIdiomaPorNome(sIdioma);
    const QLocale local = i ? QLocale(i->Locale) : QLocale(QLocale::English, QLocale::UnitedKingdom);
    return local.toString(Data, Longa ? f.LongDateFormat : f.ShortDateFormat);
}

QString FnFormataHora(const QTime& Hora) {
    const QChar s = FnFormatoIdioma().TimeSeparator;
    return Hora.toString(QStringLiteral("HH")) + s + Hora.toString(QStringLiteral("mm")) + s +
           Hora.toString(QStringLiteral("ss"));
}

// Replaces any earlier observer; an empty function turns it off. Keys are reported even while
// there is no database.
void FnObservaChaves(std::function<void(const QString&)> Observador) { estado().observador = std::move(Observador); }

void FnCreateMenuLanguage(QMenu* MenuIdioma, std::function<void()> IntAjustaIdioma) {
    if (!FormIdioma) FormIdioma = new TFormIdioma;
    FormIdioma->FnCriaMenu(MenuIdioma, std::move(IntAjustaIdioma));
}

}  // namespace korvanta
