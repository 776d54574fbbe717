// corridor's design models end to end: the command file it writes is built by terrain and
// cut by tolm along the same alignment, and the finish sections are compared with the
// template and the grade line worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/corridor_runs.hpp"
#include "support/model_check.hpp"
#include "support/test_support.hpp"

namespace {

using corridor_runs::elevation_at;
using corridor_runs::read_sections;
using corridor_runs::run_corridor;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// Lanes 3.5 at -2 % and shoulders 2.0 at -4 % on both sides; the lanes rotate.
const char* const two_lanes =
    "! two lanes and shoulders\n"
    "LEFT  EP 3.5 -2%\n"
    "LEFT  SH 2.0 -4% FIXED\n"
    "RIGHT EP 3.5 -2%\n"
    "RIGHT SH 2.0 -4% FIXED\n";

class Design : public ::testing::Test {
protected:
    // Writes the inputs, runs corridor, terrain and tolm; the sections are in FIN.XS.
    void run(const std::string& alignment, const std::string& grade, const std::string& tpl) {
        write_file(dir / "road.tlm", alignment);
        write_file(dir / "road.grd", grade);
        write_file(dir / "road.tpl", tpl);
        const auto r = run_corridor(dir.path(), {"road.tlm", "--grade", "road.grd", "--template", "road.tpl",
                                                 "-o", "design.cmd"});
        ASSERT_EQ(r.status, 0) << r.err;
        report = r.out;
        warnings = r.err;
        const std::string terrain = corridor_runs::build_model(dir.path(), "design.cmd", "DES");
        ASSERT_NE(terrain.find(" NORMALLY"), std::string::npos) << terrain;
        problems = model_check::model_problems(dir.path(), "DES");
        corridor_runs::cut_sections(dir.path(), "road.tlm", "DES", "FIN.XS");
        sections = read_sections(dir / "FIN.XS");
    }

