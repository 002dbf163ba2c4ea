// What the program is: its name, version and running revision, as shown in
// captions and sent with every remote record.
#pragma once

#include <cstdint>

namespace korvanta {

inline constexpr const char* Programa = "Korvanta";
inline constexpr int Versao = 1;

// Revision of the running program, read from the configuration at start-up.
extern std::int32_t RevisaoAtual;

}  // namespace korvanta
