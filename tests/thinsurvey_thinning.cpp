// Greedy thinning on surfaces whose answer is known: a plane, a single peak, a grid with
// holes, a smooth surface checked point by point against an independent triangulation, and
// the point limit, which no run passes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>

#include "support/model_check.hpp"
#include "support/thinsurvey_fixture.hpp"
#include "thinsurvey/command_output.hpp"
#include "thinsurvey/greedy_insertion.hpp"
#include "thinsurvey/thinning_job.hpp"

namespace {

using namespace testing_support;
using namespace thinsurvey_fixture;

TEST(Thinning, APlaneNeedsOnlyItsCorners) {
    TempDir dir;
    // z = 100 + 0.5 (x - 1000) + 0.25 (y - 2000) on 20 x 15 cells of 10 units; every value is
    // a multiple of 0.25, so the written elevations are exact.
    write_ascii_grid(dir / "plane.asc", 20, 15, 1000, 2000, 10,
                     [](double x, double y) { return 100 + 0.5 * (x - 1000) + 0.25 * (y - 2000); });
    const ToolRun run = thin({(dir / "plane.asc").string(), "--tolerance", "0.01", "-o", (dir / "plane.cmd").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const Commands c = read_commands(dir / "plane.cmd");
    // The four corner cells, and nothing else but the model centre terrain needs inside them:
    // of the two cells 5 units from the middle (1100, 2075), the first read.
    std::set<std::pair<double, double>> corners;
    for (const Point& p : c.points) corners.insert({p.x, p.y});
    EXPECT_EQ(corners, (std::set<std::pair<double, double>>{{1005, 2005}, {1195, 2005}, {1195, 2145}, {1005, 2145}}));
    ASSERT_TRUE(c.centre);
    EXPECT_EQ(c.centre->x, 1095);
    EXPECT_EQ(c.centre->y, 2075);
    EXPECT_EQ(c.centre->z, 100 + 47.5 + 18.75);
    EXPECT_EQ(summary_value(run.out, "points kept"), 5);
    EXPECT_EQ(summary_value(run.out, "largest error"), 0);
    EXPECT_TRUE(c.ends_with_build);
}

TEST(Thinning, ThePeakIsTheFirstPointChosen) {
    // A flat 21 x 21 grid with one cell 60 higher, off the middle.
    std::vector<thinsurvey::Sample> samples;
    for (int r = 0; r < 21; ++r) {
        for (int c = 0; c < 21; ++c) samples.push_back({{c * 10000, r * 10000}, c == 7 && r == 13 ? 160.0 : 100.0});
    }
    thinsurvey::ThinningRule rule;
    rule.max_vertices = 5;
    rule.separation_sq = 1010 * 1010;
    const thinsurvey::Thinning th = thinsurvey::thin(samples, {}, rule, thinsurvey::written_elevation);
    ASSERT_EQ(th.chosen.size(), 5u);
    EXPECT_EQ(th.outer, 4);
    EXPECT_EQ(th.chosen[4], 13 * 21 + 7);
    EXPECT_EQ(th.stop, thinsurvey::StopReason::limit);
    // With the peak in, the flat ground's error round it is what is left.
    EXPECT_GT(th.largest_left, 0);
    EXPECT_LT(th.largest_left, 60);
}

TEST(Thinning, GridWithHolesKeepsNoHoleAndBuildsAModel) {
    TempDir dir;
    // 30 x 20 cells of 10 units; no value in a 5 x 4 hole in the middle and in the 3 x 3
    // block of the lower-left corner.
    auto in_hole = [](double x, double y) { return (x > 1120 && x < 1170 && y > 2080 && y < 2120) || (x < 1030 && y < 2030); };
    write_ascii_grid(dir / "holes.asc", 30, 20, 1000, 2000, 10, [&](double x, double y) -> std::optional<double> {
        if (in_hole(x, y)) return std::nullopt;
        return 200 + 20 * std::sin((x - 1000) / 40) * std::cos((y - 2000) / 30);
    });
    const ToolRun run = thin({(dir / "holes.asc").string(), "--max-points", "80", "-o", (dir / "holes.cmd").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(summary_value(run.out, "points read"), 600 - 20 - 9);
    EXPECT_EQ(summary_value(run.out, "cells without value"), 29);
    const Commands c = read_commands(dir / "holes.cmd");
    std::set<std::pair<double, double>> kept;
    for (const Point& p : c.all()) {
        EXPECT_FALSE(in_hole(p.x, p.y)) << p.x << " " << p.y;
        kept.insert({p.x, p.y});
    }
    EXPECT_EQ(kept.size(), 80u);
    // The outer edge goes round the missing corner: its five corners are kept.
    for (auto corner : {std::pair(1035.0, 2005.0), {1295.0, 2005.0}, {1295.0, 2195.0}, {1005.0, 2195.0}, {1005.0, 2035.0}}) {
        EXPECT_TRUE(kept.count(corner)) << corner.first << " " << corner.second;
    }
    const RunResult built = build_model(dir.path(), "holes.cmd", "HOLES");
    ASSERT_NE(built.output.find("NORMALLY"), std::string::npos) << built.output;
    EXPECT_EQ(model_check::describe(model_check::model_problems(dir.path(), "HOLES")), "");
    EXPECT_EQ(model_check::read_model(dir.path(), "HOLES").npnt, 80);
}

// The Delaunay triangles of a small point set, by the definition: every triple whose
// circumcircle holds no other point.
std::vector<std::array<int, 3>> brute_delaunay(const std::vector<Point>& p) {
    std::vector<std::array<int, 3>> out;
    const int n = int(p.size());
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            for (int k = j + 1; k < n; ++k) {
                const double ax = p[j].x - p[i].x, ay = p[j].y - p[i].y, bx = p[k].x - p[i].x, by = p[k].y - p[i].y;
                const double d = 2 * (ax * by - ay * bx);
                if (std::fabs(d) < 1e-9) continue;
                const double ux = (by * (ax * ax + ay * ay) - ay * (bx * bx + by * by)) / d;
                const double uy = (ax * (bx * bx + by * by) - bx * (ax * ax + ay * ay)) / d;
                const double r2 = ux * ux + uy * uy;
                bool empty = true;
                for (int m = 0; m < n && empty; ++m) {
                    if (m == i || m == j || m == k) continue;
                    const double dx = p[m].x - p[i].x - ux, dy = p[m].y - p[i].y - uy;
                    empty = dx * dx + dy * dy > r2 * (1 + 1e-12);
                }
                if (empty) out.push_back({i, j, k});
            }
        }
    }
    return out;
}

TEST(Thinning, LargestErrorMatchesADirectEvaluation) {
    TempDir dir;
    // 400 scattered points and the four corners of a 1000-unit square, on a smooth surface.
    auto f = [](double x, double y) { return 300 + 40 * std::sin(x / 170) * std::cos(y / 230) + 0.02 * x; };
    std::vector<Point> data;
    uint32_t seed = 11;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 12) / double(1u << 20) * 1000;
    };
    for (double cx : {0.0, 1000.0}) {
        for (double cy : {0.0, 1000.0}) data.push_back({cx, cy, 0});
    }
    for (int i = 0; i < 400; ++i) {
        const double x = std::round(next() * 1000) / 1000, y = std::round(next() * 1000) / 1000;
        data.push_back({x, y, 0});
    }
    std::string text;
    char line[100];
    for (Point& p : data) {
        p.z = std::round(f(p.x, p.y) * 10000) / 10000;
        std::snprintf(line, sizeof line, "%.3f %.3f %.4f\n", 500000 + p.x, 4000000 + p.y, p.z);
        text += line;
    }
    write_file(dir / "survey.xyz", text);
    const ToolRun run = thin({(dir / "survey.xyz").string(), "--tolerance", "2", "-o", (dir / "survey.cmd").string()});
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<Point> kept = read_commands(dir / "survey.cmd").all();
    for (Point& p : kept) p.x -= 500000, p.y -= 4000000;
    ASSERT_GT(kept.size(), 10u);
    ASSERT_LT(kept.size(), 150u);
    const auto triangles = brute_delaunay(kept);
    double largest = 0, sum = 0;
    for (const Point& d : data) {
        bool found = false;
        for (const auto& t : triangles) {
            const Point &a = kept[std::size_t(t[0])], &b = kept[std::size_t(t[1])], &c = kept[std::size_t(t[2])];
            const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            const double wb = ((d.x - a.x) * (c.y - a.y) - (d.y - a.y) * (c.x - a.x)) / area;
            const double wc = ((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) / area;
            if (wb < -1e-9 || wc < -1e-9 || wb + wc > 1 + 1e-9) continue;
            const double e = std::fabs(d.z - (a.z + wb * (b.z - a.z) + wc * (c.z - a.z)));
            largest = std::max(largest, e);
            sum += e * e;
            found = true;
            break;
        }
        ASSERT_TRUE(found) << d.x << " " << d.y;
    }
    EXPECT_LE(largest, 2);
    EXPECT_NEAR(summary_value(run.out, "largest error"), largest, 0.0006);
    EXPECT_NEAR(summary_value(run.out, "RMS error"), std::sqrt(sum / double(data.size())), 0.0006);
}

TEST(Thinning, NeverKeepsMoreThanTheLimit) {
    TempDir dir;
    write_ascii_grid(dir / "rough.asc", 50, 50, 0, 0, 10, [](double x, double y) { return rough(x, y); });
    for (int limit : {5, 17, 300, 2000}) {
        const ToolRun run = thin({(dir / "rough.asc").string(), "--max-points", std::to_string(limit), "-o",
                              (dir / "rough.cmd").string()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(read_commands(dir / "rough.cmd").all().size(), std::size_t(limit));
        EXPECT_EQ(summary_value(run.out, "points kept"), limit);
    }
    // Four points are the corners alone: no room for the model centre terrain needs.
    const ToolRun four = thin({(dir / "rough.asc").string(), "--max-points", "4", "-o", (dir / "four.cmd").string()});
    EXPECT_EQ(four.status, 1);
    EXPECT_NE(four.err.find("a limit of 4 points is too few"), std::string::npos) << four.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "four.cmd"));
}

// terrain needs a model centre with points all round it. A survey with no point strictly inside
// its outer edge (two rows of a grid, three points) is refused, and nothing is written; a third
// row gives the centre, and terrain builds the model.
TEST(Thinning, ASurveyWithNoPointInsideItsOuterEdgeIsRefused) {
    TempDir dir;
    write_ascii_grid(dir / "two.asc", 50, 2, 0, 0, 10, [](double x, double y) { return rough(x, y); });
    write_file(dir / "three.xyz", "0 0 10\n100 0 11\n50 80 12\n");
    for (const char* name : {"two.asc", "three.xyz"}) {
        const ToolRun run = thin({(dir / name).string(), "-o", (dir / "out.cmd").string()});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.err, "thinsurvey: " + (dir / name).string() +
                               ": every data point lies on the outer edge: terrain needs one inside it\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(dir / "out.cmd")) << name;
    }
    write_ascii_grid(dir / "strip.asc", 50, 3, 0, 0, 10, [](double x, double y) { return rough(x, y); });
    const ToolRun run = thin({(dir / "strip.asc").string(), "-o", (dir / "strip.cmd").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const Commands c = read_commands(dir / "strip.cmd");
    ASSERT_TRUE(c.centre);
    EXPECT_EQ(c.centre->y, 15);  // the middle row, the only one inside the outer edge
    const RunResult built = build_model(dir.path(), "strip.cmd", "STRIP");
    ASSERT_NE(built.output.find("NORMALLY"), std::string::npos) << built.output;
    EXPECT_EQ(model_check::describe(model_check::model_problems(dir.path(), "STRIP")), "");
}

TEST(Thinning, BreakLinesCountAgainstTheLimitWithTheirCrossings) {
    TempDir dir;
    write_ascii_grid(dir / "rough.asc", 40, 40, 0, 0, 10, [](double x, double y) { return rough(x, y); });
    // A path of six vertices across the grid: its vertices and the points terrain adds where
    // it crosses edges stay within the limit, in the model terrain builds.
    write_file(dir / "lines.cmd", "PATH 12 15 101 80 90 102 150 140 103\n* 220 260 104 300 330 105 390 385 106\n");
    const ToolRun run = thin({(dir / "rough.asc").string(), "--max-points", "60", "--lines", (dir / "lines.cmd").string(), "-o",
                          (dir / "rough.cmd").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const Commands c = read_commands(dir / "rough.cmd");
    EXPECT_EQ(summary_value(run.out, "break-line vertices"), 6);
    const double room = summary_value(run.out, "room for crossings");
    EXPECT_LE(double(c.all().size()) + 6 + room, 60);
    const RunResult built = build_model(dir.path(), "rough.cmd", "ROUGH");
    ASSERT_NE(built.output.find("NORMALLY"), std::string::npos) << built.output;
    EXPECT_LE(summary_value(built.output, "-----Points added"), room);
    EXPECT_EQ(model_check::describe(model_check::model_problems(dir.path(), "ROUGH")), "");
    EXPECT_LE(model_check::read_model(dir.path(), "ROUGH").npnt, 60);
}

TEST(Thinning, TheDefaultLimitIsAModelTerrainCanBuild) {
    TempDir dir;
    // Rough ground of 140 x 130 cells: far more points than a model holds, none redundant.
    write_ascii_grid(dir / "rough.asc", 140, 130, 500000, 4000000, 5, [](double x, double y) { return rough(x, y); });
    const ToolRun run = thin({(dir / "rough.asc").string(), "-o", (dir / "rough.cmd").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_commands(dir / "rough.cmd").all().size(), std::size_t(thinsurvey::model_capacity));
    const RunResult built = build_model(dir.path(), "rough.cmd", "ROUGH");
    ASSERT_NE(built.output.find("NORMALLY"), std::string::npos) << built.output;
    const auto model = model_check::read_model(dir.path(), "ROUGH");
    EXPECT_EQ(model.npnt, thinsurvey::model_capacity);
    EXPECT_GT(model.ntri, 32000);
    EXPECT_EQ(model_check::describe(model_check::model_problems(dir.path(), "ROUGH")), "");
}

}  // namespace
