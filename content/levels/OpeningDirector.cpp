/*
 * Steers the cut-scene camera through a list of shots. Cut picks a shot and places the camera, Aim
 * turns it, and LateUpdate aims again each frame so that a moving actor stays in the picture. The
 * same update swings the front door open once, when the kid is near.
 */
#include "content/levels/OpeningDirector.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/level/Doors.h"

namespace content {

namespace {
constexpr float kDoorReach = 1.8f;  // m: the door opens when the kid comes this near
}

void OpeningDirector::Start() {
    Cut(0);
}

void OpeningDirector::Cut(size_t index) {
    if (shots.empty()) return;
    current_ = std::min(index, shots.size() - 1);
    if (shots[current_].showGlimpse) engine::SetActive(glimpse, true);
    if (engine::GameObject* cam = camera.get()) cam->transform().SetPosition(shots[current_].from);
    Aim();
}

void OpeningDirector::Aim() {
    engine::GameObject* cam = camera.get();
    if (!cam || shots.empty()) return;
    const Shot& shot = shots[current_];
    engine::Vec3 target = shot.at;
    if (engine::GameObject* f = shot.follow.get()) {
        const engine::Vec3 feet = f->transform().position();
        const int col = static_cast<int>(std::floor(feet.x)),
                  row = static_cast<int>(std::floor(feet.z));
        const size_t cell = static_cast<size_t>(row) * static_cast<size_t>(shot.seenWidth) +
                            static_cast<size_t>(col);
        // The bounds are tested before `seen` is read, so an index wrapped by a negative col or
        // row is never used. Feet at x 2.7, z 1.2 with seenWidth 5 give cell 1 * 5 + 2 = 7. Out of
        // view, the camera falls back to `at`.
        const bool inView = shot.seen.empty() || (col >= 0 && row >= 0 && col < shot.seenWidth &&
                                                  cell < shot.seen.size() && shot.seen[cell]);
        if (inView) target = feet + engine::Vec3(0, shot.followHeight, 0);
    }
    // With the target on the camera itself there is no direction to look in.
    if (engine::math::Distance(target, cam->transform().position()) > 0.01f)
        cam->transform().LookAt(target);
}

void OpeningDirector::LateUpdate() {
    Aim();
    if (doorOpened_) return;
    engine::GameObject* door = frontDoor.get();
    engine::GameObject* k = kid.get();
    if (!door || !k) return;
    // The leaf's middle: a metre wide, hinged at one side.
    const engine::Vec3 middle = door->transform().TransformPoint({0.5f, 0, 0});
    engine::Vec3 gap = middle - k->transform().position();
    // Only the distance along the floor counts, not the height.
    gap.y = 0;
    if (glm::length(gap) > kDoorReach) return;
    doorOpened_ = true;
    game::SwingDoor(door, doorOpenEuler);
}

}  // namespace content
