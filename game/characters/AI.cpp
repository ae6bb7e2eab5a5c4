/*
 * Runs an NPC as a chain of coroutines: SpawnNPC sets it on the navigation mesh and hands over to
 * Patrol, StandWatch or, for a hunter, AttackTarget. Patrol and StandWatch alternate senses and
 * movement and run AttackTarget nested once something is seen or heard, going on when it returns.
 * CanSeeTarget returns nothing: it leaves its findings in shared members such as target,
 * targetVisible, heardPlayer and timeout, which the routines read next. For movement, a caller
 * sets speedAmt and then calls TravelToPoint, which drives the agent and lets SetSpeed choose the
 * animation and step rhythm. While attackFinished is false, travel requests are ignored, so a shot
 * holds the NPC in place.
 */
#include "game/characters/AI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/shell/PlayerOptions.h"
#include "kit/npc/NpcAttack.h"
#include "kit/npc/NpcDamage.h"
#include "kit/npc/NpcRegistry.h"
#include "kit/npc/WaypointGroup.h"
#include "kit/player/MainCamera.h"
#include "kit/player/PlayerController.h"
#include "kit/weapons/Weapon.h"
#include "kit/weapons/WeaponSet.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

const char* const AI::kNoNavMeshMessage =
    "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition "
    "NPC closer to navmesh.";

namespace {
// The share of the body height, up from the player's origin, that is aimed at: a body 2 high is
// aimed at 0.5 above its origin.
constexpr float kChestFraction = 0.25f;
// Seconds the search goes on after the last sighting or noise. Each sighting moves timeout on, so
// a target last seen at 10 is given up from 16.
constexpr double kSearchWindow = 6;
// Seconds after attackedTime during which the NPC counts as hurt: its range is wider, it has no
// blind spot, and it may aim at a leaning player.
constexpr double kHurtWindow = 6;
constexpr float kHunterRange = 2048;
constexpr float kPassInterval = 0.3f;
// Seconds after a shot for which attackTime lies ahead of now. Meanwhile Patrol and StandWatch
// give no move orders, SetSpeed and StopHere leave the pose alone, and other NPCs can hear the
// attack.
constexpr double kAttackHold = 2;

double Now() {
    return engine::Time::time();
}

// Lets CanSeeTarget credit a hit on a limb's collider to the whole character it hangs under.
bool IsBelow(const GameObject& object, const GameObject& root) {
    return object.transform().IsChildOf(root.transform());
}

// Steps and voice each get a source of their own: PlayVoice changes pitch and volume and Shoot may
// stop the voice, which on a shared source would disturb the footsteps.
engine::AudioSource& MakeSource(GameObject& owner, float volume) {
    engine::AudioSourceDef def;
    def.spatialBlend = 1;
    def.volume = volume;
    def.pitch = 1;
    def.dopplerLevel = 0;
    def.bypassEffects = def.bypassListenerEffects = def.bypassReverbZones = true;
    def.maxDistance = 10;
    def.rolloff = engine::AudioRolloff::Linear;
    return owner.AddComponent<engine::AudioSource>(def);
}

float ClipLength(const AI::Clip& c) {
    return c ? c->length() : 0;
}
}  // namespace

// --- helpers -----------------------------------------------------------------------------

Vec3 AI::EyePoint() const {
    // Uses upVec, not the transform's own up, so a tilted body does not shift the eyes sideways.
    return transform().position() + upVec * eyeHeight;
}

// Without a player controller the height is 0, which puts the aim point at the player's origin.
float AI::BodyHeight() const {
    const kit::PlayerController* pc = FPSWalker.get();
    return pc ? pc->bodyHeight() : 0;
}

GameObject* AI::LeanObject() const {
    const kit::PlayerController* pc = FPSWalker.get();
    return pc ? pc->leanObj.get() : nullptr;
}

bool AI::TargetIsPlayer() const {
    // Testing target first keeps two empty handles from comparing equal: with neither target nor
    // player the answer is false.
    return target && target.get() == playerObj.get();
}
bool AI::TargetIsLean() const {
    return target && target.get() == LeanObject();
}

// Looks at TargetAIComponent alone, which can outlast target, so callers test target as well.
bool AI::TargetIsLiveNpc() const {
    const kit::Npc* npc = TargetAIComponent.get();
    return npc && npc->enabled();
}

// Target and aim height change together, because the lean object is aimed at with height 0;
// changing just one would aim at the wrong spot. TargetAIComponent is left as it was.
void AI::TargetPlayer() {
    target = playerObj;
    targetEyeHeight = BodyHeight() * kChestFraction;
}

engine::Transform* AI::Model() const {
    GameObject* model = objectWithAnims.get();
    return model ? &model->transform() : nullptr;
}

void AI::StopAgent() {
    if (engine::NavMeshAgent* a = agent.get()) a->Stop();
}

void AI::StartRotate(const Vec3& position, float speed, float timer, bool attacking) {
    // Two turns at once would fight over the rotation. A turn stopped here does not reach its
    // closing lines, so turning keeps its value until the new turn sets and clears it.
    StopCoroutine("RotateTowards");
    StartCoroutine("RotateTowards", RotateTowards(position, speed, timer, attacking));
}

