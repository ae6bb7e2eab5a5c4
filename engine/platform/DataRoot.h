#pragma once

#include <string>
#include <vector>

namespace engine {

// Where the game's read-only files live: a folder holding `data/` (the authored data: the ad
// configuration, the level plans) and `assets/` (sounds, videos, textures, fonts, models).
// Nothing is compiled in as a path: the root is found next to the executable, so a build
// tree, an installed game (PREFIX/bin + PREFIX/share/hollowhouse) and a copied folder all
// find theirs, or it is named on the command line (--data-root DIR).
class DataRoot {
  public:
    // Uses `dir` as the root; false with `error` when it holds no data/ and assets/ folders.
    static bool Use(const std::string& dir, std::string& error);
    // Finds the root next to the running executable (see Candidates); false with `error`
    // naming every place looked at.
    static bool Locate(std::string& error);

    // The places a root is looked for, in order, for an executable in `exeDir`:
    // exeDir/../share/hollowhouse (installed), exeDir/.. (the build tree, whose app/, tests/
    // and bench/ folders hold the programs), exeDir (everything in one folder).
    static std::vector<std::string> Candidates(const std::string& exeDir);
    // A folder with data/ and assets/ in it.
    static bool IsRoot(const std::string& dir);

    // The root in use; found next to the executable on first use when neither Use() nor
    // Locate() ran (tests and tools). Empty when there is none.
    static const std::string& path();
    static std::string Data(const std::string& relative);   // path()/data/relative
    static std::string Asset(const std::string& relative);  // path()/assets/relative
};

}  // namespace engine
