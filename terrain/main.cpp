// TERRAIN: builds a triangulated terrain model from survey points, paths, contours and a boundary.
#include "model/model_files.hpp"
#include "suite/environment.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "terrain/dialogue.hpp"
#include "terrain/mesh_build.hpp"
#include "terrain/stages.hpp"
#include "terrain/terrain_state.hpp"

using namespace terrain;

// Runs the stages in a fixed order inside run_program; they pass their results on through shared
// records and files, so each relies on those before it.
int main() {
    return suite::run_program(suite::Program::terrain, [] {
        reset_terrain_state();                      // TMUNIT
        suite::EVLOAD(units().keywords);
        suite::SETNTC(kMakerLine);
        suite::BANNER(units().screen, kTitle);
        OPTMFL();
        // Created once the dialogue has opened the files; its destructor deletes leftover scratch
        // files.
        const ScratchRemoval scratch;
        // AUTOCT must follow RDTMIN, which may already have set the centre.
        stage("Reading input data", [] { RDTMIN(); AUTOCT(); });
        // CREPTF takes the raw points before their file is deleted.
        stage("Creating point file", [] { CREPTF(); close_raw_points(); });
        stage("Sorting the point file", ADZSRT);
        stage("Creating path and contour correction files", PTHWRT);
        MESHCK([] {                                 // checked; built again exactly if broken
            mesh_stage("Building initial mesh", RSA);
            mesh_stage("Flagging points outside boundary", INBND);
            mesh_stage("Filling boundary concavities", [] { BNDFIL(); RWPNTF(20); });
            mesh_stage("Optimizing the triangle shape", TRIOPT);
            mesh_stage("Fixing PATHS and CONTOURS", [] { CONFIX(); PTHFIX(); NOFLAT(); });
        });
        // The header is written only after MESHCK returns, when the mesh is finished, and before
        // its unit is closed.
        model::WRTMHF(units().header);
        model::close_built_model(units().header);
        CLXFLS();
        suite::stop_normally();
    });
}
