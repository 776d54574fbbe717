// Flat-triangle correction: which triangles are flat and how far their vertices move.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/terrain_mesh_support.hpp"
#include "terrain/input_records.hpp"
#include "terrain/mesh_routines.hpp"
#include "terrain/stages.hpp"

using terrain_mesh_support::MeshRun;

namespace {

// A model in the final point file: points with the given elevations (X, Y and links made up,
// NOFLAT reads only the elevations) and the given triangles.
struct FlatModel : MeshRun {
    FlatModel(const std::vector<float>& z, const std::vector<model::TriangleRecord>& triangles) {
        suite::DAOPEN(20, "M.PNT", model::point_record_length, true);
        model::model_header().PNTHDL = 20;
        for (std::size_t i = 0; i < z.size(); ++i) {
            model::PUTPNT(static_cast<int>(i + 1),
                          model::PointRecord{static_cast<float>(i), 2.0f * static_cast<float>(i), z[i],
                                             static_cast<int16_t>(i + 7), static_cast<int16_t>(i + 9)});
        }
        for (std::size_t t = 0; t < triangles.size(); ++t) {
            model::PUTTRI(static_cast<int>(t + 1), triangles[t]);
        }
    }
    float z(int n) const {
        model::PointRecord p;
        model::GETPNT(n, p);
        return p.Z;
    }
};

}  // namespace

TEST(FlatFix, IsFlatTolerance) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { float z1, z2, z3; bool flat; };
    const Case cases[] = {
        {0, 0, 0, true},
        {0, 0, 0.05f, true},
        {0, 0, 0.0500001f, false},
        {0, 0.0500001f, 0, false},
        {0, 0.05f, -0.05f, true},  // only the first vertex is the reference
        {0.05f, 0, 0.1f, true},
        {nan, 0, 0, false},
        {0, nan, 0, false},
        {0, 0, nan, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(terrain::ISFLAT(c.z1, c.z2, c.z3), c.flat) << c.z1 << " " << c.z2 << " " << c.z3;
    }
}

TEST(FlatFix, NoTriangles) {
    FlatModel m({1, 1, 1}, {});
    terrain::NOFLAT();
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(m.z(n), 1.0f);
}

TEST(FlatFix, FirstFlatTriangleGetsTheFirstThreeValues) {
    FlatModel m({5, 5, 5, 9}, {{1, 2, 3, 0, 0, 0}, {1, 2, 4, 0, 0, 0}});
    terrain::perturbation_table().position = 7;  // whatever the input stage drew
    terrain::NOFLAT();
    EXPECT_EQ(m.z(1), 5.01012365f);
    EXPECT_EQ(m.z(2), 5.06589787f);
    EXPECT_EQ(m.z(3), 4.94974103f);
    EXPECT_EQ(m.z(4), 9.0f);  // triangle 2 is not flat
    model::PointRecord p;
    model::GETPNT(2, p);
    EXPECT_EQ(p.X, 1.0f);
    EXPECT_EQ(p.Y, 2.0f);
    EXPECT_EQ(p.PTRI, 8);
    EXPECT_EQ(p.PNEXT, 10);
    EXPECT_EQ(model::model_header().NTRI, 2);
    EXPECT_EQ(model::model_header().NPNT, 4);
}

TEST(FlatFix, LaterTrianglesSeeEarlierShifts) {
    // Triangle 2 shares points 1 and 3 with triangle 1; after the first shift point 3 lies
    // 0.0604 below point 1, so triangle 2 is no longer flat.
    FlatModel m({0, 0, 0, 0}, {{1, 2, 3, 0, 0, 0}, {1, 3, 4, 0, 0, 0}});
    terrain::NOFLAT();
    EXPECT_EQ(m.z(1), 0.01012365f);
    EXPECT_EQ(m.z(3), -0.05025897f);
    EXPECT_EQ(m.z(4), 0.0f);
}

TEST(FlatFix, TheTableCyclesAfterTwentyOneValues) {
    std::vector<float> z(24, 0.0f);
    std::vector<model::TriangleRecord> triangles;
    for (int t = 0; t < 8; ++t) {
        triangles.push_back({static_cast<int16_t>(3 * t + 1), static_cast<int16_t>(3 * t + 2),
                             static_cast<int16_t>(3 * t + 3), 0, 0, 0});
    }
    FlatModel m(z, triangles);
    terrain::NOFLAT();
    // Values 19 to 21, then value 1 again as the 22nd.
    EXPECT_EQ(m.z(19), -0.08033127f);
    EXPECT_EQ(m.z(20), 0.03222311f);
    EXPECT_EQ(m.z(21), 0.00125121f);
    EXPECT_EQ(m.z(22), 0.01012365f);
    EXPECT_EQ(m.z(23), 0.06589787f);
    EXPECT_EQ(m.z(24), -0.05025897f);
    EXPECT_EQ(terrain::perturbation_table().position, 4);
}
