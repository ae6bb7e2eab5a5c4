#pragma once

#include <cstdint>
#include <map>
#include <string>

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
    // A texture of RGBA pixels (rows from the top), replacing `texture`'s contents, or a new
    // one when `texture` is 0. Returns the GL name.
    static unsigned Upload(unsigned texture, const uint8_t* rgba, int width, int height,
                           bool repeat, bool mipmaps);

  private:
    unsigned Load(const std::string& name);

    std::map<std::string, unsigned> textures_;
    uint64_t registryVersion_ = 0;
    unsigned white_ = 0;
};

}  // namespace engine
