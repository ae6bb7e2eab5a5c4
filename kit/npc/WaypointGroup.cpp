/*
 * Maps between a patrol route's waypoints and their indices, answering an unknown object with -1
 * and an index outside the list with null.
 */
#include "kit/npc/WaypointGroup.h"

namespace kit {

int WaypointGroup::IndexOf(const engine::GameObject* waypoint) const {
    if (!waypoint) return -1;
    for (size_t i = 0; i < wayPoints.size(); ++i)
        if (wayPoints[i].get() == waypoint) return static_cast<int>(i);
    return -1;
}

engine::GameObject* WaypointGroup::At(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return wayPoints[static_cast<size_t>(index)].get();
}

}  // namespace kit
