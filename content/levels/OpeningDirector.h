#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace content {

// The camera of the opening cut-scene. The level's timeline has nine segments; each segment's
// end event cuts to the next shot (Cut). A shot stands somewhere and looks at a point, or keeps
// an actor (the kid walking in) in the middle of the picture. Besides the camera it keeps the
// set piece moving: the front door swings open as the kid comes up to it, and the ghost girl's
// glimpse shows when her shot comes, however long the kid took.
class OpeningDirector : public engine::Script {
  public:
    struct Shot {
        engine::Vec3 from{0};
        engine::Vec3 at{0};
        engine::Ref<engine::GameObject> follow;  // looked at instead of `at` while it is seen
        float followHeight = 1.0f;               // m above the followed object's feet
        // The plan cells the camera sees (row by row, `seenWidth` a row): the followed actor is
        // looked at only while he stands in one; empty: always.
        std::vector<char> seen;
        int seenWidth = 0;
        bool showGlimpse = false;  // the ghost girl shows from this shot on
    };

    std::vector<Shot> shots;  // shots[0] runs from the start; Cut(k) shows shots[k]
    engine::Ref<engine::GameObject> camera;
    engine::Ref<engine::GameObject> kid;
    engine::Ref<engine::GameObject> frontDoor;  // the closed leaf the kid comes through
    engine::Vec3 doorOpenEuler{0};              // the leaf's world angles, swung open
    engine::Ref<engine::GameObject> glimpse;

    void Start() override;
    void LateUpdate() override;

    // Shows shot `index` (the last one for any later index).
    void Cut(size_t index);

  private:
    void Aim();

    size_t current_ = 0;
    bool doorOpened_ = false;
};

}  // namespace content
