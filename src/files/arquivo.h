// The project file: one SQLite database per project, a plain version table and
// one table per record array, whose names and texts are enciphered.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace korvanta {

class TBancoDados;
struct TProjeto;

// Creates the record tables of a new file (the version table already exists).
bool FnCreateFile(TBancoDados& BDCriaArquivo);

// Writes every array into the file in one transaction: rows of new records are
// added and their ids set, rows of deleted records and rows that no record
// holds are removed (the ids of deleted records are cleared), every active
// record is rewritten. On failure nothing of it reaches
// the file and the records keep the ids they had.
bool FnSaveFile(TBancoDados& BDSalvaArquivo, TProjeto& projeto);

// How reading a project file went.
enum class TLeitura {
    Lido,
    NaoEncontrado,  // no such file
    Pasta,          // a folder
    NaoRegular,     // a pipe, a device or a socket
    Ilegivel,       // cannot be opened for reading
    Vazio,          // an empty file
    NaoEProjeto,    // another kind of file, or a database that holds no project
    Danificado,     // a project this program did not write as it stands, or a broken database
    Ocupado,        // another program is writing it
};

struct TResultadoLeitura {
    TLeitura estado = TLeitura::Lido;
    // For a damaged file, the first thing found that this program never
    // writes ("DadoObjeto.Tamanho = 32767 (id 3)").
    std::string detalhe;
    explicit operator bool() const { return estado == TLeitura::Lido; }
};

// Replaces the arrays by the file's contents, rows in id order. Missing tables
// and columns read as neutral values. Fails when the file holds no usable
// project (no document, or no row for its current page), when another
// program holds it past a short wait, and when it holds what this program
// never writes: views or triggers, row ids outside 1 … 2³¹−1, numbers that do
// not fit their fields, texts or sizes beyond the bounds in limites.h. Such a
// file is refused rather than read in part, since a save of it would lose the
// rest. The arrays then hold whatever could be read. Pages beyond the
// document's page count are not read. Grid steps are brought into `LimiteGrade`.
TResultadoLeitura FnLeProjeto(TBancoDados& BDLeArquivo, TProjeto& projeto);
// The same, true when the project was read.
bool FnReadFile(TBancoDados& BDLeArquivo, TProjeto& projeto);

// Opens and reads the project file `caminho`: a regular file that starts as
// an SQLite database does. On success `bd`, when given, holds its database.
TResultadoLeitura FnAbreProjeto(const std::string& caminho, TProjeto& projeto,
                                std::unique_ptr<TBancoDados>* bd = nullptr);

// Opens an existing project file for reading and later saves.
std::unique_ptr<TBancoDados> FnAbreArquivo(const std::string& caminho);

// Writes the project as a new file at `caminho`: the file is built beside it
// under a temporary name and moved over any existing file only once complete,
// so a failure leaves the old file as it was. Returns the database of the new
// file, or null on failure (the project's ids are then unchanged). `completa`,
// when given, adds to the new file before it takes the name; its failure fails
// the whole write.
std::unique_ptr<TBancoDados> FnSalvaComo(TProjeto& projeto, const std::string& caminho,
                                         const std::function<bool(TBancoDados&)>& completa = {});

}  // namespace korvanta
