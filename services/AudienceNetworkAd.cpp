/*
 * Runs the load, show and disposal states shared by the Facebook ad objects. LoadAd starts a load
 * on ServiceClock, and LoadEnded turns its answer into the subclass's DidLoad or DidFailWithError.
 * A subclass's Show calls TakeLoaded to spend the load before presenting.
 */
#include "services/AudienceNetworkAd.h"

#include "engine/core/Check.h"
#include "services/AdControl.h"
#include "services/AdScreen.h"
#include "services/AudienceNetwork.h"

namespace services {

AudienceNetworkAd::~AudienceNetworkAd() {
    ServiceClock::Cancel(load_);
}

bool AudienceNetworkAd::LoadAd() {
    HH_CHECK_RETURN(!disposed_, false,
                    std::string("Audience Network: LoadAd on a disposed ") + noun_);
    ServiceClock::Cancel(load_);
    loaded_ = false;
    AdControl::EmitAd(AdNetwork::Facebook, kind_, "load",
                      {{"placement", placementId_}, {"personalised", AudienceNetwork::consent()}});
    // Held weakly, so a pending load does not keep a dropped ad alive. weak_from_this is empty
    // unless a shared_ptr owns the object, and the answer would then be lost.
    std::weak_ptr<AudienceNetworkAd> self = weak_from_this();
    load_ = ServiceClock::StartLoad(AdNetwork::Facebook, kind_,
                                    AdControl::FillDelay(AdNetwork::Facebook), false,
                                    [self](bool filled) {
                                        if (auto ad = self.lock()) ad->LoadEnded(filled);
                                    });
    return true;
}

void AudienceNetworkAd::LoadEnded(bool filled) {
    if (!Live()) return;
    load_ = 0;
    // An empty placement id fails even when the network fills, and its message takes precedence
    // over "No fill".
    if (filled && !placementId_.empty()) {
        loaded_ = true;
        DidLoad();
    } else {
        DidFailWithError(placementId_.empty() ? "Invalid placement id" : "No fill");
    }
}

bool AudienceNetworkAd::TakeLoaded() {
    HH_CHECK_RETURN(!disposed_, false,
                    std::string("Audience Network: Show on a disposed ") + noun_);
    if (!loaded_) return false;
    HH_CHECK_RETURN(
        !AdScreen::showing(), false,
        std::string("Audience Network: the ") + noun_ + " cannot show while another ad is up");
    loaded_ = false;
    return true;
}

void AudienceNetworkAd::Dispose() {
    ServiceClock::Cancel(load_);
    load_ = 0;
    loaded_ = false;
    disposed_ = true;
}

}  // namespace services
