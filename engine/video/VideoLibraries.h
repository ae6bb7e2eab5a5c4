#pragma once

#include <string>
#include <vector>

namespace engine {

// The video libraries (FFmpeg: libavformat, libavcodec, libavutil, libswscale, libswresample)
// are loaded when the engine first calls one of them, to open a video or an Ogg sound, not when
// the process starts: linked in, they and the codecs they pull in are well over a hundred shared
// libraries, most of a headless launch's time. Every FFmpeg function the engine calls is
// defined in VideoLibraries.cpp and forwards to the library's own. When they cannot be loaded,
// one warning says why, and every video or Ogg sound fails as an unreadable file would.
class VideoLibraries {
  public:
    // Loads them now if not yet; false, with `why` when asked, when they cannot be loaded.
    static bool Load(std::string* why = nullptr);
    static bool loaded();  // loaded and usable; never loads them itself
    // Begins loading them on a thread of their own, when they are not loaded yet, so that the
    // first Load (or call) waits only for what is left. Loading twice is never done; a failure
    // is reported by the first use, on the thread that uses them.
    static void LoadInBackground();
    // Lets them go (their memory with them) when no decoder or encoder holds them; false when
    // one does, or they are not loaded. The next use loads them again.
    static bool Unload();
    // While one lives, they stay loaded: every video decoder and encoder holds one. (An Ogg
    // sound is read whole within one call, which nothing lets them go in the middle of.)
    struct Hold {
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

    // Tests: the file names to load instead of the build's (libavutil, libavcodec,
    // libavformat, libswscale, libswresample, in that order). Only before the first Load.
    static void UseFilesForTests(std::vector<std::string> files);
};

}  // namespace engine
