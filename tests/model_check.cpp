// The mesh consistency check itself: a sound model passes, each kind of damage is found.
#include "support/model_check.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/test_support.hpp"

namespace {

// Unit square: T1 = 1 2 3, T2 = 1 3 4; clockwise outer edge 1 -> 4 -> 3 -> 2 -> 1.
model_check::Mesh square() {
    model_check::Mesh m;
    // Each point holds x, y, z, then PTRI, a triangle that has it as a corner, then PNEXT, the
    // next point round the outer edge. Numbers count from 1, so point 4 is points[3].
    m.points = {{0, 0, 0, 1, 4}, {1, 0, 0, 1, 1}, {1, 1, 0, 1, 2}, {0, 1, 0, 2, 3}};
    // Three corners, then the neighbour across each edge V1-V2, V2-V3 and V3-V1, with 0 for an
    // open edge. The diagonal 3-1 is the third edge of T1 and the first of T2, so T1 has N3 = 2
    // and T2 has N1 = 1.
    m.triangles = {{1, 2, 3, 0, 0, 2}, {1, 3, 4, 1, 0, 0}};
    m.bstart = 1;
    return m;
}

bool mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const auto& p : problems) {
        if (p.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(ModelCheck, SoundMeshHasNoProblems) {
    EXPECT_TRUE(model_check::mesh_problems(square()).empty())
        << model_check::describe(model_check::mesh_problems(square()));
}

TEST(ModelCheck, FindsEachKindOfDamage) {
    struct Case {
        const char* what;
        std::function<void(model_check::Mesh&)> damage;
        const char* found;
    };
    const Case cases[] = {
        {"one-sided neighbour", [](auto& m) { m.triangles[1].N1 = 0; }, "neighbour 0"},
        {"neighbour across no shared edge",
         [](auto& m) { m.triangles[0].N1 = 2; m.triangles[0].N3 = 0; }, "neighbour 2"},
        {"PTRI not holding the point", [](auto& m) { m.points[1].PTRI = 2; }, "point 2: PTRI 2"},
        {"PTRI out of range", [](auto& m) { m.points[0].PTRI = 0; }, "point 1: PTRI 0"},
        {"chain broken", [](auto& m) { m.points[2].PNEXT = 0; }, "broken at point 3"},
        {"chain across the diagonal",
         [](auto& m) { m.points[0].PNEXT = 3; m.points[3].PNEXT = 0; }, "not an edge without"},
        {"chain anticlockwise",
         [](auto& m) {
             // The closed ring 1 -> 2 -> 3 -> 4 -> 1 uses outer edges alone, so its direction is
             // the one thing wrong.
             m.points[0].PNEXT = 2; m.points[1].PNEXT = 3; m.points[2].PNEXT = 4;
             m.points[3].PNEXT = 1;
         },
         "not clockwise"},
        {"chain short of an open edge",
         [](auto& m) { m.points[2].PNEXT = 1; m.points[1].PNEXT = 0; }, "not on the outer edge"},
        {"vertex out of range", [](auto& m) { m.triangles[1].V3 = 5; }, "vertex 5 out of range"},
        {"BSTART none", [](auto& m) { m.bstart = 0; }, "BSTART 0"},
    };
    for (const auto& c : cases) {
        // A fresh mesh for each case keeps one damage from adding to the next.
        auto m = square();
        c.damage(m);
        const auto problems = model_check::mesh_problems(m);
        // One damage may break several rules, so other problems may stand beside the expected one.
        EXPECT_TRUE(mentions(problems, c.found)) << c.what << ":\n" << model_check::describe(problems);
    }
}

TEST(ModelCheck, ModelOnDiskRoundTripsAndCountsAreChecked) {
    testing_support::TempDir dir;
    model_check::write_model(dir.path(), "SQ", 100.0, 200.0, 3.0, square(), -1.0f, 2.0f);
    const auto m = model_check::read_model(dir.path(), "SQ");
    EXPECT_EQ(m.header_size, 134u);
    // Each length stands before and after its record and counts both markers: 88 + 46 = 134, the
    // header size.
    EXPECT_EQ(m.lengths, (std::vector<uint32_t>{88, 88, 46, 46}));
    EXPECT_EQ(m.npnt, 4);
    EXPECT_EQ(m.ntri, 2);
    EXPECT_EQ(m.x0, 100.0);
    EXPECT_EQ(m.zmax, 2.0f);
    EXPECT_TRUE(model_check::model_problems(dir.path(), "SQ").empty());

    auto tri = testing_support::read_bytes(dir / "SQ.TRI");
    tri.insert(tri.end(), tri.begin(), tri.begin() + 12);  // a third record the header ignores
    testing_support::write_bytes(dir / "SQ.TRI", tri);
    // The header still counts two triangles, and the message must name that count.
    EXPECT_TRUE(mentions(model_check::model_problems(dir.path(), "SQ"), "NTRI 2"));
}
