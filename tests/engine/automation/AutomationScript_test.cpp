// The script grammar: the script's own words and every command and query of the engine parse,
// malformed lines are refused with their line number, arguments are split and unquoted as
// written. The kit's, the services' and the game's commands are checked beside their layers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/automation/Automation.h"
#include "engine/automation/AutomationScript.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The engine's commands and queries, registered with their grammar as a program does first.
class AutomationScriptTest : public ::testing::Test {
  protected:
    // The fixture's setup runs before each test, so one process registers the same commands
    // several times, and a repeated registration has to be harmless.
    void SetUp() override { engine::Automation::RegisterEngineCommands(); }
};

TEST_F(AutomationScriptTest, EveryCommandOfTheProtocolParses) {
    // Each entry is a whole script of its own, so an entry cannot lean on the one before it. The
    // list includes lowest accepted values: a wait of 0, a time limit of 0 after within, and
    // -2147483648, the smallest 32-bit int. An empty line and a line with nothing but a comment
    // must parse too, although they hold no command.
    const char* lines[] = {
        "wait 2.5",
        "wait 0",
        "frames 60",
        "until scene == 1 within 10",
        "until exists Loading-Screen == false within 3.6",
        "until prefs UnlockedLevel >= 2 within 0",
        "click \"Main Menu/PlayBtn\"",
        "key Escape",
        "hold Escape 0.5",
        "axis \"Joystick Move Y\" -1",
        "touch down 1 200 500",
        "touch move 1 230.5 450",
        "touch up 1",
        "pad button south",
        "pad button a down",
        "pad button start up",
        "pad axis lefty -1",
        "app background",
        "app foreground",
        "app unfocus",
        "app focus",
        "slider \"Settings/SoundSlider\" 0.25",
        "toggle PostProcessingToggle",
        "dropdown QualityDropdown 2",
        "dialog Yes",
        "dialog dismiss",
        "net online",
        "net offline",
        "clock advance 86400",
        "prefs set TotalCoinsEarned int 350",
        "prefs set Debt int -2147483648",
        "prefs set SoundLevel float 0.5",
        "prefs set PostponeTime string \"63800000000\"",
        "prefs get UnlockedLevel",
        "print text CoinsEarned",
        "expect text CoinsEarned contains 350",
        "expect dialogs == [\"Rate Us\", \"Later\"]",
        "expect value \"Settings/Music Slider\" <= 1",
        "expect time >= 1.5",
        "screenshot menu.png",
        "restart",
        "quit",
        "   # a comment line",
        "",
        "wait 1   # a comment after a command",
    };
    // The result list and the error text are made anew for each line, so a message left by one
    // entry cannot show up in the report of the next.
    for (const char* line : lines) {
        std::vector<engine::AutomationLine> parsed;
        std::string error;
        // An EXPECT keeps the loop going after a failure, so one run names all the lines that are
        // refused. Only the return value is checked here; what the parser stores is checked in the
        // test on splitting and unquoting.
        EXPECT_TRUE(engine::ParseAutomationScript(line, parsed, error)) << line << ": " << error;
    }
}

