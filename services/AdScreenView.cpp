#include "services/AdScreenView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIScreen.h"
#include "services/AdScreen.h"

namespace services {

namespace {
engine::GameObject& Rect(engine::GameObject& parent, const char* name, engine::Vec2 anchor,
                         engine::Vec2 pos, engine::Vec2 size) {
    engine::GameObject& o = engine::CreateGameObject(name, &parent.transform());
    o.AddComponent<engine::RectTransform>().Place(anchor, pos, size);
    return o;
}

// A band across the whole width of `parent` (less a margin at each side), from `bottom` to
// `top` as fractions of its height.
engine::GameObject& Band(engine::GameObject& parent, const char* name, float bottom, float top) {
    engine::GameObject& o = engine::CreateGameObject(name, &parent.transform());
    auto& r = o.AddComponent<engine::RectTransform>();
    r.SetAnchors({0, bottom}, {1, top});
    r.anchoredPosition = {0, 0};
    r.sizeDelta = {-2 * 24.0f, 0};
    return o;
}

engine::Text& Words(engine::GameObject& o, const std::string& text, int size) {
    engine::Text& t = o.AddComponent<engine::Text>();
    t.SetText(text);
    t.fontSize = size;
    return t;
}

// A colour per network, so a tester sees at a glance who served the ad.
engine::Color Tint(AdNetwork n) {
    switch (n) {
        case AdNetwork::Admob:
            return {0.16f, 0.36f, 0.7f, 1};
        case AdNetwork::Qubix:
            return {0.2f, 0.2f, 0.24f, 1};
        case AdNetwork::Facebook:
            return {0.23f, 0.35f, 0.6f, 1};
        case AdNetwork::AdColony:
            return {0.55f, 0.2f, 0.25f, 1};
    }
    return {0.2f, 0.2f, 0.2f, 1};
}

}  // namespace

void AdScreenView::OnEnable() {
    engine::Ref<AdScreenView> self = this;
    AdScreen::SetOnChanged([self] {
        if (AdScreenView* v = self.get()) v->Sync();
    });
    Sync();
}

void AdScreenView::OnDisable() {
    AdScreen::SetOnChanged(nullptr);
}

void AdScreenView::LateUpdate() {
    Sync();  // the countdowns
}

void AdScreenView::Sync() {
    if (!engine::World::HasCurrent()) return;
    SyncCards();
    SyncBanners();
}

void AdScreenView::SyncCards() {
    const auto& ads = AdScreen::fullScreen();
    for (auto it = cards_.begin(); it != cards_.end();) {
        const bool live =
            std::any_of(ads.begin(), ads.end(), [&](const auto& a) { return a.id == it->first; });
        if (!live || !it->second) {
            if (engine::GameObject* o = it->second.get()) engine::Destroy(o);
            it = cards_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& ad : ads) {
        engine::GameObject* card = cards_[ad.id].get();
        if (!card) {
            card = &engine::CreateGameObject("AdCard");
            card->SetRunsWhilePaused(true);
            engine::DontDestroyOnLoad(*card);  // it goes when its ad ends, not with a scene
            auto& canvas = card->AddComponent<engine::Canvas>();
            canvas.sortingOrder = kCardSortingOrder;
            // On a phone the ad is an activity of its own, over the game's dialogs too.
            canvas.overDialogs = true;
            card->AddComponent<engine::RectTransform>();
            engine::GameObject& bg = engine::CreateGameObject("AdCardCover", &card->transform());
            bg.AddComponent<engine::RectTransform>().Stretch();
            bg.AddComponent<engine::Image>().color = Tint(ad.network);  // takes every tap
            // The words and the close button keep off a notch; the texts take a share of the
            // card's width and height and are set smaller where a name is long or the screen
            // small (a 4:3 phone at a high density has about 550 x 410 units).
            engine::GameObject& area = engine::CreateGameObject("AdCardArea", &card->transform());
            area.AddComponent<engine::RectTransform>();
            area.AddComponent<engine::SafeArea>().region = engine::SafeArea::Region::Safe;
            Words(Band(area, "Game", 0.52f, 0.78f), ad.advertisedGame, 72);
            Words(Band(area, "Tagline", 0.36f, 0.5f),
                  "Play free now! (an ad from " + std::string(NetworkName(ad.network)) + ")", 30);
            Words(Band(area, "Countdown", 0.06f, 0.18f), "", 28);
            engine::GameObject& close = Rect(area, "CloseBtn", {1, 1}, {-50, -50}, {70, 70});
            close.AddComponent<engine::Image>().color = {0, 0, 0, 0.6f};
            const int id = ad.id;
            close.AddComponent<engine::Button>().onClick.Add([id] { AdScreen::CloseEarly(id); });
            Words(Rect(close, "X", {0.5f, 0.5f}, {0, 0}, {70, 70}), "X", 40);
            cards_[ad.id] = card;
        }
        const double left = ad.startedAt + ad.length - engine::Time::realtimeSinceStartup();
        if (engine::Transform* t = card->transform().FindDeep("Countdown"))
            if (auto* text = t->gameObject().GetComponent<engine::Text>())
                text->SetText("Ad ends in " +
                              std::to_string(static_cast<int>(std::ceil(std::max(0.0, left)))));
    }
}

void AdScreenView::SyncBanners() {
    const auto& strips = AdScreen::banners();
    for (auto it = banners_.begin(); it != banners_.end();) {
        const bool live = std::any_of(strips.begin(), strips.end(),
                                      [&](const auto& b) { return b.id == it->first; });
        if (!live || !it->second) {
            if (engine::GameObject* o = it->second.get()) engine::Destroy(o);
            it = banners_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& b : strips) {
        engine::GameObject* strip = banners_[b.id].get();
        if (!strip) {
            strip = &engine::CreateGameObject("AdBanner");
            engine::DontDestroyOnLoad(*strip);  // it goes when its view does, not with a scene
            strip->AddComponent<engine::Canvas>().sortingOrder = kBannerSortingOrder;
            strip->AddComponent<engine::RectTransform>();
            engine::GameObject& bar = engine::CreateGameObject("Strip", &strip->transform());
            bar.AddComponent<engine::RectTransform>();
            bar.AddComponent<engine::Image>().color = Tint(b.network);
            engine::GameObject& game = engine::CreateGameObject("Game", &bar.transform());
            game.AddComponent<engine::RectTransform>().Stretch(4);
            Words(game, b.advertisedGame + " - install now", 22);
            banners_[b.id] = strip;
        }
        // The strip the screen reserves for it (UIScreen::bannerRect), in canvas units.
        const engine::Canvas* canvas = strip->GetComponent<engine::Canvas>();
        const float k = canvas->ScaleFactor();
        const engine::ScreenRect frame = engine::UIScreen::frame();
        const engine::ScreenRect r = engine::UIScreen::bannerRect();
        if (engine::Transform* t = strip->transform().Find("Strip"))
            t->gameObject().GetComponent<engine::RectTransform>()->Place(
                {0, 0}, {(r.x0 - frame.x0) / k, (r.y0 - frame.y0) / k},
                {r.width() / k, r.height() / k}, {0, 0});
    }
}

}  // namespace services
