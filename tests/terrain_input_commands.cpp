// The input commands through real command files: what reaches the raw point file and the
// path and contour lists, the settings, and the messages of refused cards.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/terrain_input_harness.hpp"

using terrain_input_harness::InputRun;
using terrain_input_harness::lines_starting;
using terrain_input_harness::ListRecord;
using terrain_input_harness::RawPoint;

namespace {

// A point as it should stand in the raw point file, after bias, perturbation and splitting. It
// carries no sequence number, because expect_points derives that from the position in the list.
struct Point3 {
    double X, Y, Z;
};

// Compares the points in file order. A wrong count returns from this helper only, so the caller
// goes on with its next case.
void expect_points(const std::vector<RawPoint>& got, const std::vector<Point3>& want,
                   const std::string& label) {
    ASSERT_EQ(got.size(), want.size()) << label;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].X, want[i].X, 1e-9) << label << " point " << i + 1;
        EXPECT_NEAR(got[i].Y, want[i].Y, 1e-9) << label << " point " << i + 1;
        EXPECT_NEAR(got[i].Z, want[i].Z, 1e-9) << label << " point " << i + 1;
        // Sequence numbers start at 1 and run without gaps, also across points that were split off
        // or dropped.
        EXPECT_EQ(got[i].number, static_cast<int16_t>(i + 1)) << label << " point " << i + 1;
    }
}

// The line after the first line that begins with `start`.
std::string line_after(const std::string& screen, const std::string& start) {
    // Gives an empty string when no line matches or when the match is the last line; the loop
    // bound keeps i + 1 inside the list.
    const auto lines = testing_support::split_lines(screen);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].rfind(start, 0) == 0) return lines[i + 1];
    return "";
}

// The closing summary of a run with refused cards. It is expected once per run, however many cards
// were refused.
const char* const kErrorsLine = " ***ERROR*** input errors (Input data errors), see the messages above";

}  // namespace

