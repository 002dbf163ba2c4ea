// Stands in for the user's browser: records every address the program asks
// to open, for the schemes a browser or file manager would take.
#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace korvanta {

class Navegador : public QObject {
    Q_OBJECT
public:
    Navegador() {
        for (const char* esquema : {"http", "https", "file", "ftp", "javascript", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(esquema), this, "abre");
    }
    ~Navegador() override {
        for (const char* esquema : {"http", "https", "file", "ftp", "javascript", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(esquema));
    }
    QStringList abertos;

public slots:
    void abre(const QUrl& url) { abertos << url.toString(); }
};

}  // namespace korvanta
