#pragma once
// What the tests of the new command-line tools share beside testing_support::run_tool: the
// files of a directory, and runs that must fail leaving it as it was (header only).
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace tool_runner {

using ToolRun = testing_support::ToolResult;

// The names of the files in a directory.
inline std::set<std::string> files_in(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// A run that must fail: its arguments, its exit status and how standard error begins.
struct Fault {
    std::vector<std::string> arguments;
    int status;
    std::string message;
};
// Runs `program` in `dir` for each fault: the status, the start of standard error, nothing on
// standard output, and no file made or removed in `dir`.
inline void expect_faults(const std::string& program, const std::vector<Fault>& faults,
                          const std::filesystem::path& dir) {
    const std::set<std::string> before = files_in(dir);
    for (const Fault& f : faults) {
        const ToolRun r = testing_support::run_tool(program, dir, f.arguments);
        EXPECT_EQ(r.status, f.status) << f.message;
        EXPECT_EQ(r.err.rfind(f.message, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(files_in(dir), before) << f.message;
    }
}

}  // namespace tool_runner
