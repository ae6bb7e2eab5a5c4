#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/ads/AdsPosterThings.h"

namespace game {

// Shows one of the authored posters, at random, each time the main menu is displayed. Posters
// need no ad network: they show with or without internet and with advertising switched off.
class PosterAdsManager : public engine::Script {
  public:
    engine::TemplateRef PosterAdDialoug;                 // the dialog, carrying PosterAdObjects
    std::vector<game::AdsPosterThings> AdsPosterThings;  // authored; at least one expected

    static inline engine::Ref<PosterAdsManager> posterads;

    void Awake() override;
    // Adds a poster dialog under this object (it survives scene loads with it), also when
    // one is still open.
    void ShowPosterAd();
};

}  // namespace game
