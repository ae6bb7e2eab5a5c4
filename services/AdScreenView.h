#pragma once

#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace services {

// Builds what AdScreen holds as UI: each full-screen ad as a card for its made-up game with a
// countdown and a close button, over everything and taking every tap; each banner as a strip at
// its position. It follows AdScreen at once, so a tap right after a show already lands on the
// card. Headless runs build the same objects (nothing is drawn), so automation's clicks meet
// what a player's taps would. The cards run while the game's activity is paused behind them.
class AdScreenView : public engine::Behaviour {
  public:
    static constexpr int kCardSortingOrder = 300;  // over every screen, popup and loading screen
    static constexpr int kBannerSortingOrder = 250;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void Sync();
    void SyncCards();
    void SyncBanners();

    std::map<int, engine::Ref<engine::GameObject>> cards_;    // by AdScreen ad id
    std::map<int, engine::Ref<engine::GameObject>> banners_;  // by AdScreen banner id
};

}  // namespace services
