#pragma once
// The integrity check of a terrain model: every rule a sound model keeps, each with a short
// stable name and a one-line description, and a check that reports every breach with the
// rule and the triangle or point that breaks it. It works on a model in memory (the header's
// values and the point and triangle records) and reads nothing itself, so TERRAIN can check the
// mesh it is building and a tool can check a model read from its files.
//
// Geometric rules are decided exactly on the single-precision coordinates. A triangle's vertices
// may run either way round: the edge split that forces break lines lists one of its two new
// triangles clockwise, and stored models keep it so.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/model_files.hpp"

namespace model {

// A model in memory. The header counts are kept apart from the records so that a mismatch
// (a truncated or padded file) can be reported; records beyond the header's count are not
// part of the model, and the count is not believed past the records there are.
struct MeshModel {
    int NPNT = 0;
    int NTRI = 0;
    int BSTART = 0;
    std::vector<PointRecord> points;        // points[n - 1] is point record n
    std::vector<TriangleRecord> triangles;  // triangles[n - 1] is triangle record n
    // The records the files hold, when they hold more than the vectors carry (a padded file,
    // whose records past the header's count are counted and not read); -1: the vectors' sizes.
    int point_records = -1;
    int triangle_records = -1;
};

enum class MeshRule {
    counts,
    coordinates,
    vertices,
    neighbours,
    point_links,
    edge_use,
    mutual,
    area,
    fold,
    outer_chain,
    outer_simple,
};

struct MeshRuleText {
    MeshRule rule;
    const char* name;         // short and stable, for listings and scripts
    const char* description;  // one line
};

// Every rule, in the order the check reports them.
std::span<const MeshRuleText> mesh_rules();
const char* rule_name(MeshRule rule);

struct MeshFault {
    MeshRule rule = MeshRule::counts;
    int triangle = 0;    // the triangle that breaks the rule, 0 when none is to blame
    int point = 0;       // the point that breaks it, 0 when none is to blame
    std::string detail;  // what is wrong, one line
};

// Checks every rule; an empty list means the model is sound. Faults come grouped by rule, in
// the order of mesh_rules(), each group in increasing triangle or point number.
std::vector<MeshFault> check_mesh(const MeshModel& model);

// "<rule name>: <detail>", one line.
std::string describe(const MeshFault& fault);

}  // namespace model
