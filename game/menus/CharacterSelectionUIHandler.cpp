/*
 * Runs the character screen around one index, CurrentSelectedCharacter. Stepping moves the index
 * and brings the model, the labels, the arrows and the buy or select buttons into line with it;
 * buying changes the wallet's balance and a stored flag; selecting copies the index to
 * GameConstants. The stage and its camera belong to the menu shell and SelectedCharacterTraits, so
 * they are looked up at each use and skipped when absent. Both ways out bring the main menu back
 * before this object deactivates itself.
 */
#include "game/menus/CharacterSelectionUIHandler.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIScreen.h"
#include "game/menus/FigureFraming.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/SelectedCharacterTraits.h"
#include "game/menus/StoreManager.h"
#include "game/shell/GameConstants.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"

namespace game {

namespace {
SelectedCharacterTraits* Traits() {
    return SelectedCharacterTraits::CharacterTraits.get();
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.get()) b->gameObject().SetActive(shown);
}

void SetStage(bool active) {
    if (MenuHandler* shell = MenuHandler::menuHandler.get())
        SetActive(shell->CharacterSelection, active);
}

void SetSelectionCamera(bool active) {
    if (SelectedCharacterTraits* traits = Traits()) SetActive(traits->SelectionCamera, active);
}
}  // namespace

void CharacterSelectionUIHandler::Awake() {
    MainMenu = MenuScreens::Sibling(*this, "Main Menu");
    Bg = MenuScreens::Sibling(*this, "Bg");
}

// Start does the one-time wiring; what must be set at every showing of the screen is here.
void CharacterSelectionUIHandler::OnEnable() {
    SetStage(true);
    SetSelectionCamera(true);
    SetActive(Bg, false);
}

// Only the stage is switched off here. The camera and Bg are put back by SelectAction and
// BackAction, before they deactivate this object.
void CharacterSelectionUIHandler::OnDisable() {
    SetStage(false);
}

// Placed every frame from the current frame and area rectangles, so a resized or turned screen
// needs no handling of its own.
void CharacterSelectionUIHandler::LateUpdate() {
    SelectedCharacterTraits* traits = Traits();
    engine::GameObject* camera = traits ? traits->SelectionCamera.get() : nullptr;
    engine::GameObject* area = FigureArea.get();
    if (!camera || !area) return;
    const engine::Camera* view = camera->GetComponent<engine::Camera>();
    if (!view) return;
    const FigureShot shot = FrameFigure(engine::UIScreen::frame(),
                                        engine::UILayout::ScreenRectOf(*area), view->fieldOfView);
    // FrameFigure measures from the figure's feet, and its answer is used as a local position: the
    // camera's parent has to sit at the feet.
    camera->transform().SetLocalPosition(shot.position);
    // FrameFigure reckons with a camera looking straight along +Z, so any other rotation would put
    // the figure outside its area.
    camera->transform().SetLocalRotation(engine::math::Identity());
}

void CharacterSelectionUIHandler::Start() {
    CurrentSelectedCharacter = 0;
    MenuScreens::OnClick(LeftBtn, this, &CharacterSelectionUIHandler::LeftAction);
    MenuScreens::OnClick(RightBtn, this, &CharacterSelectionUIHandler::RightAction);
    MenuScreens::OnClick(BackBtn, this, &CharacterSelectionUIHandler::BackAction);
    MenuScreens::OnClick(UnlockCharacterBtn, this, &CharacterSelectionUIHandler::UnlockAction);
    MenuScreens::OnClick(SelectBtn, this, &CharacterSelectionUIHandler::SelectAction);
    // The stage outlives the main-menu screen: a character left on show by an earlier screen
    // would stand beside character 0, so the models follow the index back to 0 with the labels.
    if (SelectedCharacterTraits* traits = Traits())
        for (int i = 0; i < traits->CharacterCount(); ++i)
            traits->CharacterDisplayStatus(i, i == 0);
    ShowLabels();
    ScrollState();
    CheckCharacterUnlockState();
}

void CharacterSelectionUIHandler::ShowLabels() {
    SelectedCharacterTraits* traits = Traits();
    if (!traits) return;
    if (engine::Text* info = CharacterInfo.get())
        info->SetText(traits->ReturnCharacterInfo(CurrentSelectedCharacter));
    if (engine::Text* name = CharacterName.get())
        name->SetText(traits->ReturnCharacterName(CurrentSelectedCharacter));
}

// Switches the parent of the cost text, so whatever else stands in the tag goes with the number.
void CharacterSelectionUIHandler::ShowPriceTag(bool show) {
    engine::Text* cost = CharacterCost.get();
    engine::Transform* tag = cost ? cost->transform().parent() : nullptr;
    if (tag) tag->gameObject().SetActive(show);
}

