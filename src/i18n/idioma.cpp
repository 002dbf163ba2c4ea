#include "idioma.h"

#include "formatos.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMessageBox>
#include <QStringList>

namespace korvanta {

namespace {

int contaCaracteres(const QString& s) { return FnStringCount(s.toStdString()); }

std::function<void()>& callbackIdioma() {
    static std::function<void()> callback;
    return callback;
}

}  // namespace

QString FnReadLanguage(const QString& Controle) {
    // Until the language database is open, a key is its own English text.
    return Controle;
}

QString FnQuebraLinhas(const QString& texto, std::int16_t Largura) {
    if (Largura == 0 || contaCaracteres(texto) <= Largura) return texto;
    const QStringList palavras = texto.split(QLatin1Char(' '));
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
    if (!linha.isEmpty()) fechaLinha();
    return resultado;
}

QString FnReadLanguage(const QString& Controle, std::int16_t Largura) {
    return FnQuebraLinhas(FnReadLanguage(Controle), Largura);
}

QString FnInputValidade(const QString& Entrada) {
    static const QString proibidos = QStringLiteral("\"`|");
    bool tem = false;
    for (QChar c : proibidos) tem = tem || Entrada.contains(c);
    if (!tem) return Entrada;
    QMessageBox::information(nullptr, QString(),
                             QLatin1Char('[') + Entrada + QStringLiteral("] ") +
                                 FnReadLanguage(QStringLiteral("TextContainsUnacceptableCharacters")) +
                                 QStringLiteral(". ") +
                                 FnReadLanguage(QStringLiteral("TheyWillBeDeleted")));
    QString limpo = Entrada;
    for (QChar c : proibidos) limpo.remove(c);
    return limpo;
}

std::int32_t FnAdjustFontSize(std::int32_t TamanhoPadrao, std::int32_t LetrasPadrao,
                              const QString& Texto) {
    const int n = contaCaracteres(Texto);
    if (n == 0) return TamanhoPadrao;
    return std::min(TamanhoPadrao * LetrasPadrao / n, TamanhoPadrao);
}

void FnCreateMenuLanguage(QMenu* MenuIdioma, std::function<void()> IntAjustaIdioma) {
    callbackIdioma() = std::move(IntAjustaIdioma);
    // English is the only language until the language database is installed.
    auto* grupo = new QActionGroup(MenuIdioma);
    auto* ingles = new QAction(QStringLiteral("English"), grupo);
    ingles->setCheckable(true);
    ingles->setChecked(true);
    MenuIdioma->addAction(ingles);
    QObject::connect(ingles, &QAction::triggered, MenuIdioma, [] {
        if (callbackIdioma()) callbackIdioma()();
    });
}

}  // namespace korvanta
