/*
 * Gives the world an off-screen buffer to be drawn into and turns the result into the window's
 * picture. BeginScene settles the frame's settings, makes the buffers fit them and binds the one
 * to draw into; after the world is drawn, Finish resolves multisampling, adds bloom, composites
 * and optionally anti-aliases. Init must have succeeded first, and frame_ carries the settings
 * from BeginScene to Finish. Buffers are kept between frames and remade when their size or format
 * changes. What the driver refuses is dropped step by step: multisampling, floating-point colour,
 * single effects, and at last the off-screen buffer itself.
 */
#include "engine/render/PostProcess.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/FramebufferCheck.h"
#include "engine/render/GpuMemory.h"
#include "engine/render/WorldShaders.h"

namespace engine {

namespace {

// Each bit switches on one define of the composite shader, and their sum is also the index into
// composite_. Floating-point colour with bloom and anti-aliasing gives 2 + 8 = 10.
constexpr int kToneMapped = 1, kBloom = 2, kGrain = 4, kLuma = 8;
constexpr float kBloomThreshold = 1.0f;  // of exposed light: what the tone curve nears white at
constexpr float kBloomStrength = 0.18f;

// Extensions are listed one at a time by index. Comparing the whole string keeps a longer name
// that merely contains this one from matching.
bool HasExtension(const char* name) {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const auto* e =
            reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

// The bound 2D texture's storage for a w x h colour buffer (half floats for HDR), sampled
// linearly and clamped at its edges, as the pass reads every one of its targets.
void AllocateColour(unsigned texture, int w, int h, bool hdr) {
    // Four half floats take 8 bytes a pixel, four 8-bit channels take 4.
    GpuMemory::SetTexture(texture, GpuMemory::ImageBytes(w, h, hdr ? 8 : 4));
    if (hdr)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has only level 0, and GL's default minifying filter expects mipmaps. Without
    // this line the texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

std::string Defines(int bits) {
    std::string d;
    if (bits & kToneMapped) d += "#define TONE_MAPPED 1\n";
    if (bits & kBloom) d += "#define BLOOM 1\n";
    if (bits & kGrain) d += "#define GRAIN 1\n";
    if (bits & kLuma) d += "#define LUMA 1\n";
    return d;
}

}  // namespace

PostProcess::PostProcess() = default;

// Deletes GL objects, so the context they were made in must still be current.
PostProcess::~PostProcess() {
    FreeScene();
    for (Target& t : bloom_) FreeTarget(t);
    FreeTarget(ldr_);
    if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
    GpuMemory::DeleteBuffers(1, &quadVbo_);
}

// Needs a current GL context. The builds are chained with ||, so the first one to fail ends the
// chain and leaves its message in error.
bool PostProcess::Init(bool desktopGL, std::string& error) {
    desktopGL_ = desktopGL;
    if (!bloomDown_.Build(shaders::QuadVertex(), shaders::BloomDown(), desktopGL, error) ||
        !bloomBright_.Build(shaders::QuadVertex(), shaders::BloomDown(), desktopGL, error,
                            "#define BRIGHT_PASS 1\n") ||
        !bloomUp_.Build(shaders::QuadVertex(), shaders::BloomUp(), desktopGL, error) ||
        !fxaa_.Build(shaders::QuadVertex(), shaders::Fxaa(), desktopGL, error) ||
        !fxaaGrain_.Build(shaders::QuadVertex(), shaders::Fxaa(), desktopGL, error,
                          "#define GRAIN 1\n"))
        return false;
    // The plain composite is what every frame can fall back on: build it now.
    if (!composite_[0].Build(shaders::QuadVertex(), shaders::Composite().c_str(), desktopGL, error))
        return false;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // From OpenGL ES 3.2 on, half-float colour can be drawn without an extension. Desktop GL can
    // do so too; ES 3.0 and 3.1 have to name one of the two extensions below.
    const bool es32 = version && std::strstr(version, "OpenGL ES 3.") &&
                      !std::strstr(version, "OpenGL ES 3.0") &&
                      !std::strstr(version, "OpenGL ES 3.1");
    hdrSupported_ = desktopGL || es32 || HasExtension("GL_EXT_color_buffer_float") ||
                    HasExtension("GL_EXT_color_buffer_half_float");
    GLint counts = 0;
    glGetInternalformativ(GL_RENDERBUFFER, hdrSupported_ ? GL_RGBA16F : GL_RGBA8,
                          GL_NUM_SAMPLE_COUNTS, 1, &counts);
    // GL lists sample counts in descending order, so asking for a single value returns the
    // largest.
    if (counts > 0)
        glGetInternalformativ(GL_RENDERBUFFER, hdrSupported_ ? GL_RGBA16F : GL_RGBA8, GL_SAMPLES, 1,
                              &maxSamples_);
    // The format queries above may raise errors on some drivers. GL holds an error until it is
    // read, so they are emptied here rather than turning up at a later, unrelated check.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Two triangles covering the whole of clip space, two floats a vertex. The viewport alone
    // decides which pixels a pass fills.
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    GpuMemory::SetBuffer(quadVbo_, sizeof quad);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    return true;
}

// Zeroing the names and sizes makes a second call harmless and lets EnsureScene see that nothing
// is allocated. sceneHdr_ and direct_ are left to the caller.
void PostProcess::FreeScene() {
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    GpuMemory::DeleteTextures(1, &sceneTex_);
    GpuMemory::DeleteRenderbuffers(1, &sceneDepth_);
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    GpuMemory::DeleteRenderbuffers(1, &msColor_);
    GpuMemory::DeleteRenderbuffers(1, &msDepth_);
    sceneFbo_ = sceneTex_ = sceneDepth_ = msFbo_ = msColor_ = msDepth_ = 0;
    sceneW_ = sceneH_ = samples_ = 0;
}

void PostProcess::FreeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    GpuMemory::DeleteTextures(1, &t.texture);
    t = {};
}

// Makes the target w x h, reusing its GL names when only the size changes. The early return does
// not compare hdr, so a target must be asked for with the same hdr each time: true for the bloom
// levels, false for ldr_. On failure the target is emptied, and the caller must do without it.
bool PostProcess::EnsureTarget(Target& t, int w, int h, bool hdr, const char* what) {
    if (t.fbo && t.w == w && t.h == h) return true;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.texture);
    }
    glBindTexture(GL_TEXTURE_2D, t.texture);
    AllocateColour(t.texture, w, h, hdr);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    if (!FramebufferCheck::Complete(what)) {
        FreeTarget(t);
        return false;
    }
    t.w = w;
    t.h = h;
    return true;
}