    TempDir dir;
    std::string report, warnings;
    std::vector<std::string> problems;
    std::vector<corridor_runs::Section> sections;
};

TEST_F(Design, StraightLevelRoadGivesSectionsOnTheTemplate) {
    run("REFERENCE 0 1000 2000\nINTERVAL 20\nEXTENT 5.5 5.5\nFINISH\nNE 100 0\nEND\n", "0 50\n100 50\n", two_lanes);
    EXPECT_TRUE(problems.empty()) << model_check::describe(problems);
    EXPECT_EQ(warnings, "");
    ASSERT_EQ(sections.size(), 6u);
    for (const auto& s : sections) {
        // By hand: 50 - 3.5 x 2 % at the lane edges, 0.08 lower again at the shoulders.
        const std::vector<std::pair<double, double>> expected = {
            {-5.5, 49.85}, {-3.5, 49.93}, {0, 50.00}, {3.5, 49.93}, {5.5, 49.85}};
        EXPECT_EQ(s.points, expected) << "station " << s.station;
    }
    // The command file: a centre on the centreline in the middle, five break lines, the boundary.
    const std::string cmd = read_file(dir / "design.cmd");
    EXPECT_NE(cmd.find("\nCENTER 1000.000 2040.000 50.000\n"), std::string::npos) << cmd;
    EXPECT_NE(cmd.find("\n! CL\nPATH 1000.000 1997.000 50.000 1000.000 2000.000 50.000\n"), std::string::npos) << cmd;
    for (const char* line : {"LEFT EP", "LEFT SH", "RIGHT EP", "RIGHT SH"}) {
        EXPECT_NE(cmd.find(std::string("\n! ") + line + "\nPATH "), std::string::npos) << line;
    }
    EXPECT_NE(cmd.find("\nDEFINE_BOUNDARY "), std::string::npos);
    EXPECT_EQ(cmd.substr(cmd.size() - 18), "CLOSE\nBUILD_MODEL\n");
    EXPECT_NE(report.find("6 stations from 0+00.00 to 1+00.00"), std::string::npos) << report;
}

// North 40, a left curve of radius 100 through 48 degrees (to 123.78), then north-west; a
// grade of 2 %; superelevation of 6 % rising to the right from 20 to 100.
const char* const curve_alignment =
    "REFERENCE 0 5000 10000\nINTERVAL 10\nEXTENT 5.5 5.5\nFINISH\nNE 40 0\nLEFT CURVE 100 48\nNW 40 48\nEND\n";
const std::string curve_template = std::string(two_lanes) + "SUPER 20 40 80 100 6%\n";

// In the first build, concavity filling closes three nearly collinear outer points of the first row
// (the apron before station 0) with a triangle of no area; the model is built again exactly.
// The sections are right either way (the test below).
TEST_F(Design, CurveModelIsSound) {
    run(curve_alignment, "0 100\n200 104\n", curve_template);
    EXPECT_TRUE(problems.empty()) << model_check::describe(problems);
}

TEST_F(Design, SuperelevationOnACurveFollowsTheTransitions) {
    run(curve_alignment, "0 100\n200 104\n", curve_template);
    EXPECT_EQ(warnings, "");
    ASSERT_EQ(sections.size(), 17u);
    // Station, left and right lane crossfall in per cent, rising outward, by hand.
    struct Case {
        double station, left, right;
    };
    const Case cases[] = {{0, -2, -2},  {10, -2, -2}, {20, -2, -2}, {30, -4, 2},   {40, -6, 6},  {50, -6, 6},
                          {60, -6, 6},  {70, -6, 6},  {80, -6, 6},  {90, -4, 2},   {100, -2, -2}, {110, -2, -2},
                          {120, -2, -2}, {130, -2, -2}, {140, -2, -2}, {150, -2, -2}, {160, -2, -2}};
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const auto& s = sections[i];
        const Case& c = cases[i];
        ASSERT_EQ(s.station, c.station);
        const double z = 100 + 0.02 * c.station;
        const double left = z + 3.5 * c.left / 100, right = z + 3.5 * c.right / 100;
        const std::pair<double, double> expected[] = {
            {-5.5, left - 0.08}, {-3.5, left}, {0, z}, {3.5, right}, {5.5, right - 0.08}};
        for (const auto& [offset, elevation] : expected) {
            EXPECT_NEAR(elevation_at(s, offset), elevation, 0.0051) << "station " << s.station << " offset " << offset;
        }
    }
}

TEST_F(Design, CrestAndSagCurvesGiveTheParabolaOnTheCentreline) {
    run("REFERENCE 0 1000 2000\nINTERVAL 10\nEXTENT 5.5 5.5\nFINISH\nNE 200 0\nEND\n",
        "0 100\n80 104 40\n140 101 40\n200 104\n", two_lanes);
    EXPECT_TRUE(problems.empty()) << model_check::describe(problems);
    ASSERT_EQ(sections.size(), 21u);
    // z = z(BVC) + g1 x + (g2 - g1) / (2 L) x^2 on the curves, by hand; straight grades of 5 %.
    const double centreline[] = {100,     100.5, 101,     101.5, 102,     102.5,   103,
                                 103.375, 103.5, 103.375, 103,   102.5,   102,     101.625,
                                 101.5,   101.625, 102,   102.5, 103,     103.5,   104};
    for (std::size_t i = 0; i < sections.size(); ++i) {
        EXPECT_EQ(sections[i].station, 10.0 * double(i));
        EXPECT_NEAR(elevation_at(sections[i], 0), centreline[i], 0.0051) << "station " << sections[i].station;
        EXPECT_NEAR(elevation_at(sections[i], 3.5), centreline[i] - 0.07, 0.0051) << "station " << sections[i].station;
    }
    EXPECT_NE(report.find("crest curve at 0+80.00: length 40.00"), std::string::npos) << report;
    EXPECT_NE(report.find("K 4.00"), std::string::npos) << report;
}

}  // namespace
