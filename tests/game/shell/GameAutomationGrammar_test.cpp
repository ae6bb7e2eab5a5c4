// The game's queries in a script: they parse as written, with or without an argument as each
// was registered.

#include <gtest/gtest.h>

#include "content/Content.h"
#include "support/GrammarCases.h"

namespace {

TEST(GameAutomationGrammarTest, TheGamesQueriesParse) {
    content::RegisterAutomation();
    support::ExpectEveryLineParses({
        "print state",
        "expect state == MainMenu",
        "expect previous-state != Gameplay",
        "expect popups contains \"Game Objective\"",
        "expect coins > 99",
    });
}

}  // namespace
