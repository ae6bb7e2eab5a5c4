/*
 * Builds the ads test screen in code: a grid of captioned buttons, result labels and the component
 * they drive, packed as a template, plus a function that sets up a scene around it. Most clicks
 * run through a guard on the DemoScript component; the two rewarded buttons carry a handler
 * component with a tag and a reward callback instead. Callbacks hold references that are tested
 * before use and look the managers up when clicked, so they do nothing once their target is gone.
 */
#include "game/ads/AdsConsoleScene.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsManagerTemplate.h"
#include "game/ads/DemoScript.h"
#include "game/ads/PosterAdsManager.h"
#include "game/ads/PosterAdsTemplate.h"
#include "game/ads/SimpleRewardedVideoHandler.h"

namespace game {

namespace {
engine::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& words,
                    engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, int fontSize) {
    engine::GameObject& o = engine::CreateGameObject(name, &parent.transform());
    o.AddComponent<engine::RectTransform>().Place(anchor, pos, size);
    engine::Text& t = o.AddComponent<engine::Text>();
    t.SetText(words);
    t.fontSize = fontSize;
    return t;
}

// A button whose action runs behind the world's guard: a click is no component hook, and an
// ad network may throw while showing.
engine::GameObject& ConsoleButton(engine::GameObject& parent, DemoScript& demo,
                                  const std::string& name, const std::string& caption, int column,
                                  int row, std::function<void(DemoScript&)> action) {
    engine::GameObject& o = engine::CreateGameObject(name, &parent.transform());
    // Positions count from the top centre in steps of 300 by 90: column 0 is at x -450, column 3
    // at +450, row 4 at y -510. Buttons of 270 by 70 leave gaps of 30 and 20. RewardedButton
    // repeats these numbers, so change both together.
    o.AddComponent<engine::RectTransform>().Place(
        {0.5f, 1}, {-450.0f + 300.0f * column, -150.0f - 90.0f * row}, {270, 70});
    o.AddComponent<engine::Image>().color = {0.18f, 0.22f, 0.3f, 1};
    // The click can come after the component is destroyed, so it holds a reference that can be
    // tested, not the address itself.
    engine::Ref<DemoScript> self = &demo;
    o.AddComponent<engine::Button>().onClick.Add([self, action, caption] {
        DemoScript* d = self.get();
        if (!d) return;
        engine::World::Current().Guarded(*d, caption.c_str(), [&] { action(*d); });
    });
    Label(o, "Caption", caption, {0.5f, 0.5f}, {0, 0}, {260, 60}, 24);
    return o;
}
// A button carrying SimpleRewardedVideoHandler with its tag and reward.
void RewardedButton(engine::GameObject& parent, const std::string& name, const std::string& caption,
                    const std::string& tag, int column, int row, std::function<void()> reward) {
    engine::GameObject& o = engine::CreateGameObject(name, &parent.transform());
    o.AddComponent<engine::RectTransform>().Place(
        {0.5f, 1}, {-450.0f + 300.0f * column, -150.0f - 90.0f * row}, {270, 70});
    o.AddComponent<engine::Image>().color = {0.3f, 0.2f, 0.1f, 1};
    // No click action is attached here: the SimpleRewardedVideoHandler added to the same object
    // carries the tag and the reward.
    o.AddComponent<engine::Button>();
    auto& handler = o.AddComponent<SimpleRewardedVideoHandler>();
    handler.CurrentRewardedVideoAction = tag;
    handler.RewardedAction.Add(std::move(reward));
    Label(o, "Caption", caption, {0.5f, 0.5f}, {0, 0}, {260, 60}, 24);
}
}  // namespace

