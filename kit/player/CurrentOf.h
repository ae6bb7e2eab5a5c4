#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace kit {

// The one component of its kind a level has (the player, the main camera): the one last
// enabled while it lives, else the first living object's (then remembered); null when there is
// none or no world.
template <class T>
class CurrentOf {
  public:
    T* get() {
        if (T* c = ref_.get(); c && !c->gameObject().isDestroyPending()) return c;
        if (!engine::World::HasCurrent()) return nullptr;
        for (const auto& o : engine::World::Current().objects()) {
            if (o->isDestroyPending()) continue;
            if (T* c = o->template GetComponent<T>()) {
                ref_ = c;
                return c;
            }
        }
        return nullptr;
    }
    void Remember(T* c) { ref_ = c; }

  private:
    engine::Ref<T> ref_;
};

}  // namespace kit