// The pace of the behaviour loops: one frame while animInit is set, otherwise 0.3 s.
// InitializeAnim decides which.
engine::Routine AI::WaitPass() {
    if (animInit)
        co_await engine::NextFrame();
    else
        co_await engine::WaitForSeconds(kPassInterval);
}

// --- activation ----------------------------------------------------------------------------

void AI::OnEnable() {
    upVec = engine::math::kUp;
    startPosition = transform().position();
    timeout = 0;
    // Far enough back that a fresh NPC does not count as hurt at time 0: -16 plus the window of 6
    // is -10.
    attackedTime = -16;
    // Makes JokePlaying false from the start: a 5 s clip gives -10, and -10 + 5 is before time 0.
    if (jokeFx) jokePlaying = -2.0 * ClipLength(jokeFx);
    // Makes UpdateRangeAndCollisions set up the ignored collisions again for the colliders
    // gathered below.
    collisionState = false;
    footstepsFx = &MakeSource(gameObject(), footStepVol);
    vocalFx = &MakeSource(gameObject(), vocalVol);
    searchMask = 1059841;
    if (!objectWithAnims) objectWithAnims = &gameObject();
    animator = objectWithAnims->GetComponent<engine::Animator>();
    if (kit::MainCamera* cam = kit::MainCamera::main()) {
        playerObj = cam->playerObj;
        if (GameObject* w = cam->weaponObj.get())
            weaponSet = w->GetComponentInChildren<kit::WeaponSet>(true);
    }
    if (GameObject* p = playerObj.get()) FPSWalker = p->GetComponent<kit::PlayerController>();
    attack = gameObject().GetComponent<kit::NpcAttack>();
    damage = gameObject().GetComponent<kit::NpcDamage>();
    colliders.clear();
    for (engine::Collider* c : gameObject().GetComponentsInChildren<engine::Collider>(true))
        colliders.push_back(c);
    attackRangeAmt = attackRange;
    if (engine::Animator* a = animator.get()) a->SetInteger("AnimState", 0);
    // With spawned set, no routine is started here and running ones are left alone.
    if (!spawned) {
        StopAllCoroutines();
        // The routines that would have cleared these are gone: an attack or a turn cut short
        // must not leave the NPC waiting for it for ever.
        attackFinished = true;
        turning = false;
        cancelRotate = false;
        StartCoroutine("SpawnNPC", SpawnNPC());
    }
}

void AI::Start() {
    NPCMgrObj = engine::World::Current().Find(kit::NpcRegistry::kObjectName);
    if (GameObject* mgr = NPCMgrObj.get()) {
        NPCRegistry = mgr->GetComponent<kit::NpcRegistry>();
        if (kit::NpcRegistry* r = NPCRegistry.get()) r->Add(*this);
    }
    if (kit::MainCamera* cam = kit::MainCamera::main()) playerObj = cam->playerObj;
    agent = gameObject().GetComponent<engine::NavMeshAgent>();
    // The chance is a fraction: 0.25 keeps about one NPC in four.
    if (engine::Random::value() > randomSpawnChance) engine::Destroy(gameObject());
}

// --- debug markers ----------------------------------------------------------------------------

void AI::Marker(int index, const Vec3& from, const Vec3* to, const engine::Color& color) {
    // Markers are created on first use and then moved about. A null `to` draws a ball at `from`;
    // otherwise a thin box is stretched between the two points.
    while (static_cast<int>(markers_.size()) <= index) {
        GameObject& m = engine::CreateGameObject("Gizmo" + std::to_string(markers_.size()));
        auto& r = m.AddComponent<engine::MeshRenderer>();
        r.shape = engine::MeshRenderer::Shape::Box;
        markers_.push_back(&m);
    }
    GameObject* m = markers_[static_cast<size_t>(index)].get();
    if (!m) return;
    auto* r = m->GetComponent<engine::MeshRenderer>();
    r->material.color = color;
    r->material.emissive = color;
    if (!to) {
        r->shape = engine::MeshRenderer::Shape::Sphere;
        m->transform().SetPosition(from);
        m->transform().SetRotation(engine::math::Identity());
        m->transform().SetLocalScale(Vec3(0.12f));
        return;
    }
    const Vec3 d = *to - from;
    const float length = glm::length(d);
    // The box is scaled about its middle, so it sits halfway: a line from z 0 to z 4 is centred at
    // 2 and scaled to 4.
    m->transform().SetPosition(from + d * 0.5f);
    // A line without length has no direction to turn to, and a nearly vertical one needs another
    // up vector, since looking along the up vector leaves the roll undefined.
    if (length > 1e-4f)
        m->transform().SetRotation(engine::math::LookRotation(
            d, std::abs(d.y) > 0.99f * length ? Vec3(1, 0, 0) : engine::math::kUp));
    m->transform().SetLocalScale({0.02f, 0.02f, std::max(length, 0.01f)});
}

void AI::OnDestroy() {
    // The markers are objects of their own, not children of the NPC, so they have to be destroyed
    // explicitly.
    for (auto& m : markers_)
        if (GameObject* o = m.get()) engine::Destroy(o);
}

