#pragma once
// Contour lines of a model: at every level, a straight segment through each triangle the level
// crosses, the segments joined into polylines across shared edges. A vertex exactly at the
// level counts as above it, so a line through a vertex is drawn once and joins up.
#include <vector>

#include "tin/tin_model.hpp"

namespace tin {

struct ContourPoint {
    double x = 0, y = 0;  // model coordinates
};

struct ContourLine {
    double level = 0;      // absolute elevation
    bool index = false;    // every fifth level (the multiples of five intervals): heavier
    bool closed = false;   // a loop
    std::vector<ContourPoint> points;
};

// The levels k x interval (k whole) from the lowest to the highest elevation of the model's
// triangles. A ModelError when `interval` is not a positive number or there would be more than
// `most` levels.
std::vector<double> contour_levels(const TinModel& m, double interval, int most = 10000);

// Every contour line of the model at the given interval.
std::vector<ContourLine> contour_lines(const TinModel& m, double interval);

// The contour lines at one absolute elevation.
std::vector<ContourLine> contours_at(const TinModel& m, double level);

}  // namespace tin
