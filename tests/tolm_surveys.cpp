// TOLM end to end through models of real-world layouts: sections across grid-subset surveys,
// many of them running along grid lines through model points and mesh edges, and finish sections
// through a design corridor's points. Every section whose ends lie inside the model is whole:
// it starts at its left extent, ends at its right extent, and its offsets never run back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/grid_surveys.hpp"
#include "support/model_check.hpp"
#include "support/test_support.hpp"

using testing_support::TempDir;

namespace {

const std::string kGrid = std::string(EARTHWORK_FIXTURES) + "/../../data/grids/jacksboro.asc";

using Section = testing_support::CrossSection;

std::string alignment(const char* kind, double x, double y, double bearing, double length, double interval,
                      double extent) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "REFERENCE 0 %.3f %.3f\nINTERVAL %.4f\nEXTENT %.1f %.1f\n%s\nNE %.3f %.6f 0\nEND\n", x, y,
                  interval, extent, extent, kind, length, bearing);
    return text;
}

struct Cut {
    std::string terrain, tolm;
    std::vector<Section> sections;
};

Cut build_and_cut(const TempDir& dir, const std::string& commands, const std::string& tlm) {
    testing_support::write_file(dir / "survey.cmd", commands);
    testing_support::write_file(dir / "sections.tlm", tlm);
    Cut c;
    c.terrain = testing_support::run_program("terrain", dir.path(), "survey.cmd\nn\nSITE\n").output;
    c.tolm = testing_support::run_program("tolm", dir.path(), "sections.tlm\nxs.txt\nn\nSITE\n").output;
    c.sections = testing_support::read_cross_sections(dir / "xs.txt");
    return c;
}

// Whole: from -extent to +extent (as written, two decimals), never running back, and the run
// reports no section that leaves the model or runs back.
void expect_whole(const Cut& c, double extent, std::size_t sections, const std::string& what) {
    EXPECT_EQ(model_check::describe(model_check::model_problems(".", "SITE")), "");
    EXPECT_EQ(c.tolm.find("leaves the model"), std::string::npos) << what << "\n" << c.tolm;
    EXPECT_EQ(c.tolm.find("no exit edge"), std::string::npos) << what << "\n" << c.tolm;
    EXPECT_EQ(c.tolm.find("offsets run back"), std::string::npos) << what << "\n" << c.tolm;
    EXPECT_EQ(c.sections.size(), sections) << what;
    for (const Section& s : c.sections) {
        ASSERT_GE(s.points.size(), 2u) << what << " at " << s.station;
        EXPECT_DOUBLE_EQ(s.points.front().first, -extent) << what << " at " << s.station;
        EXPECT_DOUBLE_EQ(s.points.back().first, extent) << what << " at " << s.station;
        for (std::size_t i = 1; i < s.points.size(); ++i) {
            EXPECT_GE(s.points[i].first, s.points[i - 1].first) << what << " at " << s.station;
        }
    }
}

}  // namespace

TEST(SurveySections, AcrossGridSubsetsAlongGridLinesAreWhole) {
    const grid_surveys::Grid grid = grid_surveys::read_grid(kGrid);
    struct Case {
        const char* what;
        double turn, scale;
        bool ridge, boundary;
    };
    const Case cases[] = {
        {"lattice, break line", 0, 1, true, false},
        {"lattice, break line and boundary", 0, 1, true, true},
        {"small cells, break line", 0, 0.1, true, false},
        {"turned 25 degrees", 25, 1, false, false},
        {"turned 37.5 degrees, break line", 37.5, 1, true, false},
        {"turned, small cells, boundary", 25, 0.1, false, true},
    };
    int seed = 40;
    for (const Case& k : cases) {
        grid_surveys::Survey s;
        s.col0 = 60 + seed;
        s.row0 = 50 + seed / 2;
        s.cols = s.rows = 40;
        s.keep = 0.55;
        s.seed = static_cast<uint32_t>(++seed);
        s.turn = k.turn;
        s.scale = k.scale;
        s.ridge = k.ridge;
        s.boundary = k.boundary;
        // Along the middle row from ten columns west of the middle node to ten east, sections
        // every column down the columns, eight rows each way: along grid lines, through the
        // points of the break line and of every column.
        const grid_surveys::Point m = grid_surveys::middle_node(grid, s);
        const double a = (90.0 - grid_surveys::row_bearing(s)) * 3.14159265358979323846 / 180.0;
        const double column = grid.dx * k.scale;
        const double extent = std::floor(8 * grid.dy * k.scale);
        TempDir dir;
        testing_support::ChangeDir in(dir.path());
        const Cut c = build_and_cut(dir, grid_surveys::commands(grid, s),
                                    alignment("EXIST", m.x - 10 * column * std::cos(a), m.y - 10 * column * std::sin(a),
                                              grid_surveys::row_bearing(s), 20.5 * column, column, extent));
        expect_whole(c, extent, 21, k.what);
    }
}

TEST(SurveySections, ThroughADesignCorridorsPointsAreWhole) {
    // Finish sections at the corridor's stations pass through its three points at each: offsets
    // -10, 0 and 10, the road's elevation at the centre and 0.2 lower at the edges (2 % cross
    // fall over 10 m), rising 0.02 a metre along the road.
    for (const double bearing : {0.0, 30.0, 77.0}) {
        grid_surveys::Corridor corridor;
        corridor.bearing = bearing;
        TempDir dir;
        testing_support::ChangeDir in(dir.path());
        const std::string what = "bearing " + std::to_string(bearing);
        const Cut c = build_and_cut(dir, grid_surveys::corridor_commands(corridor),
                                    alignment("FINISH", corridor.x0, corridor.y0, bearing,
                                              (corridor.stations - 1) * corridor.interval, corridor.interval,
                                              corridor.half_width));
        expect_whole(c, corridor.half_width, std::size_t(corridor.stations), what);
        for (const Section& s : c.sections) {
            const double centre = corridor.z0 + s.station * corridor.grade;
            bool at_centre = false;
            for (const auto& [offset, z] : s.points) {
                // Where the section runs along the model's first or last row, a hair outside it,
                // the middle point is met where the line crosses the outer edge beside it.
                if (std::fabs(offset) <= 0.02) {
                    at_centre = true;
                    EXPECT_NEAR(z, centre, 0.006) << what << " at " << s.station;
                }
            }
            EXPECT_TRUE(at_centre) << what << " at " << s.station;
            EXPECT_NEAR(s.points.front().second, centre - 0.2, 0.006) << what << " at " << s.station;
            EXPECT_NEAR(s.points.back().second, centre - 0.2, 0.006) << what << " at " << s.station;
        }
    }
}
