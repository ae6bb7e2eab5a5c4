// Every screen of the game, on every phone shape and density it is made for: each control a
// player can reach lies inside the screen and off its notch, is at least 48 dp each way, keeps
// off the banner and off every other control, and every text is readable (12 dp and more,
// the HUD's objective 16) and fits its place, also at the larger text sizes.

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/automation/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/DialogKit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DialogLayout.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIScreen.h"
#include "game/ads/AdsManager.h"
#include "game/ads/PosterAdsManager.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/gameplay/TouchControlsUIHandler.h"
#include "game/menus/BrightnessCalibrationUIHandler.h"
#include "game/menus/CharacterSelectionUIHandler.h"
#include "game/menus/MainMenuUIHandler.h"
#include "game/menus/SettingsUIHandler.h"
#include "game/menus/SimpleButtonScaleUIHandler.h"
#include "game/rating/RateBox.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"
#include "services/AdControl.h"
#include "services/AdScreen.h"
#include "services/AdTypes.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

using engine::ScreenRect;
using engine::UIScreen;

struct Phone {
    int w, h;
    float dpi;
    UIScreen::Insets insets{};
    float textScale = 1;

    std::string Name() const {
        std::ostringstream s;
        s << w << "x" << h << "@" << dpi;
        if (insets.left + insets.top + insets.right + insets.bottom > 0)
            s << " insets " << insets.left << "," << insets.top << "," << insets.right << ","
              << insets.bottom;
        if (textScale != 1) s << " text x" << textScale;
        return s.str();
    }
};

// The five landscape shapes from 4:3 to 21:9 at a desktop's and a dense phone's density, two
// portrait windows, a notch on either side, and the larger text sizes.
std::vector<Phone> Phones() {
    std::vector<Phone> phones;
    for (float dpi : {160.0f, 400.0f})
        for (auto [w, h] :
             {std::pair{1024, 768}, {1280, 720}, {1560, 720}, {2400, 1080}, {3200, 1440}})
            phones.push_back({w, h, dpi});
    phones.push_back({1080, 2400, 400});
    phones.push_back({720, 1280, 160});
    phones.push_back({2400, 1080, 400, {130, 0, 0, 0}});
    phones.push_back({2400, 1080, 400, {0, 0, 130, 60}});
    phones.push_back({1280, 720, 400, {}, 1.5f});
    phones.push_back({2400, 1080, 400, {}, 1.25f});
    phones.push_back({2400, 1080, 400, {}, 1.5f});
    phones.push_back({1024, 768, 160, {}, 1.5f});
    return phones;
}

// Screens as phones and tablets have them: a 6.6" and a 6.8" phone, a 6.2" and a 5" one, a
// notched phone, and 9.7" and 7.9" tablets.
std::vector<Phone> HeldPhones() {
    return {{2400, 1080, 400},
            {3200, 1440, 515},
            {1560, 720, 270},
            {1280, 720, 294},
            {2400, 1080, 400, {130, 0, 0, 0}},
            {2048, 1536, 264},
            {1024, 768, 163}};
}

float Overlap(const ScreenRect& a, const ScreenRect& b) {
    const float w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    const float h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    return w > 0 && h > 0 ? w * h : 0;
}

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    constexpr float e = 0.5f;
    return inner.x0 >= outer.x0 - e && inner.y0 >= outer.y0 - e && inner.x1 <= outer.x1 + e &&
           inner.y1 <= outer.y1 + e;
}

