// The TOLM input commands: phase I parameters, the alignment of phase II, the stations cut on
// each element and the section lines written to the scratch file, with their clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/boundary.hpp"
#include "model/model_files.hpp"
#include "suite/command_reader.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "support/test_support.hpp"
#include "tolm/alignment.hpp"
#include "tolm/stations.hpp"
#include "tolm/tolm_state.hpp"

namespace {

using testing_support::ChangeDir;
using testing_support::TempDir;

constexpr float half_pi = 1.5707963f;

class Alignment : public ::testing::Test {
protected:
    // Runs both phases over the input file with the model centre at (x0, y0).
    void run(const std::string& input, double x0 = 0, double y0 = 0) {
        testing_support::write_file(dir / "IN.TXT", input);
        screen.clear();
        testing_support::reset_suite_for_test("", &screen);
        suite::set_program(suite::Program::tolm);
        tolm::reset_tolm_state();
        model::reset_model_state();
        model::reset_boundary();
        model::model_header().X0 = x0;
        model::model_header().Y0 = y0;
        suite::OPNERR(10, "ERRMSG.$CT", 0, 6);
        ASSERT_FALSE(suite::TXOPEN(7, "IN.TXT", false));
        suite::PRSNIT(7, 0, false, 6, 1, 2, 3);
        ASSERT_FALSE(suite::BFOPEN(9, "SCRATCH.TMP", 28, true));
        stopped = false;
        try {
            tolm::RDXNPT();
        } catch (const suite::ProgramStop& stop) {
            stopped = true;
            stop_text = stop.text;
        }
        records.clear();
        tolm::rewind_scratch();
        while (!tolm::REDXRS()) records.push_back(tolm::section_line());
    }

    std::vector<float> stations() const {
        std::vector<float> out;
        for (const auto& r : records) out.push_back(r.station);
        return out;
    }

    bool says(const std::string& text) const { return screen.find(text) != std::string::npos; }

