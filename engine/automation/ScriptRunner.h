#pragma once

#include <string>
#include <vector>

#include "engine/automation/Script.h"

namespace engine {

class Engine;

// Runs a parsed script against the running engine: its waits run frames, its checks read the
// game through the automation queries.
class ScriptRunner {
public:
    enum class Outcome { Finished, ExpectFailed, Error, Restart, Quit };
    struct Result {
        Outcome outcome = Outcome::Finished;
        int exitCode = 0;      // 0 finished, 1 an expect or until failed, 2 a command could not act
        int resumeLine = 0;    // Restart: the index of the line to continue with
    };

    ScriptRunner(std::vector<ScriptLine> lines, size_t startIndex = 0)
        : lines_(std::move(lines)), next_(startIndex) {}

    // Runs until the script ends, fails, asks for a restart or the game quits by itself.
    Result Run(Engine& engine);

    // Frames per game second for waits (1/60 s frames).
    static constexpr int kFramesPerSecond = 60;

private:
    Result Fail(int code, const ScriptLine& line, const std::string& why);
    bool RunFrames(Engine& engine, long frames);  // false when the game quit

    std::vector<ScriptLine> lines_;
    size_t next_;
};

}  // namespace engine
