// Path and contour enforcement: the correction files in sorted point numbers, and the forcing
// of segments into small hand-made meshes.
#include <gtest/gtest.h>

#include "suite/files.hpp"

#include <string>
#include <vector>

#include "support/terrain_force_harness.hpp"
#include "terrain/break_lines.hpp"
#include "terrain/stages.hpp"

using terrain_force_harness::ForceRun;
using terrain_force_harness::ListEntry;
using terrain_force_harness::lines_of;
using terrain_force_harness::words;
using terrain_force_harness::XYZ;

namespace {

std::vector<std::string> result_lines(int triangles, int points) {
    const auto field = [](int v) {
        const std::string s = std::to_string(v);
        return std::string(5 - s.size(), ' ') + s;
    };
    return {"     -----Triangles added      " + field(triangles),
            "     -----Points added         " + field(points)};
}

// The warning that `count` points took a line's elevation.
std::vector<std::string> moved_lines(int count) {
    const std::string n = std::to_string(count);
    return {" **WARNING** " + std::string(6 - n.size(), ' ') + n +
                " point(s) moved onto a path or contour within snap distance",
            " **REPORTED BY** PTHFIX"};
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A B C D = 1 2 3 4: edge D-C crosses segment A-B at (0, 0), halfway.
std::vector<XYZ> kite(float cy) { return {{-2, 0, 0}, {2, 0, 10}, {0, cy, 100}, {0, -5, 100}}; }
const std::vector<terrain_force_harness::Triple> kite_triangles = {{1, 4, 3}, {4, 2, 3}};

// Work points 1..4 of the sorted point file carry input sequence numbers 3, 1, 5, 2 of six
// input points: 4 and 6 were dropped.
void sorted_points(ForceRun&) {
    model::TMHEAD& head = model::model_header();
    suite::DAOPEN(13, "TMPPTF", model::work_record_length, true);
    head.PNTHDL = 13;
    const int16_t sequence[] = {3, 1, 5, 2};
    for (int k = 1; k <= 4; ++k) {
        model::WRTPNT(k, model::WorkPoint{float(k), 0, 0, 0, 0, true, sequence[k - 1], 0});
    }
    head.NPNT = 4;
    terrain::input_state().point_count = 6;
}

}  // namespace

TEST(BreakLines, CorrectionFilesCarrySortedPointNumbers) {
    ForceRun run;
    sorted_points(run);
    auto& u = terrain::units();
    ForceRun::write_list(u.contour_list, "SCRTC3", {{1, 1}, {1, 4}, {1, 5}});
    ForceRun::write_list(u.path_list, "SCRTC4", {{1, 6}, {1, 2}, {2, 3}, {2, 7}});
    u.contours_present = true;
    u.paths_present = true;

    terrain::PTHWRT();

    EXPECT_TRUE(u.contours_present);
    EXPECT_TRUE(u.paths_present);
    const auto contours = ForceRun::read_list(u.contour_correction);
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_EQ(contours[0].line, 1);
    EXPECT_EQ(contours[0].point, 2);  // input 1 is work point 2
    EXPECT_EQ(contours[1].point, 3);  // input 5 is work point 3
    const auto paths = ForceRun::read_list(u.path_correction);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].line, 1);
    EXPECT_EQ(paths[0].point, 4);
    EXPECT_EQ(paths[1].line, 2);
    EXPECT_EQ(paths[1].point, 1);  // the centre, input 3
    // Contours are translated first; a point past the input count is reported the same way.
    const auto lines = lines_of(run.screen);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_TRUE(contains(lines[0], "contour point      4 is not in the point file")) << lines[0];
    EXPECT_EQ(lines[1], " **REPORTED BY** PTHWRT");
    EXPECT_TRUE(contains(lines[2], "path point      6 is not in the point file")) << lines[2];
    EXPECT_TRUE(contains(lines[4], "path point      7 is not in the point file")) << lines[4];
    EXPECT_TRUE(contains(lines[0], "WARNING")) << lines[0];
    for (const char* name : {"SCRTC3", "SCRTC4", "SCRTC5"}) EXPECT_FALSE(run.exists(name)) << name;
}

