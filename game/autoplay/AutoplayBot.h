#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

class AI;
class ChaseMap;
struct Pursuit;

// The autoplay bot (--autoplay): plays a level as a careful player would: the picture
// cut-scene, the six pictures and their wall, the room key, the kid, the lock pick and the exit.
// It plans its walks on a grid of the level's navigation mesh (ChaseMap) and only walks where
// it gets sooner than the ghost girl can reach, going round another way, waiting or running
// when she is in the way. It answers the first launch's consent notice, presses play, and when
// the level ends writes one summary event {"ev":"autoplay", "result":"won"|"lost", "level",
// "time", "closest" (her nearest approach, m), "hits" (how often she struck), "struckGoing"
// (what he was making for when she first struck, or null), "end" ("won", "caught",
// "timed out", "blocked", or "no house" when the level could not be made), "why" (a sentence: who
// caught him where, or what he was heading for or waiting on)}, prints the same verdict as one line
// on standard error (with or without
// --events), and, unless a script drives the run, quits with exit code 0 for a win and 1
// otherwise. A ghost girl who stands for good (ghost.standWatch, or ghost.patrolOnce at her
// last waypoint) where no safe way leads past her ends the run early as "blocked".
class AutoplayBot : public engine::Script {
  public:
    double timeLimit = 900;  // game seconds before a level counts as lost
    // Game seconds with no safe way to his goal, while she stands for good, before he gives up.
    double blockedLimit = 120;
    bool quitWhenDone = true;
    bool drawHabits = false;  // habits drawn from the seed; else a steady player's

    AutoplayBot();
    ~AutoplayBot() override;

    static int exitCode();  // 0 won, 1 lost or not finished

    void Start() override;
    void Update() override;

  private:
    engine::Routine Play();
    engine::Routine PlayLevel();
    // Walks to the object (re-planning as it goes, keeping out of the ghost's way) until within
    // `radius` m of it. `arrived` stays false when it went away or could not be reached.
    engine::Routine WalkTo(engine::Ref<engine::GameObject> target, float radius, bool* arrived);
    // Stays about where he stands for a while, but never while she comes.
    engine::Routine Idle(double seconds, std::string what);
    engine::Routine PickUp(engine::Ref<engine::GameObject> target);
    void Use(engine::GameObject& object);
    void AnswerDialogs();
    void ClosePopups();
    bool PressPlay();
    void Finish(bool won, const std::string& end = "", const std::string& why = "");
    // Why the run is over now that it is: caught, timed out or blocked, said for a person.
    std::string Caught() const;
    std::string Stalled(const char* end) const;
    std::string Doing() const;  // "going for the kid (KidBoyFree)", "waiting for ..."
    // Where she stands for good, and why, or "" while she still moves on by herself.
    std::string StandsForGood() const;
    AI* Ghost() const;
    const ChaseMap* Map();
    Pursuit Chase(const AI& ghost);
    // Sets off towards `goal` the safe way; false when the way there is not safe now.
    bool Steer(const engine::Vec3& goal);

    // How this run's player plays: a steady player by default (the CTests' player), or drawn
    // from the seed, so runs over many seeds show how often a house catches players of
    // different nerve.
    struct Habits {
        float reaction = 0.5f;  // s he allows himself to see her coming and turn
        float berth = 1.5f;     // m he keeps beyond her reach while she has not noticed him
        float keyWait = 5.2f;   // s he waits at the wall after the last picture before the key
        float lookAround = 0;   // s he stands after each find, at most
    };
    Habits habits_;
    bool finished_ = false;
    double levelStart_ = 0;
    float closest_ = 1e9f;
    int hits_ = 0;
    std::string goal_;          // what he is making for ("waiting" while he stays)
    std::string waitingFor_;    // what he waits on while goal_ is "waiting", or ""
    double blockedSince_ = -1;  // game time since which no safe way led to goal_, or -1
    std::string struckGoing_;   // goal_ at her first strike
    std::string lastStrike_;    // " at plan column C, row R, going for ..." at her last strike
    double lastDamage_ = -1e9;
    double nextPlan_ = 0;
    double chasedUntil_ = -1;
    std::unique_ptr<ChaseMap> map_;
    uint64_t mapVersion_ = 0;
};

}  // namespace game
