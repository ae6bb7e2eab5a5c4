/*
 * Keeps one GL texture per picture name and uploads it the first time the name is asked for. Get
 * looks in textures_, then Load tries the registry and after it a BMP file; GetSurface does the
 * same for relief maps in surfaces_, deriving them from the picture's pixels. A failed lookup is
 * remembered too, as a shared white or flat texture, so it is not tried again on each frame. GL
 * calls are made from the constructor to the destructor, so the context must be current for both.
 */
#include "engine/render/TextureCache.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataRoot.h"
#include "engine/render/GpuMemory.h"
#include "engine/render/SurfaceMaps.h"
#include "engine/render/TextureRegistry.h"

namespace engine {

namespace {
// Only plain names reach the asset folder.
bool PlainName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}
}  // namespace

// Both fallbacks are made before any lookup, because Get and GetSurface store their GL names as
// the result for names that have no texture of their own.
TextureCache::TextureCache() {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = Upload(0, white, 1, 1, true, false);
    const TextureRegistry::Image flat = SurfaceMaps::Flat();
    flat_ = Upload(0, flat.rgba.data(), flat.width, flat.height, true, false);
}

// Many names can map to the same fallback, so the loops skip white_ and flat_ and each of the two
// is deleted once at the end.
TextureCache::~TextureCache() {
    for (auto& [name, t] : textures_)
        if (t != white_) GpuMemory::DeleteTextures(1, &t);
    for (auto& [name, t] : surfaces_)
        if (t != flat_) GpuMemory::DeleteTextures(1, &t);
    GpuMemory::DeleteTextures(1, &white_);
    GpuMemory::DeleteTextures(1, &flat_);
}

// Leaves the texture bound to GL_TEXTURE_2D on the active unit, so a caller that needs another
// binding afterwards must set it again.
unsigned TextureCache::Upload(unsigned texture, const uint8_t* rgba, int width, int height,
                              bool repeat, bool mipmaps) {
    GLuint t = texture;
    if (t == 0) glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // The alignment is global GL state that the text atlas sets to 1 for its one-byte texels, so
    // it is set here rather than assumed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The mip levels are computed from level 0, so this comes after glTexImage2D. Without them the
    // minifying filter must be GL_LINEAR: GL's default filter expects mip levels, and the texture
    // would count as incomplete.
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    GpuMemory::SetTexture(t, GpuMemory::ImageBytes(width, height, 4, mipmaps));
    return t;
}

unsigned TextureCache::Get(const std::string& name) {
    if (name.empty()) return white_;
    // The registry's count starts at 1 and registryVersion_ at 0, so the first named lookup always
    // passes through here.
    if (registryVersion_ != TextureRegistry::version()) {
        // Something was registered: names that fell back to white may exist now.
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (it->second == white_)
                it = textures_.erase(it);
            else
                ++it;
        }
        registryVersion_ = TextureRegistry::version();
    }
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    const unsigned t = Load(name);
    textures_[name] = t;
    return t;
}

// A named map goes through Get and is owned by textures_; only maps derived here are stored in
// surfaces_.
unsigned TextureCache::GetSurface(const std::string& texture, const std::string& surfaceMap) {
    if (!surfaceMap.empty()) return Get(surfaceMap);
    if (texture.empty()) return flat_;
    auto it = surfaces_.find(texture);
    if (it != surfaces_.end()) return it->second;
    // Holds the pixels of a file while found points at them, so it must outlive the FromPicture
    // call below.
    TextureRegistry::Image picture;
    const TextureRegistry::Image* found = TextureRegistry::Find(texture);
    std::string file;
    if (!found && ReadFile(texture, file, picture.rgba, picture.width, picture.height))
        found = &picture;
    unsigned t = flat_;
    if (found) {
        const TextureRegistry::Image map =
            SurfaceMaps::FromPicture(*found, SurfaceMaps::OptionsFor(texture));
        // A map no wider than one texel gets no texture of its own and shares flat_.
        if (map.width > 1) t = Upload(0, map.rgba.data(), map.width, map.height, true, true);
    }
    surfaces_[texture] = t;
    return t;
}

bool TextureCache::ReadFile(const std::string& name, std::string& file, std::vector<uint8_t>& rgba,
                            int& width, int& height) {
    // The path is filled in before any check, because Load names it in its warnings even when this
    // returns false.
    file = DataRoot::Asset("textures/" + name + ".bmp");
    if (!PlainName(name) || !std::filesystem::exists(file)) return false;
    SDL_Surface* raw = SDL_LoadBMP(file.c_str());
    if (!raw) return false;
    // On a little-endian machine this format lies in memory as the bytes R, G, B, A, which is the
    // order GL_RGBA with unsigned bytes reads.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return false;
    width = s->w;
    height = s->h;
    rgba.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4);
    // Rows are copied one at a time because SDL may pad them: the source advances by pitch, the
    // destination by exactly width * 4 bytes.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * static_cast<size_t>(s->w) * 4],
                    static_cast<uint8_t*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return true;
}

// A registered picture wins over a file of the same name, even when its size is wrong.
unsigned TextureCache::Load(const std::string& name) {
    if (const TextureRegistry::Image* img = TextureRegistry::Find(name)) {
        // glTexImage2D reads width * height * 4 bytes whatever the vector holds, so the sizes must
        // agree: a 4 x 4 picture needs exactly 64 bytes.
        if (img->width > 0 && img->height > 0 &&
            img->rgba.size() ==
                static_cast<size_t>(img->width) * static_cast<size_t>(img->height) * 4)
            return Upload(0, img->rgba.data(), img->width, img->height, true, true);
        Log::WarningOnce(
            "texture:" + name,
            "texture '" + name + "' has a wrong size for its pixels; drawing its plain colour");
        return white_;
    }
    std::string file;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (ReadFile(name, file, rgba, w, h)) return Upload(0, rgba.data(), w, h, true, true);
    // ReadFile gives the same false for an absent and an unreadable file; asking again whether it
    // exists picks the fitting warning.
    if (PlainName(name) && std::filesystem::exists(file)) {
        Log::WarningOnce("texture:" + name, "texture file '" + file + "' cannot be read (" +
                                                SDL_GetError() + "); drawing its plain colour");
        return white_;
    }
    Log::WarningOnce("texture:" + name, "texture '" + name +
                                            "' is missing (not generated, no file " + file +
                                            "); drawing its plain colour");
    return white_;
}

}  // namespace engine
