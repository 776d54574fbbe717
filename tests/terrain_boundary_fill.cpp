// Boundary flagging, filling of the outer edge's notches and the final point file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "support/terrain_mesh_support.hpp"
#include "terrain/mesh_routines.hpp"
#include "terrain/stages.hpp"

using terrain_mesh_support::MeshRun;
using terrain_mesh_support::Planar;
using terrain_mesh_support::stop_text;

namespace {

std::vector<int> as_list(const model::TriangleRecord& t) {
    return {t.V1, t.V2, t.V3, t.N1, t.N2, t.N3};
}

// A fan with one notch, at the last point swept (6 at (3,-3), between 2 at (10,0) and
// 5 at (0,-10)), which is BSTART.
const std::vector<Planar> notch_at_bstart = {{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0},
                                             {3, -3, 0}};

// A square boundary with corners (x0, y0) and (x1, y1), absolute coordinates.
void set_boundary(float x0, float y0, float x1, float y1) {
    auto& b = model::boundary();
    b.NB = 5;
    b.defined = true;
    b.XB[2] = x0, b.YB[2] = y0;
    b.XB[3] = x1, b.YB[3] = y0;
    b.XB[4] = x1, b.YB[4] = y1;
    b.XB[5] = x0, b.YB[5] = y1;
}

}  // namespace

TEST(BoundaryFill, LCNCVTurns) {
    struct Case { float x1, y1, x2, y2, x3, y3; bool left; };
    const Case cases[] = {
        {0, 0, 1, 0, 1, 1, true},     // counter-clockwise
        {0, 0, 1, 1, 1, 0, false},    // clockwise
        {0, 0, 1, 0, 2, 0, false},    // collinear
        {4, 0, 2, 0, -3, -5, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(terrain::LCNCV(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3), c.left)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " " << c.x3 << "," << c.y3;
    }
}

TEST(BoundaryFill, FillsTheNotchesOfARay) {
    MeshRun run;
    run.set_points({{2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {-3, 5, 0}, {-3, -5, 0}});
    terrain::RSA();
    terrain::BNDFIL();
    const auto& head = model::model_header();
    ASSERT_EQ(head.NTRI, 7);
    const std::vector<std::vector<int>> expected = {
        {1, 2, 5, 5, 2, 4}, {5, 2, 3, 1, 6, 3}, {5, 3, 4, 2, 7, 0}, {1, 5, 6, 1, 0, 5},
        {1, 6, 2, 4, 6, 1}, {3, 2, 6, 2, 5, 7}, {4, 3, 6, 3, 6, 0}};
    for (int t = 1; t <= 7; ++t) EXPECT_EQ(as_list(run.triangle(t)), expected[t - 1]) << t;
    const int pnext[] = {0, 0, 0, 6, 4, 5};
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(run.work(n).PNEXT, pnext[n - 1]) << n;
    EXPECT_EQ(head.BSTART, 6);
    EXPECT_EQ(model_check::describe(model_check::mesh_problems(run.work_mesh())), "");
}

TEST(BoundaryFill, FillRemovesBSTART) {
    MeshRun run;
    run.set_points(notch_at_bstart);
    terrain::RSA();
    ASSERT_EQ(model::model_header().BSTART, 6);
    terrain::BNDFIL();
    const auto& head = model::model_header();
    EXPECT_EQ(head.BSTART, 5);
    ASSERT_EQ(head.NTRI, 6);
    EXPECT_EQ(as_list(run.triangle(6)), (std::vector<int>{2, 6, 5, 5, 4, 0}));
    EXPECT_EQ(as_list(run.triangle(5)), (std::vector<int>{1, 6, 2, 4, 6, 1}));
    EXPECT_EQ(as_list(run.triangle(4)), (std::vector<int>{1, 5, 6, 3, 6, 5}));
    EXPECT_EQ(run.work(6).PNEXT, 0);
    EXPECT_EQ(run.work(2).PNEXT, 5);
    EXPECT_EQ(model_check::describe(model_check::mesh_problems(run.work_mesh())), "");
}

TEST(BoundaryFill, BoundaryFlagsDecideTheNotch) {
    // Centre at (1000, 2000): the boundary is given in absolute coordinates.
    struct Case {
        float x0, y0, x1, y1;  // square boundary
        bool inside_6;         // point 6 at (3,-3) inside
        int triangles;         // after the filling
    };
    const Case cases[] = {
        {999, 1999, 1001, 2001, false, 5},  // only the centre inside: the notch stays open
        {1002, 1996, 1004, 1998, true, 6},  // point 6 inside: filled
    };
    for (const auto& c : cases) {
        MeshRun run;
        auto& head = model::model_header();
        head.X0 = 1000;
        head.Y0 = 2000;
        run.set_points(notch_at_bstart);
        terrain::RSA();
        set_boundary(c.x0, c.y0, c.x1, c.y1);
        terrain::INBND();
        EXPECT_EQ(run.work(6).INFLAG, c.inside_6);
        for (int n = 2; n <= 5; ++n) EXPECT_FALSE(run.work(n).INFLAG) << n;
        EXPECT_EQ(run.work(1).INFLAG, !c.inside_6);
        terrain::BNDFIL();
        EXPECT_EQ(head.NTRI, c.triangles);
        EXPECT_EQ(model_check::describe(model_check::mesh_problems(run.work_mesh())), "");
    }
}

TEST(BoundaryFill, NoBoundaryLeavesFlagsAlone) {
    MeshRun run;
    run.set_points(notch_at_bstart);
    auto& b = model::boundary();
    b.NB = 5;  // vertices stored but never closed
    terrain::INBND();
    for (int n = 1; n <= 6; ++n) EXPECT_TRUE(run.work(n).INFLAG) << n;
}

TEST(BoundaryFill, OuterEdgeConvexWithoutBoundary) {
    // Points on a grid of whole units: every product in the turn test is exact.
    MeshRun run;
    std::vector<Planar> points;
    std::set<std::pair<int, int>> used;
    unsigned seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % 101) - 50;
    };
    while (points.size() < 150) {
        const int x = next(), y = next();
        if (x * x + y * y < 4 || !used.insert({x, y}).second) continue;
        points.push_back({static_cast<float>(x), static_cast<float>(y), 0});
    }
    run.set_points(points);
    terrain::RSA();
    terrain::BNDFIL();
    EXPECT_GT(model::model_header().NTRI, static_cast<int>(points.size()));  // notches were filled
    const auto mesh = run.work_mesh();
    EXPECT_EQ(model_check::describe(model_check::mesh_problems(mesh)), "");
    // Walk the outer edge clockwise: no strict left turn anywhere.
    const auto at = [&](int n) { return mesh.points[static_cast<std::size_t>(n - 1)]; };
    int a = mesh.bstart, count = 0;
    do {
        const int b = at(a).PNEXT, c = at(b).PNEXT;
        const double cross = (double(at(b).X) - at(a).X) * (double(at(c).Y) - at(b).Y) -
                             (double(at(b).Y) - at(a).Y) * (double(at(c).X) - at(b).X);
        EXPECT_LE(cross, 0.0) << a << " " << b << " " << c;
        a = b;
    } while (a != mesh.bstart && ++count < 1000);
    // Every triangle added by the filling is counter-clockwise.
    for (int t = static_cast<int>(points.size()) + 1; t <= model::model_header().NTRI; ++t) {
        const auto tr = run.triangle(t);
        EXPECT_TRUE(terrain::LCNCV(at(tr.V1).X, at(tr.V1).Y, at(tr.V2).X, at(tr.V2).Y,
                                   at(tr.V3).X, at(tr.V3).Y)) << t;
    }
}

