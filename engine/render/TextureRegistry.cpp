#include "engine/render/TextureRegistry.h"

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
