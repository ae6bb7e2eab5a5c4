/*
 * Shows and changes which key or button triggers each action. A click on an action's button calls
 * Listen, Update then polls for input on later frames, TakeKey or TakeButton stores the binding,
 * and StopListening ends the wait. They share listening_, which picks the cell that shows the
 * prompt, the action that receives the input, and whether UI navigation is held. Refresh fills the
 * cells from InputBindings, so it has to follow a change of binding.
 */
#include "game/menus/BindingsUIHandler.h"

#include "engine/automation/Automation.h"
#include "engine/core/EventValue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputBindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UINavigation.h"
#include "game/menus/MenuScreens.h"

namespace game {

namespace {
// Bounds the loops below, so an index cast to Action stays a real action even when the authored
// lists are longer.
constexpr int kActions = static_cast<int>(engine::Action::Count);
}

std::string BindingsUIHandler::ActionLabel(engine::Action a) {
    switch (a) {
        case engine::Action::MoveForward:
            return "FORWARD";
        case engine::Action::MoveBack:
            return "BACK";
        case engine::Action::MoveLeft:
            return "STEP LEFT";
        case engine::Action::MoveRight:
            return "STEP RIGHT";
        case engine::Action::TurnLeft:
            return "TURN LEFT";
        case engine::Action::TurnRight:
            return "TURN RIGHT";
        case engine::Action::Use:
            return "USE";
        case engine::Action::Sprint:
            return "SPRINT";
        case engine::Action::Flashlight:
            return "FLASHLIGHT";
        case engine::Action::LeanLeft:
            return "LEAN LEFT";
        case engine::Action::LeanRight:
            return "LEAN RIGHT";
        // There is no default case, so a compiler can warn when a new action has no label; Count
        // itself ends in the empty text.
        case engine::Action::Count:
            break;
    }
    return "";
}

void BindingsUIHandler::Start() {
    // The handlers keep a Ref and look the page up at click time, so a button that outlives the
    // page does nothing.
    const engine::Ref<BindingsUIHandler> self = this;
    for (size_t i = 0; i < ActionBtns.size() && i < static_cast<size_t>(kActions); ++i)
        if (engine::Button* b = ActionBtns[i].get())
            b->onClick.Add([self, i] {
                if (BindingsUIHandler* page = self.get()) {
                    MenuScreens::ClickSound();
                    page->Listen(static_cast<engine::Action>(i));
                }
            });
    if (engine::Button* reset = ResetBtn.get())
        reset->onClick.Add([self] {
            if (BindingsUIHandler* page = self.get()) {
                MenuScreens::ClickSound();
                page->ResetAll();
            }
        });
    Refresh();
}

void BindingsUIHandler::OnEnable() {
    Refresh();
}

void BindingsUIHandler::OnDisable() {
    StopListening();
}

void BindingsUIHandler::Listen(engine::Action action) {
    // Hold is taken only when no wait is running: choosing another action mid-wait just moves the
    // wait and restarts its time, and the single Release in StopListening still matches.
    if (listening_ < 0) engine::UINavigation::Hold();
    listening_ = static_cast<int>(action);
    listenFrame_ = engine::Time::frameCount();
    waited_ = 0;
    Refresh();
}

void BindingsUIHandler::StopListening() {
    // Keeps Release paired with Hold, since ResetAll and OnDisable call this whether or not a wait
    // is running.
    if (listening_ < 0) return;
    // Cleared before Refresh, or the cell would keep its prompt.
    listening_ = -1;
    engine::UINavigation::Release();
    Refresh();
}

void BindingsUIHandler::ResetAll() {
    StopListening();
    // Each device's page resets its own: the other keeps what the player chose for it.
    if (device == Device::Keyboard)
        engine::InputBindings::ResetKeys();
    else
        engine::InputBindings::ResetButtons();
    // Needed even after StopListening, whose own refresh comes before the reset and is skipped
    // when nothing was waiting.
    Refresh();
}

void BindingsUIHandler::Refresh() {
    for (size_t i = 0; i < BindingTexts.size() && i < static_cast<size_t>(kActions); ++i) {
        engine::Text* t = BindingTexts[i].get();
        if (!t) continue;
        const auto a = static_cast<engine::Action>(i);
        if (static_cast<int>(i) == listening_)
            t->SetText(device == Device::Keyboard ? "PRESS A KEY" : "PRESS A BUTTON");
        else
            t->SetText(device == Device::Keyboard ? engine::InputBindings::KeysLabel(a)
                                                  : engine::InputBindings::ButtonsLabel(a));
    }
}

bool BindingsUIHandler::TakeKey() {
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k) {
        const auto key = static_cast<engine::Key>(k);
        // The scan goes in enum order and stops at the first match, so of two bindable keys
        // pressed in one frame the lower-valued one is taken. A key that can't be bound is passed
        // over and the wait goes on.
        if (!engine::Input::GetKeyDown(key) || !engine::InputBindings::Bindable(key)) continue;
        engine::InputBindings::BindKey(static_cast<engine::Action>(listening_), key);
        return true;
    }
    return false;
}