// Remakes the scene buffers when the size, format or sample count differs from last time. The
// world may be drawn multisampled, but later passes read sceneTex_, so the plain buffer is always
// made first and the multisampled one is an extra.
void PostProcess::EnsureScene(int w, int h, bool hdr, int samples) {
    // In direct mode there is no sceneFbo_, so direct_ has to count as being set up; otherwise the
    // failed attempt would be repeated every frame.
    if ((sceneFbo_ || direct_) && w == sceneW_ && h == sceneH_ && hdr == sceneHdr_ &&
        samples == samples_)
        return;
    FreeScene();
    direct_ = false;
    const GLenum color = hdr ? GL_RGBA16F : GL_RGBA8;
    glGenFramebuffers(1, &sceneFbo_);
    glGenTextures(1, &sceneTex_);
    glBindTexture(GL_TEXTURE_2D, sceneTex_);
    AllocateColour(sceneTex_, w, h, hdr);
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    GpuMemory::SetRenderbuffer(sceneDepth_, GpuMemory::ImageBytes(w, h, 4));
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTex_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    const bool complete = FramebufferCheck::Complete(
        hdr ? "the scene's floating-point colour buffer" : "the scene's colour buffer");
    if (complete && samples > 1) {
        glGenFramebuffers(1, &msFbo_);
        glGenRenderbuffers(1, &msColor_);
        glGenRenderbuffers(1, &msDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
        // The colour format must match sceneTex_, because Finish resolves one into the other with
        // a blit.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, color, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        GpuMemory::SetRenderbuffer(msColor_,
                                   GpuMemory::ImageBytes(w, h, hdr ? 8 : 4, false, 1, samples));
        GpuMemory::SetRenderbuffer(msDepth_, GpuMemory::ImageBytes(w, h, 4, false, 1, samples));
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        if (!FramebufferCheck::Complete("the multisampled scene buffer")) {
            // Losing multisampling is not fatal. With msFbo_ back at 0 the scene goes into the
            // plain buffer, and a maxSamples_ of 0 makes BeginScene ask for no samples from then
            // on.
            glDeleteFramebuffers(1, &msFbo_);
            GpuMemory::DeleteRenderbuffers(1, &msColor_);
            GpuMemory::DeleteRenderbuffers(1, &msDepth_);
            msFbo_ = msColor_ = msDepth_ = 0;
            maxSamples_ = 0;
        }
    }
    if (!complete && hdr) {
        // Said to draw floating point, but cannot: map the scene as it is lit from now on.
        Log::WarningOnce("render:hdr",
                         "floating-point colour cannot be drawn here; tone mapping as it is lit");
        // Cleared so that BeginScene stops asking for floating point. The call below passes hdr as
        // false, so it cannot come back to this branch and the recursion is one level deep.
        hdrSupported_ = false;
        FreeScene();
        EnsureScene(w, h, false, 0);
        return;
    }
    if (!complete) {
        // Not even plain colour: the world is drawn straight into the window, mapped as it is
        // lit, without the screen effects. Tried again when the size or the level changes.
        FreeScene();
        direct_ = true;
        maxSamples_ = 0;
        samples = 0;
    }
    sceneW_ = w;
    sceneH_ = h;
    sceneHdr_ = hdr;
    samples_ = samples;
}

