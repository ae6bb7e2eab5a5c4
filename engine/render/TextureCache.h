#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

// GL textures for TextureRegistry names, uploaded on first use. A name that is neither
// registered nor a file under assets/textures gets the plain white texture (so the colour
// shows) and one warning naming it. Lives with the window's GL context.
class TextureCache {
  public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GL texture for `name`; the white texture for an empty or missing name.
    unsigned Get(const std::string& name);
    unsigned white() const { return white_; }
    // The surface map (normal and roughness, see SurfaceMaps) for a material: `surfaceMap`
    // when it names one, else the map derived from `texture`'s picture, else a flat one.
    unsigned GetSurface(const std::string& texture, const std::string& surfaceMap);
    // A texture of RGBA pixels (rows from the top), replacing `texture`'s contents, or a new
    // one when `texture` is 0. Returns the GL name.
    static unsigned Upload(unsigned texture, const uint8_t* rgba, int width, int height,
                           bool repeat, bool mipmaps);

  private:
    unsigned Load(const std::string& name);
    // The pixels of a texture file under assets/textures; false when there is none.
    static bool ReadFile(const std::string& name, std::string& file, std::vector<uint8_t>& rgba,
                         int& width, int& height);

    std::map<std::string, unsigned> textures_;
    std::map<std::string, unsigned> surfaces_;  // derived maps by texture name
    unsigned flat_ = 0;
    uint64_t registryVersion_ = 0;
    unsigned white_ = 0;
};

}  // namespace engine
