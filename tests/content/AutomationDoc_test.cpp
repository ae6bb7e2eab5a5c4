// docs/automation.md stays whole: every command and query a layer registers, every word of the
// script's own and every option the program takes is written there.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/automation/Automation.h"
#include "support/Subprocess.h"

namespace content {
namespace {

std::string Document() {
    std::ifstream in(std::string(HH_SOURCE_DIR) + "/docs/automation.md");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// `word` as the document writes a name: in backticks, alone or followed by its arguments.
bool Written(const std::string& doc, const std::string& word) {
    return doc.find("`" + word + "`") != std::string::npos ||
           doc.find("`" + word + " ") != std::string::npos;
}

TEST(AutomationDoc, EveryCommandAndQueryIsWritten) {
    RegisterAutomation();
    const std::string doc = Document();
    ASSERT_FALSE(doc.empty()) << "docs/automation.md cannot be read";
    std::vector<std::string> commands = engine::Automation::CommandNames();
    // The runner's own words.
    for (const char* own : {"wait", "frames", "until", "expect", "print", "hold", "restart", "quit",
                            "step", "launch"})
        commands.push_back(own);
    for (const std::string& c : commands)
        EXPECT_TRUE(Written(doc, c)) << "command '" << c << "' is not in docs/automation.md";
    for (const std::string& q : engine::Automation::QueryNames())
        EXPECT_TRUE(Written(doc, q)) << "query '" << q << "' is not in docs/automation.md";
}

TEST(AutomationDoc, EveryOptionIsWritten) {
    const auto help = support::Subprocess::Run({HH_HOLLOWHOUSE_BIN, "--help"});
    ASSERT_EQ(help.exitCode, 0);
    const std::string doc = Document();
    const std::regex option(R"(^  (--[a-z-]+))");
    std::istringstream lines(help.out);
    int seen = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, option)) continue;
        ++seen;
        EXPECT_TRUE(Written(doc, m[1].str()))
            << "option '" << m[1] << "' is not in docs/automation.md";
    }
    EXPECT_GT(seen, 0) << help.out;
}

}  // namespace
}  // namespace content
