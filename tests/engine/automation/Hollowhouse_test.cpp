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
        {"--fly"},          {"--headless", "extra"}, {"--seed"},       {"--seed", "-4"},
        {"--seed", "many"}, {"--level", "10"},       {"--level", "x"}, {"--script"},
        // Past what a seed holds: refused, not clipped to the largest one.
        {"--seed", "9223372036854775808"}, {"--seed", "99999999999999999999"},
        {"--seed", "1e3"},  {"--level", " 3"},       {"--level=12"},   {"--offline=yes"},
        // An empty path or name is always a slip, never "keep nothing".
        {"--data-dir", ""}, {"--events", ""},        {"--app-id", ""}, {"--script", ""},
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

}  // namespace
