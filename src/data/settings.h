// Program settings and folders.
//
// Settings live in $XDG_CONFIG_HOME/korvanta/korvanta.conf (INI); each has its
// default compiled in, so no file is needed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace korvanta::settings {

// Value of a setting such as "Cipher/CryptArquivo", or the default when unset.
std::string value(const char* key, const std::string& fallback);
// Stores a setting (used by tests and by the settings pages).
void setValue(const char* key, const std::string& v);

// Project files opened or saved lately, newest first (setting
// "Recent/Projects"); at most `MaxRecentProjects` are kept.
constexpr std::size_t MaxRecentProjects = 8;
std::vector<std::string> recentProjects();
void setRecentProjects(const std::vector<std::string>& files);
// `files` with `file` moved, or added, to the front; the oldest beyond the
// limit drop off.
std::vector<std::string> withRecent(std::vector<std::string> files, const std::string& file);

// Pass phrases of the field cipher.
std::string cryptArquivo();   // project files
std::string chaveCript();     // configuration and remote databases
std::string criptoIdioma();   // language table

// The remote feedback server. Host, database, user and password are kept
// enciphered, each under its own one-character key (Remote/HostKey, ...);
// all four are empty until an operator sets them, so no server is reached.
struct Remoto {
    std::string host, database, user, password;  // enciphered
    unsigned port = 3306;
    // Certificate authority that signed the server's certificate (PEM); empty
    // uses the system's trusted authorities.
    std::string caFile;
    // TLS with a verified server certificate is always required for a host
    // other than loopback; this asks for it on loopback too.
    bool tlsLoopback = false;
};
Remoto remoto();
// Whether a connection to `host` must use TLS with the certificate verified.
bool exigeTLS(const std::string& host, bool tlsLoopback);

// Folder of the configuration databases, ending with '/': the machine branch
// (global) or the user branch. The program's own parent folder is created when
// missing; the branch itself is left to the caller.
std::string configFolder(bool global);
// Minutes between two recovery copies of a project with unsaved changes: the
// setting "Recovery/Interval" (default 2; fractions allowed); 0 or less, or a
// value that is no number, turns the copies off.
double recoveryMinutes();
// Folder of the recovery copies, ending with '/': korvanta/recovery/ in
// $XDG_STATE_HOME, else in ~/.local/state. Not created here.
std::string recoveryFolder();

// Folder of the shipped master copies, ending with '/': the setting
// "Folders/Data", else share/korvanta beside the executable's bin folder, else
// the installed data folder.
std::string dataFolder();

}  // namespace korvanta::settings