void AI::LateUpdate() {
    // The markers show the NPC's origin, eyes and sight: the sight line to the point it aims
    // at (red when blocked, green when clear) and a line to the target's look point.
    if (!drawDebugGizmos) {
        for (auto& m : markers_)
            if (GameObject* o = m.get()) engine::Destroy(o);
        // Emptying the list makes Marker build new objects when the gizmos are switched on again.
        markers_.clear();
        return;
    }
    const Vec3 eye = EyePoint();
    const Vec3 rayEnd = eye + targetDirection * targetDistance;
    Marker(0, transform().position(), nullptr, {1, 1, 0, 1});
    Marker(1, eye, nullptr, {0, 1, 1, 1});
    Marker(2, rayEnd, nullptr, {1, 0, 1, 1});
    Marker(3, eye, &lastVisibleTargetPosition,
           sightBlocked ? engine::Color{1, 0, 0, 1} : engine::Color{0, 1, 0, 1});
    if (GameObject* t = target.get()) {
        const Vec3 look = t->transform().position() + t->transform().up() * targetEyeHeight;
        Marker(4, eye, &look, {1, 1, 1, 1});
    } else if (markers_.size() > 4) {
        // Without a target the fifth marker, the line to its look point, goes; the first four
        // stay.
        if (GameObject* o = markers_[4].get()) engine::Destroy(o);
        markers_.resize(4);
    }
}

// --- senses -------------------------------------------------------------------------------

void AI::CanSeeTarget() {
    // Works in stages, several of which can end the pass: drop a vanished target, listen for the
    // player's shots, choose between player and lean object, then test range, blind spot and line
    // of sight.
    const double now = Now();
    if (spawnTime + 1 > now) return;  // warm-up

    // A target that went away is dropped.
    if ((TargetAIComponent && !TargetAIComponent->enabled()) ||
        (target && !target->activeInHierarchy())) {
        // Component and object are dropped together, or TargetIsLiveNpc would go on answering for
        // a target that is gone.
        TargetAIComponent = nullptr;
        target = nullptr;
        targetVisible = false;
        heardTarget = false;
        return;
    }

    const Vec3 eye = EyePoint();
    kit::PlayerController* pc = FPSWalker.get();
    GameObject* player = playerObj.get();
    GameObject* lean = LeanObject();
    // Faction 1 takes no interest in the player until playerAttacked is set; its NPC targets are
    // still checked further down.
    if ((factionNum != 1 || playerAttacked) && pc && pc->bodyCollider() && player) {
        const float body = BodyHeight();
        const Vec3 chest = player->transform().position() + upVec * (body * kChestFraction);
        const float d = engine::math::Distance(eye, chest);
        // Skipped once the player has been heard, so further shots do not extend timeout until
        // AttackTarget clears heardPlayer.
        if (!heardPlayer && !huntPlayer) {
            // An NPC already busy with another NPC does not let the player's shots distract it.
            const bool targetFits = !target || TargetIsPlayer() || TargetIsLean();
            kit::WeaponSet* ws = weaponSet.get();
            kit::Weapon* current = ws ? ws->currentWeapon() : nullptr;
            if (now > pc->dropTime + 2.5 && d < listenRange && targetFits && current) {
                weapon = current;
                // A shot stays audible for two seconds after it starts, so one fired between two
                // passes is not missed: started at 10, it can be heard until 12.
                if (now < current->shootStartTime + 2 && !current->silentShots) {
                    if (TargetIsLean()) {
                        targetEyeHeight = 0;
                        pursueTarget = true;
                    } else {
                        TargetPlayer();
                    }
                    heardPlayer = true;
                    timeout = now + kSearchWindow;
                    // Ends the pass before any sight test. The flag alone is enough to make Patrol
                    // or StandWatch start AttackTarget.
                    return;
                }
            }
        }
        // A hunter is put back on the player every pass; the lean check below may still change the
        // aim.
        if (huntPlayer) TargetPlayer();
        if (d < attackRangeAmt) {
            const float leanAmount = std::abs(pc->leanAmt);
            // Beyond 2 m, an alerted NPC aims at the lean object of a leaning player instead of
            // the body. If there is no such object the target becomes null, and the pass ends
            // below as not visible.
            if (d > 2 && leanAmount > 0.1f && TargetIsPlayer() &&
                (attackedTime + kHurtWindow > now || heardPlayer)) {
                target = lean;
                targetEyeHeight = 0;
            }
            // Back to the body once the player is close or has straightened up.
            if ((d < 2 || leanAmount < 0.1f) && TargetIsLean()) TargetPlayer();
        }
    }

    if (!(TargetIsPlayer() || TargetIsLean() || (target && TargetIsLiveNpc()))) {
        targetVisible = false;
        return;
    }

    GameObject* t = target.get();
    targetPos = t->transform().position() + t->transform().up() * targetEyeHeight;
    targetDistance = engine::math::Distance(eye, targetPos);
    targetDirection = engine::math::Normalized(targetPos - eye);
    if (targetDistance > attackRangeAmt) {
        targetVisible = false;
        // Nothing was traced here; the flag says there is no clear sight and turns the sight
        // marker red.
        sightBlocked = true;
        return;
    }

    // The list is a member used again each pass, so old hits must go first. With no physics world
    // it stays empty, and a target outside the blind spot then counts as seen.
    hits.clear();
    if (auto* physics = engine::PhysicsWorld::instance())
        physics->RaycastAll(eye, targetDirection, targetDistance, searchMask, false, hits);
    sightBlocked = false;

    // The blind spot behind a calm NPC.
    if (!huntPlayer && timeout < now && attackedTime + kHurtWindow < now &&
        (TargetIsPlayer() || TargetIsLean()) && !heardPlayer && !(pc && pc->sprintActive)) {
        // Both vectors have length 1, so the product is the cosine of the angle: -0.45 is about
        // 117 degrees off forward. A target directly to the side gives 0 and is not hidden; one
        // straight behind gives -1 and is.
        if (glm::dot(targetDirection, transform().forward()) < -0.45f) {
            sightBlocked = true;
            playerIsBehind = true;
            targetVisible = false;
            return;
        }
    }

    playerIsBehind = false;
    const bool friendly = factionNum == 1 && !playerAttacked;
    const engine::Collider* body = pc ? pc->bodyCollider() : nullptr;
    const engine::Collider* leanCol = pc ? pc->leanCol.get() : nullptr;
    // The first hit that is neither empty nor on the NPC itself decides, so the result depends on
    // nearer hits coming first in the list.
    for (const engine::RaycastHit& hit : hits) {
        GameObject* o = hit.gameObject.get();
        if (!o) continue;
        const bool onTarget = IsBelow(*o, *t);
        const bool onSelf = IsBelow(*o, gameObject());
        // For a friendly NPC the player's own colliders block the view. This stands before the
        // target test, so it does not open fire on an enemy with the player in the way.
        if (friendly && (hit.collider.get() == body || hit.collider.get() == leanCol)) {
            sightBlocked = true;
            break;
        }
        if (onTarget) {
            attackHit = hit;
            break;
        }
        // The NPC's own colliders are passed over, because the ray starts at its eyes and may
        // cross its body.
        if (!onSelf) {
            sightBlocked = true;
            break;
        }
    }
    // Also reached with no hits at all: nothing in the way counts as a clear view.
    if (!sightBlocked) {
        targetVisible = true;
        // A blocked pass does not touch this flag, so an NPC that loses a leaning player keeps to
        // the last known spot.
        pursueTarget = TargetIsLean();
        return;
    }

    // Hearing another NPC attack.
    if (const auto* other = dynamic_cast<const AI*>(TargetAIComponent.get());
        other && !huntPlayer && other->attackTime > now &&
        engine::math::Distance(transform().position(), other->transform().position()) <
            listenRange) {
        // An attack can be heard without a line of sight, for as long as the other NPC's
        // attackTime lies ahead. This starts or prolongs the search, but the target still counts
        // as unseen.
        heardTarget = true;
        timeout = now + kSearchWindow;
    }
    targetVisible = false;
}

