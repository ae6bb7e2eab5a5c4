#include "engine/render/Light.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Light*>& Registry() {
    static std::vector<Light*> lights;
    return lights;
}
}  // namespace

Light::Light() {
    static uint64_t nextId = 0;
    id_ = ++nextId;
    Registry().push_back(this);
}
Light::~Light() {
    std::erase(Registry(), this);
}
const std::vector<Light*>& Light::all() {
    return Registry();
}

}  // namespace engine
