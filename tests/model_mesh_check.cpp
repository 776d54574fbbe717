// The integrity check: a sound model passes, each rule broken on purpose is reported by name
// with the triangle or point that breaks it, and geometric rules are decided exactly.
#include "model/mesh_check.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "model/exact_orientation.hpp"
#include "support/model_check.hpp"
#include "support/test_support.hpp"

namespace {

// A diamond around point 1: triangles (1,2,3) (1,3,4) (1,4,5) (1,5,2), each counter-clockwise.
model::MeshModel diamond() {
    const model_check::Mesh m = model_check::make_mesh(
        {{0, 0, 0}, {10, 0, 1}, {0, 10, 2}, {-10, 0, 3}, {0, -10, 4}},
        {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 2}});
    return model::MeshModel{5, 4, m.bstart, m.points, m.triangles};
}

struct Found {
    std::string rule;
    int triangle;
    int point;
};

std::string listing(const std::vector<model::MeshFault>& faults) {
    std::string s;
    for (const auto& f : faults) s += model::describe(f) + "\n";
    return s;
}

bool reports(const std::vector<model::MeshFault>& faults, const Found& want) {
    for (const auto& f : faults) {
        if (model::rule_name(f.rule) == want.rule && f.triangle == want.triangle && f.point == want.point) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(MeshCheck, RulesHaveStableNamesAndDescriptions) {
    std::set<std::string> names;
    for (const auto& r : model::mesh_rules()) {
        EXPECT_TRUE(names.insert(r.name).second) << r.name;
        EXPECT_EQ(model::rule_name(r.rule), std::string(r.name));
        EXPECT_GT(std::string(r.description).size(), 10u);
    }
    EXPECT_EQ(names, (std::set<std::string>{"counts", "coordinates", "vertices", "neighbours",
                                            "point-links", "edge-use", "mutual", "area", "fold",
                                            "outer-chain", "outer-simple"}));
}

TEST(MeshCheck, SoundModelsPass) {
    EXPECT_EQ(listing(model::check_mesh(diamond())), "");
    // Either vertex order: the edge split lists one of its new triangles clockwise.
    model::MeshModel m = diamond();
    auto& t = m.triangles[1];
    std::swap(t.V2, t.V3);  // (1,4,3): N1 across 1-4, N2 across 4-3, N3 across 3-1
    t = {t.V1, t.V2, t.V3, 3, 0, 1};
    EXPECT_EQ(listing(model::check_mesh(m)), "");
}

TEST(MeshCheck, EachBrokenRuleIsReportedByName) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(model::MeshModel&)> damage;
        Found found;
    };
    const Case cases[] = {
        {"header counts a point the file lacks", [](auto& m) { m.NPNT = 6; }, {"counts", 0, 0}},
        {"a triangle record the header ignores",
         [](auto& m) { m.triangles.push_back(m.triangles[0]); }, {"counts", 0, 0}},
        {"not a number", [nan](auto& m) { m.points[2].Y = nan; }, {"coordinates", 0, 3}},
        {"vertex out of range", [](auto& m) { m.triangles[1].V3 = 9; }, {"vertices", 2, 0}},
        {"vertex named twice", [](auto& m) { m.triangles[1].V3 = 3; }, {"vertices", 2, 0}},
        {"neighbour is itself", [](auto& m) { m.triangles[0].N2 = 1; }, {"neighbours", 1, 0}},
        {"neighbour out of range", [](auto& m) { m.triangles[2].N2 = -4; }, {"neighbours", 3, 0}},
        {"PTRI not holding the point", [](auto& m) { m.points[3].PTRI = 1; }, {"point-links", 0, 4}},
        {"PNEXT out of range", [](auto& m) { m.points[2].PNEXT = 6; }, {"point-links", 0, 3}},
        {"an edge with three triangles",
         [](auto& m) { m.triangles.push_back({1, 3, 2, 0, 0, 0}); m.NTRI = 5; }, {"edge-use", 1, 0}},
        {"one-sided neighbour", [](auto& m) { m.triangles[0].N3 = 0; }, {"mutual", 1, 0}},
        {"neighbour across no shared edge",
         [](auto& m) { m.triangles[0].N2 = 3; }, {"mutual", 1, 0}},
        {"BSTART none", [](auto& m) { m.BSTART = 0; }, {"outer-chain", 0, 0}},
        {"chain broken", [](auto& m) { m.points[2].PNEXT = 0; }, {"outer-chain", 0, 3}},
        {"chain through the interior",
         [](auto& m) { m.points[1].PNEXT = 1; m.points[0].PNEXT = 5; }, {"outer-chain", 0, 2}},
        {"chain anticlockwise",
         [](auto& m) {
             m.points[1].PNEXT = 3; m.points[2].PNEXT = 4; m.points[3].PNEXT = 5;
             m.points[4].PNEXT = 2;
         },
         {"outer-chain", 4, 5}},
        // 2 -> 4 skips point 5: not an edge, and edges 2-5 and 5-4 are left off the chain.
        {"an outer edge left off the chain",
         [](auto& m) { m.points[1].PNEXT = 4; m.points[4].PNEXT = 0; }, {"outer-chain", 3, 0}},
        // The centre moved onto edge 2-3: triangle 1 is flat.
        {"zero area", [](auto& m) { m.points[0].X = 5; m.points[0].Y = 5; }, {"area", 1, 0}},
        // The centre moved outside: triangles 1 and 4 turn over onto 2 and 3.
        {"fold", [](auto& m) { m.points[0].X = 12; m.points[0].Y = 1; }, {"fold", 1, 0}},
    };
    for (const auto& c : cases) {
        model::MeshModel m = diamond();
        c.damage(m);
        const auto faults = model::check_mesh(m);
        EXPECT_TRUE(reports(faults, c.found))
            << c.what << ": no " << c.found.rule << " at triangle " << c.found.triangle << " point "
            << c.found.point << "\n" << listing(faults);
    }
}

