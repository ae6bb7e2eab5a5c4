#include "engine/render/TextureRegistry.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
std::map<std::string, TextureRegistry::Image>& Images() {
    static std::map<std::string, TextureRegistry::Image> images;
    return images;
}
uint64_t registryVersion = 1;
}  // namespace

void TextureRegistry::Register(const std::string& name, Image image) {
    Images()[name] = std::move(image);
    ++registryVersion;
}
void TextureRegistry::Paint(const std::string& name, int width, int height,
                            const std::function<Color(int x, int y)>& paint) {
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
    };
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    uint8_t* p = image.rgba.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += 4) {
            const Color c = paint(x, y);
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
            p[3] = byte(c.a);
        }
    Register(name, std::move(image));
}
bool TextureRegistry::Has(const std::string& name) {
    return Images().count(name) > 0;
}
const TextureRegistry::Image* TextureRegistry::Find(const std::string& name) {
    auto it = Images().find(name);
    return it == Images().end() ? nullptr : &it->second;
}
uint64_t TextureRegistry::version() {
    return registryVersion;
}
void TextureRegistry::Clear() {
    Images().clear();
    ++registryVersion;
}

}  // namespace engine
