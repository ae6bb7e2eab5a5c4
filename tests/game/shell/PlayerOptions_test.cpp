#include "game/shell/PlayerOptions.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/characters/AI.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/gameplay/LevelManager.h"
#include "game/shell/MenuHandler.h"
#include "game/shell/StartManager.h"
#include "kit/npc/NpcAttack.h"
#include "kit/player/Player.h"
#include "support/TempDir.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace engine {
// Failures show the values as automation writes them.
void PrintTo(const EventValue& v, std::ostream* os) {
    *os << v.ToJson();
}
}  // namespace engine

namespace game::testing {
namespace {

using engine::EventValue;

// The game's content on a data directory that outlives a launch, up to the main menu; a level
// is played from there and a relaunch opens the same directory again.
class PlayerOptionsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        Launch();
    }
    void Launch() {
        engine_.reset();
        engine::Resources::Clear();
        engine::SceneManager::ClearRegistry();
        engine::Platform::Reset();
        engine::Platform::Configure("com.example.nobrand", "1.0");
        engine::EngineConfig config;
        config.headless = true;
        config.seed = 7;
        config.dataDir = dir_.path();
        engine_ = std::make_unique<engine::Engine>(config);
        content::RegisterAutomation();
        content::RegisterContent();
        BootToMainScene(30);
        ASSERT_EQ(engine::SceneManager::activeSceneIndex(), 1);
    }
    void PlayLevel() {
        MenuHandler::menuHandler->StartGameplay();
        Frames(1);
    }
    void LeaveLevel() {
        engine::Destroy(MenuHandler::menuHandler->gameplayHandler->SpawnedLevel.get());
        MenuHandler::menuHandler->DisplayMainMenu();
        Frames(1);
    }
    EventValue Stored(const std::string& key) {
        const auto* prefs = engine::PreferenceStore::instance();
        if (!prefs->HasKey(key)) return {};
        const float f = prefs->GetFloat(key, -1);
        return f != -1 ? EventValue(static_cast<double>(f)) : EventValue(prefs->GetInt(key, -1));
    }

    // The house's ghost girl as authored, before any difficulty: a copy of its template.
    AI& AuthoredGhost() {
        GameplayHandler* session = MenuHandler::menuHandler->gameplayHandler.get();
        engine::GameObject& copy = engine::Instantiate(*session->Levels[0]);
        copies_.push_back(&copy);
        return *copy.GetComponent<LevelManager>()->GrudgeGirl->GetComponent<AI>();
    }

    support::TempDir dir_;
    std::vector<engine::Ref<engine::GameObject>> copies_;
};

double Rounded(double v) {
    return std::round(v * 1000) / 1000;
}
double Ratio(const EventValue& shown, float authored) {
    return std::round(shown.asNumber() / static_cast<double>(authored) * 100) / 100;
}

