/*
 * Runs script text through the automation parser with non-fatal EXPECT checks, so one bad case is
 * reported and the rest still run.
 */
#include "support/GrammarCases.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/AutomationScript.h"

namespace support {

void ExpectEveryLineParses(std::initializer_list<const char*> lines) {
    for (const char* line : lines) {
        std::vector<engine::AutomationLine> parsed;
        std::string error;
        EXPECT_TRUE(engine::ParseAutomationScript(line, parsed, error)) << line << ": " << error;
    }
}

void ExpectEveryScriptRefused(std::initializer_list<RefusedScript> cases) {
    for (const RefusedScript& c : cases) {
        // The checks below do not print the script themselves; the trace adds it to their
        // failures.
        SCOPED_TRACE(c.script);
        std::vector<engine::AutomationLine> parsed;
        std::string error;
        EXPECT_FALSE(engine::ParseAutomationScript(c.script, parsed, error));
        EXPECT_THAT(error, ::testing::HasSubstr("line " + std::to_string(c.line) + ":"));
        EXPECT_THAT(error, ::testing::HasSubstr(c.why));
    }
}

}  // namespace support