TEST(BreakLines, FlagsFollowWhatTheCorrectionFilesReceive) {
    {
        ForceRun run;  // neither flag: the lists are only deleted
        sorted_points(run);
        auto& u = terrain::units();
        ForceRun::write_list(u.contour_list, "SCRTC3", {});
        ForceRun::write_list(u.path_list, "SCRTC4", {});
        terrain::PTHWRT();
        for (const char* name : {"SCRTC3", "SCRTC4", "SCRTC5", "CONLST", "PTHLST"}) {
            EXPECT_FALSE(run.exists(name)) << name;
        }
    }
    {
        ForceRun run;  // a contour whose points were all dropped
        sorted_points(run);
        auto& u = terrain::units();
        ForceRun::write_list(u.contour_list, "SCRTC3", {{1, 4}, {1, 6}});
        ForceRun::write_list(u.path_list, "SCRTC4", {});
        u.contours_present = true;
        terrain::PTHWRT();
        EXPECT_FALSE(u.contours_present);
        EXPECT_FALSE(u.paths_present);
        EXPECT_TRUE(ForceRun::read_list(u.contour_correction).empty());
    }
}

TEST(BreakLines, CrossingSegmentSplitsTheEdge) {
    ForceRun run;
    run.set_mesh(kite(5), kite_triangles);
    run.paths({{1, 1}, {1, 2}});
    terrain::PTHFIX();

    EXPECT_EQ(lines_of(run.screen), result_lines(2, 1));
    const auto pf = run.point(5);
    EXPECT_EQ(pf.X, 0.0f);
    EXPECT_EQ(pf.Y, 0.0f);
    EXPECT_EQ(pf.Z, 5.0f);  // the segment's elevation, not the edge's (100)
    EXPECT_EQ(pf.PTRI, 2);
    EXPECT_EQ(pf.PNEXT, 0);
    EXPECT_EQ(run.point(3).PTRI, 3);
    // TB and TB2 keep their slots with the new point in place of C; T3 and T4 hold C.
    EXPECT_EQ(words(run.triangle(1)), (std::array<int, 6>{1, 4, 5, 0, 2, 3}));
    EXPECT_EQ(words(run.triangle(2)), (std::array<int, 6>{4, 2, 5, 0, 4, 1}));
    EXPECT_EQ(words(run.triangle(3)), (std::array<int, 6>{1, 3, 5, 0, 4, 1}));
    EXPECT_EQ(words(run.triangle(4)), (std::array<int, 6>{2, 3, 5, 0, 3, 2}));
    EXPECT_TRUE(run.has_edge(1, 5) && run.has_edge(5, 2));
    EXPECT_EQ(run.problems(), "");
}

TEST(BreakLines, VertexWithinTheSnapDistanceIsMovedOntoTheSegment) {
    // A point moved loses its surveyed elevation: the run says how many were moved.
    struct Case { float cy; int points_added; float cz; };
    const Case cases[] = {
        {5.0f, 1, 100.0f},
        {1.5f, 1, 100.0f},  // exactly the snap distance: not moved
        {1.0f, 0, 5.0f},    // moved to the segment's elevation at its foot (0, 0)
    };
    for (const auto& c : cases) {
        ForceRun run;
        run.set_mesh(kite(c.cy), kite_triangles);
        run.paths({{1, 1}, {1, 2}});
        terrain::PTHFIX();
        auto expected = result_lines(2 * c.points_added, c.points_added);
        if (c.points_added == 0) for (const auto& line : moved_lines(1)) expected.push_back(line);
        EXPECT_EQ(lines_of(run.screen), expected) << c.cy;
        EXPECT_NEAR(run.point(3).Z, c.cz, 1e-4) << c.cy;
        EXPECT_EQ(run.point(3).X, 0.0f);
        EXPECT_EQ(run.point(3).Y, c.cy);
        EXPECT_EQ(run.problems(), "");
    }
}

