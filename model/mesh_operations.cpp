/*
 * Edits and queries the triangle mesh through its point and triangle records. The diagonal swap
 * rewrites two triangles, then repairs the links that outside triangles and points hold to them.
 * The edge and convexity tests change nothing and do not run within the swap, so callers apply
 * them beforehand.
 */
#include "model/mesh_operations.hpp"

namespace model {

namespace {

bool has_vertex(const TriangleBuffer& TB, int Q) { return TB(2) == Q || TB(3) == Q || TB(4) == Q; }

void set_point_triangle(int P, int T) {
    PointRecord p;
    GETPNT(P, p);
    p.PTRI = static_cast<int16_t>(T);
    PUTPNT(P, p);
}

}  // namespace

bool joined_by_edge(int P, int Q, const TriangleBuffer& T) {
    if (P == Q) return true;
    bool joined = false;
    // Returning the result stops the walk at the first triangle holding Q, so a later triangle
    // cannot overwrite a true.
    walk_around(P, T, true, [&](const TriangleBuffer& TB, RingSide) {
        joined = has_vertex(TB, Q);
        return joined;
    });
    return joined;
}

void relink(int outside, int P, int Q, int now) {
    if (outside <= 0) return;
    TriangleBuffer TB;
    TB(1) = static_cast<int16_t>(outside);
    GTRIRC(TB);
    const EdgeSlots s = SPNTS(P, Q, TB);
    TB(s.J1) = static_cast<int16_t>(now);
    PTRIRC(TB);
}

void swap_diagonal(TriangleBuffer& T1, TriangleBuffer& T2, int PA, int PB) {
    const EdgeSlots s1 = SPNTS(PA, PB, T1);
    const EdgeSlots s2 = SPNTS(PA, PB, T2);
    // Read these four before any slot is overwritten below.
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
    PTRIRC(T1);
    PTRIRC(T2);
    // PA-PD moved from T2 to T1 and PB-PC from T1 to T2, so the outside triangles must follow.
    relink(outsideAD, PA, PD, T1(1));
    relink(outsideCB, PC, PB, T2(1));
    // PA has left T2 and PB has left T1; PC and PD keep their old triangles.
    set_point_triangle(PA, T1(1));
    set_point_triangle(PB, T2(1));
}

int orientation(const PointRecord& a, const PointRecord& b, const PointRecord& c) {
    return orientation(a.X, a.Y, b.X, b.Y, c.X, c.Y);
}

bool strictly_convex(const PointRecord& PA, const PointRecord& PB, const PointRecord& PC,
                     const PointRecord& PD) {
    // A zero orientation makes its product 0, so three points in line fail the test.
    return orientation(PA, PB, PC) * orientation(PA, PB, PD) < 0 &&
           orientation(PC, PD, PA) * orientation(PC, PD, PB) < 0;
}

}  // namespace model
