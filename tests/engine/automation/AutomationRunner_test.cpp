// The script runner against a live engine: exit codes 0 / 1 / 2, the line of every failure,
// the timing of waits and `until`, objects found by path, the preferences commands.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "engine/automation/Automation.h"
#include "engine/automation/AutomationRunner.h"
#include "engine/automation/AutomationScript.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "support/EngineFixture.h"

namespace {

using ::testing::HasSubstr;

class AutomationRunnerTest : public support::EngineFixture {
  protected:
    void SetUp() override {
        support::EngineFixture::SetUp();
        engine::Automation::RegisterEngineCommands();
    }

    struct Outcome {
        engine::AutomationRunner::Outcome outcome;
        int exitCode;
        std::string err;  // what the runner wrote on standard error
    };
    Outcome Run(const std::string& script) {
        std::vector<engine::AutomationLine> lines;
        std::string error;
        EXPECT_TRUE(engine::ParseAutomationScript(script, lines, error)) << error;
        return RunLines(std::move(lines));
    }
    Outcome RunLines(std::vector<engine::AutomationLine> lines) {
        engine::AutomationRunner runner(std::move(lines));
        ::testing::internal::CaptureStderr();
        const auto r = runner.Run(engine());
        return {r.outcome, r.exitCode, ::testing::internal::GetCapturedStderr()};
    }
};

TEST_F(AutomationRunnerTest, WaitsRunExactGameTime) {
    const auto r =
        Run("frames 60\nexpect time == 1\nwait 2.5\nexpect time == 3.5\nframes 0\n"
            "expect time == 3.5");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(engine::Time::frameCount(), 210);
}

TEST_F(AutomationRunnerTest, FailedExpectExitsOneNamingItsLineAndStopsTheScript) {
    const auto r = Run("wait 1\n# the next line fails\nexpect time > 5\nwait 1");
    EXPECT_EQ(r.outcome, engine::AutomationRunner::Outcome::ExpectFailed);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err, HasSubstr("script line 3"));
    EXPECT_THAT(r.err, HasSubstr("expect time > 5"));
    EXPECT_THAT(r.err, HasSubstr("got 1"));
    EXPECT_EQ(engine::Time::frameCount(), 60);  // the last wait never ran
}

TEST_F(AutomationRunnerTest, ComparisonsFollowTheValueRules) {
    engine().prefs().SetString("PostponeTime", "0");
    engine().prefs().SetInt("UnlockedLevel", 3);
    engine().prefs().SetFloat("SoundLevel", 0.5f);
    struct Case {
        const char* line;
        int exitCode;
    };
    const Case cases[] = {
        {"expect prefs PostponeTime == \"0\"", 0},  // quoted: the string "0"
        {"expect prefs PostponeTime == 0", 1},      // bare 0 is a number
        {"expect prefs UnlockedLevel == 3", 0},
        {"expect prefs UnlockedLevel == \"3\"", 1},  // a stored int is not the text "3"
        {"expect prefs UnlockedLevel >= 2", 0},
        {"expect prefs UnlockedLevel < 3", 1},
        {"expect prefs SoundLevel == 0.5", 0},
        {"expect prefs SoundLevel != 1", 0},
        {"expect prefs Missing == null", 0},
        {"expect prefs Missing == \"null\"", 1},
        {"expect prefs PostponeTime contains 0", 1},  // bare 0 is a number, not text
        {"expect prefs PostponeTime contains \"0\"", 0},
        {"expect exists Nothing == false", 0},
        {"expect dialogs == []", 0},
        {"expect dialogs contains Anything", 1},
        {"expect scene == -1", 0},
    };
    for (const Case& c : cases) {
        const auto r = Run(c.line);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.line << "\n" << r.err;
    }
}

// Switches its object's child "Door" on after a delay.
class Opener : public engine::Script {
  public:
    double delay = 1.0;
    void Start() override { StartCoroutine("Open", Open()); }
    engine::Routine Open() {
        co_await engine::WaitForSeconds(delay);
        transform().Find("Door")->gameObject().SetActive(true);
    }
};

