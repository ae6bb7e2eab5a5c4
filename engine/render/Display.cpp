#include "engine/render/Display.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/DeviceInput.h"
#include "engine/platform/Platform.h"
#include "engine/render/GpuMemory.h"
#include "engine/render/PngWriter.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureRegistry.h"
#include "engine/render/UIRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/UIScreen.h"

namespace engine {

namespace {
Display* theDisplay = nullptr;
Display::Options nextOptions;
std::string openError;

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// CPU time of the calling thread: what drawing costs the game's own core, whatever other
// threads (the driver's) do meanwhile.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The soft disc the on-screen controls are drawn with, made here so the window never lacks it.
void RegisterBuiltInTextures() {
    if (TextureRegistry::Has("ui/circle")) return;
    TextureRegistry::Paint("ui/circle", 64, 64, [](int x, int y) {
        const float dx = (static_cast<float>(x) + 0.5f) / 32 - 1,
                    dy = (static_cast<float>(y) + 0.5f) / 32 - 1;
        const float d = std::sqrt(dx * dx + dy * dy);
        return Color{1, 1, 1, std::clamp((1 - d) * 24, 0.0f, 1.0f)};
    });
}
}  // namespace

struct Display::Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdlStarted = false;
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (sdlStarted) {
            SDL_EnableScreenSaver();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        }
    }
};

Display::Display() {
    theDisplay = this;
}

Display::~Display() {
    // GL objects go while the context is still current.
    ui_.reset();
    world_.reset();
    textures_.reset();
    DeviceInput::Reset();
    window_.reset();
    if (theDisplay == this) theDisplay = nullptr;
}

Display* Display::instance() {
    return theDisplay;
}
void Display::Configure(const Options& options) {
    nextOptions = options;
}
const std::string& Display::lastError() {
    return openError;
}

bool Display::Open() {
    openError.clear();
    window_ = std::make_unique<Window>();
    // With no display to show on, SDL may still start a driver that draws into memory: the
    // game would run unseen at full speed. Such a driver is taken only when asked for by name,
    // or when a display is named but its driver would not start twice running (as before).
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const bool displayNamed = (x11 && *x11) || (wayland && *wayland);
    const auto unseen = [asked] {
        const std::string driver = SDL_GetCurrentVideoDriver();
        return (driver == "offscreen" || driver == "dummy") && (!asked || driver != asked);
    };
    // Started again in one process (a relaunch, the window tests), SDL's x11 driver now and
    // then refuses its first start ("x11 not available", and SDL falls back to a driver that
    // shows nothing) and takes the second at once: a display that is named is asked twice.
    constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
    bool started = false;
    for (int attempt = 0; attempt < 2 && !started; ++attempt) {
        if (SDL_InitSubSystem(kSubsystems) != 0) {
            openError = std::string("no video device: ") + SDL_GetError();
        } else if (unseen() && (!displayNamed || attempt == 0)) {
            openError = std::string("no display: SDL found only its '") +
                        SDL_GetCurrentVideoDriver() +
                        "' driver, which shows nothing (set SDL_VIDEODRIVER=" +
                        SDL_GetCurrentVideoDriver() + " to use it anyway)";
            SDL_QuitSubSystem(kSubsystems);
            if (!displayNamed) break;
        } else {
            started = true;
        }
    }
    if (!started) {
        window_.reset();
        return false;
    }
    openError.clear();
    window_->sdlStarted = true;
    const Options& o = nextOptions;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // OpenGL ES 3.0 first (what phones have); desktop GL 3.3 core where ES is missing.
    struct Attempt {
        int profile, major, minor;
        bool desktop;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, false},
                                {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, true}};
    std::string why;
    for (const Attempt& a : attempts) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        if (a.desktop) SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "0");
        // A full-screen window is made as big as its display. Where no window manager carries
        // the full-screen request out (a bare X server), SDL takes the window for the display's
        // size while it keeps the size it was made with, and the frame laid out for the display
        // lands in a corner of it.
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        int w = std::max(64, o.width), h = std::max(64, o.height);
        SDL_Rect bounds;
        if (o.fullscreen && SDL_GetDisplayBounds(0, &bounds) == 0) {
            x = bounds.x;
            y = bounds.y;
            w = bounds.w;
            h = bounds.h;
        }
        window_->window = SDL_CreateWindow("Hollow House", x, y, w, h, flags);
        if (!window_->window) {
            why = std::string("cannot create a window: ") + SDL_GetError();
            continue;
        }
        window_->context = SDL_GL_CreateContext(window_->window);
        if (window_->context) {
            desktopGL_ = a.desktop;
            break;
        }
        why = std::string("no OpenGL ES 3.0 or OpenGL 3.3 context: ") + SDL_GetError();
        SDL_DestroyWindow(window_->window);
        window_->window = nullptr;
    }
    if (!window_->context) {
        openError = why;
        window_.reset();
        return false;
    }
    SDL_GL_MakeCurrent(window_->window, window_->context);
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    SDL_DisableScreenSaver();  // the screen never sleeps while the game runs
    Platform::SetScreenNeverSleeps(true);

    RegisterBuiltInTextures();
    textures_ = std::make_unique<TextureCache>();
    world_ = std::make_unique<WorldRenderer>();
    ui_ = std::make_unique<UIRenderer>();
    std::string error;
    if (!world_->Init(desktopGL_, error) || !ui_->Init(desktopGL_, error)) {
        openError = "the renderer cannot start: " + error;
        ui_.reset();
        world_.reset();
        textures_.reset();
        window_.reset();
        return false;
    }
    // Leaving full screen (F11) gives the size asked for, centred.
    windowed_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(64, o.width),
                 std::max(64, o.height)};
    Log::Info(std::string("window open: ") +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    UpdateSize();
    return true;
}

