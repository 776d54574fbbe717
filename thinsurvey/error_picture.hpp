#pragma once
// The picture of where the error is, seen from above with north up: every triangle of the kept
// points' triangulation filled with the colour of the largest vertical error of the data points
// inside it, on a scale of classes shown in a legend; the kept points, the point of the largest
// error, the break lines, the boundary and the data's extent; coordinates along the frame; a
// heading and a caption with the largest and RMS errors.
#include <optional>
#include <string>
#include <vector>

#include "render/canvas.hpp"
#include "thinsurvey/data_limits.hpp"
#include "thinsurvey/survey_input.hpp"
#include "thinsurvey/thinning_job.hpp"

namespace thinsurvey {

struct ErrorPicture {
    std::string heading;   // what was thinned
    std::string caption;   // the errors in words
    Extent data;           // the extent of the data points
    std::optional<Extent> window;  // a tile's window: nothing is drawn outside it
    std::vector<ErrorTriangle> triangles;
    std::vector<SurveyPoint> kept;
    SurveyPoint largest_at;
    double largest = 0;
    std::vector<BreakLine> lines;
    std::optional<BreakLine> boundary;  // closed
};

// The classes of the colour scale: `count` classes `step` wide from 0 (about eight, 1, 2 or 5
// times a power of ten, at least a thousandth), the last one holding the largest error; one
// class when the largest error is under half a thousandth.
inline constexpr double least_error = 0.0005;  // what the summary's thousandths show as more than 0

struct ErrorClasses {
    double step = 1;
    int count = 1;
    int of(double error) const;  // the class of an error
};
ErrorClasses error_classes(double largest);
render::Colour class_colour(int index, int count);
inline constexpr render::Colour no_data_colour{0.86, 0.86, 0.86};
inline constexpr render::Colour kept_point_colour{0, 0, 0};

// The file's bytes; render::Error when cairo fails.
std::string error_picture(render::Format format, const ErrorPicture& picture);

}  // namespace thinsurvey
