#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <limits>

#include "engine/automation/Automation.h"
#include "engine/automation/EventStream.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/DialogKit.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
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

int AutoplayBot::exitCode() {
    return theExitCode;
}

void AutoplayBot::Start() {
    StartCoroutine("Play", Play());
}

void AutoplayBot::Update() {
    AnswerDialogs();
    if (AI* ghost = Ghost())
        if (kit::Player* p = ThePlayer())
            closest_ =
                std::min(closest_, engine::math::Distance(Flat(ghost->transform().position()),
                                                          Flat(p->transform().position())));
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
    GameplayHandler* session = CurrentSession();
    LevelManager* level = session ? session->CurrentSpawnedLevel() : nullptr;
    GameObject* g = level ? level->GrudgeGirl.get() : nullptr;
    return g && g->activeInHierarchy() ? g->GetComponent<AI>() : nullptr;
}

bool AutoplayBot::Threatened(AI& ghost, float distance) const {
    const bool hunting =
        ghost.target && ThePlayer() && ghost.target.get() == &ThePlayer()->gameObject();
    if (ghost.huntPlayer) return distance < 6.0f;
    return distance < 5.5f || (hunting && ghost.targetVisible && distance < 10.0f);
}

void AutoplayBot::PlanWalk(const Vec3& to) {
    kit::PlayerController* pc = Controller();
    engine::NavMesh* mesh = engine::NavMesh::current();
    if (!pc || !mesh) return;
    engine::NavMeshPath path;
    if (mesh->CalculatePath(pc->transform().position(), to, path) && !path.corners.empty())
        pc->WalkPath(path.corners);
}

namespace {
// How near the path from `me` to `to` comes to `her`.
float PathClearance(const engine::NavMesh& mesh, const Vec3& me, const Vec3& to, const Vec3& her,
                    engine::NavMeshPath& path) {
    if (!mesh.CalculatePath(me, to, path) || path.corners.size() < 2) return 0;
    float nearest = std::numeric_limits<float>::max();
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vec3 a = Flat(path.corners[i - 1]), b = Flat(path.corners[i]), h = Flat(her);
        const Vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0 ? std::clamp(glm::dot(h - a, ab) / len2, 0.0f, 1.0f) : 0;
        nearest = std::min(nearest, engine::math::Distance(a + ab * t, h));
    }
    return nearest;
}
}  // namespace

void AutoplayBot::Flee(AI& ghost) {
    // Away from her: of the places the level marks, the one farthest from her whose way there
    // does not pass her.
    kit::PlayerController* pc = Controller();
    engine::NavMesh* mesh = engine::NavMesh::current();
    if (!pc || !mesh) return;
    const Vec3 me = pc->transform().position();
    const Vec3 her = ghost.transform().position();
    engine::NavMeshPath path, best;
    float bestScore = -std::numeric_limits<float>::max();
    for (const auto& o : engine::World::Current().objects()) {
        const std::string& n = o->name();
        if (n.rfind("wayPoints", 0) != 0 && n != "PlayerSpawnPoint" && n.rfind("Lights", 0) != 0 &&
            n.rfind("PictureTriggers", 0) != 0)
            continue;
        const Vec3 p = o->transform().position();
        const float fromHer = engine::math::Distance(Flat(p), Flat(her));
        if (fromHer < 3) continue;
        const float clearance = PathClearance(*mesh, me, Vec3(p.x, 0, p.z), her, path);
        // A way past her counts for little; cornered, the least bad one still beats standing.
        const float score = fromHer + 3 * std::min(clearance, 3.0f);
        if (score > bestScore) {
            bestScore = score;
            best = path;
        }
    }
    pc->SetSprint(true);
    if (!best.corners.empty()) pc->WalkPath(best.corners);
    fleeUntil_ = engine::Time::time() + 1.0;
}

engine::Routine AutoplayBot::Idle(double seconds) {
    // Waiting out a cut-scene or a rescue, but never standing still while she comes.
    const double until = engine::Time::time() + seconds;
    while (engine::Time::time() < until && !finished_) {
        AI* ghost = Ghost();
        kit::PlayerController* pc = Controller();
        if (ghost && pc) {
            const float d = engine::math::Distance(Flat(ghost->transform().position()),
                                                   Flat(pc->transform().position()));
            if (Threatened(*ghost, d) && engine::Time::time() >= fleeUntil_) Flee(*ghost);
        }
        co_await engine::NextFrame();
    }
}

engine::Routine AutoplayBot::WalkTo(engine::Ref<GameObject> target, float radius, bool* arrived) {
    *arrived = false;
    double stuckSince = engine::Time::time();
    float bestDistance = std::numeric_limits<float>::max();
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
        const double now = engine::Time::time();
        if (d < bestDistance - 0.25f) {
            bestDistance = d;
            stuckSince = now;
        } else if (now - stuckSince > 25) {
            engine::Log::Warning("Autoplay: cannot reach '" + target->name() + "'");
            co_return;
        }
        AI* ghost = Ghost();
        const float toGhost = ghost ? engine::math::Distance(Flat(ghost->transform().position()),
                                                             Flat(pc->transform().position()))
                                    : 1e9f;
        if (ghost && Threatened(*ghost, toGhost)) {
            if (now >= fleeUntil_) Flee(*ghost);
        } else if (now >= fleeUntil_ && (now >= nextPlan_ || !pc->walking())) {
            pc->SetSprint(ghost != nullptr);
            nextPlan_ = now + 0.5;
            engine::NavMesh* mesh = engine::NavMesh::current();
            engine::NavMeshPath path;
            // Never walk a way that leads past her while she is about: keep clear and try later.
            if (ghost && mesh && toGhost < 12 && (ghost->huntPlayer || ghost->targetVisible) &&
                PathClearance(*mesh, pc->transform().position(), target->transform().position(),
                              ghost->transform().position(), path) < 2.5f)
                Flee(*ghost);
            else
                PlanWalk(target->transform().position());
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
         {"closest", closest_ > 1e8f ? engine::EventValue() : engine::EventValue(closest_)}});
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
        if (engine::Time::time() - levelStart_ > timeLimit) Finish(false);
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
    co_await engine::Run(Idle(5.2));
    co_await engine::Run(PickUp(key));
    const engine::Ref<GameObject> kid = Named("KidBoyFree");
    // The rescue plays out by itself; standing in a dead-end bedroom for it is how one dies.
    co_await engine::Run(WalkTo(kid, 0.5f, &arrived));
    const engine::Ref<GameObject> pick = Named("LockPickPickUp");
    co_await engine::Run(PickUp(pick));
    const engine::Ref<GameObject> exit = Named("GameComplete");
    while (!over()) {
        co_await engine::Run(WalkTo(exit, 0.3f, &arrived));
        co_await engine::NextFrame();
    }
}

}  // namespace game