std::string PathOf(const engine::GameObject& o) {
    std::string path = o.name();
    for (const engine::Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

std::string Describe(const ScreenRect& r) {
    std::ostringstream s;
    s << "[" << r.x0 << "," << r.y0 << " " << r.width() << "x" << r.height() << "]";
    return s.str();
}

class TouchLayoutTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        engine::Platform::Configure("com.example.nobrand", "1.0");
        content::RegisterAutomation();
        content::RegisterContent();
        // No full-screen ads over the screens looked at (they hold the game behind them).
        for (auto n : {services::AdNetwork::Admob, services::AdNetwork::Qubix,
                       services::AdNetwork::Facebook, services::AdNetwork::AdColony})
            for (auto k : {services::AdKind::Interstitial, services::AdKind::Rewarded})
                services::AdControl::SetFill(n, k, services::FillMode::Empty);
        BootToMainScene(30);
        ASSERT_EQ(engine::SceneManager::activeSceneIndex(), 1);
        Seconds(4);  // the loading screen goes; the consent notice and a poster are up
    }
    void Use(const Phone& p) {
        UIScreen::SetSize(p.w, p.h);
        UIScreen::SetDpi(p.dpi);
        UIScreen::SetSafeInsets(p.insets);
        UIScreen::SetTextScale(p.textScale);
        UIScreen::ReserveBanner(1, {320, 50});  // a banner is up: the strictest case
        Frames(1);  // what follows the screen (the posters' panel) catches up
    }

    // The screen as it stands now, on every phone; `expected` names controls that must be
    // among those a player can reach there (so a screen that failed to show fails too).
    void Check(const std::string& screen, std::vector<std::string> expected,
               const std::vector<Phone>& phones = Phones()) {
        for (const Phone& p : phones) {
            Use(p);
            reached_.clear();
            CheckNow(screen + " at " + p.Name());
            for (const std::string& name : expected) {
                const bool found =
                    std::any_of(reached_.begin(), reached_.end(), [&](const auto& r) {
                        return r == name || r.ends_with("/" + name) ||
                               r.find("'" + name + "'") != std::string::npos;
                    });
                if (!found) Fail(screen + " at " + p.Name(), "'" + name + "' cannot be reached");
            }
        }
    }

    void Fail(const std::string& where, const std::string& what) {
        ADD_FAILURE() << where << ": " << what;
    }

    // Judged at rest: a control that pulses for attention (PLAY) at its own size.
    void CheckNow(const std::string& where) {
        std::vector<std::pair<engine::Transform*, engine::Vec3>> pulsing;
        for (const auto& e : engine::UILayout::Collect()) {
            if (!e.object->GetComponent<SimpleButtonScaleUIHandler>()) continue;
            pulsing.push_back({&e.object->transform(), e.object->transform().localScale()});
            e.object->transform().SetLocalScale(engine::Vec3(1));
        }
        CheckAtRest(where);
        for (auto& [t, scale] : pulsing) t->SetLocalScale(scale);
    }

    void CheckAtRest(const std::string& where) {
        const float dp = UIScreen::pixelsPerDp();
        const float finger = 48 * dp - 0.5f;
        const ScreenRect safe = UIScreen::safeArea();
        const ScreenRect banner = UIScreen::bannerRect();
        const ScreenRect frame = UIScreen::frame();
        struct Control {
            std::string path;
            ScreenRect rect;
        };
        std::vector<Control> controls;

        if (engine::DialogKit::anyOpen()) {
            // A native dialog takes every tap: its own buttons are the controls.
            const auto& d = engine::DialogKit::open().back();
            const engine::DialogLayout l = engine::DialogLayout::For(d);
            if (!Inside(l.box, safe)) Fail(where, "the dialog '" + d.title + "' leaves the screen");
            for (size_t i = 0; i < l.buttons.size(); ++i)
                controls.push_back({"dialog button '" + d.buttons[i].label + "'", l.buttons[i]});
            const float px = l.textPixels * 0.8f;
            if (px < 12 * dp - 0.5f) Fail(where, "the dialog's text is below 12 dp");
        } else {
            const auto elements = engine::UILayout::Collect();
            for (size_t i = 0; i < elements.size(); ++i) {
                const auto& e = elements[i];
                for (engine::Selectable* s : e.object->GetComponents<engine::Selectable>()) {
                    if (!s->isActiveAndEnabled() || e.rect.empty()) continue;
                    // A look pad or a stick's zone is a region under the buttons, not one.
                    if (e.rect.width() * e.rect.height() > frame.width() * frame.height() / 4)
                        continue;
                    if (Animating(*e.object)) continue;  // a panel still growing in
                    switch (Above(elements, i)) {
                        case Cover::Modal:
                            continue;  // under a panel or a veil over the whole screen
                        case Cover::Part:
                            Fail(where, "'" + PathOf(*e.object) + "' " + Describe(e.rect) +
                                            " is partly covered by '" + coverName_ + "' " +
                                            Describe(coverRect_));
                            continue;
                        case Cover::None:
                            break;
                    }
                    controls.push_back({PathOf(*e.object), e.rect});
                }
            }
            CheckVisibleTexts(where, elements);
        }

        for (const Control& c : controls) {
            reached_.push_back(c.path);
            if (c.rect.width() < finger || c.rect.height() < finger)
                Fail(where, "'" + c.path + "' is " + std::to_string(c.rect.width() / dp) + " x " +
                                std::to_string(c.rect.height() / dp) + " dp, under 48");
            if (!Inside(c.rect, safe))
                Fail(where, "'" + c.path + "' " + Describe(c.rect) + " leaves the safe area " +
                                Describe(safe));
            if (Overlap(c.rect, banner) > 0.5f)
                Fail(where, "'" + c.path + "' lies under the banner");
        }
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                if (Overlap(controls[i].rect, controls[j].rect) > 0.5f)
                    Fail(where,
                         "'" + controls[i].path + "' and '" + controls[j].path + "' overlap");
    }

    bool Animating(const engine::GameObject& o) const {
        for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
            if (t->localScale().x == 1 && t->localScale().y == 1) continue;
            if (touchControlsAtRest_ && TouchCluster(t->gameObject())) continue;
            return true;
        }
        return false;
    }
    // The on-screen controls' corner groups, which their handler scales to fit the screen.
    static bool TouchCluster(const engine::GameObject& o) {
        for (const engine::Transform* t = o.transform().parent(); t; t = t->parent())
            if (auto* h = t->gameObject().GetComponent<TouchControlsUIHandler>())
                return h->LeftCluster.get() == &o || h->RightCluster.get() == &o;
        return false;
    }
    enum class Cover { None, Modal, Part };
    static bool TakesPointer(const engine::GameObject& o) {
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* g = dynamic_cast<const engine::Graphic*>(c.get()); g && g->raycastTarget)
                return true;
            if (dynamic_cast<const engine::Selectable*>(c.get())) return true;
        }
        return false;
    }
    // What is drawn over element `i`: nothing, a veil or panel over the whole screen, or
    // something smaller that takes part of its taps.
    Cover Above(const std::vector<engine::UILayout::Element>& elements, size_t i) {
        const ScreenRect frame = UIScreen::frame();
        const ScreenRect r = elements[i].rect;
        Cover cover = Cover::None;
        for (size_t j = elements.size(); j-- > i + 1;) {
            const auto& top = elements[j];
            if (Covers(*elements[i].object, *top.object) || !TakesPointer(*top.object)) continue;
            if (top.rect.x0 <= frame.x0 + 1 && top.rect.y0 <= frame.y0 + 1 &&
                top.rect.x1 >= frame.x1 - 1 && top.rect.y1 >= frame.y1 - 1)
                return Cover::Modal;
            if (cover == Cover::None && Overlap(top.rect, r) > 1) {
                coverName_ = PathOf(*top.object);
                coverRect_ = top.rect;
                cover = Cover::Part;
            }
        }
        return cover;
    }

    // Texts that show: readable, and within their rectangles at the current text scale.
    void CheckVisibleTexts(const std::string& where,
                           const std::vector<engine::UILayout::Element>& elements) {
        const float dp = UIScreen::pixelsPerDp();
        for (const auto& e : elements) {
            const auto* t = e.object->GetComponent<engine::Text>();
            if (!t || !t->isActiveAndEnabled() || t->text().empty() || e.rect.empty()) continue;
            if (t->drawColor().a <= 0.01f) continue;
            // Only what the player can see: not under a panel drawn over it.
            const size_t index = static_cast<size_t>(&e - elements.data());
            if (Above(elements, index) != Cover::None) continue;
            const float k = e.canvas->ScaleFactor();
            const engine::Vec2 scale = e.pixelsPerUnit / k;
            if (scale.x < 0.99f || scale.y < 0.99f) continue;  // a popup still growing
            const engine::TextLayout set = engine::Fonts::SetLabel(*t, e.rect, k);
            // A tagline left out where it has no room.
            if (t->optional && (!set.fits || set.brokeWords)) continue;
            const std::string name = "text '" + t->text() + "' (" + PathOf(*e.object) + ")";
            const bool objective = PathOf(*e.object).find("MissionsObjective") != std::string::npos;
            const float least = (objective ? 16 : 12) * dp - 0.5f;
            if (static_cast<float>(set.pixelSize) < least)
                Fail(where, name + " is set at " + std::to_string(set.pixelSize / dp) + " dp");
            if (!set.fits)
                Fail(where, name + " does not fit its place " + Describe(e.rect));
            else if (set.brokeWords)
                Fail(where, name + " breaks a word to fit " + Describe(e.rect));
            if (!Inside(e.rect, UIScreen::window()))
                Fail(where, name + " is cut off by the screen's edge");
        }
    }
    // Whether `top` is `o` itself or something that `o` is part of or drawn with.
    static bool Covers(const engine::GameObject& top, const engine::GameObject& o) {
        for (const engine::Transform* t = &o.transform(); t; t = t->parent())
            if (&t->gameObject() == &top) return true;
        return false;
    }

    MainMenuUIHandler& Menu() {
        return *MenuHandler::menuHandler->SpawnedMainMenu->transform()
                    .Find("Main Menu")
                    ->gameObject()
                    .GetComponent<MainMenuUIHandler>();
    }
    void ClosePosters() {
        for (auto* p :
             PosterAdsManager::posterads->gameObject().GetComponentsInChildren<engine::Transform>(
                 true))
            if (p->gameObject().name() == "PosterAdDialoug") engine::Destroy(&p->gameObject());
        Frames(2);
    }
    // Back from a sibling screen: the main menu shell shows it anew.
    void FreshMainMenu() {
        engine::Destroy(MenuHandler::menuHandler->SpawnedMainMenu.get());
        MenuHandler::menuHandler->DisplayMainMenu();
        Seconds(4);
        ClosePosters();
    }

    void DestroyAll(const std::string& path) {
        for (engine::GameObject* o : engine::Automation::FindAll(path)) engine::Destroy(o);
        Frames(2);
    }

    // PATH's rectangle as `print rect PATH` gives it ([x, y, w, h] from the window's top-left),
    // here with y growing downwards: y0 the top edge, y1 the bottom edge.
    static ScreenRect WindowRect(const std::string& path) {
        std::string error;
        const engine::EventValue v = (*engine::Automation::FindQuery("rect"))(path, error);
        EXPECT_TRUE(error.empty()) << path << ": " << error;
        if (!v.isList() || v.asList().size() != 4) return {};
        const auto n = [&](size_t i) { return static_cast<float>(v.asList()[i].asNumber()); };
        return {n(0), n(1), n(0) + n(2), n(1) + n(3)};
    }

    // A settings page's row captions are set at one size on every phone (a narrow one shrunk
    // small beside a wide one wrapped large read as two kinds of row).
    void CaptionsOfOneSize(const std::string& screen) {
        for (const Phone& p : Phones()) {
            Use(p);
            std::map<int, std::string> sizes;
            for (const auto& e : engine::UILayout::Collect()) {
                const auto* t = e.object->GetComponent<engine::Text>();
                if (!t || !t->isActiveAndEnabled() || !e.object->name().ends_with("Caption") ||
                    e.rect.empty())
                    continue;
                const int px =
                    engine::Fonts::SetLabel(*t, e.rect, e.canvas->ScaleFactor()).pixelSize;
                sizes.emplace(px, t->text());
            }
            if (sizes.size() <= 1) continue;
            std::string all;
            for (const auto& [px, text] : sizes) all += " '" + text + "' " + std::to_string(px);
            Fail(screen + " at " + p.Name(), "captions at different sizes:" + all);
        }
    }

    std::vector<std::string> reached_;
    bool touchControlsAtRest_ = false;
    std::string coverName_;
    ScreenRect coverRect_;
};