TEST(BoundaryFill, FanThatDoesNotSurroundTheCentreEndsTheRun) {
    struct Case {
        const char* what;
        std::vector<Planar> points;
    };
    const Case cases[] = {
        // Triangles (1,2,3) and (1,3,2): the same three points back to back.
        {"two points besides the centre", {{5, 0, 0}, {-5, 1, 0}}},
        // (1,2,5) and (1,5,2), with the queued ray triangles also on edge 2-5.
        {"three points on one ray and one off it", {{2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {0, 5, 0}}},
        {"a line through the centre", {{2, 0, 0}, {4, 0, 0}, {-2, 0, 0}}},
        // The closing triangle (1,4,2) spans three quarters of a turn and lies over the fan.
        {"a quarter turn", {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
        // As above, and the outer edge 4-3-2 runs anticlockwise: filling at 3 would close the
        // mesh over edge 2-4.
        {"a quarter turn, the middle point inside the closing triangle",
         {{10, 0, 0}, {2, 2, 0}, {0, 10, 0}}},
        // The gap of exactly half a turn is in the middle of the sweep: fan triangle (1,2,3).
        {"a half plane with its edge through the centre", {{10, 0, 0}, {-10, 0, 0}, {0, -10, 0}}},
    };
    for (const auto& c : cases) {
        MeshRun run;
        run.set_points(c.points);
        terrain::RSA();
        EXPECT_EQ(stop_text([] { terrain::BNDFIL(); }), "ABNORMALLY") << c.what;
        EXPECT_NE(run.screen.find("points do not surround the centre"), std::string::npos)
            << c.what << "\n" << run.screen;
        EXPECT_NE(run.screen.find("BNDFIL"), std::string::npos) << c.what;
        EXPECT_FALSE(run.exists("M.HED")) << c.what;
        EXPECT_FALSE(run.exists("M.TRI")) << c.what;
        EXPECT_FALSE(run.exists("TMPPTF")) << c.what;
    }
}

TEST(BoundaryFill, SliverBetweenNeighbouringDirectionsIsFilledAround) {
    // Points 2 (10, 0.001) and 3 (20, 0.001) with angles one bit apart in the wrong order, as
    // rounding can leave them: fan triangle (1,2,3) is a clockwise sliver, but the points
    // surround the centre and the filling goes on. In the first build the sliver folds over its
    // neighbours; the exact build sweeps the two points in their true order, and nothing folds.
    for (const bool exact : {false, true}) {
        MeshRun run;
        terrain::build_mode().exact = exact;
        run.set_points({{10, 0.001f, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0}});
        const std::vector<model::WorkPoint> sorted = {run.work(1), run.work(2), run.work(3),
                                                      run.work(4), run.work(5)};
        const float angle = sorted[1].ANGLE;
        model::WRTPNT(3, model::WorkPoint{20, 0.001f, 0, std::nextafter(angle, 1.0f), 400, true, 3, 0});
        for (int n = 3; n <= 5; ++n) {
            model::WorkPoint w = sorted[static_cast<std::size_t>(n - 1)];
            w.PTRI = static_cast<int16_t>(n + 1);
            model::WRTPNT(n + 1, w);
        }
        model::model_header().NPNT = 6;
        terrain::RSA();
        EXPECT_EQ(stop_text([] { terrain::BNDFIL(); }), "(returned)") << run.screen;
        EXPECT_GT(model::model_header().NTRI, 5);
        // Which triangles fold in the first build is the incidental numbering of a faulty
        // mesh; that it folds, and only folds, is the point.
        const std::vector<std::string> problems = model_check::mesh_problems(run.work_mesh());
        if (exact) {
            EXPECT_EQ(model_check::describe(problems), "");
        } else {
            EXPECT_FALSE(problems.empty());
            for (const std::string& problem : problems) EXPECT_EQ(problem.rfind("fold: ", 0), 0u) << problem;
        }
    }
}

TEST(BoundaryFill, FillStopsBeforeTriangleNumbersWrap) {
    MeshRun run;
    run.set_points(notch_at_bstart);
    terrain::RSA();
    model::model_header().NTRI = 32767;
    EXPECT_EQ(stop_text([] { terrain::BNDFIL(); }), "ABNORMALLY");
    EXPECT_NE(run.screen.find("BNDFIL"), std::string::npos) << run.screen;
    EXPECT_FALSE(run.exists("M.HED"));
    EXPECT_FALSE(run.exists("M.TRI"));
}

TEST(BoundaryFill, FinalPointFile) {
    MeshRun run;
    run.set_points({{10, 0, 1.5f}, {0, 10, 2.5f}, {-10, 0, 3.5f}, {0, -10, 4.5f}});
    terrain::RSA();
    terrain::BNDFIL();
    terrain::RWPNTF(20);
    const auto& head = model::model_header();
    EXPECT_EQ(head.PNTHDL, 20);
    EXPECT_FALSE(run.exists("TMPPTF"));
    suite::FLCLOS(20, "", false);
    const auto bytes = testing_support::read_bytes(run.dir / "M.PNT");
    ASSERT_EQ(bytes.size(), 5u * 16u);
    // Point 3: (0, 10, 2.5), PTRI 1, PNEXT 2.
    const std::vector<uint8_t> third(bytes.begin() + 32, bytes.begin() + 48);
    suite::RecordWriter w;
    w.f32(0).f32(10).f32(2.5f).i16(1).i16(2);
    EXPECT_EQ(third, w.bytes());
}

TEST(BoundaryFill, FinalPointFileCannotBeCreated) {
    MeshRun run;
    run.set_points({{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}});
    terrain::RSA();
    model::model_file_names().PNTNAM = MeshRun::pad("no/such/dir/M.PNT");
    EXPECT_EQ(stop_text([] { terrain::RWPNTF(20); }), "ABNORMALLY");
    EXPECT_NE(run.screen.find("RWPNTF"), std::string::npos) << run.screen;
    EXPECT_NE(run.screen.find("no/such/dir/M.PNT"), std::string::npos) << run.screen;
}

TEST(BoundaryFill, BrokenChainEndsTheRun) {
    MeshRun run;
    run.set_points(notch_at_bstart);
    terrain::RSA();
    auto w = run.work(4);
    w.PNEXT = 0;
    model::WRTPNT(4, w);
    EXPECT_EQ(stop_text([] { terrain::BNDFIL(); }), "ABNORMALLY");
    EXPECT_NE(run.screen.find("outer edge chain broken after point      4"), std::string::npos)
        << run.screen;
    EXPECT_FALSE(run.exists("M.HED"));
    EXPECT_FALSE(run.exists("M.TRI"));
    EXPECT_FALSE(run.exists("TMPPTF"));
}