engine::TemplateRef AdsConsoleTemplate() {
    return engine::MakeTemplate("AdsConsole", [](engine::GameObject& root) {
        root.AddComponent<engine::Canvas>();
        root.AddComponent<engine::RectTransform>();
        engine::GameObject& bg = engine::CreateGameObject("Bg", &root.transform());
        bg.AddComponent<engine::RectTransform>().Stretch();
        bg.AddComponent<engine::Image>().color = {0.07f, 0.08f, 0.1f, 1};
        Label(root, "Title", "Ads Test Console", {0.5f, 1}, {0, -60}, {800, 60}, 40);
        // Four columns of buttons; the layout centre moves left to fit them.

        DemoScript& demo = root.AddComponent<DemoScript>();
        const char* placements[] = {"Level Over", "Level Pause", "Back To Menu", "Other Areas"};
        for (int i = 0; i < 4; ++i) {
            // `i` serves as name, row and argument at once: 2 gives "ShowAd2Btn" in the third row
            // with the caption "Back To Menu", calling showAd(2). The lambda copies it because the
            // click comes after the loop.
            engine::GameObject& b =
                ConsoleButton(root, demo, "ShowAd" + std::to_string(i) + "Btn", placements[i], 0, i,
                              [i](DemoScript& d) { d.showAd(i); });
            if (i == 0) demo.showAdsButton_Editor = &b;
        }
        // One past the last placement, to try an index that has no caption in the list above.
        ConsoleButton(root, demo, "ShowAd4Btn", "Nothing (4)", 0, 4,
                      [](DemoScript& d) { d.showAd(4); });
        ConsoleButton(root, demo, "RewardedBtn", "Rewarded Video", 1, 0,
                      [](DemoScript& d) { d.showRewardedVideoAd(); });
        ConsoleButton(root, demo, "PrivacyBtn", "Privacy Policy", 1, 1,
                      [](DemoScript& d) { d.showBannerAd(); });
        ConsoleButton(root, demo, "RateUsBtn", "Rate Us", 1, 2, [](DemoScript& d) { d.rateUs(); });
        ConsoleButton(root, demo, "MoreAppsBtn", "More Apps", 1, 3,
                      [](DemoScript& d) { d.moreApps(); });
        ConsoleButton(root, demo, "CrossPromotionBtn", "Cross Promotion", 1, 4,
                      [](DemoScript& d) { d.crosspromotionButton(); });
        demo.displayBannerButton_Editor =
            &ConsoleButton(root, demo, "DisplayBannerBtn", "Show Banner", 2, 0, [](DemoScript&) {
                // Looked up at the click, since the manager lives outside this template and may
                // not exist.
                if (AdsManager* a = AdsManager::Instance.get()) a->ShowAdmobBannerAd();
            });
        demo.destroyBannerButton_Editor =
            &ConsoleButton(root, demo, "DestroyBannerBtn", "Destroy Banner", 2, 1, [](DemoScript&) {
                if (AdsManager* a = AdsManager::Instance.get()) a->DestoryAdmobBannerAd();
            });
        ConsoleButton(root, demo, "RecordLogsBtn", "Record Logs", 2, 2,
                      [](DemoScript& d) { d.recordLogs(); });
        ConsoleButton(root, demo, "PosterBtn", "Show Poster", 2, 3, [](DemoScript&) {
            if (PosterAdsManager* p = PosterAdsManager::posterads.get()) p->ShowPosterAd();
        });
        // Two rewarded-video buttons of the game's own kind: each pays only for its own video.
        engine::Text& paid =
            Label(root, "RewardedPaid", "Coins 0, Levels 0", {0.5f, 0}, {0, 120}, {600, 50}, 28);
        // Shared ownership, because both reward callbacks and `show` use the counts after this
        // builder has returned. They are created per run of the builder, so a newly built console
        // starts from 0.
        auto counts = std::make_shared<std::pair<int, int>>(0, 0);
        engine::Ref<engine::Text> paidRef = &paid;
        auto show = [counts, paidRef] {
            if (engine::Text* t = paidRef.get())
                t->SetText("Coins " + std::to_string(counts->first) + ", Levels " +
                           std::to_string(counts->second));
        };
        RewardedButton(root, "RewardedCoinsBtn", "Video: Coins", "Coins", 3, 0, [counts, show] {
            // Counted before the label is rewritten: the first paid coins video turns it into
            // "Coins 1, Levels 0".
            ++counts->first;
            show();
        });
        RewardedButton(root, "RewardedLevelBtn", "Video: Level", "Level", 3, 1, [counts, show] {
            ++counts->second;
            show();
        });
        demo.demoReward =
            &Label(root, "demoReward", "Rewarded = 0", {0.5f, 0}, {-200, 60}, {360, 50}, 28);
        demo.text = &Label(root, "text", "Recorded Logs: 0", {0.5f, 0}, {200, 60}, {360, 50}, 28);
    });
}

void BuildAdsConsoleScene() {
    // The template holds the screen alone, so the managers its buttons look for are created here.
    // AdsManager keeps itself across scene loads; when one is already alive, the copy made here
    // destroys itself in Awake.
    engine::Instantiate(*AdsManagerTemplate());
    engine::Instantiate(*PosterAdsManagerTemplate());
    engine::CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
    engine::Instantiate(*AdsConsoleTemplate());
}

}  // namespace game
