// Boundary cards read by the TERRAIN input commands: vertices from INVERSE points and
// quadrant-bearing legs, the limits, and the messages.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/terrain_input_harness.hpp"

using terrain_input_harness::InputRun;
using terrain_input_harness::lines_starting;

namespace {

using Vertices = std::vector<std::pair<double, double>>;

// Copies the stored boundary out as plain pairs so that a case can compare it with a literal list.
// Vertices sit in slots 2 to NB, so NB is one more than the vertex count: three vertices give NB
// 4, and an NB below 2 gives an empty list.
Vertices vertices() {
    const model::TMBND& b = model::boundary();
    Vertices v;
    for (int i = 2; i <= b.NB; ++i)
        v.emplace_back(b.XB[static_cast<std::size_t>(i)], b.YB[static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace

// Each case reads one boundary through the real command reader and compares the stored vertices,
// so the bearing arithmetic, the bias and the way the boundary ends are tested together.
TEST(TerrainBoundary, VerticesFromPointsAndLegs) {
    struct Case {
        const char* label;
        const char* cards;  // between DEFINE_BOUNDARY and the end of the boundary
        Vertices want;
    };
    // A leg is a distance and a bearing from north or south toward east or west, added to the
    // vertex before it: NE 100 90 goes from (0, 0) to (100, 0), then NE 100 0 to (100, 100).
    // Minutes and seconds add to the degrees, so 45 30 and 45 29 60 both mean 45.5 degrees: x =
    // -10 sin 45.5 = -7.1325 and y = 10 cos 45.5 = 7.0091.
    const Case cases[] = {
        {"NE legs", "DEFINE_BOUNDARY 0 0\nNE 100 90\nNE 100 0\nCLOSE\n", {{0, 0}, {100, 0}, {100, 100}}},
        {"NW with minutes", "DEFINE_BOUNDARY 0 0\nNW 10 45 30\nINVERSE 0 10\nCLOSE\n",
         {{0, 0}, {-7.1325, 7.0091}, {0, 10}}},
        {"NW with minutes and seconds", "DEFINE_BOUNDARY 0 0\nNW 10 45 29 60\nINVERSE 0 10\nCLOSE\n",
         {{0, 0}, {-7.1325, 7.0091}, {0, 10}}},
        {"SE", "DEFINE_BOUNDARY 5 5\nSE 10 0\nINVERSE 9 9\nCLOSE\n", {{5, 5}, {5, -5}, {9, 9}}},
        {"SW", "DEFINE_BOUNDARY 5 5\nSW 10 90\nINVERSE 9 9\nCLOSE\n", {{5, 5}, {-5, 5}, {9, 9}}},
        {"negative distance reverses the leg", "DEFINE_BOUNDARY 0 0\nNE -10 90\nINVERSE 9 9\nCLOSE\n",
         {{0, 0}, {-10, 0}, {9, 9}}},
        {"end of file closes", "POINTS 1 1 1\nDEFINE_BOUNDARY 0 0\nINVERSE 10 0\nINVERSE 10 10\n",
         {{0, 0}, {10, 0}, {10, 10}}},
        {"bias on points, not on legs",
         "SET_BIAS 100 200 7\nDEFINE_BOUNDARY 0 0\nNE 10 90\nINVERSE 10 10\nCLOSE\n",
         {{100, 200}, {110, 200}, {110, 210}}},
        {"comment cards inside", "DEFINE_BOUNDARY 0 0\n! leg\nINVERSE 10 0\n\nINVERSE 10 10\nCLOSE\n",
         {{0, 0}, {10, 0}, {10, 10}}},
    };
    for (const Case& c : cases) {
        // The boundary lives in global state and a second one is refused, so the expected lists
        // hold only if each case starts without the boundary of the case before.
        InputRun run;
        // The cards after the boundary are read with the TERRAIN commands again.
        const bool at_end = std::string(c.cards).rfind("POINTS", 0) == 0;
        // An empty result means that reading ended without stopping the run. A run with no point
        // at all would stop, hence the added POINTS card; the end-of-file case brings its own
        // point first, because there the boundary must be the last thing in the file.
        EXPECT_FALSE(run.read(std::string(c.cards) + (at_end ? "" : "POINTS 1 1 1\n")))
            << c.label << ": " << run.screen;
        EXPECT_TRUE(model::boundary().defined) << c.label;
        EXPECT_TRUE(terrain::input_state().boundary_defined) << c.label;
        const Vertices got = vertices();
        // The sizes must agree before the loop indexes both lists. A mismatch leaves the whole
        // test, so later cases are then not run.
        ASSERT_EQ(got.size(), c.want.size()) << c.label;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The expected values are written to four decimals, hence the tolerance. Adding 2 to
            // the index prints the slot number used in the boundary arrays.
            EXPECT_NEAR(got[i].first, c.want[i].first, 1e-4) << c.label << " vertex " << i + 2;
            EXPECT_NEAR(got[i].second, c.want[i].second, 1e-4) << c.label << " vertex " << i + 2;
        }
        // One raw point shows two things: vertices are not written as survey points, and the
        // POINTS card was taken as an ordinary command.
        EXPECT_EQ(run.raw_points().size(), 1u) << c.label;
    }
}

// A refused card costs only its own vertex; the cards after it still count, which is why most
// cases end with three vertices and a defined boundary.
TEST(TerrainBoundary, RefusedCards) {
    struct Case {
        const char* label;
        const char* cards;
        const char* message;
        int vertices;
        bool defined;
    };
    // The card count and the vertex count are checked apart. A start card and one leg are two
    // cards, which is too few; a start card, a refused INVERSE 1 and INVERSE 5 5 are three cards
    // but two vertices, which gives the other message. The limit applies after the bias: 2 +
    // 999999999999999 is refused although 2 alone would fit.
    const Case cases[] = {
        {"start card of one value", "DEFINE_BOUNDARY 5\n", " ***ERROR*** DEFINE_BOUNDARY needs exactly two values",
         0, false},
        {"INVERSE of three values", "DEFINE_BOUNDARY 0 0\nINVERSE 1 2 3\nINVERSE 5 0\nINVERSE 5 5\nCLOSE\n",
         " ***ERROR*** INVERSE needs exactly two values", 3, true},
        {"leg without a bearing", "DEFINE_BOUNDARY 0 0\nNW 10\nINVERSE 5 0\nINVERSE 5 5\nCLOSE\n",
         " ***ERROR*** NW needs at least two values", 3, true},
        {"leg of five values", "DEFINE_BOUNDARY 0 0\nSE 10 1 2 3 4\nINVERSE 5 0\nINVERSE 5 5\nCLOSE\n",
         " ***ERROR*** SE has more than four values", 3, true},
        {"CLOSE with values", "DEFINE_BOUNDARY 0 0\nINVERSE 5 0\nINVERSE 5 5\nCLOSE 1\n",
         " ***ERROR*** wrong number of values for CLOSE", 3, true},
        {"two cards", "DEFINE_BOUNDARY 0 0\nNE 10 45\nCLOSE\n",
         " ***ERROR*** a boundary needs at least three cards", 2, false},
        {"three cards but two vertices", "DEFINE_BOUNDARY 0 0\nINVERSE 1\nINVERSE 5 5\nCLOSE\n",
         " ***ERROR*** boundary of fewer than three vertices: it is not used", 2, false},
        {"bad number", "DEFINE_BOUNDARY 0 0\nINVERSE 5 X\nINVERSE 5 0\nINVERSE 5 5\nCLOSE\n",
         " ***ERROR*** bad number in the field marked", 3, true},
        {"unknown word", "DEFINE_BOUNDARY 0 0\nPOINTS 5 0 1\nINVERSE 5 0\nINVERSE 5 5\nCLOSE\n",
         " ***ERROR*** unrecognised command", 3, true},
        {"start point beyond any survey", "DEFINE_BOUNDARY 10000000000000000 0\n",
         " ***ERROR*** coordinate too large, point refused:  0.10000E+17", 0, false},
        {"INVERSE beyond any survey",
         "DEFINE_BOUNDARY 0 0\nINVERSE 0 -10000000000000000\nINVERSE 5 0\nINVERSE 5 5\nCLOSE\n",
         " ***ERROR*** coordinate too large, point refused: -0.10000E+17", 3, true},
        {"leg beyond any survey",
         "DEFINE_BOUNDARY 0 0\nNE 10000000000000000 90\nINVERSE 5 0\nINVERSE 5 5\nCLOSE\n",
         " ***ERROR*** coordinate too large, point refused:  0.10000E+17", 3, true},
        {"bias takes the start point beyond any survey",
         "SET_BIAS 999999999999999 0 0\nDEFINE_BOUNDARY 2 0\n",
         " ***ERROR*** coordinate too large, point refused:  0.10000E+16", 0, false},
    };
    for (const Case& c : cases) {
        InputRun run;
        const auto stop = run.read(std::string(c.cards) + "POINTS 1 1 1\n");
        EXPECT_FALSE(stop) << c.label;  // message 26 does not end the run
        EXPECT_EQ(lines_starting(run.screen, c.message), 1) << c.label << ": " << run.screen;
        // The vertices stay stored when the boundary is not used, so the count can be 2 while the
        // defined flag is false.
        EXPECT_EQ(static_cast<int>(vertices().size()), c.vertices) << c.label;
        EXPECT_EQ(model::boundary().defined, c.defined) << c.label;
    }
}

TEST(TerrainBoundary, FiftyVerticesAtMost) {
    std::string cards = "DEFINE_BOUNDARY 0 0\n";
    // The start point and these 49 cards make exactly 50 vertices, the most that are accepted.
    for (int i = 1; i <= 49; ++i) cards += "INVERSE " + std::to_string(i) + " " + std::to_string(i % 2) + "\n";
    // Five more vertices follow, one from each kind of vertex card, so that each routine meets the
    // full table for itself.
    cards += "INVERSE 100 100\nNE 10 45\nNW 10 45\nSE 10 45\nSW 10 45\nCLOSE\nPOINTS 1 1 1\n";
    InputRun run;
    ASSERT_FALSE(run.read(cards));  // the refused vertices are input errors; the run goes on
    // Fifty vertices in slots 2 to 51.
    EXPECT_EQ(model::boundary().NB, 51);
    EXPECT_TRUE(model::boundary().defined);
    // The last slot still holds the vertex of i = 49, so none of the refused vertices was written
    // over it.
    EXPECT_EQ(model::boundary().XB[51], 49.0f);
    EXPECT_EQ(lines_starting(run.screen, " ***ERROR*** more than 50 boundary vertices"), 5) << run.screen;
    // NEBD and SWBD name their keyword, NWBD and SEBD a blank.
    EXPECT_EQ(lines_starting(run.screen, " ***ERROR*** more than 50 boundary vertices: vertex refused NE"), 1);
    EXPECT_EQ(lines_starting(run.screen, " ***ERROR*** more than 50 boundary vertices: vertex refused SW"), 1);
    for (const char* reporter : {"NVRSBD", "NEBD", "NWBD", "SEBD", "SWBD"})
        EXPECT_EQ(lines_starting(run.screen, std::string(" **REPORTED BY** ") + reporter), 1) << reporter;
}
