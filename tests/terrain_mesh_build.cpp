// The mesh stages under the integrity check: a sound model is built once; a broken one is built
// again with the exact decisions and the listing says so; one still broken then ends the run as
// an internal error naming the rule and the triangle, with no model left behind.
#include <gtest/gtest.h>

#include "model/model_files.hpp"
#include "support/terrain_mesh_support.hpp"
#include "terrain/mesh_build.hpp"
#include "terrain/stages.hpp"
#include "terrain/terrain_state.hpp"

using terrain_mesh_support::MeshRun;
using terrain_mesh_support::stop_text;

namespace {

const std::vector<terrain_mesh_support::Planar> diamond = {{10, 0, 1}, {0, 10, 2}, {-10, 0, 3}, {0, -10, 4}};

// Breaks the mesh: triangle 1 forgets its neighbour across V1-V2.
void break_mesh() {
    model::TriangleRecord t;
    model::GETTRI(1, t);
    t.N1 = 0;
    model::PUTTRI(1, t);
}

}  // namespace

TEST(MeshBuild, SoundModelIsBuiltOnce) {
    MeshRun run;
    run.set_points(diamond);
    int builds = 0;
    EXPECT_EQ(stop_text([&] { terrain::MESHCK([&] { ++builds; terrain::RSA(); }); }), "(returned)");
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(terrain::build_mode().exact);
    EXPECT_EQ(run.screen.find("built again"), std::string::npos) << run.screen;
}

TEST(MeshBuild, BrokenModelIsBuiltAgainExactly) {
    MeshRun run;
    run.set_points(diamond);
    std::vector<bool> exact;
    EXPECT_EQ(stop_text([&] {
                  terrain::MESHCK([&] {
                      exact.push_back(terrain::build_mode().exact);
                      terrain::RSA();
                      if (!terrain::build_mode().exact) break_mesh();
                  });
              }),
              "(returned)");
    EXPECT_EQ(exact, (std::vector<bool>{false, true}));
    EXPECT_NE(run.screen.find("the mesh broke rule mutual at triangle 1:\n             built again with exact decisions"),
              std::string::npos)
        << run.screen;
    // Built again from the sorted points: the same four fan triangles, nothing left over.
    EXPECT_EQ(model::model_header().NTRI, 4);
    EXPECT_EQ(model_check::describe(model_check::mesh_problems(run.work_mesh())), "");
}

TEST(MeshBuild, ModelStillBrokenIsAnInternalErrorAndLeavesNoModel) {
    for (const bool every_stage : {false, true}) {
        MeshRun run;
        run.set_points(diamond);
        terrain::build_mode().check_every_stage = every_stage;
        int builds = 0;
        EXPECT_EQ(stop_text([&] {
                      terrain::MESHCK([&] {
                          ++builds;
                          terrain::mesh_stage("Building initial mesh", [] {
                              terrain::RSA();
                              break_mesh();
                          });
                      });
                  }),
                  "ABNORMALLY");
        EXPECT_EQ(builds, 2);
        const std::string after = every_stage ? " after Building initial mesh" : "";
        EXPECT_NE(run.screen.find("no model written: the model still breaks rule\n             mutual at triangle 1" + after + "\n"),
                  std::string::npos)
            << run.screen;
        EXPECT_NE(run.screen.find("MESHCK"), std::string::npos);
        EXPECT_FALSE(run.exists("M.HED"));
        EXPECT_FALSE(run.exists("M.TRI"));
        EXPECT_FALSE(run.exists("TMPPTF"));
    }
}
