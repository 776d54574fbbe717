/*
 * Checks the helpers that read one triangle's seven-number buffer: the triangle's own number in
 * slot 1, its vertices in slots 2 to 4 and its neighbours in slots 5 to 7. Slot 5 lies across the
 * edge from the first vertex to the second, slot 6 second to third, slot 7 third to first. The
 * lookup tests build a buffer in memory and compare slot numbers or neighbour numbers, while the
 * last test passes one through a file. Failures are recognised by the routine's name in the
 * captured screen text, so the fixture sets up that capture and the message file before each test.
 */
#include "model/triangle_buffer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/model_files.hpp"
#include "suite/environment.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "support/test_support.hpp"

using namespace model;

namespace {

class TriangleBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::reset_suite_for_test("", &screen);
        reset_model_state();
        // Opened after the resets, so that it belongs to the fresh state the test runs in.
        suite::OPNERR(10, suite::installation_file("ERRMSG.$CT"), 0, 6);
    }
    void TearDown() override { suite::reset_files(); }
    // Must outlive the test body, since the suite holds a pointer to it from SetUp on.
    std::string screen;
};

// Triangle 9 with vertices 10, 20, 30 and neighbours 1 (across 10-20), 2 (20-30), 3 (30-10).
TriangleBuffer tb(int16_t v1 = 10, int16_t v2 = 20, int16_t v3 = 30, int16_t n1 = 1,
                  int16_t n2 = 2, int16_t n3 = 3) {
    TriangleBuffer b;
    // The list counts from 0 but b(n) counts from 1, so the 9 is b(1) and n3 is b(7).
    b.word = {9, v1, v2, v3, n1, n2, n3};
    return b;
}

}  // namespace

TEST_F(TriangleBufferTest, AdjacentSidesOfEachVertex) {
    struct Case { int p; int j1, j2; };
    // J1 is the edge leaving the vertex and J2 the one arriving: at 20 these are 20-30 (slot 6)
    // and 10-20 (slot 5).
    const Case cases[] = {{10, 5, 7}, {20, 6, 5}, {30, 7, 6}};
    for (const auto& c : cases) {
        const SideSlots s = ADJSID(c.p, tb());
        EXPECT_EQ(s.J1, c.j1) << c.p;
        EXPECT_EQ(s.J2, c.j2) << c.p;
    }
    // First match when a vertex repeats.
    EXPECT_EQ(ADJSID(10, tb(30, 10, 10)).J1, 6);
}

TEST_F(TriangleBufferTest, AdjacentSidesOfAMissingPointEndTheRun) {
    EXPECT_THROW(ADJSID(99, tb()), suite::ProgramStop);
    EXPECT_NE(screen.find("**REPORTED BY** ADJSID"), std::string::npos) << screen;
}

TEST_F(TriangleBufferTest, NextTriangleAroundAVertex) {
    struct Case { int p; int kprev; int knext; };
    const Case cases[] = {
        {10, 0, 1},  // leaving slot 5 first
        {10, 1, 3},  // came from across the leaving edge: take the arriving one
        {20, 2, 1},
        {30, 5, 3},  // KPREV not a neighbour at all: the leaving edge
    };
    for (const auto& c : cases) EXPECT_EQ(NXTTRI(c.p, tb(), c.kprev), c.knext) << c.p;
    // The other edge at vertex 10 lies on the outer edge.
    EXPECT_EQ(NXTTRI(10, tb(10, 20, 30, 1, 2, 0), 1), 0);
}

TEST_F(TriangleBufferTest, OppositeNeighbour) {
    struct Case { TriangleBuffer b; int p; int nopp; };
    const Case cases[] = {
        {tb(), 10, 2},
        {tb(), 20, 3},
        {tb(), 30, 1},
        {tb(10, 10, 30), 10, 3},  // the last match wins
    };
    for (const auto& c : cases) EXPECT_EQ(OPPSIT(c.p, c.b), c.nopp) << c.p;
    EXPECT_TRUE(screen.empty()) << screen;
    // The return value 0 also means an outer edge elsewhere, so only the message tells the two
    // apart.
    EXPECT_EQ(OPPSIT(99, tb()), 0);  // reported, the run goes on
    EXPECT_NE(screen.find("**REPORTED BY** OPPSIT"), std::string::npos) << screen;
}

