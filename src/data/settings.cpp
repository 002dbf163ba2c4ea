/*
 * Reads and writes the program's INI settings and derives folders, connection options and TLS
 * rules from them. Reads of single settings go through `value`, which builds a QSettings for each
 * call, so nothing is cached here and a caller sees what was last stored. Writes go through
 * `syncPrivately`, which also narrows the file's mode. The folder functions return paths ending in
 * '/', so a caller can append a file name directly.
 */
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>

#ifndef KORVANTA_INSTALL_DATADIR
#define KORVANTA_INSTALL_DATADIR "/usr/local/share/korvanta"
#endif

namespace korvanta::settings {

namespace {

// The generic location carries no application name, so the path does not depend on what
// QCoreApplication was told.
QString configFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/korvanta/korvanta.conf");
}

// Writes `s` out for its user alone: the file holds the remote password,
// enciphered but under a key anyone can read. Never through a link.
void syncPrivately(QSettings& s) {
    // The file must be written out first: on a first save there would be no mode to correct yet.
    s.sync();
    const QByteArray path = QFile::encodeName(s.fileName());
    struct stat st {};
    // `lstat` describes a link itself, so a link fails the regular-file test and `chmod`, which
    // follows links, is not called. A mode of 0644 has 044 in common with 077 and becomes 0600.
    if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
        ::chmod(path.constData(), st.st_mode & 0700);
}

std::string withSlash(QString path) {
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path.toStdString();
}

}  // namespace

std::string value(const char* key, const std::string& fallback) {
    QSettings s(configFile(), QSettings::IniFormat);
    const QVariant v = s.value(QString::fromUtf8(key));
    // Only a missing key gives the fallback; a key stored with an empty value returns the empty
    // string.
    if (!v.isValid()) return fallback;
    return v.toString().toStdString();
}

void setValue(const char* key, const std::string& v) {
    QSettings s(configFile(), QSettings::IniFormat);
    s.setValue(QString::fromUtf8(key), QString::fromStdString(v));
    syncPrivately(s);
}

std::vector<std::string> recentProjects() {
    QSettings s(configFile(), QSettings::IniFormat);
    std::vector<std::string> files;
    // Empty entries are skipped without using up one of the places.
    for (const QString& f : s.value(QStringLiteral("Recent/Projects")).toStringList())
        if (!f.isEmpty() && files.size() < MaxRecentProjects) files.push_back(f.toStdString());
    return files;
}

void setRecentProjects(const std::vector<std::string>& files) {
    QStringList lista;
    for (const std::string& f : files)
        if (lista.size() < static_cast<qsizetype>(MaxRecentProjects)) lista << QString::fromStdString(f);
    QSettings s(configFile(), QSettings::IniFormat);
    s.setValue(QStringLiteral("Recent/Projects"), lista);
    syncPrivately(s);
}

std::vector<std::string> withRecent(std::vector<std::string> files, const std::string& file) {
    // Erasing before inserting keeps a name from appearing twice: {a, b, c} with c becomes {c, a,
    // b}.
    std::erase(files, file);
    files.insert(files.begin(), file);
    if (files.size() > MaxRecentProjects) files.resize(MaxRecentProjects);
    return files;
}

std::string cryptArquivo() { return value("Cipher/CryptArquivo", "kqpd8=!"); }
std::string chaveCript() { return value("Cipher/ChaveCript", "bemx4@walu"); }
std::string criptoIdioma() { return value("Cipher/CriptoIdioma", "hgQ9z*"); }

Remoto remoto() {
    Remoto r;
    r.host = value("Remote/Host", "");
    r.database = value("Remote/Database", "");
    r.user = value("Remote/User", "");
    r.password = value("Remote/Password", "");
    bool ok = false;
    const int port = QString::fromStdString(value("Remote/Port", "3306")).toInt(&ok);
    // Text that is no number, or a port outside 1 to 65535 such as 70000, leaves the struct's
    // default 3306.
    if (ok && port > 0 && port < 65536) r.port = static_cast<unsigned>(port);
    r.caFile = value("Remote/CAFile", "");
    // Case and outer blanks are ignored; a word other than the three below leaves the flag false.
    const QString loop = QString::fromStdString(value("Remote/RequireTLS", "false")).trimmed().toLower();
    r.tlsLoopback = loop == QLatin1String("true") || loop == QLatin1String("1") || loop == QLatin1String("yes");
    return r;
}

bool exigeTLS(const std::string& host, bool tlsLoopback) {
    if (tlsLoopback) return true;
    const std::string h = QString::fromStdString(host).trimmed().toLower().toStdString();
    if (h == "localhost") return false;
    // Anything that is not a loopback address, other names included, goes over the network.
    unsigned char a[16];
    if (inet_pton(AF_INET, h.c_str(), a) == 1) return a[0] != 127;
    if (inet_pton(AF_INET6, h.c_str(), a) == 1) {
        static const unsigned char um[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        return std::memcmp(a, um, sizeof a) != 0;
    }
    return true;
}

std::string configFolder(bool global) {
    const std::string configured = value(global ? "Folders/Machine" : "Folders/User", "");
    // A configured folder is returned before `mkpath`, so it is not created here.
    if (!configured.empty()) return withSlash(QString::fromStdString(configured));
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/korvanta");
    QDir().mkpath(base);
    return withSlash(base + (global ? QStringLiteral("/machine") : QStringLiteral("/user")));
}

double recoveryMinutes() {
    bool ok = false;
    const double minutos = QString::fromStdString(value("Recovery/Interval", "2")).trimmed().toDouble(&ok);
    return ok && std::isfinite(minutos) && minutos > 0 ? minutos : 0;
}

std::string recoveryFolder() {
    // Only an absolute path counts; a relative one is ignored as if unset.
    QString base = QString::fromLocal8Bit(qgetenv("XDG_STATE_HOME"));
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.local/state");
    return withSlash(base + QStringLiteral("/korvanta/recovery"));
}

std::string dataFolder() {
    const std::string configured = value("Folders/Data", "");
    if (!configured.empty()) return withSlash(QString::fromStdString(configured));
    char exe[PATH_MAX];
    // `readlink` adds no terminator, so one byte is held back for the one written below.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = '\0';
        const QString beside =
            QFileInfo(QString::fromLocal8Bit(exe)).absolutePath() + QStringLiteral("/../share/korvanta");
        // For an executable in /opt/k/bin this gives /opt/k/share/korvanta/, with the ".."
        // resolved.
        if (QFileInfo(beside).isDir()) return withSlash(QDir::cleanPath(beside));
    }
    return withSlash(QStringLiteral(KORVANTA_INSTALL_DATADIR));
}

}  // namespace korvanta::settings