// Cards that must be accepted without any message, each with the exact points it should leave.
TEST(TerrainInput, PointsReachTheRawPointFile) {
    struct Case {
        const char* label;
        const char* commands;
        std::vector<Point3> points;
    };
    // A segment longer than the maximum is cut into equal parts: 25 over a maximum of 10 needs 3
    // parts of 25/3, with Z rising 0, 2, 4, 6. Spacing is measured from the last point kept, so
    // 0.6 is dropped under the default minimum of 1, while 1.2 is kept though it lies only 0.6
    // from the dropped point. Perturbation adds the range, 0.1 by default, times a table value: 3
    // becomes 3.06589787. In "points,1,2" the comma right after the word makes an empty first
    // value, read as 0.
    const Case cases[] = {
        {"loose points and a continuation", "POINTS 1 2 3 4 5 6\n* 7 8 9\nBUILD_MODEL\n",
         {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
        {"segment of 25 split into 3 parts", "SET_MIN_MAX 1 10\nPATH 0 0 0 25 0 6\nBUILD_MODEL\n",
         {{0, 0, 0}, {25.0 / 3, 0, 2}, {50.0 / 3, 0, 4}, {25, 0, 6}}},
        {"segment of 0.5 dropped", "PATH 0 0 0 0.5 0 1 3 0 2\nBUILD_MODEL\n", {{0, 0, 0}, {3, 0, 2}}},
        {"dropped point leaves the previous point", "PATH 0 0 0 0.6 0 1 1.2 0 2\n",
         {{0, 0, 0}, {1.2, 0, 2}}},
        {"contour points take the first elevation", "CONTOUR 0 0 7 10 0 10 10\n* 0 10\nCLOSE\n",
         {{0, 0, 7}, {10, 0, 7}, {10, 10, 7}, {0, 10, 7}}},
        {"path continuation triples", "PATH 0 0 1\n* 5 0 2 5 5 3\n", {{0, 0, 1}, {5, 0, 2}, {5, 5, 3}}},
        {"bias replaces the old bias", "SET_BIAS 1 1 1\nSET_BIAS 100 200 3\nPOINTS 0 0 0\n",
         {{100, 200, 3}}},
        {"bias applies to later points only", "POINTS 1 1 1\nSET_BIAS 10 0 0\nPOINTS 1 1 1\n",
         {{1, 1, 1}, {11, 1, 1}}},
        {"perturbation starts at the second table value",
         "PERTURB_ON\nPOINTS 1 2 3 4 5 6\nPERTURB_OFF\nPOINTS 7 8 9\n",
         {{1, 2, 3 + 0.1 * 0.6589787}, {4, 5, 6 + 0.1 * -0.5025897}, {7, 8, 9}}},
        {"perturbation with range 0 changes nothing", "SET_RANGE 0\nPERTURB_ON\nPOINTS 1 2 3\n",
         {{1, 2, 3}}},
        {"perturbation range", "SET_RANGE 2\nPERTURB_ON\nPOINTS 1 2 3\n", {{1, 2, 3 + 2 * 0.6589787}}},
        {"split points are biased once", "SET_BIAS 100 0 0\nSET_MIN_MAX 1 10\nPATH 0 0 0 15 0 3\n",
         {{100, 0, 0}, {107.5, 0, 1.5}, {115, 0, 3}}},
        {"comment after a value ends the card", "POINTS 1 2 3!survey 4 5 6\n", {{1, 2, 3}}},
        {"lower case and commas", "points,1,2\n", {{0, 1, 2}}},
        {"close card outside a line is not an input error", "CLOSE\nPOINTS 1 2 3\n", {{1, 2, 3}}},
        {"end of file ends the input", "POINTS 1 2 3", {{1, 2, 3}}},
        {"cards after BUILD_MODEL are not read", "POINTS 1 2 3\nBUILD_MODEL\nPOINTS 4 5 6\n", {{1, 2, 3}}},
    };
    for (const Case& c : cases) {
        InputRun run;
        const auto stop = run.read(c.commands);
        EXPECT_FALSE(stop) << c.label << ": " << run.screen;
        expect_points(run.raw_points(), c.points, c.label);
        // The prefix covers errors of every wording, so a card that yields the right points but
        // also complains fails here.
        EXPECT_EQ(lines_starting(run.screen, " ***"), 0) << c.label << ": " << run.screen;
    }
}

// A list record pairs a line number with the sequence number of a raw point. The lists hold
// references, not coordinates, so they must stay in step with the raw point file.
TEST(TerrainInput, LineListsRecordSequenceNumbers) {
    struct Case {
        const char* label;
        const char* commands;
        std::vector<ListRecord> contours;
        std::vector<ListRecord> paths;
        bool contours_present, paths_present;
    };
    // Closing a line repeats the record of its first point and writes no new point: after a closed
    // path of points 1 and 2, the next path starts with point 3. Loose points use up sequence
    // numbers too, so the second path begins at 4 after one loose point. An unlisted line still
    // writes its points but takes no line number, hence {1, 3} for the first listed line after two
    // unlisted points.
    const Case cases[] = {
        {"path of one point closed", "PATH 1 1 1\nCLOSE\n", {}, {{1, 1}, {1, 1}}, false, true},
        {"closed contour repeats its first point", "CONTOUR 0 0 7 10 0 10 10\nCLOSE\n",
         {{1, 1}, {1, 2}, {1, 3}, {1, 1}}, {}, true, false},
        {"two paths and loose points between",
         "PATH 0 0 0 5 0 0\nPOINTS 50 50 50\nPATH 20 20 0 25 20 0\n", {},
         {{1, 1}, {1, 2}, {2, 4}, {2, 5}}, false, true},
        {"path lists off", "NOLIST_PATHS\nPATH 0 0 0 5 0 0\nCLOSE\nLIST_PATHS\nPATH 9 9 9\n", {},
         {{1, 3}}, false, true},
        {"contour lists off", "NOLIST_CONTOURS\nCONTOUR 0 0 0 5 0\nLIST_CONTOURS\nCONTOUR 9 9 9\n",
         {{1, 3}}, {}, true, false},
        {"nothing listed", "NOLIST_CONTOURS\nCONTOUR 0 0 0 5 0\n", {}, {}, false, false},
        {"loose points go to no list", "POINTS 1 2 3\n", {}, {}, false, false},
        {"a closed line ends the line", "PATH 0 0 0 5 0 0\nCLOSE\nPATH 20 20 0\n", {},
         {{1, 1}, {1, 2}, {1, 1}, {2, 3}}, false, true},
    };
    for (const Case& c : cases) {
        InputRun run;
        EXPECT_FALSE(run.read(c.commands)) << c.label << ": " << run.screen;
        EXPECT_EQ(run.list(terrain::units().contour_list), c.contours) << c.label;
        EXPECT_EQ(run.list(terrain::units().path_list), c.paths) << c.label;
        // The flags follow what was listed, not what was read: a contour read while listing is off
        // leaves its flag false.
        EXPECT_EQ(terrain::units().contours_present, c.contours_present) << c.label;
        EXPECT_EQ(terrain::units().paths_present, c.paths_present) << c.label;
        // Several cases end without CLOSE, so the end of the input must itself end the open line.
        EXPECT_FALSE(terrain::input_state().line_open) << c.label;
    }
}

// Each case checks the message, the routine that reports it, the error summary and the points that
// survive.
TEST(TerrainInput, RefusedCardsAreReportedAndCounted) {
    struct Case {
        const char* label;
        const char* commands;
        const char* message;   // the message line
        const char* reporter;  // the reporter line
        int points;            // raw points written
    };
    // A card with a wrong number of values is refused whole: POINTS 1 2 3 4 leaves nothing, and
    // the one point comes from the next card. A coordinate that is too large costs only its own
    // point, so the point before it on the card stays. A card with a bad number also ends the
    // continuation, and the next * card has nothing to continue. The segment of 100 at a maximum
    // of 0.002 would need 50000 parts, above 32767, so only its start point is written.
    const Case cases[] = {
        {"minimum 0", "SET_MIN_MAX 0 5\nPOINTS 1 1 1\n", " ***ERROR*** values out of range for SET_MIN_MAX",
         " **REPORTED BY** STMNMX", 1},
        {"minimum equal to maximum", "SET_MIN_MAX 5 5\n",
         " ***ERROR*** values out of range for SET_MIN_MAX", " **REPORTED BY** STMNMX", 0},
        {"one spacing value", "SET_MIN_MAX 5\n", " ***ERROR*** SET_MIN_MAX needs exactly two values",
         " **REPORTED BY** STMNMX", 0},
        {"negative range", "SET_RANGE -1\n", " ***ERROR*** values out of range for SET_RANGE",
         " **REPORTED BY** SETRNG", 0},
        {"range without value", "SET_RANGE\n", " ***ERROR*** SET_RANGE needs exactly one value",
         " **REPORTED BY** SETRNG", 0},
        {"bias of two values", "SET_BIAS 1 2\n", " ***ERROR*** SET_BIAS has the wrong number of values",
         " **REPORTED BY** SETBIS", 0},
        {"centre of four values", "CENTER 1 2 3 4\n", " ***ERROR*** CENTER has the wrong number of values",
         " **REPORTED BY** CENTER", 0},
        {"points not in triples", "POINTS 1 2 3 4\nPOINTS 5 5 5\n",
         " ***ERROR*** wrong number of values for POINTS", " **REPORTED BY** POINTS", 1},
        {"26-value continuation card",
         "POINTS 1 2 3\n* 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2\n",
         " ***ERROR*** wrong number of values for POINTS", " **REPORTED BY** POINTS", 1},
        {"contour of two values", "CONTOUR 1 2\n", " ***ERROR*** wrong number of values for CONTOUR",
         " **REPORTED BY** CONDAT", 0},
        {"contour continuation of odd count", "CONTOUR 0 0 5 10 0\n* 20 0 30\n",
         " ***ERROR*** wrong number of values for CONTOUR", " **REPORTED BY** CONDAT", 2},
        {"contour of 26 values",
         "CONTOUR 0 0 5 2 0 4 0 6 0 8 0 10 0 12 0 14 0 16 0 18 0 20 0 22 0 24\n",
         " ***ERROR*** wrong number of values for CONTOUR", " **REPORTED BY** CONDAT", 0},
        {"path of two values", "PATH 1 2\n", " ***ERROR*** wrong number of values for PATH",
         " **REPORTED BY** PATH", 0},
        {"path continuation not in triples", "PATH 0 0 0\n* 5 5\n",
         " ***ERROR*** wrong number of values for PATH", " **REPORTED BY** PATH", 1},
        {"continuation with nothing to continue", "SET_RANGE 1\n* 1 2 3\n",
         " ***ERROR*** continuation card with nothing to continue", " **REPORTED BY** RDTMIN", 0},
        {"bad number inside a continuation", "POINTS 1 2 3\n* 1 X 3\n* 4 5 6\n",
         " ***ERROR*** continuation card with nothing to continue", " **REPORTED BY** RDTMIN", 1},
        {"second boundary",
         "DEFINE_BOUNDARY 0 0\nINVERSE 10 0\nINVERSE 10 10\nCLOSE\nDEFINE_BOUNDARY 0 0\n",
         " ***ERROR*** only one boundary may be defined", " **REPORTED BY** RDTMIN", 0},
        {"segment needing more than 32767 parts", "SET_MIN_MAX 0.001 0.002\nPATH 0 0 0 100 0 0\n",
         " ***ERROR*** line segment too long for the maximum spacing:  0.10000E+03",
         " **REPORTED BY** NEXTPT", 1},
        {"coordinate beyond any survey", "POINTS 1 1 1 10000000000000000 0 0\n",
         " ***ERROR*** coordinate too large, point refused:  0.10000E+17", " **REPORTED BY** SAVPNT", 1},
    };
    for (const Case& c : cases) {
        InputRun run;
        const auto stop = run.read(c.commands);
        // Message 26 reports the errors and the run goes on; only a run left without any
        // point then stops, at message 57.
        if (stop) {
            EXPECT_EQ(lines_starting(run.screen, " ***ERROR*** no input points"), 1) << c.label;
        }
        // Exactly one, so a message that is missing and one that is repeated both fail.
        EXPECT_EQ(lines_starting(run.screen, c.message), 1) << c.label << ": " << run.screen;
        EXPECT_EQ(line_after(run.screen, c.message), c.reporter) << c.label;
        // The continuation case with a bad number refuses two cards and still expects a single
        // summary line.
        EXPECT_EQ(lines_starting(run.screen, kErrorsLine), 1) << c.label << ": " << run.screen;
        EXPECT_EQ(static_cast<int>(run.raw_points().size()), c.points) << c.label;
    }
}

// A card of 26 values draws two messages, and their order matters to the user: first that the card
// holds too many values, then that the command refuses it.
TEST(TerrainInput, TooManyValuesShowsTheCardThenRefusesIt) {
    InputRun run;
    run.read("POINTS 1 2 3\n* 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2\n");
    const auto lines = testing_support::split_lines(run.screen);
    // The line count stands for "not found", since no index can reach it.
    std::size_t too_many = lines.size(), wrong_count = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(" ***ERROR*** too many values", 0) == 0) too_many = i;
        if (lines[i].rfind(" ***ERROR*** wrong number of values for POINTS", 0) == 0) wrong_count = i;
    }
    ASSERT_LT(too_many, lines.size()) << run.screen;
    EXPECT_LT(too_many, wrong_count) << run.screen;
}

