#pragma once
// The quantities tool: its command line and the order of the work.
#include <string>
#include <vector>

#include "toolkit/command_line.hpp"

namespace quantities {

extern const toolkit::ToolInfo INFO;

void run(const std::vector<std::string>& arguments);

// A station as typed: 1234.56, or hundreds "+" remainder, 12+34.56. A UsageError naming the
// option otherwise.
double station_argument(const std::string& option, const std::string& text);

}  // namespace quantities