void AI::SearchTarget() {
    // Leaves the state alone during a shot, so neither the chase nor the timeout changes until it
    // is over.
    if (!attackFinished) return;
    if (TargetIsPlayer() || TargetIsLean() || (target && TargetIsLiveNpc())) {
        // A hunter gets no order here; AttackTarget sends it to the player itself each pass.
        if (!huntPlayer) {
            speedAmt = runSpeed;
            TravelToPoint(target->transform().position());
        }
        return;
    }
    damaged = false;
    // With nothing left to search for, a timeout of 0 makes AttackTarget give up the next time it
    // finds the target out of sight.
    timeout = 0;
}

// --- motion --------------------------------------------------------------------------------

void AI::TravelToPoint(const Vec3& position) {
    // Callers set speedAmt beforehand. The order below matters: Resume undoes an earlier
    // StopAgent, and SetSpeed comes last because it reads hasPath and would pick the idle pose
    // without a path.
    if (!attackFinished) return;
    engine::NavMeshAgent* a = agent.get();
    if (!a) return;
    a->SetDestination(position);
    a->Resume();
    a->SetSpeed(speedAmt);
    SetSpeed(speedAmt);
}

void AI::SetSpeed(float speed) {
    engine::NavMeshAgent* a = agent.get();
    // This does not move the agent; it picks the pose and the step interval. With a walkSpeed of 2
    // and a path, 5 gives the run and 2 the walk, while without a path even 5 gives the idle pose.
    const bool hasPath = a && a->hasPath();
    engine::Animator* anim = animator.get();
    if (speed > walkSpeed && hasPath) {
        if (anim) anim->SetInteger("AnimState", 2);
        stepInterval = runStepTime;
    } else if (speed > 0 && hasPath) {
        if (anim) anim->SetInteger("AnimState", 1);
        stepInterval = walkStepTime;
    } else {
        // The idle pose must not replace the attack pose during a shot or the hold after it.
        if (attackFinished && attackTime < Now() && anim) anim->SetInteger("AnimState", 0);
        // A negative interval silences PlayFootSteps and sends UpdateModelYaw back to idleYaw.
        stepInterval = -1;
    }
}

