/*
 * Checks level files from text to verdict: ParseLevelPlan turns the text into a LevelPlan or a
 * list of issues, and ValidateLevelPlan then judges whether a parsed plan can be played through.
 * The parser tests feed it small texts and check the line and reason of what it reports. The
 * validator tests start from one good plan, spoil it with ReplaceRow, run both stages through
 * Check and search the issues with Mentions. The remaining tests load the shipped files from
 * kDataDir and compare their settings, so they depend on the data directory as well as on the
 * code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "content/levels/LevelPlan.h"
#include "content/levels/LevelValidator.h"

namespace content {
namespace {

// Ends in a slash because the tests below append bare file names to it. HH_SOURCE_DIR has to be
// defined by the build.
const std::string kDataDir = std::string(HH_SOURCE_DIR) + "/content/data/levels/";

// The smallest house that passes: spawn room with the pictures, a bedroom behind B with the
// kid and the lock pick, and the exit beyond the gate in the fence.
const char* kGoodPlan = R"(title: Tiny
ContainsCutScene: false
plan:
############
#,,,,,,,,,,#
#,,,,X,,,,,#
#,,,,,,,,,,#
#####G######
#,,,,,,,,,,#
#,######D#,#
#,#abcdef#,#
#,#S1234m#,#
#,#56KP.g#,#
#,###B####,#
#,#.kL...#,#
#,########,#
#,,,,,,,,,,#
############
)";

// Takes the text by value, so the caller's plan stays whole. The first match alone is replaced,
// which matters for rows that occur several times, such as the open yard rows. If the row is
// absent the expectation fails without stopping, and the replace at npos then throws
// std::out_of_range, so a case whose row no longer matches kGoodPlan cannot pass unnoticed.
std::string ReplaceRow(std::string text, const std::string& from, const std::string& to) {
    const auto pos = text.find(from);
    EXPECT_NE(pos, std::string::npos) << from;
    return text.replace(pos, from.size(), to);
}

// Runs both stages and returns whichever list applies: the parser's issues if the text does not
// parse, otherwise the validator's. A case may therefore expect a message from either stage, and
// the validator never sees a half-read plan.
std::vector<LevelIssue> Check(const std::string& text) {
    LevelPlan plan;
    std::vector<LevelIssue> issues;
    if (!ParseLevelPlan(text, "test.txt", plan, issues)) return issues;
    return ValidateLevelPlan(plan);
}

// Searches the full printed form of each issue, so the words may also match the file name or line
// in it. An empty list gives false.
bool Mentions(const std::vector<LevelIssue>& issues, const std::string& words) {
    for (const auto& i : issues)
        if (i.ToString().find(words) != std::string::npos) return true;
    return false;
}

// Joins the issues one to a line for failure messages, so a failed expectation shows what was
// really reported.
std::string Dump(const std::vector<LevelIssue>& issues) {
    std::string s;
    for (const auto& i : issues) s += i.ToString() + "\n";
    return s;
}

TEST(LevelPlan, ParsesSettingsAndPlan) {
    LevelPlan plan;
    std::vector<LevelIssue> issues;
    const std::string text = std::string(
                                 "title: Tiny\n"
                                 "SecondaryObjectives: one | two |three\n"
                                 "CutSceneDelays: 1 2 3 4 5 6 7 8 9\n"
                                 "ghost.huntPlayer: true\n"
                                 "ghost.runSpeed: 4.5\n"
                                 "lights.flicker: sqr 1 0.5 2\n") +
                             "plan:\n#.#\n#S\n";
    ASSERT_TRUE(ParseLevelPlan(text, "t.txt", plan, issues)) << Dump(issues);
    EXPECT_EQ(plan.settings.title, "Tiny");
    // The text has uneven blanks around the bars, so this also checks that each objective is
    // trimmed.
    EXPECT_EQ(plan.settings.SecondaryObjectives, (std::vector<std::string>{"one", "two", "three"}));
    // Index 8 is the last of the nine delays, so all nine places have to be filled in order for it
    // to read 9.
    EXPECT_FLOAT_EQ(plan.settings.CutSceneDelays[8], 9);
    EXPECT_TRUE(plan.settings.ghost.huntPlayer);
    EXPECT_FLOAT_EQ(plan.settings.ghost.runSpeed, 4.5f);
    EXPECT_EQ(plan.settings.lights.flickerWave, "sqr");
    // The width is that of the widest row, "#.#", not of the last one.
    EXPECT_EQ(plan.width, 3);
    EXPECT_EQ(plan.rows[1], "#S ");    // short rows are padded with nothing
    EXPECT_EQ(plan.firstPlanLine, 8);  // the line after "plan:"
    // Row 1 counts from zero, so its line is firstPlanLine + 1 = 9.
    EXPECT_EQ(plan.LineOf({1, 1}), 9);
}

TEST(LevelPlan, MalformedFilesNameTheLineAndReason) {
    struct Case {
        const char* text;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"title: x\nwat: 3\nplan:\n#\n", 2, "unknown setting 'wat'"},
        {"title: x\ntitle: y\nplan:\n#\n", 2, "given twice"},
        {"ghost.runSpeed: fast\nplan:\n#\n", 1, "expected a number"},
        {"ContainsCutScene: maybe\nplan:\n#\n", 1, "expected true or false"},
        {"CutSceneDelays: 1 2 3\nplan:\n#\n", 1, "nine delays"},
        {"lights.flicker: wobble 1 1 1\nplan:\n#\n", 1, "WAVE"},
        {"just words\nplan:\n#\n", 1, "expected 'key: value'"},
        {"plan:\n#.#\n#?#\n", 3, "unknown symbol '?' in column 2"},
        {"title: no plan\n", 1, "no floor plan"},
    };
    for (const Case& c : cases) {
        LevelPlan plan;
        std::vector<LevelIssue> issues;
        EXPECT_FALSE(ParseLevelPlan(c.text, "bad.txt", plan, issues)) << c.text;
        // Stops here on an empty list, because the checks below index the first issue.
        ASSERT_FALSE(issues.empty()) << c.text;
        EXPECT_EQ(issues[0].line, c.line) << c.text;
        EXPECT_NE(issues[0].ToString().find(c.reason), std::string::npos) << issues[0].ToString();
        // rfind with start position 0 can match at the very beginning alone, so this demands that
        // the message opens with the file name.
        EXPECT_EQ(issues[0].ToString().rfind("bad.txt", 0), 0u);
    }
}

// Every number of the header has a range; a value outside it, not finite, not decimal or not
// whole where a whole number is asked for is refused with the line and the reason, and never
// reaches the level.
TEST(LevelPlan, NumbersOutOfTheirRangesAreRefused) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // Several values are chosen to slip past a careless conversion. 4294967297 is 2^32 + 1 and
    // would become 1 if cut to 32 bits before the range check; 1e40 is a fine double but too large
    // for a float; 0x10 and "12 degrees" begin with digits that a lenient reader would accept.
    const Case cases[] = {
        {"wallHeight: -2.8", "'-2.8' is out of range: expected metres from 2.4 to 6"},
        {"ghost.runSpeed: nan", "'nan' is not a finite number"},
        {"ghost.walkSpeed: inf", "'inf' is not a finite number"},
        {"ghost.attackRange: 1e40", "out of range"},
        {"ghost.listenRange: 0x10", "expected a number"},
        {"ghost.shootAngle: 12 degrees", "expected a number"},
        {"ghost.randomSpawnChance: 1.5", "expected a chance from 0 to 1"},
        {"ghost.firstWaypoint: 4294967297", "'4294967297' is out of range"},
        {"ghost.firstWaypoint: 2.5", "expected a whole number"},
        {"lights.flickerEvery: -1", "out of range"},
        {"lights.color: 1 0.8 nan", "not a finite number"},
        {"lights.range: 0", "out of range: expected metres from 0.5 to 30"},
        {"lights.flicker: sin 0.8 0.2 500", "FREQUENCY, Hz from 0 to 20"},
        {"CutSceneDelays: 1 1 1 1 1 1 1 1 -1", "delay 8: '-1' is out of range"},
        {"palette.wall: 0.5 0.5 2", "out of range: expected a shade from 0 to 1"},
        {"lights.fill: 0.9 0.9 0.9", "out of range"},
        {"house.wallpaper: chintz", "no wallpaper is called 'chintz'"},
        {"house.furniture: ikea", "no furniture set is called 'ikea'"},
        {"ambience: disco", "no sound is called 'disco'"},
    };
    for (const Case& c : cases) {
        LevelPlan plan;
        std::vector<LevelIssue> issues;
        const std::string text = std::string("title: x\n") + c.line + "\nplan:\n#\n";
        EXPECT_FALSE(ParseLevelPlan(text, "bad.txt", plan, issues)) << c.line;
        // Exactly one issue is wanted: a refused value must not set off further complaints about
        // the same line or the plan.
        ASSERT_EQ(issues.size(), 1u) << c.line << "\n" << Dump(issues);
        EXPECT_EQ(issues[0].line, 2) << c.line;
        EXPECT_NE(issues[0].reason.find(c.reason), std::string::npos) << issues[0].ToString();
    }
    // What the good values read as.
    LevelPlan plan;
    std::vector<LevelIssue> issues;
    // One value of each kind that the cases above refuse, now within its range, to show that the
    // checks do not turn away ordinary settings.
    ASSERT_TRUE(
        ParseLevelPlan("wallHeight: 3.2\nghost.firstWaypoint: 10\nlights.fill: 0.1 0.1 "
                       "0.12\nhouse.floor: oak\nambience: ambience_rain\nplan:\n#\n",
                       "good.txt", plan, issues))
        << Dump(issues);
    EXPECT_FLOAT_EQ(plan.settings.wallHeight, 3.2f);
    EXPECT_EQ(plan.settings.ghost.firstWaypoint, 10);
    EXPECT_FLOAT_EQ(plan.settings.lights.fill[2], 0.12f);
    EXPECT_EQ(plan.settings.floor, "oak");
    EXPECT_EQ(plan.settings.ambience, "ambience_rain");
}

// A plan far larger than a house, or full of rubbish, is refused quickly with a bounded report.
TEST(LevelPlan, HugePlansAndFloodsOfProblemsAreCapped) {
    LevelPlan plan;
    std::vector<LevelIssue> issues;
    // The second row has ten million unknown symbols. The width has to be checked before the
    // symbols are, or each '?' would add a problem of its own.
    const std::string wide = "plan:\n#.#\n" + std::string(10'000'000, '?') + "\n";
    EXPECT_FALSE(ParseLevelPlan(wide, "wide.txt", plan, issues));
    ASSERT_EQ(issues.size(), 1u) << Dump(issues);
    EXPECT_EQ(issues[0].line, 3);
    EXPECT_NE(issues[0].reason.find("at most 200 columns wide"), std::string::npos);
    // The good first row "#.#" is not kept either: a plan refused for its width leaves no rows
    // behind.
    EXPECT_TRUE(plan.rows.empty());

    // The list is reused, so it is emptied first; otherwise a message left from the case before
    // could satisfy the check below.
    issues.clear();
    std::string tall = "plan:\n";
    for (int i = 0; i < 300; ++i) tall += "#\n";
    EXPECT_FALSE(ParseLevelPlan(tall, "tall.txt", plan, issues));
    EXPECT_TRUE(Mentions(issues, "more than 200 rows")) << Dump(issues);

    issues.clear();
    std::string rubbish = "plan:\n";
    // 200 rows of 200 columns sit exactly on both limits, so the size is accepted and the problems
    // are the 40,000 unknown symbols.
    for (int i = 0; i < 200; ++i) rubbish += std::string(200, '?') + "\n";
    EXPECT_FALSE(ParseLevelPlan(rubbish, "rubbish.txt", plan, issues));
    // The report holds the first kMaxIssuesPerFile problems plus one closing entry that counts the
    // rest, which is 40,000 less the cap.
    ASSERT_EQ(issues.size(), kMaxIssuesPerFile + 1);
    EXPECT_EQ(issues.back().reason,
              "and " + std::to_string(200 * 200 - kMaxIssuesPerFile) + " more problems");

    // A long bad value is quoted cut short.
    issues.clear();
    EXPECT_FALSE(ParseLevelPlan("ghost.runSpeed: " + std::string(100000, '9') + "x\nplan:\n#\n",
                                "long.txt", plan, issues));
    ASSERT_EQ(issues.size(), 1u);
    // The value is 100,001 characters long, so the whole message can stay under 200 only if the
    // quote is shortened.
    EXPECT_LT(issues[0].ToString().size(), 200u);
}

// The control for the rejection cases below: they show something only as long as the plan they
// spoil has no issues of its own.
TEST(LevelValidator, AcceptsAPlayablePlan) {
    const auto issues = Check(kGoodPlan);
    EXPECT_TRUE(issues.empty()) << Dump(issues);
}

TEST(LevelValidator, RejectsPlansThatCannotBePlayedThrough) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const std::string good = kGoodPlan;
    // Most replacements keep the row's length, so that the walls of the rows above and below still
    // line up. Moving a symbol takes two edits, one to clear its old place and one to set the new:
    // picture 1 leaves "S1234m" and reappears beside the kid, behind door B. Adding it without
    // clearing it would test duplicates instead. In the waypoint case 'm' is the first point and
    // 'o' the third, so the absent 'n' makes the gap.
    const Case cases[] = {
        {"missing key", ReplaceRow(good, "#56KP.g#", "#56.P.g#"), "no 'K'"},
        {"two spawns", ReplaceRow(good, "#.kL...#", "#SkL...#"),
         "'S' (player spawn) appears more than once"},
        {"kid reachable without the key", ReplaceRow(good, "#,###B####,#", "#,###.####,#"),
         "'k' (the trapped kid) can be reached from the spawn without the room key"},
        {"exit reachable without the gate", ReplaceRow(good, "#####G######", "#####.######"),
         "'X' (exit) can be reached from the spawn without the lock pick"},
        {"picture behind the bedroom door",
         ReplaceRow(ReplaceRow(good, "#,#S1234m#,#", "#,#S.234m#,#"), "#.kL...#", "#1kL...#"),
         "'1' (picture 1) cannot be reached"},
        {"spot away from the wall",
         ReplaceRow(ReplaceRow(good, "#abcdef#", "#.bcdef#"), "#,,,,X,,,,,#", "#,a,,X,,,,,#"),
         "does not stand against a wall"},
        {"house open to nothing", ReplaceRow(good, "#,,,,,,,,,,#\n", "#,,,,,,,,,, \n"),
         "opens onto nothing"},
        {"door without walls", ReplaceRow(good, "#,###B####,#", "#,##.B.###,#"),
         "needs walls on two opposite sides"},
        {"waypoint gap", ReplaceRow(good, "#56KP.g#", "#56KPog#"), "comes after a missing one"},
        {"route behind a locked door",
         ReplaceRow(ReplaceRow(good, "#,#S1234m#,#", "#,#S1234.#,#"), "#.kL...#", "#.kL..m#"),
         "'m' (waypoint 1) cannot be reached from the spawn while the bedroom doors and the gate "
         "are shut"},
        {"ghost locked in the bedroom",
         ReplaceRow(ReplaceRow(good, "#56KP.g#", "#56KP..#"), "#.kL...#", "#.kL..g#"),
         "she would be locked away"},
    };
    for (const Case& c : cases) {
        const auto issues = Check(c.text);
        // The expected reason has to be among the issues, not alone: one spoiled row may well
        // break several rules at once.
        EXPECT_TRUE(Mentions(issues, c.reason)) << c.what << "\n" << Dump(issues);
    }
}

TEST(LevelValidator, FirstWaypointMustNameOne) {
    // The good plan has the single waypoint 'm', so 3 points past the end of its route. The parser
    // cannot object, since 3 is within the setting's range; the mismatch shows once the setting is
    // compared with the plan. The new line goes in before "plan:", where settings are read.
    const std::string text = ReplaceRow(kGoodPlan, "ContainsCutScene: false",
                                        "ContainsCutScene: false\nghost.firstWaypoint: 3");
    EXPECT_TRUE(Mentions(Check(text), "ghost.firstWaypoint is 3 but the route has only 1"));
}

TEST(LevelValidator, EveryShippedPlanIsPlayable) {
    // Counts the plans examined. Without the check at the end, a directory holding no .txt file
    // would let the test pass having looked at nothing.
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kDataDir)) {
        if (entry.path().extension() != ".txt") continue;
        LevelPlan plan;
        std::vector<LevelIssue> issues;
        ASSERT_TRUE(LoadLevelPlan(entry.path().string(), plan, issues)) << Dump(issues);
        issues = ValidateLevelPlan(plan);
        EXPECT_TRUE(issues.empty()) << Dump(issues);
        // An empty route gets its own check here, so that a house where she has nowhere to walk
        // fails with a message that says so.
        EXPECT_FALSE(plan.Route().empty()) << entry.path() << " gives the ghost girl no route";
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// No two houses share palette, wallpaper, floor and sound all at once; each has its own sound.
TEST(LevelPlan, NoTwoHousesLookAndSoundAlike) {
    std::vector<LevelSettings> houses;
    for (int house = 1; house <= 10; ++house) {
        char name[32];
        // Two digits with a leading zero: level01.txt to level10.txt. A missing file fails the
        // load and ends the test.
        std::snprintf(name, sizeof name, "level%02d.txt", house);
        LevelPlan plan;
        std::vector<LevelIssue> issues;
        ASSERT_TRUE(LoadLevelPlan(kDataDir + name, plan, issues)) << Dump(issues);
        houses.push_back(plan.settings);
    }
    std::set<std::string> sounds;
    for (size_t a = 0; a < houses.size(); ++a) {
        sounds.insert(houses[a].ambience);
        // Starting at a + 1 compares each pair once and never a house with itself: 45 pairs for
        // ten houses.
        for (size_t b = a + 1; b < houses.size(); ++b) {
            const LevelSettings& x = houses[a];
            const LevelSettings& y = houses[b];
            // Houses may share some of the four traits; only a match in all of them fails here,
            // and the message names the pair.
            EXPECT_FALSE(x.palette == y.palette && x.wallpaper == y.wallpaper &&
                         x.floor == y.floor && x.ambience == y.ambience)
                << "houses " << a + 1 << " and " << b + 1 << " look and sound the same";
        }
    }
    // A set drops repeats, so its size equals the number of houses only if no two ambiences are
    // the same.
    EXPECT_EQ(sounds.size(), houses.size()) << "every house has a sound of its own";
}

// A ghost girl who guards her post never finds a player who keeps out of her room, which made
// two middle houses the easiest of all: in every shipped house she goes looking. (How hard
// each house is, is measured by tools/bot_table.sh; the README has the table.)
TEST(LevelPlan, InEveryHouseTheGhostGirlGoesLooking) {
    for (int house = 1; house <= 10; ++house) {
        char name[32];
        std::snprintf(name, sizeof name, "level%02d.txt", house);
        LevelPlan plan;
        std::vector<LevelIssue> issues;
        ASSERT_TRUE(LoadLevelPlan(kDataDir + name, plan, issues)) << Dump(issues);
        EXPECT_FALSE(plan.settings.ghost.standWatch) << name << ": she only guards her post";
        // Hunting the player is enough by itself. Without it she needs at least two waypoints,
        // because with a single one there is nowhere to go from it.
        EXPECT_TRUE(plan.settings.ghost.huntPlayer || plan.Route().size() >= 2)
            << name << ": she has no round to walk";
    }
}

}  // namespace
}  // namespace content
