#pragma once

// The game as a process, for the benchmarks that time what a player waits for: the program
// is started (posix_spawn) on a fresh data directory (a first launch), given a script on its
// standard input, and its event lines are read from its standard output as they come, each
// stamped with the time since the start. Its peak resident memory comes from the kernel.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct GameRun {
    bool started = false;
    int exitCode = -1;
    double firstLineMs = -1;  // the first event: the first frame has run
    double markMs = -1;       // the first line holding the mark asked for
    std::string markLine;     // that line
    double exitMs = 0;        // until the process was gone
    double peakResidentMB = 0;
    double gameSeconds = 0;  // "t" of the last event
};

// Runs the game (HH_GAME_BINARY, or another `program` taking --data-dir) with `args` and
// `script` on its standard input (none when empty), until it exits.
inline GameRun RunGame(const std::vector<std::string>& args, const std::string& script,
                       const std::string& mark = {}, const std::string& program = HH_GAME_BINARY) {
    GameRun run;
    char dirTemplate[] = "/tmp/hh-bench-XXXXXX";
    const char* dataDir = mkdtemp(dirTemplate);
    if (!dataDir) return run;
    std::vector<std::string> argv = {program, "--data-dir", dataDir};
    if (!script.empty()) argv.insert(argv.end(), {"--script", "-"});
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    int in[2], out[2];
    if (pipe(in) != 0) return run;
    if (pipe(out) != 0) {
        close(in[0]), close(in[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    run.started = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    auto ms = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    };
    if (run.started) {
        // A script is short: it fits the pipe, and the game reads it before its first frame.
        const ssize_t written = write(in[1], script.data(), script.size());
        (void)written;
        close(in[1]);
        std::FILE* events = fdopen(out[0], "r");
        std::string last;
        char line[4096];
        while (events && std::fgets(line, sizeof line, events)) {
            if (run.firstLineMs < 0) run.firstLineMs = ms();
            if (run.markMs < 0 && !mark.empty() && std::strstr(line, mark.c_str())) {
                run.markMs = ms();
                run.markLine = line;
            }
            if (std::strstr(line, "\"t\":")) last = line;
        }
        if (events) std::fclose(events);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        run.exitMs = ms();
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakResidentMB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes
        if (const auto at = last.find("\"t\":"); at != std::string::npos)
            run.gameSeconds = std::atof(last.c_str() + at + 4);
    } else {
        close(in[1]);
        close(out[0]);
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return run;
}

}  // namespace bench
