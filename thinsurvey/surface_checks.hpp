#pragma once
// What a thinned triangulation is worth: the vertical error at every data point, and how many
// points terrain will add where the break lines cross its edges.
#include <cstdint>
#include <vector>

#include "thinsurvey/delaunay.hpp"
#include "thinsurvey/greedy_insertion.hpp"

namespace thinsurvey {

struct ErrorSummary {
    int64_t points = 0;  // data points measured
    double largest = 0;  // largest absolute vertical error
    int largest_at = -1; // the sample where it is
    double rms = 0;
};

// The error of every sample against the triangulation (a sample outside it counts as off by
// nothing: none is, since the triangulation spans the data). `largest_in`, when given,
// receives for every triangle slot the largest error of the samples in that triangle, -1 for
// a triangle that holds none.
ErrorSummary measure_errors(const Triangulation& tri, const std::vector<Sample>& samples,
                            std::vector<double>* largest_in = nullptr);

// The edges of `tri` that the segments between consecutive positions of each line cross
// (closed lines also from the last to the first). Every position must be a vertex of `tri`.
// A segment that runs through a vertex goes on from there.
int64_t count_crossings(const Triangulation& tri, const std::vector<std::vector<Plan>>& lines, const std::vector<bool>& closed);

// Vertices on the outer edge of the triangulation.
std::vector<bool> outer_vertices(const Triangulation& tri);

}  // namespace thinsurvey
