#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Instances.h"

namespace engine {

Light::Light() {
    static uint64_t nextId = 0;
    id_ = ++nextId;
    Instances<Light>::Add(this);
}
Light::~Light() {
    Instances<Light>::Remove(this);
}
const std::vector<Light*>& Light::all() {
    return Instances<Light>::all();
}

}  // namespace engine
