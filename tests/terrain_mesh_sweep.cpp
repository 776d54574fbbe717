// The radial sweep: exact triangles, neighbours and outer-edge links of small fans.
#include <gtest/gtest.h>

#include "support/terrain_mesh_support.hpp"
#include "terrain/mesh_routines.hpp"
#include "terrain/stages.hpp"

using terrain_mesh_support::MeshRun;
using terrain_mesh_support::stop_text;

namespace {

// An expected triangle: corners v1 to v3 as point numbers, then the triangle across side v1-v2,
// across v2-v3 and across v3-v1. A neighbour of 0 marks a side on the outer edge.
struct Tri {
    int v1, v2, v3, n1, n2, n3;
};

// Triangles are numbered from 1, so expected[0] is held against triangle 1. A wrong count ends
// only this helper, not the test that called it, so the checks after the call still run.
void expect_triangles(const MeshRun& run, const std::vector<Tri>& expected) {
    ASSERT_EQ(model::model_header().NTRI, static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto t = run.triangle(static_cast<int>(i + 1));
        const auto& e = expected[i];
        EXPECT_EQ((std::vector<int>{t.V1, t.V2, t.V3, t.N1, t.N2, t.N3}),
                  (std::vector<int>{e.v1, e.v2, e.v3, e.n1, e.n2, e.n3}))
            << "triangle " << i + 1;
    }
}

// PTRI and PNEXT of every work point, point 1 first.
void expect_links(const MeshRun& run, const std::vector<int>& ptri, const std::vector<int>& pnext) {
    // The length of ptri bounds the loop for both lists, so pnext must be at least as long.
    for (std::size_t n = 1; n <= ptri.size(); ++n) {
        const auto w = run.work(static_cast<int>(n));
        EXPECT_EQ(w.PTRI, ptri[n - 1]) << "PTRI of point " << n;
        EXPECT_EQ(w.PNEXT, pnext[n - 1]) << "PNEXT of point " << n;
    }
}

}  // namespace

TEST(Sweep, FourPointsAroundTheCentre) {
    MeshRun run;
    // The centre is point 1, so the listed points become 2 to 5, here already in counterclockwise
    // order.
    run.set_points({{10, 0, 1}, {0, 10, 2}, {-10, 0, 3}, {0, -10, 4}});
    terrain::RSA();
    expect_triangles(run, {{1, 2, 3, 4, 0, 2}, {1, 3, 4, 1, 0, 3}, {1, 4, 5, 2, 0, 4},
                           {1, 5, 2, 3, 0, 1}});
    // From BSTART, PNEXT runs clockwise round the outer edge: 5, 4, 3, 2 and back to 5. The centre
    // is not on that ring and holds 0.
    expect_links(run, {1, 1, 1, 2, 3}, {0, 5, 2, 3, 4});
    EXPECT_EQ(model::model_header().BSTART, 5);
    EXPECT_EQ(model_check::describe(model_check::mesh_problems(run.work_mesh())), "");
}

