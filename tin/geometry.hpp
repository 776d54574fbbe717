#pragma once
// Plan geometry on a model: a triangle's orientation, its vertices counter-clockwise, the
// edges of the outer edge, and the model's plan extent.
#include <array>
#include <utility>
#include <vector>

#include "tin/tin_model.hpp"

namespace tin {

// Which way the vertices of `t` run seen from above (x east, y north), by the models' own
// exact test: +1 counter-clockwise, -1 clockwise, 0 on one line.
int orientation(const TinModel& m, const model::TriangleRecord& t);

// The vertices of `t` counter-clockwise seen from above, starting from V1: the edge split that
// forces break lines leaves some triangles listed clockwise.
std::array<int, 3> counter_clockwise(const TinModel& m, const model::TriangleRecord& t);

// The edges that have no neighbour, as point pairs: the outer edge of the mesh.
std::vector<std::pair<int, int>> outer_edges(const TinModel& m);

struct Extent {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;  // model coordinates
};
Extent extent(const TinModel& m);

}  // namespace tin
