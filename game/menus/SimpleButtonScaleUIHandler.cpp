#include "game/menus/SimpleButtonScaleUIHandler.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

namespace {
void ScaleTo(engine::GameObject& object, float scale, float seconds) {
    engine::Tween::ScaleTo(object, engine::TweenHash{{"scale", engine::Vec3(scale)},
                                                     {"time", seconds},
                                                     {"easeType", engine::EaseType::easeOutQuart}});
}
}  // namespace

void SimpleButtonScaleUIHandler::OnEnable() {
    StartCoroutine("ScaleUp_Down", ScaleUp_Down());
}

engine::Routine SimpleButtonScaleUIHandler::ScaleUp_Down() {
    // Pulses until deactivation ends the routine.
    for (;;) {
        ScaleTo(gameObject(), 1.25f, 0.25f);
        co_await engine::WaitForSeconds(0.1);
        // Replaces the grow before it has finished, so the peak stays below 1.25.
        ScaleTo(gameObject(), 1.0f, 0.25f);
        co_await engine::WaitForSeconds(0.5);
    }
}

}  // namespace game
