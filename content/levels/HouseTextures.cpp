#include "content/levels/HouseTextures.h"

#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/render/TextureRegistry.h"

namespace content {

namespace {

constexpr int kSize = 64;

// A small deterministic hash noise in [0, 1], so the tiles are the same on every run.
float Noise(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

using Shader = std::function<void(int x, int y, float& r, float& g, float& b)>;

void Make(const char* name, const Shader& shade) {
    engine::TextureRegistry::Paint(name, kSize, kSize, [&](int x, int y) {
        float r = 1, g = 1, b = 1;
        shade(x, y, r, g, b);
        return engine::Color{r, g, b, 1};
    });
}

}  // namespace

void RegisterHouseTextures() {
    // Faded striped wallpaper with stains; the material's colour tints it.
    Make("wallpaper", [](int x, int y, float& r, float& g, float& b) {
        const float stripe = (x % 16 < 2) ? 0.82f : 1.0f;
        const float stain = 1.0f - 0.25f * Noise(x / 8, y / 8, 1) * Noise(x / 3, y / 3, 2);
        r = g = b = stripe * stain * (0.92f + 0.08f * Noise(x, y, 3));
    });
    // Bricks in running bond.
    Make("bricks", [](int x, int y, float& r, float& g, float& b) {
        const int row = y / 8;
        const int bx = (x + (row % 2) * 8) % 16;
        const bool mortar = y % 8 == 0 || bx == 0;
        const float v = mortar ? 0.55f : 0.85f + 0.15f * Noise((x + (row % 2) * 8) / 16, row, 4);
        r = g = b = v;
    });
    // Floorboards along x with their grain.
    Make("wood_floor", [](int x, int y, float& r, float& g, float& b) {
        const bool seam = y % 16 == 0 || (x + (y / 16) * 23) % 64 == 0;
        const float grain =
            0.85f + 0.15f * std::sin(static_cast<float>(x) * 0.35f + Noise(x / 4, y, 5) * 3);
        r = g = b = seam ? 0.45f : grain * (0.9f + 0.1f * Noise(x / 16, y / 16, 6));
    });
    Make("wood", [](int x, int y, float& r, float& g, float& b) {
        r = g = b = 0.85f + 0.15f * std::sin(static_cast<float>(y) * 0.5f + Noise(x, y / 6, 7) * 2);
    });
    Make("grass", [](int x, int y, float& r, float& g, float& b) {
        const float v = 0.7f + 0.3f * Noise(x, y, 8);
        r = v * 0.9f;
        g = v;
        b = v * 0.85f;
    });
    Make("plaster", [](int x, int y, float& r, float& g, float& b) {
        r = g = b = 0.9f + 0.1f * Noise(x / 2, y / 2, 9) -
                    0.2f * (Noise(x / 10, y / 10, 10) > 0.93f ? 1.0f : 0.0f);
    });
    Make("linen", [](int x, int y, float& r, float& g, float& b) {
        r = g = b = ((x + y) % 4 < 2) ? 0.95f : 0.88f;
    });
    Make("fabric", [](int x, int y, float& r, float& g, float& b) {
        r = g = b = 0.85f + 0.15f * ((x / 4 + y / 4) % 2);
    });
}

}  // namespace content
