#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/shell/GameManager.h"

namespace engine {
class Component;
}

namespace game {

// What the menu screens around the main menu share: finding a sibling screen by name, the
// click sound, a state change, and wiring a button to one of their actions by handle (a
// button outliving its screen then does nothing).
class MenuScreens {
  public:
    // The child named `name` of the parent of `self`'s object; a warning and null when absent.
    static engine::GameObject* Sibling(engine::Component& self, const std::string& name);
    static void ClickSound();
    static void ChangeState(GameManager::GameState state);

    template <class T>
    static void OnClick(const engine::Ref<engine::Button>& button, T* self, void (T::*action)()) {
        engine::Button* b = button.get();
        if (!b) return;
        const engine::Ref<T> handle = self;
        b->onClick.Add([handle, action] {
            if (T* screen = handle.get()) (screen->*action)();
        });
    }
};

}  // namespace game