TEST_F(AutomationRunnerTest, UntilRunsFramesUntilTheCheckHoldsOrItsTimeIsUp) {
    auto& house = engine::CreateGameObject("House");
    engine::CreateGameObject("Door", &house.transform()).SetActive(false);
    house.AddComponent<Opener>();  // starts in frame 1, opens in frame 61

    auto late = Run("until active House/Door == true within 0.5");
    EXPECT_EQ(late.exitCode, 1);
    EXPECT_THAT(late.err, HasSubstr("script line 1"));
    EXPECT_THAT(late.err, HasSubstr("not true within 0.5 s"));
    EXPECT_EQ(engine::Time::frameCount(), 30);  // exactly the allowed time, then the verdict

    const auto onTime = Run("until active House/Door == true within 2");
    EXPECT_EQ(onTime.exitCode, 0) << onTime.err;
    EXPECT_EQ(engine::Time::frameCount(), 61);  // stopped in the frame the check first held

    const auto already = Run("until active Door == true within 0");
    EXPECT_EQ(already.exitCode, 0);  // holds at once: no frame run
    EXPECT_EQ(engine::Time::frameCount(), 61);
}

TEST_F(AutomationRunnerTest, PathsNameOneObjectThroughItsAncestors) {
    auto& menu = engine::CreateGameObject("Main Menu");
    auto& panel = engine::CreateGameObject("Panel", &menu.transform());
    engine::CreateGameObject("PlayBtn", &panel.transform());
    auto& shop = engine::CreateGameObject("Shop");
    engine::CreateGameObject("PlayBtn", &shop.transform()).SetActive(false);

    struct Case {
        const char* line;
        int exitCode;
        const char* err;
    };
    const Case cases[] = {
        {"expect active \"Main Menu/PlayBtn\" == true", 0, ""},  // ancestor, not the parent
        {"expect active \"Main Menu/Panel/PlayBtn\" == true", 0, ""},
        {"expect active Shop/PlayBtn == false", 0, ""},  // inactive objects are found too
        {"expect active PlayBtn == true", 2, "2 objects match 'PlayBtn'"},
        {"expect active \"Panel/Main Menu/PlayBtn\" == true", 2, "no object matches"},
        {"expect active Attic == true", 2, "no object matches 'Attic'"},
        {"print active \"Shop/Nothing\"", 2, "script line 1"},
    };
    for (const Case& c : cases) {
        const auto r = Run(c.line);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.line << "\n" << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.err)) << c.line;
    }
    // An object on its way out is no longer found.
    engine::Destroy(&shop);
    EXPECT_EQ(Run("expect active PlayBtn == true").exitCode, 0);
}

// Two of the game's components, as a level carries them, and the engine's own parts.
class PictureWall : public engine::Script {};
class KeyPickUp : public engine::Script {};

TEST_F(AutomationRunnerTest, PathSegmentsMatchTheClassOfTheGamesComponentsToo) {
    auto& level = engine::CreateGameObject("Level01");
    auto& walls = engine::CreateGameObject("Walls", &level.transform());
    engine::CreateGameObject("PictureTriggers0", &walls.transform()).AddComponent<PictureWall>();
    auto& key = engine::CreateGameObject("RoomKey", &level.transform());
    key.AddComponent<KeyPickUp>();
    key.AddComponent<engine::Button>();
    key.SetActive(false);
    auto& shop = engine::CreateGameObject("Shop");
    auto& menu = engine::CreateGameObject("Main Menu");
    for (auto* screen : {&shop, &menu})
        engine::CreateGameObject("RewardedBtn", &screen->transform()).AddComponent<KeyPickUp>();
    shop.AddComponent<engine::Button>();

    struct Case {
        const char* line;
        int exitCode;
        const char* err;
    };
    const Case cases[] = {
        {"expect active PictureWall == true", 0, ""},
        {"expect active Level01/PictureWall == true", 0, ""},
        {"expect active PictureWall/PictureTriggers0 == true", 2, "no object matches"},
        {"expect active Level01/KeyPickUp == false", 0, ""},  // by class, inactive too
        // An object that carries two matches is still one object.
        {"expect active Level01/RoomKey == false", 0, ""},
        {"expect active KeyPickUp == false", 2, "3 objects match 'KeyPickUp'"},
        {"expect active Shop/KeyPickUp == true", 0, ""},  // told apart by the path
        {"expect active \"Main Menu/KeyPickUp\" == true", 0, ""},
        // The engine's parts are no segment: a UI full of them would make paths ambiguous.
        {"expect active Button == true", 2, "no object matches 'Button'"},
        {"expect active Button/RewardedBtn == true", 2, "no object matches"},
    };
    for (const Case& c : cases) {
        const auto r = Run(c.line);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.line << "\n" << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.err)) << c.line;
    }
    std::string error;
    EXPECT_EQ(engine::Automation::Resolve("PictureWall", error),
              engine::Automation::Resolve("PictureTriggers0", error));
}

