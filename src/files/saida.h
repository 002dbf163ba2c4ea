// Output files: every picture, drawing and copy the program writes takes its
// name only once each of its bytes reached the disk, and a name that is a
// symbolic link is written through, so the link and the folders it joins
// stay as the user arranged them.
#pragma once

class QSaveFile;
class QString;

namespace korvanta {

// The file an output named `caminho` is written to: the file a symbolic link
// names, followed through links to links (as QSaveFile follows them), or
// `caminho` itself. A link whose target is missing gives that target.
QString FnDestinoSaida(const QString& caminho);

// Commits `arquivo` when every byte given to it reached the file: what was
// still buffered is written and synced first, and any write error on the way
// cancels the file, leaving the old one under the name as it was, and
// gives the system's reason in `motivo`.
bool FnConfirmaSaida(QSaveFile& arquivo, QString* motivo = nullptr);

}  // namespace korvanta
