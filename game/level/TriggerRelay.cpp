#include "game/level/TriggerRelay.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

void TriggerRelay::Relay(engine::Collider& other, const engine::ActionList& actions) {
    engine::GameObject& subject =
        isInRoot ? other.gameObject().transform().root().gameObject() : other.gameObject();
    if (withTag && subject.CompareTag(TagToMatch())) actions.Invoke();
    // Only the first script component counts, so the authored one must come first.
    if (withComponent) {
        const engine::Component* first = subject.FirstScript();
        if (first && first == ComponentToMatch()) actions.Invoke();
    }
}

}  // namespace game
