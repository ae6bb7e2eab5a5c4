/*
 * Turns a rumble request into motor commands for the open game controllers, then emits an event
 * with the clamped values and the device count. The event goes out even when nothing could rumble.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/EventStream.h"

namespace engine {

int Haptics::Rumble(float strength, float seconds, const std::string& cause) {
    // The finite test comes first because clamp would let NaN through; NaN and infinity become 0,
    // which skips the motors.
    strength = std::isfinite(strength) ? std::clamp(strength, 0.0f, 1.0f) : 0.0f;
    seconds = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, 2.0f) : 0.0f;
    int devices = 0;
    // Only controllers the window's input has opened: a headless run has none.
    if (strength > 0 && seconds > 0 && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        // Scales to the motor's 16-bit range: 0.5 gives 32767.5, rounded to 32768.
        const auto motor = static_cast<Uint16>(std::lround(strength * 0xFFFF));
        const auto ms = static_cast<Uint32>(std::lround(seconds * 1000));
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* pad =
                SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
            // The pad is null for a controller nobody has opened; SDL returns 0 on success, so
            // only motors that took the command count.
            if (pad && SDL_GameControllerRumble(pad, motor, motor, ms) == 0) ++devices;
        }
    }
    // Rounds in double to three decimals, so 0.3f is reported as 0.3 and not 0.300000012.
    const auto rounded = [](float v) { return std::round(static_cast<double>(v) * 1000) / 1000; };
    EventStream::Emit("rumble", {{"cause", cause},
                                 {"strength", rounded(strength)},
                                 {"seconds", rounded(seconds)},
                                 {"devices", devices}});
    return devices;
}

}  // namespace engine
