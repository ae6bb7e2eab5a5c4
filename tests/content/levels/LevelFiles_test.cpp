// The level folder as a whole: every house required, a folder named on the command line
// (a designer's working copy) read and checked like the built-in one, as many houses as it
// holds files, and what would keep the bot from winning one said before anyone plays it.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/levels/LevelBuilder.h"
#include "support/Subprocess.h"
#include "support/TempDir.h"

namespace content {
namespace {

namespace fs = std::filesystem;
const std::string kShipped = std::string(HH_SOURCE_DIR) + "/content/data/levels";

// A copy of the shipped houses to break.
void CopyHouses(const std::string& to) {
    for (const auto& entry : fs::directory_iterator(kShipped))
        fs::copy_file(entry.path(), fs::path(to) / entry.path().filename());
}

std::string Validate(const std::string& dir, int& problems) {
    std::FILE* out = std::tmpfile();
    problems = ValidateLevelFiles(dir, out);
    std::rewind(out);
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

std::string Read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(LevelFiles, EveryHouseIsRequired) {
    support::TempDir dir;
    CopyHouses(dir.path());
    int problems = 0;
    EXPECT_NE(Validate(dir.path(), problems).find("level01.txt: ok"), std::string::npos);
    EXPECT_EQ(problems, 0);

    fs::remove(dir / "level07.txt");
    const std::string report = Validate(dir.path(), problems);
    EXPECT_EQ(problems, 1) << report;
    EXPECT_NE(report.find(dir / "level07.txt" + ": missing"), std::string::npos) << report;
    // The slot names its own file; nothing stands in for it.
    SetLevelsDir(dir.path());
    EXPECT_EQ(LevelFileFor(6), dir / "level07.txt");
    SetLevelsDir(kShipped);
}

TEST(LevelFiles, AMissingFolderIsAClearError) {
    const auto r = support::Subprocess::Run(
        {HH_HOLLOWHOUSE_BIN, "--validate-levels", "--levels-dir", "/nonexistent/levels"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.out.find("/nonexistent/levels: the level folder does not exist"), std::string::npos)
        << r.out;
    const auto play = support::Subprocess::Run(
        {HH_HOLLOWHOUSE_BIN, "--headless", "--levels-dir", "/nonexistent/levels"});
    EXPECT_EQ(play.exitCode, 2);
    EXPECT_NE(play.err.find("the level folder does not exist"), std::string::npos) << play.err;
}

// A designer's copy: validated as the built-in houses are, and played from.
TEST(LevelFiles, TheGamePlaysTheHousesOfTheFolderItIsGiven) {
    support::TempDir dir;
    CopyHouses(dir.path());
    std::string house = Read(dir / "level01.txt");
    const std::string from = house.substr(house.find("PrimaryObjectives:"));
    house.replace(house.find("PrimaryObjectives:"), from.find('\n'),
                  "PrimaryObjectives: The designer's own cottage.");
    house.replace(house.find("ContainsCutScene: true"), 22, "ContainsCutScene: false");
    std::ofstream(dir / "level01.txt") << house;

    const auto check = support::Subprocess::Run(
        {HH_HOLLOWHOUSE_BIN, "--validate-levels", "--levels-dir", dir.path()});
    EXPECT_EQ(check.exitCode, 0) << check.out;
    EXPECT_NE(check.out.find(dir / "level01.txt: ok"), std::string::npos) << check.out;

    support::TempDir data;
    const std::string script =
        "dialog Ok\n"
        "until scene == 1 within 10\n"
        "until exists Loading-Screen == false within 3.6\n"
        "click \"Main Menu/PlayBtn\"\n"
        "until popups contains \"Game Objective\" within 10\n";
    const auto run =
        support::Subprocess::Run({HH_HOLLOWHOUSE_BIN, "--headless", "--levels-dir", dir.path(),
                                  "--data-dir", data.path(), "--script", "-"},
                                 script);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("The designer's own cottage."), std::string::npos);

    // A broken house in the copy is reported like a broken built-in one.
    std::ofstream(dir / "level02.txt") << "wallHeight: -2.8\nplan:\n#\n";
    const auto bad = support::Subprocess::Run(
        {HH_HOLLOWHOUSE_BIN, "--validate-levels", "--levels-dir", dir.path()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.out.find(dir / "level02.txt:1: wallHeight: '-2.8' is out of range"),
              std::string::npos)
        << bad.out;
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// An eleventh house is a file: validated, counted, offered and played like the ten.
TEST(LevelFiles, AnEleventhHouseIsAFile) {
    support::TempDir dir;
    CopyHouses(dir.path());
    std::string house = Read(dir / "level01.txt");
    const size_t at = house.find("PrimaryObjectives:");
    house.replace(at, house.find('\n', at) - at, "PrimaryObjectives: The eleventh house.");
    Replace(house, "ContainsCutScene: true", "ContainsCutScene: false");
    std::ofstream(dir / "level11.txt") << house;

    int problems = 0;
    std::string report = Validate(dir.path(), problems);
    EXPECT_EQ(problems, 0) << report;
    EXPECT_NE(report.find(dir / "level11.txt: ok"), std::string::npos) << report;
    EXPECT_NE(report.find("11 houses: level01.txt to level11.txt (--level 0 to 10)"),
              std::string::npos)
        << report;
    EXPECT_EQ(CountHouses(dir.path()), 11);

    support::TempDir data;
    const std::string script =
        "dialog Ok\n"
        "until scene == 1 within 10\n"
        "until exists Loading-Screen == false within 3.6\n"
        "expect level == 10\n"
        "expect exists Levels10 == true\n"
        "click \"Main Menu/PlayBtn\"\n"
        "until popups contains \"Game Objective\" within 10\n";
    const auto run =
        support::Subprocess::Run({HH_HOLLOWHOUSE_BIN, "--headless", "--levels-dir", dir.path(),
                                  "--level", "10", "--data-dir", data.path(), "--script", "-"},
                                 script);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("The eleventh house."), std::string::npos);
    // Won like any other, and paid as the last house of the coins' table is.
    support::TempDir botData;
    const auto bot = support::Subprocess::Run({HH_HOLLOWHOUSE_BIN, "--headless", "--autoplay",
                                               "--levels-dir", dir.path(), "--level", "10",
                                               "--seed", "1", "--data-dir", botData.path()});
    EXPECT_EQ(bot.exitCode, 0) << bot.err;
    EXPECT_NE(bot.err.find("autoplay: house 11 (--level 10): won after"), std::string::npos)
        << bot.err;

    // Past the last house is refused with the count, and a gap is a missing house.
    const auto past = support::Subprocess::Run(
        {HH_HOLLOWHOUSE_BIN, "--headless", "--levels-dir", dir.path(), "--level", "11"});
    EXPECT_EQ(past.exitCode, 2);
    EXPECT_NE(past.err.find("holds 11 houses (--level 0 to 10"), std::string::npos) << past.err;
    fs::remove(dir / "level05.txt");
    report = Validate(dir.path(), problems);
    EXPECT_EQ(problems, 1) << report;
    EXPECT_NE(report.find(dir / "level05.txt" + ": missing"), std::string::npos) << report;
}

// A ghost girl who walks straight to her last waypoint, beside the gate, stays there for good
// and notices nothing: the plan is sound, but the bot can never get past her to the exit. The
// validator warns of it, and the bot ends its run early saying so.
TEST(LevelFiles, WhatKeepsTheBotFromWinningIsSaid) {
    support::TempDir dir;
    CopyHouses(dir.path());
    std::string house = Read(dir / "testhouse.txt");
    Replace(house, "ghost.standWatch: false", "ghost.standWatch: false\nghost.patrolOnce: true");
    Replace(house, "ghost.attackRange: 12", "ghost.attackRange: 0");
    Replace(house, "ghost.listenRange: 12", "ghost.listenRange: 0");
    Replace(house, "ghost.firstWaypoint: 1", "ghost.firstWaypoint: 6");
    // Waypoint r (her last) moves from the hall to the yard just inside the gate.
    Replace(house, ".n.*...r..#", ".n.*......#");
    Replace(house, "###########G############\n#,,,,,,,,,,,",
            "###########G############\n#,,,,,,,,,,r");
    std::ofstream(dir / "level01.txt") << house;

    int problems = 0;
    const std::string report = Validate(dir.path(), problems);
    EXPECT_EQ(problems, 0) << report;
    EXPECT_NE(report.find("warning: the autoplay bot cannot reach 'X' (exit): the ghost girl "
                          "stands for good at line"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("(ghost.patrolOnce: she stays at her last waypoint)"), std::string::npos)
        << report;
    EXPECT_NE(report.find(dir / "level01.txt: ok"), std::string::npos) << report;

    support::TempDir data;
    const auto run = support::Subprocess::Run({HH_HOLLOWHOUSE_BIN, "--headless", "--autoplay",
                                               "--levels-dir", dir.path(), "--level", "0", "--seed",
                                               "1", "--data-dir", data.path()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("autoplay: house 1 (--level 0): blocked after"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("heading to the exit (GameComplete); no safe way there"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("stands for good at plan column 12, row 4 (ghost.patrolOnce"),
              std::string::npos)
        << run.err;
}

// The bot's verdict, printed whether or not the events are kept: a win; a ghost girl who hunts
// him from the start, fast and with a long reach, catching him somewhere on the plan; a house
// whose file cannot be played.
TEST(LevelFiles, TheBotSaysHowItsRunEnded) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> edits;  // on the test house
        int exitCode;
        std::vector<std::string> said;
    };
    const std::vector<Case> cases{
        {"won", {}, 0, {"autoplay: house 1 (--level 0): won after ", "struck 0 times"}},
        {"caught",
         {{"ghost.huntPlayer: false", "ghost.huntPlayer: true"},
          {"ghost.walkSpeed: 1.0", "ghost.walkSpeed: 4"},
          {"ghost.runSpeed: 3.2", "ghost.runSpeed: 9"},
          {"ghost.shootRange: 1.6", "ghost.shootRange: 3"},
          {"ghost.shootAngle: 25", "ghost.shootAngle: 90"}},
         1,
         {"autoplay: house 1 (--level 0): caught by the ghost girl (GrudgeGirl) at plan column ",
          ", going for "}},
        // A plan the validator refuses: no level is made, and the bot says so at once.
        {"no house",
         {{"plan:", "wallHeight: -2.8\nplan:"}},
         1,
         {"autoplay: house 1 (--level 0): no house to play: level01.txt could not be made"}},
    };
    for (const Case& c : cases) {
        support::TempDir dir;
        CopyHouses(dir.path());
        std::string house = Read(dir / "testhouse.txt");
        for (const auto& [from, to] : c.edits) Replace(house, from, to);
        std::ofstream(dir / "level01.txt") << house;
        support::TempDir data;
        const auto run = support::Subprocess::Run({HH_HOLLOWHOUSE_BIN, "--headless", "--autoplay",
                                                   "--levels-dir", dir.path(), "--level", "0",
                                                   "--seed", "1", "--data-dir", data.path()});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        for (const std::string& words : c.said)
            EXPECT_NE(run.err.find(words), std::string::npos) << c.name << ": " << run.err;
    }
}

}  // namespace
}  // namespace content
