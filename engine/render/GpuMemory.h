#pragma once

#include <cstdint>

namespace engine {

// What the renderer holds on the GPU: the bytes of every live texture, render target and
// vertex/index buffer, and the shader programs linked. Counted where the renderer creates and
// deletes them (a phone's budget is measured against these), by GL name, so uploading again
// into the same name replaces its size rather than adding to it. Main thread only.
class GpuMemory {
  public:
    // The storage of an image: w x h texels of `bytesPerTexel`, its whole mip chain when
    // `mipmaps` (each level half the last, down to 1 x 1), times `layers` (6 for a cube map)
    // and `samples` (a multisampled buffer keeps every sample).
    static int64_t ImageBytes(int width, int height, int bytesPerTexel, bool mipmaps = false,
                              int layers = 1, int samples = 1);

    // The texture (or renderbuffer) `name` now holds `bytes`.
    static void SetTexture(unsigned name, int64_t bytes);
    static void SetRenderbuffer(unsigned name, int64_t bytes);
    // The buffer `name` now holds `bytes` of vertices or indices.
    static void SetBuffer(unsigned name, int64_t bytes);
    // glDelete* for `count` names, forgetting their bytes; zero names are skipped (as GL
    // does) and the names are set to zero.
    static void DeleteTextures(int count, unsigned* names);
    static void DeleteRenderbuffers(int count, unsigned* names);
    static void DeleteBuffers(int count, unsigned* names);
    // A shader program was linked / deleted.
    static void ProgramCreated();
    static void ProgramDeleted();

    // Textures and render targets, bytes.
    static int64_t textureBytes();
    // Vertex and index buffers, bytes.
    static int64_t meshBytes();
    // Shader programs alive.
    static int programs();
};

}  // namespace engine