TEST(TerrainInput, SettingsCards) {
    struct Case {
        const char* commands;
        float thin_ratio, snap_distance;
    };
    // The thin ratio is stored as its reciprocal: 50 gives 0.02 and 4 gives 0.25. A ratio of 0.5
    // or 1, or a missing value, leaves the setting as it was, either 0.25 from the card before or
    // the default 0.02. The snap distance is stored as given, negative values included.
    const Case cases[] = {
        {"SET_THIN_RATIO 50\n", 1.0f / 50, 1.5f},
        {"SET_THIN_RATIO 4\nSET_THIN_RATIO 0.5\n", 0.25f, 1.5f},
        {"SET_THIN_RATIO 4\nSET_THIN_RATIO\n", 0.25f, 1.5f},
        {"SET_THIN_RATIO 1\n", 0.02f, 1.5f},
        {"SET_SNAP_DISTANCE 2.5\n", 0.02f, 2.5f},
        {"SET_SNAP_DISTANCE -3\n", 0.02f, -3.0f},
    };
    for (const Case& c : cases) {
        InputRun run;
        EXPECT_FALSE(run.read(std::string(c.commands) + "POINTS 1 1 1\n")) << run.screen;
        // Exact comparison works because the expected values are also floats, rounded in the same
        // way.
        EXPECT_EQ(terrain::tuning().THINRT, c.thin_ratio) << c.commands;
        EXPECT_EQ(terrain::tuning().SNAPDS, c.snap_distance) << c.commands;
    }
}

