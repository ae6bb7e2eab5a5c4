// Writes the game's sounds as WAV files into the folder named on the command line.
#include <cstdio>
#include <filesystem>

#include "SoundBank.h"

// Exits with 2 for a wrong argument count, 1 when the folder or a file cannot be written, and 0
// once the whole bank is on disk.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    for (const SoundRecipe& r : SoundBank()) {
        const std::filesystem::path file = dir / (r.name + ".wav");
        // The first failed write ends the run; files written before it stay in the folder.
        if (!WriteWav(file.string(), r.make(r.variant))) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
