// The real `hollowhouse` binary: options, exit codes, restart (from a file and from standard
// input) and byte-identical event streams for the same seed and script.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/Subprocess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using support::Subprocess;
using ::testing::HasSubstr;

class HollowhouseTest : public ::testing::Test {
  protected:
    support::TempDir dir;

    std::string WriteScript(const std::string& name, const std::string& text) {
        const std::string path = dir / name;
        std::ofstream(path) << text;
        return path;
    }
    // A headless run on this test's data directory.
    Subprocess::Result Play(std::vector<std::string> extra, const std::string& input = {}) {
        std::vector<std::string> argv{HH_HOLLOWHOUSE_BIN, "--headless", "--seed", "1",
                                      "--data-dir",       dir / "data"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return Subprocess::Run(argv, input);
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(HollowhouseTest, HelpListsEveryOption) {
    const auto r = Subprocess::Run({HH_HOLLOWHOUSE_BIN, "--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option :
         {"--headless", "--script FILE", "--events FILE", "--data-dir DIR", "--app-id ID",
          "--version-name V", "--seed N", "--offline", "--autoplay", "--level N", "--help"})
        EXPECT_THAT(r.out, HasSubstr(option));
    EXPECT_THAT(r.out, HasSubstr("com.vantoro.hollowhouse"));  // the default identifier
}

TEST_F(HollowhouseTest, BadOptionsAreErrorsWithUsage) {
    const std::vector<std::vector<std::string>> cases{
        {"--fly"},
        {"--headless", "extra"},
        {"--seed"},
        {"--seed", "-4"},
        {"--seed", "many"},
        {"--level", "10"},
        {"--level", "x"},
        {"--script"},
        // Past what a seed holds: refused, not clipped to the largest one.
        {"--seed", "9223372036854775808"},
        {"--seed", "99999999999999999999"},
        {"--seed", "1e3"},
        {"--level", " 3"},
        {"--level=12"},
        {"--offline=yes"},
        // An empty path or name is always a slip, never "keep nothing".
        {"--data-dir", ""},
        {"--events", ""},
        {"--app-id", ""},
        {"--script", ""},
    };
    for (const auto& args : cases) {
        std::vector<std::string> argv{HH_HOLLOWHOUSE_BIN};
        argv.insert(argv.end(), args.begin(), args.end());
        const auto r = Subprocess::Run(argv);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_THAT(r.err, HasSubstr("usage: hollowhouse")) << args[0];
        const std::string named = args.size() > 1 && args[0] == "--headless" ? args[1] : args[0];
        EXPECT_THAT(r.err, HasSubstr(named.substr(0, named.find('='))));
    }
}

TEST_F(HollowhouseTest, MalformedOrMissingScriptExitsTwoBeforeAnythingRuns) {
    const auto bad = Play({"--script", WriteScript("bad.script", "wait 1\n\nexpect scene = 1\n")});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_THAT(bad.err, HasSubstr("line 3"));
    EXPECT_THAT(bad.err, HasSubstr("unknown operator '='"));
    EXPECT_EQ(bad.out, "");  // not a single frame or event

    const auto missing = Play({"--script", dir / "nowhere.script"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_THAT(missing.err, HasSubstr("nowhere.script"));

    // A directory opens like a file but holds no script: refused, not run as an empty one.
    const auto folder = Play({"--script", dir.path()});
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_THAT(folder.err, HasSubstr("is a directory"));
    EXPECT_EQ(folder.out, "");
}

TEST_F(HollowhouseTest, OptionsTakeTheirValueInlineToo) {
    const auto r = Play({"--seed=9223372036854775807", "--script=-"}, "expect time == 0\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("\"ev\":\"scene\""));
}

TEST_F(HollowhouseTest, ExitCodesSayHowTheScriptEnded) {
    struct Case {
        const char* script;
        int exitCode;
        const char* err;
    };
    // Checks on the clock only: what the content shows when is not this test's business.
    const Case cases[] = {
        {"wait 0.5\nexpect time == 0.5\n", 0, ""},
        {"wait 0.5\n\nexpect time == 7\nwait 1\n", 1, "script line 3"},
        {"until time > 5 within 0.25\n", 1, "script line 1"},
        {"wait 0.1\nexpect active \"No/Such/Object\" == true\n", 2, "no object matches"},
    };
    for (const Case& c : cases) {
        const auto r = Play({"--script", WriteScript("case.script", c.script)});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.script << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.err)) << c.script;
    }
}

TEST_F(HollowhouseTest, RestartRelaunchesOnTheSameDataAndContinuesTheScript) {
    const std::string script =
        "prefs set Coins int 350\n"
        "wait 1\n"
        "restart\n"
        "expect time == 0\n"  // a new launch: the clock starts again
        "expect prefs Coins == 350\n"
        "wait 0.5\n"
        "restart\n"
        "expect prefs Coins == 350\n"
        "print time\n";
    const std::string events = dir / "events.jsonl";
    // From a file, with the events in a file, and from standard input onto standard output.
    const auto fromFile = Play({"--script", WriteScript("r.script", script), "--events", events});
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
    std::ifstream in(events);
    const std::string written(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(Count(written, R"({"ev":"scene","index":0,"t":0,"frame":0})"), 3);  // 3 launches
    EXPECT_EQ(Count(written, R"("what":"prefs","arg":"Coins","value":350)"), 2);

    fs::remove_all(dir / "data");
    const auto fromStdin = Play({"--script", "-"}, script);
    EXPECT_EQ(fromStdin.exitCode, 0) << fromStdin.err;
    EXPECT_EQ(fromStdin.out, written);  // the same run, the same events

    // A failure after a restart is the verdict of the whole run.
    const auto fails = Play({"--script", "-"}, "restart\nexpect prefs Coins == 1\n");
    EXPECT_EQ(fails.exitCode, 1);
    EXPECT_THAT(fails.err, HasSubstr("script line 2"));
}

TEST_F(HollowhouseTest, SameSeedAndScriptGiveByteIdenticalEventStreams) {
    const std::string script = WriteScript("d.script",
                                           "wait 4\n"
                                           "prefs set Marker string \"a b\"\n"
                                           "until scene == 1 within 10\n"
                                           "print state\n"
                                           "wait 3.3\n"
                                           "print time\n"
                                           "net offline\n"
                                           "clock advance 3600\n"
                                           "wait 2\n"
                                           "restart\n"
                                           "wait 6\n"
                                           "print prefs Marker\n");
    std::string first;
    for (int run = 0; run < 2; ++run) {
        fs::remove_all(dir / "data");  // both runs start from the same fresh install
        const auto r = Play({"--script", script, "--seed", "20261223"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_GT(Count(r.out, "\n"), 8);
        if (run == 0)
            first = r.out;
        else
            EXPECT_EQ(r.out, first);
    }
}

// --record writes a session down as a script; replayed on a fresh data directory it gives the
// same event stream, byte for byte: the store's values at launch, the seed, every feed of
// engine::Input (the on-screen stick and use button by touch, keys, a held key, the
// controller), the script's other commands and a click on a screen opened that same frame.
TEST_F(HollowhouseTest, ARecordedSessionReplaysToTheSameEventStream) {
    // A first session leaves progress in the store, as a player's would.
    ASSERT_EQ(Play({"--script", "-"},
                   "prefs set Coins int 275\nprefs set Look float 1.75\n"
                   "prefs set Name string \"a \\\"b\\\"\"\n")
                  .exitCode,
              0);
    const std::string session = WriteScript("session.script", R"(ads all interstitial empty
dialog Ok
until scene == 1 within 10
until exists Loading-Screen == false within 3.6
click "Main Menu/SettingsBtn"
click Settings/BackBtn
click "Main Menu/PlayBtn"
until popups contains "Game Objective" within 15
wait 0.3
click "Dialoug Popup/OkBtn"
player goto PickUpPic1
touch down 1 250 500
touch move 1 250 455
wait 1
touch up 1
player look PickUpPic1
touch down 2 1130 530
touch up 2
hold LeftShift 0.25
pad button north
pad axis righty 0.5
wait 0.5
pad axis righty 0
key Escape
frames 2
print state
print player
)");
    const std::string recording = dir / "session.replay";
    const std::string recorded = dir / "recorded.jsonl", replayed = dir / "replayed.jsonl";
    const auto r =
        Play({"--seed", "31", "--script", session, "--events", recorded, "--record", recording});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(recording);
    const std::string script(std::istreambuf_iterator<char>(in), {});
    EXPECT_THAT(script, HasSubstr("launch seed 31\n"));
    EXPECT_THAT(script, HasSubstr("launch store \"Coins\" int 275\n"));
    EXPECT_THAT(script, HasSubstr("launch store \"Look\" float 1.75\n"));
    EXPECT_THAT(script, HasSubstr("input touch down 2 1130 530\n"));
    // What the stick and the use button fed from the touches is theirs, not the player's.
    EXPECT_EQ(Count(script, "input axis"), 0) << script;
    EXPECT_EQ(Count(script, "key Space"), 0) << script;
    EXPECT_EQ(Count(script, "input key LeftShift"), 2);  // held, let go

    // Another seed on the command line: the recording's own launch wins.
    const auto replay =
        Subprocess::Run({HH_HOLLOWHOUSE_BIN, "--headless", "--seed", "1", "--data-dir",
                         dir / "fresh", "--script", recording, "--events", replayed});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    std::ifstream a(recorded), b(replayed);
    const std::string first(std::istreambuf_iterator<char>(a), {});
    const std::string second(std::istreambuf_iterator<char>(b), {});
    EXPECT_GT(Count(first, "\n"), 40);
    EXPECT_EQ(second, first);

    // Never over a player's progress.
    const auto used = Play({"--script", recording});
    EXPECT_EQ(used.exitCode, 2);
    EXPECT_THAT(used.err, HasSubstr("fresh --data-dir"));
}

TEST_F(HollowhouseTest, ARecordingCoversOneLaunch) {
    const auto r = Play({"--script", WriteScript("r.script", "wait 1\nrestart\nwait 1\n"),
                         "--record", dir / "r.replay"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr("one launch"));
    const auto late = Play({"--script", WriteScript("l.script", "wait 1\nlaunch seed 4\n")});
    EXPECT_EQ(late.exitCode, 2);
    EXPECT_THAT(late.err, HasSubstr("'launch' lines come before every other command"));
}

}  // namespace
