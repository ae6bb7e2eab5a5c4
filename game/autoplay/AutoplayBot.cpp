#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <limits>

#include "engine/automation/Automation.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/DialogKit.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "game/autoplay/ChaseMap.h"
#include "game/characters/AI.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/gameplay/LevelManager.h"
#include "game/menus/DialougPopupHandler.h"
#include "game/shell/GameConstants.h"
#include "game/shell/GameManager.h"
#include "game/shell/StartManager.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerController.h"
#include "kit/player/UseAction.h"

namespace game {

namespace {
int theExitCode = 1;
constexpr double kChaseMemory = 3;     // s he keeps her for chasing after the last sign of it
constexpr float kDwell = 2.5f;         // s he reckons to spend at a goal, with her coming on
constexpr double kReplanEvery = 0.25;  // s between two looks at the way

using engine::GameObject;
using engine::Vec3;

kit::Player* ThePlayer() {
    StartManager* sm = StartManager::SM.get();
    return sm ? sm->Player.get() : nullptr;
}

kit::PlayerController* Controller() {
    kit::Player* p = ThePlayer();
    return p ? p->gameObject().GetComponent<kit::PlayerController>() : nullptr;
}

GameObject* Named(const std::string& name) {
    std::string error;
    GameObject* o = engine::Automation::Resolve(name, error);
    return o;
}

bool Active(const engine::Ref<GameObject>& o) {
    return o && o->activeInHierarchy();
}

GameManager::GameState State() {
    GameManager* gm = GameManager::gameManager.get();
    return gm ? gm->CurrentState : GameManager::GameState::Initialization_VideoSplash;
}

Vec3 Flat(Vec3 v) {
    v.y = 0;
    return v;
}
}  // namespace

AutoplayBot::AutoplayBot() = default;
AutoplayBot::~AutoplayBot() = default;

int AutoplayBot::exitCode() {
    return theExitCode;
}

void AutoplayBot::Start() {
    if (drawHabits) {
        habits_.reaction = engine::Random::Range(0.25f, 0.75f);
        habits_.berth = engine::Random::Range(0.5f, 2.0f);
        habits_.keyWait = engine::Random::Range(2.0f, 8.0f);
        habits_.lookAround = engine::Random::Range(0.0f, 1.5f);
    }
    StartCoroutine("Play", Play());
}

void AutoplayBot::Update() {
    AnswerDialogs();
    if (finished_) return;
    // However the level goes, it ends in time (levelStart_ is set once play is pressed).
    if (levelStart_ > 0 && engine::Time::time() - levelStart_ > timeLimit) {
        Finish(false);
        return;
    }
    kit::Player* p = ThePlayer();
    if (!p) return;
    if (AI* ghost = Ghost())
        closest_ = std::min(closest_, engine::math::Distance(Flat(ghost->transform().position()),
                                                             Flat(p->transform().position())));
    if (p->lastDamageTime() > lastDamage_) {
        if (lastDamage_ > -1e9 && hits_++ == 0) struckGoing_ = goal_;
        lastDamage_ = p->lastDamageTime();
    }
}

void AutoplayBot::AnswerDialogs() {
    // A careful player accepts the terms and turns down the rest.
    if (!engine::DialogKit::anyOpen()) return;
    for (const char* label : {"Ok", "No", "Not interested", "Later"})
        if (engine::DialogKit::Answer(label)) return;
    engine::DialogKit::Dismiss();
}

void AutoplayBot::ClosePopups() {
    for (const auto& o : engine::World::Current().objects()) {
        if (!o->activeInHierarchy()) continue;
        if (auto* popup = o->GetComponent<DialougPopupHandler>())
            if (engine::Button* ok = popup->OkBtn.get(); ok && ok->gameObject().activeInHierarchy())
                ok->onClick.Invoke();
    }
}

bool AutoplayBot::PressPlay() {
    GameObject* play = Named("Main Menu/PlayBtn");
    auto* button = play ? play->GetComponent<engine::Button>() : nullptr;
    if (!button || !play->activeInHierarchy() || !button->interactable()) return false;
    button->onClick.Invoke();
    return true;
}

AI* AutoplayBot::Ghost() const {
    LevelManager* level = RunningLevel();
    GameObject* g = level ? level->GrudgeGirl.get() : nullptr;
    return g && g->activeInHierarchy() ? g->GetComponent<AI>() : nullptr;
}

const ChaseMap* AutoplayBot::Map() {
    engine::NavMesh* mesh = engine::NavMesh::current();
    if (!mesh) return nullptr;
    // A new mesh, or a door unlocked: the map of where he can walk changed.
    if (!map_ || mapVersion_ != engine::NavMesh::walkableVersion()) {
        map_ = std::make_unique<ChaseMap>(ChaseMap::FromNavMesh(*mesh));
        mapVersion_ = engine::NavMesh::walkableVersion();
    }
    return map_.get();
}

Pursuit AutoplayBot::Chase(const AI& ghost) {
    // Once she has seen or heard him she runs at him, and searches on where she lost him; until
    // then she keeps to her own pace and he to a wider berth, walking so his steps do not give
    // him away. A glimpse lost for a moment does not make him think she gave up.
    kit::PlayerController* pc = Controller();
    const double now = engine::Time::time();
    const bool onHim = ThePlayer() && ghost.target.get() == &ThePlayer()->gameObject();
    if (ghost.huntPlayer || ghost.targetVisible || ghost.pursueTarget || ghost.heardPlayer ||
        (onHim && ghost.timeout > now))
        chasedUntil_ = now + kChaseMemory;
    Pursuit p;
    p.chasing = now < chasedUntil_;
    if (pc) p.runnerSpeed = p.chasing ? pc->sprintSpeed : pc->walkSpeed;
    p.chaserSpeed = p.chasing || !ghost.walkOnPatrol ? ghost.runSpeed : ghost.walkSpeed;
    p.reach = ghost.shootRange + (p.chasing ? 0.0f : habits_.berth);
    p.reaction = habits_.reaction + ghost.delayShootTime;
    p.dwell = kDwell;
    return p;
}

bool AutoplayBot::Steer(const Vec3& goal) {
    kit::PlayerController* pc = Controller();
    engine::NavMesh* mesh = engine::NavMesh::current();
    const ChaseMap* map = Map();
    if (!pc || !mesh || !map) return false;
    AI* ghost = Ghost();
    const Pursuit pursuit = ghost ? Chase(*ghost) : Pursuit{};
    pc->SetSprint(pursuit.runnerSpeed >= pc->sprintSpeed);
    const Vec3 here = pc->transform().position();
    const int me = map->CellAt(here), to = map->CellAt(goal);
    const int her = ghost ? map->CellAt(ghost->transform().position()) : -1;
    const ChasePlan plan =
        me >= 0 && to >= 0 ? map->Plan(me, her, to, pursuit) : ChasePlan{{}, true};
    // The cells as a walk: straight on while the mesh allows, a few cells at most, so the walk
    // stays on the safe ones.
    std::vector<Vec3> points;
    Vec3 from = here;
    for (size_t i = 0; i < plan.cells.size();) {
        size_t far = i;
        for (size_t j = i + 1; j < plan.cells.size() && j < i + 6; ++j)
            if (mesh->Raycast(from, map->Centre(plan.cells[j]))) far = j;
        from = map->Centre(plan.cells[far]);
        points.push_back(from);
        i = far + 1;
    }
    if (plan.reachesGoal) {
        // The last stretch to the object itself, which need not be a cell's centre.
        engine::NavMeshPath last;
        if (mesh->CalculatePath(from, goal, last))
            points.insert(points.end(), last.corners.begin() + 1, last.corners.end());
    }
    if (points.empty())
        pc->StopWalking();
    else
        pc->WalkPath(std::move(points));
    return plan.reachesGoal;
}

engine::Routine AutoplayBot::Idle(double seconds) {
    kit::PlayerController* pc = Controller();
    if (!pc) co_return;
    const Vec3 spot = pc->transform().position();
    goal_ = "waiting";
    const double until = engine::Time::time() + seconds;
    while (engine::Time::time() < until && !finished_) {
        if (engine::Time::time() >= nextPlan_) {
            nextPlan_ = engine::Time::time() + kReplanEvery;
            Steer(spot);
        }
        co_await engine::NextFrame();
    }
}

engine::Routine AutoplayBot::WalkTo(engine::Ref<GameObject> target, float radius, bool* arrived) {
    *arrived = false;
    if (target) goal_ = target->name();
    double stuckFor = 0;  // s with a safe way there but no nearer
    float bestDistance = std::numeric_limits<float>::max();
    bool free = true;
    for (;;) {
        if (finished_ || !target || State() != GameManager::GameState::Gameplay) co_return;
        kit::PlayerController* pc = Controller();
        if (!pc) co_return;
        const float d = engine::math::Distance(Flat(pc->transform().position()),
                                               Flat(target->transform().position()));
        if (d <= radius) {
            pc->StopWalking();
            *arrived = true;
            co_return;
        }
        if (d < bestDistance - 0.25f) {
            bestDistance = d;
            stuckFor = 0;
        } else if (free && (stuckFor += engine::Time::deltaTime()) > 25) {
            engine::Log::Warning("Autoplay: cannot reach '" + target->name() + "'");
            co_return;
        }
        const double now = engine::Time::time();
        if (now >= nextPlan_) {
            nextPlan_ = now + kReplanEvery;
            free = Steer(target->transform().position());
        }
        co_await engine::NextFrame();
    }
}

engine::Routine AutoplayBot::PickUp(engine::Ref<GameObject> target) {
    // Up to the pickup and use it; standing closer each time it could not be used.
    const float radii[3] = {0.5f, 0.25f, 0.1f};
    for (float radius : radii) {
        bool arrived = false;
        co_await engine::Run(WalkTo(target, radius, &arrived));
        if (arrived && target) Use(*target);
        co_await engine::NextFrame();
        if (!target || !target->activeInHierarchy() || finished_) co_return;
    }
}

void AutoplayBot::Use(GameObject& object) {
    kit::Player* p = ThePlayer();
    auto* use = p ? p->gameObject().GetComponent<kit::UseAction>() : nullptr;
    std::string why;
    if (use && !use->UseObject(object, why))
        engine::Log::Warning("Autoplay: cannot use '" + object.name() + "': " + why);
}

void AutoplayBot::Finish(bool won) {
    if (finished_) return;
    finished_ = true;
    theExitCode = won ? 0 : 1;
    engine::EventStream::Emit(
        "autoplay",
        {{"result", won ? "won" : "lost"},
         {"level", GameConstants::CurrentLevel},
         {"time", engine::Time::time() - levelStart_},
         {"closest", closest_ > 1e8f ? engine::EventValue() : engine::EventValue(closest_)},
         {"hits", hits_},
         {"struckGoing", hits_ ? engine::EventValue(struckGoing_) : engine::EventValue()}});
    if (quitWhenDone) engine::Platform::Quit();
}

engine::Routine AutoplayBot::Play() {
    // The main menu, then play.
    // Polled by hand: a capturing lambda inside a co_await expression is a trap with g++ 12.
    for (;;) {
        co_await engine::NextFrame();
        GameManager* gm = GameManager::gameManager.get();
        if (State() == GameManager::GameState::MainMenu && gm && !gm->isLoading && PressPlay())
            break;
    }
    levelStart_ = engine::Time::time();
    co_await engine::Run(PlayLevel());
}

engine::Routine AutoplayBot::PlayLevel() {
    auto over = [this] {
        const auto s = State();
        if (s == GameManager::GameState::LevelComplete) Finish(true);
        if (s == GameManager::GameState::LevelFailed) Finish(false);
        return finished_;
    };
    // Play starts once the opening cut-scenes are over and the pause button is back.
    co_await engine::WaitUntil([] {
        GameplayHandler* s = CurrentSession();
        return s && s->PauseBtn && s->PauseBtn->gameObject().activeInHierarchy() &&
               s->CurrentSpawnedLevel() && s->CurrentSpawnedLevel()->PictureCutScene &&
               s->CurrentSpawnedLevel()->PictureCutScene->activeSelf();
    });
    ClosePopups();
    LevelManager* level = CurrentSession()->CurrentSpawnedLevel();
    const engine::Ref<LevelManager> levelRef = level;
    bool arrived = false;

    // The picture cut-scene opens mission one.
    co_await engine::Run(WalkTo(level->PictureCutScene, 0.4f, &arrived));
    do {
        co_await engine::NextFrame();
    } while (levelRef && !(levelRef->GameMissions.size() > 0 && Active(levelRef->GameMissions[0])));
    // Each picture, nearest first, then each spot on the wall.
    for (int round = 0; round < 12 && !over(); ++round) {
        GameObject* nearest = nullptr;
        float best = 1e9f;
        for (const char* n :
             {"PickUpPic1", "PickUpPic2", "PickUpPic3", "PickUpPic4", "PickUpPic5", "PickUpPic6"}) {
            GameObject* pic = Named(n);
            if (!pic || !pic->activeInHierarchy() || !Controller()) continue;
            const float d = engine::math::Distance(pic->transform().position(),
                                                   Controller()->transform().position());
            if (d < best) best = d, nearest = pic;
        }
        if (!nearest) break;
        const engine::Ref<GameObject> target = nearest;
        co_await engine::Run(PickUp(target));
    }
    for (int k = 0; k < 6 && !over(); ++k) {
        if (!levelRef || static_cast<size_t>(k) >= levelRef->PictureTriggers.size()) break;
        const engine::Ref<GameObject> spot = levelRef->PictureTriggers[static_cast<size_t>(k)];
        if (!Active(spot)) continue;
        co_await engine::Run(WalkTo(spot, 0.3f, &arrived));
        co_await engine::WaitForSeconds(0.1);
    }
    // Mission two: the key shows, and she comes.
    do {
        co_await engine::NextFrame();
    } while (!over() && levelRef && !Active(levelRef->RoomKey));
    if (!levelRef) co_return;
    const engine::Ref<GameObject> key = levelRef->RoomKey;
    co_await engine::Run(Idle(habits_.keyWait));
    co_await engine::Run(PickUp(key));
    co_await engine::Run(Idle(engine::Random::Range(0.0f, habits_.lookAround)));
    const engine::Ref<GameObject> kid = Named("KidBoyFree");
    // The rescue plays out by itself; standing in a dead-end bedroom for it is how one dies.
    co_await engine::Run(WalkTo(kid, 0.5f, &arrived));
    co_await engine::Run(Idle(engine::Random::Range(0.0f, habits_.lookAround)));
    const engine::Ref<GameObject> pick = Named("LockPickPickUp");
    co_await engine::Run(PickUp(pick));
    co_await engine::Run(Idle(engine::Random::Range(0.0f, habits_.lookAround)));
    const engine::Ref<GameObject> exit = Named("GameComplete");
    while (!over()) {
        co_await engine::Run(WalkTo(exit, 0.3f, &arrived));
        co_await engine::NextFrame();
    }
}

}  // namespace game
