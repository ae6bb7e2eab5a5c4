#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What the game asks of the device: identity, links, quitting, reachability, the screen and
// the clock. Automation steers the parts a test needs to move (net, clock).
class Platform {
  public:
    static void Configure(std::string applicationIdentifier, std::string version);
    static const std::string& applicationIdentifier();  // e.g. "com.vantoro.hollowhouse"
    static const std::string& productName();            // "Hollow House"
    static const std::string& version();

    // Opens a link with the device's handler. Only the allowed schemes are opened: https, http,
    // mailto and the store app's "market"; the list is fixed, nothing read from outside can
    // widen it. Anything else is refused with a warning and false. Never goes through a shell.
    static bool OpenURL(const std::string& url);
    static bool IsUrlAllowed(const std::string& url);

    // Quitting: the frame loop ends after the current frame.
    static void Quit();
    static bool quitRequested();
    static void ClearQuitRequest();

    static bool internetReachable();
    static void SetInternetReachable(bool reachable);

    static void SetScreenNeverSleeps(bool neverSleeps);
    static bool screenNeverSleeps();

    // Graphics quality levels 0..5 (see qualityNames). Changing it takes effect on the next
    // rendered frame.
    static int qualityLevel();
    static void SetQualityLevel(int level);
    static const std::vector<std::string>& qualityNames();

    // The device's local date-time as ticks of 100 ns since the start of year 1, the unit the
    // rate prompt stores; `clock advance` moves it forward without touching the game clock.
    static int64_t LocalDateTimeTicks();
    // False (and the clock unmoved) when it would pass the end of the year 9999.
    static bool AdvanceDeviceClock(double seconds);
    // How far the device clock has been moved (ticks); a relaunch hands it on, since reopening
    // the game does not put the device's clock back.
    static int64_t deviceClockOffsetTicks();
    static void SetDeviceClockOffsetTicks(int64_t ticks);
    // From now on the device's clock starts at `ticks` and runs with the game's unscaled clock
    // (Time::realtimeSinceStartup), not the wall clock: a recorded session and its replay read
    // the same date-times. `clock advance` still moves it.
    static void PinDeviceClock(int64_t ticks);
    static bool deviceClockPinned();

    // Drops assets nothing refers to any more (after a loading screen).
    static void UnloadUnusedAssets();

    static void Reset();
};

}  // namespace engine
