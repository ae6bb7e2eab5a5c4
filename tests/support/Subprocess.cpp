/*
 * Runs a child with its standard streams tied to files in a temporary directory. The input is
 * complete before the fork and the output is read after the wait, so the contents are in the
 * result before the directory is removed.
 */
#include "support/Subprocess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "support/TempDir.h"

namespace support {

namespace {
// A file that cannot be opened reads as an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

Subprocess::Result Subprocess::Run(const std::vector<std::string>& argv, const std::string& input) {
    // Files rather than pipes: nothing to pump, no deadlock on a chatty child.
    TempDir io;
    const std::string in = io / "stdin", out = io / "stdout", err = io / "stderr";
    // The unnamed stream closes at the end of this statement, so the input is on file before the
    // child opens it.
    std::ofstream(in, std::ios::binary) << input;
    Result result;
    const pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) {
        const int fdIn = open(in.c_str(), O_RDONLY);
        const int fdOut = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int fdErr = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fdIn < 0 || fdOut < 0 || fdErr < 0) _exit(126);
        dup2(fdIn, STDIN_FILENO);
        dup2(fdOut, STDOUT_FILENO);
        dup2(fdErr, STDERR_FILENO);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // execv does not search PATH, so the first argument must be a path. It returns only on
        // failure, which makes 127 mean the program did not start.
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) == child)
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = Slurp(out);
    result.err = Slurp(err);
    return result;
}

}  // namespace support
