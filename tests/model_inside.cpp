// The boundary polygon test and the turn to the outer edge around a point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/boundary_inside.hpp"
#include "model/model_files.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "support/test_support.hpp"

namespace {

struct Vertex {
    float x, y;
};

// A polygon in TMBND's layout, vertices from entry 2; returns NB.
int load(model::BoundaryArray& XB, model::BoundaryArray& YB, const std::vector<Vertex>& v) {
    XB.fill(0);
    YB.fill(0);
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The first vertex goes into entry 2; entry 1 stays free for the guard that ORGBND fills
        // in.
        XB[i + 2] = v[i].x;
        YB[i + 2] = v[i].y;
    }
    // NB is the entry of the last vertex, not the number of vertices: four vertices fill entries 2
    // to 5 and give 5.
    return static_cast<int>(v.size()) + 1;
}

// Diamond with its corners on the axes: bottom peak (trough) at vertex 2, top peak at 4.
const std::vector<Vertex> diamond = {{0, -10}, {10, 0}, {0, 10}, {-10, 0}};
// Counter-clockwise like the diamond, but with two horizontal and two vertical sides.
const std::vector<Vertex> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

}  // namespace

TEST(Inside, OrgbndShiftsAndBuildsEdgeTables) {
    model::reset_model_state();
    auto& head = model::model_header();
    head.X0 = 1000;
    head.Y0 = 2000;
    model::BoundaryArray XB, YB;
    // Near 2000 a float moves in steps of 1/8192, so 2000.0005f is held as about 2000.00049. The
    // bottom edge is therefore not exactly level.
    const int NB = load(XB, YB, {{1000, 2000}, {1010, 2000.0005f}, {1010, 2010}, {1000, 2010}});
    // ORGBND changes XB and YB in place, taking X0 and Y0 off each vertex. Edge k of its tables
    // runs from entry k to entry k + 1.
    const auto edges = model::ORGBND(XB, YB, NB);
    EXPECT_EQ(NB, 5);
    // Guards: entry 1 is the last vertex, entry NB + 1 the first.
    EXPECT_EQ(XB[1], 0.0f);
    // Vertex 5 is (1000, 2010), which becomes (0, 10) once the origin is taken off.
    EXPECT_EQ(YB[1], 10.0f);
    EXPECT_EQ(XB[6], 0.0f);
    EXPECT_EQ(YB[6], 0.0f);
    EXPECT_EQ(XB[3], 10.0f);
    EXPECT_FALSE(edges.HZ[1]);  // guard edge, vertex 5 to vertex 2
    // Vertical edges have SL 0, which fits a change of x per unit of y.
    EXPECT_EQ(edges.SL[1], 0.0f);
    EXPECT_TRUE(edges.HZ[2]);   // a rise of about 0.0005
    EXPECT_FALSE(edges.HZ[3]);
    EXPECT_TRUE(edges.HZ[4]);
    EXPECT_FALSE(edges.HZ[5]);
    EXPECT_EQ(edges.SL[3], 0.0f);
    EXPECT_EQ(edges.SL[5], 0.0f);
}

TEST(Inside, Cases) {
    // Clears any origin that an earlier test left in the header, since ORGBND would subtract it
    // from these polygons.
    model::reset_model_state();
    struct Case {
        const char* what;
        const std::vector<Vertex>* polygon;
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {"centre of the diamond", &diamond, 0, 0, true},
        {"level with two vertices, inside", &diamond, 5, 0, true},
        {"level with two vertices, right of both", &diamond, 20, 0, false},
        {"left of everything", &diamond, -20, 0, false},
        {"0.0005 above the end level of an edge", &diamond, 5, 0.0005f, false},
        {"0.002 above that level", &diamond, 5, 0.002f, true},
        {"level with the top peak, right of it", &diamond, 5, 10, false},
        {"level with the top peak, left of it", &diamond, -5, 10, false},
        {"level with the bottom trough, right of it", &diamond, 5, -10, false},
        {"inside the square", &square, 5, 5, true},
        {"right of the square", &square, 15, 5, false},
        {"on the top edge: the horizontal edge adds nothing", &square, 5, 10, true},
    };
    for (const auto& c : cases) {
        model::BoundaryArray XB, YB;
        const int NB = load(XB, YB, *c.polygon);
        // ORGBND has to run before INSIDE, which takes its edge tables and the arrays it has
        // shifted. Because of that shift the polygon is loaded anew for each case.
        const auto edges = model::ORGBND(XB, YB, NB);
        EXPECT_EQ(model::INSIDE(c.x, c.y, XB, YB, edges, NB), c.inside) << c.what;
    }
}

