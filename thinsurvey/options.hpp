#pragma once
// The command line: thinsurvey INPUT -o OUTPUT.cmd [options].
#include <string>
#include <vector>

#include "render/canvas.hpp"
#include "toolkit/command_line.hpp"

namespace thinsurvey {

inline constexpr const char* version_text = "thinsurvey 1.0";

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
    bool help = false;
    bool version = false;
};

Options parse_options(const std::vector<std::string>& args);
std::string help_text();

}  // namespace thinsurvey
