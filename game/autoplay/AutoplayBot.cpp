#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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
#include "kit/npc/WaypointGroup.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerController.h"
#include "kit/player/UseAction.h"

namespace game {

namespace {
int theExitCode = 1;
constexpr double kChaseMemory = 3;     // s he keeps her for chasing after the last sign of it
constexpr float kDwell = 2.5f;         // s he reckons to spend at a goal, with her coming on
constexpr double kReplanEvery = 0.25;  // s between two looks at the way
constexpr double kNoHouseAfter = 10;   // s after play with no level made: its file is broken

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

// A place as the level file's designer finds it: one cell a metre, counted from 1 at the
// plan's top-left corner (rows from the line after "plan:").
std::string PlanCell(const Vec3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "plan column %d, row %d",
                  static_cast<int>(std::floor(p.x)) + 1, static_cast<int>(std::floor(p.z)) + 1);
    return text;
}

// What he was making for, for a person: "the exit (GameComplete)".
std::string Goal(const std::string& name) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"PictureCutScene", "the picture cut-scene's trigger"},
        {"RoomKey", "the room key"},
        {"KidBoyFree", "the kid"},
        {"LockPickPickUp", "the lock pick"},
        {"GameComplete", "the exit"}};
    for (const auto& [object, said] : kNames)
        if (name == object) return std::string(said) + " (" + name + ")";
    if (name.starts_with("PickUpPic")) return "a picture (" + name + ")";
    if (name.starts_with("PictureTriggers")) return "a picture's spot on the wall (" + name + ")";
    return name.empty() ? "nothing yet" : name;
}

