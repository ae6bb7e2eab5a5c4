#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

class GameObject;
class Transform;
class Behaviour;
struct AsyncOperation;

// Owns every game object and runs the component passes of a frame. One world exists at a time
// (the engine's, or a test's); World::Current() reaches it. The frame order itself lives in
// Engine::RunFrame, which calls these passes.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // --- objects ---
    GameObject& CreateObject(std::string name, Transform* parent);
    // Live objects in creation order, inactive ones included (valid for the current call).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // First object with this name in creation order; inactive ones only when asked.
    GameObject* Find(const std::string& name, bool includeInactive = false) const;
    size_t objectCount() const { return objects_.size(); }

    // --- passes, in the order Engine::RunFrame calls them ---
    // Which objects a pass reaches: all of them in a game frame; in a frame in which the game's
    // activity is paused, only those that run while paused (GameObject::runsWhilePaused). The
    // others' Start waits for the next game frame.
    enum class PassScope { Everything, RunsWhilePaused };
    void RunStartPass(PassScope scope = PassScope::Everything);
    // Whether the next Start pass has a Start to run (an active, enabled component created or
    // first activated since the last pass).
    bool hasStartsDue() const;
    void RunFixedUpdate();
    void RunUpdate(PassScope scope = PassScope::Everything);
    void RunRoutines() { scheduler_.ResumeDue(); }
    void RunLateUpdate(PassScope scope = PassScope::Everything);
    void ProcessDelayedDestroys();  // Destroy(obj, s) whose time has come
    void FlushDestroyed();          // end-of-frame destruction
    // A pending scene load: destroys what is not kept and builds the new scene. Returns true
    // when a scene was loaded.
    bool ApplyPendingSceneLoad();

    // --- destruction ---
    void MarkDestroy(GameObject& object);
    void MarkDestroy(Component& component);
    void ScheduleDestroy(GameObject& object, int64_t atTick);
    // Destroys everything, kept objects included (quit, restart, test teardown).
    void DestroyAll();

    // --- scenes ---
    void RequestSceneLoad(int buildIndex, std::shared_ptr<AsyncOperation> op, int delayFrames);
    int activeSceneIndex() const { return activeScene_; }

    // --- watched transforms (Transform::WatchMoves) ---
    void QueueMovedWatched(GameObject& object);
    // The objects whose watched transforms moved since the last call, in the order they first
    // moved; gone ones are left out.
    std::vector<GameObject*> TakeMovedWatched();

    // --- routines ---
    RoutineScheduler& scheduler() { return scheduler_; }

    // --- engine use by GameObject / Instantiate ---
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction();
    bool constructing() const { return constructionDepth_ > 0; }
    void OnComponentAttached(Component& component);
    // Runs Awake / OnEnable for objects that became active in the hierarchy, OnDisable for
    // those that stopped being active.
    void ActivateTree(GameObject& root);
    void DeactivateTree(GameObject& root);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);

    // Calls one lifecycle hook with the world's exception guard: an exception is logged as an
    // error naming the object and component, and the caller goes on.
    template <class F>
    void Guarded(Component& c, const char* hook, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ReportException(c, hook, e.what());
        } catch (...) {
            ReportException(c, hook, "unknown exception");
        }
    }
    static void ReportException(const Component& c, const char* hook, const char* what);

  private:
    void AwakenAndEnable(GameObject& object);
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
    template <class Fn>
    void RunPass(const std::vector<Component*>& list, PassScope scope, const char* hook, Fn fn);

    std::vector<std::unique_ptr<GameObject>> objects_;
    // The components whose class has FixedUpdate, Update or LateUpdate, each in attach order:
    // a pass walks only its own list.
    std::vector<Component*> fixedUpdates_;
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    std::vector<Component*> pendingStart_;   // awoken, Start not yet run
    std::vector<GameObject*> pendingAwake_;  // created during a template build
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    struct Delayed {
        int64_t atTick;
        uint64_t order;
        Handle object;
    };
    std::vector<Handle> movedWatched_;  // see TakeMovedWatched
    std::vector<Delayed> delayed_;
    uint64_t delayedOrder_ = 0;
    int constructionDepth_ = 0;
    bool componentsChanged_ = false;
    RoutineScheduler scheduler_;

    struct PendingLoad {
        int buildIndex = -1;
        int delayFrames = 0;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<PendingLoad> pendingLoads_;
    int activeScene_ = -1;
};

}  // namespace engine
