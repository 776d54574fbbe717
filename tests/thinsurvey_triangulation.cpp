// The tool's own geometry: exact predicates where floating point misjudges, and Delaunay
// triangulations of scattered and of grid (cocircular) points checked property by property.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <set>

#include "thinsurvey/delaunay.hpp"
#include "thinsurvey/predicates.hpp"
#include "thinsurvey/surface_checks.hpp"

namespace {

using namespace thinsurvey;

constexpr int32_t L = (1 << 29) + 12345;  // near the largest span the tool allows

TEST(Predicates, AreExactWhereDoublesAreNot) {
    // Square corners: the fourth corner lies on the circle through the other three; one unit
    // inside or outside it is a difference of about 2^30 in a determinant of about 2^118.
    const Plan a{0, 0}, b{L, 0}, c{L, L};
    EXPECT_EQ(incircle(a, b, c, Plan{0, L}), 0);
    EXPECT_EQ(incircle(a, b, c, Plan{0, L - 1}), 1);
    EXPECT_EQ(incircle(a, b, c, Plan{0, L + 1}), -1);
    EXPECT_EQ(incircle(a, b, c, Plan{-1, L}), -1);
    EXPECT_EQ(incircle(a, b, c, Plan{1, L}), 1);
    // Points on one long line, and one unit beside it; and a turn of area 1/2 among
    // coordinates of 2^29, whose products doubles cannot hold: L(L - 2) - (L - 1)^2 = -1.
    EXPECT_EQ(sign_of_orient(Plan{1, 1}, Plan{L, L}, Plan{L / 2, L / 2}), 0);
    EXPECT_EQ(sign_of_orient(Plan{1, 1}, Plan{L, L}, Plan{L / 2, L / 2 + 1}), 1);
    EXPECT_EQ(sign_of_orient(Plan{1, 1}, Plan{L, L}, Plan{L / 2 + 1, L / 2}), -1);
    EXPECT_EQ(orient(Plan{0, 0}, Plan{L, L - 1}, Plan{L - 1, L - 2}), -1);
}

// Every property a Delaunay triangulation of `points` must have.
void expect_delaunay(const std::vector<Vertex>& points, std::size_t hull_size) {
    std::vector<int> vertex_of;
    const Triangulation tri = Triangulation::of_points(points, &vertex_of);
    std::set<std::pair<int32_t, int32_t>> distinct;
    for (const Vertex& v : points) distinct.insert({v.plan.x, v.plan.y});
    ASSERT_EQ(tri.vertices().size(), distinct.size());
    const std::vector<int> live = tri.live_triangles();
    // Euler: a triangulation of n points with h on its outer edge has 2n - 2 - h triangles.
    const std::vector<bool> outer = outer_vertices(tri);
    std::size_t on_outer = 0;
    for (bool o : outer) on_outer += o;
    EXPECT_GE(on_outer, hull_size);
    EXPECT_EQ(live.size(), 2 * distinct.size() - 2 - on_outer);
    for (int t : live) {
        const Triangle& T = tri.triangle(t);
        const Plan p0 = tri.vertex(T.v[0]).plan, p1 = tri.vertex(T.v[1]).plan, p2 = tri.vertex(T.v[2]).plan;
        ASSERT_GT(orient(p0, p1, p2), 0) << "triangle " << t << " is not counter-clockwise";
        for (int e = 0; e < 3; ++e) {
            const int u = T.n[std::size_t(e)];
            if (u < 0) continue;
            ASSERT_TRUE(tri.alive(u));
            const Triangle& U = tri.triangle(u);
            int back = -1;
            for (int j = 0; j < 3; ++j) {
                if (U.v[std::size_t(j)] == T.v[std::size_t((e + 1) % 3)] && U.v[std::size_t((j + 1) % 3)] == T.v[std::size_t(e)]) back = j;
            }
            ASSERT_GE(back, 0) << "neighbour " << u << " of " << t << " does not share the edge";
            EXPECT_EQ(U.n[std::size_t(back)], t);
            const int apex = U.v[std::size_t((back + 2) % 3)];
            EXPECT_LE(incircle(p0, p1, p2, tri.vertex(apex).plan), 0) << "edge of " << t << " is not Delaunay";
        }
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        ASSERT_GE(vertex_of[i], 0);
        EXPECT_EQ(tri.vertex(vertex_of[i]).plan, points[i].plan);
        const Triangulation::Location at = tri.locate(points[i].plan, live.front());
        EXPECT_EQ(at.kind, Triangulation::Location::on_vertex);
    }
}

TEST(Triangulation, OfScatteredPointsIsDelaunay) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> coordinate(0, 1000000);
    std::vector<Vertex> points;
    for (int i = 0; i < 3000; ++i) points.push_back({{coordinate(random), coordinate(random)}, 0});
    points.push_back(points[10]);  // a repeated position
    expect_delaunay(points, 3);
}

