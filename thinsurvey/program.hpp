#pragma once
// The whole run of thinsurvey: the command line, reading, thinning (one model or tiles in
// parallel), the command files and the summary.
#include <string>
#include <vector>

#include "toolkit/command_line.hpp"

namespace thinsurvey {

extern const toolkit::ToolInfo INFO;

// The run under toolkit::run_tool: the summary on standard output; a bad input is a ToolError
// (nothing written), a wrong command line a UsageError.
void run_thinsurvey(const std::vector<std::string>& args);

}  // namespace thinsurvey
