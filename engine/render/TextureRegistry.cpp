/*
 * Holds the program's named pictures in one static map. Register stores finished pixels, while
 * Paint stores a function that the first Find runs. Each change to the map raises a version number
 * that holders of uploaded textures compare with their own.
 */
#include "engine/render/TextureRegistry.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
// While paint is set, image has its width and height but no pixels yet.
struct Entry {
    TextureRegistry::Image image;
    std::function<Color(int, int)> paint;  // set while not painted yet
};
// Built on the first call, so pictures can be registered even during static initialisation.
std::map<std::string, Entry>& Images() {
    static std::map<std::string, Entry> images;
    return images;
}
uint64_t registryVersion = 1;

void PaintNow(Entry& e) {
    // Adding 0.5 rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
    };
    TextureRegistry::Image& image = e.image;
    image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    uint8_t* p = image.rgba.data();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x, p += 4) {
            const Color c = e.paint(x, y);
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
            p[3] = byte(c.a);
        }
    // Marks the picture as painted and frees what the function captured.
    e.paint = nullptr;
}
}  // namespace

void TextureRegistry::Register(const std::string& name, Image image) {
    Images()[name] = Entry{std::move(image), nullptr};
    ++registryVersion;
}
void TextureRegistry::Paint(const std::string& name, int width, int height,
                            std::function<Color(int x, int y)> paint) {
    Entry e;
    e.image.width = width;
    e.image.height = height;
    e.paint = std::move(paint);
    Images()[name] = std::move(e);
    ++registryVersion;
}
// Does not paint a waiting picture.
bool TextureRegistry::Has(const std::string& name) {
    return Images().count(name) > 0;
}
const TextureRegistry::Image* TextureRegistry::Find(const std::string& name) {
    auto it = Images().find(name);
    if (it == Images().end()) return nullptr;
    if (it->second.paint) PaintNow(it->second);
    return &it->second.image;
}
uint64_t TextureRegistry::version() {
    return registryVersion;
}
void TextureRegistry::Clear() {
    Images().clear();
    ++registryVersion;
}

}  // namespace engine