// Had the refused minimum of 5 been stored, the path's segment of 3 would have been dropped and
// one point left.
TEST(TerrainInput, RefusedSpacingKeepsTheOldOne) {
    InputRun run;
    run.read("SET_MIN_MAX 5 5\nPATH 0 0 0 3 0 0\n");
    EXPECT_EQ(run.raw_points().size(), 2u);  // the default minimum of 1 keeps a segment of 3
    EXPECT_EQ(terrain::input_state().min_spacing, 1.0);
    EXPECT_EQ(terrain::input_state().max_spacing, 9.9E20);
}

// Each CENTER card writes a biased raw point, and the last one sets the header: 4 + 100 = 104, 5 +
// 200 = 205, and CENTNO 2 because it was the second point written.
TEST(TerrainInput, CentreCards) {
    InputRun run;
    EXPECT_FALSE(run.read("SET_BIAS 100 200 0\nPERTURB_ON\nCENTER 1 2 3\nCENTER 4 5 6\nPOINTS 10 10 10\n"));
    const auto points = run.raw_points();
    // Stops the test here if points are missing, before they are indexed.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].X, 101);
    EXPECT_EQ(points[1].Z, 6);  // the centre is never perturbed
    const model::TMHEAD& h = model::model_header();
    EXPECT_EQ(h.X0, 104);
    EXPECT_EQ(h.Y0, 205);
    EXPECT_EQ(h.Z0, 6);
    EXPECT_EQ(h.CENTNO, 2);
    // The two centres drew nothing from the perturbation table, so the sequence begins with this
    // point.
    EXPECT_NEAR(points[2].Z, 10 + 0.1 * 0.6589787, 1e-12);  // the first value drawn
}

