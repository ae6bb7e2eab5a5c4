/*
 * Shares one record of the main camera: enabling a camera stores it there, and main() reads it
 * back.
 */
#include "kit/player/MainCamera.h"

#include "kit/player/CurrentOf.h"

namespace kit {

namespace {
CurrentOf<MainCamera>& Main() {
    static CurrentOf<MainCamera> main;
    return main;
}
}  // namespace

MainCamera* MainCamera::main() {
    return Main().get();
}

void MainCamera::OnEnable() {
    Main().Remember(this);
}

}  // namespace kit