// Walks the route to and fro: with three points the indices run 0, 1, 2, 1, 0, 1. It needs at
// least two points, since a single one would give index -1; Patrol handles that case itself.
GameObject* AI::PickNextWaypoint(int n) {
    kit::WaypointGroup* route = patrolRoute.get();
    if (!route) return nullptr;
    const int c = route->count();
    if (countBackwards) {
        if (n == 0) {
            countBackwards = false;
            return route->At(1);
        }
        return route->At(n - 1);
    }
    if (n >= c - 1) {
        countBackwards = true;
        return route->At(n - 1);
    }
    return route->At(n + 1);
}

// The first call sets animInit and each later call clears it, so WaitPass uses its one-frame wait
// just between the first and second calls.
void AI::InitializeAnim() {
    if (animInit || animInitialized) {
        animInit = false;
    } else {
        animInit = true;
        animInitialized = true;
    }
}

engine::Routine AI::RotateTowards(Vec3 position, float rotationSpeed, float turnTimer,
                                  bool attacking) {
    const double start = Now();
    SetSpeed(0);
    StopAgent();
    // There is no test for having arrived: the turn follows its target until the time is up or
    // cancelRotate is set, even when the NPC already faces it.
    while (Now() < start + turnTimer && !cancelRotate) {
        turning = true;
        Vec3 look;
        if (pursueTarget) {
            if (GameObject* lean = LeanObject()) position = lean->transform().position();
            look = lastVisibleTargetPosition;
        } else {
            GameObject* t = target.get();
            if (t && attacking && (TargetIsPlayer() || TargetIsLiveNpc()))
                look = t->transform().position() + t->transform().up() * targetEyeHeight;
            else
                look = position;
            // AttackTarget measures its firing angle against this position, so a turn keeps it up
            // to date between passes.
            lastVisibleTargetPosition = look;
        }
        const Vec3 v = look - transform().position();
        if (v.x == 0 || v.z == 0) break;
        const engine::Quat aim = engine::math::LookRotation({v.x, 0, v.z});
        // Covers a share of the remaining angle each frame: a speed of 20 at 0.02 s per frame
        // closes 0.4 of it, so the turn slows towards the end.
        const engine::Quat turned = engine::math::Slerp(transform().rotation(), aim,
                                                        rotationSpeed * engine::Time::deltaTime());
        // Keeping just the yaw holds the body upright.
        const Vec3 euler = engine::math::ToEuler(turned);
        transform().SetRotation(engine::math::FromEuler({0, euler.y, 0}));
        co_await engine::NextFrame();
    }
    // A cancelRotate left set would end the next turn at once, and a turning left set would keep
    // CommandNPC and AttackTarget from starting one.
    cancelRotate = false;
    turning = false;
}

engine::Routine AI::UpdateModelYaw() {
    for (;;) {
        const float want = stepInterval > 0 ? movingYaw : idleYaw;
        // Limited to 180 degrees a second, so a 90 degree difference between the two yaws takes
        // half a second.
        yawAmt = engine::math::MoveTowards(yawAmt, want, 180 * engine::Time::deltaTime());
        if (engine::Transform* model = Model())
            model->SetLocalRotation(engine::math::FromEuler({0, yawAmt, 0}));
        co_await engine::NextFrame();
    }
}

engine::Routine AI::PlayFootSteps() {
    for (;;) {
        if (!footSteps.empty() && stepInterval > 0) {
            if (engine::AudioSource* fx = footstepsFx.get()) {
                fx->pitch = 1;
                fx->volume = footStepVol;
                fx->PlayOneShot(footSteps[static_cast<size_t>(
                    engine::Random::Range(0, static_cast<int>(footSteps.size())))]);
            }
        }
        // Standing still, the loop checks every frame, so the first step sounds as soon as the NPC
        // moves. A change of interval while moving takes effect after the current wait.
        if (stepInterval > 0)
            co_await engine::WaitForSeconds(stepInterval);
        else
            co_await engine::NextFrame();
    }
}

// --- commands ------------------------------------------------------------------------------

bool AI::JokePlaying() const {
    return jokeFx && jokePlaying + ClipLength(jokeFx) >= Now();
}

void AI::PlayVoice(const Clip& clip, float volume) {
    engine::AudioSource* fx = vocalFx.get();
    if (!fx || !clip) return;
    fx->volume = volume;
    // The slight random pitch keeps a repeated clip from sounding the same each time.
    fx->pitch = engine::Random::Range(0.94f, 1.0f);
    fx->spatialBlend = 1;
    fx->PlayOneShot(clip);
}

void AI::Speak(const Clip& first, const Clip& second) {
    // A running joke is not talked over. One missing clip is allowed: if the draw picks it,
    // PlayVoice stays silent.
    if ((!first && !second) || JokePlaying()) return;
    PlayVoice(engine::Random::value() > 0.5f ? first : second, vocalVol);
}

