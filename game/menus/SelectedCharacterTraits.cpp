/*
 * Keeps the character list behind one shared reference; the lookups by number go through At, which
 * asserts the number before indexing.
 */
#include "game/menus/SelectedCharacterTraits.h"

#include "engine/core/Assert.h"

namespace game {

void SelectedCharacterTraits::Awake() {
    // The first instance to awake takes the shared reference, and a later one does not replace it
    // while it is set.
    if (!CharacterTraits) CharacterTraits = this;
}

const SelectedCharacterTraits::CharacterAttributes& SelectedCharacterTraits::At(
    int CharacterIndex) const {
    HH_ASSERT(CharacterIndex >= 0 && CharacterIndex < CharacterCount(),
              "_CharacterAttributes has no entry for this character");
    // This refers into the vector, so adding or removing entries can leave it, or a string taken
    // from it, dangling.
    return _CharacterAttributes[static_cast<size_t>(CharacterIndex)];
}

void SelectedCharacterTraits::CharacterDisplayStatus(int CharacterIndex, bool DisplayStatus) {
    if (engine::GameObject* model = At(CharacterIndex).CharacterObjectReference.get())
        model->SetActive(DisplayStatus);
}

const std::string& SelectedCharacterTraits::ReturnCharacterInfo(int CharacterIndex) const {
    return At(CharacterIndex).CharacterInfo;
}

const std::string& SelectedCharacterTraits::ReturnCharacterName(int CharacterIndex) const {
    return At(CharacterIndex).CharacterName;
}

int SelectedCharacterTraits::ReturnCharacterPrice(int CharacterIndex) const {
    return At(CharacterIndex).CharacterPrice;
}

}  // namespace game
