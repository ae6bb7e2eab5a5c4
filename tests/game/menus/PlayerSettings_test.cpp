// The options of the settings screen and the pause menu, as a player sets them: each option's
// stored key, its default, and its effect read back through automation; and on every screen,
// where the keyboard's focus goes after arrow presses.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/automation/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/DialogKit.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/UINavigation.h"
#include "engine/ui/UIScreen.h"
#include "game/ads/AdsManager.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/rating/RateBox.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"
#include "services/AdControl.h"
#include "services/AdTypes.h"
#include "support/TempDir.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

using engine::EventValue;

// Values compared as automation writes them, so a failure shows them.
#define EXPECT_VALUE(a, b) EXPECT_EQ((a).ToJson(), EventValue(b).ToJson())
#define ASSERT_VALUE(a, b) ASSERT_EQ((a).ToJson(), EventValue(b).ToJson())

// The game on a data directory that outlives a launch, at the main menu with the consent
// answered and no full-screen ads in the way.
class PlayerSettingsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        Launch();
    }
    // `onScreen`: as a player's run (drawn, though no window opens here); else headless.
    void Launch(bool onScreen = false) {
        engine_.reset();
        engine::Resources::Clear();
        engine::SceneManager::ClearRegistry();
        engine::Platform::Reset();
        engine::Platform::Configure("com.example.nobrand", "1.0");
        engine::EngineConfig config;
        config.headless = !onScreen;
        config.seed = 7;
        config.dataDir = dir_.path();
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->SetFixedFrameTime(true);  // frames of 1/60 s, drawn or not
        content::RegisterAutomation();
        content::RegisterContent();
        for (auto n : {services::AdNetwork::Admob, services::AdNetwork::Qubix,
                       services::AdNetwork::Facebook, services::AdNetwork::AdColony})
            for (auto k : {services::AdKind::Interstitial, services::AdKind::Rewarded})
                services::AdControl::SetFill(n, k, services::FillMode::Empty);
        BootToMainScene(30);
        ASSERT_EQ(engine::SceneManager::activeSceneIndex(), 1);
        Seconds(4);  // the loading screen goes
        if (engine::DialogKit::anyOpen()) engine::DialogKit::Answer("Ok");
        Frames(2);
    }
    // A script command, as a script line would run it; the test fails where it cannot act.
    void Do(const std::string& command, std::vector<std::string> args) {
        const auto* handler = engine::Automation::FindCommand(command);
        ASSERT_TRUE(handler) << command;
        const engine::CommandResult r = (*handler)(args);
        ASSERT_TRUE(r.ok) << command << ": " << r.error;
        Frames(2);
    }
    void Press(engine::Key key) {
        engine::Input::PressKey(key);
        Frames(2);
    }
    EventValue Stored(const std::string& key) {
        const auto* prefs = engine::PreferenceStore::instance();
        if (!prefs->HasKey(key)) return {};
        if (auto type = prefs->TypeOf(key); type && *type == "string")
            return EventValue(prefs->GetString(key));
        if (auto type = prefs->TypeOf(key); type && *type == "float")
            return EventValue(static_cast<double>(prefs->GetFloat(key)));
        return EventValue(prefs->GetInt(key));
    }
    void OpenSettings(const std::string& tab) {
        Do("click", {"Main Menu/SettingsBtn"});
        if (!tab.empty()) Do("click", {tab});
    }
    void CloseSettings() { Do("click", {"Settings/BackBtn"}); }
    void PlayLevel() {
        MenuHandler::menuHandler->StartGameplay();
        Seconds(4);
    }
    void LeaveLevel() {
        engine::Destroy(MenuHandler::menuHandler->gameplayHandler->SpawnedLevel.get());
        MenuHandler::menuHandler->DisplayMainMenu();
        Seconds(4);
    }

    support::TempDir dir_;
};

