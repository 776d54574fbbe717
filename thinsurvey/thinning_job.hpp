#pragma once
// One model's worth of thinning: the survey points and break lines of one command file (the
// whole survey, or one tile), thinned to the limit, with the model centre chosen and room
// left for the points terrain adds where break lines cross triangle edges.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "thinsurvey/greedy_insertion.hpp"
#include "thinsurvey/data_limits.hpp"
#include "thinsurvey/surface_checks.hpp"
#include "thinsurvey/survey_input.hpp"

namespace thinsurvey {

// Model files number points and triangles in 16 bits, at most 32767 of each. Terrain's model
// of N points with H of them on its outer edge has 2N - 2 - H triangles, and H is at least 3,
// so 16386 points always fit (2 x 16386 - 5 = 32767 triangles) and 16387 may not.
inline constexpr int model_capacity = 16386;

// Kept points stay farther apart than this (in units): terrain drops a point within one unit
// of its neighbour, and a little more allows for its single precision.
inline constexpr double separation_units = 1.01;

struct JobSettings {
    double tolerance = 0;            // 0: no tolerance
    int max_points = model_capacity; // every point the model will hold
    bool keep_triangles = false;     // fill JobResult::triangles (for the error picture)
};

// A triangle of the kept points' triangulation, absolute, with the largest error of the data
// points inside it (-1: it holds none).
struct ErrorTriangle {
    std::array<SurveyPoint, 3> corners;
    double largest = -1;
};

struct JobResult {
    bool has_centre = false;
    SurveyPoint centre;                  // written as the model centre
    std::vector<SurveyPoint> points;     // the other kept data points, in the order chosen
    int line_vertices = 0;               // distinct break-line vertices
    int64_t crossings = 0;               // points terrain is expected to add on break lines
    int64_t reserve = 0;                 // room left for them
    bool centre_added = false;           // a point was added only to be the model centre
    StopReason stop = StopReason::exhausted;
    double largest_left = 0;
    ErrorSummary errors;
    SurveyPoint largest_at;
    int limit = 0;
    std::vector<ErrorTriangle> triangles;  // when asked for
    int kept() const { return int(points.size()) + (has_centre ? 1 : 0); }
    int model_points() const { return kept() + line_vertices; }
};

// InputError when the points cannot make a model within the limit.
JobResult run_job(const std::vector<SurveyPoint>& points, const std::vector<BreakLine>& lines, const JobSettings& settings);

}  // namespace thinsurvey
