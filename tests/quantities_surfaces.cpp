// quantities between two models, worked by hand: two planes over one square triangulated
// differently (a wedge of cut and fill, a wedge of fill), a non-convex boundary, models that
// overlap in part, and a model against itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/model_check.hpp"
#include "support/test_support.hpp"

using testing_support::TempDir;
using testing_support::write_file;
using testing_support::run_tool;

namespace {

// The square from (1000, 2000) to (1100, 2100) as four triangles about its middle, flat at 10.
void write_ground(const std::filesystem::path& dir) {
    const model_check::Mesh m = model_check::make_mesh(
        {{0, 0, 0}, {-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}}, {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 2}});
    model_check::write_model(dir, "SITE", 1050, 2050, 10, m);
}

// A 3 x 3 grid of points 50 apart from (x0, 2000), its cells cut by alternate diagonals, about
// its corner; z as given at the absolute position.
void write_design(const std::filesystem::path& dir, const std::string& name, double x0,
                  const std::function<double(double, double)>& z) {
    std::vector<model_check::XYZ> points;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            points.push_back({50.0f * i, 50.0f * j, static_cast<float>(z(x0 + 50 * i, 2000 + 50 * j) - 10)});
        }
    }
    auto at = [](int i, int j) { return 1 + i + 3 * j; };
    std::vector<std::array<int, 3>> triangles;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            if ((i + j) % 2 == 0) {
                triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
                triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
            } else {
                triangles.push_back({at(i, j), at(i + 1, j), at(i, j + 1)});
                triangles.push_back({at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
            }
        }
    }
    model_check::write_model(dir, name, x0, 2000, 10, model_check::make_mesh(points, triangles));
}

// A line of the report's totals: the name in 30 columns after 3 blanks, values in 14 each.
std::string totals_line(const std::string& name, const std::vector<std::string>& values) {
    std::string line = "\n   " + name + std::string(30 - name.size(), ' ');
    for (const std::string& v : values) line += std::string(14 - v.size(), ' ') + v;
    return line + "\n";
}

std::string volumes_line(const std::string& cut, const std::string& fill) { return totals_line("volume", {cut, fill}); }
std::string area_line(const std::string& area) { return totals_line("plan area where both exist", {area}); }

}  // namespace

TEST(QuantitiesSurfaces, PlanesOverlaidExactly) {
    TempDir dir;
    write_ground(dir.path());
    // 10 + 0.02 (x - 1050): 1 below the ground at the west edge, 1 above at the east. Cut over
    // the west half: 100 x 50 x 1 / 2 = 2500, fill the same.
    write_design(dir.path(), "WEDGE", 1000, [](double x, double) { return 10 + 0.02 * (x - 1050); });
    // 10 + 0.01 (x - 1000): fill only, 100 x 100 x 1 / 2 = 5000.
    write_design(dir.path(), "RAMP", 1000, [](double x, double) { return 10 + 0.01 * (x - 1000); });
    // 1 above the ground, shifted 50 east: 50 x 100 in common, 5000 of fill.
    write_design(dir.path(), "SHIFTED", 1050, [](double, double) { return 11; });
    // The square without its north-east quarter: the wedge's cut whole, its fill only south of
    // 2050: 50 x 50 x 1 / 2 = 1250.
    write_file(dir / "ell.txt", "# an L\n1000 2000\n1100,2000\n1100 2050\n1050 2050\n1050 2100\n1000 2100\n1000 2000\n");
    // The same L as the boundary of a terrain command file, two legs by bearing (due west, due
    // north), among cards the boundary reader passes over.
    write_file(dir / "ell.cmd", "! the site and its boundary\nPOINTS 1000 2000 10\n* 1100 2000 10\n"
                                "DEFINE_BOUNDARY 1000 2000\nINVERSE 1100 2000\nINVERSE 1100 2050\nNW 50 90\n"
                                "NE 50 0\nINVERSE 1000 2100\nCLOSE\nBUILD_MODEL\nPOINTS not read\n");
    struct Case {
        std::vector<std::string> args;
        std::string cut, fill, area;
    };
    const Case cases[] = {
        {{"--surfaces", "SITE", "WEDGE"}, "2500.0", "2500.0", "10000.0"},
        {{"--surfaces", "WEDGE", "SITE"}, "2500.0", "2500.0", "10000.0"},
        {{"--surfaces", "SITE", "RAMP"}, "0.0", "5000.0", "10000.0"},
        {{"--surfaces", "SITE", "SHIFTED"}, "0.0", "5000.0", "5000.0"},
        {{"--surfaces", "SITE", "WEDGE", "--boundary", "ell.txt"}, "2500.0", "1250.0", "7500.0"},
        {{"--surfaces", "SITE", "WEDGE", "--boundary", "ell.cmd"}, "2500.0", "1250.0", "7500.0"},
        {{"--surfaces", "SITE.HED", "SITE"}, "0.0", "0.0", "10000.0"},
        {{"--surfaces", "WEDGE", "WEDGE"}, "0.0", "0.0", "10000.0"},
    };
    for (const Case& c : cases) {
        const auto r = run_tool("quantities", dir.path(), c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(volumes_line(c.cut, c.fill)), std::string::npos) << c.args[2] << "\n" << r.out;
        EXPECT_NE(r.out.find(area_line(c.area)), std::string::npos) << c.args[2] << "\n" << r.out;
        EXPECT_EQ(r.err, "");
    }
    const auto r = run_tool("quantities", dir.path(), {"--surfaces", "SITE", "WEDGE"});
    EXPECT_NE(r.out.find(totals_line("plan area of cut and fill", {"5000.0", "5000.0"})), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" SURFACES     SITE (existing ground) and WEDGE (design)\n"), std::string::npos);
}

