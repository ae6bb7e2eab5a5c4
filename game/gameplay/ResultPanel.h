#pragma once

#include <cstdint>

#include "game/gameplay/ScalingPanel.h"

namespace engine {
class AudioSource;
class Button;
class Text;
}  // namespace engine

namespace game {

// Helpers of the panels that end or restart a level.
void ClearOutcomeFlags();     // the session's isLevelComplete and isLevelFailed
void ShowLoadingScreen();     // a copy of "Loading-Screen"
void DestroyCurrentLevel();   // the current level's scene object
void GoThroughLoaderScene();  // loads scene 2, which acts on GameConstants::LoaderScene

// A number on screen counting up to a target: one a step while the way is short, so every
// coin of a level's reward shows and ticks; a longer way in kMaxSteps even strides, so a count
// ends at any balance, up to the top of the int range.
class CoinCount {
  public:
    static constexpr int kMaxSteps = 1000;  // the longest count, in steps (frames)

    explicit CoinCount(int start) : shown_(start), from_(start), to_(start) {}
    // One step towards `target`: the number to show now. A target below what is shown is
    // shown at once; one that moves on is counted to from where the count stands.
    int Next(int target);
    int shown() const { return shown_; }

  private:
    int shown_;
    int from_, to_;      // the way being counted
    int64_t steps_ = 0;  // its steps, min(way, kMaxSteps)
    int64_t taken_ = 0;
};

// A result panel: pays coins when shown, scales in, then counts the paid coins and the new
// total up on screen, one a frame, each coin with a soft tick ("coin_tick").
class ResultPanel : public ScalingPanel {
  public:
    engine::Ref<engine::Button> RestartBtn, HomeBtn;
    engine::Ref<engine::Text> CoinsEarned;
    engine::Ref<engine::Text> TotalCoinEarned;
    int CurrentEarnedCoins = 0;    // the total right after the payment
    int BalanceBeforePayment = 0;  // the total right before it
    bool isRestart = false;
    bool isHome = false;

    // Closes the panel at once with no action, its dialog back at nothing: the level it
    // belonged to has gone (a restart from the pause menu opened over it).
    void Dismiss();

  protected:
    // Shows the panel: scale in then count up, pay, and bind restart and home, which both go
    // through the loader scene (0 restarts the level without its cut-scenes, 1 goes home).
    void Open();
    // Carries out restart or home once the panel has switched itself off; false when neither
    // was asked for.
    bool CloseToRestartOrHome();
    // The coins this panel pays for the current level; asked again at every count step.
    virtual int Payment() const = 0;
    // Forgets the actions a subclass's own buttons asked for.
    virtual void ForgetActions() {}
    void Pay();
    engine::Routine CountUp();

  private:
    // A soft tick for each coin counted, on a voice of the panel's own.
    void Tick(int coin);
    engine::Ref<engine::AudioSource> tick_;
};

}  // namespace game