    TempDir dir;
    ChangeDir cd{dir.path()};
    std::string screen;
    bool stopped = false;
    std::string stop_text;
    std::vector<tolm::XSLINE> records;
};

const char* const parameters = "REFERENCE 1000 0 0\nINTERVAL 1000\nEXTENT 5 5\n";

TEST_F(Alignment, SelectIsSortedAndStationsBelowTheFirstAreRemoved) {
    run("REFERENCE 100 0 0\nINTERVAL 1000\nEXTENT 5 5\nSELECT 150 120 130\n* 110 100\n"
        "FIRST STATION 115\nEXIST\n");
    const auto& a = tolm::alignment();
    ASSERT_EQ(a.nselected, 3);
    EXPECT_EQ(a.selected[0], 120.0f);
    EXPECT_EQ(a.selected[1], 130.0f);
    EXPECT_EQ(a.selected[2], 150.0f);
    EXPECT_EQ(a.cut, 115.0f);
    EXPECT_EQ(a.base, 115.0f);
    EXPECT_FALSE(stopped);
}

TEST_F(Alignment, SelectLineWithTooManyValuesKeepsTheStoredOnes) {
    std::string line = "SELECT";
    for (int i = 26; i >= 1; --i) line += " " + std::to_string(i);
    run("REFERENCE 0 0 0\nINTERVAL 1000\nEXTENT 5 5\n" + line + "\nEXIST\n");
    EXPECT_TRUE(says("too many values on the card")) << screen;
    const auto& a = tolm::alignment();
    ASSERT_EQ(a.nselected, 25);
    EXPECT_EQ(a.selected[0], 2.0f);
    EXPECT_EQ(a.selected[24], 26.0f);
}

TEST_F(Alignment, BearingThereAndBackReturnsToTheStart) {
    run(std::string(parameters) + "EXIST\nNE 100 45\nSW 100 45\nEND\n", 500, 700);
    const auto& a = tolm::alignment();
    EXPECT_NEAR(a.x, -500, 1e-3);  // the reference point (0, 0) less the model centre
    EXPECT_NEAR(a.y, -700, 1e-3);
    EXPECT_FLOAT_EQ(a.station, 1200);
    EXPECT_NEAR(a.direction, -3 * half_pi / 2, 1e-5);  // south-west
}

TEST_F(Alignment, BearingAnglesFromTheirQuadrants) {
    struct Case {
        const char* card;
        float x, y;
    };
    // From (0, 0), 10 units on bearings of 30 degrees; NW 10 45 30 is 45.5 degrees west of north.
    const Case cases[] = {
        {"NE 10 30", 5.0f, 8.660254f},   {"NW 10 30", -5.0f, 8.660254f},
        {"SW 10 30", -5.0f, -8.660254f}, {"SE 10 30", 5.0f, -8.660254f},
        {"NW 10 45 30", -7.132504f, 7.009093f}, {"NE 10 29 59 60", 5.0f, 8.660254f},
    };
    for (const Case& c : cases) {
        run(std::string(parameters) + "EXIST\n" + c.card + "\n");
        EXPECT_NEAR(tolm::alignment().x, c.x, 1e-4) << c.card;
        EXPECT_NEAR(tolm::alignment().y, c.y, 1e-4) << c.card;
        EXPECT_FLOAT_EQ(tolm::alignment().station, 1010) << c.card;
    }
}

// After a straight heading along +x, LEFT CURVE 50 90: centre 50 to the left, end 50 ahead
// and 50 to the left, direction a quarter turn larger, station 50 x 90 x 0.0174533 larger.
// A section 45 degrees into the curve lies on the radius through that point, its left end
// towards the centre.
TEST_F(Alignment, LeftCurveFromAStraight) {
    const float arc = 50 * 90 * 0.0174533f;
    const float middle = 1010 + arc / 2;
    run("REFERENCE 1000 0 0\nINTERVAL 1000\nEXTENT 5 8\nSELECT " + std::to_string(middle) +
        "\nEXIST\nNE 10 90\nLEFT CURVE 50 90\n");
    const auto& a = tolm::alignment();
    EXPECT_NEAR(a.x, 60, 1e-3);
    EXPECT_NEAR(a.y, 50, 1e-3);
    EXPECT_NEAR(a.direction, half_pi, 1e-5);
    EXPECT_NEAR(a.station, 1010 + arc, 1e-3);
    ASSERT_EQ(records.size(), 2u);
    const tolm::XSLINE& s = records[1];
    const float e = std::sqrt(0.5f);
    EXPECT_NEAR(s.station, middle, 1e-3);
    EXPECT_NEAR(s.cx, 10 + 50 * e, 1e-3);
    EXPECT_NEAR(s.cy, 50 - 50 * e, 1e-3);
    EXPECT_NEAR(s.lx, 10 + 45 * e, 1e-3);
    EXPECT_NEAR(s.ly, 50 - 45 * e, 1e-3);
    EXPECT_NEAR(s.rx, 10 + 58 * e, 1e-3);
    EXPECT_NEAR(s.ry, 50 - 58 * e, 1e-3);
}

TEST_F(Alignment, RightCurveTurnsTheOtherWay) {
    run(std::string(parameters) + "EXIST\nNE 10 90\nRIGHT CURVE 50 90\n");
    const auto& a = tolm::alignment();
    EXPECT_NEAR(a.x, 60, 1e-3);
    EXPECT_NEAR(a.y, -50, 1e-3);
    EXPECT_NEAR(a.direction, -half_pi, 1e-5);
}

TEST_F(Alignment, PendingRadiusPointServesTheNextCurve) {
    run("REFERENCE 1000 100 200\nINTERVAL 1000\nEXTENT 5 5\nEXIST\nRADIUS POINT 110 250\nNE 10 90\n"
        "LEFT CURVE 90\n", 100, 200);
    const auto& a = tolm::alignment();
    EXPECT_NEAR(a.x, 60, 1e-3);
    EXPECT_NEAR(a.y, 50, 1e-3);
    EXPECT_NEAR(a.station, 1010 + 50 * 90 * 0.0174533f, 1e-3);
    EXPECT_FALSE(a.radius_given);
}

TEST_F(Alignment, RefusedElementsMoveNothing) {
    struct Case {
        const char* card;
        const char* message;
    };
    const Case cases[] = {
        {"RADIUS POINT 0 0\nLEFT CURVE 90", "curve radius too small:       0.0000"},
        {"LEFT CURVE 0.0009 90", "curve radius too small:       0.0009"},
        {"INVERSE 0 0", "INVERSE straight has no length: refused"},
        {"NE 0 45", "length of a straight must be positive:        0.000"},
        {"SW 1", "SW needs at least two values"},
        {"SE 1 2 3 4 5", "SE has more than four values"},
        {"INVERSE 5", "INVERSE needs exactly two values"},
        {"RADIUS POINT 1 2 3\nLEFT CURVE 90", "RADIUS POINT needs exactly two values"},
        {"RADIUS POINT 5 5\nRIGHT CURVE", "RIGHT CURVE with a radius point needs the central angle"},
        {"RADIUS POINT 5 5\nRIGHT CURVE 1 2 3 4", "RIGHT CURVE with a radius point has more than three"},
    };
    for (const Case& c : cases) {
        run(std::string(parameters) + "EXIST\n" + c.card + "\nEND\n");
        EXPECT_TRUE(says(c.message)) << c.card << "\n" << screen;
        EXPECT_TRUE(says("During PHASE II")) << c.card;
        const auto& a = tolm::alignment();
        EXPECT_EQ(a.x, 0.0f) << c.card;
        EXPECT_EQ(a.y, 0.0f) << c.card;
        EXPECT_EQ(a.station, 1000.0f) << c.card;
    }
}

TEST_F(Alignment, RegularAndSelectedStations) {
    run("REFERENCE 1000 0 0\nINTERVAL 25\nEXTENT 5 5\nSELECT 1010 1050\nEXIST\nNE 80 90\n");
    EXPECT_EQ(stations(), (std::vector<float>{1000, 1010, 1025, 1050, 1075}));
}

TEST_F(Alignment, NoStationBeyondTheLast) {
    run("REFERENCE 1000 0 0\nINTERVAL 25\nEXTENT 5 5\nLAST STATION 1060\nEXIST\nNE 200 90\nNE 100 0\n");
    EXPECT_EQ(stations(), (std::vector<float>{1000, 1025, 1050}));
    // Phase II ended when the last station was passed: the second element was never read.
    EXPECT_NEAR(tolm::alignment().x, 0, 1e-3);
}

TEST_F(Alignment, FirstStationBeyondTheFirstElement) {
    run("REFERENCE 1000 0 0\nINTERVAL 25\nEXTENT 2 3\nFIRST STATION 1030\nEXIST\nNE 20 90\nNE 40 0\n");
    EXPECT_EQ(stations(), (std::vector<float>{1030, 1055}));
    ASSERT_FALSE(records.empty());
    // On the second element, heading north from (20, 0): left is west.
    EXPECT_NEAR(records[0].cx, 20, 1e-3);
    EXPECT_NEAR(records[0].cy, 10, 1e-3);
    EXPECT_NEAR(records[0].lx, 18, 1e-3);
    EXPECT_NEAR(records[0].rx, 23, 1e-3);
}

TEST_F(Alignment, StationBeforeTheReferenceIsOnTheBackwardExtension) {
    run("REFERENCE 1000 0 0\nINTERVAL 25\nEXTENT 1 1\nFIRST STATION 990\nEXIST\nNE 10 90\n");
    ASSERT_EQ(stations(), (std::vector<float>{990}));
    EXPECT_NEAR(records[0].cx, -10, 1e-3);
    EXPECT_NEAR(records[0].cy, 0, 1e-3);
}

TEST_F(Alignment, ZeroExtentsGiveEndsAtTheCentre) {
    run("REFERENCE 1000 0 0\nINTERVAL 10\nEXTENT 0 0\nEXIST\nNE 10 30\n");
    ASSERT_EQ(records.size(), 2u);
    for (const auto& r : records) {
        EXPECT_EQ(r.lx, r.cx);
        EXPECT_EQ(r.ly, r.cy);
        EXPECT_EQ(r.rx, r.cx);
        EXPECT_EQ(r.ry, r.cy);
    }
}

// A square boundary 0..100 and an alignment along y = 50 heading east, stations at x = 10, 60
// and 110: the last section lies wholly outside.
TEST_F(Alignment, SectionLinesAreClippedToTheBoundary) {
    const std::string boundary =
        "DEFINE_BOUNDARY 0 0\nINVERSE 100 0\nINVERSE 100 100\nINVERSE 0 100\nCLOSE\n";
    struct Case {
        const char* extent;
        float left_y, right_y;  // clipped ends at x = 10 and 60
        bool left_moved, right_moved;
    };
    const Case cases[] = {
        {"EXTENT 30 70", 80, 0, false, true},
        {"EXTENT 70 30", 100, 20, true, false},
        {"EXTENT 70 70", 100, 0, true, true},
        {"EXTENT 20 20", 70, 30, false, false},
    };
    for (const Case& c : cases) {
        run("REFERENCE 0 10 50\nINTERVAL 50\n" + std::string(c.extent) + "\n" + boundary +
            "EXIST\nNE 120 90\n");
        ASSERT_EQ(stations(), (std::vector<float>{0, 50})) << c.extent;
        for (const auto& r : records) {
            EXPECT_NEAR(r.ly, c.left_y, 1e-3) << c.extent;
            EXPECT_NEAR(r.ry, c.right_y, 1e-3) << c.extent;
        }
        EXPECT_EQ(says("left end moved onto the boundary at station     0+ 0.00"), c.left_moved) << c.extent;
        EXPECT_EQ(says("right end moved onto the boundary at station     0+50.00"), c.right_moved) << c.extent;
        EXPECT_TRUE(says("section dropped: no proper boundary crossing at     1+ 0.00")) << c.extent;
    }
}

TEST_F(Alignment, BoundaryIsShiftedToModelCoordinates) {
    run("REFERENCE 0 1010 2050\nINTERVAL 50\nEXTENT 30 70\n"
        "DEFINE_BOUNDARY 1000 2000\nINVERSE 1100 2000\nINVERSE 1100 2100\nINVERSE 1000 2100\nCLOSE\n"
        "EXIST\nNE 10 90\n", 1000, 2000);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NEAR(records[0].ry, 0, 1e-3);
    EXPECT_NEAR(records[0].ly, 80, 1e-3);
}

TEST_F(Alignment, MissingParametersAreReported) {
    run("EXIST\nNE 10 90\n");
    EXPECT_TRUE(says("REFERENCE station and point not given"));
    EXPECT_TRUE(says("INTERVAL not given"));
    EXPECT_TRUE(says("EXTENT not given"));
    EXPECT_TRUE(says("During PHASE I"));
}

TEST_F(Alignment, NonPositiveIntervalIsRefused) {
    run("REFERENCE 1000 0 0\nINTERVAL 0\nEXTENT 5 5\nEXIST\nNE 10 90\n");
    EXPECT_TRUE(says("INTERVAL must be greater than zero, refused:        0.000")) << screen;
    EXPECT_TRUE(says("During PHASE I"));
    EXPECT_FALSE(tolm::alignment().interval_given);
}

TEST_F(Alignment, StationThatNoLongerAdvancesEndsTheGeneration) {
    // At 10000000 a single has no room for 0.1: the next station equals the last.
    run("REFERENCE 10000000 0 0\nINTERVAL 0.1\nEXTENT 1 1\nEXIST\nNE 10 90\nNE 10 0\n");
    EXPECT_EQ(stations(), (std::vector<float>{10000000}));
    EXPECT_TRUE(says("station does not advance")) << screen;
    EXPECT_NEAR(tolm::alignment().y, 10, 1e-3);  // the alignment itself was read to the end
}

TEST_F(Alignment, StopCardEndsTheRunAtOnce) {
    for (const char* input : {"REFERENCE 1000 0 0\nSTOP\nEXIST\nNE 10 90\n",
                              "REFERENCE 1000 0 0\nINTERVAL 10\nEXTENT 1 1\n",
                              "REFERENCE 1000 0 0\nINTERVAL 10\nEXTENT 1 1\nEXIST\nSTOP\nNE 10 90\n"}) {
        run(input);
        EXPECT_TRUE(stopped) << input;
        EXPECT_EQ(stop_text, "") << input;
        EXPECT_TRUE(says(" STOP command in input file - TOLM terminated")) << input;
        EXPECT_TRUE(records.empty()) << input;
    }
}

TEST_F(Alignment, ContinuationOutsideSelectIsAnError) {
    run(std::string(parameters) + "* 10 20\nEXIST\n");
    EXPECT_TRUE(says("continuation card with nothing to continue"));
    EXPECT_TRUE(says("During PHASE I"));
}

TEST_F(Alignment, FinishSetsTheSurfaceKind) {
    run(std::string(parameters) + "FINISH\n");
    EXPECT_TRUE(tolm::alignment().finish);
    run(std::string(parameters) + "EXIST\n");
    EXPECT_FALSE(tolm::alignment().finish);
}

// One huge element at a small interval made tens of millions of sections and filled the disk
// with the scratch file: such an element is refused like any other bad one.
TEST_F(Alignment, ElementOfMoreThanAMillionSectionsIsRefused) {
    struct Case {
        const char* input;
        std::size_t records;  // written by the elements that were accepted
        const char* message;
    };
    const Case cases[] = {
        // 1000000 sections from 0 to 999999 is the most an element may give.
        {"REFERENCE 0 0 0\nINTERVAL 1\nEXTENT 1 1\nEXIST\nNE 999999 90\n", 1000000, nullptr},
        {"REFERENCE 0 0 0\nINTERVAL 1\nEXTENT 1 1\nEXIST\nNE 1000000 90\nNE 10 0\n", 11,
         " ***ERROR*** NE would give more than 1000000 sections: refused\n **REPORTED BY** NEAST\n"},
        {"REFERENCE 0 0 0\nINTERVAL 0.01\nEXTENT 1 1\nEXIST\nINVERSE 100000 0\n", 0,
         "INVERSE would give more than 1000000 sections: refused"},
        {"REFERENCE 0 0 0\nINTERVAL 0.001\nEXTENT 1 1\nEXIST\nLEFT CURVE 1000000 90\n", 0,
         "LEFT CURVE would give more than 1000000 sections: refused"},
        // A last station bounds the element; selected stations count too.
        {"REFERENCE 0 0 0\nINTERVAL 1\nEXTENT 1 1\nLAST STATION 5\nEXIST\nNE 1000000000 90\n", 6, nullptr},
        {"REFERENCE 0 0 0\nINTERVAL 1\nEXTENT 1 1\nSELECT 0.5\nEXIST\nNE 999999 90\n", 0,
         "NE would give more than 1000000 sections"},
        // Counted from a first station far before the element, 10000000 stations of 100000.
        {"REFERENCE 0 0 0\nINTERVAL 100000\nEXTENT 1 1\nFIRST STATION -1000000000000\n"
         "EXIST\nSE 1 0\n", 0, "SE would give more than 1000000 sections"},
        // Where the interval does not move a single-precision station on, one section is cut
        // and the generation ends there.
        {"REFERENCE 0 0 0\nINTERVAL 1\nEXTENT 1 1\nFIRST STATION -300000000000000000000000000000000000000\n"
         "EXIST\nSE 1 0\n", 1, nullptr},
    };
    for (const Case& c : cases) {
        run(c.input);
        EXPECT_EQ(records.size(), c.records) << c.input;
        if (c.message) {
            EXPECT_TRUE(says(c.message)) << c.input << screen;
            EXPECT_TRUE(says("During PHASE II")) << c.input;
        } else {
            EXPECT_FALSE(says("sections: refused")) << c.input << screen;
        }
    }
    // The refused element moved nothing: the next one starts at the reference point.
    run(cases[1].input);
    EXPECT_NEAR(tolm::alignment().y, 10, 1e-3);
    EXPECT_NEAR(tolm::alignment().x, 0, 1e-3);
}

// Many elements within their own limit could still fill the disk: the run stops.
TEST_F(Alignment, ScratchFileOfMoreThanTwoMillionLinesStopsTheRun) {
    run("REFERENCE 0 0 0\nINTERVAL 1\nEXTENT 1 1\nEXIST\nNE 999999 90\nNE 999999 90\nNE 999999 90\n");
    EXPECT_TRUE(stopped);
    EXPECT_EQ(stop_text, "ABNORMALLY");
    EXPECT_EQ(records.size(), std::size_t(tolm::most_section_lines));
    EXPECT_TRUE(says(" ***SEVERE** scratch file past 72 MB (2000000 section lines): run stopped\n"
                     " **REPORTED BY** WRTXRS\n"))
        << screen;
}

}  // namespace
