// The cut through hand-made models: where a section starts, the walk from triangle to
// triangle, the points gathered and their offsets and elevations.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "model/model_files.hpp"
#include "model/triangle_buffer.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "support/model_check.hpp"
#include "support/test_support.hpp"
#include "support/tolm_models.hpp"
#include "tolm/section_cut.hpp"
#include "tolm/section_geometry.hpp"
#include "tolm/tolm_state.hpp"

namespace {

using testing_support::ChangeDir;
using testing_support::TempDir;
using tolm::P2;
using tolm::P3;

struct Pair {
    float offset, elevation;
};

// Model z = 0.1 x + 0.2 y, centre elevation Z0 = 50.
float plane(float x, float y) { return 0.1f * x + 0.2f * y; }
constexpr double z0 = 50.0;
float ground(float x, float y) { return float(z0) + plane(x, y); }

class Cut : public ::testing::Test {
protected:
    void open(const model_check::Mesh& mesh, bool sound = true) {
        model_check::write_model(dir.path(), "SITE", 1000.0, 2000.0, z0, mesh);
        if (sound) {
            ASSERT_EQ(model_check::describe(model_check::model_problems(dir.path(), "SITE")), "");
        }
        testing_support::reset_suite_for_test("", &screen);
        suite::set_program(suite::Program::tolm);
        tolm::reset_tolm_state();
        model::reset_model_state();
        suite::OPNERR(10, "ERRMSG.$CT", 0, 6);
        ASSERT_FALSE(model::OPNDTM(12, 13, "SITE"));
        screen.clear();
    }

    void open_grid(int n, float spacing) { open(tolm_models::grid_mesh(n, spacing, plane)); }

    // Cuts the line from left to right about the centre; false when the section is skipped.
    bool cut(P2 centre, P2 left, P2 right, float station = 1234.5f) {
        screen.clear();
        tolm::section_line() = tolm::XSLINE{station, centre.x, centre.y, left.x, left.y, right.x, right.y};
        trace.clear();
        tolm::set_walk_trace(&trace);
        const bool skipped = tolm::SECCUT();
        tolm::set_walk_trace(nullptr);
        points.clear();
        const auto& s = tolm::section_points();
        for (int i = 0; i < s.count; ++i) {
            points.push_back({s.offsets[std::size_t(i)], s.elevations[std::size_t(i)]});
        }
        return !skipped;
    }

    std::vector<float> offsets() const {
        std::vector<float> out;
        for (const Pair& p : points) out.push_back(p.offset);
        return out;
    }

    // Message line and reporter as ERROR writes them.
    bool reported(const std::string& text, const std::string& routine) const {
        return screen.find(text) != std::string::npos &&
               screen.find("**REPORTED BY** " + routine) != std::string::npos;
    }