// Without a CENTER card, the input point nearest the middle of the survey becomes the centre.
TEST(TerrainInput, AutomaticCentre) {
    struct Case {
        const char* commands;
        double X0, Y0, Z0;
        int16_t CENTNO;
    };
    // In the first case the middle is (5, 5), and (4, 5) lies 1 from it. In the last, 40 and 60
    // both lie 10 from the middle at 50, so the earlier one, point 3, is taken.
    const Case cases[] = {
        {"POINTS 0 0 1 10 0 2 0 10 3 10 10 4 5 4 5\n", 5, 4, 5, 5},
        {"POINTS 0 0 1 10 10 2\n", 0, 0, 1, 1},  // a tie keeps the earlier point
        {"POINTS 7 8 9\n", 7, 8, 9, 1},
        {"POINTS 0 0 0 100 0 0 40 0 1 60 0 2\n", 40, 0, 1, 3},
    };
    for (const Case& c : cases) {
        InputRun run;
        EXPECT_FALSE(run.read(c.commands));
        const model::TMHEAD& h = model::model_header();
        EXPECT_EQ(h.X0, c.X0) << c.commands;
        EXPECT_EQ(h.Y0, c.Y0) << c.commands;
        EXPECT_EQ(h.Z0, c.Z0) << c.commands;
        EXPECT_EQ(h.CENTNO, c.CENTNO) << c.commands;
        // The flag is also set for a centre chosen automatically, so it does not tell whether a
        // CENTER card was read.
        EXPECT_TRUE(terrain::input_state().centre_given);
    }
}