TEST(Sweep, PointsOnOneRayInAHalfPlane) {
    // Three points on the +X ray and one off it: the closing triangle spans a gap wider than
    // a half turn, so it is clockwise and overlaps the fan (the filling refuses such a fan).
    MeshRun run;
    run.set_points({{2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {0, 5, 0}});
    terrain::RSA();
    // Points 3 and 4 lie behind point 2 on its ray, so they are joined to point 5, the next
    // direction, instead of the centre. Triangle 4 has the corners of triangle 1 in the opposite
    // turn, which is why each names the other on two sides.
    expect_triangles(run, {{1, 2, 5, 4, 2, 4}, {5, 2, 3, 1, 0, 3}, {5, 3, 4, 2, 0, 0},
                           {1, 5, 2, 1, 0, 1}});
    expect_links(run, {1, 1, 2, 3, 3}, {0, 5, 2, 3, 4});
    EXPECT_EQ(model::model_header().BSTART, 5);
}

TEST(Sweep, PointsOnOneRayAroundTheCentre) {
    MeshRun run;
    run.set_points({{2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {-3, 5, 0}, {-3, -5, 0}});
    terrain::RSA();
    // The gaps between directions are about 121, 118 and 121 degrees, all below a half turn, so
    // every triangle turns counterclockwise and the mesh check below finds no problem.
    expect_triangles(run, {{1, 2, 5, 5, 2, 4}, {5, 2, 3, 1, 0, 3}, {5, 3, 4, 2, 0, 0},
                           {1, 5, 6, 1, 0, 5}, {1, 6, 2, 4, 0, 1}});
    expect_links(run, {1, 1, 2, 3, 3, 4}, {0, 6, 2, 3, 4, 5});
    EXPECT_EQ(model::model_header().BSTART, 6);
    EXPECT_EQ(model_check::describe(model_check::mesh_problems(run.work_mesh())), "");
}

TEST(Sweep, RayQueuedWhenTheFanCloses) {
    // The last direction holds three points: they are queued and joined to point 2.
    MeshRun run;
    run.set_points({{10, 0, 0}, {-5, 8, 0}, {0, -2, 0}, {0, -4, 0}, {0, -6, 0}});
    terrain::RSA();
    // Sweep order: 2 (10,0), 3 (-5,8), 4 (0,-2), 5 (0,-4), 6 (0,-6).
    expect_triangles(run, {{1, 2, 3, 3, 0, 2}, {1, 3, 4, 1, 0, 3}, {1, 4, 2, 2, 4, 1},
                           {2, 4, 5, 3, 0, 5}, {2, 5, 6, 4, 0, 0}});
    expect_links(run, {1, 1, 1, 2, 4, 5}, {0, 6, 2, 3, 4, 5});
    EXPECT_EQ(model::model_header().BSTART, 6);
    EXPECT_EQ(model_check::describe(model_check::mesh_problems(run.work_mesh())), "");
}

TEST(Sweep, MoreThanThreeHundredPointsOnOneRay) {
    MeshRun run;
    std::vector<terrain_mesh_support::Planar> points;
    for (int i = 0; i < 400; ++i) points.push_back({static_cast<float>(2 + i), 0, 0});
    points.push_back({-5, 5, 0});
    points.push_back({-5, -5, 0});
    run.set_points(points);
    terrain::RSA();
    const auto& head = model::model_header();
    EXPECT_EQ(head.NPNT, 403);
    // One triangle joins the centre, point 2 and point 402; 399 join neighbouring ray points to
    // point 402; two more close the fan through point 403: 1 + 399 + 2 = 402.
    EXPECT_EQ(head.NTRI, 402);
    EXPECT_EQ(head.BSTART, 403);
    // The last point on the ray closes the queue: its triangle (402, 400, 401) with the edge
    // to point 402 on the outer edge.
    const auto last = run.triangle(400);
    EXPECT_EQ((std::vector<int>{last.V1, last.V2, last.V3, last.N1, last.N2, last.N3}),
              (std::vector<int>{402, 400, 401, 399, 0, 0}));
    EXPECT_EQ(model_check::describe(model_check::mesh_problems(run.work_mesh())), "");
}

TEST(Sweep, TooFewPointsStopsBeforeTheMesh) {
    struct Case {
        std::vector<terrain_mesh_support::Planar> points;
        const char* message;
    };
    // In the last case all three points lie at 45 degrees, so there is no second direction to span
    // a triangle with.
    const Case cases[] = {
        {{}, "only 0 point(s) besides the centre"},
        {{{5, 5, 0}}, "only 1 point(s) besides the centre"},
        {{{5, 5, 0}, {7, 7, 0}, {9, 9, 0}}, "all points lie on one ray from the centre"},
    };
    for (const auto& c : cases) {
        MeshRun run;
        run.set_points(c.points);
        EXPECT_EQ(stop_text([] { terrain::RSA(); }), "ABNORMALLY");
        EXPECT_NE(run.screen.find(c.message), std::string::npos) << run.screen;
        EXPECT_NE(run.screen.find("RSA"), std::string::npos);
        // The stop must come before any triangle is counted, and none of the three files may be
        // left behind.
        EXPECT_EQ(model::model_header().NTRI, 0);
        EXPECT_FALSE(run.exists("M.HED"));
        EXPECT_FALSE(run.exists("M.TRI"));
        EXPECT_FALSE(run.exists("TMPPTF"));
    }
}

TEST(Sweep, TriangleNumbersStopBeforeTheyWrap) {
    MeshRun run;
    // The argument is the number last used. 32767 is the largest value a signed 16-bit integer
    // holds, so it may still be given out, but asking for the one after it must stop the run.
    EXPECT_EQ(terrain::next_triangle_number(32766, "TEST"), 32767);
    EXPECT_EQ(stop_text([] { terrain::next_triangle_number(32767, "TEST"); }), "ABNORMALLY");
    EXPECT_NE(run.screen.find("32767"), std::string::npos) << run.screen;
    EXPECT_FALSE(run.exists("M.HED"));
    EXPECT_FALSE(run.exists("M.TRI"));
}
