#pragma once
// corridor's command line and its two jobs: the design surface and the ground profile.
#include <optional>
#include <string>
#include <vector>

#include "toolkit/command_line.hpp"

namespace corridor {

struct Options {
    std::string alignment;
    std::optional<std::string> grade, template_file, output, profile, csv, chart;
    std::optional<double> interval;
    double snap = 1.5;  // TERRAIN's own snap distance unless told otherwise
};

// Reads the arguments (--help and --version are the toolkit's); a toolkit::UsageError for a
// usage fault.
Options parse_arguments(const std::vector<std::string>& args);

extern const toolkit::ToolInfo INFO;

// The design surface as a TERRAIN command file; the grade and section report on standard output.
void design_command(const Options& options);
// The ground profile along the centreline, as CSV and as a picture.
void profile_command(const Options& options);

// The whole tool, as toolkit::run_tool runs it (exit status 0 done, 1 a fault in an input or
// the output, 2 a usage fault).
void run(const std::vector<std::string>& args);

}  // namespace corridor