void AI::CommandNPC() {
    if (factionNum != 1 || !followOnUse) return;
    const double now = Now();
    // Calls within half a second of the last accepted one do not switch following on or off; they
    // still count towards the joke below.
    if (now > commandedTime + 0.5) {
        cancelRotate = false;
        orderedMove = false;
        commandedTime = now;
        if (attackFinished && !turning)
            if (GameObject* p = playerObj.get())
                StartRotate(p->transform().position(), 10, 2, false);
        if (followPlayer) {
            Speak(stayFx1, stayFx2);
            // StandWatch walks back to startPosition, so it has to become the place where the NPC
            // was told to stay.
            startPosition = transform().position();
            followPlayer = false;
        } else {
            Speak(followFx1, followFx2);
            followPlayer = true;
        }
    }
    if (!jokeFx) return;
    // Counts uses less than 0.5 s apart. With jokeActivate at 3 the first three only raise the
    // count and the fourth plays a joke and resets it; a longer gap also resets it, and the use
    // that ends the gap is not counted.
    if (jokeCount == 0) talkedTime = now;
    if (now < talkedTime + 0.5) {
        talkedTime = now;
        ++jokeCount;
        if (jokeCount <= jokeActivate) return;
        const Clip& joke = (jokeFx2 && !(engine::Random::value() > 0.5f)) ? jokeFx2 : jokeFx;
        PlayVoice(joke, vocalVol);
        jokePlaying = now;
        jokeCount = 0;
    } else {
        jokeCount = 0;
    }
}

void AI::GoToPosition(const Vec3& position, bool runToPos) {
    // Just notes the order; the behaviour routines carry it out on a later pass. Without runToPos,
    // StandWatch still walks there unless following, but Patrol keeps to its route.
    cancelRotate = true;
    orderedMove = runToPos;
    startPosition = position;
}

void AI::ChangeFaction(int factionChange) {
    factionNum = factionChange;
    // The old target may not be an enemy of the new faction. AttackTarget ends when it finds no
    // target.
    target = nullptr;
}

// --- behaviour routines -------------------------------------------------------------------

engine::Routine AI::SpawnNPC() {
    co_await engine::WaitForSeconds(0.1);
    agent = gameObject().GetComponent<engine::NavMeshAgent>();
    engine::NavMeshAgent* a = agent.get();
    if (a) {
        a->SetEnabled(false);
        a->SetEnabled(true);
        a->SetSpeed(runSpeed);
        a->SetAcceleration(60);
    }
    // One more frame is allowed for the agent to get onto the mesh before giving up.
    if (!a || !a->isOnNavMesh()) co_await engine::NextFrame();
    // Looked up again because the agent may have gone during the wait.
    a = agent.get();
    if (!a || !a->isOnNavMesh()) {
        engine::Log::Info(kNoNavMeshMessage);
        // Ends without starting any behaviour, so the NPC stays idle.
        co_return;
    }
    // Starts the one-second warm-up in CanSeeTarget.
    spawnTime = Now();
    StartCoroutine("PlayFootSteps", PlayFootSteps());
    // When the NPC is its own model this routine must not run: it would overwrite the rotation
    // that RotateTowards sets.
    if (objectWithAnims.get() != &gameObject()) StartCoroutine("UpdateModelYaw", UpdateModelYaw());

    if (huntPlayer) {
        // As faction 1, a hunter would have the player ignored by CanSeeTarget until
        // playerAttacked is set.
        factionNum = 2;
        TargetPlayer();
        if (GameObject* p = playerObj.get())
            lastVisibleTargetPosition =
                p->transform().position() + p->transform().up() * targetEyeHeight;
        attackRange = kHunterRange;
        StartCoroutine("AttackTarget", AttackTarget());
        speedAmt = runSpeed;
        if (GameObject* p = playerObj.get()) TravelToPoint(p->transform().position());
        co_return;
    }
    kit::WaypointGroup* route = patrolRoute.get();
    // firstWaypoint counts from 1, so 1 means index 0.
    GameObject* first = route ? route->At(firstWaypoint - 1) : nullptr;
    if (!standWatch && first) {
        curWayPoint = first;
        speedAmt = runSpeed;
        startPosition = first->transform().position();
        TravelToPoint(first->transform().position());
        StartCoroutine("Patrol", Patrol());
        co_return;
    }
    TravelToPoint(startPosition);
    StartCoroutine("StandWatch", StandWatch());
}

void AI::UpdateRangeAndCollisions() {
    // A hurt NPC notices targets six times as far away for a while: 20 becomes 120.
    attackRangeAmt = attackedTime + kHurtWindow > Now() ? attackRange * 6 : attackRange;
    // The collision pairs are set once; until the player's body exists, each call tries again.
    if (collisionState) return;
    GameObject* player = playerObj.get();
    kit::PlayerController* pc = FPSWalker.get();
    engine::Collider* body = pc ? pc->bodyCollider() : nullptr;
    auto* physics = engine::PhysicsWorld::instance();
    if (!player || !player->activeInHierarchy() || !body || !physics) return;
    for (auto& c : colliders)
        if (engine::Collider* mine = c.get()) physics->IgnoreCollision(*mine, *body, true);
    collisionState = true;
}

void AI::StopHere() {
    speedAmt = 0;
    StopAgent();
    SetSpeed(0);
    if (attackFinished && attackTime < Now())
        if (engine::Animator* a = animator.get()) a->SetInteger("AnimState", 0);
}

