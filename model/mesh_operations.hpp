#pragma once
// The elementary mesh operations every stage that reads or changes the mesh is built from: the
// walk around a point, the relinking of an outside neighbour, the diagonal swap, and the exact
// tests the mesh decisions rest on. A mend made here holds for every stage.
#include <cstdint>
#include <cstring>
#include <utility>

#include "model/exact_orientation.hpp"
#include "model/held_mesh.hpp"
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

// Where the operations read and write the mesh: the model's point and triangle files through
// GETTRI, PUTTRI, GETPNT and PUTPNT (the default), or a copy a stage holds while it works
// (HeldMesh), which reads and writes the same records the same way.
struct ModelFiles {
    static void read(TriangleBuffer& TB) { GTRIRC(TB); }
    static void write(const TriangleBuffer& TB) { PTRIRC(TB); }
    static void read(int N, PointRecord& point) { GETPNT(N, point); }
    static void write(int N, const PointRecord& point) { PUTPNT(N, point); }
    // PUTPNT of point N with its PTRI changed to T, the rest as GETPNT reads it.
    static void set_triangle_of_point(int N, int16_t T) {
        PointRecord point;
        GETPNT(N, point);
        point.PTRI = T;
        PUTPNT(N, point);
    }
    static int triangles() { return model_header().NTRI; }
};

// Walks round point P from triangle `start`, which has P as a vertex: `start` itself first
// (unless visit_start is false), then across the edge leaving P from triangle to triangle until
// the walk comes back to `start` or reaches the outer edge, and in that case the other way from
// `start`. visit(TB, side) is called for each triangle met and returns true to stop the walk.
// A triangle met that lacks P ends the run (ADJSID).
template <typename Mesh, typename Visit>
RingEnd walk_around(Mesh& mesh, int P, const TriangleBuffer& start, bool visit_start, Visit&& visit) {
    if (visit_start && visit(start, RingSide::start)) return RingEnd::stopped;
    const SideSlots slots = ADJSID(P, start);
    const int limit = mesh.triangles();
    for (const RingSide side : {RingSide::leaving, RingSide::arriving}) {
        int previous = start(1);
        int next = start(side == RingSide::leaving ? slots.J1 : slots.J2);
        for (int steps = 0; next != 0; ++steps) {
            if (next == start(1)) return RingEnd::closed;
            if (steps >= limit) return RingEnd::broken;
            TriangleBuffer TB;
            TB(1) = static_cast<int16_t>(next);
            mesh.read(TB);
            if (visit(static_cast<const TriangleBuffer&>(TB), side)) return RingEnd::stopped;
            const int following = NXTTRI(P, TB, previous);
            previous = next;
            next = following;
        }
    }
    return RingEnd::outer;
}

template <typename Visit>
RingEnd walk_around(int P, const TriangleBuffer& start, bool visit_start, Visit&& visit) {
    ModelFiles files;
    return walk_around(files, P, start, visit_start, visit);
}

// True when points P and Q are already joined by an edge: Q is a vertex of a triangle round P
// from triangle T, which has P as a vertex (P = Q counts as joined). A swap or a fill that would
// draw such an edge again would give it three triangles.
template <typename Mesh>
bool joined_by_edge(Mesh& mesh, int P, int Q, const TriangleBuffer& T) {
    if (P == Q) return true;
    bool joined = false;
    walk_around(mesh, P, T, true, [&](const TriangleBuffer& TB, RingSide) {
        joined = TB(2) == Q || TB(3) == Q || TB(4) == Q;
        return joined;
    });
    return joined;
}

// The same walk on a held mesh, reading each triangle's words in place: what the shape
// optimisation asks before every swap.
inline bool joined_by_edge(HeldMesh& mesh, int P, int Q, const TriangleBuffer& T) {
    if (P == Q) return true;
    if (T(2) == Q || T(3) == Q || T(4) == Q) return true;
    const SideSlots slots = ADJSID(P, T);
    const int limit = mesh.triangles();
    for (const int J : {slots.J1, slots.J2}) {
        int previous = T(1);
        int next = T(J);
        for (int steps = 0; next != 0; ++steps) {
            if (next == T(1) || steps >= limit) return false;
            const HeldMesh::Words& w = mesh.words(next);
            if (w[0] == Q || w[1] == Q || w[2] == Q) return true;
            // NXTTRI: the words of P's two edges are those of slots J1 and J2 less two.
            const int k = w[0] == P ? 0 : w[1] == P ? 1 : w[2] == P ? 2 : -1;
            if (k < 0) [[unlikely]] detail::missing_vertex(10, "ADJSID", P);
            const int leaving = w[static_cast<std::size_t>(k + 3)];
            const int arriving = w[k == 0 ? 5u : static_cast<std::size_t>(k + 2)];
            previous = std::exchange(next, leaving == previous ? arriving : leaving);
        }
    }
    return false;
}