// Each option at its default and at each of its other settings: what is stored, and what it
// does, read back as `print` shows it.
TEST_F(PlayerOptionsTest, EachOptionsKeyDefaultAndEffect) {
    struct Setting {
        std::function<void()> set;  // what a control calls
        EventValue stored;          // the key's value afterwards
        EventValue effect;          // then read back through automation
    };
    struct Option {
        const char* key;
        std::function<EventValue()> effect;
        EventValue byDefault;
        std::vector<Setting> settings;
    };
    // Her speeds, sight, hearing and damage against the house as authored.
    const auto ghost = [this] {
        PlayLevel();
        const AI& authored = AuthoredGhost();
        const float damage = authored.gameObject().GetComponent<kit::NpcAttack>()->damage;
        const EventValue effect = EventValue::Object({
            {"difficulty", Query("difficulty")},
            {"walk", Ratio(Query("ghost", "walkSpeed"), authored.walkSpeed)},
            {"run", Ratio(Query("ghost", "runSpeed"), authored.runSpeed)},
            {"sight", Ratio(Query("ghost", "attackRange"), authored.attackRange)},
            {"hearing", Ratio(Query("ghost", "listenRange"), authored.listenRange)},
            {"damage", Ratio(Query("ghost", "damage"), damage)},
        });
        LeaveLevel();
        return effect;
    };
    const auto scaled = [](const char* name, double speed, double sight, double damage) {
        return EventValue::Object({{"difficulty", name},
                                   {"walk", speed},
                                   {"run", speed},
                                   {"sight", sight},
                                   {"hearing", sight},
                                   {"damage", damage}});
    };
    const auto difficulty = [](PlayerOptions::Difficulty d) {
        return [d] { PlayerOptions::SetDifficulty(d); };
    };
    // Game seconds in one second of frames, in a level and back in the menus.
    const auto clock = [this] {
        PlayLevel();
        const double inLevel = Query("time").asNumber();
        Frames(60);
        const double level = Rounded(Query("time").asNumber() - inLevel);
        LeaveLevel();
        const double inMenu = Query("time").asNumber();
        Frames(60);
        return EventValue::Object(
            {{"level", level}, {"menus", Rounded(Query("time").asNumber() - inMenu)}});
    };
    const auto seconds = [](double level) {
        return EventValue::Object({{"level", level}, {"menus", 1.0}});
    };
    const auto speed = [](float s) { return [s] { PlayerOptions::SetGameSpeed(s); }; };
    using D = PlayerOptions::Difficulty;
    const Option options[] = {
        {"Difficulty",
         ghost,
         scaled("Normal", 1, 1, 1),
         {{difficulty(D::Story), 0, scaled("Story", 0.75, 0.6, 0.5)},
          {difficulty(D::Nightmare), 2, scaled("Nightmare", 1.2, 1.3, 1.5)},
          {difficulty(D::Normal), 1, scaled("Normal", 1, 1, 1)}}},
        {"GameSpeed",
         clock,
         seconds(1),
         {{speed(0.5f), 0.5, seconds(0.5)},
          {speed(0.75f), 0.75, seconds(0.75)},
          {speed(1), 1.0, seconds(1)}}},
        {"Haptics",
         [this] {
             // The rumbles of one hit on the player.
             PlayLevel();
             const size_t before = EventsOf("rumble").size();
             StartManager::SM->Player->ApplyDamage(10);
             Frames(1);
             const auto rumbles = EventsOf("rumble");
             LeaveLevel();
             return rumbles.size() == before ? EventValue("none") : Field(rumbles.back(), "cause");
         },
         "none",
         {{[] { PlayerOptions::SetHaptics(true); }, 1, "hit"},
          {[] { PlayerOptions::SetHaptics(false); }, 0, "none"}}},
        {"GraphicsQuality",
         [this] {
             Launch();  // the next launch starts with it
             return Query("quality");
         },
         3,
         {{[] { PlayerOptions::SetGraphicsQuality(0); }, 0, 0}}},
        {"PostProcessing",
         [this] {
             Launch();
             return Query("post-processing");
         },
         true,
         {{[] { PlayerOptions::SetPostProcessing(false); }, 0, false}}},
    };
    for (const Option& o : options) {
        SCOPED_TRACE(o.key);
        EXPECT_EQ(Stored(o.key), EventValue());
        EXPECT_EQ(o.effect(), o.byDefault);
        for (const Setting& s : o.settings) {
            SCOPED_TRACE(s.stored.ToJson());
            s.set();
            EXPECT_EQ(Stored(o.key), s.stored);
            EXPECT_FALSE(engine::PreferenceStore::instance()->hasPending()) << "flushed at once";
            EXPECT_EQ(o.effect(), s.effect);
        }
    }
}

TEST_F(PlayerOptionsTest, GameSpeedComposesWithTheTimeScaleAndSparesTheMenus) {
    PlayerOptions::SetGameSpeed(0.7f);  // the nearest step
    EXPECT_EQ(Stored("GameSpeed"), EventValue(0.75));
    PlayLevel();
    EXPECT_EQ(Query("game-speed"), EventValue(0.75));
    // Hidden and shown again (the game's own pause): the speed is kept.
    engine::Time::SetTimeScale(0);
    const double at = engine::Time::time(), uiAt = engine::Time::uiTime();
    Frames(30);
    EXPECT_EQ(engine::Time::time(), at);
    EXPECT_EQ(engine::Time::uiTime(), uiAt) << "the UI clock stands still with the game";
    engine::Time::SetTimeScale(1);
    Frames(60);
    EXPECT_DOUBLE_EQ(engine::Time::time() - at, 0.75);
    EXPECT_DOUBLE_EQ(engine::Time::uiTime() - uiAt, 1.0);
    // Changed while the level plays: at once.
    PlayerOptions::SetGameSpeed(1);
    EXPECT_EQ(Query("game-speed"), EventValue(1.0));
    PlayerOptions::SetGameSpeed(0.5f);
    // The loading screen over the next level keeps its pace: up 2 to 3.5 s of frames.
    LeaveLevel();
    EXPECT_EQ(Query("game-speed"), EventValue(1.0));
    Seconds(4);
    PlayLevel();
    int frames = 0;
    while (!engine::Automation::FindAll("Loading-Screen").empty() && frames < 600) {
        Frames(1);
        ++frames;
    }
    EXPECT_LE(frames, 3.5 * 60 + 2);
    EXPECT_GE(frames, 2.0 * 60 - 2);
}

TEST_F(PlayerOptionsTest, AStoredValueOutOfRangeReadsAsTheDefault) {
    auto& prefs = *engine::PreferenceStore::instance();
    prefs.SetInt("Difficulty", 7);
    EXPECT_EQ(PlayerOptions::difficulty(), PlayerOptions::Difficulty::Normal);
    prefs.SetFloat("GameSpeed", 40);
    EXPECT_EQ(PlayerOptions::gameSpeed(), 1.0f);
    prefs.SetFloat("GameSpeed", 0.1f);
    EXPECT_EQ(PlayerOptions::gameSpeed(), 0.5f);
    prefs.SetFloat("GameSpeed", std::nanf(""));
    EXPECT_EQ(PlayerOptions::gameSpeed(), 1.0f);
}

}  // namespace
}  // namespace game::testing
