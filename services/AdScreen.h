#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "services/AdTypes.h"

namespace services {

// What the stand-in networks put on the screen: full-screen advertisements (a card for a
// made-up game with a countdown and a close button) and banner strips. Headless runs keep the
// same state and timing without drawing anything.
class AdScreen {
  public:
    struct FullScreenAd {
        int id = 0;
        AdNetwork network = AdNetwork::Admob;
        AdKind kind = AdKind::Interstitial;
        std::string advertisedGame;  // the made-up game the card shows
        ShowOutcome outcome = ShowOutcome::Completed;
        double startedAt = 0;  // unscaled seconds
        double length = 0;     // seconds the card stays up
    };
    struct Banner {
        int id = 0;
        AdNetwork network = AdNetwork::Admob;
        int position = 0;  // AdMob position code: 0 top, 1 bottom, 2-5 corners, 6 centre
        std::string advertisedGame;
    };

    // Takes the screen with a full-screen ad that ends as the next outcome automation chose
    // (AdControl). Emits the "show" event now; after the outcome's time the card goes, the
    // "close" event is emitted and `onEnd` runs with the outcome. Returns the ad's id.
    // One full-screen ad at a time, as on a phone: while one is up, Present refuses with a
    // warning and returns 0 (a network's show checks `showing()` first and fails).
    // While the card is up the game's activity is paused behind it (PauseReason::FullScreenAd):
    // the card and the stand-ins' own clock run, the game's scene does not.
    static int Present(AdNetwork network, AdKind kind, std::function<void(ShowOutcome)> onEnd);
    // Seconds a card stays up for each outcome.
    static double Length(ShowOutcome outcome);

    // The player closes the ad before its end (its close button): it ends now as Closed.
    static void CloseEarly(int id);
    static const std::vector<FullScreenAd>& fullScreen();
    static bool showing() { return !fullScreen().empty(); }
    // The ad whose end is being told now (inside its network's end notifications, a reward
    // among them), or null: what a reward was earned by.
    static const FullScreenAd* ending();

    // Banner strips, shown until hidden. While one is up, the screen's layout keeps its band
    // free (engine::UIScreen::ReserveBanner).
    static constexpr engine::Vec2 kBannerDp{320, 50};  // the standard banner, dp
    static int ShowBanner(AdNetwork network, int position);
    static void HideBanner(int id);
    static const std::vector<Banner>& banners();

    // Called whenever an ad or a strip comes or goes, so the view follows at once (a second
    // tap in the same frame must find the card already there). One listener: the view.
    static void SetOnChanged(std::function<void()> onChanged);

    static void Reset();
};

}  // namespace services
