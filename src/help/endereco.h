// Opening web addresses in the user's browser. Addresses come from settings,
// the configuration and the remote database, so only http and https
// addresses with a host are opened; anything else is ignored.
#pragma once

#include <QString>

class QUrl;

namespace korvanta {

// The address as a web URL, or an invalid URL when it is not one.
QUrl FnEnderecoWeb(const QString& Endereco);
// Opens the address when it is a web address; false when it was ignored or
// no browser could be started for it.
bool FnAbreEndereco(const QString& Endereco);

}  // namespace korvanta
