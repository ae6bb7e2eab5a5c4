#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

// The character selection screen, on "Character Selection" inside the main-menu screen: steps
// through the characters on the menu shell's stage, buys the shown one with coins, records the
// choice for the run, and pays a rewarded video's coins. While it shows, the stage and its
// camera are on and the menus' background "Bg" is hidden.
class CharacterSelectionUIHandler : public engine::Script {
  public:
    engine::Ref<engine::Button> LeftBtn;
    engine::Ref<engine::Button> RightBtn;
    engine::Ref<engine::Button> SelectBtn;
    engine::Ref<engine::Button> BackBtn;
    engine::Ref<engine::Button> UnlockCharacterBtn;
    engine::Ref<engine::Text> CharacterInfo;
    engine::Ref<engine::Text> CharacterName;
    engine::Ref<engine::Text> CharacterCost;   // its parent is the price tag, shown as a whole
    int CurrentSelectedCharacter = 0;          // the character on show
    int CurrencyAfterDeductions = 0;           // balance left after the last purchase here
    engine::Ref<engine::GameObject> MainMenu;  // sibling "Main Menu"
    engine::Ref<engine::GameObject> Bg;        // sibling "Bg"
    // The free part of the screen the figure stands in (between the top and bottom rows): the
    // stage's camera frames the figure in it every frame, whatever the screen's shape.
    engine::Ref<engine::GameObject> FigureArea;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

    int GetCurrentSelectedCharacter() const { return CurrentSelectedCharacter; }
    void ScrollState();
    // Steps to the next character (temp true) or the previous one; the arrows are hidden at
    // the ends, there is no clamping here.
    void SelectionStateHandler(bool temp);
    void CheckCharacterUnlockState();
    void UnlockCharacter(int CharacterIndex);
    // The reward of the screen's rewarded video.
    void RewardedVideoCompleteAction();

    void LeftAction();
    void RightAction();
    void UnlockAction();
    void SelectAction();
    void BackAction();

  private:
    void ShowLabels();
    void ShowPriceTag(bool show);
};

}  // namespace game
