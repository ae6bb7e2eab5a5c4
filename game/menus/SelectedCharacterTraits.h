#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// The characters the character selection screen offers and the camera of their stage.
// Lookups take a character number and do no range check: the list and the wallet's
// CostOfProduct are authored with one entry per character.
class SelectedCharacterTraits : public engine::Script {
  public:
    struct CharacterAttributes {
        std::string CharacterName;
        std::string CharacterInfo;
        int CharacterPrice = 0;  // coins, shown on the price label
        engine::Ref<engine::GameObject> CharacterObjectReference;  // model on the stage
    };

    std::vector<CharacterAttributes> _CharacterAttributes;
    engine::Ref<engine::GameObject> SelectionCamera;  // active only while the screen shows

    static inline engine::Ref<SelectedCharacterTraits> CharacterTraits;

    void Awake() override;

    void CharacterDisplayStatus(int CharacterIndex, bool DisplayStatus);
    const std::string& ReturnCharacterInfo(int CharacterIndex) const;
    const std::string& ReturnCharacterName(int CharacterIndex) const;
    int ReturnCharacterPrice(int CharacterIndex) const;
    int CharacterCount() const { return static_cast<int>(_CharacterAttributes.size()); }

  private:
    const CharacterAttributes& At(int CharacterIndex) const;
};

}  // namespace game
