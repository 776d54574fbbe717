/*
 * Answers plan questions from a model's triangle and point records without changing them. Vertex
 * numbers count from 1, so each lookup subtracts 1 and needs numbers already checked against the
 * point list, as read_model does.
 */
#include "tin/geometry.hpp"

#include <algorithm>

#include "model/exact_orientation.hpp"

namespace tin {

int orientation(const TinModel& m, const model::TriangleRecord& t) {
    const model::PointRecord& a = m.points[static_cast<std::size_t>(t.V1 - 1)];
    const model::PointRecord& b = m.points[static_cast<std::size_t>(t.V2 - 1)];
    const model::PointRecord& c = m.points[static_cast<std::size_t>(t.V3 - 1)];
    return model::orientation(a.X, a.Y, b.X, b.Y, c.X, c.Y);
}

std::array<int, 3> counter_clockwise(const TinModel& m, const model::TriangleRecord& t) {
    // Swapping V2 and V3 reverses the turn and keeps V1 first: clockwise (4, 7, 9) becomes (4, 9,
    // 7). Vertices on one line keep their stored order.
    if (orientation(m, t) < 0) return {t.V1, t.V3, t.V2};
    return {t.V1, t.V2, t.V3};
}

std::vector<std::pair<int, int>> outer_edges(const TinModel& m) {
    std::vector<std::pair<int, int>> edges;
    for (const model::TriangleRecord& t : m.triangles) {
        // N1 belongs to edge V1-V2, N2 to V2-V3 and N3 to V3-V1. Pairs keep the stored direction,
        // so those of a clockwise triangle run clockwise.
        if (t.N1 == 0) edges.emplace_back(t.V1, t.V2);
        if (t.N2 == 0) edges.emplace_back(t.V2, t.V3);
        if (t.N3 == 0) edges.emplace_back(t.V3, t.V1);
    }
    return edges;
}

Extent extent(const TinModel& m) {
    Extent e;
    bool first = true;
    for (const model::TriangleRecord& t : m.triangles) {
        for (int v : {t.V1, t.V2, t.V3}) {
            const model::PointRecord& p = m.points[static_cast<std::size_t>(v - 1)];
            if (first) {
                // The first vertex replaces the default zeros, which would otherwise count as a
                // coordinate: X from 50 to 90 would give xmin 0. Points in no triangle are left
                // out, and without triangles the extent stays all zeros.
                e = {p.X, p.X, p.Y, p.Y, p.Z, p.Z};
                first = false;
            }
            e.xmin = std::min<double>(e.xmin, p.X);
            e.xmax = std::max<double>(e.xmax, p.X);
            e.ymin = std::min<double>(e.ymin, p.Y);
            e.ymax = std::max<double>(e.ymax, p.Y);
            e.zmin = std::min<double>(e.zmin, p.Z);
            e.zmax = std::max<double>(e.zmax, p.Z);
        }
    }
    return e;
}

}  // namespace tin