TEST_F(PlayerSettingsTest, EachOptionsKeyDefaultAndEffect) {
    struct Option {
        const char* key;
        const char* tab;                     // the settings page it is on
        std::function<void()> move;          // what the player does there
        EventValue stored;                   // the key's value afterwards
        std::function<EventValue()> effect;  // read back through automation
        EventValue byDefault, afterMove;
    };
    const auto inLevel = [this](const char* what, const char* arg = "") {
        return [this, what, arg] {
            PlayLevel();
            const EventValue v = Query(what, arg);
            LeaveLevel();
            return v;
        };
    };
    const auto relaunched = [this](const char* what) {
        return [this, what] {
            Launch();  // the next launch starts with it
            return Query(what);
        };
    };
    const bool captionsAtFirst = Query("captions").asBool();
    const Option options[] = {
        {"Brightness", "DisplayTab",
         [this] {
             Do("slider", {"BrightnessSlider", "1.2"});
         },
         1.2, [this] { return Query("gamma"); }, 2.2, 2.64},
        {"FieldOfView", "DisplayTab",
         [this] {
             Do("slider", {"FieldOfViewSlider", "80"});
         },
         80.0, inLevel("player", "fov"), 60.0, 80.0},
        {"TextSize", "DisplayTab",
         [this] {
             Do("slider", {"TextSizeSlider", "2"});
         },
         1.5, relaunched("text-size"), 1.0, 1.5},
        {"Difficulty", "GameTab",
         [this] {
             Do("slider", {"DifficultySlider", "2"});
         },
         2, [this] { return Query("difficulty"); }, "Normal", "Nightmare"},
        {"GameSpeed", "GameTab",
         [this] {
             Do("slider", {"GameSpeedSlider", "1"});
         },
         0.75, inLevel("game-speed"), 1.0, 0.75},
        {"Haptics", "GameTab", [this] { Do("toggle", {"HapticsToggle"}); }, 1,
         [this] { return Query("haptics"); }, false, true},
        {"BindKeyUse", "KeyboardTab",
         [this] {
             Do("click", {"BindKeyUse"});
             Press(engine::Key::G);
         },
         "G", [this] { return Query("bindings", "Use").asObject()[0].second; },
         EventValue::Array({"Space"}), EventValue::Array({"G"})},
        {"BindPadFlashlight", "ControllerTab",
         [this] {
             Do("click", {"BindPadFlashlight"});
             Do("pad", {"button", "west"});
         },
         "west", [this] { return Query("bindings", "Flashlight").asObject()[1].second; },
         EventValue::Array({"north"}), EventValue::Array({"west"})},
    };
    for (const Option& o : options) {
        SCOPED_TRACE(o.key);
        EXPECT_VALUE(Stored(o.key), EventValue());
        EXPECT_VALUE(o.effect(), o.byDefault);
        OpenSettings(o.tab);
        o.move();
        CloseSettings();
        EXPECT_VALUE(Stored(o.key), o.stored);
        EXPECT_FALSE(engine::PreferenceStore::instance()->hasPending()) << "flushed at once";
        EXPECT_VALUE(o.effect(), o.afterMove);
    }

    // Captions: on at a first launch only where there is no sound to hear; the toggle flips it.
    OpenSettings("DisplayTab");
    Do("toggle", {"CaptionsToggle"});
    CloseSettings();
    EXPECT_VALUE(Stored("Captions"), EventValue(captionsAtFirst ? 0 : 1));
    EXPECT_VALUE(Query("captions"), EventValue(!captionsAtFirst));
}

TEST_F(PlayerSettingsTest, ThePauseMenuChangesTheDifficultyAndTheSpeedOfTheHouseAtOnce) {
    PlayLevel();
    const double walk = Query("ghost", "walkSpeed").asNumber();
    const double damage = Query("ghost", "damage").asNumber();
    engine::Input::PressKey(engine::Key::Escape);
    Seconds(1);
    ASSERT_EQ(Query("active", "PauseMenu"), EventValue(true));
    EXPECT_VALUE(Query("text", "PauseMenu/DifficultySlider/Value"), EventValue("Normal"));
    Do("slider", {"PauseMenu/DifficultySlider", "0"});
    Do("slider", {"PauseMenu/GameSpeedSlider", "0"});
    EXPECT_VALUE(Stored("Difficulty"), EventValue(0));
    EXPECT_VALUE(Query("difficulty"), EventValue("Story"));
    EXPECT_VALUE(Query("game-speed"), EventValue(0.5));
    EXPECT_NEAR(Query("ghost", "walkSpeed").asNumber(), walk * 0.75, 1e-3);
    EXPECT_NEAR(Query("ghost", "damage").asNumber(), damage * 0.5, 1e-3);
    // Back to Normal: she is as authored again.
    Do("slider", {"PauseMenu/DifficultySlider", "1"});
    EXPECT_NEAR(Query("ghost", "walkSpeed").asNumber(), walk, 1e-3);
    EXPECT_NEAR(Query("ghost", "damage").asNumber(), damage, 1e-3);
    Do("click", {"PauseMenu/ResumeBtn"});
    Seconds(1);
    // The next pause shows what is stored.
    engine::Input::PressKey(engine::Key::Escape);
    Seconds(1);
    EXPECT_VALUE(Query("text", "PauseMenu/GameSpeedSlider/Value"), EventValue("0.5x"));
    EXPECT_VALUE(Query("text", "PauseMenu/DifficultySlider/Value"), EventValue("Normal"));
}

