#pragma once
// A whole thinsurvey run for the targets of its readers: it ends with status 0 and command files
// TERRAIN reads without a fault, or with status 1 or 2, a message and no command file.
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "thinsurvey/program.hpp"

namespace fuzz {

inline void thin(const std::vector<std::string>& arguments) {
    // The program's own top level, its streams caught.
    const ToolRun r = tool([](int argc, char** argv) {
        return toolkit::run_tool(thinsurvey::INFO, argc, argv, thinsurvey::run_thinsurvey);
    }, arguments);
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("OUT", 0) == 0 && entry.path().extension() == ".cmd") written.push_back(name);
    }
    if (r.status != 0) {
        if ((r.status != 1 && r.status != 2) || r.err.empty()) fail("thinsurvey ended with status " + std::to_string(r.status), r.err);
        if (!written.empty()) fail("thinsurvey refused its input but wrote " + written.front(), r.err);
        return;
    }
    if (written.empty()) fail("thinsurvey wrote no command file", r.out);
    for (const std::string& name : written) {
        const std::string problem = command_file_problem(name);
        if (!problem.empty()) fail("thinsurvey wrote a command file TERRAIN does not read", problem);
        std::filesystem::remove(name);
    }
}

}  // namespace fuzz
