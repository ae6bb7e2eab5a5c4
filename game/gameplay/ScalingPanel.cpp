/*
 * Scales a panel's dialog in and out, and gives the panels their button binding and click sound.
 * Each scale pairs a tween with a coroutine that waits the same ScaleSpeed on the UI clock. The
 * two aren't linked: the end of the wait, not of the tween, starts what follows.
 */
#include "game/gameplay/ScalingPanel.h"

#include "engine/tween/EaseType.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenArgs.h"
#include "engine/ui/Button.h"
#include "game/shell/SoundManager.h"

namespace game {

namespace {
void ScaleDialog(engine::GameObject* dialog, float to, float seconds) {
    if (!dialog) return;
    engine::Tween::ScaleTo(*dialog, engine::TweenHash{{"scale", engine::Vec3(to)},
                                                      {"time", seconds},
                                                      {"easeType", engine::EaseType::easeOutQuart},
                                                      {"uiclock", true}});
}
}  // namespace

engine::Routine ScalingPanel::ScaleIn(std::function<void()> then) {
    ScaleDialog(DialougRef.get(), 1, ScaleSpeed);
    co_await engine::WaitForUISeconds(ScaleSpeed);
    if (then) then();
}

engine::Routine ScalingPanel::ScaleOut() {
    ScaleDialog(DialougRef.get(), 0, ScaleSpeed);
    co_await engine::WaitForUISeconds(ScaleSpeed);
    // Comes after the wait, or the dialog would vanish before it had shrunk.
    gameObject().SetActive(false);
}

void ScalingPanel::StartScaleOut() {
    StartCoroutine("ScaleOut", ScaleOut());
}

void ScalingPanel::Bind(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
    engine::Button* b = button.get();
    if (!b) return;
    // Drops every listener on the button, including those added elsewhere.
    b->onClick.Clear();
    b->onClick.Add(std::move(handler));
}

void ScalingPanel::ClickSound() {
    if (SoundManager* s = SoundManager::soundManager.get()) s->PlayButtonSound();
}

}  // namespace game