TEST(BreakLines, SegmentsThatNeedNoForcing) {
    struct Case { std::vector<ListEntry> path; };
    const Case cases[] = {
        {{{1, 1}, {1, 4}}},          // already an edge
        {{{1, 1}}},                  // a line reduced to one point
        {{{1, 1}, {2, 2}}},          // two lines of one point each
        {{{1, 3}, {1, 3}}},          // a closed line of one point
        {{}},                        // an empty file
    };
    for (const auto& c : cases) {
        ForceRun run;
        run.set_mesh(kite(5), kite_triangles);
        run.paths(c.path);
        const auto before = run.mesh();
        terrain::PTHFIX();
        EXPECT_EQ(lines_of(run.screen), result_lines(0, 0));
        EXPECT_EQ(model::model_header().NPNT, 4);
        for (int t = 1; t <= 2; ++t) EXPECT_EQ(words(run.triangle(t)), words(before.triangles[t - 1]));
    }
}

TEST(BreakLines, ResultLinesPrintWithoutLines) {
    ForceRun run;
    run.set_mesh(kite(5), kite_triangles);
    terrain::PTHFIX();
    EXPECT_EQ(lines_of(run.screen), result_lines(0, 0));
}

TEST(BreakLines, SegmentAcrossSeveralEdges) {
    ForceRun run;
    // A strip between x = -1 and x = 1, split by the diagonal U1-T2; A-B crosses three edges.
    run.set_mesh({{-4, 0, 0}, {4, 0, 8}, {-1, 3, 50}, {1, 3, 50}, {-1, -3, 50}, {1, -3, 50}},
                 {{1, 5, 3}, {5, 4, 3}, {5, 6, 4}, {6, 2, 4}});
    run.paths({{1, 1}, {1, 2}});
    terrain::PTHFIX();
    EXPECT_EQ(lines_of(run.screen), result_lines(6, 3));
    const XYZ added[] = {{-1, 0, 3}, {0, 0, 4}, {1, 0, 5}};
    for (int k = 0; k < 3; ++k) {
        const auto p = run.point(7 + k);
        EXPECT_EQ(p.X, added[k].x);
        EXPECT_EQ(p.Y, added[k].y);
        EXPECT_EQ(p.Z, added[k].z);
    }
    EXPECT_EQ(model::model_header().NTRI, 10);
    EXPECT_TRUE(run.has_edge(1, 7) && run.has_edge(7, 8) && run.has_edge(8, 9) && run.has_edge(9, 2));
    EXPECT_EQ(run.problems(), "");
}

TEST(BreakLines, ContoursAreForcedBeforePaths) {
    // Contour K1-K2 (elevation 7) and path P1-P2 (0 to 10) both pass 1.0 from C: the line
    // forced last leaves its elevation on C.
    struct Case { bool contour, path; float cz; };
    const Case cases[] = {{true, false, 7.0f}, {false, true, 5.0f}, {true, true, 5.0f}};
    for (const auto& c : cases) {
        ForceRun run;
        // C K2 P2 K1 P1 = 1 2 3 4 5, a fan around C.
        run.set_mesh({{0, 0, 50}, {4, 1, 7}, {1, 4, 10}, {-4, 1, 7}, {1, -4, 0}},
                     {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 2}});
        if (c.contour) run.contours({{1, 4}, {1, 2}});
        if (c.path) run.paths({{1, 5}, {1, 3}});
        terrain::PTHFIX();
        // C is moved by both lines when both are forced: counted once.
        auto expected = result_lines(0, 0);
        for (const auto& line : moved_lines(1)) expected.push_back(line);
        EXPECT_EQ(lines_of(run.screen), expected);
        EXPECT_NEAR(run.point(1).Z, c.cz, 1e-4);
        EXPECT_EQ(run.problems(), "");
    }
}