    TempDir dir;
    ChangeDir cd{dir.path()};
    std::string screen;
    std::vector<Pair> points;
    std::vector<std::pair<int, int>> trace;
};

void expect_offsets(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << "point " << i;
}

// Along the line y = 4 across a 5 x 5 grid of 10 m cells (x and y from -20 to 20), cut by
// diagonals y - yc = x - xc: vertical grid lines at x = -10, 0, 10 and diagonals at
// x = -16, -6, 4, 14.
TEST_F(Cut, BothEndsInsideGiveEndsAndCrossingsInOrder) {
    open_grid(5, 10.0f);
    ASSERT_TRUE(cut({0, 4}, {-15, 4}, {15, 4}));
    expect_offsets(offsets(), {-15, -10, -6, 0, 4, 10, 14, 15});
    const float x[] = {-15, -10, -6, 0, 4, 10, 14, 15};
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(points[i].elevation, ground(x[i], 4), 1e-3);
    EXPECT_EQ(screen.find("REPORTED BY"), std::string::npos) << screen;
}

TEST_F(Cut, SectionsStartWhereverTheyLieInTheModel) {
    // Left ends at every model point, at the middle of every edge and inside every triangle
    // of the 5 x 5 grid, each section 1 m long to the right: the first point is the left end
    // on the model's plane, however the triangle holding it was found.
    open_grid(5, 10.0f);
    std::vector<P2> starts;
    for (float y = -20; y <= 20; y += 5) {
        for (float x = -20; x < 20; x += 5) starts.push_back({x, y});  // points and edge middles
    }
    for (float y = -17; y < 20; y += 10) {
        for (float x = -17; x < 20; x += 10) {
            starts.push_back({x + 5, y});  // below the cell's diagonal
            starts.push_back({x, y + 5});  // above it
        }
    }
    for (const P2 left : starts) {
        const P2 right{left.x + 1, left.y};
        ASSERT_TRUE(cut({left.x + 0.5f, left.y}, left, right)) << left.x << "," << left.y << screen;
        ASSERT_GE(points.size(), 2u) << left.x << "," << left.y;
        EXPECT_NEAR(points.front().offset, -0.5f, 1e-4) << left.x << "," << left.y;
        EXPECT_NEAR(points.front().elevation, ground(left.x, left.y), 1e-3) << left.x << "," << left.y;
        EXPECT_NEAR(points.back().offset, 0.5f, 1e-4) << left.x << "," << left.y;
        EXPECT_EQ(screen.find("REPORTED BY"), std::string::npos) << left.x << "," << left.y << screen;
    }
}

TEST_F(Cut, StartOutsideTheModelEntersThroughTheOuterEdge) {
    open_grid(5, 10.0f);
    ASSERT_TRUE(cut({0, 4}, {-25, 4}, {15, 4}, 1234.56f));
    EXPECT_TRUE(reported("left end outside the model at station    12+34.56", "CBGTRI")) << screen;
    expect_offsets(offsets(), {-20, -16, -10, -6, 0, 4, 10, 14, 15});
    EXPECT_NEAR(points[0].elevation, ground(-20, 4), 1e-3);
}

TEST_F(Cut, LineLeavingTheModelEndsAtTheOuterEdge) {
    open_grid(5, 10.0f);
    ASSERT_TRUE(cut({0, 4}, {-5, 4}, {30, 4}));
    expect_offsets(offsets(), {-5, 0, 4, 10, 14, 20});
    EXPECT_NEAR(points.back().elevation, ground(20, 4), 1e-3);
    EXPECT_TRUE(reported("section leaves the model before its right end", "CUTHRU")) << screen;
}

// The section starts in a triangle whose way out is an outer edge (x = 20).
TEST_F(Cut, FirstTriangleLeftThroughTheOuterEdge) {
    open_grid(5, 10.0f);
    ASSERT_TRUE(cut({15, 4}, {15, 4}, {30, 4}));
    expect_offsets(offsets(), {0, 5});
    EXPECT_TRUE(reported("section leaves the model before its right end", "CUTHRU")) << screen;
}

TEST_F(Cut, LineMissingTheModelIsSkipped) {
    open_grid(5, 10.0f);
    EXPECT_FALSE(cut({35, 30}, {30, 30}, {40, 30}, 1000));
    EXPECT_TRUE(reported("no section at station    10+ 0.00", "CBGTRI")) << screen;
}

// The line y = x / 2 passes through the model points (0, 0) and (10, 5)? No: (10, 5) is not a
// grid point; through (-20, -10), (0, 0) and (20, 10), which are. Each is listed once.
TEST_F(Cut, LineThroughModelPointsListsEachOnce) {
    open_grid(5, 10.0f);
    ASSERT_TRUE(cut({0, 0}, {-16, -8}, {16, 8}));
    const float step = std::sqrt(1.25f);  // distance per unit of x along the line
    // Crossings in x: verticals -10, 0 (the model point), 10; horizontals y = -5, 5 at
    // x = -10, 10 (the same points as the verticals); diagonals y = x - c at x = 2c: the cells
    // crossed have c = -10 (x = -20, outside), 0 (the model point), 10 (x = 20, outside).
    expect_offsets(offsets(), {-16 * step, -10 * step, 0, 10 * step, 16 * step});
    for (std::size_t i = 1; i < points.size(); ++i) EXPECT_GT(points[i].offset - points[i - 1].offset, 0.05f);
}

TEST_F(Cut, ZeroExtentsGiveTheCentrePointOnly) {
    open_grid(5, 10.0f);
    ASSERT_TRUE(cut({3, 7}, {3, 7}, {3, 7}));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].offset, 0.0f);
    EXPECT_NEAR(points[0].elevation, ground(3, 7), 1e-3);
}

