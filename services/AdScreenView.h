#pragma once

#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace services {

// Draws what AdScreen holds, in a window only: each full-screen ad as a card for its made-up
// game with a countdown and a close button, over everything; each banner as a strip at its
// position. Headless runs build nothing, so the game's own screens stay as they are.
class AdScreenView : public engine::Behaviour {
  public:
    static constexpr int kCardSortingOrder = 300;  // over every screen, popup and loading screen
    static constexpr int kBannerSortingOrder = 250;

    void LateUpdate() override;

  private:
    void SyncCards();
    void SyncBanners();

    std::map<int, engine::Ref<engine::GameObject>> cards_;    // by AdScreen ad id
    std::map<int, engine::Ref<engine::GameObject>> banners_;  // by AdScreen banner id
};

}  // namespace services
