#include "game/gameplay/ResultPanel.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/gameplay/LevelManager.h"
#include "game/menus/StoreManager.h"
#include "game/shell/GameConstants.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"

namespace game {

void ClearOutcomeFlags() {
    if (GameplayHandler* session = CurrentSession()) {
        session->isLevelComplete = false;
        session->isLevelFailed = false;
    }
}

void ShowLoadingScreen() {
    if (engine::TemplateRef loading = engine::Resources::Load("Loading-Screen"))
        engine::Instantiate(*loading);
}

void DestroyCurrentLevel() {
    GameplayHandler* session = CurrentSession();
    if (LevelManager* level = session ? session->CurrentSpawnedLevel() : nullptr)
        engine::Destroy(level->gameObject());
}

void GoThroughLoaderScene() {
    engine::SceneManager::LoadScene(2);
}

void ResultPanel::Open() {
    StartCoroutine("ScaleIn", ScaleIn([this] { StartCoroutine("CountUp", CountUp()); }));
    Pay();  // every win pays in full and every loss its quarter, also when repeated
    // While the panel grows in, it shows what is about to be counted up: nothing earned yet
    // and the balance as it was (never a total of 0 next to a balance of 100).
    if (engine::Text* t = CoinsEarned.get()) t->SetText("coins earned:\t\t0");
    if (engine::Text* t = TotalCoinEarned.get())
        t->SetText("total coins:\t\t\t" +
                   std::to_string(std::max(0, CurrentEarnedCoins - Payment())));
    Bind(RestartBtn, [this] {
        ClickSound();
        ClearOutcomeFlags();
        GameConstants::LoaderScene = 0;
        StartScaleOut();
        isRestart = true;
    });
    Bind(HomeBtn, [this] {
        ClickSound();
        ClearOutcomeFlags();
        GameConstants::LoaderScene = 1;
        if (GameManager* gm = GameManager::gameManager.get())
            gm->ChangeGameState(GameManager::GameState::MainMenu);
        isHome = true;
        StartScaleOut();
    });
}

bool ResultPanel::CloseToRestartOrHome() {
    if (isRestart) {
        isRestart = false;
        DestroyCurrentLevel();
        GoThroughLoaderScene();
        return true;
    }
    if (isHome) {
        isHome = false;
        DestroyCurrentLevel();
        if (MenuHandler* shell = MenuHandler::menuHandler.get()) shell->DisplayMainMenu();
        GoThroughLoaderScene();
        return true;
    }
    return false;
}

void ResultPanel::Dismiss() {
    isRestart = false;
    isHome = false;
    ForgetActions();
    if (engine::GameObject* dialog = DialougRef.get()) {
        engine::Tween::Stop(*dialog);
        dialog->transform().SetLocalScale(engine::Vec3(0));
    }
    gameObject().SetActive(false);  // ends the count-up with it
}

void ResultPanel::Pay() {
    StoreManager* wallet = StoreManager::storeManager.get();
    if (!wallet) return;
    CurrentEarnedCoins = StoreManager::SumOfCoins(wallet->GetTotalEarnedCoins(), Payment());
    wallet->SetTotalEarnedCoins(CurrentEarnedCoins);
}

engine::Routine ResultPanel::CountUp() {
    // One coin a frame (the waits are shorter than a frame), so the texts end exactly at the
    // payment and at the new total. The total shows the balance from the first frame and
    // counts up with the earned coins; then on to a balance that grew meanwhile (a video).
    const int before = std::max(0, CurrentEarnedCoins - Payment());
    auto showTotal = [this](int coins) {
        if (engine::Text* t = TotalCoinEarned.get())
            t->SetText("total coins:\t\t\t" + std::to_string(coins));
    };
    int total = before;
    for (int i = 0; i <= Payment(); ++i) {
        co_await engine::WaitForSeconds(0.001);
        if (engine::Text* t = CoinsEarned.get())
            t->SetText("coins earned:\t\t" + std::to_string(i));
        total = before + i;
        showTotal(total);
        Tick(i);
    }
    for (int i = total + 1;; ++i) {
        StoreManager* wallet = StoreManager::storeManager.get();
        if (!wallet || i > wallet->GetTotalEarnedCoins()) break;
        co_await engine::WaitForSeconds(0.0001);
        showTotal(i);
        Tick(i);
    }
}

void ResultPanel::Tick(int coin) {
    if (coin <= 0) return;  // the count starts at nothing
    if (!tick_) {
        engine::AudioSourceDef def;
        def.clip = engine::AudioClip::Load("coin_tick");
        def.volume = 0.5f;
        tick_ = &gameObject().AddComponent<engine::AudioSource>(def);
    }
    if (engine::AudioSource* s = tick_.get()) {
        s->pitch = 1 + std::min(0.25f, static_cast<float>(coin % 200) /
                                           800);  // a little brighter as it climbs
        s->PlayOneShot(s->clip);
    }
}

}  // namespace game
