#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

// A component with timed routines. Routines are owned by the behaviour: deactivating or
// destroying its game object ends them; disabling the behaviour does not.
class Behaviour : public Component {
  public:
    // Runs the routine at once up to its first wait and keeps it scheduled. A name lets
    // StopCoroutine(name) end it later; several routines may share a name.
    RoutineId StartCoroutine(const std::string& name, Routine routine);
    RoutineId StartCoroutine(Routine routine) { return StartCoroutine({}, std::move(routine)); }
    void StopCoroutine(const std::string& name);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    bool IsRoutineRunning(RoutineId id) const;
};

// Base of the game's own components: a behaviour that counts as a script for trigger relays.
class Script : public Behaviour {
  public:
    bool isScript() const override { return true; }
};

}  // namespace engine