TEST_F(Cut, LeftEndBeyondTheCentreKeepsOffsetsPositive) {
    open_grid(5, 10.0f);
    // Clipping moved the left end past the centre: (2, 4) lies between the centre and the
    // right end.
    ASSERT_TRUE(cut({-3, 4}, {2, 4}, {15, 4}));
    expect_offsets(offsets(), {5, 7, 13, 17, 18});
}

// A section to the left only (right extent 0) along y = 4: the points left of the centre keep
// their negative offsets, whatever the axis the section runs along.
TEST_F(Cut, SectionToTheLeftOnlyHasNegativeOffsets) {
    open_grid(5, 10.0f);
    ASSERT_TRUE(cut({0, 4}, {-15, 4}, {0, 4}));
    expect_offsets(offsets(), {-15, -10, -6, 0});
    const float x[] = {-15, -10, -6, 0};
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(points[i].elevation, ground(x[i], 4), 1e-3);
    // The same along x = 4 (heading east, the left end to the north).
    ASSERT_TRUE(cut({4, 0}, {4, 15}, {4, 0}));
    // Down from y = 15: the diagonals y = x + 10 and y = x at y = 14 and 4, the grid line y = 10,
    // the centre.
    expect_offsets(offsets(), {-15, -14, -10, -4, 0});
}

TEST_F(Cut, SectionStopsAtOneHundredPoints) {
    open_grid(61, 1.0f);  // x and y from -30 to 30
    // y = 0.4 from -29.5 to 29.5 crosses 59 vertical lines and 59 diagonals.
    ASSERT_TRUE(cut({0, 0.4f}, {-29.5f, 0.4f}, {29.5f, 0.4f}));
    EXPECT_EQ(points.size(), 100u);
    EXPECT_TRUE(reported("more than 100 points", "PUTXPT")) << screen;
    EXPECT_TRUE(reported("more than 100 points", "CUTHRU")) << screen;
}

