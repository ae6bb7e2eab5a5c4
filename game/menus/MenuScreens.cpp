/*
 * Steps shared by the menu screens. The click and the state change look up their manager at call
 * time and do nothing without one, while a failed sibling lookup logs a warning and returns null.
 */
#include "game/menus/MenuScreens.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/shell/SoundManager.h"

namespace game {

engine::GameObject* MenuScreens::Sibling(engine::Component& self, const std::string& name) {
    engine::Transform* parent = self.transform().parent();
    // An object without a parent takes the same warning path as a name that is not found.
    engine::Transform* found = parent ? parent->Find(name) : nullptr;
    if (!found) {
        engine::Log::Warning("menu screen '" + self.gameObject().name() + "': no sibling '" + name +
                             "'");
        return nullptr;
    }
    return &found->gameObject();
}

void MenuScreens::ClickSound() {
    if (SoundManager* sound = SoundManager::soundManager.get()) sound->PlayButtonSound();
}

void MenuScreens::ChangeState(GameManager::GameState state) {
    if (GameManager* gm = GameManager::gameManager.get()) gm->ChangeGameState(state);
}

}  // namespace game
