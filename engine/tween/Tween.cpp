/*
 * Forwards static tween calls to the current TweenSystem, storing nothing here. The hash overloads
 * convert to TweenArgs and join the same path, so both forms pass StartTween's checks before a
 * tween begins.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {

// The object is checked first because the next message reads its name, and `target` is checked
// before it is dereferenced for Start. `what` and `key` serve only the warnings.
void StartTween(const char* what, GameObject* object, TweenSystem::Kind kind,
                const std::optional<Vec3>& target, const char* key, const TweenArgs& args) {
    HH_CHECK(object, std::string("tween: ") + what + " without an object is skipped");
    HH_CHECK(target, std::string("tween: ") + what + " of \"" + object->name() + "\" has no \"" +
                         key + "\"; skipped");
    TweenSystem* system = TweenSystem::instance();
    if (!system) {
        Log::Warning(std::string("tween: no tween system runs; ") + what + " of \"" +
                     object->name() + "\" skipped");
        return;
    }
    system->Start(*object, kind, *target, args.time, args.easeType, args.onComplete, args.uiClock);
}

}  // namespace

void Tween::ScaleTo(GameObject* object, const TweenArgs& args) {
    // Only args.scale is passed as the target; a rotation in the same args is left unread.
    StartTween("ScaleTo", object, TweenSystem::Kind::Scale, args.scale, "scale", args);
}
void Tween::ScaleTo(GameObject* object, const TweenHash& hash) {
    ScaleTo(object, TweenArgs::FromHash(hash));
}
void Tween::RotateTo(GameObject* object, const TweenArgs& args) {
    StartTween("RotateTo", object, TweenSystem::Kind::Rotation, args.rotation, "rotation", args);
}
void Tween::RotateTo(GameObject* object, const TweenHash& hash) {
    RotateTo(object, TweenArgs::FromHash(hash));
}

// Without a system this does nothing and, unlike StartTween, gives no warning.
void Tween::Stop(GameObject& object) {
    if (TweenSystem* system = TweenSystem::instance()) system->Stop(object);
}

bool Tween::IsTweening(const GameObject& object) {
    TweenSystem* system = TweenSystem::instance();
    return system && system->IsTweening(object);
}

}  // namespace engine
