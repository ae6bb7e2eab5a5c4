#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Comings, goings and changes of reach; and the lamps' moves, counted by their transforms.
uint64_t changes = 0;
uint64_t moves = 0;
// Lights whose transform is not yet told to count its moves (a light is made before it is
// attached to its object), or whose type changed since.
std::vector<Light*> pending;

}  // namespace

Light::Light() {
    static uint64_t nextId = 0;
    id_ = ++nextId;
    Instances<Light>::Add(this);
    ++changes;
    pending.push_back(this);
}

Light::~Light() {
    Instances<Light>::Remove(this);
    ++changes;
    // Its transform may count on into `moves` (a static) if it outlives the light: a needless
    // change seen at worst.
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
}

const std::vector<Light*>& Light::all() {
    return Instances<Light>::all();
}

void Light::ReachChanged() {
    ++changes;
    if (std::find(pending.begin(), pending.end(), this) == pending.end()) pending.push_back(this);
}

uint64_t Light::registryVersion() {
    // Only a lamp's place matters: the flashlight moves with the head every frame.
    for (Light* l : pending)
        l->transform().CountMovesInto(l->type == Type::Point ? &moves : nullptr);
    pending.clear();
    return changes + moves;
}

}  // namespace engine