void Display::UpdateSize() {
    SDL_GL_GetDrawableSize(window_->window, &pixelW_, &pixelH_);
    pixelW_ = std::max(1, pixelW_);
    pixelH_ = std::max(1, pixelH_);
    UIScreen::SetSize(pixelW_, pixelH_);
}

void Display::PollEvents() {
    if (!window_) return;
    UpdateSize();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_->window, &ww, &wh);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                Platform::Quit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:  // a phone: another app comes in front
                Report(Lifecycle::FocusLost);
                Report(Lifecycle::Background);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Report(Lifecycle::Foreground);
                Report(Lifecycle::FocusGained);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    UpdateSize();
                    SDL_GetWindowSize(window_->window, &ww, &wh);
                }
                // A minimised or hidden window is the desktop's background.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    Report(Lifecycle::Background);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                    Report(Lifecycle::Foreground);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Report(Lifecycle::FocusLost);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Report(Lifecycle::FocusGained);
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
                    const bool full =
                        (SDL_GetWindowFlags(window_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                    SetFullscreen(!full);
                    break;
                }
                DeviceInput::Handle(e, ww, wh, pixelW_, pixelH_);
                break;
            default:
                DeviceInput::Handle(e, ww, wh, pixelW_, pixelH_);
                break;
        }
    }
    DeviceInput::EndPoll();
}

float Display::reportedDpi() const {
    if (!window_ || !window_->window) return UIScreen::kDefaultDpi;
    float ddpi = 0;
    const int index = SDL_GetWindowDisplayIndex(window_->window);
    if (index < 0 || SDL_GetDisplayDPI(index, &ddpi, nullptr, nullptr) != 0 || !(ddpi >= 20))
        return UIScreen::kDefaultDpi;
    return ddpi;
}

void Display::WaitForEvent(int milliseconds) {
    if (window_) SDL_WaitEventTimeout(nullptr, std::max(0, milliseconds));
}

void Display::Draw(bool present) {
    const double t0 = NowMs();
    const double cpu0 = ThreadCpuMs();
    // A window narrower than the frame (portrait) shows the frame letterboxed: black bars,
    // the world and the UI inside.
    const ScreenRect frame = UIScreen::frame();
    const int fx = static_cast<int>(frame.x0), fy = static_cast<int>(frame.y0);
    const int fw = std::max(1, static_cast<int>(frame.width()));
    const int fh = std::max(1, static_cast<int>(frame.height()));
    const bool letterboxed = fw != pixelW_ || fh != pixelH_;
    world_->Prepare(fw, fh, Time::realtimeSinceStartup());
    world_->SetOrigin(fx, fy);
    const double t1 = NowMs();
    if (letterboxed) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, pixelW_, pixelH_);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    world_->Submit(*textures_);
    ui_->Draw(pixelW_, pixelH_, *textures_);
    if (present) SDL_GL_SwapWindow(window_->window);
    const double t2 = NowMs();
    stats_.prepareMs = t1 - t0;
    stats_.submitMs = t2 - t1;
    stats_.cpuMs = ThreadCpuMs() - cpu0;
    const WorldRenderer::Stats& w = world_->stats();
    stats_.worldDrawCalls = w.drawCalls;
    stats_.shadowDrawCalls = w.shadowDrawCalls;
    stats_.uiDrawCalls = ui_->drawCalls();
    stats_.drawCalls = w.drawCalls + ui_->drawCalls();
    stats_.triangles = w.triangles;
    stats_.shadowMaps = w.shadowMaps;
    stats_.skinned = w.skinned;
    stats_.lights = w.lights;
    stats_.renderScale = w.renderScale;
    stats_.hdr = w.hdr;
    stats_.drawn = true;
    stats_.textureBytes = GpuMemory::textureBytes();
    stats_.meshBytes = GpuMemory::meshBytes();
    stats_.shaderPrograms = GpuMemory::programs();
}

