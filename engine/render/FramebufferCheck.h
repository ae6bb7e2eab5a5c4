#pragma once

namespace engine {

// The check made after building an offscreen target (the scene's colour buffer, bloom, the
// shadow maps): whether the GPU can draw into the framebuffer bound to GL_FRAMEBUFFER. A
// target it cannot draw into is reported as an error naming the target and GL's status, and
// its owner takes the plainer path (the scene straight to the window, no bloom, no shadows
// from that map) instead of drawing a black screen.
class FramebufferCheck {
  public:
    // `target` names it in the error ("the scene's colour buffer").
    static bool Complete(const char* target);
    // Tests: every check fails, as on a GPU that can draw into none of these targets.
    static void SetFailAll(bool fail);
};

}  // namespace engine