// A regular survey grid: sections along grid lines, along diagonals and through the centre
// run along mesh edges and through mesh vertices. Every one is complete, on the plane, with
// offsets increasing, and at every step the walk stands in a triangle next to the one it left:
// across an edge, or round a vertex the line runs through.
TEST_F(Cut, GridSectionsAreCompleteAndOnThePlane) {
    for (bool alternate : {false, true}) {
        const model_check::Mesh mesh = tolm_models::grid_mesh(21, 10.0f, plane, alternate);  // -100 .. 100
        open(mesh);
        auto neighbours = [&](int a, int b) {
            const auto& t = mesh.triangles[std::size_t(a - 1)];
            const auto& u = mesh.triangles[std::size_t(b - 1)];
            for (int v : {t.V1, t.V2, t.V3}) {
                if (v == u.V1 || v == u.V2 || v == u.V3) return true;
            }
            return false;
        };
        struct Line {
            P2 centre, direction;  // direction: unit vector towards the right end
            float extent;
        };
        const float d = std::sqrt(0.5f);
        const Line lines[] = {
            {{-50, 0}, {0, -1}, 60},   {{0, 0}, {0, -1}, 60},    {{50, 20}, {0, 1}, 75},
            {{0, 30}, {1, 0}, 90},     {{0, 0}, {1, 0}, 95},     {{-30, -60}, {-1, 0}, 40},
            {{0, 0}, {d, d}, 80},      {{20, 20}, {d, -d}, 70},  {{-40, 10}, {-d, -d}, 50},
            {{0, 0}, {-d, d}, 90},     {{5, 5}, {0, 1}, 90},     {{-70, 70}, {d, -d}, 40},
            {{0, 0}, {0.6f, 0.8f}, 99}, {{0, -90}, {1, 0}, 95}, {{90, 0}, {0, 1}, 95},
            {{-10, -10}, {d, d}, 120}, {{33.3f, -71.7f}, {0.8f, -0.6f}, 25},
        };
        for (const Line& line : lines) {
            const P2 left{line.centre.x - line.extent * line.direction.x,
                          line.centre.y - line.extent * line.direction.y};
            const P2 right{line.centre.x + line.extent * line.direction.x,
                           line.centre.y + line.extent * line.direction.y};
            const std::string where = std::string(alternate ? "alternating diagonals, " : "") +
                                      "line about (" + std::to_string(line.centre.x) + ", " +
                                      std::to_string(line.centre.y) + ")";
            ASSERT_TRUE(cut(line.centre, left, right)) << where << screen;
            ASSERT_GE(points.size(), 2u) << where;
            EXPECT_NEAR(points.front().offset, -line.extent, 1e-3) << where;
            EXPECT_NEAR(points.back().offset, line.extent, 1e-3) << where;
            for (std::size_t i = 1; i < points.size(); ++i) EXPECT_GT(points[i].offset, points[i - 1].offset) << where;
            for (const Pair& p : points) {
                const float s = p.offset;
                const float x = line.centre.x + s * line.direction.x, y = line.centre.y + s * line.direction.y;
                EXPECT_NEAR(p.elevation, ground(x, y), 2e-3) << where << " offset " << s;
            }
            for (const auto& [previous, current] : trace) {
                if (previous != 0) {
                    EXPECT_TRUE(neighbours(previous, current)) << where;
                }
            }
            EXPECT_EQ(screen.find("REPORTED BY"), std::string::npos) << where << screen;
        }
    }
}

// A triangle cut off from its neighbours: the walk from the centre cannot reach a point in it,
// which lies in the model all the same.
TEST_F(Cut, PointLocationFallsBackToEveryTriangle) {
    model_check::Mesh mesh = tolm_models::grid_mesh(5, 10.0f, plane);
    // Triangle 2 is the upper left half of the corner cell from (-20, -20) to (-10, -10).
    for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
        auto& tri = mesh.triangles[t];
        for (int16_t* n : {&tri.N1, &tri.N2, &tri.N3}) {
            if (*n == 2 || t == 1) *n = 0;
        }
    }
    open(mesh, false);
    ASSERT_TRUE(cut({-18, -11.5f}, {-18, -12}, {-18, -11}));
    expect_offsets(offsets(), {-0.5f, 0.5f});
    EXPECT_NEAR(points[0].elevation, ground(-18, -12), 1e-3);
    EXPECT_NEAR(points[1].elevation, ground(-18, -11), 1e-3);
    EXPECT_EQ(screen.find("REPORTED BY"), std::string::npos) << screen;
}

// A U-shaped model, the centre at the top of its left arm, and a point on the edge between
// the two triangles at the top of the right arm, (15, -10) to (25, 0). The straight line from
// the centre to it leaves the model across the notch's side at x = 5: the walk from the
// centre cannot reach it, yet it lies in the model, in both triangles.
TEST_F(Cut, PointLocationFindsAPointBeyondANotch) {
    open(tolm_models::make_mesh({{0, 0, plane(0, 0)}, {-5, 0, plane(-5, 0)}, {-5, -20, plane(-5, -20)},
                                 {5, -10, plane(5, -10)}, {5, 0, plane(5, 0)}, {5, -20, plane(5, -20)},
                                 {15, -20, plane(15, -20)}, {15, -10, plane(15, -10)}, {25, -20, plane(25, -20)},
                                 {25, 0, plane(25, 0)}, {15, 0, plane(15, 0)}},
                                {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {3, 6, 4}, {4, 6, 7}, {4, 7, 8}, {8, 7, 9},
                                 {8, 9, 10}, {8, 10, 11}}));
    tolm::section_line() = tolm::XSLINE{1000, 20, -5, 20, -5, 20, -5};
    tolm::section_points().count = 0;
    ASSERT_TRUE(tolm::LOCTRI(P3{20, -5, 0})) << screen;
    ASSERT_EQ(tolm::section_points().count, 1);
    EXPECT_NEAR(tolm::section_points().elevations[0], ground(20, -5), 1e-3);
    const int holder = tolm::current_triangle()(1);
    EXPECT_TRUE(holder == 8 || holder == 9) << holder;
    // A point of the right arm that no triangle holds is still outside.
    tolm::section_points().count = 0;
    EXPECT_FALSE(tolm::LOCTRI(P3{20, 5, 0}));
    EXPECT_EQ(tolm::section_points().count, 0);
}