TEST(QuantitiesSurfaces, ModelsWithNothingInCommon) {
    TempDir dir;
    write_ground(dir.path());
    write_design(dir.path(), "AWAY", 5000, [](double, double) { return 11; });
    const auto r = run_tool("quantities", dir.path(), {"--surfaces", "SITE", "AWAY"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(volumes_line("0.0", "0.0")), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "quantities: warning: SITE and AWAY have no area in common\n");
}

TEST(QuantitiesSurfaces, BadBoundariesAreRefused) {
    TempDir dir;
    write_ground(dir.path());
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1000 2000\n1100 2100\n1100 2000\n1000 2100\n", "b.txt: the boundary crosses itself: the edge from line 1 meets the edge from line 3"},
        {"1000 2000\n1100 2000\n", "b.txt: a boundary needs at least three vertices"},
        {"1000 2000\n1100 x\n1000 2100\n", "b.txt:2: not a number"},
        {"1000 2000 5\n", "b.txt:1: a vertex is two numbers, X and Y"},
        {"1000 2000\n1000 2000\n1000 2100\n", "b.txt:2: the vertex repeats the one before it"},
        {"1000 2000\n1050 2050\n1100 2100\n", "b.txt: the boundary encloses no area"},
        {"1000 2000\n1e999 2000\n1000 2100\n", "b.txt:2: not a number"},
        {"POINTS 1 2 3\nDEFINE_BOUNDARY 1000 2000\nINVERSE 1100\n", "b.txt:3: INVERSE needs exactly two values, X and Y"},
        {"DEFINE_BOUNDARY 1000 2000\nINVERSE 1100 2100\nINVERSE 1100 2000\nINVERSE 1000 2100\nCLOSE\n",
         "b.txt: the boundary crosses itself: the edge from vertex 1 meets the edge from vertex 3"},
    };
    for (const Case& c : cases) {
        write_file(dir / "b.txt", c.text);
        const auto r = run_tool("quantities", dir.path(), {"--surfaces", "SITE", "SITE", "--boundary", "b.txt"});
        EXPECT_EQ(r.status, 1) << c.text;
        EXPECT_NE(r.err.find(std::string("quantities: ") + c.error), std::string::npos) << c.text << r.err;
        EXPECT_EQ(r.out, "");
    }
}
