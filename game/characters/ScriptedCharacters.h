#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

// Sends the cut-scene kid walking to DestinationPoint on the navigation mesh from its first
// frame on.
class CutSceneKidAI : public engine::Script {
  public:
    engine::Ref<engine::GameObject> DestinationPoint;
    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<engine::GameObject> kid;  // authored, not used

    void Start() override;
};

// Where the walking kid is stopped: the scene darkens, particles show, and the ghost girl is
// switched on 5 s later.
class StopAI : public engine::Script {
  public:
    engine::Ref<engine::GameObject> kid;  // animator bool "Stop", and a navigation-mesh agent
    engine::Ref<engine::GameObject> Particles;
    engine::Ref<engine::GameObject> GrudgeGirl;

    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Routine waitforGrudge();
};

// The rescue: the player reaching the trapped kid flashes the notice, asks for the end-of-level
// interstitial, plays a 5 s cut-scene under a fade, then shows the freed kid and mission three.
class KidBoyFree : public engine::Script {
  public:
    engine::Ref<engine::GameObject> KidBoyYellingScene;
    engine::Ref<engine::GameObject> CutScene;

    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Routine wait();
};

// A figure that walks while the movement stick is pushed (either way) and idles when it rests.
class BabiesWalk : public engine::Script {
  public:
    engine::Ref<engine::Animator> _animator;

    void Start() override;
    void Update() override;
};

}  // namespace game
