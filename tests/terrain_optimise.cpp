// Triangle shape optimisation: the longest side, the swap rule, the flag store and whole passes
// over small hand-made meshes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/terrain_force_harness.hpp"
#include "terrain/shape_optimise.hpp"
#include "terrain/stages.hpp"
#include "terrain/terrain_state.hpp"

using terrain::PointXYZ;
using terrain_force_harness::ForceRun;
using terrain_force_harness::lines_of;
using terrain_force_harness::words;

namespace {

std::string pass_line(int pass, int swaps) {
    std::string p = std::to_string(pass), s = std::to_string(swaps);
    return "     -----Triangle optimization pass " + std::string(5 - p.size(), ' ') + p +
           " Modified triangles = " + std::string(5 - s.size(), ' ') + s;
}

}  // namespace

TEST(ShapeOptimise, LongestSideKeepsTheEarlierSideOnTies) {
    struct Case { PointXYZ p1, p2, p3; int side; };
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {1, 1, 0}, 1},
        {{1, 1, 0}, {0, 0, 0}, {10, 0, 0}, 2},
        {{10, 0, 0}, {1, 1, 0}, {0, 0, 0}, 3},
        {{0, 0, 0}, {5, 0, 0}, {4, 3, 0}, 1},  // sides 5, 3.16, 5: V1-V2 before V3-V1
        {{5, 0, 0}, {4, 3, 0}, {0, 0, 0}, 2},  // 3.16, 5, 5: V2-V3 before V3-V1
        {{4, 3, 0}, {0, 0, 0}, {5, 0, 0}, 1},  // 5, 5, 3.16
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(terrain::LONGSD(c.p1, c.p2, c.p3), c.side);
}

TEST(ShapeOptimise, DistanceToLineAndFoot) {
    struct Case { PointXYZ p; float dist; PointXYZ foot; bool onseg; };
    const PointXYZ l1{-2, 0, 0}, l2{2, 0, 10};
    const Case cases[] = {
        {{0, 1.5f, 7}, 1.5f, {0, 0, 5}, true},     // distances 2.5, 2.5, 4: all exact
        {{5, 0, 0}, 0.0f, {5, 0, 17.5f}, false},   // beyond L2: T = 7
        {{-3, 0, 0}, 0.0f, {-3, 0, -2.5f}, false}, // behind L1: T = -1
        {{2, 0, 0}, 0.0f, {2, 0, 10}, true},       // at L2: T = L
    };
    for (const auto& c : cases) {
        float dist = -1;
        PointXYZ foot{};
        EXPECT_EQ(terrain::PDIST(c.p, l1, l2, dist, foot), c.onseg);
        EXPECT_FLOAT_EQ(dist, c.dist);
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(foot[k], c.foot[k]);
    }
    float dist = -1;
    PointXYZ foot{9, 9, 9};
    EXPECT_FALSE(terrain::PDIST({0, 1, 0}, {1, 1, 0}, {1, 1.0005f, 0}, dist, foot));
    EXPECT_EQ(dist, -1.0f);  // a line shorter than 0.001 leaves both alone
    EXPECT_EQ(foot[0], 9.0f);
}

