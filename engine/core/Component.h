#pragma once

#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

// Base of everything attached to a game object. The world calls the lifecycle hooks in this
// order: Awake and OnEnable when the object is created or first activated, Start before its
// first Update, then per frame FixedUpdate (per fixed step, with trigger callbacks after each
// step), Update, LateUpdate; OnDisable on deactivation and before destruction; OnDestroy last.
// An exception escaping a hook is caught by the world, logged with the object and component,
// and the frame goes on.
class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    // Disabled components get no per-frame or per-step calls. Toggling runs OnEnable/OnDisable
    // when the object is active. Routines keep running (see Behaviour).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }  // Start has run

    // Demangled class name, for messages ("GameplayHandler").
    std::string typeName() const;

    // Game scripts answer true; engine parts (colliders, agents, audio sources, widgets) false.
    // Trigger relays match "the first script component" of an object with this.
    virtual bool isScript() const { return false; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;   // set by GameObject::AddComponent, never changes
    unsigned char frameHooks_ = 0;  // FrameHook bits of its class, set by AddComponent
    bool enabled_ = true;
    bool awoken_ = false;          // Awake has run
    bool enableNotified_ = false;  // OnEnable ran without a matching OnDisable yet
    bool started_ = false;         // Start has run
    bool destroyPending_ = false;
    bool destroyed_ = false;  // its destroy hooks have run; freed at the end of the flush round
};

// The per-frame hooks a component class overrides. The world's passes visit only the
// components whose class has the pass's hook, so a house full of colliders and renderers costs
// nothing per frame for them.
enum FrameHook : unsigned char {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
};

namespace detail {
// True when T has the hook only from Component. A hook T declares itself, one it cannot be
// asked about from here (declared private), or an overload set counts as overridden.
template <class T>
constexpr bool kInheritsFixedUpdate = requires {
    requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
};
template <class T>
constexpr bool kInheritsUpdate = requires {
    requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
};
template <class T>
constexpr bool kInheritsLateUpdate = requires {
    requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
};
}  // namespace detail

template <class T>
constexpr unsigned char FrameHooksOf() {
    return static_cast<unsigned char>((detail::kInheritsFixedUpdate<T> ? 0 : kFixedUpdateHook) |
                                      (detail::kInheritsUpdate<T> ? 0 : kUpdateHook) |
                                      (detail::kInheritsLateUpdate<T> ? 0 : kLateUpdateHook));
}

}  // namespace engine
