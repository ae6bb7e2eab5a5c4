#pragma once

#include <cstdint>
#include <string>

namespace engine {

// How the game was launched (command-line options). Set once by the app before the engine
// boots; read by the layers that act on them.
struct LaunchOptions {
    bool headless = false;
    bool autoplay = false;
    bool autoplayHabits =
        false;              // the bot's habits are drawn from the seed (else a steady player's)
    bool scripted = false;  // a script drives the run (--script)
    bool offline = false;
    bool adsConsole = false;
    int level = -1;  // --level N; -1 when not given
    uint64_t seed = 0;
    std::string dataDir;
    std::string appId = "com.vantoro.hollowhouse";
    std::string versionName = HH_VERSION;

    static const LaunchOptions& Get();
    static void Set(const LaunchOptions& options);
};

}  // namespace engine