void Display::Render(World&) {
    if (!window_) return;
    Draw(true);
}

bool Display::ReadPixels(std::string& error, std::vector<unsigned char>& rgba, int& width,
                         int& height) {
    if (!window_) {
        error = "no window is open";
        return false;
    }
    UpdateSize();
    Draw(false);
    width = pixelW_;
    height = pixelH_;
    std::vector<unsigned char> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) {
        error = "the window's pixels cannot be read";
        return false;
    }
    // GL rows run bottom to top; pictures run top to bottom.
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(raw.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[row * static_cast<size_t>(y)],
                    &raw[row * static_cast<size_t>(height - 1 - y)], row);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window is opaque
    return true;
}

bool Display::Screenshot(const std::string& path, std::string& error) {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(error, rgba, w, h)) return false;
    return PngWriter::Write(path, rgba.data(), w, h, error);
}

void Display::PushTouch(TouchPhase phase, float x, float y, long long finger) {
    if (!window_) return;
    SDL_Event e{};
    e.type = phase == TouchPhase::Down ? SDL_FINGERDOWN
             : phase == TouchPhase::Up ? SDL_FINGERUP
                                       : SDL_FINGERMOTION;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_->window, &ww, &wh);
    SDL_Event m{};
    if (phase == TouchPhase::Move) {
        m.type = SDL_MOUSEMOTION;
        m.motion.which = SDL_TOUCH_MOUSEID;
        m.motion.x = static_cast<int>(x * static_cast<float>(ww));
        m.motion.y = static_cast<int>(y * static_cast<float>(wh));
    } else {
        m.type = phase == TouchPhase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        m.button.which = SDL_TOUCH_MOUSEID;
        m.button.button = SDL_BUTTON_LEFT;
        m.button.x = static_cast<int>(x * static_cast<float>(ww));
        m.button.y = static_cast<int>(y * static_cast<float>(wh));
    }
    SDL_PushEvent(&m);
}

void Display::WaitForGpu() {
    if (window_) glFinish();
}

void Display::CoverDisplay() {
    SDL_Rect bounds;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_->window));
    if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
    SDL_SetWindowPosition(window_->window, bounds.x, bounds.y);
    SDL_SetWindowSize(window_->window, bounds.w, bounds.h);
}

void Display::SetFullscreen(bool fullscreen) {
    if (!window_) return;
    const bool now = (SDL_GetWindowFlags(window_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (fullscreen == now) return;
    if (fullscreen) {
        Placement& p = windowed_;
        SDL_GetWindowPosition(window_->window, &p.x, &p.y);
        SDL_GetWindowSize(window_->window, &p.w, &p.h);
        CoverDisplay();  // as Open does, for a screen with no window manager
        SDL_SetWindowFullscreen(window_->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Asked while full screen, these only become the size and place to go back to.
        if (windowed_.w > 0) {
            SDL_SetWindowSize(window_->window, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_->window, windowed_.x, windowed_.y);
        }
        SDL_SetWindowFullscreen(window_->window, 0);
        if (windowed_.w > 0) {  // and again, for a screen whose window manager would not
            SDL_SetWindowSize(window_->window, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_->window, windowed_.x, windowed_.y);
        }
    }
    // Let the window system settle the new size before anyone lays out on it.
    SDL_PumpEvents();
    UpdateSize();
}

void Display::SetWindowSize(int width, int height) {
    if (!window_) return;
    SDL_SetWindowSize(window_->window, std::max(64, width), std::max(64, height));
    // Let the window system settle the new size before anyone lays out on it.
    SDL_PumpEvents();
    UpdateSize();
}

}  // namespace engine
