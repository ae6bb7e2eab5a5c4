#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsWorld.h"
#include "kit/npc/Npc.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Collider;
class NavMeshAgent;
}  // namespace engine

namespace kit {
class NpcAttack;
class NpcDamage;
class NpcRegistry;
class PlayerController;
class WaypointGroup;
class Weapon;
class WeaponSet;
}  // namespace kit

namespace game {

// The component that drives a non-player character on the navigation mesh; the level's ghost
// girl is one. It senses (sight and hearing in CanSeeTarget), moves (travel, speed and
// animation state, turning, model yaw, footsteps, the next waypoint) and runs the behaviour
// routines that decide from moment to moment what it does: SpawnNPC, StandWatch, Patrol,
// AttackTarget and Shoot. Times are game-clock seconds, distances metres, angles degrees.
class AI : public kit::Npc {
  public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    // --- settings ---
    float randomSpawnChance = 1;  // the NPC stays only when a draw in [0, 1] is not above this
    float runSpeed = 6;           // chasing, searching, ordered moves, running patrols
    float walkSpeed = 1;          // walking; above it the run state is used
    float idleYaw = 0, movingYaw = 0;
    bool huntPlayer = false;  // always chases the player, never gives up
    bool patrolOnce = false;  // stops at the last waypoint instead of turning back
    bool walkOnPatrol = true;
    engine::Ref<kit::WaypointGroup> patrolRoute;
    int firstWaypoint = 1;  // one-based index of the first waypoint
    bool standWatch = false;
    bool followOnUse = false;                         // the use command makes it follow or stay
    float pickNextDestDist = 2.5f;                    // arrival radius
    engine::Ref<engine::GameObject> objectWithAnims;  // the model; the NPC's own object when unset
    bool spawned = false;  // made by the kit's spawner: no SpawnNPC on activation
    float vocalVol = 0.7f;
    Clip stayFx1, stayFx2, followFx1, followFx2, jokeFx, jokeFx2;
    int jokeActivate = 33;
    std::vector<Clip> tauntSnds;
    float tauntDelay = 2, tauntChance = 0.5f, tauntVol = 0.7f;
    bool cancelAttackTaunt = false;
    std::vector<Clip> alertSnds;
    float alertVol = 0.7f;
    std::vector<Clip> footSteps;
    float footStepVol = 0.5f;
    float walkStepTime = 1, runStepTime = 1;
    float shootRange = 15;
    float attackRange = 30;
    float listenRange = 30;
    float shotDuration = 0;
    float shootAngle = 3;
    float delayShootTime = 0.35f;
    float eyeHeight = 0.4f;
    bool drawDebugGizmos = false;

    // --- state (target, TargetAIComponent, targetEyeHeight, damaged, playerAttacked and
    // attackedTime come from kit::Npc) ---
    bool targetVisible = false;
    engine::Vec3 targetPos{0};
    float targetDistance = 0;
    engine::Vec3 targetDirection{0};
    std::vector<engine::RaycastHit> hits;
    engine::RaycastHit attackHit;
    bool sightBlocked = false, playerIsBehind = false;
    bool pursueTarget = false;
    engine::Vec3 lastVisibleTargetPosition{0};
    double timeout = 0;
    bool heardPlayer = false, heardTarget = false;
    float attackRangeAmt = 30;
    float speedAmt = 1;
    double lastRunTime = 0;
    float yawAmt = 0;
    float stepInterval = 0;  // s between footsteps; -1 standing
    double attackTime = -16;
    bool attackFinished = true;
    bool turning = false, cancelRotate = false;
    bool orderedMove = false, followPlayer = false;
    double commandedTime = 0, talkedTime = 0;
    int jokeCount = 0;
    double jokePlaying = 0;
    double lastTauntTime = 0;
    bool alertTaunt = false;
    bool countBackwards = false;
    engine::Ref<engine::GameObject> curWayPoint;
    engine::Vec3 startPosition{0};
    double spawnTime = 0;
    bool collisionState = false;
    bool animInit = false, animInitialized = false;
    uint32_t searchMask = 1059841;  // layers 0, 10, 11, 13 and 20
    engine::Vec3 upVec{0, 1, 0};

    // --- references taken on activation ---
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<kit::PlayerController> FPSWalker;  // the player controller
    engine::Ref<kit::WeaponSet> weaponSet;
    engine::Ref<kit::Weapon> weapon;  // the current weapon at the last hearing test
    engine::Ref<kit::NpcAttack> attack;
    engine::Ref<kit::NpcDamage> damage;
    engine::Ref<engine::GameObject> NPCMgrObj;
    engine::Ref<kit::NpcRegistry> NPCRegistry;
    engine::Ref<engine::NavMeshAgent> agent;
    std::vector<engine::Ref<engine::Collider>> colliders;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AudioSource> footstepsFx, vocalFx;

    // --- operations ---
    void CanSeeTarget();
    void SearchTarget();
    void TravelToPoint(const engine::Vec3& position);
    void SetSpeed(float speed);
    engine::GameObject* PickNextWaypoint(int curWaypointNumber);
    void InitializeAnim();
    engine::Routine RotateTowards(engine::Vec3 position, float rotationSpeed, float turnTimer,
                                  bool attacking);
    engine::Routine UpdateModelYaw();
    engine::Routine PlayFootSteps();
    void CommandNPC() override;
    void GoToPosition(const engine::Vec3& position, bool runToPos);
    void ChangeFaction(int factionChange);

    // --- behaviour routines ---
    engine::Routine SpawnNPC();
    engine::Routine StandWatch();
    engine::Routine Patrol();
    engine::Routine AttackTarget();
    engine::Routine Shoot();

    float AimHeight() const override { return eyeHeight; }
    float AttackReach() const override { return shootRange; }

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;  // the debug markers
    void OnDestroy() override;

    // The message logged when there is no navigation mesh under the NPC at spawn.
    static const char* const kNoNavMeshMessage;

  private:
    engine::Vec3 EyePoint() const;
    float BodyHeight() const;
    engine::GameObject* LeanObject() const;
    bool TargetIsPlayer() const;
    bool TargetIsLean() const;
    bool TargetIsLiveNpc() const;  // an NPC whose AI is set and enabled
    void TargetPlayer();
    void StartRotate(const engine::Vec3& position, float speed, float timer, bool attacking);
    void StopAgent();
    void Speak(const Clip& first, const Clip& second);
    void PlayVoice(const Clip& clip, float volume);
    bool JokePlaying() const;
    void UpdateRangeAndCollisions();
    // Follows the player (StandWatch step 6.2); false when within reach and stopped.
    void FollowPlayer(bool initializeAnim);
    void StopHere();
    engine::Routine WaitPass();  // one frame while animInit, else 0.3 s
    engine::Transform* Model() const;
    // Puts the debug marker `index` between two points (a thin beam; a ball when `to` is null).
    void Marker(int index, const engine::Vec3& from, const engine::Vec3* to,
                const engine::Color& color);

    std::vector<engine::Ref<engine::GameObject>> markers_;  // drawDebugGizmos: balls and beams
};

}  // namespace game