TEST(Inside, UnusableVertexCounts) {
    model::reset_model_state();
    model::BoundaryArray XB, YB;
    load(XB, YB, square);
    // NB is one more than the number of vertices, so 1 means none at all; 52 and 200 are too many.
    // The point (5, 5) lies in the square loaded above, so it is the count that makes the answer
    // false.
    for (int NB : {0, 1, 52, 200}) {
        const auto edges = model::ORGBND(XB, YB, NB);
        EXPECT_FALSE(model::INSIDE(5, 5, XB, YB, edges, NB)) << NB;
    }
    EXPECT_EQ(XB[2], 0.0f);  // left as it was
}

namespace {

// The fan of four triangles around point 1 (points 2..5 at angles 0, 90, 180, 270 degrees).
struct Fan {
    // Declared before in_dir, which is built from it and must be destroyed first.
    testing_support::TempDir dir;
    testing_support::ChangeDir in_dir{dir.path()};
    std::string screen;
    Fan() {
        testing_support::reset_suite_for_test("", &screen);
        model::reset_model_state();
        suite::OPNERR(10, "ERRMSG.$CT", 0, 6);
        // PUTTRI finds its file through this handle, so it is set before the triangles are
        // written.
        model::model_header().TRIHDL = 12;
        suite::DAOPEN(12, "F.TRI", model::triangle_record_length, true);
        // Side V2-V3 of each triangle lies on the outer edge, hence the 0 in the middle of the
        // neighbours. The other two sides meet at point 1 and name the triangles before and after
        // it in the ring.
        const model::TriangleRecord t[] = {
            {1, 2, 3, 4, 0, 2}, {1, 3, 4, 1, 0, 3}, {1, 4, 5, 2, 0, 4}, {1, 5, 2, 3, 0, 1}};
        for (int n = 1; n <= 4; ++n) model::PUTTRI(n, t[n - 1]);
    }
    // The body runs before the members are destroyed, so the files are reset while their directory
    // exists.
    ~Fan() { suite::reset_files(); }
};

}  // namespace

TEST(Bndtrs, FindsTheTwoOuterTriangles) {
    Fan fan;
    struct Case { int P, T, TB1, TB2; };
    // TB1 is the triangle whose outer side starts at P and TB2 the one whose outer side ends
    // there, counter-clockwise. For point 3 these are triangle 2 (side 3-4) and triangle 1 (side
    // 2-3), whichever of them the search starts from.
    const Case cases[] = {{3, 1, 2, 1}, {3, 2, 2, 1}, {2, 4, 1, 4}, {5, 3, 4, 3}};
    for (const auto& c : cases) {
        const auto found = model::BNDTRS(c.P, c.T);
        EXPECT_EQ(found.TB1(1), c.TB1) << c.P << " from " << c.T;
        EXPECT_EQ(found.TB2(1), c.TB2) << c.P << " from " << c.T;
    }
    const auto t = model::BNDTRS(4, 2);
    // The buffer holds the triangle's number, then its three vertices and three neighbours.
    EXPECT_EQ(t.TB1.word, (std::array<int16_t, 7>{3, 1, 4, 5, 2, 0, 4}));
}

TEST(Bndtrs, InteriorPointEndsTheRun) {
    Fan fan;
    try {
        // Triangles close all round point 1 and none has an outer side there, so no answer exists
        // and the run must stop with a message.
        model::BNDTRS(1, 1);
        // Reached only if BNDTRS returns; the try block, unlike EXPECT_THROW, also lets the text
        // of the stop be checked.
        ADD_FAILURE() << "returned";
    } catch (const suite::ProgramStop& stop) {
        EXPECT_EQ(stop.text, "ABNORMALLY");
    }
    EXPECT_NE(fan.screen.find("not on the outer edge"), std::string::npos) << fan.screen;
}
