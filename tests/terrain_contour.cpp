// Contour triangle reorganisation: the line queue, the search for flat triangles and the swaps
// along chains of them, on small hand-made meshes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/terrain_force_harness.hpp"
#include "terrain/contour_fix.hpp"
#include "terrain/stages.hpp"

using terrain_force_harness::ForceRun;
using terrain_force_harness::ListEntry;
using terrain_force_harness::lines_of;
using terrain_force_harness::words;
using terrain_force_harness::XYZ;

namespace {

std::string result_line(int count) {
    const std::string s = std::to_string(count);
    return "     -----Triangles reorganized" + std::string(5 - s.size(), ' ') + s;
}

// p1 p2 p3 Q = 1 2 3 4: the contour points p1 p2 p3 make triangle 1, Q lies across its chord.
std::vector<XYZ> bend(XYZ q) { return {{-5, 0, 7}, {0, 2, 7}, {5, 0, 7}, q}; }

std::vector<ListEntry> line(int number, const std::vector<int>& points) {
    std::vector<ListEntry> out;
    for (int p : points) out.push_back({number, p});
    return out;
}

}  // namespace

TEST(ContourFix, SingleFlatTriangleIsSwapped) {
    ForceRun run;
    run.set_mesh(bend({0, -4, 0}), {{1, 3, 2}, {3, 1, 4}});
    run.contours(line(1, {1, 2, 3}));
    terrain::CONFIX();
    EXPECT_EQ(lines_of(run.screen), std::vector<std::string>{result_line(1)});
    // The chord 1-3 is replaced by the apex's edge to Q.
    EXPECT_EQ(words(run.triangle(1)), (std::array<int, 6>{1, 4, 2, 0, 2, 0}));
    EXPECT_EQ(words(run.triangle(2)), (std::array<int, 6>{3, 2, 4, 0, 1, 0}));
    EXPECT_EQ(run.point(1).PTRI, 1);
    EXPECT_EQ(run.point(3).PTRI, 2);
    EXPECT_EQ(terrain::path_state().triangles_reorganised, 1);
    EXPECT_EQ(run.problems(), "");
}

TEST(ContourFix, CasesThatChangeNothing) {
    struct Case {
        const char* what;
        std::vector<XYZ> points;
        std::vector<terrain_force_harness::Triple> triangles;
        std::vector<ListEntry> contour;
    };
    const Case cases[] = {
        {"chord on the outer edge", bend({0, -4, 0}), {{1, 3, 2}}, line(1, {1, 2, 3})},
        // Two flat triangles: the first one's chord is inside (its quadrilateral is convex),
        // the second one's chord 1-4 is on the outer edge, so the whole chain stays.
        {"chain reaching the outer edge", {{0, 0, 7}, {2, 3, 7}, {4, 2, 7}, {4, -2, 7}},
         {{1, 3, 2}, {1, 4, 3}}, line(1, {1, 2, 3, 4})},
        {"not strictly convex", bend({12, -1, 0}), {{1, 3, 2}, {3, 1, 4}}, line(1, {1, 2, 3})},
        {"no such triangle", bend({0, -4, 0}), {{1, 3, 2}, {3, 1, 4}}, line(1, {1, 2, 4})},
        {"line of two points", bend({0, -4, 0}), {{1, 3, 2}, {3, 1, 4}}, line(1, {1, 2})},
        {"lines of one and two points", bend({0, -4, 0}), {{1, 3, 2}, {3, 1, 4}},
         {{1, 1}, {2, 2}, {2, 3}}},
        {"one point twice", bend({0, -4, 0}), {{1, 3, 2}, {3, 1, 4}}, line(1, {1, 3, 3})},
        {"empty file", bend({0, -4, 0}), {{1, 3, 2}, {3, 1, 4}}, {}},
    };
    for (const auto& c : cases) {
        ForceRun run;
        run.set_mesh(c.points, c.triangles);
        run.contours(c.contour);
        const auto before = run.mesh();
        terrain::CONFIX();
        EXPECT_EQ(lines_of(run.screen), std::vector<std::string>{result_line(0)}) << c.what;
        for (std::size_t t = 0; t < c.triangles.size(); ++t) {
            EXPECT_EQ(words(run.triangle(int(t) + 1)), words(before.triangles[t])) << c.what;
        }
    }
}

TEST(ContourFix, NothingWithoutContours) {
    ForceRun run;
    run.set_mesh(bend({0, -4, 0}), {{1, 3, 2}, {3, 1, 4}});
    terrain::CONFIX();
    EXPECT_EQ(run.screen, "");
}

TEST(ContourFix, ChainIsSwappedBackFromItsLastTriangle) {
    // Contour p1 p2 p3 p4 = 1 2 3 4 around p1: triangles p1 p3 p2 and p1 p4 p3 are flat, and
    // Q = 5 lies across the second one's chord p1-p4.
    struct Case { XYZ q; int count; };
    const Case cases[] = {{{2, -4, 0}, 2}, {{8, -6, 0}, 0}};
    for (const auto& c : cases) {
        ForceRun run;
        run.set_mesh({{0, 0, 7}, {2, 3, 7}, {4, 2, 7}, {4, -2, 7}, c.q},
                     {{1, 3, 2}, {1, 4, 3}, {1, 5, 4}});
        run.contours(line(1, {1, 2, 3, 4}));
        const auto before = run.vertex_sets();
        terrain::CONFIX();
        EXPECT_EQ(lines_of(run.screen), std::vector<std::string>{result_line(c.count)});
        if (c.count == 2) {
            const std::set<std::set<int>> expected = {{1, 2, 5}, {2, 3, 5}, {3, 4, 5}};
            EXPECT_EQ(run.vertex_sets(), expected);
        } else {
            // The last quadrilateral is not convex: the whole chain stays.
            EXPECT_EQ(run.vertex_sets(), before);
        }
        EXPECT_EQ(run.problems(), "");
    }
}

