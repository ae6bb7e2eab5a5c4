/*
 * Keeps a running account of GPU storage from the sizes callers report; GL is not asked for them.
 * Textures, renderbuffers and buffers have separate ledgers, because GL numbers each kind on its
 * own and the same name can occur in all three. The Delete calls drop the record and free the GL
 * object together, so an object deleted by other means would stay counted.
 */
#include "engine/render/GpuMemory.h"

#include <GLES3/gl3.h>

#include <unordered_map>

namespace engine {

namespace {

struct Ledger {
    std::unordered_map<unsigned, int64_t> bytes;
    int64_t total = 0;

    void Set(unsigned name, int64_t b) {
        if (name == 0) return;
        int64_t& slot = bytes[name];
        // A new name starts at 0 and adds its full size; going from 100 to 40 bytes changes the
        // total by -60.
        total += b - slot;
        slot = b;
    }
    void Forget(unsigned name) {
        auto it = bytes.find(name);
        // A name whose size was never reported leaves the total unchanged.
        if (it == bytes.end()) return;
        total -= it->second;
        bytes.erase(it);
    }
    // Forgets each name that is set, gives it back to GL and zeroes it.
    void Delete(int count, unsigned* names, void(GL_APIENTRY* glDelete)(GLsizei, const GLuint*)) {
        for (int i = 0; i < count; ++i) {
            if (!names[i]) continue;
            Forget(names[i]);
            glDelete(1, &names[i]);
            names[i] = 0;
        }
    }
};

// Made on the first call, so it is ready even if another file's static initialiser uses it.
Ledger& Textures() {
    static Ledger l;
    return l;
}
Ledger& Renderbuffers() {
    static Ledger l;
    return l;
}
Ledger& Buffers() {
    static Ledger l;
    return l;
}
int& Programs() {
    static int n = 0;
    return n;
}

}  // namespace

int64_t GpuMemory::ImageBytes(int width, int height, int bytesPerTexel, bool mipmaps, int layers,
                              int samples) {
    int64_t texels = 0;
    int64_t w = width, h = height;
    for (;;) {
        // With mipmaps, 4 x 2 adds 8, then 2 x 1 adds 2 and 1 x 1 adds 1: 11 texels, or 44 bytes
        // at 4 bytes each.
        texels += w * h;
        if (!mipmaps || (w == 1 && h == 1)) break;
        // A side that has reached 1 stays there while the other goes on halving.
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    return texels * bytesPerTexel * layers * (samples > 1 ? samples : 1);
}

void GpuMemory::SetTexture(unsigned name, int64_t bytes) {
    Textures().Set(name, bytes);
}
void GpuMemory::SetRenderbuffer(unsigned name, int64_t bytes) {
    Renderbuffers().Set(name, bytes);
}
void GpuMemory::SetBuffer(unsigned name, int64_t bytes) {
    Buffers().Set(name, bytes);
}

void GpuMemory::DeleteTextures(int count, unsigned* names) {
    Textures().Delete(count, names, glDeleteTextures);
}

void GpuMemory::DeleteRenderbuffers(int count, unsigned* names) {
    Renderbuffers().Delete(count, names, glDeleteRenderbuffers);
}

void GpuMemory::DeleteBuffers(int count, unsigned* names) {
    Buffers().Delete(count, names, glDeleteBuffers);
}

void GpuMemory::ProgramCreated() {
    ++Programs();
}
void GpuMemory::ProgramDeleted() {
    // Nothing stops the count at zero, so each call must pair with an earlier ProgramCreated.
    --Programs();
}

int64_t GpuMemory::textureBytes() {
    return Textures().total + Renderbuffers().total;
}
int64_t GpuMemory::meshBytes() {
    return Buffers().total;
}
int GpuMemory::programs() {
    return Programs();
}

}  // namespace engine
