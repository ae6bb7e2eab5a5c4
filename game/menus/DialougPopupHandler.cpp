#include "game/menus/DialougPopupHandler.h"

#include "engine/automation/Automation.h"
#include "engine/automation/EventStream.h"
#include "engine/core/World.h"
#include "game/shell/SoundManager.h"

namespace game {

void DialougPopupHandler::DialougPopInit(const std::string& Heading, const std::string& Message) {
    heading_ = Heading;
    // Scale-in of DialougRef and the two texts go through the UI and tween systems.
    engine::EventStream::Emit("popup", {{"heading", Heading}, {"message", Message}});
}

void DialougPopupHandler::Start() {}

void DialougPopupHandler::OkAction() {
    if (SoundManager* sound = SoundManager::soundManager.get()) sound->PlayButtonSound();
    StartCoroutine("ScaleDown", ScaleDown());
}

engine::Routine DialougPopupHandler::ScaleDown() {
    co_await engine::WaitForSeconds(ScaleSpeed);
    gameObject().SetActive(false);
}

void DialougPopupHandler::OnDisable() {
    engine::Destroy(gameObject());
}

void DialougPopupHandler::RegisterAutomation() {
    engine::Automation::RegisterQuery(
        "popups", [](const std::string&, std::string&) -> engine::EventValue {
            engine::EventValue::List headings;
            if (!engine::World::HasCurrent()) return headings;
            for (const auto& o : engine::World::Current().objects()) {
                if (o->isDestroyPending() || !o->activeInHierarchy()) continue;
                if (auto* popup = o->GetComponent<DialougPopupHandler>())
                    headings.emplace_back(popup->heading());
            }
            return headings;
        });
}

}  // namespace game