TEST_F(AutomationScriptTest, MalformedLinesAreRefusedWithTheirLineNumber) {
    // The line counts from 1 within the script, and why is a fragment of the message rather than
    // its full text.
    struct Case {
        const char* script;
        int line;
        const char* why;
    };
    const Case cases[] = {
        {"wait 1\njump 3", 2, "unknown command 'jump'"},
        {"wait", 1, "takes 1 argument"},
        {"wait soon", 1, "seconds must be a number"},
        {"wait -1", 1, ">= 0"},
        {"frames 1.5", 1, "whole number"},
        {"frames -2", 1, "whole number"},
        {"\n\n# c\nclick \"Main Menu/PlayBtn", 4, "unclosed quote"},
        {"click \"a\\qb\"", 1, "bad escape"},
        {"click \"a\"b", 1, "followed by a space"},
        {"expect dialogs == [\"a\"", 1, "unclosed ["},
        {"expect", 1, "needs WHAT"},
        {"expect weather == rain", 1, "unknown WHAT 'weather'"},
        {"expect scene = 1", 1, "unknown operator '='"},
        {"expect scene ==", 1, "needs an operator and a value"},
        {"expect scene == 1 2", 1, "unexpected '2'"},
        {"expect active == true", 1, "needs an operator and a value"},
        {"print scene extra", 1, "at most one argument"},
        {"until scene == 1", 1, "within SECONDS"},
        {"until scene == 1 within", 1, "within SECONDS"},
        {"until scene == 1 within -3", 1, "within SECONDS"},
        {"until scene == 1 in 3", 1, "within SECONDS"},
        {"prefs set K bool 1", 1, "prefs type must be int, float or string"},
        {"prefs set K int many", 1, "whole number"},
        {"prefs set K int 3.7", 1, "whole number"},
        {"prefs set K int 2147483648", 1, "whole number"},
        {"prefs set K float much", 1, "value must be a number"},
        {"prefs set K int", 1, "takes 4 arguments"},
        {"prefs drop K", 1, "set or get"},
        {"net maybe", 1, "online or offline"},
        {"clock advance -5", 1, ">= 0"},
        {"clock rewind 5", 1, "advance"},
        {"hold Escape", 1, "takes 2 arguments"},
        {"touch down 0 10 10", 1, "touch ID must be a whole number from 1"},
        {"touch down 1.5 10 10", 1, "touch ID must be a whole number from 1"},
        {"touch move 1 10", 1, "takes 4 arguments"},
        {"touch up 1 10 10", 1, "takes 2 arguments"},
        {"touch tap 1", 1, "down ID X Y, move ID X Y or up ID"},
        {"touch down 1 left 10", 1, "touch X must be a number"},
        {"pad button a sideways", 1, "down, up or nothing"},
        {"pad stick lefty 1", 1, "button NAME [down|up] or axis NAME V"},
        {"pad axis lefty far", 1, "axis value must be a number"},
        {"app sleep", 1, "background, foreground, focus or unfocus"},
        {"restart now", 1, "takes 0 arguments"},
        {"quit 1", 1, "takes 0 arguments"},
        // Numbers are finite and in range for what they drive: a wait of "inf" or 1e308 would
        // run no frame at all, a clock moved by 1e300 s would overflow, an index of 1.9 would
        // pick option 1, NaN or 1e39 cannot be stored as a float.
        {"wait inf", 1, "seconds must be"},
        {"wait 1e308", 1, "at most 1e9"},
        {"wait nan", 1, "seconds must be"},
        {"wait 0x10", 1, "seconds must be"},
        {"hold Escape infinity", 1, "seconds must be"},
        {"until scene == 1 within inf", 1, "within SECONDS"},
        {"until scene == 1 within 1e10", 1, "within SECONDS"},
        {"clock advance inf", 1, "at most 3162240000"},
        {"clock advance 1e300", 1, "at most 3162240000"},
        {"dropdown D 1.9", 1, "whole number"},
        {"dropdown D 1e300", 1, "whole number"},
        {"dropdown D -1", 1, "whole number"},
        {"prefs set X float nan", 1, "a float value must be a number from"},
        {"prefs set X float 1e39", 1, "a float value must be a number from"},
        {"prefs set X float -inf", 1, "a float value must be a number from"},
        {"slider S nan", 1, "slider value must be a number"},
        {"axis \"Joystick Move Y\" inf", 1, "axis value must be a number"},
    };
    for (const Case& c : cases) {
        // Without the trace a failure would show only the message, not which script of the table
        // produced it.
        SCOPED_TRACE(c.script);
        std::vector<engine::AutomationLine> parsed;
        std::string error;
        EXPECT_FALSE(engine::ParseAutomationScript(c.script, parsed, error));
        EXPECT_THAT(error, HasSubstr("line " + std::to_string(c.line) + ":"));
        EXPECT_THAT(error, HasSubstr(c.why));
    }
}

TEST_F(AutomationScriptTest, ArgumentsAreSplitAndUnquotedAsWritten) {
    std::vector<engine::AutomationLine> parsed;
    std::string error;
    // The pieces join into one script of five lines that mixes both kinds of line ending, opens
    // with a blank line and ends without a line break. A failed parse stops the test here, because
    // the checks below index into the result.
    ASSERT_TRUE(
        engine::ParseAutomationScript("\r\n"
                                      "expect text CoinsEarned == \"total coins:\\t\\t\\t350\"\r\n"
                                      "expect dialogs == [\"Rate Us\", \"Later\"]  # titles\n"
                                      "expect prefs PostponeTime == \"0\"\n"
                                      "expect text \"Level Selection/Levels0\" == null",
                                      parsed, error))
        << error;
    // Five lines give four entries, since the blank first line adds none. This has to hold before
    // parsed[3] is read.
    ASSERT_EQ(parsed.size(), 4u);
    EXPECT_EQ(parsed[0].number, 2);
    // The command word itself is not among the arguments. The script holds a backslash and a t,
    // which become a real tab inside quotes, and the carriage return at the end of the line does
    // not stick to the last argument.
    EXPECT_THAT(parsed[0].args, ElementsAre("text", "CoinsEarned", "==", "total coins:\t\t\t350"));
    // A bracketed list stays one argument with its brackets, inner quotes and space kept, while
    // the comment after it is dropped.
    EXPECT_THAT(parsed[1].args, ElementsAre("dialogs", "==", "[\"Rate Us\", \"Later\"]"));
    EXPECT_EQ(parsed[3].number, 5);
    EXPECT_THAT(parsed[3].args, ElementsAre("text", "Level Selection/Levels0", "==", "null"));

    // A quoted VALUE is a string; a bare one is a JSON literal.
    engine::AutomationCheck quoted, bare;
    // This second step reads the split words as what to check, its argument, the operator and the
    // value; here they are prefs, PostponeTime, == and 0.
    ASSERT_TRUE(engine::ParseAutomationCheck(parsed[2], quoted, error));
    // The quotes are already gone from the value, so this flag is what still tells the string "0"
    // from the number 0.
    EXPECT_TRUE(quoted.valueQuoted);
    EXPECT_EQ(quoted.value, "0");
    ASSERT_TRUE(engine::ParseAutomationCheck(parsed[3], bare, error));
    // On this line the object path is quoted and the value null is not. The flag follows the value
    // alone, so quotes elsewhere on the line must not set it.
    EXPECT_FALSE(bare.valueQuoted);
    EXPECT_EQ(bare.arg, "Level Selection/Levels0");
}

}  // namespace
