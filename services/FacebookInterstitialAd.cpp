#include "services/FacebookInterstitialAd.h"

#include <stdexcept>

#include "services/AdControl.h"
#include "services/AdScreen.h"
#include "services/AudienceNetwork.h"

namespace services {

FacebookInterstitialAd::~FacebookInterstitialAd() {
    ServiceClock::Cancel(load_);
}

void FacebookInterstitialAd::LoadAd() {
    if (disposed_) throw std::logic_error("Audience Network: LoadAd on a disposed interstitial");
    ServiceClock::Cancel(load_);
    loaded_ = false;
    AdControl::EmitAd(AdNetwork::Facebook, AdKind::Interstitial, "load",
                      {{"placement", placementId_}, {"personalised", AudienceNetwork::consent()}});
    std::weak_ptr<FacebookInterstitialAd> self = weak_from_this();
    const bool valid = !placementId_.empty();
    load_ = ServiceClock::StartLoad(
        AdNetwork::Facebook, AdKind::Interstitial, AdControl::FillDelay(AdNetwork::Facebook), false,
        [self, valid](bool filled) {
            auto ad = self.lock();
            if (!ad || ad->disposed_ || ad->OwnerGone()) return;
            ad->load_ = 0;
            if (filled && valid) {
                ad->loaded_ = true;
                if (ad->InterstitialAdDidLoad) ad->InterstitialAdDidLoad();
            } else if (ad->InterstitialAdDidFailWithError) {
                ad->InterstitialAdDidFailWithError(valid ? "No fill" : "Invalid placement id");
            }
        });
}

bool FacebookInterstitialAd::Show() {
    if (disposed_) throw std::logic_error("Audience Network: Show on a disposed interstitial");
    if (!loaded_) return false;
    loaded_ = false;
    // The show keeps the object alive until it closes, even when the game drops it.
    auto self = shared_from_this();
    AdScreen::Present(AdNetwork::Facebook, AdKind::Interstitial, [self](ShowOutcome) {
        if (!self->disposed_ && !self->OwnerGone() && self->InterstitialAdDidClose)
            self->InterstitialAdDidClose();
    });
    return true;
}

void FacebookInterstitialAd::Dispose() {
    ServiceClock::Cancel(load_);
    load_ = 0;
    loaded_ = false;
    disposed_ = true;
}

}  // namespace services
