#pragma once

#include "engine/tween/TweenArgs.h"

namespace engine {

class GameObject;

// The tweening library as game code calls it:
//   Tween::ScaleTo(*dialog, TweenHash{{"scale", Vec3(1)}, {"time", ScaleSpeed},
//                                     {"easeType", EaseType::easeOutQuart}});
// Tweens run on the scaled game clock, after the frame's routines, and land exactly on their
// target. A null object, or a hash without its target key, skips the call with a warning.
class Tween {
  public:
    // Local scale. A new scale tween on an object replaces the one running on it.
    static void ScaleTo(GameObject* object, const TweenArgs& args);
    static void ScaleTo(GameObject* object, const TweenHash& hash);
    static void ScaleTo(GameObject& object, const TweenArgs& args) { ScaleTo(&object, args); }
    static void ScaleTo(GameObject& object, const TweenHash& hash) { ScaleTo(&object, hash); }

    // World orientation, Euler degrees, each angle turned the short way. Asking for the target
    // a running rotation tween already heads for leaves that tween in place (so asking every
    // physics step turns once); another target replaces it.
    static void RotateTo(GameObject* object, const TweenArgs& args);
    static void RotateTo(GameObject* object, const TweenHash& hash);
    static void RotateTo(GameObject& object, const TweenArgs& args) { RotateTo(&object, args); }
    static void RotateTo(GameObject& object, const TweenHash& hash) { RotateTo(&object, hash); }

    // Ends every tween on the object where it stands.
    static void Stop(GameObject& object);
    static bool IsTweening(const GameObject& object);
};

}  // namespace engine
