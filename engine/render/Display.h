#pragma once

namespace engine {

class World;

// The window and what is drawn in it: SDL2 + OpenGL ES 3 (GL 3.3 core where ES is missing).
// Absent in headless runs.
class Display {
  public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    static Display* instance();

    // Opens the window; false with a message when it cannot be created.
    bool Open();
    // Device events since the last frame go to Input (and touches to the UI).
    void PollEvents();
    // Draws the world and the UI on top, then presents.
    void Render(World& world);
};

}  // namespace engine