TEST(MeshCheck, OuterEdgeThatOverlapsItself) {
    // A fan about point 1 that turns one and a quarter times round without closing: every inner
    // edge has its two triangles on opposite sides, yet the last triangle lies over the first and
    // the outer edge crosses itself.
    const model_check::Mesh m = model_check::make_mesh(
        {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0}, {20, 20, 0}},
        {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 6}});
    const auto faults = model::check_mesh(model::MeshModel{6, 4, m.bstart, m.points, m.triangles});
    ASSERT_FALSE(faults.empty());
    for (const auto& f : faults) EXPECT_EQ(model::rule_name(f.rule), std::string("outer-simple")) << listing(faults);
}

TEST(MeshCheck, OrientationIsExact) {
    struct Case {
        float ax, ay, bx, by, cx, cy;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 0, 1, 1},
        {0, 0, 0, 1, 1, 0, -1},
        {1, 1, 2, 2, 3, 3, 0},
        // (1E-30, 3E-30) lies 1E-30 above the line y = 2x through (3, 6) and (5, 10): in double
        // its coordinates vanish beside 5 and 10 and the determinant comes out 0.
        {1e-30f, 3e-30f, 3, 6, 5, 10, 1},
        {1e-30f, 2e-30f, 3, 6, 5, 10, 0},
        // Singles a unit in the last place off a line, far from the origin.
        {8388608, 8388608, 8388609, 8388609, 16777216, 16777218, 1},
        {-8388608, 8388608, 0, 0, 8388608, -8388610, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model::orientation(c.ax, c.ay, c.bx, c.by, c.cx, c.cy), c.expected)
            << c.ax << " " << c.ay << " " << c.bx << " " << c.by << " " << c.cx << " " << c.cy;
        // Turning the same points round changes nothing; swapping two reverses the sign.
        EXPECT_EQ(model::orientation(c.bx, c.by, c.cx, c.cy, c.ax, c.ay), c.expected);
        EXPECT_EQ(model::orientation(c.bx, c.by, c.ax, c.ay, c.cx, c.cy), -c.expected);
    }
}

TEST(MeshCheck, ModelOnDiskRoundTripsAndCountsAreChecked) {
    testing_support::TempDir dir;
    const model::MeshModel d = diamond();
    const model_check::Mesh mesh{d.points, d.triangles, d.BSTART};
    model_check::write_model(dir.path(), "SQ", 100.0, 200.0, 3.0, mesh, -1.0f, 2.0f);
    const auto m = model_check::read_model(dir.path(), "SQ");
    EXPECT_EQ(std::filesystem::file_size(dir / "SQ.HED"), 134u);
    EXPECT_EQ(m.npnt, 5);
    EXPECT_EQ(m.ntri, 4);
    EXPECT_EQ(m.x0, 100.0);
    EXPECT_EQ(m.zmax, 2.0f);
    EXPECT_EQ(model_check::describe(model_check::model_problems(dir.path(), "SQ")), "");

    auto tri = testing_support::read_bytes(dir / "SQ.TRI");
    tri.resize(tri.size() - 12);  // a truncated copy
    testing_support::write_bytes(dir / "SQ.TRI", tri);
    const auto problems = model_check::model_problems(dir.path(), "SQ");
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front(), "counts: the header's NTRI is 4, the triangle file holds 3 records");
}

// Found by the fuzz target tin_model: an outer edge far longer than it is wide makes the
// outer-simple rule's grid more columns than an int holds (a float-to-int conversion out of
// range under UBSan). The outer chain's edges are now paired by a sweep, with no grid.
TEST(MeshCheck, OuterEdgeFarLongerThanItIsWide) {
    const model_check::Mesh m = model_check::make_mesh(
        {{0, 0, 0}, {1e30f, 0, 1}, {0, 10, 2}, {-10, 0, 3}, {0, -10, 4}},
        {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 2}});
    const auto faults = model::check_mesh(model::MeshModel{5, 4, m.bstart, m.points, m.triangles});
    EXPECT_TRUE(faults.empty()) << listing(faults);
}
