#pragma once

#include <initializer_list>

namespace support {

// Checks of the script grammar for a layer's own commands and queries (register them first).

// Each line parses as a script of its own.
void ExpectEveryLineParses(std::initializer_list<const char*> lines);

// A script that is refused: the error names `line` ("line N:") and says `why`.
struct RefusedScript {
    const char* script;
    int line;
    const char* why;
};
void ExpectEveryScriptRefused(std::initializer_list<RefusedScript> cases);

}  // namespace support