TEST_F(TouchLayoutTest, EveryControlOfEveryScreenFitsAFingerOnEveryPhone) {
    ASSERT_TRUE(engine::DialogKit::anyOpen());
    Check("the consent notice", {"Ok", "Terms and Conditions"});
    engine::DialogKit::Answer("Ok");
    Frames(2);

    Check("the main menu with its poster", {"PlayBtn", "CrossButton", "GameLinkBtn"});
    PosterAdsManager::posterads->ShowPosterAd();
    Frames(2);
    Check("the main menu with two posters", {"PlayBtn", "SettingsBtn"});
    ClosePosters();
    Check("the main menu", {"PlayBtn", "LevelSelectionBtn", "ShopBtn", "CharacterSelectionBtn",
                            "SettingsBtn", "RateUsBtn", "MoreAppsBtn"});

    struct Sibling {
        const char* name;
        void (MainMenuUIHandler::*open)();
        std::vector<std::string> controls;
    };
    const std::vector<Sibling> siblings = {
        {"level selection",
         &MainMenuUIHandler::LevelSelectionAction,
         {"BackBtn", "RewardedBtn", "Levels0", "Levels4", "Levels9"}},
        {"the shop", &MainMenuUIHandler::ShopAction, {"BackBtn", "RewardedBtn"}},
        {"settings",
         &MainMenuUIHandler::SettingsAction,
         {"BackBtn", "GraphicsSettingsDropDown", "PostProcessingToggle", "SoundSlider",
          "MusicSlider", "LookSensitivitySlider", "InvertLookToggle"}},
        {"character selection",
         &MainMenuUIHandler::CharacterSelectionAction,
         {"BackBtn", "RightBtn", "UnlockCharacterBtn", "RewardedBtn"}},
    };
    for (const Sibling& s : siblings) {
        (Menu().*s.open)();
        Frames(3);
        Check(s.name, s.controls);
        if (std::string(s.name) == "settings") CaptionsOfOneSize(s.name);
        FreshMainMenu();
    }
    // The character on show stands whole in the free part of the screen, feet above the row of
    // the price and BUY, on every phone: the rectangles as a script's `rect` gives them.
    Menu().CharacterSelectionAction();
    Frames(3);
    auto* handler = engine::Automation::FindAll("Character Selection")
                        .front()
                        ->GetComponent<CharacterSelectionUIHandler>();
    for (int shown = 0; shown < 5; ++shown) {
        const std::string figure = "CharacterObjectReference" + std::to_string(shown);
        for (const Phone& p : Phones()) {
            Use(p);
            const std::string where = "character " + std::to_string(shown) + " at " + p.Name();
            const ScreenRect body = WindowRect(figure);
            const ScreenRect area = WindowRect("Character Selection/Figure");
            const ScreenRect deal = WindowRect("Character Selection/Deal");
            const ScreenRect top = WindowRect("Character Selection/TopBar");
            ASSERT_FALSE(body.empty()) << where;
            EXPECT_LE(body.y1, deal.y0 + 0.5f) << where << ": the feet under the bottom row";
            EXPECT_GE(body.y0, top.y1 - 0.5f) << where << ": the head under the top row";
            EXPECT_TRUE(Inside(body, area))
                << where << ": " << Describe(body) << " is not in " << Describe(area);
            // As large as the area lets it be, not a speck in it.
            EXPECT_GT(body.height(), 0.6f * area.height()) << where;
        }
        if (shown < 4) handler->RightAction();
        Frames(1);
    }
    FreshMainMenu();

    // The settings' other pages, each behind its tab.
    const std::vector<std::vector<std::string>> pages = {
        {"GameTab", "DifficultySlider", "GameSpeedSlider", "HapticsToggle"},
        {"DisplayTab", "BrightnessSlider", "CalibrateBtn", "FieldOfViewSlider", "TextSizeSlider",
         "CaptionsToggle"},
        {"KeyboardTab", "BindKeyMoveForward", "BindKeyLeanRight", "ResetKeysBtn"},
        {"ControllerTab", "BindPadUse", "BindPadTurnRight", "ResetPadBtn"},
    };
    Menu().SettingsAction();
    Frames(3);
    for (size_t i = 0; i < pages.size(); ++i) {
        SettingsUIHandler& settings =
            *engine::Automation::FindAll("Settings").front()->GetComponent<SettingsUIHandler>();
        settings.ShowPage(static_cast<int>(i) + 1);
        Frames(2);
        Check("settings' page " + std::to_string(i + 2), pages[i]);
        CaptionsOfOneSize("settings' page " + std::to_string(i + 2));
    }
    auto& calibration = *engine::Automation::FindAll("BrightnessCalibration")
                             .front()
                             ->GetComponent<BrightnessCalibrationUIHandler>();
    calibration.Open();
    Frames(2);
    Check("the brightness calibration", {"CalibrationSlider", "DoneBtn"});
    calibration.Close();
    FreshMainMenu();

    GameManager::gameManager->CreateDialoug("Not Enough Coins",
                                            "You do not have enough coins to buy this product.");
    Seconds(1);
    Check("a message popup", {"OkBtn"});
    DestroyAll("Dialoug Popup");
    ASSERT_TRUE(RateBox::instance);
    RateBox::Show();
    Frames(3);
    Check("the rate panel", {"Star1", "Star5", "RateButton", "LaterButton", "OptOutButton"});
    DestroyAll("RateBoxUI02");
    DestroyAll("Canvas");

    engine::Instantiate(*engine::Resources::Load("Loading-Screen"));
    Frames(1);
    Check("a loading screen", {});
    DestroyAll("Loading-Screen");

    // A full-screen ad's card for each of the advertised games, the longest name and the
    // longest network names among them.
    const services::AdNetwork networks[] = {
        services::AdNetwork::AdColony, services::AdNetwork::Facebook, services::AdNetwork::Admob,
        services::AdNetwork::Qubix, services::AdNetwork::AdColony};
    for (services::AdNetwork n : networks) {
        const int ad = services::AdScreen::Present(n, services::AdKind::Rewarded, nullptr);
        ASSERT_NE(ad, 0);
        Frames(1);
        Check(std::string("the ad card for ") +
                  services::AdScreen::fullScreen().back().advertisedGame + " from " +
                  services::NetworkName(n),
              {"CloseBtn"});
        services::AdScreen::CloseEarly(ad);
        Frames(2);
    }

    AdsManager::Instance->ShowExitMenu();
    Frames(1);
    Check("the exit question", {"Yes", "No"});
    engine::DialogKit::Answer("No");
    Frames(2);

    // A house: the objective, the HUD, pause and the two result screens.
    Menu().PlayAction();
    for (int i = 0; i < 60 * 20 && engine::Automation::FindAll("Dialoug Popup").empty(); ++i)
        Frames(1);
    Seconds(1);
    ASSERT_FALSE(engine::Automation::FindAll("Dialoug Popup").empty()) << "no objective after 20 s";
    ASSERT_TRUE(MenuHandler::menuHandler->gameplayHandler);
    EXPECT_GT(engine::Time::time(), 15.0);
    Check("the objective in a house", {"OkBtn"});
    DestroyAll("Dialoug Popup");
    Frames(2);
    GameplayHandler& session = *MenuHandler::menuHandler->gameplayHandler;
    Check("the HUD", {"PauseBtn", "RewardeAdBTNInvulnerable", "RewardeAdBTNStopAI"});
    // With the on-screen controls, which shrink to the screen, on the phones and tablets
    // players hold (the densest sizes above have no room for every control at 48 dp).
    touchControlsAtRest_ = true;
    Check("the HUD with the on-screen controls",
          {"PauseBtn", "RewardeAdBTNInvulnerable", "RewardeAdBTNStopAI", "UseBtn", "SprintBtn",
           "FlashlightBtn"},
          HeldPhones());
    touchControlsAtRest_ = false;
    // The first house's look hint never touches a control, on any screen (it stood on the lean
    // button of the 6.2" and 6.6" phones and of every 4:3 screen).
    std::vector<Phone> everyPhone = Phones();
    for (const Phone& p : HeldPhones()) everyPhone.push_back(p);
    int hintsSeen = 0;
    for (const Phone& p : everyPhone) {
        Use(p);
        const float gap = 8 * UIScreen::pixelsPerDp() - 0.5f;
        for (const char* hint : {"LookHint"}) {
            const auto found = engine::Automation::FindAll(hint);
            if (found.empty() || !found.front()->activeInHierarchy()) continue;
            ++hintsSeen;
            const ScreenRect h = engine::UILayout::ScreenRectOf(*found.front());
            for (const char* control :
                 {"UseBtn", "SprintBtn", "FlashlightBtn", "LeanLeftBtn", "LeanRightBtn", "PauseBtn",
                  "RewardeAdBTNInvulnerable", "RewardeAdBTNStopAI"}) {
                const auto c = engine::Automation::FindAll(control);
                if (c.empty() || !c.front()->activeInHierarchy()) continue;
                const ScreenRect r = engine::UILayout::ScreenRectOf(*c.front());
                const ScreenRect near{r.x0 - gap, r.y0 - gap, r.x1 + gap, r.y1 + gap};
                EXPECT_EQ(Overlap(h, near), 0)
                    << hint << " " << Describe(h) << " within 8 dp of " << control << " "
                    << Describe(r) << " at " << p.Name();
            }
        }
    }
    EXPECT_GT(hintsSeen, 0) << "the look hint never showed in the first house";
    session.PauseGame();
    Seconds(1);
    Check("the pause menu",
          {"ResumeBtn", "RestartBtn", "HomeBtn", "DifficultySlider", "GameSpeedSlider"});
    session.PauseMenu->SetActive(false);
    session.LevelCompleteMenu->SetActive(true);
    Seconds(1);
    Check("the level complete screen", {"NextBtn", "RestartBtn", "HomeBtn"});
    session.LevelCompleteMenu->SetActive(false);
    session.LevelFailMenu->SetActive(true);
    Seconds(1);
    Check("the level failed screen", {"RestartBtn", "HomeBtn"});
}

}  // namespace
}  // namespace game::testing