// The arrows are the only limit on the index, so this has to run after each change to it. With
// three characters, 0 shows only the right arrow and 1 shows both; at 2 the right one is hidden
// and the left one stays as step 1 left it.
void CharacterSelectionUIHandler::ScrollState() {
    SelectedCharacterTraits* traits = Traits();
    const int n = traits ? traits->CharacterCount() : 0;
    const int c = CurrentSelectedCharacter;
    if (c < n - 1) {
        SetShown(LeftBtn, true);
        SetShown(RightBtn, true);
    }
    if (c == 0) SetShown(LeftBtn, false);
    if (c == n - 1) SetShown(RightBtn, false);
}

// The order matters: the old model is hidden while the index still points at it, and the new one
// is shown after the index has moved. Swapped, two models would stand on the stage together.
void CharacterSelectionUIHandler::SelectionStateHandler(bool temp) {
    SelectedCharacterTraits* traits = Traits();
    if (traits) traits->CharacterDisplayStatus(CurrentSelectedCharacter, false);
    CurrentSelectedCharacter += temp ? 1 : -1;
    ScrollState();
    if (traits) traits->CharacterDisplayStatus(CurrentSelectedCharacter, true);
    ShowLabels();
    CheckCharacterUnlockState();
}

// A stored 1 under the character's key means bought. A key never written reads as 0, so that
// character shows its price and the unlock button instead of the select button.
void CharacterSelectionUIHandler::CheckCharacterUnlockState() {
    const int c = CurrentSelectedCharacter;
    const bool bought =
        GameConstants::ReturnIntPrefsData(GameConstants::UnlockedCharacterKey(c), 0) == 1;
    if (bought) {
        SetShown(SelectBtn, true);
        ShowPriceTag(false);
        SetShown(UnlockCharacterBtn, false);
        return;
    }
    SetShown(SelectBtn, false);
    SetShown(UnlockCharacterBtn, true);
    ShowPriceTag(true);
    SelectedCharacterTraits* traits = Traits();
    if (engine::Text* cost = CharacterCost.get(); cost && traits)
        cost->SetText(std::to_string(traits->ReturnCharacterPrice(c)));
}

// Goes on only when BuyCurrentProduct agrees; a refusal, or no wallet, opens the message and
// leaves the balance and the flag as they were. Otherwise the cost comes off the total here: 500
// coins less a cost of 200 writes back 300. The buttons then switch at once, without another read
// of the flag.
void CharacterSelectionUIHandler::UnlockCharacter(int CharacterIndex) {
    StoreManager* wallet = StoreManager::storeManager.get();
    if (!wallet || !wallet->BuyCurrentProduct(CharacterIndex)) {
        if (GameManager* gm = GameManager::gameManager.get())
            gm->CreateDialoug("Not Enough Coins",
                              "You do not have enough coins to buy this product.");
        return;
    }
    CurrencyAfterDeductions =
        wallet->GetTotalEarnedCoins() - wallet->ReturnCostOfProduct(CharacterIndex);
    wallet->SetTotalEarnedCoins(CurrencyAfterDeductions);
    // Unflushed, like the balance just written: both reach the disk with the next flush.
    if (engine::PreferenceStore* prefs = engine::PreferenceStore::instance())
        prefs->SetInt(GameConstants::UnlockedCharacterKey(CurrentSelectedCharacter), 1);
    ShowPriceTag(false);
    SetShown(SelectBtn, true);
    SetShown(UnlockCharacterBtn, false);
}

void CharacterSelectionUIHandler::RewardedVideoCompleteAction() {
    if (StoreManager* wallet = StoreManager::storeManager.get())
        wallet->SetTotalEarnedCoins(
            StoreManager::SumOfCoins(wallet->GetTotalEarnedCoins(), wallet->VideoReward));
}

void CharacterSelectionUIHandler::LeftAction() {
    MenuScreens::ClickSound();
    SelectionStateHandler(false);
}

void CharacterSelectionUIHandler::RightAction() {
    MenuScreens::ClickSound();
    SelectionStateHandler(true);
}

void CharacterSelectionUIHandler::UnlockAction() {
    MenuScreens::ClickSound();
    UnlockCharacter(CurrentSelectedCharacter);
}

// Reached through SelectBtn, which shows only for a bought character, so no check is repeated
// here. The index goes to a static in GameConstants and so outlives this screen.
void CharacterSelectionUIHandler::SelectAction() {
    MenuScreens::ClickSound();
    GameConstants::CurrentSelectedCharacter = CurrentSelectedCharacter;
    SetSelectionCamera(false);
    SetActive(Bg, true);
    SetActive(MainMenu, true);
    MenuScreens::ChangeState(GameManager::GameState::MainMenu);
    // Comes last: deactivating runs OnDisable, which switches the stage off once the menu is
    // already back.
    gameObject().SetActive(false);
}

// Leaves as SelectAction does but does not touch GameConstants::CurrentSelectedCharacter, so the
// earlier choice stands even if another character was on show.
void CharacterSelectionUIHandler::BackAction() {
    MenuScreens::ClickSound();
    SetActive(Bg, true);
    SetActive(MainMenu, true);
    SetSelectionCamera(false);
    MenuScreens::ChangeState(GameManager::GameState::MainMenu);
    gameObject().SetActive(false);
}

}  // namespace game
