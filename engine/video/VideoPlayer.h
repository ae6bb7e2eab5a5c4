#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class GameObject;

enum class VideoStatus {
    Idle,     // nothing asked for yet, or the last result was already reported
    Playing,  // on screen; the game clock has not reached the end of the clip
    Played,   // ran its whole length on the game clock
    Failed,   // could not be opened or decoded (one warning names the file)
};

// The picture to show now: RGBA, 4 bytes a pixel, rows top to bottom with no padding
// (`width * 4` bytes a row). Valid until the next frame's Update or the end of the video,
// whichever comes first: upload it at once. The renderer draws it full
// screen, scaled to fit with its aspect kept, on black.
struct VideoFrameView {
    const uint8_t* pixels = nullptr;
    int width = 0;        // pixels, square (non-square sources are scaled to square pixels)
    int height = 0;       // pixels
    uint64_t serial = 0;  // changes whenever the picture changes: upload a texture only then
};

// Full-screen playback of a video file by name. Files are looked up in the generated asset
// folder (assets/video/ of the build). Playback advances on the game clock (scaled, so it
// stands still at time scale 0), so a run with the same inputs ends a video on the same frame.
//
// In a window the pictures are decoded as the clock reaches them and the clip's sound plays
// through the audio system. Headless, nothing is drawn or heard: the file is opened and its first
// picture decoded (so a broken file fails the same way in both modes), and the video counts as
// played once its duration has passed on the game clock. So that a headless launch's first
// frame does not wait for the video libraries, a file that is there is judged in the frame after
// next (they load meanwhile on a thread of their own): until then it plays, from its start.
// Every start writes the automation event {"ev":"video","file":NAME}.
//
// One player belongs to the engine; the static calls act on it.
class VideoPlayer {
  public:
    // `decode`: decode pictures and sound as it plays (windowed runs); false only times it.
    explicit VideoPlayer(bool decode);
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    static VideoPlayer* instance();

    // Asks for `fileName` (a plain file name such as "vantoro.mp4") to play full screen, and
    // says how it stands. Meant to be called once per frame until it returns Played or Failed:
    // asking again for the video that is playing carries on with it; asking for another one
    // replaces it. Played and Failed are each returned once, and the next request after that
    // starts the file afresh. A file that cannot be opened or decoded returns Failed with one
    // warning naming it (once per file per run, however often it is asked for again): at the
    // request, or headless, when the file is there and was not found unplayable before, at the
    // first request in the frame after next.
    static VideoStatus Play(const std::string& fileName);
    // How the current video stands, without asking for anything (Played and Failed stay until
    // the next Play).
    static VideoStatus status();
    // The name passed to the last Play, empty when none.
    static std::string currentFile();
    // Ends playback at once; the status becomes Idle.
    static void Stop();

    // True while a video covers the screen: the renderer draws black, then CurrentFrame.
    static bool IsShowing();
    // The picture of the current instant; false when there is none to draw (headless, no video,
    // or before the first picture is decoded).
    static bool CurrentFrame(VideoFrameView& out);

    // The object whose audio source plays the current video's sound ("Video Sound", kept
    // across scene loads); null headless, without sound, or when nothing plays.
    static GameObject* soundObject();

    // Where named files are looked up; tests point it at a folder of their own. An empty
    // string restores the build's asset folder.
    static void SetFolder(const std::string& folder);
    static std::string folder();

    // Decode even without a window (tests of the windowed path).
    void SetDecoding(bool decode);
    // Frame loop: decodes up to the game clock's position, after LateUpdate and before
    // rendering.
    void Update();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
