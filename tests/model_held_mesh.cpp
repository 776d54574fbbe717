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
