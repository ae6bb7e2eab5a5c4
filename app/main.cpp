// hollowhouse: the game. Windowed by default; --headless runs the same logic without a
// window or audio device, for tests, the bot and benchmarks.

#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Replay.h"
#include "content/Content.h"
#include "content/levels/LevelBuilder.h"
#include "engine/automation/AutomationRunner.h"
#include "engine/automation/AutomationScript.h"
#include "engine/automation/SessionRecorder.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataRoot.h"
#include "engine/platform/Platform.h"
#include "engine/render/Display.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/LaunchOptions.h"
#include "engine/ui/UIScreen.h"
#include "game/ads/AdsConsoleScene.h"
#include "game/autoplay/AutoplayBot.h"

namespace {

// SIGTERM / SIGINT: the frame loop (or the script) stops after the current frame and the game
// exits normally, so everything pending is saved. Holds the signal number, 0 when none came.
volatile std::sig_atomic_t terminateRequested = 0;
void OnTerminate(int signal) {
    terminateRequested = signal;
}

// Reads the script, or says why it cannot (a directory opens but is no script).
bool ReadScript(const std::string& file, std::string& text, std::string& error) {
    std::stringstream ss;
    if (file == "-") {
        ss << std::cin.rdbuf();
    } else {
        std::error_code ec;
        if (std::filesystem::is_directory(file, ec)) {
            error = "'" + file + "' is a directory, not a script";
            return false;
        }
        std::ifstream in(file);
        if (!in) {
            error = "cannot read script '" + file + "'";
            return false;
        }
        ss << in.rdbuf();
        if (in.bad()) {
            error = "cannot read script '" + file + "'";
            return false;
        }
    }
    text = ss.str();
    return true;
}

// A restart is a new launch of the same program on the same data directory: the process
// replaces itself and continues the script after the restart line.
[[noreturn]] void Relaunch(int argc, char** argv, const std::string& scriptFile, size_t resumeAt) {
    std::vector<std::string> args = app::RelaunchArgs(argc, argv);
    args.push_back("--script");
    args.push_back(scriptFile);
    args.push_back("--script-start");
    args.push_back(std::to_string(resumeAt));
    // The device's clock stays where `clock advance` moved it.
    args.push_back("--device-clock-offset");
    args.push_back(std::to_string(engine::Platform::deviceClockOffsetTicks()));
    std::vector<char*> cargs;
    for (auto& s : args) cargs.push_back(s.data());
    cargs.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    execv("/proc/self/exe", cargs.data());
    std::perror("hollowhouse: relaunch failed");
    std::_Exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    app::Args args;
    if (int rc = app::ParseArgs(argc, argv, args); rc >= 0) return rc;

    {
        std::string error;
        if (!(args.dataRoot.empty() ? engine::DataRoot::Locate(error)
                                    : engine::DataRoot::Use(args.dataRoot, error))) {
            std::fprintf(stderr, "hollowhouse: %s\n", error.c_str());
            return 2;
        }
    }

    if (!args.levelsDir.empty()) {
        content::SetLevelsDir(args.levelsDir);
        std::error_code ec;
        if (!args.validateLevels && !std::filesystem::is_directory(args.levelsDir, ec)) {
            std::fprintf(stderr, "hollowhouse: --levels-dir %s: the level folder does not exist\n",
                         args.levelsDir.c_str());
            return 2;
        }
    }
    if (args.validateLevels)
        return content::ValidateLevelFiles(content::LevelsDir(), stdout) == 0 ? 0 : 1;

    // Every layer's commands and queries with their grammar: the script is checked against them.
    content::RegisterAutomation();
    // The layers' process-wide values start afresh with each engine, as the engine's own do.
    content::RegisterProcessState();
    std::string scriptText;
    std::vector<engine::AutomationLine> lines;
    if (!args.script.empty()) {
        std::string error;
        if (!ReadScript(args.script, scriptText, error)) {
            std::fprintf(stderr, "hollowhouse: %s\n", error.c_str());
            return 2;
        }
        if (!engine::ParseAutomationScript(scriptText, lines, error)) {
            std::fprintf(stderr, "hollowhouse: %s: %s\n", args.script.c_str(), error.c_str());
            return 2;
        }
        // A recording's launch lines make its launch again; they win over the command line.
        error = app::ApplyLaunchOptions(lines, args);
        if (!error.empty()) {
            std::fprintf(stderr, "hollowhouse: %s: %s\n", args.script.c_str(), error.c_str());
            return 2;
        }
    }
    // --level counts the houses of the level folder, from 0.
    if (const int houses = content::CountHouses(content::LevelsDir());
        args.launch.level >= houses) {
        std::fprintf(stderr,
                     "hollowhouse: --level %d: the level folder %s holds %d houses (--level 0 "
                     "to %d, level01.txt to level%02d.txt)\n%s",
                     args.launch.level, content::LevelsDir().c_str(), houses, houses - 1, houses,
                     app::Usage().c_str());
        return 2;
    }
    if (!args.recordFile.empty() && app::Restarts(lines)) {
        std::fprintf(stderr,
                     "hollowhouse: --record covers one launch, and %s restarts; record each "
                     "launch on its own\n",
                     args.script.c_str());
        return 2;
    }

    std::FILE* events = nullptr;
    if (!args.eventsFile.empty()) {
        // A relaunch continues the same file.
        events = std::fopen(args.eventsFile.c_str(), args.scriptStart > 0 ? "a" : "w");
        if (!events) {
            std::fprintf(stderr, "hollowhouse: cannot write events to '%s'\n",
                         args.eventsFile.c_str());
            return 2;
        }
        engine::EventStream::SetOutput(events);
    } else if (!args.script.empty()) {
        engine::EventStream::SetOutput(stdout);
    }

    if (!args.seedGiven && !args.launch.headless && args.script.empty())
        args.launch.seed = static_cast<uint64_t>(std::time(nullptr));
    args.launch.scripted = !args.script.empty();
    engine::LaunchOptions::Set(args.launch);
    engine::Platform::Configure(args.launch.appId, args.launch.versionName);
    engine::Platform::SetInternetReachable(!args.launch.offline);
    engine::Platform::SetDeviceClockOffsetTicks(args.clockOffset);
    std::signal(SIGTERM, OnTerminate);
    std::signal(SIGINT, OnTerminate);

    int exitCode = 0;
    bool relaunch = false;
    size_t resumeAt = 0;
    {
        engine::EngineConfig config;
        config.headless = args.launch.headless;
        config.dataDir = args.launch.dataDir;
        config.seed = args.launch.seed;
        engine::Engine engine(config);
        if (!args.launch.headless) {
            engine::Display::Options window;
            window.fullscreen = args.fullscreen;
            window.width = args.windowWidth;
            window.height = args.windowHeight;
            // A script runs frames of 1/60 s as fast as it can, in a window too.
            window.vsync = args.script.empty();
            engine::Display::Configure(window);
            if (!engine.OpenDisplay()) {
                std::fprintf(stderr,
                             "hollowhouse: cannot open a window (%s).\n"
                             "Run it with --headless to play a script without a window.\n",
                             engine::Display::lastError().c_str());
                return 2;
            }
            if (!args.script.empty()) engine.SetFixedFrameTime(true);
        } else {
            engine::UIScreen::SetSize(args.windowWidth, args.windowHeight);
        }
        // What a phone tells a game about its screen (on a desktop: what the options say).
        engine::UIScreen::SetDpi(args.dpi > 0       ? args.dpi
                                 : engine.display() ? engine.display()->reportedDpi()
                                                    : engine::UIScreen::kDefaultDpi);
        engine::UIScreen::SetSafeInsets(
            {args.safeInsets[0], args.safeInsets[1], args.safeInsets[2], args.safeInsets[3]});
        engine::UIScreen::SetTextScale(args.textScale);
        content::RegisterContent();
        if (args.launch.adsConsole)
            engine::SceneManager::Register(game::kAdsConsoleSceneIndex, "AdsConsole",
                                           game::BuildAdsConsoleScene);
        {
            std::string error = app::ApplyLaunchState(lines, engine.prefs(), args.scriptStart == 0);
            if (error.empty() && !args.recordFile.empty())
                error = app::StartRecording(args, engine);
            if (!error.empty()) {
                std::fprintf(stderr, "hollowhouse: %s\n", error.c_str());
                return 2;
            }
        }
        engine.Boot(args.launch.adsConsole ? game::kAdsConsoleSceneIndex : 0);

        if (!lines.empty() || !args.script.empty()) {
            engine::AutomationRunner runner(lines, args.scriptStart);
            runner.SetInterruptFlag(&terminateRequested);
            const auto result = runner.Run(engine);
            exitCode = result.exitCode;
            if (result.outcome == engine::AutomationRunner::Outcome::Interrupted) {
                // Not a verdict on the script: it did not run to its end.
                std::fprintf(stderr, "hollowhouse: stopped by signal %d before the script ended\n",
                             static_cast<int>(terminateRequested));
                exitCode = 128 + terminateRequested;
            }
            if (result.outcome == engine::AutomationRunner::Outcome::Restart) {
                relaunch = true;
                resumeAt = static_cast<size_t>(result.resumeLine);
            }
        } else {
            while (!engine::Platform::quitRequested() && !terminateRequested) engine.RunFrame();
            // The bot's verdict: 0 when it won its level.
            if (args.launch.autoplay) exitCode = game::AutoplayBot::exitCode();
        }
        if (!engine::SessionRecorder::Close()) {
            std::fprintf(stderr, "hollowhouse: the recording '%s' could not be written whole\n",
                         args.recordFile.c_str());
            if (exitCode == 0) exitCode = 2;
        }
    }  // normal exit: the engine saves the preferences store

    if (relaunch && !terminateRequested) {
        std::string file = args.script;
        if (file == "-") {
            // The script came on standard input: hand it to the next launch in an in-memory
            // file that the new process inherits, so nothing is left behind on disk.
            const int fd = memfd_create("hollowhouse-script", 0);
            if (fd < 0 || write(fd, scriptText.data(), scriptText.size()) !=
                              static_cast<ssize_t>(scriptText.size())) {
                std::fprintf(stderr, "hollowhouse: cannot keep the script for the restart\n");
                return 2;
            }
            file = "/proc/self/fd/" + std::to_string(fd);
        }
        if (events) std::fclose(events);
        Relaunch(argc, argv, file, resumeAt);
    }
    if (events) std::fclose(events);
    return exitCode;
}
