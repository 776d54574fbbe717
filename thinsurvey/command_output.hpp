#pragma once
// The terrain command file the tool writes: comment cards saying what it is, the model centre,
// the kept points, the user's break lines and boundary, BUILD_MODEL.
#include <string>
#include <vector>

#include "thinsurvey/data_limits.hpp"
#include "thinsurvey/survey_input.hpp"

namespace thinsurvey {

// Positions are written to thousandths of a unit; the tool works on that grid.
inline constexpr double quanta_per_unit = 1000.0;

// The elevation as the command file holds it (POINTS cards write elevations to hundredths).
double written_elevation(double z);

struct CommandFile {
    std::vector<std::string> comments;  // without the leading "! "
    bool has_centre = false;
    SurveyPoint centre;
    std::vector<SurveyPoint> points;
    std::vector<std::string> line_cards;  // passed through as they are
};

std::string command_file_text(const CommandFile& file);

// The cards of break lines written afresh (for lines cut at a tile's edge).
std::vector<std::string> break_line_cards(const std::vector<BreakLine>& lines);

}  // namespace thinsurvey
