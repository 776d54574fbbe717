#pragma once
// The mesh stages under the integrity check. The model is built with the usual single-precision
// decisions and checked exactly; only when it breaks a rule is it built again, from the sorted
// points, with the decisions single precision can misjudge made exactly, and the listing says so. A model that
// still breaks a rule is an internal error: the message names the rule and the triangle, and no
// model is left behind.
#include <functional>

#include "model/mesh_check.hpp"
#include "terrain/dialogue.hpp"
#include "terrain/terrain_state.hpp"

namespace terrain {

// The model as its files hold it now: the work point file until the final point file
// replaces it (then every record of the point and triangle files, so that stale records
// show), with the header's counts.
model::MeshModel mesh_in_files();

// "<rule> at triangle N" (or point N) for a message.
std::string fault_text(const model::MeshFault& fault);

// In the exact build with every-stage checks on, checks the mesh after the stage `after`.
void check_stage(const char* after);

// A stage of the mesh build: announced, run, and checked as check_stage says.
template <typename Stage>
void mesh_stage(const char* announcement, Stage&& body) {
    stage(announcement, body);
    check_stage(announcement);
}

// Runs the mesh stages (from the initial mesh to the flat-triangle correction) on the sorted
// work points, checks the finished model, and builds it again exactly when it must. The
// stages' held reports are said after the check, those of the build that made the model only.
void MESHCK(const std::function<void()>& stages);

// Says `report` now, or, while MESHCK runs, once the build under way is the one kept.
void report_with_model(std::function<void()> report);

}  // namespace terrain