TEST(BreakLines, ForcingStopsBeforeANumberWouldPass32767) {
    struct Case { bool full_points; int ntri; bool stops; };
    const Case cases[] = {
        {true, 2, true},        // point 32768 would be needed
        {false, 32766, true},   // triangle 32768 would be needed
        {false, 32765, false},  // triangles 32766 and 32767 still fit
    };
    for (const auto& c : cases) {
        ForceRun run;
        run.set_mesh(kite(5), kite_triangles);
        if (c.full_points) model::PUTPNT(32767, {});
        if (c.ntri > 2) model::PUTTRI(c.ntri, {});
        run.paths({{1, 1}, {1, 2}});
        std::string stop = "(returned)";
        try {
            terrain::PTHFIX();
        } catch (const suite::ProgramStop& s) {
            stop = s.text;
        }
        if (c.stops) {
            EXPECT_EQ(stop, "ABNORMALLY");
            EXPECT_TRUE(contains(run.screen, "more than 32767 points or triangles")) << run.screen;
            EXPECT_EQ(model::model_header().NTRI, c.ntri);
            // Nothing was written, and the model files went with the run.
            EXPECT_FALSE(suite::is_open(model::model_header().TRIHDL));
            EXPECT_FALSE(suite::is_open(model::model_header().PNTHDL));
        } else {
            EXPECT_EQ(stop, "(returned)");
            EXPECT_EQ(model::model_header().NTRI, 32767);
        }
    }
}

TEST(BreakLines, BothUpdatesOfOneOutsideTriangleSurvive) {
    ForceRun run;
    // PA PC PE PD PB = 1 2 3 4 5, TB = PC PA PD. PD lies inside PA PC PE, so the triangle
    // PA PE PD is the neighbour of TB across PA-PD and of TB2 across PE-PD. A-B crosses
    // PC-PD at (1.875, 5.625) and PC-PE at (2.5, 7.5).
    run.set_mesh({{0, 0, 0}, {0, 10, 50}, {10, 0, 50}, {3, 3, 50}, {4, 12, 16}},
                 {{2, 1, 4}, {4, 3, 2}, {1, 3, 4}, {2, 3, 5}});
    run.paths({{1, 1}, {1, 5}});
    terrain::PTHFIX();
    EXPECT_EQ(lines_of(run.screen), result_lines(4, 2));
    // The first split makes triangles 5 (PA PD PF) and 6 (PE PD PF): both edges of triangle
    // 3 at PD now face them.
    EXPECT_EQ(words(run.triangle(3)), (std::array<int, 6>{1, 3, 4, 0, 6, 5}));
    EXPECT_NEAR(run.point(6).Z, 7.5f, 1e-4);
    EXPECT_NEAR(run.point(7).Z, 10.0f, 1e-4);
    EXPECT_TRUE(run.has_edge(1, 6) && run.has_edge(6, 7) && run.has_edge(7, 5));
    EXPECT_EQ(run.problems(), "");
}

TEST(BreakLines, SegmentThroughAVertexStopsThere) {
    ForceRun run;
    // A B C D E F G = 1..7. A-B crosses C-D at (-2, 0), then runs exactly through E: the
    // crossing is split, the rest E-B is left as it is, and nothing is reported.
    run.set_mesh({{-4, 0, 0}, {4, 0, 8}, {-2, 5, 50}, {-2, -5, 50}, {0, 0, 50}, {2, 5, 50},
                  {2, -5, 50}},
                 {{1, 4, 3}, {4, 5, 3}, {4, 7, 5}, {5, 6, 3}, {5, 7, 6}, {7, 2, 6}});
    run.paths({{1, 1}, {1, 2}});
    terrain::PTHFIX();
    EXPECT_EQ(lines_of(run.screen), result_lines(2, 1));
    const auto pf = run.point(8);
    EXPECT_EQ(pf.X, -2.0f);
    EXPECT_EQ(pf.Y, 0.0f);
    EXPECT_EQ(pf.Z, 2.0f);
    EXPECT_EQ(run.point(5).Z, 50.0f);
    EXPECT_TRUE(run.has_edge(1, 8) && run.has_edge(8, 5));
    EXPECT_FALSE(run.has_edge(5, 2));
    EXPECT_EQ(run.problems(), "");
}