// In a 3 x 3 grid the line y = 4 from x = -8 to 8 runs through triangles 6, 5, 8 and 7. With
// triangle 8 linked back to triangle 6 across its diagonal, the walk would go round for ever:
// it ends where it would come back, with the points gathered.
TEST_F(Cut, WalkThatComesBackOnItselfEnds) {
    model_check::Mesh mesh = tolm_models::grid_mesh(3, 10.0f, plane);
    auto& t8 = mesh.triangles[7];
    ASSERT_EQ(t8.N1, 7);  // across its diagonal from (0, 0) to (10, 10)
    t8.N1 = 6;
    open(mesh, false);
    ASSERT_TRUE(cut({0, 4}, {-8, 4}, {8, 4}, 1000));
    expect_offsets(offsets(), {-8, -6, 0, 4});
    EXPECT_TRUE(reported("no exit edge found: section ends at station    10+ 0.00", "CUTHRU")) << screen;
}

// A diamond of four triangles round (0, 0) with two more to the east, (10, -5) (20, 0) (10, 5)
// and (10, 5) (20, 0) (20, 10): flat, so that every point near the centre coincides with it.
model_check::Mesh flat_diamond() {
    return tolm_models::make_mesh({{0, 0, 5}, {10, -5, 5}, {10, 5, 5}, {-10, 5, 5}, {-10, -5, 5},
                                   {20, 0, 5}, {20, 10, 5}},
                                  {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 2}, {2, 6, 3}, {3, 6, 7}});
}

// The last point lies within 0.05 of a model point and the line runs on through the triangle it
// stands in. The walk used to look only at the other triangles round the point, found no
// way on and ended the section there, deep inside the model.
TEST_F(Cut, SectionStartingBesideAModelPointGoesOn) {
    open(flat_diamond());
    for (const P2 start : {P2{0.02f, 0.01f}, P2{0, 0}, P2{-0.03f, 0.0f}}) {
        ASSERT_TRUE(cut({7.5f, 0.01f}, start, {15, 0.01f})) << start.x;
        ASSERT_GE(points.size(), 2u) << start.x;
        EXPECT_NEAR(points.front().offset, start.x - 7.5f, 1e-3) << start.x;
        EXPECT_NEAR(points.back().offset, 7.5f, 1e-3) << start.x;
        for (std::size_t i = 1; i < points.size(); ++i) EXPECT_GT(points[i].offset, points[i - 1].offset) << start.x;
        EXPECT_EQ(screen.find("REPORTED BY"), std::string::npos) << start.x << "\n" << screen;
    }
}

