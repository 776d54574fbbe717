// The model in memory and its geometry: reading through the model-file routines with every
// fault named, orientation, outer edge, and contour lines worked out by hand on small models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "support/model_check.hpp"
#include "support/test_support.hpp"
#include "tin/contours.hpp"
#include "tin/geometry.hpp"
#include "tin/tin_model.hpp"

namespace {

using model_check::Mesh;

// Two triangles on the unit square, z = x: (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1), the second
// listed clockwise as the edge split may leave it.
Mesh slope() {
    Mesh m;
    m.points = {{0, 0, 0, 1, 2}, {1, 0, 1, 1, 1}, {1, 1, 1, 1, 4}, {0, 1, 0, 2, 3}};
    m.triangles = {{1, 2, 3, 0, 0, 2}, {1, 4, 3, 0, 0, 1}};
    m.bstart = 1;
    return m;
}

// A pyramid: the peak (0,0) at 2, four corners (+-1, +-1) at 0, four triangles.
Mesh pyramid() {
    Mesh m;
    m.points = {{0, 0, 2, 1, 0}, {1, -1, 0, 1, 5}, {1, 1, 0, 1, 2}, {-1, 1, 0, 2, 3}, {-1, -1, 0, 3, 4}};
    m.triangles = {{1, 2, 3, 4, 0, 2}, {1, 3, 4, 1, 0, 3}, {1, 4, 5, 2, 0, 4}, {1, 5, 2, 3, 0, 1}};
    m.bstart = 2;
    return m;
}

class TinModelTest : public testing_support::SuiteTest {};

TEST_F(TinModelTest, ReadsAModelWithAbsoluteCoordinates) {
    model_check::write_model(dir.path(), "SITE", 5000, 10000, 100, slope());
    for (const std::string name : {"SITE", "site", "SITE.HED", "site.hed"}) {
        const tin::TinModel m = tin::read_model(name);
        EXPECT_EQ(m.name, name.substr(0, 4)) << name;
        ASSERT_EQ(m.points.size(), 4u);
        ASSERT_EQ(m.triangles.size(), 2u);
        EXPECT_DOUBLE_EQ(m.x(3), 5001);
        EXPECT_DOUBLE_EQ(m.y(3), 10001);
        EXPECT_DOUBLE_EQ(m.z(3), 101);
    }
    // From another directory, by the header's path.
    std::filesystem::create_directory(dir / "elsewhere");
    testing_support::ChangeDir away(dir / "elsewhere");
    EXPECT_EQ(tin::read_model("../SITE.HED").points.size(), 4u);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir / "elsewhere"));
}

TEST_F(TinModelTest, FaultsNameTheFile) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string message;
    };
    const auto resize = [&](const char* file, std::size_t size) {
        auto b = testing_support::read_bytes(dir / file);
        b.resize(size);
        testing_support::write_bytes(dir / file, b);
    };
    const Case cases[] = {
        {"no header", [&] { std::filesystem::remove(dir / "SITE.HED"); }, "SITE.HED: no such model header"},
        {"no triangle file", [&] { std::filesystem::remove(dir / "SITE.TRI"); },
         "SITE.TRI: cannot open the file that the header SITE.HED names"},
        {"header cut short", [&] { resize("SITE.HED", 100); }, "SITE.HED: the model header is damaged"},
        {"points missing", [&] { resize("SITE.PNT", 48); }, "SITE.PNT: holds 3 points, the header SITE.HED counts 4"},
        {"triangles missing", [&] { resize("SITE.TRI", 12); },
         "SITE.TRI: holds 1 triangles, the header SITE.HED counts 2"},
        {"a vertex beyond the points", [&] {
             Mesh m = slope();
             m.triangles[1].V2 = 9;
             model_check::write_model(dir.path(), "SITE", 0, 0, 0, m);
         }, "SITE.TRI: triangle 2 names point 9, beyond the model's 4 points"},
        {"no triangles", [&] {
             Mesh m = slope();
             m.triangles.clear();
             model_check::write_model(dir.path(), "SITE", 0, 0, 0, m);
         }, "SITE.HED: the model has no triangles"},
        {"not a number", [&] {
             Mesh m = slope();
             m.points[2].Z = std::nanf("");
             model_check::write_model(dir.path(), "SITE", 0, 0, 0, m);
         }, "SITE.PNT: point 3 has a coordinate that is not a number"},
        // A read error of the disk is no damaged header: reading /proc/self/mem at its start fails.
        {"a read error", [&] {
             std::filesystem::remove(dir / "SITE.HED");
             std::filesystem::create_symlink("/proc/self/mem", dir / "SITE.HED");
         }, "SITE.HED: input/output error: read on file SITE.HED"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir / "SITE.HED");
        model_check::write_model(dir.path(), "SITE", 0, 0, 0, slope());
        c.damage();
        try {
            tin::read_model("SITE");
            ADD_FAILURE() << c.what << ": read";
        } catch (const tin::ModelError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.what << ": " << e.what();
        }
    }
}

