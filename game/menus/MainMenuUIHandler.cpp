/*
 * Turns the main menu's buttons into screen changes, ad calls and the start of a run. Awake finds
 * the neighbouring screens by name and hands the level buttons to the menu shell; Start wires the
 * clicks. The screen buttons share OpenScreen, which shows the target, changes the game state and
 * hides this menu. The managers are looked up at each use, and a call to an absent one is skipped.
 */
#include "game/menus/MainMenuUIHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/menus/LevelSelectionUIHandler.h"
#include "game/shell/GameConstants.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"
#include "game/shell/SoundManager.h"

namespace game {

namespace {
using GameState = GameManager::GameState;

void ClickSound() {
    if (SoundManager* sound = SoundManager::soundManager.get()) sound->PlayButtonSound();
}

void ChangeState(GameState state) {
    if (GameManager* gm = GameManager::gameManager.get()) gm->ChangeGameState(state);
}

// The ad manager's calls; skipped while no ad manager lives.
template <class F>
void WithAds(F&& call) {
    // The manager is looked up at the call, so no pointer to it is kept between clicks or frames.
    if (AdsManager* ads = AdsManager::Instance.get()) call(*ads);
}
}  // namespace

void MainMenuUIHandler::Awake() {
    engine::Transform* parent = transform().parent();
    // A screen that is not found, or a menu with no parent, gives null and a warning naming the
    // screen; the rest of the menu still works.
    auto sibling = [&](const char* name) -> engine::GameObject* {
        engine::Transform* t = parent ? parent->Find(name) : nullptr;
        if (!t)
            engine::Log::Warning(std::string("MainMenuUIHandler: no sibling screen '") + name +
                                 "'");
        return t ? &t->gameObject() : nullptr;
    };
    LevelSelection = sibling("Level Selection");
    Shop = sibling("Shop");
    Settings = sibling("Settings");
    CharacterSelection = sibling("Character Selection");
    // The menu shell enables the level buttons; the screen may still be inactive here.
    engine::GameObject* levels = LevelSelection.get();
    LevelSelectionUIHandler* selection =
        levels ? levels->GetComponent<LevelSelectionUIHandler>() : nullptr;
    // The shell gets its own copy of the button list, so later changes to the screen's list do not
    // reach it.
    if (MenuHandler* shell = MenuHandler::menuHandler.get(); shell && selection) {
        shell->LevelSelectionUI = selection;
        shell->Levels = selection->Levels;
    }
}

void MainMenuUIHandler::Start() {
    // The listeners hold the handler by handle: a button outliving its menu does nothing.
    const engine::Ref<MainMenuUIHandler> self = this;
    auto wire = [&self](const engine::Ref<engine::Button>& button,
                        void (MainMenuUIHandler::*action)()) {
        if (engine::Button* b = button.get())
            b->onClick.Add([self, action] {
                if (MainMenuUIHandler* menu = self.get()) (menu->*action)();
            });
    };
    wire(PlayBtn, &MainMenuUIHandler::PlayAction);
    wire(RateUsBtn, &MainMenuUIHandler::RateUsAction);
    wire(MoreAppsBtn, &MainMenuUIHandler::MoreAppsAction);
    wire(SettingsBtn, &MainMenuUIHandler::SettingsAction);
    wire(ShopBtn, &MainMenuUIHandler::ShopAction);
    wire(CharacterSelectionBtn, &MainMenuUIHandler::CharacterSelectionAction);
    wire(LevelSelectionBtn, &MainMenuUIHandler::LevelSelectionAction);
    StartCoroutine("ShowBackMenuAds", ShowBackMenuAds());
}

// Escape asks the ad manager for the exit menu; with no ad manager alive the key does nothing
// here.
void MainMenuUIHandler::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape))
        WithAds([](AdsManager& ads) { ads.ShowExitMenu(); });
}

// Tells a return from a run from a first arrival by isInGameplay, and waits until loading has
// ended before it looks.
engine::Routine MainMenuUIHandler::ShowBackMenuAds() {
    co_await engine::WaitUntil([] {
        GameManager* gm = GameManager::gameManager.get();
        // No game manager counts as loaded; otherwise the routine would wait for as long as there
        // was none.
        return !gm || !gm->isLoading;
    });
    if (GameConstants::isInGameplay) {
        // Cleared before the ad is asked for, so one return from a run asks for one ad, even if
        // this menu is started again.
        GameConstants::isInGameplay = false;
        WithAds([](AdsManager& ads) { ads.ShowBackToMenuAd(); });
    }
}

// Starts the run directly, without opening the level screen; the level is whatever GameConstants
// holds, as none is set here.
void MainMenuUIHandler::PlayAction() {
    ClickSound();
    ChangeState(GameState::LevelSelection);
    if (MenuHandler* menu = MenuHandler::menuHandler.get()) menu->StartGameplay();
    gameObject().SetActive(false);
}

void MainMenuUIHandler::RateUsAction() {
    ClickSound();
    WithAds([](AdsManager& ads) { ads.ShowRateDialoug(); });
}

void MainMenuUIHandler::MoreAppsAction() {
    ClickSound();
    WithAds([](AdsManager& ads) { ads.OpenMoreApps(); });
}

// The target is shown before this menu hides itself, and hiding comes last because it deactivates
// the object this method runs on.
void MainMenuUIHandler::OpenScreen(engine::GameObject* screen, GameState state) {
    ClickSound();
    if (screen) screen->SetActive(true);
    ChangeState(state);
    gameObject().SetActive(false);
}

void MainMenuUIHandler::SettingsAction() {
    OpenScreen(Settings.get(), GameState::GameSettings);
}
void MainMenuUIHandler::ShopAction() {
    OpenScreen(Shop.get(), GameState::Shop);
}
void MainMenuUIHandler::CharacterSelectionAction() {
    OpenScreen(CharacterSelection.get(), GameState::CharacterSelection);
}
void MainMenuUIHandler::LevelSelectionAction() {
    OpenScreen(LevelSelection.get(), GameState::LevelSelection);
}

}  // namespace game
