#pragma once

#include <string>
#include <vector>

namespace support {

// Runs a program to its end, with `input` on its standard input, and collects its exit code
// and output. For tests of the real `hollowhouse` binary (HH_HOLLOWHOUSE_BIN):
//
//   auto r = support::Subprocess::Run({HH_HOLLOWHOUSE_BIN, "--help"});
//   EXPECT_EQ(r.exitCode, 0);
class Subprocess {
  public:
    struct Result {
        int exitCode = -1;  // 128 + N when killed by signal N
        std::string out;    // standard output
        std::string err;    // standard error
    };
    static Result Run(const std::vector<std::string>& argv, const std::string& input = {});
};

}  // namespace support
