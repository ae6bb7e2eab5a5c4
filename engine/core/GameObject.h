#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// A scene object: a name, a tag, a layer, an active flag, a transform and components. The
// world owns every game object; code refers to one across frames only through Ref<GameObject>.
class GameObject : public Object {
  public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }  // exact, case-sensitive
    int layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs Awake (first time) and OnEnable through the hierarchy; deactivation runs
    // OnDisable and ends the routines of every behaviour below.
    void SetActive(bool active);

    // Destroy has happened or is due at the end of this frame.
    bool isDestroyPending() const { return destroyPending_; }
    bool keptAcrossLoads() const;  // its root is marked DontDestroyOnLoad

    // Marks the object (and everything under it) to keep running while the game's activity is
    // paused (Engine::PauseActivity): a full-screen ad's card, the services that run the ad
    // networks. Everything else gets no frames while paused.
    void SetRunsWhilePaused(bool runs) { runsWhilePaused_ = runs; }
    bool runsWhilePaused() const;  // this object or an ancestor is marked

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AttachComponent(std::move(owned), FrameHooksOf<T>());
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
        return out;
    }
    // Depth first from this object; inactive objects are searched only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    // The first component that is a game script (see Component::isScript), or null.
    Component* FirstScript() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Engine use: recompute cached activity after a re-parent.
    void OnHierarchyActiveMayHaveChanged(bool wasActiveInHierarchy);

  private:
    friend class World;
    friend void DontDestroyOnLoad(GameObject& object);
    explicit GameObject(std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* c : transform_.children())
            c->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    void AttachComponent(std::unique_ptr<Component> component, unsigned char frameHooks);
    void RefreshActiveInHierarchy();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool destroyed_ = false;  // its destroy hooks have run; freed at the end of the flush round
    bool dontDestroyOnLoad_ = false;  // meaningful on roots
    bool awaitingAwake_ = false;      // created inside a template build, not yet awoken
    bool runsWhilePaused_ = false;    // marked itself; see runsWhilePaused()
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

// Creates an empty active game object at the top of the scene, or under `parent`.
GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

// Destroys the object (with its children) or component at the end of this frame, or after
// `delaySeconds` of scaled game time.
void Destroy(GameObject* object, double delaySeconds = 0);
void Destroy(Component* component);
inline void Destroy(GameObject& object, double delaySeconds = 0) {
    Destroy(&object, delaySeconds);
}

// Keeps the object's root (and everything under it) alive across scene loads.
void DontDestroyOnLoad(GameObject& object);

// Activates or deactivates the object a reference names; nothing when it is gone.
inline void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}

}  // namespace engine
