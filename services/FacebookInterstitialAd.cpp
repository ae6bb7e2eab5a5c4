#include "services/FacebookInterstitialAd.h"

#include "services/AdScreen.h"

namespace services {

bool FacebookInterstitialAd::Show() {
    if (!TakeLoaded()) return false;
    // The show keeps the object alive until it closes, even when the game drops it.
    auto self = std::static_pointer_cast<FacebookInterstitialAd>(shared_from_this());
    AdScreen::Present(AdNetwork::Facebook, AdKind::Interstitial, [self](ShowOutcome) {
        if (self->Live() && self->InterstitialAdDidClose) self->InterstitialAdDidClose();
    });
    return true;
}

}  // namespace services
