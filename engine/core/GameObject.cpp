/*
 * Keeps each object's cached activity in step with the hierarchy and passes lifecycle work to the
 * current World. A change of the object's own flag or of its parent first refreshes the cache down
 * the subtree, then has the world activate or deactivate the tree if this object's effective state
 * flipped. Creating, attaching and destroying are forwarded to the world as well, so they need a
 * current one.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    HH_ASSERT(layer >= 0 && layer < 32, "layers are 0..31");
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    const bool was = activeInHierarchy_;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    // Under an inactive parent the object's own flag can change while its effective state does
    // not, and then no hooks are due.
    if (was == activeInHierarchy_) return;
    if (activeInHierarchy_)
        World::Current().ActivateTree(*this);
    else
        World::Current().DeactivateTree(*this);
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* p = transform_.parent();
    activeInHierarchy_ = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    // This object's flag must be settled before the recursion, because each child reads it as its
    // parent's.
    for (Transform* c : transform_.children()) c->gameObject().RefreshActiveInHierarchy();
}

void GameObject::OnHierarchyActiveMayHaveChanged(bool wasActive) {
    RefreshActiveInHierarchy();
    // The cached flags are refreshed even without a current world; only the hooks are skipped.
    if (wasActive == activeInHierarchy_ || !World::HasCurrent()) return;
    if (activeInHierarchy_)
        World::Current().ActivateTree(*this);
    else
        World::Current().DeactivateTree(*this);
}

bool GameObject::keptAcrossLoads() const {
    return const_cast<Transform&>(transform_).root().gameObject().dontDestroyOnLoad_;
}

bool GameObject::runsWhilePaused() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (t->gameObject().runsWhilePaused_) return true;
    return false;
}

Component* GameObject::FirstScript() const {
    for (const auto& c : components_)
        if (c->isScript() && !c->destroyPending_) return c.get();
    return nullptr;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, unsigned char frameHooks) {
    Component& c = *component;
    // The owner and hooks are set before the world is told, so OnComponentAttached can rely on
    // them. The reference stays valid after the move, since only ownership of the component
    // changes hands.
    c.owner_ = this;
    c.frameHooks_ = frameHooks;
    components_.push_back(std::move(component));
    World::Current().OnComponentAttached(c);
}

GameObject& CreateGameObject(std::string name, Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

void Destroy(GameObject* object, double delaySeconds) {
    if (!object) return;
    // A zero or negative delay marks the object at once; a positive one becomes a deadline in
    // ticks counted from now.
    if (delaySeconds <= 0) {
        World::Current().MarkDestroy(*object);
    } else {
        World::Current().ScheduleDestroy(*object, Time::ticks() + Time::TicksFor(delaySeconds));
    }
}

void Destroy(Component* component) {
    if (component) World::Current().MarkDestroy(*component);
}

void DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().root().gameObject();
    if (&root != &object) {
        Log::Warning("DontDestroyOnLoad only works for root objects: keeping '" + root.name() +
                     "', the root of '" + object.name() + "'");
    }
    root.dontDestroyOnLoad_ = true;
}

}  // namespace engine