std::string Seconds(double s) {
    return std::to_string(static_cast<long long>(std::lround(s))) + " s";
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
    const double now = engine::Time::time();
    if (levelStart_ > 0 && now - levelStart_ > timeLimit) {
        Finish(false, "timed out", Stalled("timed out"));
        return;
    }
    // Play was pressed but no house stands: its file failed to load or validate (the log said
    // why), and nothing will come of waiting.
    if (levelStart_ > 0 && now - levelStart_ > kNoHouseAfter &&
        State() == GameManager::GameState::Gameplay && CurrentSession() &&
        !CurrentSession()->CurrentSpawnedLevel()) {
        char file[32];
        std::snprintf(file, sizeof file, "level%02d.txt", GameConstants::CurrentLevel + 1);
        Finish(false, "no house",
               std::string("no house to play: ") + file +
                   " could not be made into a level (hollowhouse --validate-levels says why)");
        return;
    }
    // She will not move from where she stands, and no safe way leads past her: waiting on
    // would only run the clock out.
    if (blockedSince_ >= 0 && now - blockedSince_ > blockedLimit && now >= chasedUntil_ &&
        !StandsForGood().empty()) {
        Finish(false, "blocked", Stalled("blocked"));
        return;
    }
    kit::Player* p = ThePlayer();
    if (!p) return;
    if (AI* ghost = Ghost())
        closest_ = std::min(closest_, engine::math::Distance(Flat(ghost->transform().position()),
                                                             Flat(p->transform().position())));
    if (p->lastDamageTime() > lastDamage_) {
        if (lastDamage_ > -1e9) {
            if (hits_++ == 0) struckGoing_ = goal_;
            // Where he was and what he was doing when she struck: the last strike is the one
            // that killed him, if one did.
            lastStrike_ = " at " + PlanCell(p->transform().position()) + ", " + Doing();
        }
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

std::string AutoplayBot::StandsForGood() const {
    const AI* g = Ghost();
    if (!g || g->huntPlayer) return "";
    const Vec3 at = g->transform().position();
    auto near = [&](const Vec3& post) {
        return engine::math::Distance(Flat(at), Flat(post)) <= g->pickNextDestDist + 0.5f;
    };
    const std::string who = "the ghost girl (" + g->gameObject().name() + ")";
    if (g->standWatch && near(g->startPosition))
        return who + " stands for good at " + PlanCell(g->startPosition) +
               " (ghost.standWatch: she guards her start and leaves it only to chase)";
    const kit::WaypointGroup* route = g->patrolRoute.get();
    const GameObject* last = route && route->count() > 0 ? route->At(route->count() - 1) : nullptr;
    if (last && g->curWayPoint.get() == last && near(last->transform().position()) &&
        (g->patrolOnce || route->count() == 1))
        return who + " stands for good at " + PlanCell(last->transform().position()) +
               (g->patrolOnce ? " (ghost.patrolOnce: she stays at her last waypoint)"
                              : " (her route has one waypoint)");
    return "";
}

std::string AutoplayBot::Caught() const {
    LevelManager* level = RunningLevel();
    const GameObject* girl = level ? level->GrudgeGirl.get() : nullptr;
    const kit::Player* p = ThePlayer();
    std::string why = "caught by the ghost girl";
    if (girl) why += " (" + girl->name() + ")";
    if (!lastStrike_.empty())
        why += lastStrike_;
    else if (p)
        why += " at " + PlanCell(p->transform().position()) + ", " + Doing();
    return why + ", after " + Seconds(engine::Time::time() - levelStart_);
}

std::string AutoplayBot::Doing() const {
    return waitingFor_.empty() ? "going for " + Goal(goal_) : "waiting for " + waitingFor_;
}

std::string AutoplayBot::Stalled(const char* end) const {
    std::string why = std::string(end) + " after " + Seconds(engine::Time::time() - levelStart_);
    why += waitingFor_.empty() ? ", heading to " + Goal(goal_) : ", waiting for " + waitingFor_;
    if (blockedSince_ >= 0)
        why += "; no safe way there for the last " + Seconds(engine::Time::time() - blockedSince_);
    if (const std::string post = StandsForGood(); !post.empty())
        why += ": " + post + ", within reach of the only way";
    return why;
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
    if (plan.reachesGoal)
        blockedSince_ = -1;
    else if (blockedSince_ < 0)
        blockedSince_ = engine::Time::time();
    return plan.reachesGoal;
}

engine::Routine AutoplayBot::Idle(double seconds, std::string what) {
    kit::PlayerController* pc = Controller();
    if (!pc) co_return;
    const Vec3 spot = pc->transform().position();
    goal_ = "waiting";
    waitingFor_ = std::move(what);
    const double until = engine::Time::time() + seconds;
    while (engine::Time::time() < until && !finished_) {
        if (engine::Time::time() >= nextPlan_) {
            nextPlan_ = engine::Time::time() + kReplanEvery;
            Steer(spot);
        }
        co_await engine::NextFrame();
    }
    if (!finished_) waitingFor_.clear();
}

engine::Routine AutoplayBot::WalkTo(engine::Ref<GameObject> target, float radius, bool* arrived) {
    *arrived = false;
    if (target) goal_ = target->name();
    waitingFor_.clear();
    blockedSince_ = -1;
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

void AutoplayBot::Finish(bool won, const std::string& end, const std::string& why) {
    if (finished_) return;
    const std::string ending = won ? "won" : end.empty() ? "caught" : end;
    const std::string reason = won ? "won after " + Seconds(engine::Time::time() - levelStart_)
                               : why.empty() ? Caught()
                                             : why;
    finished_ = true;
    theExitCode = won ? 0 : 1;
    engine::EventStream::Emit(
        "autoplay",
        {{"result", won ? "won" : "lost"},
         {"level", GameConstants::CurrentLevel},
         {"time", engine::Time::time() - levelStart_},
         {"closest", closest_ > 1e8f ? engine::EventValue() : engine::EventValue(closest_)},
         {"hits", hits_},
         {"struckGoing", hits_ ? engine::EventValue(struckGoing_) : engine::EventValue()},
         {"end", ending},
         {"why", reason}});
    // The verdict for the person who ran it, whether or not the events are kept anywhere.
    char closest[32] = "never seen";
    if (closest_ <= 1e8f) std::snprintf(closest, sizeof closest, "%.1f m", closest_);
    std::fprintf(stderr, "autoplay: house %d (--level %d): %s; her closest %s, struck %d times\n",
                 GameConstants::CurrentLevel + 1, GameConstants::CurrentLevel, reason.c_str(),
                 closest, hits_);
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
    waitingFor_ = "the opening cut-scenes to end";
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
    waitingFor_ = "mission one to start after the picture cut-scene";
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
    waitingFor_ = "the room key to show once the six pictures hang";
    do {
        co_await engine::NextFrame();
    } while (!over() && levelRef && !Active(levelRef->RoomKey));
    if (!levelRef) co_return;
    const engine::Ref<GameObject> key = levelRef->RoomKey;
    co_await engine::Run(Idle(habits_.keyWait, "her to come out before he goes for the room key"));
    co_await engine::Run(PickUp(key));
    co_await engine::Run(Idle(engine::Random::Range(0.0f, habits_.lookAround), "a look around"));
    const engine::Ref<GameObject> kid = Named("KidBoyFree");
    // The rescue plays out by itself; standing in a dead-end bedroom for it is how one dies.
    co_await engine::Run(WalkTo(kid, 0.5f, &arrived));
    co_await engine::Run(Idle(engine::Random::Range(0.0f, habits_.lookAround), "a look around"));
    const engine::Ref<GameObject> pick = Named("LockPickPickUp");
    co_await engine::Run(PickUp(pick));
    co_await engine::Run(Idle(engine::Random::Range(0.0f, habits_.lookAround), "a look around"));
    const engine::Ref<GameObject> exit = Named("GameComplete");
    while (!over()) {
        co_await engine::Run(WalkTo(exit, 0.3f, &arrived));
        co_await engine::NextFrame();
    }
}

}  // namespace game
