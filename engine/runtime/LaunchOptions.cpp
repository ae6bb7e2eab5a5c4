/*
 * Holds one process-wide copy of the options; Set overwrites it whole, defaults included.
 */
#include "engine/runtime/LaunchOptions.h"

namespace engine {

namespace {
LaunchOptions current;
}

const LaunchOptions& LaunchOptions::Get() {
    return current;
}
void LaunchOptions::Set(const LaunchOptions& options) {
    current = options;
}

}  // namespace engine
