#include "engine/render/TextureCache.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataRoot.h"
#include "engine/render/TextureRegistry.h"

namespace engine {

TextureCache::TextureCache() {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = Upload(0, white, 1, 1, true, false);
}

TextureCache::~TextureCache() {
    for (auto& [name, t] : textures_)
        if (t != white_) glDeleteTextures(1, &t);
    glDeleteTextures(1, &white_);
}

unsigned TextureCache::Upload(unsigned texture, const uint8_t* rgba, int width, int height,
                              bool repeat, bool mipmaps) {
    GLuint t = texture;
    if (t == 0) glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return t;
}

unsigned TextureCache::Get(const std::string& name) {
    if (name.empty()) return white_;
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

unsigned TextureCache::Load(const std::string& name) {
    if (const TextureRegistry::Image* img = TextureRegistry::Find(name)) {
        if (img->width > 0 && img->height > 0 &&
            img->rgba.size() ==
                static_cast<size_t>(img->width) * static_cast<size_t>(img->height) * 4)
            return Upload(0, img->rgba.data(), img->width, img->height, true, true);
        Log::WarningOnce(
            "texture:" + name,
            "texture '" + name + "' has a wrong size for its pixels; drawing its plain colour");
        return white_;
    }
    // Only plain names reach the asset folder.
    const bool plain = name.find('/') == std::string::npos && name.find("..") == std::string::npos;
    const std::string file = DataRoot::Asset("textures/" + name + ".bmp");
    if (plain && std::filesystem::exists(file)) {
        if (SDL_Surface* raw = SDL_LoadBMP(file.c_str())) {
            SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(raw);
            if (s) {
                std::vector<uint8_t> rows(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) *
                                          4);
                for (int y = 0; y < s->h; ++y)
                    std::memcpy(&rows[static_cast<size_t>(y) * static_cast<size_t>(s->w) * 4],
                                static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                                static_cast<size_t>(s->w) * 4);
                const unsigned t = Upload(0, rows.data(), s->w, s->h, true, true);
                SDL_FreeSurface(s);
                return t;
            }
        }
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
