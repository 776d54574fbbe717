// Edge lookup in the mesh: whether two points are already joined.
#include "model/model_files.hpp"
#include "model/triangle_buffer.hpp"
#include "terrain/mesh_routines.hpp"

namespace terrain {

namespace {

bool has_vertex(const model::TriangleBuffer& TB, int Q) { return TB(2) == Q || TB(3) == Q || TB(4) == Q; }

}  // namespace

bool joined_by_edge(int P, int Q, const model::TriangleBuffer& T) {
    if (P == Q || has_vertex(T, Q)) return true;
    const int NTRI = model::model_header().NTRI;
    const model::SideSlots s = model::ADJSID(P, T);
    // Round P one way from T, then, unless the ring closed, the other way.
    for (const int first : {T(s.J1), T(s.J2)}) {
        int previous = T(1);
        int current = first;
        for (int steps = 0; current != 0 && current != T(1) && steps < NTRI; ++steps) {
            model::TriangleBuffer TB;
            TB(1) = static_cast<int16_t>(current);
            model::GTRIRC(TB);
            if (has_vertex(TB, Q)) return true;
            const int next = model::NXTTRI(P, TB, previous);
            previous = current;
            current = next;
        }
        if (current == T(1)) break;
    }
    return false;
}

}  // namespace terrain
