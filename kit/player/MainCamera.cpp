#include "kit/player/MainCamera.h"

#include "engine/core/World.h"

namespace kit {

namespace {
engine::Ref<MainCamera>& MainRef() {
    static engine::Ref<MainCamera> ref;
    return ref;
}
}  // namespace

MainCamera* MainCamera::main() {
    if (MainCamera* c = MainRef().get(); c && !c->gameObject().isDestroyPending()) return c;
    if (!engine::World::HasCurrent()) return nullptr;
    for (const auto& o : engine::World::Current().objects()) {
        if (o->isDestroyPending()) continue;
        if (MainCamera* c = o->GetComponent<MainCamera>()) {
            MainRef() = c;
            return c;
        }
    }
    return nullptr;
}

void MainCamera::OnEnable() {
    MainRef() = this;
}

}  // namespace kit
