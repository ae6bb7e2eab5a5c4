#pragma once

#include "engine/core/Log.h"

// Bad content, bad input and a call the moment does not allow, checked in one line: when
// `cond` does not hold, `message` is logged as a warning and the calling function returns
// `value` (HH_CHECK_RETURN) or nothing (HH_CHECK). What only a programmer's mistake can cause
// asserts instead (Assert.h).
#define HH_CHECK_RETURN(cond, value, message) \
    do {                                      \
        if (!(cond)) {                        \
            ::engine::Log::Warning(message);  \
            return value;                     \
        }                                     \
    } while (0)

#define HH_CHECK(cond, message)              \
    do {                                     \
        if (!(cond)) {                       \
            ::engine::Log::Warning(message); \
            return;                          \
        }                                    \
    } while (0)