TEST(Triangulation, OfGridPointsIsDelaunay) {
    // Every four neighbours of a grid are cocircular, and rows, columns and diagonals are
    // lines: the exact tests must settle every tie consistently.
    std::vector<Vertex> points;
    for (int r = 0; r < 40; ++r) {
        for (int c = 0; c < 30; ++c) points.push_back({{c * 1000, r * 1000}, 0});
    }
    std::shuffle(points.begin(), points.end(), std::mt19937(3));
    expect_delaunay(points, 4);
    // All on a circle's square grid of huge span.
    expect_delaunay({{{0, 0}, 0}, {{L, 0}, 0}, {{L, L}, 0}, {{0, L}, 0}, {{L / 2, L / 2}, 0}, {{L / 2, 0}, 0}}, 4);
}

TEST(Triangulation, PointsOnOneLineMakeNone) {
    EXPECT_TRUE(Triangulation::of_points({{{0, 0}, 0}, {{5, 5}, 0}, {{9, 9}, 0}, {{2, 2}, 0}}).empty());
}

TEST(Triangulation, InterpolatesThePlaneOfATriangle) {
    // z = 1 + 2x + 3y through three vertices, evaluated inside and on an edge.
    const Triangulation tri = Triangulation::of_points({{{0, 0}, 1}, {{10, 0}, 21}, {{0, 10}, 31}});
    const int t = tri.any_triangle();
    EXPECT_DOUBLE_EQ(plane_z(tri, t, Plan{2, 3}), 1 + 4 + 9);
    EXPECT_DOUBLE_EQ(plane_z(tri, t, Plan{5, 5}), 1 + 10 + 15);
}

TEST(Crossings, CountsTheEdgesASegmentCrosses) {
    // A flat quadrilateral: the circle through (0, 0), (10, -1), (20, 0) has its centre at
    // (10, 49.5) and radius 50.5, so (10, 1), 48.5 from the centre, lies inside it and the
    // short diagonal is the Delaunay edge. The long diagonal crosses it once.
    const Triangulation quad = Triangulation::of_points({{{0, 0}, 0}, {{10, -1}, 0}, {{20, 0}, 0}, {{10, 1}, 0}});
    EXPECT_EQ(count_crossings(quad, {{Plan{10, -1}, Plan{10, 1}}}, {false}), 0);
    EXPECT_EQ(count_crossings(quad, {{Plan{0, 0}, Plan{20, 0}}}, {false}), 1);
    // Round the closed ring of the four: its sides are edges.
    EXPECT_EQ(count_crossings(quad, {{Plan{0, 0}, Plan{10, -1}, Plan{20, 0}, Plan{10, 1}}}, {true}), 0);
    // A square and its centre: corner to corner runs along two edges through the centre.
    const Triangulation square =
        Triangulation::of_points({{{0, 0}, 0}, {{20, 0}, 0}, {{20, 20}, 0}, {{0, 20}, 0}, {{10, 10}, 0}});
    EXPECT_EQ(count_crossings(square, {{Plan{0, 0}, Plan{20, 20}}}, {false}), 0);
}

}  // namespace