void AI::FollowPlayer(bool initializeAnim) {
    GameObject* player = playerObj.get();
    if (!player) return;
    const float d = engine::math::Distance(player->transform().position(), transform().position());
    // With a pickNextDestDist of 3, it runs beyond 6, stops within 3, and in between walks once
    // two seconds have passed since it last had to run. That delay keeps it from flickering
    // between the two gaits.
    if (d > pickNextDestDist) {
        if (d > 2 * pickNextDestDist) {
            speedAmt = runSpeed;
            lastRunTime = Now();
        } else if (lastRunTime + 2 < Now()) {
            speedAmt = walkSpeed;
        }
        if (initializeAnim) InitializeAnim();
        TravelToPoint(player->transform().position());
    } else {
        StopHere();
    }
}

engine::Routine AI::StandWatch() {
    for (;;) {
        // The hunt can be switched on while standing watch. SpawnNPC then sets up the hunter, and
        // this routine ends so that two behaviours do not steer one agent.
        if (huntPlayer) {
            StartCoroutine("SpawnNPC", SpawnNPC());
            co_return;
        }
        UpdateRangeAndCollisions();
        CanSeeTarget();
        if ((target && targetVisible) || heardPlayer || heardTarget) {
            // Runs nested: standing watch pauses until the fight is over and then goes on from
            // here.
            co_await engine::Run(AttackTarget());
        } else if (kit::NpcRegistry* r = NPCRegistry.get()) {
            r->FindClosestTarget(gameObject(), *this, transform().position(), attackRangeAmt,
                                 factionNum);
        }
        if (attackTime < Now()) {
            // A move order comes before following the player.
            if (!followPlayer || orderedMove) {
                if (engine::math::Distance(startPosition, transform().position()) >
                    pickNextDestDist) {
                    speedAmt = orderedMove ? runSpeed : walkSpeed;
                    InitializeAnim();
                    TravelToPoint(startPosition);
                } else {
                    StopHere();
                }
            } else {
                FollowPlayer(true);
            }
        }
        co_await engine::Run(WaitPass());
    }
}

engine::Routine AI::Patrol() {
    for (;;) {
        if (huntPlayer) {
            StartCoroutine("SpawnNPC", SpawnNPC());
            co_return;
        }
        kit::WaypointGroup* route = patrolRoute.get();
        GameObject* way = curWayPoint.get();
        // A lost route or waypoint turns the patrol into standing watch.
        if (!way || !route) {
            StartCoroutine("StandWatch", StandWatch());
            co_return;
        }
        const Vec3 p = way->transform().position();
        const float d = engine::math::Distance(p, transform().position());
        const int n = route->IndexOf(way);
        bool standAtEnd = false;
        if (patrolOnce && n == route->count() - 1) {
            // A one-time patrol ends at the last point, but not before the NPC has reached it.
            standAtEnd = d < pickNextDestDist;
        } else if (d < pickNextDestDist) {
            if (route->count() == 1) {
                standAtEnd = true;
            } else {
                curWayPoint = PickNextWaypoint(n);
                if (spawned) walkOnPatrol = true;
            }
        }
        if (standAtEnd) {
            speedAmt = 0;
            // StandWatch returns to startPosition, so this keeps the NPC at the end of its route.
            startPosition = p;
            StartCoroutine("StandWatch", StandWatch());
            co_return;
        }
        UpdateRangeAndCollisions();
        CanSeeTarget();
        if ((target && targetVisible) || heardPlayer || heardTarget) {
            co_await engine::Run(AttackTarget());
            co_await engine::WaitForSeconds(kPassInterval);
            // Starts the pass afresh, because the waypoint and distance read above are out of date
            // after a fight.
            continue;
        }
        if (kit::NpcRegistry* r = NPCRegistry.get())
            r->FindClosestTarget(gameObject(), *this, transform().position(), attackRangeAmt,
                                 factionNum);
        if (attackTime < Now()) {
            if (orderedMove && !followPlayer) {
                if (engine::math::Distance(startPosition, transform().position()) >
                    pickNextDestDist) {
                    speedAmt = runSpeed;
                    TravelToPoint(startPosition);
                } else {
                    StopHere();
                    // Once an ordered run has arrived, the patrol is given up for good and the NPC
                    // guards that spot.
                    StartCoroutine("StandWatch", StandWatch());
                    co_return;
                }
            } else if (followPlayer && !orderedMove) {
                FollowPlayer(false);
            } else {
                speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
                TravelToPoint(p);
            }
        }
        co_await engine::WaitForSeconds(kPassInterval);
    }
}

