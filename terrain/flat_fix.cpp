// Flat-triangle correction: small fixed elevation shifts for triangles with level vertices.
#include <cmath>

#include "model/model_files.hpp"
#include "terrain/input_records.hpp"
#include "terrain/mesh_routines.hpp"
#include "terrain/stages.hpp"

namespace terrain {

namespace {

constexpr float flat_tolerance = 0.05f;  // elevation units
constexpr double shift_factor = 0.1;     // a vertex moves by less than 0.1 either way

}  // namespace

bool ISFLAT(float Z1, float Z2, float Z3) {
    // Not-a-number differences compare false.
    return std::fabs(Z1 - Z3) <= flat_tolerance && std::fabs(Z1 - Z2) <= flat_tolerance;
}

void NOFLAT() {
    TMRAND& table = perturbation_table();
    // The same sequence of shifts in every run, whatever the input stage drew.
    table.position = 1;
    const int NTRI = model::model_header().NTRI;
    for (int T = 1; T <= NTRI; ++T) {
        model::TriangleRecord tri;
        model::GETTRI(T, tri);
        const int vertices[3] = {tri.V1, tri.V2, tri.V3};
        model::PointRecord points[3];
        for (int k = 0; k < 3; ++k) model::GETPNT(vertices[k], points[k]);
        if (!ISFLAT(points[0].Z, points[1].Z, points[2].Z)) continue;
        for (int k = 0; k < 3; ++k) {
            points[k].Z = static_cast<float>(points[k].Z + shift_factor * table.value(table.position));
            table.position = static_cast<int16_t>(table.position % 21 + 1);
        }
        for (int k = 0; k < 3; ++k) model::PUTPNT(vertices[k], points[k]);
    }
}

}  // namespace terrain