TEST_F(TinModelTest, OrientationAndOuterEdge) {
    model_check::write_model(dir.path(), "SITE", 0, 0, 0, slope());
    const tin::TinModel m = tin::read_model("SITE");
    EXPECT_EQ(tin::orientation(m, m.triangles[0]), 1);
    EXPECT_EQ(tin::orientation(m, m.triangles[1]), -1);
    EXPECT_EQ(tin::counter_clockwise(m, m.triangles[0]), (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(tin::counter_clockwise(m, m.triangles[1]), (std::array<int, 3>{1, 3, 4}));
    auto edges = tin::outer_edges(m);
    std::sort(edges.begin(), edges.end());
    EXPECT_EQ(edges, (std::vector<std::pair<int, int>>{{1, 2}, {1, 4}, {2, 3}, {4, 3}}));
}

TEST_F(TinModelTest, ContourLinesJoinedAcrossTriangles) {
    model_check::write_model(dir.path(), "SLOPE", 0, 0, 10, slope());
    model_check::write_model(dir.path(), "PEAK", 0, 0, 100, pyramid());
    const tin::TinModel s = tin::read_model("SLOPE"), p = tin::read_model("PEAK");

    // z = 10 + x at 10.5: x = 0.5 from y 0 to 1, through the shared diagonal at (0.5, 0.5).
    auto lines = tin::contours_at(s, 10.5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].closed);
    ASSERT_EQ(lines[0].points.size(), 3u);
    std::vector<std::pair<double, double>> got;
    for (const auto& q : lines[0].points) got.emplace_back(q.x, q.y);
    if (got.front().second > got.back().second) std::reverse(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::pair<double, double>>{{0.5, 0}, {0.5, 0.5}, {0.5, 1}}));

    // Halfway up the pyramid: one loop through the middle of the four spokes.
    lines = tin::contours_at(p, 101);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].closed);
    ASSERT_EQ(lines[0].points.size(), 4u);
    for (const auto& q : lines[0].points) {
        EXPECT_DOUBLE_EQ(std::fabs(q.x), 0.5);
        EXPECT_DOUBLE_EQ(std::fabs(q.y), 0.5);
    }
    // At the peak and at the corners' level the level only touches vertices: no line.
    EXPECT_TRUE(tin::contours_at(p, 102).empty());
    EXPECT_TRUE(tin::contours_at(p, 100).empty());
}

TEST_F(TinModelTest, LevelsAndIndexContours) {
    Mesh m = slope();
    for (auto& q : m.points) q.Z *= 12;  // z from 0 to 12
    model_check::write_model(dir.path(), "SITE", 0, 0, -1, m);
    const tin::TinModel t = tin::read_model("SITE");
    EXPECT_EQ(tin::contour_levels(t, 2), (std::vector<double>{0, 2, 4, 6, 8, 10}));
    EXPECT_EQ(tin::contour_levels(t, 2.5), (std::vector<double>{0, 2.5, 5, 7.5, 10}));
    std::vector<std::pair<double, bool>> seen;
    for (const auto& line : tin::contour_lines(t, 1)) seen.emplace_back(line.level, line.index);
    // Levels -1 to 11; at -1 every vertex is at or above the level, so no line; at 11 the
    // line runs along the top edge.
    ASSERT_EQ(seen.size(), 12u);
    for (const auto& [level, index] : seen) EXPECT_EQ(index, level == 0 || level == 5 || level == 10) << level;
    for (double bad : {0.0, -1.0, std::nan("")}) EXPECT_THROW(tin::contour_levels(t, bad), tin::ModelError);
    EXPECT_THROW(tin::contour_levels(t, 1e-6), tin::ModelError);  // millions of levels
}

// A level model at 1000 with an interval so fine that consecutive multiples of it near 1000 are
// one number (1000 / 1e-13 = 1e16, past 2^53): refused, not counted without end.
TEST_F(TinModelTest, AnIntervalTooFineForTheElevationsIsRefused) {
    Mesh m = slope();
    for (auto& q : m.points) q.Z = 0;
    model_check::write_model(dir.path(), "FLAT", 0, 0, 1000, m);
    const tin::TinModel t = tin::read_model("FLAT");
    EXPECT_EQ(tin::contour_levels(t, 0.5), std::vector<double>{1000});
    EXPECT_EQ(tin::contour_levels(t, 3), std::vector<double>{});  // 1000 is no multiple of 3
    try {
        tin::contour_levels(t, 1e-13);
        ADD_FAILURE() << "no fault";
    } catch (const tin::ModelError& e) {
        EXPECT_EQ(std::string(e.what()), "a contour interval of 1e-13 is too fine for elevations of 1000 to 1000");
    }
    EXPECT_THROW(tin::contour_levels(t, 1e-300), tin::ModelError);  // 1000 / 1e-300 is no finite number
}

}  // namespace
