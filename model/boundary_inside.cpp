#include "model/boundary_inside.hpp"

#include <cmath>

#include "model/mesh_operations.hpp"
#include "model/model_files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"

namespace model {

namespace {

// Edges with a rise below this are horizontal, and a point this close to a vertex's level is
// level with it.
constexpr float level_band = 0.001f;

std::size_t at(int index) { return static_cast<std::size_t>(index); }

bool usable(int NB) { return NB >= 2 && NB <= boundary_last_vertex; }

[[noreturn]] void end_run() {
    if (suite::program().severe_has_text) suite::stop_abnormally();
    suite::STOP("", 1);
}

}  // namespace

BoundaryEdges ORGBND(BoundaryArray& XB, BoundaryArray& YB, int NB) {
    BoundaryEdges edges;
    if (!usable(NB)) return edges;
    XB[at(1)] = XB[at(NB)];
    YB[at(1)] = YB[at(NB)];
    XB[at(NB + 1)] = XB[at(2)];
    YB[at(NB + 1)] = YB[at(2)];
    const TMHEAD& head = model_header();
    for (int I = 1; I <= NB + 1; ++I) {
        XB[at(I)] = static_cast<float>(static_cast<double>(XB[at(I)]) - head.X0);
        YB[at(I)] = static_cast<float>(static_cast<double>(YB[at(I)]) - head.Y0);
    }
    for (int I = 1; I <= NB; ++I) {
        const float D = YB[at(I + 1)] - YB[at(I)];
        if (std::fabs(D) < level_band) {
            edges.HZ[at(I)] = true;
        } else {
            edges.HZ[at(I)] = false;
            edges.SL[at(I)] = (XB[at(I + 1)] - XB[at(I)]) / D;
        }
    }
    return edges;
}

bool INSIDE(float X, float Y, const BoundaryArray& XB, const BoundaryArray& YB,
            const BoundaryEdges& edges, int NB) {
    if (!usable(NB)) return false;
    int NCROSS = 0;
    for (int I = 2; I <= NB; ++I) {
        if (edges.HZ[at(I)]) continue;
        const float start = YB[at(I)];
        const float end = YB[at(I + 1)];
        // The start vertex's level counts; a band at the end vertex's level does not.
        const bool used = (end < Y - level_band && Y <= start) ||
                          (end > Y + level_band && Y >= start);
        if (!used) continue;
        const float XC = XB[at(I)] - (start - Y) * edges.SL[at(I)];
        if (XC > X) continue;
        ++NCROSS;
        // Through a vertex that is a peak or a trough the ray touches the polygon without
        // entering it: count the vertex twice.
        if (std::fabs(start - Y) <= level_band) {
            const float before = YB[at(I - 1)];
            const bool peak = before < Y && end < Y;
            const bool trough = before > Y && end > Y;
            if (peak || trough) ++NCROSS;
        }
    }
    return NCROSS % 2 == 1;
}

OuterTriangles BNDTRS(int P, int T) {
    OuterTriangles result;
    result.TB1(1) = static_cast<int16_t>(T);
    GTRIRC(result.TB1);
    result.TB2 = result.TB1;
    const TriangleBuffer start = result.TB1;
    // The last triangle met each way round is the one with the outer edge. A walk that comes
    // back to its start never reaches the outer edge: P is not on it, and the run ends.
    const RingEnd end = walk_around(P, start, false, [&](const TriangleBuffer& TB, RingSide side) {
        (side == RingSide::leaving ? result.TB1 : result.TB2) = TB;
        return false;
    });
    if (end != RingEnd::outer) {
        suite::ERROR(222, "BNDTRS", "", 0.0f, static_cast<int16_t>(P));
        end_run();
    }
    return result;
}

}  // namespace model
