/*
 * Owns the game objects, carries their components from Awake to OnDestroy, and swaps scenes. A
 * component is registered when attached, gets Awake and OnEnable once its object is active and no
 * build is open, then waits in pendingStart_ for a Start pass; the update passes skip it until it
 * has started. Destruction takes two steps: MarkDestroy flags and queues, and FlushDestroyed later
 * runs the closing hooks and frees the memory, so the raw pointers in the pass lists stay valid in
 * between. Per-component flags (awoken_, started_, enableNotified_) are set before the hook they
 * stand for, which keeps a hook that re-enters the world from repeating it.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EventStream.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Not owned: the constructor points it at the new world and the destructor clears it.
World* current = nullptr;
}  // namespace

// Implemented in SceneManager.cpp: runs the registered builder of a scene.
bool BuildRegisteredScene(int buildIndex);

World::World() {
    HH_ASSERT(current == nullptr, "only one world exists at a time");
    current = this;
}

World::~World() {
    // Runs while `current` is still set, because OnDisable and OnDestroy hooks may call
    // World::Current().
    DestroyAll();
    current = nullptr;
}

World& World::Current() {
    HH_ASSERT(current != nullptr, "no world exists");
    return *current;
}

bool World::HasCurrent() {
    return current != nullptr;
}

void World::ReportException(const Component& c, const char* hook, const char* what) {
    Log::Error("Exception in " + c.typeName() + "." + hook + " on '" + c.gameObject().name() +
               "': " + what);
}

// --- objects -------------------------------------------------------------------------------

GameObject& World::CreateObject(std::string name, Transform* parent) {
    // Each object is held by its own pointer, so the returned reference survives growth of
    // objects_ and stays good until FlushDestroyed frees the object.
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
    GameObject& obj = *objects_.back();
    if (parent) {
        obj.transform_.parent_ = parent;
        parent->children_.push_back(&obj.transform_);
        // The links above were written directly, so the active state has to be recomputed here: an
        // object created under an inactive parent is itself inactive.
        obj.RefreshActiveInHierarchy();
    }
    // During a build the object is only noted; EndConstruction wakes it once all its components
    // and children are in place.
    if (constructing()) {
        obj.awaitingAwake_ = true;
        pendingAwake_.push_back(&obj);
    }
    return obj;
}

GameObject* World::Find(const std::string& name, bool includeInactive) const {
    for (const auto& o : objects_) {
        if (o->name_ != name || !(includeInactive || o->activeInHierarchy_)) continue;
        // Destroyed this frame, itself or with an ancestor: it counts as absent already.
        bool goingAway = false;
        // MarkDestroy flags only the object it is given, and descendants are flagged later, in
        // FlushDestroyed. The climb to the root is what makes a child of a marked parent count as
        // absent.
        for (const Transform* t = &o->transform_; t && !goingAway; t = t->parent())
            goingAway = t->gameObject().destroyPending_;
        if (!goingAway) return o.get();
    }
    return nullptr;
}

// Registers the component for its frame passes whatever the state of its object; RunPass skips it
// until it has started. Waking happens here only for an active object outside a build. On an
// inactive object it is left to AwakenAndEnable, at the next activation.
void World::OnComponentAttached(Component& c) {
    if (c.frameHooks_ & kFixedUpdateHook) fixedUpdates_.push_back(&c);
    if (c.frameHooks_ & kUpdateHook) updates_.push_back(&c);
    if (c.frameHooks_ & kLateUpdateHook) lateUpdates_.push_back(&c);
    GameObject& obj = c.gameObject();
    if (obj.awaitingAwake_ || constructing()) return;  // woken when the build ends
    if (obj.activeInHierarchy()) {
        // Marked before the call: an Awake that switches its object off and on again must not
        // be woken a second time by that activation.
        c.awoken_ = true;
        pendingStart_.push_back(&c);
        Guarded(c, "Awake", [&] { c.Awake(); });
        // Everything is tested again because Awake may have changed it: it may have disabled the
        // component, switched the object off, or switched it off and on, in which case OnEnable
        // has already run.
        if (c.enabled_ && obj.activeInHierarchy() && !c.enableNotified_) {
            c.enableNotified_ = true;
            Guarded(c, "OnEnable", [&] { c.OnEnable(); });
        }
    }
}

void World::EndConstruction() {
    HH_ASSERT(constructionDepth_ > 0, "EndConstruction without BeginConstruction");
    // Builds nest, and only the outermost end wakes anything: with two open, the first call takes
    // the depth from 2 to 1 and returns, the second reaches 0 and goes on.
    if (--constructionDepth_ > 0) return;
    std::vector<GameObject*> batch;
    // Swapped out because an Awake below may open a build of its own, which fills pendingAwake_
    // again.
    batch.swap(pendingAwake_);
    // Cleared for the whole batch before the first Awake, so a hook that activates a later object
    // of the batch can wake it at once. The loop below then finds its flags set and repeats
    // nothing.
    for (GameObject* o : batch) o->awaitingAwake_ = false;
    // Creation order is parent before child, so a parent wakes before its children.
    for (GameObject* o : batch)
        if (o->activeInHierarchy() && !o->destroyPending_) AwakenAndEnable(*o);
}

// Takes components one at a time, Awake then OnEnable, so the first may be enabled before the
// second has had its Awake. Safe to call again on the same object, since the flags let through
// only the hooks still owed.
void World::AwakenAndEnable(GameObject& obj) {
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        if (c.destroyPending_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            Guarded(c, "Awake", [&] { c.Awake(); });
            pendingStart_.push_back(&c);
        }
        // The components not reached yet stay unawoken until the object is next activated.
        if (!obj.activeInHierarchy()) return;  // Awake switched it off
        if (c.enabled_ && !c.enableNotified_) {
            c.enableNotified_ = true;
            Guarded(c, "OnEnable", [&] { c.OnEnable(); });
        }
    }
}

// Parent before children, in sibling order. Appends to `out` without clearing it, so
// FlushDestroyed can gather several trees in one list.
void World::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform_.children()) CollectSubtree(c->gameObject(), out);
}

// Expects the activeInHierarchy flags to be up to date already; it only reads them. The tree is
// listed first because hooks may re-parent objects during the walk, and each object is tested at
// its turn because an earlier hook may have switched it off.
void World::ActivateTree(GameObject& root) {
    std::vector<GameObject*> tree;
    CollectSubtree(root, tree);
    for (GameObject* o : tree) {
        if (!o->activeInHierarchy() || o->awaitingAwake_ || o->destroyPending_) continue;
        AwakenAndEnable(*o);
    }
}

void World::DeactivateTree(GameObject& root) {
    std::vector<GameObject*> tree;
    CollectSubtree(root, tree);
    for (GameObject* o : tree) {
        // An earlier OnDisable may have switched this one on again.
        if (o->activeInHierarchy()) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // Routines stop even for a component that was never enabled; OnDisable below goes only
            // to those that had their OnEnable.
            if (auto* b = dynamic_cast<Behaviour*>(&c)) scheduler_.StopAll(*b);
            if (c.enableNotified_) {
                c.enableNotified_ = false;
                Guarded(c, "OnDisable", [&] { c.OnDisable(); });
            }
        }
    }
}

// Does nothing while the object is inactive or awaiting its build; AwakenAndEnable then delivers
// the hooks when the object wakes.
void World::EnableComponent(Component& c) {
    GameObject& obj = c.gameObject();
    if (!obj.activeInHierarchy() || obj.awaitingAwake_ || c.destroyPending_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
        pendingStart_.push_back(&c);
    }
    if (c.enabled_ && !c.enableNotified_) {
        c.enableNotified_ = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

// Unlike DeactivateTree, this leaves the component's routines alone.
void World::DisableComponent(Component& c) {
    if (c.enableNotified_) {
        c.enableNotified_ = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

// --- passes --------------------------------------------------------------------------------

namespace {
bool InScope(const Component& c, World::PassScope scope) {
    return scope == World::PassScope::Everything || c.gameObject().runsWhilePaused();
}
}  // namespace

void World::RunStartPass(PassScope scope) {
    if (pendingStart_.empty()) return;
    std::vector<Component*> batch;
    // The pass works on a swapped-out batch, so components woken by a Start land in the fresh list
    // and start in the next pass. FlushDestroyed must not run inside a Start, as it purges the
    // member lists but not this local one.
    batch.swap(pendingStart_);
    for (Component* c : batch) {
        if (c->destroyPending_ || c->started_) continue;
        if (!c->isActiveAndEnabled() || !InScope(*c, scope)) {
            pendingStart_.push_back(c);  // starts the first frame it is enabled and active
            continue;
        }
        c->started_ = true;
        Guarded(*c, "Start", [&] { c->Start(); });
    }
}

// Takes no account of scope: a component whose Start is held back by a paused frame still counts
// as due.
bool World::hasStartsDue() const {
    for (const Component* c : pendingStart_)
        if (!c->destroyPending_ && !c->started_ && c->isActiveAndEnabled()) return true;
    return false;
}

template <class Fn>
void World::RunPass(const std::vector<Component*>& list, PassScope scope, const char* hook, Fn fn) {
    // Components attached during the pass are appended and skipped until the next frame;
    // nothing is removed before FlushDestroyed.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // Component::isActiveAndEnabled, inline: this is the hottest test of the frame.
        if (!c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_ || c->destroyPending_ ||
            !InScope(*c, scope))
            continue;
        Guarded(*c, hook, [&] { fn(*c); });
    }
}

// Has no scope of its own, so a caller that wants fixed steps to rest during a pause must not call
// it.
void World::RunFixedUpdate() {
    RunPass(fixedUpdates_, PassScope::Everything, "FixedUpdate",
            [](Component& c) { c.FixedUpdate(); });
}
void World::RunUpdate(PassScope scope) {
    RunPass(updates_, scope, "Update", [](Component& c) { c.Update(); });
}
void World::RunLateUpdate(PassScope scope) {
    RunPass(lateUpdates_, scope, "LateUpdate", [](Component& c) { c.LateUpdate(); });
}

// --- watched transforms --------------------------------------------------------------------

void World::QueueMovedWatched(GameObject& object) {
    // A handle is kept instead of a pointer, as the object may be freed before the list is taken;
    // Resolve then yields null and the entry drops out.
    movedWatched_.push_back(object.handle());
}

std::vector<GameObject*> World::TakeMovedWatched() {
    std::vector<GameObject*> moved;
    for (const Handle h : movedWatched_)
        if (auto* o = static_cast<GameObject*>(Object::Resolve(h))) {
            // Lets the next move queue the object again.
            o->transform_.moveQueued_ = false;
            moved.push_back(o);
        }
    movedWatched_.clear();
    return moved;
}

// --- destruction ---------------------------------------------------------------------------

void World::MarkDestroy(GameObject& object) {
    // The flag guarantees a single queue entry however often destruction is asked for.
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyQueue_.push_back(&object);
}

void World::MarkDestroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    componentDestroyQueue_.push_back(&component);
}

void World::ScheduleDestroy(GameObject& object, int64_t atTick) {
    delayed_.push_back({atTick, delayedOrder_++, object.handle()});
}

void World::ProcessDelayedDestroys() {
    if (delayed_.empty()) return;
    const int64_t now = Time::ticks();
    std::vector<Delayed> due;
    std::erase_if(delayed_, [&](const Delayed& d) {
        // An entry set for exactly the current tick is due.
        if (d.atTick > now) return false;
        due.push_back(d);
        return true;
    });
    // Earliest tick first, then order of scheduling: (tick 50, order 3), (40, 7) and (50, 1) come
    // out as 40/7, 50/1, 50/3.
    std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
        return a.atTick != b.atTick ? a.atTick < b.atTick : a.order < b.order;
    });
    for (const Delayed& d : due)
        if (auto* o = static_cast<GameObject*>(Object::Resolve(d.object))) MarkDestroy(*o);
}

void World::FlushDestroyed() {
    // OnDisable and OnDestroy may destroy more: repeat until quiet. Each round frees only what
    // it ran the hooks of; anything marked by those hooks waits for the next round (freeing it
    // with this one would skip its hooks and leave it queued after being freed).
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        std::vector<GameObject*> objs;
        objs.swap(destroyQueue_);

        // Whole trees go with their root; an object under a queued ancestor goes with that one.
        std::vector<GameObject*> roots;
        std::vector<GameObject*> doomed;
        for (GameObject* o : objs) {
            bool underQueued = false;
            for (Transform* p = o->transform_.parent(); p; p = p->parent())
                if (p->gameObject().destroyPending_) underQueued = true;
            // With both A and its child B queued, B is skipped here and reached through A's
            // subtree. Otherwise its hooks would run twice.
            if (underQueued) continue;
            roots.push_back(o);
            CollectSubtree(*o, doomed);
        }
        std::vector<Component*> going;
        for (Component* c : comps)
            if (!c->gameObject().destroyPending_) going.push_back(c);
        for (GameObject* o : doomed) {
            o->destroyPending_ = true;
            for (const auto& c : o->components_) going.push_back(c.get());
        }

        // Everything going is disabled before anything is destroyed, so no OnDestroy finds a
        // neighbour of the same round still enabled (a scene load disables the whole scene first).
        for (Component* c : going) {
            c->destroyPending_ = true;
            if (auto* b = dynamic_cast<Behaviour*>(c)) scheduler_.StopAll(*b);
            if (c->enableNotified_) {
                c->enableNotified_ = false;
                Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
            }
        }
        for (Component* c : going)
            if (c->awoken_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });

        // Free this round. Objects parented under a doomed tree by the hooks go with it.
        for (Component* c : going) c->destroyed_ = true;
        for (GameObject* root : roots) {
            std::vector<GameObject*> tree;
            CollectSubtree(*root, tree);
            for (GameObject* o : tree) {
                o->destroyPending_ = true;
                o->destroyed_ = true;
            }
            // The parent outlives the root and would keep a dangling child pointer. Descendants
            // need no such step, as they go together with their parents.
            root->transform_.DetachFromParent();
        }
        // The object is tested too, because a hook may have attached a new component to a doomed
        // object, and that one was not in `going`. The lists must be purged before the erasures
        // below, since this reads the components.
        auto gone = [](Component* c) { return c->destroyed_ || c->gameObject().destroyed_; };
        std::erase_if(fixedUpdates_, gone);
        std::erase_if(updates_, gone);
        std::erase_if(lateUpdates_, gone);
        std::erase_if(pendingStart_, gone);
        for (auto& o : objects_) {
            if (o->destroyed_) continue;
            std::erase_if(o->components_,
                          [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
        }
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
    }
}

void World::DestroyAll() {
    scheduler_.StopEverything();
    // Only roots are marked, as FlushDestroyed takes their subtrees along.
    for (auto& o : objects_)
        if (!o->transform_.parent() && !o->destroyPending_) MarkDestroy(*o);
    FlushDestroyed();
    // Cleared after the flush, so that anything the closing hooks scheduled is dropped as well.
    delayed_.clear();
    pendingLoads_.clear();
}

// --- scenes --------------------------------------------------------------------------------

void World::RequestSceneLoad(int buildIndex, std::shared_ptr<AsyncOperation> op, int delayFrames) {
    pendingLoads_.push_back({buildIndex, delayFrames, std::move(op)});
}

// Applies at most one load per call. A load requested with delayFrames 2 goes to 1, then 0, and is
// applied by the third call if no other load is ready ahead of it.
bool World::ApplyPendingSceneLoad() {
    if (pendingLoads_.empty()) return false;
    // Loads requested in the same frame run in order; a delayed (asynchronous) one counts down.
    auto it = std::find_if(pendingLoads_.begin(), pendingLoads_.end(),
                           [](const PendingLoad& p) { return p.delayFrames <= 0; });
    if (it == pendingLoads_.end()) {
        for (auto& p : pendingLoads_) --p.delayFrames;
        return false;
    }
    // Copied out before the erase, and before the hooks run by the flush, which may request
    // further loads and move the list.
    PendingLoad load = *it;
    pendingLoads_.erase(it);
    for (auto& p : pendingLoads_) --p.delayFrames;

    // Only a root's dontDestroyOnLoad_ counts; a child shares the fate of its root.
    for (auto& o : objects_)
        if (!o->transform_.parent() && !o->dontDestroyOnLoad_ && !o->destroyPending_)
            MarkDestroy(*o);
    FlushDestroyed();
    // Timers of objects kept across the load go on running.
    std::erase_if(delayed_, [](const Delayed& d) { return Object::Resolve(d.object) == nullptr; });

    // Set before the build so that code run by the builder already sees the new index.
    activeScene_ = load.buildIndex;
    Time::MarkLevelLoaded();
    EventStream::Emit("scene", {{"index", load.buildIndex}});
    BuildRegisteredScene(load.buildIndex);
    // Reported only after the build has returned; a load may come without an operation to report
    // to.
    if (load.op) {
        load.op->isDone = true;
        load.op->progress = 1;
    }
    return true;
}

}  // namespace engine
