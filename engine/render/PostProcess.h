#pragma once

#include <array>
#include <string>

#include "engine/render/GLProgram.h"

namespace engine {

// The scene's own framebuffer and what happens between it and the window: the scene is drawn
// in floating-point colour (multisampled where the quality level asks for it), then bloom,
// the tone curve and gamma, grading, vignette, anti-aliasing and grain take it to the window,
// scaling it up from the render scale on the way. Where the GPU cannot draw floating-point
// colour, or the quality level does not ask for it, the scene is mapped as it is lit and only
// the screen effects remain.
class PostProcess {
  public:
    struct Frame {
        int sceneW = 1, sceneH = 1;    // the world's resolution
        int windowW = 1, windowH = 1;  // the picture's in the window
        int originX = 0, originY = 0;  // its lower-left corner in the window (a letterbox)
        bool hdr = true;               // floating-point scene (where the GPU can)
        bool bloom = false;
        bool fxaa = false;
        int msaa = 0;          // samples; 0 or 1: none
        bool effects = false;  // grading and vignette
        bool grain = false;
        float exposure = 1, gamma = 2.2f;
        float time = 0;  // seconds, moves the grain
    };

    PostProcess();
    ~PostProcess();
    PostProcess(const PostProcess&) = delete;
    PostProcess& operator=(const PostProcess&) = delete;

    bool Init(bool desktopGL, std::string& error);
    // Makes the scene framebuffer ready for `frame` and binds it. Returns whether the scene
    // is floating point (else the world shader maps it to the screen itself).
    bool BeginScene(const Frame& frame);
    // Resolves the scene, runs the passes and leaves the window's framebuffer bound. Returns
    // the draw calls it made.
    int Finish();
    // What the GPU offers, found at Init.
    bool hdrSupported() const { return hdrSupported_; }
    int maxSamples() const { return maxSamples_; }

  private:
    struct Target {
        unsigned fbo = 0, texture = 0;
        int w = 0, h = 0;
    };
    void EnsureScene(int w, int h, bool hdr, int samples);
    // False when the GPU cannot draw into it (reported; the target is freed).
    bool EnsureTarget(Target& t, int w, int h, bool hdr, const char* what);
    void FreeScene();
    void FreeTarget(Target& t);
    int Bloom();
    void Quad();

    GLProgram bloomDown_, bloomBright_, bloomUp_, fxaa_, fxaaGrain_;
    // Composite variants by what comes before and after it.
    std::array<GLProgram, 16> composite_;
    bool desktopGL_ = false;
    bool hdrSupported_ = false;
    int maxSamples_ = 0;
    unsigned quadVao_ = 0, quadVbo_ = 0;

    // The scene: a texture to read, and multisampled buffers drawn into when asked.
    unsigned sceneFbo_ = 0, sceneTex_ = 0, sceneDepth_ = 0;
    unsigned msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    int sceneW_ = 0, sceneH_ = 0, samples_ = 0;
    bool sceneHdr_ = false;
    // Targets the GPU would not draw into: the scene (drawn straight into the window, mapped
    // as lit, without the screen effects), bloom's, the anti-aliasing pass's.
    bool direct_ = false, bloomBroken_ = false, fxaaBroken_ = false;
    std::array<Target, 4> bloom_{};
    Target ldr_;  // the mapped scene, for the anti-aliasing pass
    Frame frame_;
    std::string error_;
};

}  // namespace engine