TEST_F(PlayerSettingsTest, ResettingAPageOfBindingsKeepsTheOtherDevicesChoices) {
    OpenSettings("KeyboardTab");
    Do("click", {"BindKeySprint"});
    Press(engine::Key::C);
    EXPECT_VALUE(Query("text", "BindKeySprint/Binding"), EventValue("C"));
    Do("click", {"ControllerTab"});
    Do("click", {"BindPadUse"});
    Do("pad", {"button", "x"});
    EXPECT_VALUE(Query("text", "BindPadUse/Binding"), EventValue("X"));
    // Escape ends a wait without a change, and the screen stays.
    Do("click", {"BindPadLeanLeft"});
    EXPECT_VALUE(Query("text", "BindPadLeanLeft/Binding"), EventValue("PRESS A BUTTON"));
    Press(engine::Key::Escape);
    EXPECT_VALUE(Query("text", "BindPadLeanLeft/Binding"), EventValue("LB"));
    EXPECT_VALUE(Query("active", "Settings"), EventValue(true));
    Do("click", {"KeyboardTab"});
    Do("click", {"ResetKeysBtn"});
    EXPECT_VALUE(Query("text", "BindKeySprint/Binding"), EventValue("SHIFT"));
    EXPECT_VALUE(Stored("BindKeySprint"), EventValue());
    EXPECT_VALUE(Stored("BindPadUse"), EventValue("west"));
    CloseSettings();
    Launch();
    EXPECT_VALUE(Query("bindings", "Use"),
                 EventValue::Object({{"keys", EventValue::Array({"Space"})},
                                     {"buttons", EventValue::Array({"west"})}}));
}

// The calibration opens by itself once, at the first launch on a screen, over the main menu; the
// player's brightness shows at once and is kept from the moment it closes.
TEST_F(PlayerSettingsTest, TheBrightnessCalibrationOpensOnceAtAFirstLaunchOnAScreen) {
    EXPECT_VALUE(Query("active", "CalibrationPanel"), false) << "nothing to calibrate headless";
    Launch(true);
    ASSERT_VALUE(Query("active", "CalibrationPanel"), true);
    EXPECT_VALUE(Stored("Brightness"), EventValue());
    EXPECT_VALUE(Query("focus"), "CalibrationSlider");
    const auto shade = [] {
        return engine::Automation::FindAll("BrightnessCalibration/Symbol")
            .front()
            ->GetComponent<engine::Image>()
            ->color.r;
    };
    const float atDefault = shade();
    EXPECT_NEAR(atDefault, 0.05f, 1e-3f);  // just above black at the screen's own gamma
    Press(engine::Key::Right);             // shows the focus
    Press(engine::Key::Right);
    Press(engine::Key::Right);
    EXPECT_VALUE(Query("gamma"), 2.42);  // seen at once, behind the panel too
    EXPECT_GT(shade(), atDefault);
    EXPECT_VALUE(Stored("Brightness"), EventValue()) << "stored when it closes";
    // Escape is DONE here, not the main menu's exit question.
    Press(engine::Key::Escape);
    EXPECT_VALUE(Query("active", "CalibrationPanel"), false);
    EXPECT_VALUE(Query("dialogs"), EventValue::Array({}));
    EXPECT_VALUE(Stored("Brightness"), 1.1);
    Launch(true);
    EXPECT_VALUE(Query("active", "CalibrationPanel"), false);
    EXPECT_VALUE(Query("gamma"), 2.42);
    // From the settings it opens again, on what is stored.
    OpenSettings("DisplayTab");
    EXPECT_VALUE(Query("value", "BrightnessSlider"), 1.1);
    Do("click", {"CalibrateBtn"});
    EXPECT_VALUE(Query("active", "CalibrationPanel"), true);
    Do("slider", {"CalibrationSlider", "0.5"});
    Do("click", {"BrightnessCalibration/DoneBtn"});
    EXPECT_VALUE(Query("value", "BrightnessSlider"), 0.5);
    EXPECT_VALUE(Query("gamma"), 1.1);
}