TEST_F(TriangleBufferTest, OtherTwoVertices) {
    struct Case { TriangleBuffer b; int p; int k1, k2; };
    const Case cases[] = {
        {tb(), 10, 3, 4},
        {tb(), 20, 2, 4},
        {tb(), 30, 2, 3},
        {tb(10, 10, 30), 10, 3, 4},  // the first match wins
    };
    for (const auto& c : cases) {
        int k1 = 0, k2 = 0;
        OPPNTS(c.p, c.b, k1, k2);
        EXPECT_EQ(k1, c.k1) << c.p;
        EXPECT_EQ(k2, c.k2) << c.p;
    }
    // Odd starting values show that a failed search leaves both outputs untouched.
    int k1 = -4, k2 = -5;
    OPPNTS(99, tb(), k1, k2);
    EXPECT_EQ(k1, -4);
    EXPECT_EQ(k2, -5);
    EXPECT_NE(screen.find("**REPORTED BY** OPPNTS"), std::string::npos) << screen;
}

TEST_F(TriangleBufferTest, EdgeSlotsOfEveryOrder) {
    struct Case { int pa, pb; EdgeSlots e; };
    // J1 is the edge between the two points, J2 runs from the second to the third vertex, J3 from
    // the third back to the first. For 10 and 30, that is slots 7, 6 and 5.
    const Case cases[] = {
        {10, 20, {2, 3, 4, 5, 6, 7}},
        {10, 30, {2, 4, 3, 7, 6, 5}},
        {20, 10, {3, 2, 4, 5, 7, 6}},
        {20, 30, {3, 4, 2, 6, 7, 5}},
        {30, 10, {4, 2, 3, 7, 5, 6}},
        {30, 20, {4, 3, 2, 6, 5, 7}},
    };
    for (const auto& c : cases) {
        const EdgeSlots e = SPNTS(c.pa, c.pb, tb());
        const std::vector<int> got{e.IA, e.IB, e.IC, e.J1, e.J2, e.J3};
        const std::vector<int> want{c.e.IA, c.e.IB, c.e.IC, c.e.J1, c.e.J2, c.e.J3};
        EXPECT_EQ(got, want) << c.pa << "-" << c.pb;
    }
    // A later slot overwrites an earlier match.
    EXPECT_EQ(SPNTS(10, 20, tb(10, 20, 10)).IA, 4);
}

TEST_F(TriangleBufferTest, EdgeOfPointsNotInTheTriangleEndsTheRun) {
    struct Case { int pa, pb; };
    const Case cases[] = {{99, 20}, {10, 99}, {20, 20}};
    for (const auto& c : cases) {
        // Without this, the message from the previous case would satisfy the search below.
        screen.clear();
        EXPECT_THROW(SPNTS(c.pa, c.pb, tb()), suite::ProgramStop) << c.pa << "-" << c.pb;
        EXPECT_NE(screen.find("**REPORTED BY** SPNTS"), std::string::npos) << screen;
    }
}

TEST_F(TriangleBufferTest, BufferGoesThroughTheTriangleFile) {
    testing_support::TempDir dir;
    testing_support::ChangeDir in_dir(dir.path());
    ASSERT_FALSE(suite::DAOPEN(12, "T.TRI", triangle_record_length, true));
    model_header().TRIHDL = 12;
    TriangleBuffer b = tb(4, 5, 6, 0, 7, 8);
    // Slot 1 selects the record to write, and writing record 3 brings NTRI to 3.
    b(1) = 3;
    PTRIRC(b);
    EXPECT_EQ(model_header().NTRI, 3);
    TriangleBuffer r;
    r(1) = 3;
    GTRIRC(r);
    EXPECT_EQ(r, b);
    TriangleBuffer outside = tb();
    outside(1) = 4;  // past NTRI: left as it was
    GTRIRC(outside);
    EXPECT_EQ(outside(2), 10);
    EXPECT_EQ(outside(7), 3);
}
