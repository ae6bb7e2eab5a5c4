#pragma once

namespace engine {

// The screen the UI is laid out on, in pixels. The window sets it to its drawable size every
// frame; headless runs keep a virtual 1280x720 so that layout and pointer routing (and the
// automation's clicks, which go through them) behave as on a device.
class UIScreen {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    static int width();
    static int height();
    static void SetSize(int width, int height);  // [Limit: >= 1 each]
    static void Reset();
};

}  // namespace engine
