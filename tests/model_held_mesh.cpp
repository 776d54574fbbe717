// A stage's own copy of the mesh reads and writes records exactly as the model files do.
#include "model/held_mesh.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/mesh_operations.hpp"
#include "model/model_files.hpp"
#include "suite/environment.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "support/test_support.hpp"

using namespace model;

namespace {

// What a sequence of reads and writes saw and left: every buffer read, the header's counts,
// the messages and the files' bytes.
struct Outcome {
    std::vector<std::vector<int>> seen;
    int npnt = 0, ntri = 0;
    std::string screen;
    std::vector<uint8_t> points, triangles;
    bool operator==(const Outcome&) const = default;
};

class HeldMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen.clear();
        testing_support::reset_suite_for_test("", &screen);
        reset_model_state();
        suite::OPNERR(10, suite::installation_file("ERRMSG.$CT"), 0, 6);
        TMHEAD& head = model_header();
        head.PNTHDL = 20;
        head.TRIHDL = 12;
        ASSERT_FALSE(suite::DAOPEN(20, "M.PNT", point_record_length, true));
        ASSERT_FALSE(suite::DAOPEN(12, "M.TRI", triangle_record_length, true));
        for (int16_t n = 1; n <= 4; ++n) PUTPNT(n, PointRecord{float(n), float(2 * n), 0.5f, n, 0});
        for (int16_t t = 1; t <= 4; ++t) PUTTRI(t, TriangleRecord{t, int16_t(t + 1), int16_t(t + 2), 0, t, 0});
        // The triangle file holds a record past the header's count.
        head.NTRI = 3;
    }
    void TearDown() override { suite::reset_files(); }

    template <typename Mesh>
    Outcome run(Mesh& mesh) {
        Outcome o;
        const auto read_triangle = [&](int t) {
            TriangleBuffer TB;
            TB.word = {int16_t(t), -1, -1, -1, -1, -1, -1};  // left as it was where nothing is read
            mesh.read(TB);
            o.seen.push_back({TB.word.begin(), TB.word.end()});
        };
        const auto read_point = [&](int n) {
            PointRecord p{-1, -1, -1, -1, -1};
            mesh.read(n, p);
            o.seen.push_back({int(p.X), int(p.Y), p.PTRI, p.PNEXT});
        };
        for (int t : {0, 2, 3, 4, 9}) read_triangle(t);
        for (int n : {0, 3, 5}) read_point(n);
        TriangleBuffer TB;
        TB.word = {2, 7, 8, 9, 1, 1, 1};
        mesh.write(TB);
        TB.word = {4, 5, 5, 5, 2, 2, 2};  // in the file past the count: the count rises to it
        mesh.write(TB);
        TB.word = {6, 6, 6, 6, 3, 3, 3};  // past the file: it grows, a record of zeros between
        mesh.write(TB);
        mesh.write(6, PointRecord{60, 61, 62, 6, 6});
        for (int t : {2, 4, 5, 6, 7}) read_triangle(t);
        for (int n : {5, 6}) read_point(n);
        o.seen.push_back({mesh.triangles()});
        // Numbers no record can have: refused with a message, and the run ends.
        const auto refused = [](auto&& write) {
            try {
                write();
            } catch (const suite::ProgramStop&) {
                return true;
            }
            return false;
        };
        TB.word[0] = 0;
        o.seen.push_back({refused([&] { mesh.write(TB); })});
        o.seen.push_back({refused([&] { mesh.write(32768, PointRecord{}); })});
        return o;
    }

    Outcome finish(Outcome o) {
        o.npnt = model_header().NPNT;
        o.ntri = model_header().NTRI;
        o.screen = screen;
        suite::FLCLOS(20, "M.PNT", false);
        suite::FLCLOS(12, "M.TRI", false);
        o.points = testing_support::read_bytes("M.PNT");
        o.triangles = testing_support::read_bytes("M.TRI");
        return o;
    }

    testing_support::TempDir dir;
    testing_support::ChangeDir cd{dir.path()};
    std::string screen;
};

}  // namespace

