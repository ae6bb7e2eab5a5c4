#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/ads/AdsPosterThings.h"

namespace game {

// The poster dialog: shows its poster's three pictures whole, closes on the cross, and opens
// the poster's link (then closes) on the link button.
class PosterAdObjects : public engine::Script {
  public:
    AdsPosterThings adsPosterObject;  // set by the manager when the dialog is made
    engine::Ref<engine::RawImage> DialougImage;
    engine::Ref<engine::RawImage> CrossButtonImage;
    engine::Ref<engine::RawImage> LinkButtonImage;
    engine::Ref<engine::Button> CrossButton;
    engine::Ref<engine::Button> GameLinkBtn;

    void Start() override;
};

}  // namespace game
