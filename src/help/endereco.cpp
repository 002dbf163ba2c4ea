#include "endereco.h"

#include <QDesktopServices>
#include <QUrl>

namespace korvanta {

QUrl FnEnderecoWeb(const QString& Endereco) {
    const QUrl url(Endereco.trimmed(), QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || (esquema != QLatin1String("http") && esquema != QLatin1String("https")) ||
        url.host().isEmpty())
        return {};
    return url;
}

bool FnAbreEndereco(const QString& Endereco) {
    const QUrl url = FnEnderecoWeb(Endereco);
    if (!url.isValid()) return false;
    // What the browser makes of it is not ours to judge; whether one could be
    // started at all is.
    return QDesktopServices::openUrl(url);
}

}  // namespace korvanta
