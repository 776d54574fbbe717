#pragma once
// The command line: thinsurvey INPUT -o OUTPUT.cmd [options]; --help and --version are
// answered by toolkit::run_tool.
#include <string>
#include <vector>

#include "render/canvas.hpp"
#include "toolkit/command_line.hpp"

namespace thinsurvey {

// The maker named in the command files, the tile list and the summary.
inline const std::string version_text = std::string("thinsurvey ") + toolkit::SUITE_VERSION;

using toolkit::UsageError;

struct Options {
    std::string input;
    std::string output;
    std::string lines;       // --lines FILE
    std::string report;      // --report FILE; empty: no picture
    render::Format report_format = render::Format::svg;  // by the report's extension
    double tolerance = 0;    // --tolerance T; 0 when not given
    int max_points = 0;      // --max-points N; 0 when not given
    double tile = 0;         // --tile SIZE; 0: one model
    double overlap = -1;     // --overlap W; -1: a twentieth of the tile size
    int jobs = 0;            // --jobs N; 0: one per core
};

Options parse_options(const std::vector<std::string>& args);
// --help after its usage line: what the tool does and its options, then the notes.
std::string help_text();
extern const char* const help_notes;

}  // namespace thinsurvey
