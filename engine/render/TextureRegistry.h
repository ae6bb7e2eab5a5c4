#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Named RGBA pictures for materials and UI images. Generators (content, tools) register them
// by name; a name not registered is looked for as a file "<name>.bmp" under the build's asset
// folder (assets/textures). A name found nowhere draws as the plain colour, with one warning
// naming it.
class TextureRegistry {
  public:
    struct Image {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;  // width * height * 4, rows from the top
    };

    static void Register(const std::string& name, Image image);
    // Registers a picture of `width` x `height` painted pixel by pixel: `paint(x, y)` is the
    // colour at column x of row y (rows from the top), each channel taken within [0, 1]. It is
    // painted when first asked for (Find), so a run that never draws it (headless) never pays
    // for it: `paint` keeps what it uses (captures by value) and depends on nothing else.
    static void Paint(const std::string& name, int width, int height,
                      std::function<Color(int x, int y)> paint);
    static bool Has(const std::string& name);
    // The registered picture, or null (valid until the next Register).
    static const Image* Find(const std::string& name);
    // Bumped by every Register, so the window can upload again what changed.
    static uint64_t version();
    static void Clear();
};

}  // namespace engine
