/*
 * Resolves the folder that holds data/ and assets/ and builds file paths beneath it. Use and
 * Locate both store their result in one file-level string and raise a flag. path() hands that
 * string out and runs Locate itself while the flag is still down, so the first Data or Asset call
 * may trigger the search.
 */
#include "engine/platform/DataRoot.h"

#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string root;
bool rootSet = false;

// Reads Linux's /proc link to the running program; when that fails the result is empty, which
// Locate reports as an error of its own.
std::string ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

bool DataRoot::IsRoot(const std::string& dir) {
    std::error_code ec;
    // An empty name is turned down first, since it would otherwise test the working directory. The
    // error_code overloads turn a failed lookup into false instead of an exception.
    return !dir.empty() && fs::is_directory(fs::path(dir) / "data", ec) &&
           fs::is_directory(fs::path(dir) / "assets", ec);
}

std::vector<std::string> DataRoot::Candidates(const std::string& exeDir) {
    const fs::path exe(exeDir);
    // For "/opt/game/bin" this gives "/opt/game/share/hollowhouse", "/opt/game" and
    // "/opt/game/bin".
    return {(exe.parent_path() / "share" / "hollowhouse").string(), exe.parent_path().string(),
            exe.string()};
}

bool DataRoot::Use(const std::string& dir, std::string& error) {
    if (!IsRoot(dir)) {
        error = "'" + dir + "' is not the game's data folder: it needs data/ and assets/ in it";
        return false;
    }
    std::error_code ec;
    // The canonical path is absolute, so a later change of working directory does not move the
    // root.
    const fs::path canonical = fs::canonical(dir, ec);
    root = ec ? dir : canonical.string();
    rootSet = true;
    return true;
}

bool DataRoot::Locate(std::string& error) {
    const std::string exeDir = ExecutableDir();
    if (exeDir.empty()) {
        error = "cannot tell where the executable is; name the data folder with --data-root DIR";
        return false;
    }
    std::string looked;
    for (const std::string& c : Candidates(exeDir)) {
        if (IsRoot(c)) return Use(c, error);
        looked += (looked.empty() ? "" : ", ") + c;
    }
    error = "cannot find the game's data (data/ and assets/) next to the executable; looked in " +
            looked + ". Name the folder with --data-root DIR";
    return false;
}

const std::string& DataRoot::path() {
    if (!rootSet) {
        std::string error;
        if (!Locate(error)) {
            rootSet = true;  // warn once, then run with what is missing skipped
            Log::Warning(error);
        }
    }
    return root;
}

// With an empty root the result is relative: "a.json" becomes "data/a.json", looked up from the
// working directory.
std::string DataRoot::Data(const std::string& relative) {
    return (fs::path(path()) / "data" / relative).string();
}

std::string DataRoot::Asset(const std::string& relative) {
    return (fs::path(path()) / "assets" / relative).string();
}

}  // namespace engine