// A section along the model's outer edge, rounded a hair outside it, follows the edge to its
// right end instead of leaving the model at its first point.
TEST_F(Cut, SectionAlongTheOuterEdgeIsWhole) {
    open(flat_diamond());
    // The outer edge from (-10, -5) to (10, -5), the line 0.00001 below it.
    ASSERT_TRUE(cut({0, -5.00001f}, {-10, -5.00001f}, {10, -5.00001f}));
    ASSERT_GE(points.size(), 2u);
    EXPECT_NEAR(points.front().offset, -10, 1e-3);
    EXPECT_NEAR(points.back().offset, 10, 1e-3);
    EXPECT_EQ(screen.find("leaves the model"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("no exit edge"), std::string::npos) << screen;
}

// Offsets that run back make a section no reader can use: it is reported and not written.
TEST_F(Cut, SectionWhoseOffsetsRunBackIsNotWritten) {
    open_grid(5, 10.0f);
    ASSERT_TRUE(cut({0, 4}, {-15, 4}, {15, 4}, 1234.5f));
    EXPECT_TRUE(tolm::XSCHK());
    auto& s = tolm::section_points();
    s.offsets[3] = s.offsets[1];  // equal to an earlier one, below the one before it
    screen.clear();
    EXPECT_FALSE(tolm::XSCHK());
    EXPECT_TRUE(reported("offsets run back at    12+34.50: section not written", "XSCHK")) << screen;
    s.offsets[3] = s.offsets[2];  // equal to the one before: not running back
    EXPECT_TRUE(tolm::XSCHK());
}

TEST(CutGeometry, PointInTriangle) {
    const P3 a{0, 0, 0}, b{10, 0, 0}, c{0, 10, 0};
    struct Case {
        P3 q;
        bool inside;
    };
    const Case cases[] = {
        {{2, 2, 0}, true},     {{5, 5, 0}, true},   // on the hypotenuse
        {{0, 5, 0}, true},     {{10, 0, 0}, true},  // on an edge, at a vertex
        {{6, 6, 0}, false},    {{-0.005f, 5, 0}, false},  // within the box slack, outside the edge
        {{-1, 5, 0}, false},   {{11, 0, 0}, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(tolm::LINTST(k.q, a, b, c), k.inside) << k.q.x << ", " << k.q.y;
        EXPECT_EQ(tolm::LINTST(k.q, a, c, b), k.inside) << "clockwise " << k.q.x << ", " << k.q.y;
    }
}

TEST(CutGeometry, PlaneElevation) {
    EXPECT_NEAR(tolm::PLANEL({0, 0, 1}, {10, 0, 2}, {0, 10, 3}, {5, 5, 0}), 1 + 0.5f + 1.0f, 1e-5);
    // Degenerate in plan: the mean of the three elevations.
    EXPECT_FLOAT_EQ(tolm::PLANEL({0, 0, 1}, {5, 5, 2}, {10, 10, 6}, {2, 2, 0}), 3.0f);
}

TEST(CutGeometry, EdgeCrossingInterpolatesElevation) {
    const tolm::Hit3 h = tolm::CROSS({0, -5, 0}, {0, 5, 0}, {-10, 0, 10}, {10, 0, 20});
    ASSERT_TRUE(h.hit);
    EXPECT_NEAR(h.p.x, 0, 1e-6);
    EXPECT_NEAR(h.p.y, 0, 1e-6);
    EXPECT_NEAR(h.p.z, 15, 1e-5);
    // A crossing 0.0005 beyond the end of a segment still counts; 0.01 beyond does not.
    EXPECT_TRUE(tolm::CROSS({0, -5, 0}, {0, -0.0005f, 0}, {-10, 0, 0}, {10, 0, 0}).hit);
    EXPECT_FALSE(tolm::CROSS({0, -5, 0}, {0, -0.01f, 0}, {-10, 0, 0}, {10, 0, 0}).hit);
    EXPECT_FALSE(tolm::CROSS({0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}).hit);  // parallel
}

TEST(CutGeometry, CoincidenceAndSide) {
    EXPECT_TRUE(tolm::LEQ3({1, 1, 1}, {1.04f, 0.96f, 1.04f}));
    EXPECT_FALSE(tolm::LEQ3({1, 1, 1}, {1, 1, 1.06f}));
    EXPECT_TRUE(tolm::LWSID({0, 0}, {10, 1}, {10, 50}));   // x decides: 10 lies within 0..10
    EXPECT_FALSE(tolm::LWSID({0, 0}, {10, 1}, {-1, 0.5f}));
    EXPECT_TRUE(tolm::LWSID({0, 0}, {1, 10}, {7, 5}));     // y decides
}

}  // namespace
