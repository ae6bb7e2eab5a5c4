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
        t->SetText("total coins:\t\t\t" + std::to_string(BalanceBeforePayment));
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

int CoinCount::Next(int target) {
    if (target <= shown_) return shown_ = from_ = to_ = target;
    if (target != to_) {  // a new way, measured once so that the strides stay even
        from_ = shown_;
        to_ = target;
        steps_ = std::min<int64_t>(static_cast<int64_t>(to_) - from_, kMaxSteps);
        taken_ = 0;
    }
    ++taken_;
    shown_ = static_cast<int>(from_ + (static_cast<int64_t>(to_) - from_) * taken_ / steps_);
    return shown_;
}

void ResultPanel::Pay() {
    StoreManager* wallet = StoreManager::storeManager.get();
    if (!wallet) return;
    BalanceBeforePayment = wallet->GetTotalEarnedCoins();
    CurrentEarnedCoins = StoreManager::SumOfCoins(BalanceBeforePayment, Payment());
    wallet->SetTotalEarnedCoins(CurrentEarnedCoins);
}

engine::Routine ResultPanel::CountUp() {
    // A step a frame (the waits are shorter than a frame, on the UI clock: the panel is no part
    // of a level slowed by the game speed), so the texts end exactly at the payment and at the
    // new total. The total starts at the balance before the payment and climbs with the earned
    // coins (held at the top of the int range, as the wallet is); then on to a balance that grew
    // meanwhile (a video).
    auto showTotal = [this](int coins) {
        if (engine::Text* t = TotalCoinEarned.get())
            t->SetText("total coins:\t\t\t" + std::to_string(coins));
    };
    const int64_t before = BalanceBeforePayment;
    int total = BalanceBeforePayment;
    CoinCount earned(0);
    for (bool first = true; first || earned.shown() < Payment(); first = false) {
        co_await engine::WaitForUISeconds(0.001);
        const int coins = first ? 0 : earned.Next(Payment());
        if (engine::Text* t = CoinsEarned.get())
            t->SetText("coins earned:\t\t" + std::to_string(coins));
        total = static_cast<int>(std::min<int64_t>(before + coins, CurrentEarnedCoins));
        showTotal(total);
        Tick(coins);
    }
    CoinCount shown(total);
    for (;;) {
        StoreManager* wallet = StoreManager::storeManager.get();
        if (!wallet || shown.shown() == wallet->GetTotalEarnedCoins()) break;
        co_await engine::WaitForUISeconds(0.0001);
        if (StoreManager* w = StoreManager::storeManager.get()) {
            showTotal(shown.Next(w->GetTotalEarnedCoins()));
            Tick(shown.shown());
        }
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