// An object that is not there yet: `until` waits for it; `exists` answers false, and true
// for one or more.
class LateComer : public engine::Script {
  public:
    void Update() override {
        if (engine::Time::frameCount() == 30) {
            engine::CreateGameObject("Ghost").SetActive(false);
            engine::CreateGameObject("Ghost");
        }
        if (engine::Time::frameCount() == 40) engine::CreateGameObject("Door");
    }
};

TEST_F(AutomationRunnerTest, UntilWaitsWhileItsPathMatchesNothingYet) {
    engine::CreateGameObject("Clock").AddComponent<LateComer>();
    const auto none = Run("until active Ghost == true within 0.25");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_THAT(none.err, HasSubstr("no object matches 'Ghost'"));
    EXPECT_EQ(engine::Time::frameCount(), 15);

    EXPECT_EQ(Run("expect exists Ghost == false").exitCode, 0);
    const auto door = Run("until active Door == true within 1");
    EXPECT_EQ(door.exitCode, 0) << door.err;
    EXPECT_EQ(engine::Time::frameCount(), 40);
    EXPECT_EQ(Run("expect exists Ghost == true").exitCode, 0);  // two of them
    // Found, but more than one: that is still an error, at once.
    const auto two = Run("until active Ghost == true within 5");
    EXPECT_EQ(two.exitCode, 2);
    EXPECT_THAT(two.err, HasSubstr("2 objects match 'Ghost'"));
    EXPECT_EQ(engine::Time::frameCount(), 40);
}

TEST_F(AutomationRunnerTest, CommandWithoutItsSubsystemExitsTwoNamingIt) {
    // Only the engine's own commands are registered here: no player, no ads, no wallet.
    struct Case {
        const char* line;
        const char* missing;
    };
    for (const Case c :
         {Case{"player goto PickUpPic3", "'player'"}, Case{"ads admob interstitial ready", "'ads'"},
          Case{"screenshot menu.png", "'screenshot'"}, Case{"expect coins == 0", "'coins'"},
          Case{"print counter", "'counter'"}}) {
        const std::string script = std::string("wait 0.5\n") + c.line + "\nwait 1";
        // Reading the script refuses a word that no subsystem registered, before any frame...
        std::vector<engine::AutomationLine> lines;
        std::string error;
        const bool registered = engine::ParseAutomationScript(script, lines, error);
        if (!registered) {
            EXPECT_THAT(error, HasSubstr("line 2:"));
            EXPECT_THAT(error, HasSubstr(c.missing)) << error;
            // ...and the runner refuses it too, should such a line reach it (made by hand here).
            ASSERT_TRUE(engine::ParseAutomationScript("wait 0.5\n\nwait 1", lines, error));
            engine::AutomationLine l;
            l.number = 2;
            l.text = c.line;
            std::istringstream words(c.line);
            words >> l.command;
            for (std::string w; words >> w;) l.args.push_back(w);
            l.quoted.assign(l.args.size(), false);
            lines.insert(lines.begin() + 1, l);
        }
        const auto r = RunLines(lines);
        EXPECT_EQ(r.exitCode, 2) << c.line;
        EXPECT_EQ(r.outcome, engine::AutomationRunner::Outcome::Error);
        EXPECT_THAT(r.err, HasSubstr("script line 2"));
        EXPECT_THAT(r.err, HasSubstr(c.missing)) << r.err;
        EXPECT_EQ(engine::Time::frameCount(), 30);
        Relaunch();
    }
}

