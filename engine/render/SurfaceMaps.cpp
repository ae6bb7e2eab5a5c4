/*
 * Derives a normal and roughness map from a colour picture by treating brightness as height.
 * FromPicture takes slopes between neighbouring pixels and packs the normal into RGB and roughness
 * into alpha; Read reverses that packing, so the two must change together. Flat is the neutral map
 * used when a picture is unusable. Per-name options live in a separate table, and the caller
 * passes them to FromPicture.
 */
#include "engine/render/SurfaceMaps.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace engine {

namespace {
// Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, the neutral value Flat uses.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}
// Created on first use, so it is ready even when called during another file's static
// initialisation.
std::map<std::string, SurfaceMaps::Options>& OptionsByName() {
    static std::map<std::string, SurfaceMaps::Options> options;
    return options;
}
}  // namespace

void SurfaceMaps::SetOptions(const std::string& name, const Options& options) {
    OptionsByName()[name] = options;
}

// An unknown name yields default options and adds no entry to the table.
SurfaceMaps::Options SurfaceMaps::OptionsFor(const std::string& name) {
    auto it = OptionsByName().find(name);
    return it == OptionsByName().end() ? Options{} : it->second;
}

TextureRegistry::Image SurfaceMaps::FromPicture(const TextureRegistry::Image& picture,
                                                const Options& options) {
    const int w = picture.width, h = picture.height;
    // Rejects empty or wrongly sized pictures before the indexing and the remainders by w and h
    // below. The sizes are widened before multiplying so the product cannot overflow int.
    if (w <= 0 || h <= 0 ||
        picture.rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return Flat();
    std::vector<float> height(static_cast<size_t>(w) * static_cast<size_t>(h));
    // A double, because a float total would lose small additions over a large picture.
    double sum = 0;
    for (size_t i = 0; i < height.size(); ++i) {
        const uint8_t* p = &picture.rgba[i * 4];
        height[i] = (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f;
        sum += height[i];
    }
    const float mean = static_cast<float>(sum / static_cast<double>(height.size()));
    // Wraps coordinates so a tiled picture has no seam: with w = 4, x = -1 reads column 3. The
    // extra + w is needed because the remainder of a negative number is negative.
    auto at = [&](int x, int y) {
        x = ((x % w) + w) % w;
        y = ((y % h) + h) % h;
        return height[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };
    TextureRegistry::Image out;
    out.width = w;
    out.height = h;
    out.rgba.resize(picture.rgba.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Sobel slopes along u (x) and v (y, the rows).
            const float du = (at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1)) -
                             (at(x - 1, y - 1) + 2 * at(x - 1, y) + at(x - 1, y + 1));
            const float dv = (at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1)) -
                             (at(x - 1, y - 1) + 2 * at(x, y - 1) + at(x + 1, y - 1));
            // The normal leans away from rising brightness. A full black-to-white step gives du =
            // 4, and at bumpiness 1 the 0.25 brings that to a slope of 1, a 45 degree tilt stored
            // as red 37 and blue 218. The fixed z of 1 keeps the length above zero.
            const Vec3 n = glm::normalize(
                Vec3(-du * options.bumpiness * 0.25f, -dv * options.bumpiness * 0.25f, 1.0f));
            // Pixels brighter than the mean come out smoother: 0.2 above it at full variation
            // stores 0.5 - 0.3 = 0.2, which Read returns as a factor of 0.7.
            const float rough = 0.5f - std::clamp(options.roughnessVariation, 0.0f, 1.0f) *
                                           (at(x, y) - mean) * 1.5f;
            uint8_t* p = &out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) +
                                    static_cast<size_t>(x)) *
                                   4];
            p[0] = Byte(n.x * 0.5f + 0.5f);
            p[1] = Byte(n.y * 0.5f + 0.5f);
            p[2] = Byte(n.z * 0.5f + 0.5f);
            p[3] = Byte(rough);
        }
    return out;
}

TextureRegistry::Image SurfaceMaps::Flat() {
    TextureRegistry::Image out;
    out.width = out.height = 1;
    out.rgba = {128, 128, 255, 128};
    return out;
}

// x and y must lie inside the map; they are not wrapped here.
void SurfaceMaps::Read(const TextureRegistry::Image& map, int x, int y, Vec3& normal,
                       float& roughnessFactor) {
    const uint8_t* p = &map.rgba[(static_cast<size_t>(y) * static_cast<size_t>(map.width) +
                                  static_cast<size_t>(x)) *
                                 4];
    // Normalised again because rounding to bytes leaves the length slightly off 1.
    normal = glm::normalize(Vec3(p[0], p[1], p[2]) / 127.5f - 1.0f);
    // Alpha 0 to 255 spans factors 0.5 to 1.5, so 128 means almost unchanged.
    roughnessFactor = 0.5f + p[3] / 255.0f;
}

}  // namespace engine
