/*
 * Keeps a banner strip on AdScreen in step with the view's flags: it is up while an ad has loaded
 * and the view is not hidden. A successful load, Show, Hide and Destroy each change a flag and
 * then call UpdateStrip, which compares the wish with strip_.
 */
#include "services/BannerView.h"

#include "engine/core/Check.h"
#include "services/AdControl.h"
#include "services/AdScreen.h"

namespace services {

BannerView::BannerView(std::string adUnitId, AdSize size, int position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

// The strip goes with its view.
BannerView::~BannerView() {
    ServiceClock::Cancel(load_);
    if (strip_ != 0) AdScreen::HideBanner(strip_);
}

bool BannerView::LoadAd(const AdRequest& request) {
    HH_CHECK_RETURN(!destroyed_, false, "AdMob: LoadAd on a destroyed banner view");
    // Replaces a pending load only. loaded_ and the strip stay as they are, so a banner already on
    // screen remains there while a new load runs, and also if that load fails.
    ServiceClock::Cancel(load_);
    AdControl::EmitAd(AdNetwork::Admob, AdKind::Banner, "load",
                      {{"unit", adUnitId_},
                       {"personalised", !request.nonPersonalised()},
                       {"position", position_}});
    std::weak_ptr<BannerView> self = weak_from_this();
    const bool validUnit = !adUnitId_.empty();
    load_ = ServiceClock::StartLoad(
        AdNetwork::Admob, AdKind::Banner, AdControl::FillDelay(AdNetwork::Admob), false,
        [self, validUnit](bool filled) {
            auto view = self.lock();
            if (!view || view->destroyed_) return;
            view->load_ = 0;
            if (filled && validUnit) {
                view->loaded_ = true;
                view->UpdateStrip();
                if (view->OnAdLoaded) view->OnAdLoaded();
            } else if (view->OnAdFailedToLoad) {
                view->OnAdFailedToLoad(validUnit ? "No fill" : "Invalid ad unit id");
            }
        });
    return true;
}

bool BannerView::Show() {
    HH_CHECK_RETURN(!destroyed_, false, "AdMob: Show on a destroyed banner view");
    hidden_ = false;
    UpdateStrip();
    return true;
}

void BannerView::Hide() {
    if (destroyed_) return;
    hidden_ = true;
    UpdateStrip();
}

void BannerView::Destroy() {
    if (destroyed_) return;
    ServiceClock::Cancel(load_);
    load_ = 0;
    hidden_ = true;
    // hidden_ has to be set before this call, because that is what makes UpdateStrip take the
    // strip down.
    UpdateStrip();
    destroyed_ = true;
}

void BannerView::UpdateStrip() {
    // Acts only on a change: a first Show after loading finds strip_ at 0 and puts a strip up,
    // while a second finds it set and does nothing, so strips do not pile up.
    const bool want = loaded_ && !hidden_;
    if (want && strip_ == 0) {
        strip_ = AdScreen::ShowBanner(AdNetwork::Admob, position_);
    } else if (!want && strip_ != 0) {
        AdScreen::HideBanner(strip_);
        strip_ = 0;
    }
}

}  // namespace services