// Returns true when the scene buffer holds floating-point light, to be tone mapped later by
// Finish. False means the colours must be mapped while the world is being lit.
bool PostProcess::BeginScene(const Frame& frame) {
    frame_ = frame;
    frame_.hdr = frame.hdr && hdrSupported_;
    // Clamped to what the driver offers: 8 asked with a maximum of 4 gives 4. A result of 1 is
    // passed on as 0, since one sample needs no separate buffer.
    const int samples = frame.msaa > 1 ? std::min(frame.msaa, maxSamples_) : 0;
    EnsureScene(frame.sceneW, frame.sceneH, frame_.hdr, samples > 1 ? samples : 0);
    // EnsureScene may have fallen back to plain colour, so the format it really got is read back.
    frame_.hdr = sceneHdr_;
    if (direct_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(frame.originX, frame.originY, frame.windowW, frame.windowH);
        glScissor(frame.originX, frame.originY, frame.windowW, frame.windowH);
        glEnable(GL_SCISSOR_TEST);  // the scene's clear stays inside its picture
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : sceneFbo_);
    glViewport(0, 0, sceneW_, sceneH_);
    return sceneHdr_;
}

void PostProcess::Quad() {
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// Fills the bloom levels from the scene and leaves the finished glow in bloom_[0]. Returns the
// number of draws, including those made before a buffer failed; in that case bloomBroken_ keeps
// bloom off from then on.
int PostProcess::Bloom() {
    int draws = 0;
    int w = sceneW_, h = sceneH_;
    unsigned src = sceneTex_;
    int srcW = w, srcH = h;
    glActiveTexture(GL_TEXTURE0);
    for (size_t i = 0; i < bloom_.size(); ++i) {
        // Each level is half the one before: a 1280 x 720 scene gives 640 x 360, then 320 x 180.
        // The floor of 1 keeps tiny windows from asking for an empty texture.
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        if (!EnsureTarget(bloom_[i], w, h, true, "a bloom buffer")) {
            bloomBroken_ = true;
            return draws;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, bloom_[i].fbo);
        glViewport(0, 0, w, h);
        const GLProgram& p = i == 0 ? bloomBright_ : bloomDown_;
        p.Use();
        glUniform1i(p.Uniform("uSrc"), 0);
        glUniform2f(p.Uniform("uTexel"), 1.0f / static_cast<float>(srcW),
                    1.0f / static_cast<float>(srcH));
        // The scene texture is not yet exposed, so the threshold is divided by the exposure
        // instead: at exposure 2, light above 0.5 counts as bright. The lower limit avoids
        // dividing by zero.
        glUniform1f(p.Uniform("uThreshold"), kBloomThreshold / std::max(frame_.exposure, 1e-3f));
        glBindTexture(GL_TEXTURE_2D, src);
        Quad();
        ++draws;
        src = bloom_[i].texture;
        srcW = w;
        srcH = h;
    }
    // Back up, each level added onto the one above it.
    glEnable(GL_BLEND);
    // Plain addition, so each level keeps its own blur and gains the wider ones below it.
    glBlendFunc(GL_ONE, GL_ONE);
    bloomUp_.Use();
    glUniform1i(bloomUp_.Uniform("uSrc"), 0);
    // Runs from the smallest level upwards and stops at 1, because every step writes to the level
    // before it. No step reads the texture it is drawing into.
    for (size_t i = bloom_.size() - 1; i > 0; --i) {
        Target& to = bloom_[i - 1];
        glBindFramebuffer(GL_FRAMEBUFFER, to.fbo);
        glViewport(0, 0, to.w, to.h);
        glUniform2f(bloomUp_.Uniform("uTexel"), 1.0f / static_cast<float>(to.w),
                    1.0f / static_cast<float>(to.h));
        glBindTexture(GL_TEXTURE_2D, bloom_[i].texture);
        Quad();
        ++draws;
    }
    glDisable(GL_BLEND);
    return draws;
}

// Completes the frame begun by BeginScene and returns the number of draws made. Depth testing,
// culling and blending are left off on both paths, so the next scene has to enable what it needs.
int PostProcess::Finish() {
    if (direct_) {
        // Undoes the scissor set by BeginScene, which would otherwise clip whatever is drawn next.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        return 0;
    }
    int draws = 0;
    if (msFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo_);
        // Resolves the samples into sceneTex_. OpenGL ES requires equal rectangles for a
        // multisampled source, and only colour is copied since the passes below never read depth.
        glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    if (frame_.bloom && sceneHdr_ && !bloomBroken_) draws += Bloom();
    // Worked out again after the call above, because Bloom may just have failed and set
    // bloomBroken_. The composite must not then read a half-made glow.
    const bool bloom = frame_.bloom && sceneHdr_ && !bloomBroken_;
    // The anti-aliasing pass reads the mapped picture from a buffer of its own.
    bool fxaa = frame_.fxaa && !fxaaBroken_;
    if (fxaa && !EnsureTarget(ldr_, sceneW_, sceneH_, false, "the anti-aliasing buffer")) {
        fxaaBroken_ = true;
        fxaa = false;
    }

    int bits = 0;
    if (!sceneHdr_) bits |= kToneMapped;
    if (bloom) bits |= kBloom;
    // Grain belongs to the last pass. With anti-aliasing on, it is left to that pass, so the edge
    // filter does not work on the noise.
    if (fxaa)
        bits |= kLuma;
    else if (frame_.grain)
        bits |= kGrain;
    GLProgram* composite = &composite_[static_cast<size_t>(bits)];
    // Variants are built the first time a frame needs them, so a change of settings may compile a
    // shader in mid-game.
    if (!composite->id()) {
        std::string error;
        if (!composite->Build(shaders::QuadVertex(), shaders::Composite().c_str(), desktopGL_,
                              error, Defines(bits))) {
            Log::WarningOnce("render:composite", "a post-processing shader failed: " + error);
            // Index 0 was built in Init, which fails without it, so there is a program to draw
            // with even when this variant does not compile.
            composite = &composite_[0];
        }
    }
    if (fxaa) {
        glBindFramebuffer(GL_FRAMEBUFFER, ldr_.fbo);
        glViewport(0, 0, sceneW_, sceneH_);
    } else {
        // Framebuffer 0 is the window. The picture may cover only part of it, and the viewport
        // stretches the scene buffer to that part when their sizes differ.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(frame_.originX, frame_.originY, frame_.windowW, frame_.windowH);
    }
    composite->Use();
    glUniform1i(composite->Uniform("uScene"), 0);
    glUniform1i(composite->Uniform("uBloom"), 1);
    glUniform1f(composite->Uniform("uBloomStrength"), kBloomStrength);
    glUniform3f(composite->Uniform("uLook"), frame_.exposure, frame_.gamma,
                frame_.effects ? 1.0f : 0.0f);
    glUniform1f(composite->Uniform("uTime"), frame_.time);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloom ? bloom_[0].texture : 0);
    // Unit 0 is made active last because the anti-aliasing pass below binds its texture without
    // choosing a unit.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTex_);
    Quad();
    ++draws;

    if (fxaa) {
        // Leaving ldr_'s framebuffer before its texture is sampled matters: reading a texture
        // while drawing into it is undefined in GL.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(frame_.originX, frame_.originY, frame_.windowW, frame_.windowH);
        const GLProgram& pass = frame_.grain ? fxaaGrain_ : fxaa_;
        pass.Use();
        glUniform1i(pass.Uniform("uSrc"), 0);
        glUniform2f(pass.Uniform("uTexel"), 1.0f / static_cast<float>(sceneW_),
                    1.0f / static_cast<float>(sceneH_));
        glUniform1f(pass.Uniform("uTime"), frame_.time);
        glBindTexture(GL_TEXTURE_2D, ldr_.texture);
        Quad();
        ++draws;
    }
    glBindVertexArray(0);
    return draws;
}

}  // namespace engine
