#pragma once

union SDL_Event;

namespace engine {

// Feeds the window's devices into Input: keyboard (Escape and the phone's back key are one
// key; WASD and the arrows move), mouse and fingers (pointers, which Input routes to the UI;
// a drag that no control took turns the view), and game controllers (buttons and axes; Input
// maps them onto the game's keys and axes). Touches also arrive from SDL as mouse events;
// those are dropped so a tap clicks once.
class DeviceInput {
  public:
    // One SDL event. Sizes map window coordinates to drawable pixels.
    static void Handle(const SDL_Event& event, int windowWidth, int windowHeight, int pixelWidth,
                       int pixelHeight);
    // After the events of a frame: movement axes from the held keys (only written when they
    // change, so the automation's `axis` stays until a key moves).
    static void EndPoll();
    static void Reset();

    static constexpr float kMouseDegreesPerPixel = 0.15f;
};

}  // namespace engine
