#pragma once
// Runs one of the new command-line tools (or a client such as rsvg-convert) in a directory
// with arguments, and keeps what it wrote on standard output and standard error (header only).
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace tool_runner {

using ToolRun = testing_support::ToolResult;

// `program` is a tool of the build (plotconv) or a path or a name found on PATH.
inline ToolRun run(const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& dir) {
    return testing_support::run_tool(program, dir, arguments);
}

// The names of the files in a directory.
inline std::set<std::string> files_in(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

}  // namespace tool_runner