TEST(ShapeOptimise, SwapRuleWithAndWithoutSlivers) {
    ForceRun run;  // THINRT 0.02
    struct Case { PointXYZ pa, pb, pc, pd; bool with_sliver, without_sliver; };
    const Case cases[] = {
        // The other diagonal is much shorter and both new triangles are fat.
        {{-10, 0, 0}, {10, 0, 0}, {0, 3, 0}, {0, -3, 0}, true, true},
        // Shorter, but PA lies 0.05 from the new diagonal (0.05 / 6 below THINRT).
        {{-0.05f, 0, 0}, {10, 0, 0}, {0, 3, 0}, {0, -3, 0}, true, false},
        // Longer, allowed only because PC makes a sliver of the current triangle.
        {{-10, 0, 0}, {10, 0, 0}, {0, 0.1f, 0}, {0, -30, 0}, true, false},
        // Longer and no sliver.
        {{-10, 0, 0}, {10, 0, 0}, {0, 3, 0}, {0, -30, 0}, false, false},
        // Shorter, but PA and PB on the same side of PC-PD.
        {{-10, 0, 0}, {10, 0, 0}, {0, 0.1f, 0}, {14, -0.02f, 0}, false, false},
        // Shorter, PB exactly on line PC-PD.
        {{-10, 0, 0}, {10, 0, 0}, {0, 0.1f, 0}, {20, -0.1f, 0}, false, false},
        // Current diagonal of no length.
        {{1, 1, 0}, {1, 1, 0}, {0, 3, 0}, {0, -3, 0}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(terrain::NOTOPT(c.pa, c.pb, c.pc, c.pd, true), c.with_sliver);
        EXPECT_EQ(terrain::NOTOPT(c.pa, c.pb, c.pc, c.pd, false), c.without_sliver);
    }
}

TEST(ShapeOptimise, ExactBuildSwapsOnlyExactlyConvexQuadrilaterals) {
    // PA lies 0.00029 / |PC-PD| to the left of the long line PC-PD (worked out exactly from the
    // singles), as does PB, far off: the quadrilateral is not convex. The single-precision
    // test computes -0.00049 for PA's side and takes it for convex; the swap would fold the mesh.
    const PointXYZ PA{2065.79004f, 1504.47119f, 0}, PB{258.79f, 3988.47f, 0};
    const PointXYZ PC{-0.85731256f, 0.740076065f, 0}, PD{2069.35156f, 1507.06262f, 0};
    ForceRun run;
    EXPECT_TRUE(terrain::NOTOPT(PA, PB, PC, PD, true));
    terrain::build_mode().exact = true;
    EXPECT_FALSE(terrain::NOTOPT(PA, PB, PC, PD, true));
    // A quadrilateral that is convex exactly is still swapped.
    EXPECT_TRUE(terrain::NOTOPT({-10, 0, 0}, {10, 0, 0}, {0, 3, 0}, {0, -3, 0}, true));
}

TEST(ShapeOptimise, FlagStoreBoundsAndCache) {
    ForceRun run;
    for (int t = 1; t <= 1100; ++t) model::PUTTRI(t, {});  // three records of flags
    terrain::CREOPT();
    EXPECT_EQ(suite::direct_record_count(terrain::flag_file_unit), 3);

    terrain::SETOPT(0, 255);
    terrain::SETOPT(1101, 255);
    int T = 1100;
    EXPECT_TRUE(terrain::NXTNOP(T));
    EXPECT_EQ(T, 1100);
    T = 0;
    EXPECT_FALSE(terrain::NXTNOP(T));
    EXPECT_EQ(T, 1);

    terrain::SETOPT(600, 255);  // record 2
    terrain::SETOPT(1, 255);    // record 1: record 2 is written back first
    EXPECT_EQ(terrain::optimisation_flags().current, 1);
    EXPECT_EQ(terrain::LISOPT(600), 255);  // read back from the file
    EXPECT_EQ(terrain::LISOPT(599), 0);
    T = 0;
    EXPECT_FALSE(terrain::NXTNOP(T));
    EXPECT_EQ(T, 2);

    for (int t = 1; t <= 1100; ++t) {
        if (t != 1000) terrain::SETOPT(t, 255);
    }
    T = 0;
    EXPECT_FALSE(terrain::NXTNOP(T));
    EXPECT_EQ(T, 1000);
    EXPECT_TRUE(terrain::NXTNOP(T));
    EXPECT_EQ(T, 1000);
}

TEST(ShapeOptimise, SquareIsLeftAlone) {
    ForceRun run;
    run.set_mesh({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{1, 2, 3}, {1, 3, 4}});
    const auto before = run.mesh();
    terrain::TRIOPT();
    EXPECT_EQ(lines_of(run.screen), std::vector<std::string>{pass_line(1, 0)});
    for (int t = 1; t <= 2; ++t) EXPECT_EQ(words(run.triangle(t)), words(before.triangles[t - 1]));
    EXPECT_FALSE(run.exists("OPTSCR"));
}

TEST(ShapeOptimise, RhombusSwapsToTheShortDiagonalInOnePass) {
    ForceRun run;
    // A B C D = 1 2 3 4; split along the long diagonal A-B.
    run.set_mesh({{-10, 0, 0}, {10, 0, 0}, {0, 3, 0}, {0, -3, 0}}, {{1, 2, 3}, {2, 1, 4}});
    terrain::TRIOPT();
    EXPECT_EQ(lines_of(run.screen), (std::vector<std::string>{pass_line(1, 1), pass_line(2, 0)}));
    // T1 keeps its slots with D in B's place, T2 with C in A's place.
    EXPECT_EQ(words(run.triangle(1)), (std::array<int, 6>{1, 4, 3, 0, 2, 0}));
    EXPECT_EQ(words(run.triangle(2)), (std::array<int, 6>{2, 3, 4, 0, 1, 0}));
    EXPECT_EQ(run.point(1).PTRI, 1);
    EXPECT_EQ(run.point(2).PTRI, 2);
    EXPECT_EQ(run.problems(), "");
}

TEST(ShapeOptimise, QuadrilateralsThatAreNotStrictlyConvexStay) {
    struct Case { terrain_force_harness::XYZ d; bool swapped; };
    const Case cases[] = {
        {{0, -3, 0}, true},
        {{14, -0.02f, 0}, false},  // B inside the angle at D: not convex
        {{20, -0.1f, 0}, false},   // B on the line C-D
    };
    for (const auto& c : cases) {
        ForceRun run;
        // T1 = A B C is a sliver (C 0.1 above A-B), so only convexity can refuse the swap.
        run.set_mesh({{-10, 0, 0}, {10, 0, 0}, {0, 0.1f, 0}, c.d}, {{1, 2, 3}, {2, 1, 4}});
        terrain::TRIOPT();
        EXPECT_EQ(run.has_edge(3, 4), c.swapped);
        EXPECT_EQ(run.has_edge(1, 2), !c.swapped);
        EXPECT_EQ(lines_of(run.screen).front(), pass_line(1, c.swapped ? 1 : 0));
        EXPECT_EQ(run.problems(), "");
    }
}

TEST(ShapeOptimise, LongestSideOnTheOuterEdgeIsNeverSwapped) {
    ForceRun run;
    // Each triangle's longest side (A-D, D-B) is an outer edge; the shared edge is short.
    run.set_mesh({{-10, 0, 0}, {10, 0, 0}, {0, 1, 0}, {0, -1, 0}}, {{1, 4, 3}, {4, 2, 3}});
    terrain::TRIOPT();
    EXPECT_EQ(lines_of(run.screen), std::vector<std::string>{pass_line(1, 0)});
    EXPECT_EQ(words(run.triangle(1)), (std::array<int, 6>{1, 4, 3, 0, 2, 0}));
}

TEST(ShapeOptimise, SliverSwapsStopWhenTheCountNoLongerFalls) {
    ForceRun run;
    // C lies 0.1 from A-B and C-D (20.1) is longer than A-B (20): the sliver rule swaps A-B
    // for C-D and the shorter-diagonal rule swaps it back, pass after pass. Pass 7 swaps as
    // many as pass 6, so pass 8 runs without sliver swaps: C-D would be swapped for A-B only
    // if C were not 0.1 from A-B, so nothing changes and the stage ends.
    run.set_mesh({{-10, 0, 0}, {10, 0, 0}, {-9, 0.1f, 0}, {-9, -20, 0}}, {{1, 2, 3}, {2, 1, 4}});
    terrain::TRIOPT();
    const int counts[] = {1, 2, 1, 1, 2, 1, 1, 0};
    std::vector<std::string> expected;
    for (int pass = 1; pass <= 8; ++pass) expected.push_back(pass_line(pass, counts[pass - 1]));
    EXPECT_EQ(lines_of(run.screen), expected);
    EXPECT_EQ(words(run.triangle(1)), (std::array<int, 6>{4, 3, 1, 2, 0, 0}));
    EXPECT_EQ(words(run.triangle(2)), (std::array<int, 6>{3, 4, 2, 1, 0, 0}));
    EXPECT_EQ(run.problems(), "");
}

TEST(ShapeOptimise, SwapNeverDrawsAnEdgeTheMeshHas) {
    ForceRun run;
    // The rhombus of the test above split along A-B, and a third triangle C D A folded over
    // it, so C-D is an edge already. Swapping A-B for C-D would give C-D three triangles.
    run.set_mesh({{-10, 0, 0}, {10, 0, 0}, {0, 3, 0}, {0, -3, 0}}, {{1, 2, 3}, {2, 1, 4}, {3, 4, 1}});
    const auto before = run.mesh();
    terrain::TRIOPT();
    EXPECT_EQ(lines_of(run.screen), std::vector<std::string>{pass_line(1, 0)});
    for (int t = 1; t <= 3; ++t) EXPECT_EQ(words(run.triangle(t)), words(before.triangles[t - 1]));
}
