#pragma once
// A corridor run for the targets of its readers: the design surface ends with status 0 and a
// command file TERRAIN reads without a fault, or with status 1 or 2, a message and no file.
#include "fuzz/fuzz_support.hpp"

namespace fuzz {

inline void corridor_design(const std::string& alignment, const std::string& grade, const std::string& section) {
    const ToolRun r = tool(corridor_main, {alignment, "--grade", grade, "--template", section, "-o", "OUT.CMD"});
    if (r.status != 0) {
        if ((r.status != 1 && r.status != 2) || r.err.empty()) fail("corridor ended with status " + std::to_string(r.status), r.err);
        if (exists("OUT.CMD")) fail("corridor refused its input but wrote the command file", r.err);
        return;
    }
    const std::string problem = command_file_problem("OUT.CMD");
    if (!problem.empty()) fail("corridor wrote a command file TERRAIN does not read", problem);
}

}  // namespace fuzz