engine::Routine AI::AttackTarget() {
    for (;;) {
        if (engine::Time::timeSinceLevelLoad() < 1) co_await engine::WaitForSeconds(1);
        if (!target || (TargetAIComponent && !TargetAIComponent->enabled() && !huntPlayer)) {
            // The hearing flags must go along with the target, or Patrol and StandWatch would
            // start this routine again at once.
            damaged = heardPlayer = heardTarget = false;
            timeout = 0;
            TargetAIComponent = nullptr;
            co_return;
        }
        const double now = Now();
        const float d =
            engine::math::Distance(transform().position(), target->transform().position());

        // Taunts wait until the alert sound has played, unless there are no alert sounds.
        if (lastTauntTime + tauntDelay < now && engine::Random::value() < tauntChance &&
            (alertTaunt || alertSnds.empty()) && !tauntSnds.empty()) {
            PlayVoice(tauntSnds[static_cast<size_t>(
                          engine::Random::Range(0, static_cast<int>(tauntSnds.size())))],
                      tauntVol);
            lastTauntTime = now;
        }
        if (!alertTaunt && !alertSnds.empty()) {
            PlayVoice(alertSnds[static_cast<size_t>(
                          engine::Random::Range(0, static_cast<int>(alertSnds.size())))],
                      alertVol);
            if (TargetIsPlayer()) PlayerOptions::Rumble(PlayerOptions::Haptic::Scream);
            lastTauntTime = now;
            // Holds the alert sound to one per alert; it is released when the search times out.
            alertTaunt = true;
        }

        if (huntPlayer) {
            InitializeAnim();
            target = playerObj;
            speedAmt = runSpeed;
            if (GameObject* p = playerObj.get()) TravelToPoint(p->transform().position());
        } else {
            if (heardPlayer && (TargetIsPlayer() || TargetIsLean())) {
                InitializeAnim();
                speedAmt = runSpeed;
                SearchTarget();
            }
            if (heardTarget) {
                InitializeAnim();
                speedAmt = runSpeed;
                SearchTarget();
            }
            // Does not apply to a hunter, which follows at any distance.
            if (d > attackRangeAmt) {
                target = nullptr;
                speedAmt = walkSpeed;
                co_return;
            }
        }
        if (!target) co_return;  // the hunter's player went away

        if (pursueTarget) {
            if (GameObject* lean = LeanObject())
                lastVisibleTargetPosition = lean->transform().position();
        } else {
            // Recorded before CanSeeTarget, which may clear target; the code after it relies on
            // this position and not on the object.
            lastVisibleTargetPosition =
                target->transform().position() + target->transform().up() * targetEyeHeight;
        }

        CanSeeTarget();
        if (targetVisible) {
            timeout = Now() + kSearchWindow;
            if (d > shootRange) {
                if (!huntPlayer) SearchTarget();
            } else {
                // A running turn already follows the target, so it is left to finish instead of
                // being restarted every pass.
                if (!turning) StartRotate(lastVisibleTargetPosition, 20, 2, true);
                speedAmt = 0;
                SetSpeed(0);
                if (engine::NavMeshAgent* a = agent.get()) a->SetSpeed(0);
            }
            InitializeAnim();
            // Restores the speed for the next travel order; it does not set the halted agent
            // moving.
            speedAmt = runSpeed;
            Vec3 flat =
                lastVisibleTargetPosition - (transform().position() + transform().up() * eyeHeight);
            // Without the height, a target on a ledge straight ahead has an angle of 0 and can be
            // shot at.
            flat.y = 0;
            const float a = engine::math::Angle(transform().forward(), flat);
            if (d < shootRange && a < shootAngle) {
                if (attackFinished) {
                    // Runs nested, so this loop makes no further decisions until the shot and its
                    // pause are over.
                    co_await engine::Run(Shoot());
                } else {
                    speedAmt = 0;
                    SetSpeed(0);
                    StopAgent();
                }
            }
        } else if (!huntPlayer && attackFinished) {
            // Out of sight, the NPC keeps heading for the target until the search window runs out,
            // then calms down and returns to its caller.
            if (timeout <= Now()) {
                heardPlayer = heardTarget = alertTaunt = false;
                speedAmt = 0;
                SetSpeed(0);
                StopAgent();
                target = nullptr;
                co_return;
            }
            InitializeAnim();
            speedAmt = runSpeed;
            SetSpeed(runSpeed);
            SearchTarget();
        }
        co_await engine::Run(WaitPass());
    }
}

engine::Routine AI::Shoot() {
    speedAmt = 0;
    // Set before SetSpeed, which would otherwise be free to choose the idle pose; it also blocks
    // new travel orders until the end of this routine.
    attackFinished = false;
    SetSpeed(0);
    StopAgent();
    if (engine::Animator* a = animator.get()) {
        a->SetInteger("AnimState", 3);
        a->SetTrigger("Attack");
    }
    // The shot leaves delayShootTime after the animation starts, so the two can be matched.
    co_await engine::WaitForSeconds(delayShootTime);
    if (kit::NpcAttack* at = attack.get()) at->Fire();
    if (cancelAttackTaunt)
        if (engine::AudioSource* fx = vocalFx.get()) fx->Stop();
    attackTime = Now() + kAttackHold;
    // The random part varies the rhythm: with a delay of 0.5 and a shotDuration of 1 this waits
    // between 1.5 and 2.25 s, on top of the 0.5 s before the shot.
    co_await engine::WaitForSeconds(delayShootTime +
                                    engine::Random::Range(shotDuration, shotDuration + 0.75f));
    attackFinished = true;
    if (engine::Animator* a = animator.get()) a->SetInteger("AnimState", 0);
}

}  // namespace game
