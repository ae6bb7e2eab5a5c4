#include "services/AdScreen.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/ActivityPause.h"
#include "engine/ui/UIScreen.h"
#include "services/AdControl.h"
#include "services/ServiceClock.h"

namespace services {

namespace {
// The games the stand-in advertisements are for; none of them exists.
constexpr std::array<const char*, 5> kAdvertisedGames{
    "Crate Kingdom", "Pixel Harbor", "Moonlit Racers", "Lantern Quest", "Tiny Tractor Tycoon"};

struct Ending {
    int id;
    ServiceClock::TimerId timer;
    std::function<void()> finishEarly;
    // The game's activity stands still behind the card until it goes.
    std::unique_ptr<engine::ActivityPause> pause;
};

struct State {
    std::vector<AdScreen::FullScreenAd> fullScreen;
    std::vector<Ending> endings;
    std::vector<AdScreen::Banner> banners;
    int nextId = 1;
    size_t nextGame = 0;  // a plain rotation: advertising must not draw on the game's seed
    std::function<void()> onChanged;
    std::vector<AdScreen::FullScreenAd> ending;  // innermost last
};
// Never destroyed: a banner view held past the end of main still takes its strip down.
State& state = *new State;

void Changed() {
    if (state.onChanged) state.onChanged();
}

std::string NextGame() {
    const char* g = kAdvertisedGames[state.nextGame % kAdvertisedGames.size()];
    ++state.nextGame;
    return g;
}
}  // namespace

double AdScreen::Length(ShowOutcome outcome) {
    switch (outcome) {
        case ShowOutcome::Completed:
            return 5.0;
        case ShowOutcome::Skipped:
            return 2.0;
        case ShowOutcome::Failed:
            return 0.5;
        case ShowOutcome::Closed:
            return 1.0;
    }
    return 5.0;
}

int AdScreen::Present(AdNetwork network, AdKind kind, std::function<void(ShowOutcome)> onEnd) {
    if (showing()) {
        engine::Log::Warning(std::string("Ad services: ") + NetworkName(network) +
                             " cannot show: another full-screen ad is up");
        return 0;
    }
    FullScreenAd ad;
    ad.id = state.nextId++;
    ad.network = network;
    ad.kind = kind;
    ad.advertisedGame = NextGame();
    ad.outcome = AdControl::TakeNextOutcome();
    ad.startedAt = engine::Time::realtimeSinceStartup();
    ad.length = Length(ad.outcome);
    state.fullScreen.push_back(ad);
    AdControl::EmitAd(network, kind, "show", {{"game", ad.advertisedGame}});
    const int id = ad.id;
    // How the ad ends: at its time with its outcome, or early as Closed.
    auto finish = [id, network, kind, onEnd = std::move(onEnd)](ShowOutcome outcome) {
        auto it = std::find_if(state.fullScreen.begin(), state.fullScreen.end(),
                               [id](const FullScreenAd& a) { return a.id == id; });
        if (it == state.fullScreen.end()) return;
        state.ending.push_back(*it);
        state.fullScreen.erase(it);
        std::erase_if(state.endings, [id](const Ending& e) { return e.id == id; });
        Changed();
        // The network's own end notifications (a reward among them) come before "close",
        // which is written even when one of them throws.
        struct CloseEvent {
            AdNetwork network;
            AdKind kind;
            ShowOutcome outcome;
            ~CloseEvent() {
                state.ending.pop_back();
                AdControl::EmitAd(network, kind, "close", {{"outcome", OutcomeName(outcome)}});
            }
        } closeEvent{network, kind, outcome};
        if (onEnd) onEnd(outcome);
    };
    auto shared = std::make_shared<decltype(finish)>(std::move(finish));
    const ServiceClock::TimerId timer =
        ServiceClock::After(ad.length, [shared, outcome = ad.outcome] { (*shared)(outcome); });
    state.endings.push_back(
        {id, timer, [shared] { (*shared)(ShowOutcome::Closed); },
         std::make_unique<engine::ActivityPause>(engine::PauseReason::FullScreenAd)});
    Changed();
    return id;
}

void AdScreen::CloseEarly(int id) {
    auto it = std::find_if(state.endings.begin(), state.endings.end(),
                           [id](const Ending& e) { return e.id == id; });
    if (it == state.endings.end()) return;
    ServiceClock::Cancel(it->timer);
    auto finishEarly = std::move(it->finishEarly);
    finishEarly();
}

const std::vector<AdScreen::FullScreenAd>& AdScreen::fullScreen() {
    return state.fullScreen;
}

const AdScreen::FullScreenAd* AdScreen::ending() {
    return state.ending.empty() ? nullptr : &state.ending.back();
}

namespace {
// The screen keeps the strip of the banner on top free of controls while one is up.
void ReserveBannerSpace() {
    if (state.banners.empty())
        engine::UIScreen::ClearBanner();
    else
        engine::UIScreen::ReserveBanner(state.banners.back().position, AdScreen::kBannerDp);
}
}  // namespace

int AdScreen::ShowBanner(AdNetwork network, int position) {
    Banner b{state.nextId++, network, position, NextGame()};
    state.banners.push_back(b);
    ReserveBannerSpace();
    AdControl::EmitAd(network, AdKind::Banner, "show", {{"position", position}});
    Changed();
    return b.id;
}

void AdScreen::HideBanner(int id) {
    auto it = std::find_if(state.banners.begin(), state.banners.end(),
                           [id](const Banner& b) { return b.id == id; });
    if (it == state.banners.end()) return;
    const AdNetwork network = it->network;
    state.banners.erase(it);
    ReserveBannerSpace();
    AdControl::EmitAd(network, AdKind::Banner, "close");
    Changed();
}

void AdScreen::SetOnChanged(std::function<void()> onChanged) {
    state.onChanged = std::move(onChanged);
}

const std::vector<AdScreen::Banner>& AdScreen::banners() {
    return state.banners;
}

void AdScreen::Reset() {
    // Moved out first: releasing a pause or the view's listener must not find half a state.
    State old = std::move(state);
    state = State{};
    ReserveBannerSpace();
}

}  // namespace services
