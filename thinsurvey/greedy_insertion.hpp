#pragma once
// Greedy insertion: start from the outer edge of the data (and the fixed vertices of the
// break lines), then again and again make a vertex of the data point farthest (in elevation)
// from the triangulation, until every point is within the tolerance or the vertex count is
// reached. Every triangle knows its farthest point; a priority queue holds the triangles by
// that error, and only the triangles an insertion changes are looked at again.
#include <cstdint>
#include <functional>
#include <vector>

#include "thinsurvey/delaunay.hpp"

namespace thinsurvey {

struct Sample {
    Plan plan;
    double z = 0;  // as read
};

struct ThinningRule {
    double tolerance = 0;       // stop when no point is farther than this (0: only when none is off)
    int max_vertices = 0;       // every vertex, the fixed ones included
    int64_t separation_sq = 0;  // a point this near (squared) to a vertex is never chosen
};

enum class StopReason { tolerance, limit, exhausted };

struct Thinning {
    Triangulation tri;
    std::vector<int> chosen;  // samples made vertices, in order; the outer edge's come first
    int outer = 0;            // of which this many are on the outer edge
    int fixed = 0;            // distinct fixed vertices in the triangulation
    StopReason stop = StopReason::exhausted;
    double largest_left = 0;  // the error of the next point it would have chosen
    int vertices() const { return int(chosen.size()) + fixed; }
};

// `vertex_z` gives the elevation a chosen point has as a vertex (its elevation as written).
// InputError when the outer edge and the fixed vertices alone pass the vertex count, or when
// all positions lie on one line.
Thinning thin(const std::vector<Sample>& samples, const std::vector<Vertex>& fixed, const ThinningRule& rule,
              const std::function<double(double)>& vertex_z);

}  // namespace thinsurvey