TEST_F(AutomationRunnerTest, PrefsSetWritesAndFlushesAndPrefsGetPrints) {
    const auto r =
        Run("prefs set Greeting string \"hello there\"\nprefs set Coins int 350\n"
            "prefs set Sound float 0.25\nprefs get Coins\nprefs get Absent");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(engine().prefs().hasPending());
    EXPECT_EQ(engine().prefs().GetString("Greeting"), "hello there");
    EXPECT_EQ(engine().prefs().GetInt("Coins"), 350);
    EXPECT_EQ(engine().prefs().GetFloat("Sound"), 0.25f);
    const auto& ev = events();
    auto printed = [&](const std::string& fragment) {
        return std::any_of(ev.begin(), ev.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        });
    };
    EXPECT_TRUE(printed(R"({"ev":"print","what":"prefs","arg":"Coins","value":350,)"));
    EXPECT_TRUE(printed(R"({"ev":"print","what":"prefs","arg":"Absent","value":null,)"));
}

// Numbers that parse but are out of range for what they drive at run time: exit 2 with the
// line, nothing moved.
TEST_F(AutomationRunnerTest, NumbersOutOfRangeForWhatTheyDriveExitTwo) {
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"axis \"Joystick Move Y\" 1.5", "goes from -1 to 1"},
        {"axis Sideways 0.5", "unknown axis 'Sideways'"},
        // A century at a time passes the parse; thousands of them pass the year 9999.
        {"clock advance 3000000000", "year 9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        engine::Platform::SetDeviceClockOffsetTicks(2'500'000'000'000'000'000LL);
        const auto r = Run(c.line);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_THAT(r.err, HasSubstr("script line 1"));
        EXPECT_THAT(r.err, HasSubstr(c.why));
        EXPECT_EQ(engine::Platform::deviceClockOffsetTicks(), 2'500'000'000'000'000'000LL);
    }
    engine::Platform::SetDeviceClockOffsetTicks(0);
}

TEST_F(AutomationRunnerTest, QuitEndsTheRunAtOnceWithSuccess) {
    const auto r = Run("wait 0.5\nquit\nexpect time > 100");
    EXPECT_EQ(r.outcome, engine::AutomationRunner::Outcome::Quit);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(engine::Platform::quitRequested());
    EXPECT_THAT(events().back(), HasSubstr(R"("ev":"quit")"));
}

TEST_F(AutomationRunnerTest, RestartHandsBackTheLineToContinueWith) {
    std::vector<engine::AutomationLine> lines;
    std::string error;
    ASSERT_TRUE(engine::ParseAutomationScript("wait 1\n\nrestart\nexpect time == 0", lines, error));
    engine::AutomationRunner runner(lines);
    const auto r = runner.Run(engine());
    EXPECT_EQ(r.outcome, engine::AutomationRunner::Outcome::Restart);
    ASSERT_EQ(r.resumeLine, 2);  // index of the line after `restart`
    Relaunch();
    engine::AutomationRunner resumed(lines, static_cast<size_t>(r.resumeLine));
    EXPECT_EQ(resumed.Run(engine()).exitCode, 0);
}

TEST_F(AutomationRunnerTest, RaisedInterruptFlagStopsAfterTheCurrentFrame) {
    std::vector<engine::AutomationLine> lines;
    std::string error;
    ASSERT_TRUE(engine::ParseAutomationScript("wait 100000\nexpect time > 100000", lines, error));
    volatile std::sig_atomic_t flag = 0;
    // Raised by a component, as a signal handler would between two frames.
    class Raiser : public engine::Script {
      public:
        volatile std::sig_atomic_t* flag = nullptr;
        void Update() override {
            if (engine::Time::frameCount() == 10) *flag = 15;
        }
    };
    engine::CreateGameObject("Raiser").AddComponent<Raiser>().flag = &flag;
    engine::AutomationRunner runner(lines);
    runner.SetInterruptFlag(&flag);
    const auto r = runner.Run(engine());
    EXPECT_EQ(r.outcome, engine::AutomationRunner::Outcome::Interrupted);
    EXPECT_EQ(engine::Time::frameCount(), 10);
}

}  // namespace
