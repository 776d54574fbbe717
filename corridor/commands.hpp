#pragma once
// corridor's command line and its two jobs: the design surface and the ground profile.
#include <optional>
#include <string>
#include <vector>

namespace corridor {

struct Options {
    std::string alignment;
    std::optional<std::string> grade, template_file, output, profile, csv, chart;
    std::optional<double> interval;
    double snap = 1.5;  // TERRAIN's own snap distance unless told otherwise
    bool help = false, version = false;
};

// Reads the arguments; an InputError for a usage fault.
Options parse_arguments(const std::vector<std::string>& args);

extern const char* const usage_text;
extern const char* const version_text;

// The design surface as a TERRAIN command file; the grade and section report on standard output.
void design_command(const Options& options);
// The ground profile along the centreline, as CSV.
void profile_command(const Options& options);

// Runs the whole tool: returns the exit status (0 done, 1 a fault in the inputs or the output,
// 2 a usage fault).
int run(const std::vector<std::string>& args);

}  // namespace corridor