inline bool joined_by_edge(int P, int Q, const TriangleBuffer& T) {
    ModelFiles files;
    return joined_by_edge(files, P, Q, T);
}

// Makes the neighbour of triangle `outside` across its edge P-Q the triangle `now`; nothing
// when `outside` is 0 (the edge is on the outer edge). The triangle is read afresh, so an
// earlier change to it survives.
template <typename Mesh>
void relink(Mesh& mesh, int outside, int P, int Q, int now) {
    if (outside <= 0) return;
    TriangleBuffer TB;
    TB(1) = static_cast<int16_t>(outside);
    mesh.read(TB);
    const EdgeSlots s = SPNTS(P, Q, TB);
    TB(s.J1) = static_cast<int16_t>(now);
    mesh.write(TB);
}

// The same on a held mesh, changing the one word in place.
inline void relink(HeldMesh& mesh, int outside, int P, int Q, int now) {
    if (outside <= 0) return;
    HeldMesh::Words* w = mesh.words_to_change(outside);
    if (!w) {
        relink<HeldMesh>(mesh, outside, P, Q, now);
        return;
    }
    TriangleBuffer TB;
    TB(1) = static_cast<int16_t>(outside);
    std::memcpy(&TB.word[1], w->data(), sizeof *w);
    (*w)[static_cast<std::size_t>(SPNTS(P, Q, TB).J1 - 2)] = static_cast<int16_t>(now);
}

inline void relink(int outside, int P, int Q, int now) {
    ModelFiles files;
    relink(files, outside, P, Q, now);
}

// Swaps diagonal PA-PB, the edge T1 and T2 share, for the other diagonal PC-PD (PC the third
// vertex of T1, PD that of T2). T1 keeps its number and slot order with PD in PB's slot, T2 with
// PC in PA's slot; both are updated here and written, the outside triangles across PA-PD and
// PC-PB are relinked to them, and PA and PB take T1 and T2 as their PTRI.
// s1 and s2 are the slots of PA-PB in T1 and T2 (SPNTS).
template <typename Mesh>
void swap_diagonal(Mesh& mesh, TriangleBuffer& T1, TriangleBuffer& T2, const EdgeSlots& s1, const EdgeSlots& s2) {
    const int PA = T1(s1.IA);
    const int PB = T1(s1.IB);
    const int PC = T1(s1.IC);
    const int PD = T2(s2.IC);
    const int outsideAD = T2(s2.J3);  // T2's neighbour across PD-PA
    const int outsideCB = T1(s1.J2);  // T1's neighbour across PB-PC
    // T1 becomes PA PD PC, T2 becomes PC PB PD, each in its own slot order.
    T1(s1.IB) = static_cast<int16_t>(PD);
    T1(s1.J1) = static_cast<int16_t>(outsideAD);
    T1(s1.J2) = T2(1);
    T2(s2.IA) = static_cast<int16_t>(PC);
    T2(s2.J1) = static_cast<int16_t>(outsideCB);
    T2(s2.J3) = T1(1);
    mesh.write(T1);
    mesh.write(T2);
    relink(mesh, outsideAD, PA, PD, T1(1));
    relink(mesh, outsideCB, PC, PB, T2(1));
    mesh.set_triangle_of_point(PA, T1(1));
    mesh.set_triangle_of_point(PB, T2(1));
}

template <typename Mesh>
void swap_diagonal(Mesh& mesh, TriangleBuffer& T1, TriangleBuffer& T2, int PA, int PB) {
    swap_diagonal(mesh, T1, T2, SPNTS(PA, PB, T1), SPNTS(PA, PB, T2));
}

inline void swap_diagonal(TriangleBuffer& T1, TriangleBuffer& T2, int PA, int PB) {
    ModelFiles files;
    swap_diagonal(files, T1, T2, PA, PB);
}

// Orientation of three model points, exactly (see orientation()).
inline int orientation(const PointRecord& a, const PointRecord& b, const PointRecord& c) {
    return orientation(a.X, a.Y, b.X, b.Y, c.X, c.Y);
}

// The quadrilateral PA PC PB PD with diagonal PA-PB is strictly convex: PC and PD lie strictly
// on opposite sides of PA-PB, and PA and PB strictly on opposite sides of PC-PD, decided exactly.
// Only then does a swap to PC-PD keep both triangles the right way round.
inline bool strictly_convex(const PointRecord& PA, const PointRecord& PB, const PointRecord& PC,
                            const PointRecord& PD) {
    return orientation(PA, PB, PC) * orientation(PA, PB, PD) < 0 &&
           orientation(PC, PD, PA) * orientation(PC, PD, PB) < 0;
}

}  // namespace model
