/*
 * Forwards routine calls to the current world's scheduler, passing this behaviour as the owner
 * where a routine is started or stopped by name or all at once.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Returns 0 when the object is inactive or about to be destroyed; the routine is then dropped
// without running.
RoutineId Behaviour::StartCoroutine(const std::string& name, Routine routine) {
    if (!gameObject().activeInHierarchy() || gameObject().isDestroyPending()) {
        Log::Warning("Coroutine '" + name + "' couldn't be started because the game object '" +
                     gameObject().name() + "' is inactive");
        return 0;
    }
    return World::Current().scheduler().Start(*this, name, std::move(routine));
}

void Behaviour::StopCoroutine(const std::string& name) {
    World::Current().scheduler().StopByName(*this, name);
}

// Passes the id alone, without this behaviour as owner.
void Behaviour::StopCoroutine(RoutineId id) {
    World::Current().scheduler().Stop(id);
}

void Behaviour::StopAllCoroutines() {
    World::Current().scheduler().StopAll(*this);
}

bool Behaviour::IsRoutineRunning(RoutineId id) const {
    return World::Current().scheduler().IsRunning(id);
}

}  // namespace engine
