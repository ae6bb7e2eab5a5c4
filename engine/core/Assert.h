#pragma once

// Programmer errors go through one handler: it logs the failed condition with its place and
// aborts. Bad content and bad input never assert; they log and go on (see Log.h).

namespace engine {

[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file,
                               int line);

}  // namespace engine

#define HH_ASSERT(cond, msg)                                                 \
    do {                                                                     \
        if (!(cond)) ::engine::AssertFailed(#cond, msg, __FILE__, __LINE__); \
    } while (0)
