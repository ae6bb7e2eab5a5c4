#pragma once

union SDL_Event;

namespace engine {

// Feeds the window's devices into Input: keyboard (Escape and the phone's back key are one
// key; what the others do is the bindings'), mouse and fingers (pointers, which Input routes to
// the UI; a drag that no control took turns the view), and game controllers (buttons and axes;
// Input maps them onto the game's actions and axes). Touches also arrive from SDL as mouse events;
// those are dropped so a tap clicks once.
class DeviceInput {
  public:
    // One SDL event. Sizes map window coordinates to drawable pixels.
    static void Handle(const SDL_Event& event, int windowWidth, int windowHeight, int pixelWidth,
                       int pixelHeight);
    // After the events of a frame. Nothing is left to do here since the keys walk through
    // Input's actions; kept for the window's loop.
    static void EndPoll();
    static void Reset();

    static constexpr float kMouseDegreesPerPixel = 0.15f;
};

}  // namespace engine