bool BindingsUIHandler::TakeButton() {
    for (int b = 0; b < static_cast<int>(engine::PadButton::Count); ++b) {
        const auto button = static_cast<engine::PadButton>(b);
        if (!engine::Input::GetPadButtonDown(button) || !engine::InputBindings::Bindable(button))
            continue;
        engine::InputBindings::BindButton(static_cast<engine::Action>(listening_), button);
        return true;
    }
    return false;
}

void BindingsUIHandler::Update() {
    if (listening_ < 0 || engine::Time::frameCount() == listenFrame_) return;
    // Unscaled time, so the wait also runs out while the game clock is paused.
    waited_ += engine::Time::unscaledDeltaTime();
    // Escape, or the controller's back, east and start (which are Escape), stop the wait.
    const bool cancel = engine::Input::GetKeyDown(engine::Key::Escape) || waited_ >= listenSeconds;
    // Cancel is decided first, so Escape does not reach TakeKey, and a press on the frame the time
    // runs out is dropped.
    const bool taken = !cancel && (device == Device::Keyboard ? TakeKey() : TakeButton());
    if (cancel || taken) {
        // The sound marks a new binding; a cancelled wait ends silently.
        if (taken) MenuScreens::ClickSound();
        StopListening();
    }
}

void BindingsUIHandler::RegisterAutomation() {
    using engine::EventValue;
    // What presses an action now: {"keys": ["W", "Up"], "buttons": ["dpup"]}.
    engine::Automation::RegisterQuery(
        "bindings", engine::QueryArg::Optional,
        [](const std::string& arg, std::string& error) -> EventValue {
            const auto describe = [](engine::Action a) {
                const auto& b = engine::InputBindings::Of(a);
                std::vector<EventValue> keys, buttons;
                for (engine::Key k : b.keys) keys.emplace_back(engine::KeyName(k));
                for (engine::PadButton p : b.buttons)
                    buttons.emplace_back(engine::PadButtonName(p));
                return EventValue::Object({{"keys", EventValue::Array(std::move(keys))},
                                           {"buttons", EventValue::Array(std::move(buttons))}});
            };
            // An empty argument lists every action under its name; an unknown name sets the error
            // and returns an empty value.
            if (!arg.empty()) {
                if (auto a = engine::ActionFromName(arg)) return describe(*a);
                error = "no action '" + arg + "' (MoveForward, Use, Sprint, Flashlight ...)";
                return {};
            }
            EventValue::Fields all;
            for (int a = 0; a < kActions; ++a)
                all.emplace_back(engine::ActionName(static_cast<engine::Action>(a)),
                                 describe(static_cast<engine::Action>(a)));
            return EventValue::Object(std::move(all));
        });
}

}  // namespace game
