#include "content/levels/HouseTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/render/TextureRegistry.h"

namespace content {

namespace {

constexpr int kSmall = 64;   // props: wood, linen, fabric
constexpr int kLarge = 128;  // walls and floors: one tile a metre

// A small deterministic hash noise in [0, 1], so the tiles are the same on every run.
float Noise(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Noise smoothed between the points of a grid `cell` pixels apart, wrapping at `size` so the
// tile repeats without a seam.
float Smooth(int x, int y, int cell, int size, uint32_t seed) {
    const int n = std::max(1, size / cell);
    const float fx = static_cast<float>(x) / static_cast<float>(cell);
    const float fy = static_cast<float>(y) / static_cast<float>(cell);
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto at = [&](int i, int j) { return Noise(((i % n) + n) % n, ((j % n) + n) % n, seed); };
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Stains and wear: a few octaves of smooth noise, 0 clean .. 1 filthy.
float Grime(int x, int y, int size, uint32_t seed) {
    return 0.55f * Smooth(x, y, size / 2, size, seed) +
           0.3f * Smooth(x, y, size / 8, size, seed + 1) +
           0.15f * Smooth(x, y, size / 32, size, seed + 2);
}

float Clamp(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// A grey tile (the material's colour tints it); `shade(x, y)` is the brightness.
void Grey(const std::string& name, int size, const std::function<float(int, int)>& shade) {
    engine::TextureRegistry::Paint(name, size, size, [shade](int x, int y) {
        const float v = Clamp(shade(x, y));
        return engine::Color{v, v, v, 1};
    });
}

// Boards along x, `width` pixels wide, their ends staggered, with grain and seams.
float Boards(int x, int y, int size, int width, float seam, uint32_t seed) {
    const int board = y / width;
    const int length = size / 2;
    const int shift = static_cast<int>(Noise(board, 0, seed) * static_cast<float>(length));
    const int along = (x + shift) % length;
    if (y % width == 0 || along == 0) return seam;
    const float tone = 0.82f + 0.18f * Noise(board, (x + shift) / length, seed + 1);
    const float grain =
        0.9f + 0.1f * std::sin(static_cast<float>(x) * 0.45f +
                               6.0f * Smooth(x, y, 8, size, seed + 2) + static_cast<float>(board));
    return tone * grain;
}

// Everything in [0, size) that repeats every `period` pixels, centred: -0.5 .. 0.5.
float Centred(int v, int period) {
    return static_cast<float>(v % period) / static_cast<float>(period) - 0.5f;
}

void RegisterWallpapers() {
    const int S = kLarge;
    // A rented cottage: cream stripes and a small sprig between them, water stains.
    Grey("wallpaper_stripes", S, [](int x, int y) {
        const float stripe = (x % 32 < 3) ? 0.8f : 1.0f;
        const float sprig =
            (std::hypot(Centred(x + 16, 32), Centred(y + (x / 32 % 2) * 16, 32)) < 0.1f) ? 0.86f
                                                                                         : 1.0f;
        return stripe * sprig * (1.0f - 0.3f * std::pow(Grime(x, y, S, 11), 3.0f) * 2.0f) *
               (0.95f + 0.05f * Noise(x, y, 12));
    });
    // A farmhouse: upright slats with dark gaps; the low sun comes through them.
    Grey("wallpaper_slats", S, [](int x, int y) {
        return Boards(y, x, S, 16, 0.35f, 21) * (1.0f - 0.25f * Grime(x, y, S, 22));
    });
    // A town house: damask, a medallion on a lattice, darker ground.
    Grey("wallpaper_damask", S, [](int x, int y) {
        const float u = Centred(x, 64), v = Centred(y + (x / 64 % 2) * 32, 64);
        const float r = std::hypot(u * 1.4f, v);
        const float petals = 0.5f + 0.5f * std::cos(std::atan2(v, u) * 6);
        const bool medallion = r < 0.18f + 0.12f * petals && r > 0.06f;
        const bool lattice = std::abs(std::abs(u) - std::abs(v)) < 0.03f;
        return (medallion || lattice ? 1.0f : 0.72f) * (1.0f - 0.2f * Grime(x, y, S, 31));
    });
    // A doctor's house: pale square tiles with grout.
    Grey("wallpaper_tiles", S, [](int x, int y) {
        if (x % 32 < 2 || y % 32 < 2) return 0.62f;
        return (0.9f + 0.1f * Noise(x / 32, y / 32, 41)) * (1.0f - 0.12f * Grime(x, y, S, 42));
    });
    // A schoolmaster's house: chalky wash with ruled lines and smudges.
    Grey("wallpaper_ruled", S, [](int x, int y) {
        const float line = (y % 16 == 0) ? 0.82f : 1.0f;
        const float margin = (x % 128 == 20) ? 0.8f : 1.0f;
        return line * margin * (0.92f + 0.08f * Smooth(x, y, 4, S, 51)) *
               (1.0f - 0.3f * Grime(x, y, S, 52));
    });
    // A lake house: wide upright planks, rotten in places.
    Grey("wallpaper_panels", S, [](int x, int y) {
        const float rot = Grime(x, y, S, 61);
        return Boards(y, x, S, 32, 0.3f, 62) * (rot > 0.62f ? 0.55f : 1.0f - 0.3f * rot);
    });
    // A mansion: dense brocade, bright threads on a dark ground.
    Grey("wallpaper_brocade", S, [](int x, int y) {
        const float u = Centred(x, 32), v = Centred(y, 32);
        const float swirl = std::sin((u * u + v * v) * 60.0f + std::atan2(v, u) * 2.0f);
        const float thread = std::abs(swirl) < 0.35f ? 1.0f : 0.55f;
        const float rib = (x + y) % 4 == 0 ? 0.9f : 1.0f;
        return thread * rib * (1.0f - 0.15f * Grime(x, y, S, 71));
    });
    // An orphanage wing: washed pastel with rows of small stars.
    Grey("wallpaper_nursery", S, [](int x, int y) {
        const float u = Centred(x + (y / 32 % 2) * 16, 32), v = Centred(y, 32);
        const float a = std::atan2(v, u), r = std::hypot(u, v);
        const bool star = r < 0.08f + 0.06f * std::cos(a * 5);
        return (star ? 0.78f : 1.0f) * (1.0f - 0.25f * Grime(x, y, S, 81));
    });
    // A burned house: soot streaks running up the wall, blistered paint.
    Grey("wallpaper_charred", S, [](int x, int y) {
        const float streak = Smooth(x, y / 8, 6, S, 91);
        const float blister = Noise(x / 3, y / 3, 92) > 0.97f ? 0.6f : 1.0f;
        return (0.5f + 0.5f * streak * streak) * blister * (1.0f - 0.35f * Grime(x, y, S, 93));
    });
    // Her own house: bare bone-white plaster, cracked.
    Grey("wallpaper_bare", S, [](int x, int y) {
        const float crack = std::abs(Smooth(x, y, 16, S, 101) - 0.5f) < 0.012f ? 0.55f : 1.0f;
        return crack * (0.9f + 0.1f * Smooth(x, y, 2, S, 102)) *
               (1.0f - 0.25f * Grime(x, y, S, 103));
    });
}

void RegisterFloors() {
    const int S = kLarge;
    Grey("floor_pine", S, [](int x, int y) {
        return 0.15f +
               0.85f * Boards(x, y, S, 16, 0.4f, 111) * (1.0f - 0.15f * Grime(x, y, S, 112));
    });
    Grey("floor_planks", S, [](int x, int y) {  // wide, weathered grey
        return Boards(x, y, S, 32, 0.35f, 121) * (0.85f + 0.15f * Smooth(x, y, 2, S, 122));
    });
    Grey("floor_oak", S, [](int x, int y) {  // dark narrow boards, polished once
        return Boards(x, y, S, 11, 0.45f, 131) * (1.0f - 0.2f * Grime(x, y, S, 132));
    });
    Grey("floor_checker", S, [](int x, int y) {  // a surgery's tiles
        const bool dark = ((x / 32) + (y / 32)) % 2 == 1;
        return (dark ? 0.32f : 0.95f) * (0.93f + 0.07f * Noise(x, y, 141)) *
               (1.0f - 0.15f * Grime(x, y, S, 142));
    });
    Grey("floor_boards", S, [](int x, int y) {  // worn school boards
        const float worn = Smooth(x, y, 32, S, 152);
        return Boards(x, y, S, 13, 0.42f, 151) * (0.8f + 0.3f * worn);
    });
    Grey("floor_rotten", S, [](int x, int y) {  // warped, gaps between boards
        const float b = Boards(x, y, S, 24, 0.15f, 161);
        return Grime(x, y, S, 162) > 0.7f ? 0.3f : b * (0.75f + 0.25f * Smooth(x, y, 4, S, 163));
    });
    Grey("floor_parquet", S, [](int x, int y) {  // herringbone
        const int cell = 16;
        const int bx = x / cell, by = y / cell;
        const bool flip = (bx + by) % 2 == 0;
        const int along = flip ? x % (cell * 2) : y % (cell * 2);
        const bool seam = (flip ? y : x) % cell == 0 || along == 0;
        return seam ? 0.4f
                    : (0.78f + 0.22f * Noise(bx, by, 171)) *
                          (0.92f + 0.08f * std::sin(static_cast<float>(along)));
    });
    Grey("floor_lino", S, [](int x, int y) {  // speckled linoleum, scuffed
        const float speck = Noise(x, y, 181) > 0.9f ? 0.8f : 1.0f;
        return speck * (0.85f + 0.15f * Smooth(x, y, 8, S, 182)) *
               (1.0f - 0.25f * Grime(x, y, S, 183));
    });
    Grey("floor_ash", S, [](int x, int y) {  // charred boards, cracked, ash in the seams
        const float b = Boards(x, y, S, 20, 0.7f, 191);
        const float crack = Noise(x / 2, y, 192) > 0.97f ? 0.2f : 1.0f;
        return 0.25f + 0.6f * b * crack * (1.0f - 0.5f * Grime(x, y, S, 193));
    });
    Grey("floor_stone", S, [](int x, int y) {  // flagstones
        const int row = y / 42;
        const int w = 48 + 16 * (row % 2);
        const int shift = row * 23;
        const bool joint = y % 42 < 2 || (x + shift) % w < 2;
        return joint ? 0.45f
                     : (0.75f + 0.2f * Noise((x + shift) / w, row, 201)) *
                           (0.9f + 0.1f * Smooth(x, y, 4, S, 202));
    });
}

}  // namespace

void RegisterHouseTextures() {
    RegisterWallpapers();
    RegisterFloors();
    const int S = kSmall;
    // The old names stay for anything that still asks for them.
    Grey("wallpaper", S, [](int x, int y) {
        const float stripe = (x % 16 < 2) ? 0.82f : 1.0f;
        const float stain = 1.0f - 0.25f * Noise(x / 8, y / 8, 1) * Noise(x / 3, y / 3, 2);
        return stripe * stain * (0.92f + 0.08f * Noise(x, y, 3));
    });
    Grey("wood_floor", S, [](int x, int y) { return Boards(x, y, S, 16, 0.45f, 5); });
    // Bricks in running bond.
    Grey("bricks", S, [](int x, int y) {
        const int row = y / 8;
        const int bx = (x + (row % 2) * 8) % 16;
        const bool mortar = y % 8 == 0 || bx == 0;
        return mortar ? 0.55f : 0.85f + 0.15f * Noise((x + (row % 2) * 8) / 16, row, 4);
    });
    Grey("wood", S, [](int x, int y) {
        return 0.85f + 0.15f * std::sin(static_cast<float>(y) * 0.5f + Noise(x, y / 6, 7) * 2);
    });
    engine::TextureRegistry::Paint("grass", S, S, [](int x, int y) {
        const float v = 0.7f + 0.3f * Noise(x, y, 8);
        return engine::Color{v * 0.9f, v, v * 0.85f, 1};
    });
    Grey("plaster", S, [](int x, int y) {
        return 0.9f + 0.1f * Noise(x / 2, y / 2, 9) -
               0.2f * (Noise(x / 10, y / 10, 10) > 0.93f ? 1.0f : 0.0f);
    });
    Grey("linen", S, [](int x, int y) { return ((x + y) % 4 < 2) ? 0.95f : 0.88f; });
    Grey("fabric", S, [](int x, int y) { return 0.85f + 0.15f * ((x / 4 + y / 4) % 2); });
    Grey("metal", S, [](int x, int y) {
        return 0.8f + 0.2f * Smooth(x, y / 8, 4, S, 13) - (Noise(x, y, 14) > 0.98f ? 0.2f : 0);
    });
}

std::string WallpaperTexture(const std::string& name) {
    return "wallpaper_" + name;
}

std::string FloorTexture(const std::string& name) {
    return "floor_" + name;
}

}  // namespace content
