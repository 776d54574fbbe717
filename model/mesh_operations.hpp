#pragma once
// The elementary mesh operations every stage that reads or changes the mesh is built from: the
// walk around a point, the relinking of an outside neighbour, the diagonal swap, and the exact
// tests the mesh decisions rest on. A mend made here holds for every stage.
#include <cstdint>

#include "model/exact_orientation.hpp"
#include "model/model_files.hpp"
#include "model/triangle_buffer.hpp"

namespace model {

// Which part of a walk around a point a triangle was met in.
enum class RingSide {
    start,     // the triangle the walk began with
    leaving,   // turning across the edges leaving the point (its J1 side)
    arriving,  // turning the other way, across the edges arriving at it (J2)
};

// How a walk around a point ended.
enum class RingEnd {
    stopped,  // the visitor asked to stop
    closed,   // back at the start: every triangle around the point was met
    outer,    // both ways reached the outer edge
    broken,   // more steps than there are triangles: the mesh around the point is inconsistent
};

// Walks round point P from triangle `start`, which has P as a vertex: `start` itself first
// (unless visit_start is false), then across the edge leaving P from triangle to triangle until
// the walk comes back to `start` or reaches the outer edge, and in that case the other way from
// `start`. visit(TB, side) is called for each triangle met and returns true to stop the walk.
// A triangle met that lacks P ends the run (ADJSID).
template <typename Visit>
RingEnd walk_around(int P, const TriangleBuffer& start, bool visit_start, Visit&& visit) {
    if (visit_start && visit(start, RingSide::start)) return RingEnd::stopped;
    const SideSlots slots = ADJSID(P, start);
    const int limit = model_header().NTRI;
    for (const RingSide side : {RingSide::leaving, RingSide::arriving}) {
        int previous = start(1);
        int next = start(side == RingSide::leaving ? slots.J1 : slots.J2);
        for (int steps = 0; next != 0; ++steps) {
            if (next == start(1)) return RingEnd::closed;
            if (steps >= limit) return RingEnd::broken;
            TriangleBuffer TB;
            TB(1) = static_cast<int16_t>(next);
            GTRIRC(TB);
            if (visit(static_cast<const TriangleBuffer&>(TB), side)) return RingEnd::stopped;
            const int following = NXTTRI(P, TB, previous);
            previous = next;
            next = following;
        }
    }
    return RingEnd::outer;
}

// True when points P and Q are already joined by an edge: Q is a vertex of a triangle round P
// from triangle T, which has P as a vertex (P = Q counts as joined). A swap or a fill that would
// draw such an edge again would give it three triangles.
bool joined_by_edge(int P, int Q, const TriangleBuffer& T);

// Makes the neighbour of triangle `outside` across its edge P-Q the triangle `now`; nothing
// when `outside` is 0 (the edge is on the outer edge). The triangle is read afresh, so an
// earlier change to it survives.
void relink(int outside, int P, int Q, int now);

// Swaps diagonal PA-PB, the edge T1 and T2 share, for the other diagonal PC-PD (PC the third
// vertex of T1, PD that of T2). T1 keeps its number and slot order with PD in PB's slot, T2 with
// PC in PA's slot; both are updated here and written, the outside triangles across PA-PD and
// PC-PB are relinked to them, and PA and PB take T1 and T2 as their PTRI.
void swap_diagonal(TriangleBuffer& T1, TriangleBuffer& T2, int PA, int PB);

// Orientation of three model points, exactly (see orientation()).
int orientation(const PointRecord& a, const PointRecord& b, const PointRecord& c);

// The quadrilateral PA PC PB PD with diagonal PA-PB is strictly convex: PC and PD lie strictly
// on opposite sides of PA-PB, and PA and PB strictly on opposite sides of PC-PD, decided exactly.
// Only then does a swap to PC-PD keep both triangles the right way round.
bool strictly_convex(const PointRecord& PA, const PointRecord& PB, const PointRecord& PC,
                     const PointRecord& PD);

}  // namespace model