TEST_F(HeldMeshTest, ReadsAndWritesAsTheModelFilesDo) {
    ModelFiles files;
    const Outcome through_files = finish(run(files));

    TearDown();
    SetUp();
    HeldMesh held;
    Outcome through_copy = run(held);
    held.put_back();
    through_copy = finish(through_copy);

    EXPECT_EQ(through_copy.seen, through_files.seen);
    EXPECT_EQ(through_copy.npnt, 6);
    EXPECT_EQ(through_copy.ntri, 6);
    EXPECT_EQ(through_copy.screen, through_files.screen);
    EXPECT_EQ(through_copy.points, through_files.points);
    EXPECT_EQ(through_copy.triangles, through_files.triangles);
    EXPECT_TRUE(through_copy == through_files);
    // Spot checks of what both saw: triangle 4 past the count is not read, then is once written.
    EXPECT_EQ(through_files.seen[3], (std::vector<int>{4, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(through_files.seen[9], (std::vector<int>{4, 5, 5, 5, 2, 2, 2}));
    EXPECT_EQ(through_files.seen[10], (std::vector<int>{5, 0, 0, 0, 0, 0, 0}));
}

namespace {

// A fan of four triangles round point 1 (points 2 3 4 5 about it, 6 elsewhere), each with its
// outer side on the outer edge. `open` leaves triangle 4 out, so that point 1 is on the outer
// edge; `loop` makes triangles 2 and 3 name each other on both their sides at point 1, so that
// a walk round point 1 never comes back to where it began.
enum class Fan { closed, open, loop };
void write_fan(Fan fan) {
    const bool loop = fan == Fan::loop, open = fan == Fan::open;
    for (int16_t n = 1; n <= 6; ++n) PUTPNT(n, PointRecord{float(n), float(n % 3), 0, 1, 0});
    PUTTRI(1, TriangleRecord{1, 2, 3, int16_t(open ? 0 : 4), 0, 2});
    PUTTRI(2, TriangleRecord{1, 3, 4, int16_t(loop ? 3 : 1), 0, 3});
    PUTTRI(3, TriangleRecord{1, 4, 5, 2, 0, int16_t(loop ? 2 : open ? 0 : 4)});
    PUTTRI(4, TriangleRecord{1, 5, 2, 3, 0, 1});
    model_header().NTRI = open ? 3 : 4;
    model_header().NPNT = 6;
}

// Whether P and Q are joined, from triangle T, through `mesh`; -1 where the run stops.
template <typename Mesh>
int joined(Mesh& mesh, int P, int Q, int T) {
    TriangleBuffer TB;
    TB(1) = static_cast<int16_t>(T);
    mesh.read(TB);
    try {
        return joined_by_edge(mesh, P, Q, TB) ? 1 : 0;
    } catch (const suite::ProgramStop&) {
        return -1;
    }
}

}  // namespace

TEST_F(HeldMeshTest, WalksAndRelinksAsTheModelFilesDo) {
    struct Case {
        Fan fan;
        int P, Q, T;
        int expected;  // 1 joined, 0 not, -1 the run stops
    };
    const Case cases[] = {
        {Fan::closed, 1, 4, 1, 1},   // found going round
        {Fan::closed, 1, 3, 1, 1},   // a vertex of the start
        {Fan::closed, 2, 2, 1, 1},   // a point is joined to itself
        {Fan::closed, 1, 6, 1, 0},   // all the way round and back to the start
        {Fan::closed, 2, 4, 1, 0},   // both ways to the outer edge
        {Fan::closed, 2, 5, 1, 1},   // found on the way back from the outer edge
        {Fan::open, 1, 5, 1, 1},     // the other way round from the outer edge
        {Fan::open, 1, 6, 2, 0},
        {Fan::loop, 1, 6, 1, 0},     // round and round triangles 2 and 3: given up
        {Fan::loop, 1, 4, 1, 1},
        {Fan::closed, 6, 5, 1, -1},  // the start lacks P
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.P) + "-" + std::to_string(c.Q) + " fan " + std::to_string(int(c.fan)));
        write_fan(c.fan);
        ModelFiles files;
        EXPECT_EQ(joined(files, c.P, c.Q, c.T), c.expected);
        HeldMesh held;
        EXPECT_EQ(joined(held, c.P, c.Q, c.T), c.expected);
    }

    // A walk that meets a triangle past the count (read as zeros) or one lacking P stops the run.
    for (const int16_t wrong : {int16_t(9), int16_t(5)}) {
        write_fan(Fan::closed);
        PUTTRI(5, TriangleRecord{3, 4, 5, 0, 0, 0});
        model_header().NTRI = 5;
        PUTTRI(1, TriangleRecord{1, 2, 3, wrong, 0, 2});
        ModelFiles files;
        HeldMesh held;
        EXPECT_EQ(joined(files, 1, 6, 1), -1);
        EXPECT_EQ(joined(held, 1, 6, 1), -1);
    }

    // Relinking: the neighbour across the edge changes and nothing else; a triangle that lacks
    // the edge, or one past the count, stops the run.
    const auto relinked = [](auto& mesh, int outside, int P, int Q) {
        try {
            relink(mesh, outside, P, Q, 7);
        } catch (const suite::ProgramStop&) {
            return std::vector<int>{-1};
        }
        TriangleBuffer TB;
        TB(1) = static_cast<int16_t>(outside);
        mesh.read(TB);
        return std::vector<int>(TB.word.begin(), TB.word.end());
    };
    struct Relink {
        int outside, P, Q;
        std::vector<int> expected;
    };
    const Relink relinks[] = {
        {3, 5, 4, {3, 1, 4, 5, 2, 7, 4}},
        {3, 1, 5, {3, 1, 4, 5, 2, 0, 7}},
        {3, 2, 3, {-1}},
        {6, 1, 2, {-1}},
        {0, 1, 2, {0, 0, 0, 0, 0, 0, 0}},  // the outer edge: nothing to relink
    };
    for (const Relink& r : relinks) {
        SCOPED_TRACE(r.outside);
        write_fan(Fan::closed);
        ModelFiles files;
        EXPECT_EQ(relinked(files, r.outside, r.P, r.Q), r.expected);
        write_fan(Fan::closed);
        HeldMesh held;
        EXPECT_EQ(relinked(held, r.outside, r.P, r.Q), r.expected);
    }
}