TEST(ContourFix, NextWindowStartsAtTheLastPositionOfTheChain) {
    ForceRun run;
    // A zigzag contour p1..p5 = 1..5 with Q = 6 below it: p1 p3 p2 and p3 p5 p4 are flat, each
    // with a convex quadrilateral across its chord. The second begins at the first one's last
    // position, p3.
    run.set_mesh({{-10, 0, 7}, {-5, 2, 7}, {0, 0, 7}, {5, 2, 7}, {10, 0, 7}, {0, -5, 0}},
                 {{1, 3, 2}, {3, 5, 4}, {1, 6, 3}, {3, 6, 5}, {2, 3, 4}});
    run.contours(line(1, {1, 2, 3, 4, 5}));
    terrain::CONFIX();
    EXPECT_EQ(lines_of(run.screen), std::vector<std::string>{result_line(2)});
    EXPECT_FALSE(run.has_edge(1, 3));
    EXPECT_FALSE(run.has_edge(3, 5));
    EXPECT_TRUE(run.has_edge(2, 6) && run.has_edge(4, 6));
    EXPECT_EQ(run.problems(), "");
}

TEST(ContourFix, LineQueueStreamsLongLinesWithoutRepeatingAPoint) {
    ForceRun run;
    std::vector<ListEntry> records;
    for (int p = 101; p <= 170; ++p) records.push_back({1, p});
    records.push_back({2, 201});
    // The first record is read ahead by the caller, as the stage does.
    ForceRun::write_list(terrain::units().contour_correction, "CONLST",
                         std::vector<ListEntry>(records.begin() + 1, records.end()));
    suite::rewind_file(terrain::units().contour_correction);
    auto& q = terrain::contour_queue();
    q.pending_line = 1;
    q.pending_point = 101;

    EXPECT_FALSE(terrain::STRTQU());
    EXPECT_EQ(q.first, 1);
    EXPECT_EQ(q.last, 64);
    EXPECT_EQ(q.pending_point, 165);  // read ahead, not yet in the queue

    struct Step { int i1, i2, i3; bool end; terrain::Points3 pts; };
    const Step steps[] = {
        {62, 63, 64, false, {162, 163, 164}},
        {63, 64, 65, false, {163, 164, 165}},
        {1, 2, 3, true, {}},      // position 1 has left the queue
        {2, 3, 66, true, {}},     // more than 63 apart
        {68, 69, 70, false, {168, 169, 170}},
        {69, 70, 71, true, {}},   // the next record belongs to line 2
    };
    for (const auto& s : steps) {
        const auto w = terrain::GET3PT(s.i1, s.i2, s.i3);
        EXPECT_EQ(w.END, s.end) << s.i3;
        if (!s.end) {
            EXPECT_EQ(w.PTS, s.pts) << s.i3;
        }
    }
    EXPECT_EQ(q.first, 7);
    EXPECT_EQ(q.last, 70);
    // Line 2 has one point and ends the file.
    EXPECT_TRUE(terrain::STRTQU());
    EXPECT_TRUE(q.eof);
}

TEST(ContourFix, FlatTriangleFoundPastTheFirst64Positions) {
    ForceRun run;
    // Points 5 and 6 below Q; the contour wanders between them 63 times before p1 p2 p3.
    run.set_mesh({{-5, 0, 7}, {0, 2, 7}, {5, 0, 7}, {0, -4, 0}, {-5, -10, 7}, {5, -10, 7}},
                 {{1, 3, 2}, {3, 1, 4}, {1, 5, 4}, {4, 6, 3}, {5, 6, 4}});
    std::vector<int> points;
    for (int k = 1; k <= 63; ++k) points.push_back(k % 2 == 1 ? 5 : 6);
    for (int p : {1, 2, 3}) points.push_back(p);
    run.contours(line(1, points));
    terrain::CONFIX();
    EXPECT_EQ(lines_of(run.screen), std::vector<std::string>{result_line(1)});
    EXPECT_TRUE(run.has_edge(2, 4));
    EXPECT_FALSE(run.has_edge(1, 3));
    EXPECT_EQ(run.problems(), "");
}

TEST(ContourFix, StackKeepsFortyTriangles) {
    ForceRun run;
    terrain::CLRSTK();
    for (int k = 1; k <= 41; ++k) terrain::PSHTRI(k, 100 + k);
    EXPECT_EQ(terrain::flat_stack().depth, 40);
    EXPECT_NE(run.screen.find("over 40 flat contour triangles"), std::string::npos) << run.screen;
    const auto top = terrain::POPTRI();
    EXPECT_FALSE(top.EMPTY);
    EXPECT_EQ(top.P, 40);
    EXPECT_EQ(top.T, 140);
    for (int k = 1; k < 40; ++k) terrain::POPTRI();
    EXPECT_TRUE(terrain::POPTRI().EMPTY);
}