TEST(TerrainInput, NoPointStopsWithoutTerminationText) {
    // Three ways to have no point: an explicit build, an empty file, and cards that write no
    // point.
    for (const char* commands : {"BUILD_MODEL\n", "", "SET_BIAS 1 1 1\nCLOSE\n"}) {
        InputRun run;
        const auto stop = run.read(commands);
        // The stop must exist before its text and status are read.
        ASSERT_TRUE(stop) << commands;
        EXPECT_EQ(stop->text, "");
        EXPECT_NE(stop->status, 0);
        // AUTOCT reports the lack of points, as there is none to choose a centre from.
        EXPECT_EQ(lines_starting(run.screen, " **REPORTED BY** AUTOCT"), 1) << run.screen;
    }
}

// STOP is a requested end, so the status is 0, unlike the stop for want of points. The point read
// before it stays in the raw file and the card after it is not read.
TEST(TerrainInput, StopCardEndsTheRun) {
    InputRun run;
    const auto stop = run.read("POINTS 1 2 3\nSTOP\nPOINTS 4 5 6\n");
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->text, "");
    EXPECT_EQ(stop->status, 0);
    EXPECT_EQ(lines_starting(run.screen, " STOP command in input file - TERRAIN terminated"), 1);
    EXPECT_EQ(run.raw_points().size(), 1u);
}

TEST(TerrainInput, SequenceNumbersDoNotWrap) {
    // 32767 points fit; the 32768th and later are refused with one message.
    std::string commands;
    // Three more than the highest sequence number, 32767, which is the largest int16_t.
    const int points = 32770;
    for (int i = 0; i < points; ++i) {
        // Six points make a card of 18 values; the first card opens with POINTS and the others
        // continue it.
        commands += (i % 6 == 0 ? (i ? "\n* " : "POINTS ") : " ");
        // Lays the points on a grid 2 apart, 200 to a row, so that no two coincide: i = 201 gives
        // (2, 2).
        commands += std::to_string(i % 200 * 2) + " " + std::to_string(i / 200 * 2) + " 1";
    }
    // Comes after the limit is reached, so its points are refused as well. A path must not list
    // points that were never written, hence the empty path list below.
    commands += "\nPATH 0 0 0 5 5 5\nCLOSE\n";
    InputRun run;
    const auto stop = run.read(commands);
    EXPECT_FALSE(stop);
    EXPECT_EQ(lines_starting(run.screen, " ***ERROR*** more than 32767 input points"), 1) << run.screen;
    EXPECT_EQ(lines_starting(run.screen, kErrorsLine), 1);
    const auto raw = run.raw_points();
    // Checked before back() is called, which needs a list that is not empty.
    ASSERT_EQ(raw.size(), 32767u);
    EXPECT_EQ(raw.back().number, 32767);
    EXPECT_TRUE(run.list(terrain::units().path_list).empty());
}
