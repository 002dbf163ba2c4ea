// Operator's tool: prints the [Remote] settings that point an installation at
// a feedback server, with host, database, user and password enciphered each
// under its own key, as the program reads them. The password is read from
// standard input so that it never shows in a process list or shell history.
//
//   korvanta-remote-settings HOST DATABASE USER [PORT [CA-FILE]] < password-file >> korvanta.conf
#include "formatos.h"
#include "settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <iostream>
#include <string>

using namespace korvanta;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr, "usage: %s HOST DATABASE USER [PORT [CA-FILE]] < password\n", argv[0]);
        return 2;
    }
    std::string senha;
    std::getline(std::cin, senha);
    if (!senha.empty() && senha.back() == '\r') senha.pop_back();

    // QSettings writes the values with the escaping it reads back.
    QTemporaryDir pasta;
    if (!pasta.isValid()) return 1;
    const QString arquivo = pasta.filePath(QStringLiteral("remote.conf"));
    {
        QSettings s(arquivo, QSettings::IniFormat);
        auto cifra = [&](const char* chave, const char* chaveCifra, const char* padrao, const std::string& valor) {
            s.setValue(QString::fromLatin1(chave),
                       QString::fromStdString(FnCriptografia(valor, settings::value(chaveCifra, padrao))));
        };
        cifra("Remote/Host", "Remote/HostKey", "h", argv[1]);
        cifra("Remote/Database", "Remote/DatabaseKey", "d", argv[2]);
        cifra("Remote/User", "Remote/UserKey", "u", argv[3]);
        cifra("Remote/Password", "Remote/PasswordKey", "p", senha);
        if (argc > 4) s.setValue(QStringLiteral("Remote/Port"), QString::fromLocal8Bit(argv[4]));
        if (argc > 5) s.setValue(QStringLiteral("Remote/CAFile"), QString::fromLocal8Bit(argv[5]));
        s.sync();
        if (s.status() != QSettings::NoError) return 1;
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return 1;
    std::fwrite(f.readAll().constData(), 1, static_cast<std::size_t>(f.size()), stdout);
    return 0;
}
