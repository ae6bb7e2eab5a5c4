#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

class AI;

// The autoplay bot (--autoplay): plays a level as a careful player would, on the navigation
// mesh: the picture cut-scene, the six pictures and their wall, the room key, the kid, the lock
// pick and the exit, keeping away from the ghost girl and running when she comes close. It
// answers the first launch's consent notice, presses play, and when the level ends writes one
// summary event {"ev":"autoplay", "result":"won"|"lost", "level", "time", "closest"} and, unless
// a script drives the run, quits with exit code 0 for a win and 1 otherwise.
class AutoplayBot : public engine::Script {
  public:
    double timeLimit = 900;  // game seconds before a level counts as lost
    bool quitWhenDone = true;

    static int exitCode();  // 0 won, 1 lost or not finished

    void Start() override;
    void Update() override;

  private:
    engine::Routine Play();
    engine::Routine PlayLevel();
    // Walks to the object (re-planning as it goes, running from the ghost when she is near)
    // until within `radius` m of it, or it is gone. False when it went away or cannot be reached.
    engine::Routine WalkTo(engine::Ref<engine::GameObject> target, float radius, bool* arrived);
    engine::Routine Idle(double seconds);
    engine::Routine PickUp(engine::Ref<engine::GameObject> target);
    void Use(engine::GameObject& object);
    void AnswerDialogs();
    void ClosePopups();
    bool PressPlay();
    void Finish(bool won);
    AI* Ghost() const;
    bool Threatened(AI& ghost, float distance) const;
    void Flee(AI& ghost);
    void PlanWalk(const engine::Vec3& to);

    bool finished_ = false;
    double levelStart_ = 0;
    float closest_ = 1e9f;
    double nextPlan_ = 0;
    double fleeUntil_ = 0;
};

}  // namespace game
