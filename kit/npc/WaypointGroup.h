#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace kit {

// An NPC's patrol route: waypoint placements in walking order.
class WaypointGroup : public engine::Script {
  public:
    std::vector<engine::Ref<engine::GameObject>> wayPoints;

    // Index of `waypoint` in wayPoints, or -1.
    int IndexOf(const engine::GameObject* waypoint) const;
    // wayPoints[index], or null when out of range or gone.
    engine::GameObject* At(int index) const;
    int count() const { return static_cast<int>(wayPoints.size()); }
};

}  // namespace kit
