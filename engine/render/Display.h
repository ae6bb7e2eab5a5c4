#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;
class WorldRenderer;
class UIRenderer;
class TextureCache;

// The window and what is drawn in it: SDL2 + OpenGL ES 3.0 (GL 3.3 core where ES is
// missing). Absent in headless runs. Each frame: the world through the main camera with
// post-processing, the canvases, a playing video, then the native dialogs over everything.
// Screen sleep is off while the window is open.
class Display {
  public:
    struct Options {
        int width = 1280;  // window size in pixels  [Limit: >= 64]
        int height = 720;
        bool fullscreen = false;
        bool vsync = true;
        bool resizable = true;
    };
    // What the last frame cost (milliseconds of wall time on the CPU).
    struct FrameStats {
        double prepareMs = 0;  // choosing what to draw: no GL calls
        double submitMs = 0;   // issuing the GL calls and presenting
        // CPU time of the thread that drew (both of the above; a software GPU's vertex work
        // is done on it too).
        double cpuMs = 0;
        int drawCalls = 0;  // every draw of the frame: world (shadows included) and UI
        int worldDrawCalls = 0;
        int shadowDrawCalls = 0;
        int uiDrawCalls = 0;
        int triangles = 0;   // the world's, every pass included
        int shadowMaps = 0;  // rendered this frame
        int skinned = 0;     // skinned figures drawn
        int lights = 0;
        float renderScale = 1;
        bool hdr = false;
        bool drawn = false;  // a frame has been drawn
        // What the renderer holds on the GPU after the frame (GpuMemory).
        int64_t textureBytes = 0;  // textures and render targets
        int64_t meshBytes = 0;     // vertex and index buffers
        int shaderPrograms = 0;    // linked programs alive
    };

    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    static Display* instance();
    // Options for the next Open (the engine opens the display without arguments).
    static void Configure(const Options& options);
    // Why the last Open failed.
    static const std::string& lastError();

    // What the window says of the application's place with the player: minimised or hidden
    // (on a phone, another app in front) is the background; and the focus.
    enum class Lifecycle { Background, Foreground, FocusLost, FocusGained };
    using LifecycleHandler = std::function<void(Lifecycle change)>;
    // Who hears of those changes (the runtime sets it); none: nobody.
    void SetLifecycleHandler(LifecycleHandler handler) { lifecycle_ = std::move(handler); }

    // Opens the window; false with lastError() when it cannot be created.
    bool Open();
    // Device events since the last frame go to Input (and touches to the UI); the window's
    // minimising, restoring and focus go to the lifecycle handler.
    void PollEvents();
    // Sleeps until the window system has an event, or at most `milliseconds`.
    void WaitForEvent(int milliseconds);
    // Draws the world and the UI on top, then presents.
    void Render(World& world);

    // Draws the current state and writes it as a PNG; false with `error` when it cannot.
    bool Screenshot(const std::string& path, std::string& error);
    // Reads the pixels of the current state, RGBA, rows top to bottom (tests).
    bool ReadPixels(std::string& error, std::vector<unsigned char>& rgba, int& width, int& height);

    // Queues a touch as a phone delivers it: the finger event and the mouse event that SDL
    // makes from it (which the input layer must drop). x and y are fractions of the window
    // from its top-left corner. Handled by the next PollEvents, like a real touch.
    enum class TouchPhase { Down, Move, Up };
    void PushTouch(TouchPhase phase, float x, float y, long long finger = 1);

    // Blocks until the GPU has drawn everything asked of it (benchmarks time whole frames).
    void WaitForGpu();

    // Full screen covers the whole display the window is on; leaving it gives the window its
    // windowed size and place back.
    void SetFullscreen(bool fullscreen);
    // Resizes the window (tests of layouts at several sizes).
    void SetWindowSize(int width, int height);
    // The density the display reports, or UIScreen's default when it reports none (dots per
    // inch; --dpi overrides it).
    float reportedDpi() const;
    int pixelWidth() const { return pixelW_; }
    int pixelHeight() const { return pixelH_; }
    bool desktopGL() const { return desktopGL_; }
    const FrameStats& stats() const { return stats_; }

  private:
    void Draw(bool present);
    void UpdateSize();
    // Makes the window as big as its display, ahead of a full-screen request.
    void CoverDisplay();
    void Report(Lifecycle change) {
        if (lifecycle_) lifecycle_(change);
    }

    struct Window;
    std::unique_ptr<Window> window_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<WorldRenderer> world_;
    std::unique_ptr<UIRenderer> ui_;
    int pixelW_ = 0, pixelH_ = 0;
    // Where the window was before it went full screen (screen pixels; w 0: none kept).
    struct Placement {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;
    bool desktopGL_ = false;
    FrameStats stats_;
    LifecycleHandler lifecycle_;
};

}  // namespace engine
