#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    static bool Has(const std::string& name);
    // The registered picture, or null (valid until the next Register).
    static const Image* Find(const std::string& name);
    // Bumped by every Register, so the window can upload again what changed.
    static uint64_t version();
    static void Clear();
};

}  // namespace engine