// On every screen: the focus a screen opens with, and where the arrows take it.
TEST_F(PlayerSettingsTest, TheFocusAfterArrowPressesOnEveryScreen) {
    using engine::Key;
    struct Screen {
        const char* name;
        std::function<void()> open;
        std::vector<Key> keys;  // after a click the first only shows the focus
        const char* focus;
        std::function<void()> close;
    };
    const auto back = [this] { Press(Key::Escape); };
    const Screen screens[] = {
        {"main menu", [] {}, {Key::Down, Key::Down, Key::Right}, "SettingsBtn", [] {}},
        {"level selection",
         [this] { Do("click", {"Main Menu/LevelSelectionBtn"}); },
         {Key::Down, Key::Up},
         "BackBtn",
         back},
        {"shop",
         [this] { Do("click", {"Main Menu/ShopBtn"}); },
         {Key::Down, Key::Up},
         "BackBtn",
         back},
        {"character selection",
         [this] { Do("click", {"Main Menu/CharacterSelectionBtn"}); },
         {Key::Down},
         "UnlockCharacterBtn",
         back},
        {"settings",
         [this] { Do("click", {"Main Menu/SettingsBtn"}); },
         {Key::Down, Key::Right, Key::Down, Key::Right},
         "SoundSlider",
         back},
        {"settings' game page",
         [this] { OpenSettings("GameTab"); },
         {Key::Down, Key::Down, Key::Down, Key::Down},
         "HapticsToggle",
         back},
        {"settings' display page",
         [this] { OpenSettings("DisplayTab"); },
         {Key::Down, Key::Down, Key::Down, Key::Left},
         "CalibrateBtn",
         back},
        {"settings' keys",
         [this] { OpenSettings("KeyboardTab"); },
         {Key::Down, Key::Down, Key::Right, Key::Down},
         "BindKeySprint",
         back},
        {"settings' controller page",
         [this] { OpenSettings("ControllerTab"); },
         {Key::Down, Key::Down, Key::Down, Key::Left, Key::Left, Key::Down},
         "BindPadLeanLeft",
         back},
        {"the exit question",
         [this] { Press(Key::Escape); },
         {Key::Right, Key::Right},
         "No",
         [] { engine::DialogKit::Answer("No"); }},
        {"a message popup",
         [] {
             GameManager::gameManager->CreateDialoug("Not Enough Coins",
                                                     "You do not have enough coins.");
         },
         {Key::Down},
         "OkBtn",
         [this] { Press(Key::Enter); }},
        {"the rate panel",
         [] { RateBox::Show(); },
         {Key::Right, Key::Down, Key::Right},
         "OptOutButton",
         [this] { Press(Key::Escape); }},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        s.open();
        Seconds(1);
        for (Key k : s.keys) Press(k);
        EXPECT_VALUE(Query("focus"), EventValue(s.focus));
        s.close();
        Seconds(1);
    }

    // A house: the objective's OK, then the pause menu over it, then a result screen.
    Press(Key::Up);
    Press(Key::Up);
    ASSERT_VALUE(Query("focus"), "PlayBtn");
    Press(Key::Enter);
    for (int i = 0; i < 60 * 20 && Query("popups").asList().empty(); ++i) Frames(1);
    Seconds(1);
    EXPECT_VALUE(Query("focus"), EventValue("OkBtn"));
    Press(Key::Enter);
    Seconds(1);
    EXPECT_VALUE(Query("focus"), EventValue()) << "nothing of the HUD takes the focus in play";
    Press(Key::Escape);
    Seconds(1);
    EXPECT_VALUE(Query("focus"), EventValue("ResumeBtn"));
    Press(Key::Right);
    Press(Key::Right);
    EXPECT_VALUE(Query("focus"), EventValue("HomeBtn"));
    Press(Key::Up);
    EXPECT_VALUE(Query("focus"), EventValue("GameSpeedSlider"));
    Press(Key::Left);  // a step of the choice: the world slows at once
    EXPECT_VALUE(Query("game-speed"), EventValue(0.75));
    Press(Key::Down);
    EXPECT_VALUE(Query("focus"), EventValue("HomeBtn"));
    Press(Key::Escape);  // resumes
    Seconds(1);
    EXPECT_VALUE(Query("active", "PauseMenu"), EventValue(false));
    GameplayHandler& session = *MenuHandler::menuHandler->gameplayHandler;
    session.isLevelFailed = true;
    Seconds(1);
    EXPECT_VALUE(Query("focus"), EventValue("RestartBtn"));
    Press(Key::Left);
    EXPECT_VALUE(Query("focus"), EventValue("HomeBtn"));
    // A house won: NEXT first; the arrows reach the others.
    session.LevelFailMenu->SetActive(false);
    session.isLevelComplete = true;
    Seconds(1);
    EXPECT_VALUE(Query("focus"), EventValue("NextBtn"));
    Press(Key::Left);
    Press(Key::Left);
    EXPECT_VALUE(Query("focus"), EventValue("HomeBtn"));
}

}  // namespace
}  // namespace game::testing
