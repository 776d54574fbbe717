// VELKARO end to end: a hand-made model reported line by line, re-asking, end of input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/model_check.hpp"
#include "support/test_support.hpp"

using testing_support::split_lines;
using testing_support::TempDir;

namespace {

// Five points fanned around the centre (model coordinates):
//   5 (-4, 7.75) ------- 4 (10.5, 7.75)
//   |          T3         |
//   |  T4      1 (0,0)  T2|
//   |          T1         |
//   2 (-4, -3.25) ------ 3 (10.5, -3.25)
model_check::Mesh fan() {
    model_check::Mesh m;
    // After the coordinates come a triangle that has the point as a corner and, for a point on the
    // outer edge, the edge point before it. The links 2 to 5, 5 to 4, 4 to 3 and 3 to 2 close the
    // ring; the centre has 0 because it is not on it.
    m.points = {{0, 0, 0, 1, 0},
                {-4.0f, -3.25f, 2.0f, 1, 5},
                {10.5f, -3.25f, -1.5f, 1, 2},
                {10.5f, 7.75f, 5.5f, 2, 3},
                {-4.0f, 7.75f, 0.5f, 3, 4}};
    // Three corners counterclockwise, then the triangle across each side in turn, 0 where the side
    // is on the outer edge. T1 has corners 1, 2, 3: across 1-2 lies T4, across 2-3 nothing, across
    // 3-1 T2. Links run both ways, so a change to one triangle must be matched in its neighbours.
    m.triangles = {{1, 2, 3, 4, 0, 2}, {1, 3, 4, 1, 0, 3}, {1, 4, 5, 2, 0, 4}, {1, 5, 2, 3, 0, 1}};
    // Point 2 is on the ring, so its links lead round all four edge points.
    m.bstart = 2;
    return m;
}

// Blank lines are entries too, because whole outputs are compared. The six entries take indexes 0
// to 5, which is why the first prompt is looked for at index 6.
const std::vector<std::string> banner = {
    "",
    "     VELKARO version 1.00",
    "     Earthwork design suite - terrain model statistics",
    "     All rights reserved",
    "",
    "",
};
const std::string prompt = " Enter name of TERRAIN MODEL ? ";

// The first list is taken by value, so joining onto the shared banner leaves the banner itself
// unchanged.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(Velkaro, ReportsTheSizeExtentAndCentre) {
    // The mesh is typed by hand, so its links are checked first; a slip there stops the test here
    // instead of showing up as a wrong report.
    ASSERT_TRUE(model_check::mesh_problems(fan()).empty());
    struct Case {
        double x0, y0, z0;
        std::vector<std::string> report;
    };
    // The limits are the origin plus the mesh's extremes: X runs from 500000 - 4 to 500000 + 10.5,
    // and Y starts at 4000000 - 3.25 = 3999996.75, printed as 3999996.8. The centre line shows the
    // origin itself, not the middle of the extent. In the second case -1000000 + 5.5 = -999994.5
    // just fills its nine columns, while the minimum -1000001.5 needs ten and turns into
    // asterisks.
    const Case cases[] = {
        {500000.0, 4000000.0, 100.0,
         {
             "",
             "      Number of points:     5   Number of triangles:     4",
             "",
             "                    -- MIN --                    -- MAX --",
             "",
             "     X coordinate    499996.0                     500010.5",
             "     Y coordinate   3999996.8                    4000007.8",
             "     Z coordinate        98.5                        105.5",
             "",
             // A northing that fills its field is kept apart from the easting.
             "     Center point X, Y, Z =  500000.00 4000000.00    100.00",
             "",
             "",
         }},
        // Values wider than their fields fill them with asterisks; the layout stays.
        {123456789.0, -20.04, -1000000.0,
         {
             "",
             "      Number of points:     5   Number of triangles:     4",
             "",
             "                    -- MIN --                    -- MAX --",
             "",
             "     X coordinate   *********                    *********",
             "     Y coordinate       -23.3                        -12.3",
             "     Z coordinate   *********                    -999994.5",
             "",
             "     Center point X, Y, Z = **********    -20.04 **********",
             "",
             "",
         }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        model_check::write_model(dir.path(), "SITE", c.x0, c.y0, c.z0, fan());
        const auto run = testing_support::run_program("velkaro", dir.path(), "SITE\n");
        EXPECT_EQ(run.status, 0);
        // One prompt only: after a report the program ends without asking for another model.
        const auto expected = concat(concat(banner, {prompt}), concat(c.report, {" NORMALLY"}));
        EXPECT_EQ(split_lines(run.output), expected) << run.output;
    }
}

TEST(Velkaro, ModelThatCannotBeOpenedAsksAgain) {
    TempDir dir;
    model_check::write_model(dir.path(), "SITE", 0, 0, 0, fan());
    const auto run = testing_support::run_program("velkaro", dir.path(), "NOPE\nSITE\n");
    EXPECT_EQ(run.status, 0);
    const auto lines = split_lines(run.output);
    ASSERT_GE(lines.size(), 11u);
    // Three lines of error follow the first prompt, so the second prompt is at index 10 and the
    // report begins after it.
    EXPECT_EQ(lines[6], prompt);
    EXPECT_EQ(lines[7], " ***ERROR*** cannot open terrain model header file");
    EXPECT_EQ(lines[8], " NOPE.HED");
    EXPECT_EQ(lines[9], " **REPORTED BY** GETMHF");
    EXPECT_EQ(lines[10], prompt);
    EXPECT_EQ(lines[12], "      Number of points:     5   Number of triangles:     4");
    EXPECT_EQ(lines.back(), " NORMALLY");
}

// A copy cut short is refused with a message naming the file, and the name asked again.
TEST(Velkaro, ModelWhoseFilesDisagreeIsAskedAgain) {
    TempDir dir;
    model_check::write_model(dir.path(), "SITE", 0, 0, 0, fan());
    auto tri = testing_support::read_bytes(dir / "SITE.TRI");
    // Only the triangle file loses bytes; the header still promises four triangles, so the two no
    // longer agree.
    tri.resize(tri.size() - 6);
    testing_support::write_bytes(dir / "SITE.TRI", tri);
    // The name is given once, so the second prompt meets the end of input and the run still ends
    // normally.
    const auto run = testing_support::run_program("velkaro", dir.path(), "SITE\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(split_lines(run.output),
              concat(banner, {prompt, " ***ERROR*** model triangle file SITE.TRI",
                              "             does not match the count of its header", " **REPORTED BY** OPNDTM", prompt,
                              " NORMALLY"}))
        << run.output;
}

TEST(Velkaro, EndOfInputEndsNormallyWithoutReport) {
    struct Case { const char* input; std::vector<std::string> after_banner; };
    // No model is written here. Input may end at the first prompt or at the one repeated after a
    // failed name; both must give status 0 and the closing line.
    const Case cases[] = {
        {"", {prompt, " NORMALLY"}},
        {"NOPE\n",
         {prompt, " ***ERROR*** cannot open terrain model header file", " NOPE.HED",
          " **REPORTED BY** GETMHF", prompt, " NORMALLY"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto run = testing_support::run_program("velkaro", dir.path(), c.input);
        EXPECT_EQ(run.status, 0) << c.input;
        EXPECT_EQ(split_lines(run.output), concat(banner, c.after_banner)) << run.output;
    }
}
