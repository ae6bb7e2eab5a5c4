#pragma once

#include <csignal>
#include <string>
#include <vector>

#include "engine/automation/AutomationScript.h"

namespace engine {

class Engine;

// Runs a parsed script against the running engine: its waits run frames, its checks read the
// game through the automation queries.
class AutomationRunner {
  public:
    // Interrupted: the interrupt flag was raised (SIGTERM); the script did not run to its end.
    enum class Outcome { Finished, ExpectFailed, Error, Restart, Quit, Interrupted };
    struct Result {
        Outcome outcome = Outcome::Finished;
        int exitCode = 0;    // 0 finished, 1 an expect or until failed, 2 a command could not act
        int resumeLine = 0;  // Restart: the index of the line to continue with
    };

    AutomationRunner(std::vector<AutomationLine> lines, size_t startIndex = 0)
        : lines_(std::move(lines)), next_(startIndex) {}

    // Runs until the script ends, fails, asks for a restart, the game quits by itself or the
    // interrupt flag is raised.
    Result Run(Engine& engine);

    // A flag that a signal handler raises (SIGTERM, SIGINT): the run stops after the current
    // frame with Outcome::Interrupted, and the caller exits normally.
    void SetInterruptFlag(const volatile std::sig_atomic_t* flag) { interrupt_ = flag; }

    // Frames per game second for waits (1/60 s frames).
    static constexpr int kFramesPerSecond = 60;

  private:
    Result Fail(int code, const AutomationLine& line, const std::string& why);
    bool Stopped() const;  // the game quit or the interrupt flag is up
    Result StoppedResult() const;

    std::vector<AutomationLine> lines_;
    size_t next_;
    const volatile std::sig_atomic_t* interrupt_ = nullptr;
};

}  // namespace engine
