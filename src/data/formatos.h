// Field cipher, SQL value texts and the small text helpers shared by every
// part of the program that touches a database.
//
// Strings are byte strings holding UTF-8; lengths and positions count bytes.
#pragma once

#include <cstdint>
#include <string>

namespace korvanta {

// Deterministic, reversible cipher: AES-256 (key = SHA-256 of the pass phrase)
// in CFB-8 mode whose register starts at AES(key, zero block) for every value;
// the result is Base64 text of exactly as many bytes as the input.
std::string FnCriptografia(const std::string& Entrada, const std::string& Chave);
// Never fails: a wrong pass phrase or damaged Base64 gives other bytes.
std::string FnDecriptografia(const std::string& Entrada, const std::string& Chave);
// Starts the cipher library and looks up its algorithms, which the first
// value ciphered on any thread would do: a few milliseconds, which a program
// about to read a project may spend on another thread meanwhile.
void FnPreparaCifra();

std::string FnBoolToSQL(bool Entrada);
std::string FnIntegerToSQL(std::int32_t Entrada);
// Two decimals at most, '.' as decimal point whatever the locale.
std::string FnFloatToSQL(double Entrada);
// Date-times are days since 1899-12-30, the fraction being the time of day.
std::string FnDateToSQL(double Entrada);
std::string FnDateTimeToSQL(double Entrada);
// "yyyy-mm-dd HH:MM:SS" or "yyyy-mm-dd"; anything else gives 2000-01-01 00:00:00.
double FnSQLToDateTime(const std::string& Entrada);

// Fields of a separated list, numbered from 0.
std::string FnSplit(const std::string& Input, int S);
std::string FnSplit(const std::string& Input, char SChar, int S);
std::string FnSplit(const std::string& Input, char SChar, std::int16_t SInicio, std::int16_t SFim);

// Non-overlapping occurrences of Character in Entrada.
int FnStringCount(const std::string& Entrada, const std::string& Character);
// Characters counted in steps (at most 1000); a three- or four-byte UTF-8
// character counts as two.
int FnStringCount(const std::string& Entrada);

std::string FnStringDelete(const std::string& Entrada, const std::string& Retira, bool Particionado);
std::string FnStringReplace(const std::string& Entrada, const std::string& Retira,
                            const std::string& Acrescenta);
bool FnContainsText(const std::string& Entrada, const std::string& Subtexto, bool Particionado);
std::string FnIntToStr(std::int32_t Input, std::int16_t Casas);

// Application-specific machine identifier (32 lower-case hex digits), never
// the raw machine id; empty when the machine has none.
std::string FnMachineGuid();
// The same, derived from the first readable file of the list.
std::string FnMachineGuidFrom(const std::string& primaryPath, const std::string& fallbackPath);

}  // namespace korvanta
