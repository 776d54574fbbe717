#pragma once
// tincheck: a stored model's files read as they stand and checked against every rule of a sound
// mesh; the report lists the rules with their faults, then every fault with the triangle or point
// that breaks the rule.
#include <string>
#include <vector>

#include "model/mesh_check.hpp"
#include "tin/tin_model.hpp"
#include "toolkit/command_line.hpp"

namespace tincheck {

extern const toolkit::ToolInfo INFO;

// Exit status of a model that was read and breaks at least one rule.
inline constexpr int RULES_BROKEN = 3;

// Every fault of the model: the integrity check's, and a point or triangle file that ends inside
// a record (under the counts rule, since the file's records and the header cannot agree).
std::vector<model::MeshFault> model_faults(const tin::ModelFiles& files);

// The rules checked, one a line: name and description.
std::string rules_text();

// The report on a model: what was read, each rule with its number of faults, every fault, and a
// closing line that says whether the model is sound.
std::string report(const tin::ModelFiles& files, const std::vector<model::MeshFault>& faults);

// The tool: the report on standard output; returns 0 when every rule holds, RULES_BROKEN when any
// fails. A model that cannot be read is a ToolError.
int run(const std::vector<std::string>& arguments);

}  // namespace tincheck
