// Whole TERRAIN runs on surveys laid out as real ones are: subsets of the nodes of an elevation
// grid with real-world coordinates, with and without a break line and a boundary, the lattice
// turned, and a design corridor of three points per station. Every model passes the integrity
// check; where the first build folds the mesh the model is built again exactly and the
// listing says so; a model that was sound at its first build is the same, byte for byte, as before the
// exact rebuild existed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/grid_surveys.hpp"
#include "support/model_check.hpp"
#include "support/test_support.hpp"

using testing_support::TempDir;

namespace {

const std::string kGrid = std::string(EARTHWORK_FIXTURES) + "/../../data/grids/jacksboro.asc";
const char* const kRebuilt = "built again with exact decisions";

const grid_surveys::Grid& grid() {
    static const grid_surveys::Grid g = grid_surveys::read_grid(kGrid);
    return g;
}

// The survey of case i of the table below: a 30 x 30 window of nodes, a little over half kept.
grid_surveys::Survey survey(int i, double turn, bool ridge, bool boundary, double scale) {
    grid_surveys::Survey s;
    s.col0 = 30 + i * 11;
    s.row0 = 40 + i * 7;
    s.cols = 30;
    s.rows = 30;
    s.keep = 0.55;
    s.seed = static_cast<uint32_t>(100 + i);
    s.scale = scale;
    s.turn = turn;
    s.ridge = ridge;
    s.boundary = boundary;
    return s;
}

struct BuildRun {
    int status = -1;
    std::string output;
    std::string listing;
};

BuildRun build(const TempDir& dir, const std::string& commands) {
    testing_support::write_file(dir / "survey.cmd", commands);
    const auto r = testing_support::run_program("terrain", dir.path(), "survey.cmd\ny\nsurvey.lis\nSITE\n");
    return BuildRun{r.status, r.output, testing_support::read_file(dir / "survey.lis")};
}

uint64_t digest(const std::filesystem::path& path) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    for (const uint8_t b : testing_support::read_bytes(path)) h = (h ^ b) * 0x100000001b3ull;
    return h;
}

}  // namespace

TEST(Surveys, GridSubsetsMakeSoundModels) {
    int rebuilt = 0;
    int i = 0;
    for (const double turn : {0.0, 25.0, 37.5}) {
        for (const bool ridge : {false, true}) {
            for (const bool boundary : {false, true}) {
                for (const double scale : {1.0, 0.1}) {
                    ++i;
                    TempDir dir;
                    const BuildRun run = build(dir, grid_surveys::commands(grid(), survey(i, turn, ridge, boundary, scale)));
                    const std::string what = "case " + std::to_string(i);
                    EXPECT_EQ(run.status, 0) << what << "\n" << run.output;
                    EXPECT_NE(run.output.find(" NORMALLY"), std::string::npos) << what;
                    EXPECT_EQ(model_check::describe(model_check::model_problems(dir.path(), "SITE")), "") << what;
                    const bool again = run.output.find(kRebuilt) != std::string::npos;
                    EXPECT_EQ(run.listing.find(kRebuilt) != std::string::npos, again) << what;
                    rebuilt += again;
                }
            }
        }
    }
    // Surveys of this kind fold at their first build often enough that the table exercises the rebuild.
    EXPECT_GT(rebuilt, 3);
}

TEST(Surveys, DesignCorridorsMakeSoundModels) {
    for (const double bearing : {0.0, 30.0, 77.0}) {
        grid_surveys::Corridor c;
        c.bearing = bearing;
        TempDir dir;
        const BuildRun run = build(dir, grid_surveys::corridor_commands(c));
        EXPECT_EQ(run.status, 0) << bearing << "\n" << run.output;
        EXPECT_EQ(model_check::describe(model_check::model_problems(dir.path(), "SITE")), "") << bearing;
    }
}

TEST(Surveys, SoundModelsAreUnchanged) {
    // Digests of the three model files, recorded from the build before the exact rebuild was
    // added, for inputs whose first build is a sound model. (The byte-identity
    // test holds the sample models.)
    struct Case {
        const char* what;
        std::string commands;
        uint64_t hed, pnt, tri;
    };
    grid_surveys::Corridor north;
    north.bearing = 0;
    const Case cases[] = {
        {"boundary", grid_surveys::commands(grid(), survey(3, 0, false, true, 1)),
         0xd21f85042aebf912ull, 0x254e71a7c4639afbull, 0x2733f5a47251a863ull},
        {"break line and boundary", grid_surveys::commands(grid(), survey(7, 0, true, true, 1)),
         0x7a0edd6cef84853full, 0x3e994003febe09acull, 0xbe7f934262014b41ull},
        {"turned, small cells, break line and boundary",
         grid_surveys::commands(grid(), survey(16, 25, true, true, 0.1)),
         0xa8d9ce26fe1c0eb1ull, 0xfeb0de54ffba6074ull, 0x60cffad62d6c1be7ull},
        {"turned", grid_surveys::commands(grid(), survey(17, 37.5, false, false, 1)),
         0x8928a95326d24d8bull, 0x8f74be0ad9c9ea30ull, 0x113e63fc3496ec46ull},
        {"turned, break line", grid_surveys::commands(grid(), survey(21, 37.5, true, false, 1)),
         0x9bd7a8d1cfdee72eull, 0x921f4b56478346ecull, 0xcbca510f2ccdcbdfull},
        {"corridor heading north", grid_surveys::corridor_commands(north),
         0xdd4f9a14f185820bull, 0x3bf6c40b5859a249ull, 0x9397b1a61f1e0f6eull},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const BuildRun run = build(dir, c.commands);
        EXPECT_EQ(run.status, 0) << c.what << "\n" << run.output;
        EXPECT_EQ(run.output.find(kRebuilt), std::string::npos) << c.what;
        EXPECT_EQ(digest(dir / "SITE.HED"), c.hed) << c.what;
        EXPECT_EQ(digest(dir / "SITE.PNT"), c.pnt) << c.what;
        EXPECT_EQ(digest(dir / "SITE.TRI"), c.tri) << c.what;
    }
}
