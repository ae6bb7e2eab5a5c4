/*
 * Carries one message from opening to removal. DialougPopInit fills the texts and starts the
 * scale-in; OK starts the scale-out and a wait of the same length, after which the object is
 * deactivated, and OnDisable destroys it. The heading is also kept as a plain string for the
 * automation query.
 */
#include "game/menus/DialougPopupHandler.h"

#include "engine/automation/Automation.h"
#include "engine/core/EventStream.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/SoundManager.h"

namespace game {

namespace {
// Runs on the UI clock, as the wait in ScaleDown does; on different clocks the popup could go
// before its panel had shrunk.
void ScalePanel(engine::GameObject* panel, float scale, float seconds) {
    engine::Tween::ScaleTo(panel, engine::TweenHash{{"scale", engine::Vec3(scale)},
                                                    {"time", seconds},
                                                    {"easeType", engine::EaseType::easeOutQuart},
                                                    {"uiclock", true}});
}
}  // namespace

void DialougPopupHandler::DialougPopInit(const std::string& Heading, const std::string& Message) {
    heading_ = Heading;
    ScalePanel(DialougRef.get(), 1, ScaleSpeed);
    if (engine::Text* heading = HeadingText.get()) heading->SetText(Heading);
    if (engine::Text* message = MessageText.get()) message->SetText(Message);
    engine::EventStream::Emit("popup", {{"heading", Heading}, {"message", Message}});
}

void DialougPopupHandler::Start() {
    // The listener holds a handle and looks it up at the click, so a popup already gone is not
    // called.
    const engine::Ref<DialougPopupHandler> self = this;
    if (engine::Button* ok = OkBtn.get())
        ok->onClick.Add([self] {
            if (DialougPopupHandler* popup = self.get()) popup->OkAction();
        });
}

void DialougPopupHandler::OkAction() {
    if (SoundManager* sound = SoundManager::soundManager.get()) sound->PlayButtonSound();
    ScalePanel(DialougRef.get(), 0, ScaleSpeed);
    StartCoroutine("ScaleDown", ScaleDown());
}

// Lasts as long as the scale-out started just before it. Deactivating is enough to remove the
// popup, since OnDisable does the rest.
engine::Routine DialougPopupHandler::ScaleDown() {
    co_await engine::WaitForUISeconds(ScaleSpeed);
    gameObject().SetActive(false);
}

// However the popup comes to be hidden, it is destroyed, so a copy cannot be shown again.
void DialougPopupHandler::OnDisable() {
    engine::Destroy(gameObject());
}

void DialougPopupHandler::RegisterAutomation() {
    engine::Automation::RegisterQuery(
        "popups", engine::QueryArg::None,
        [](const std::string&, std::string&) -> engine::EventValue {
            engine::EventValue::List headings;
            if (!engine::World::HasCurrent()) return headings;
            for (const auto& o : engine::World::Current().objects()) {
                // A popup already closed may still be in the list waiting for its destruction; it
                // does not count as open.
                if (o->isDestroyPending() || !o->activeInHierarchy()) continue;
                if (auto* popup = o->GetComponent<DialougPopupHandler>())
                    headings.emplace_back(popup->heading());
            }
            return headings;
        });
}

}  // namespace game
