#include "model/triangle_buffer.hpp"

#include "model/model_files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"

namespace model {

namespace {

// Vertex slot (2, 3 or 4) of the first vertex equal to P, 0 when P is not a vertex.
int vertex_slot(int P, const TriangleBuffer& TB) {
    for (int k = 2; k <= 4; ++k) {
        if (TB(k) == P) return k;
    }
    return 0;
}

// A triangle that lacks a vertex it must have: the mesh is inconsistent and the run ends.
[[noreturn]] void end_run() {
    if (suite::program().severe_has_text) suite::stop_abnormally();
    suite::STOP("", 1);
}

}  // namespace

void GTRIRC(TriangleBuffer& TB) {
    TriangleRecord t{TB(2), TB(3), TB(4), TB(5), TB(6), TB(7)};
    GETTRI(TB(1), t);
    TB(2) = t.V1;
    TB(3) = t.V2;
    TB(4) = t.V3;
    TB(5) = t.N1;
    TB(6) = t.N2;
    TB(7) = t.N3;
}

void PTRIRC(const TriangleBuffer& TB) {
    PUTTRI(TB(1), TriangleRecord{TB(2), TB(3), TB(4), TB(5), TB(6), TB(7)});
}

SideSlots ADJSID(int P, const TriangleBuffer& TB) {
    const int k = vertex_slot(P, TB);
    if (k == 0) {
        suite::ERROR(10, "ADJSID", "", 0.0f, static_cast<int16_t>(P));
        end_run();
    }
    return SideSlots{k + 3, k == 2 ? 7 : k + 2};
}

int16_t NXTTRI(int P, const TriangleBuffer& TB, int KPREV) {
    const SideSlots s = ADJSID(P, TB);
    return TB(s.J1) == KPREV ? TB(s.J2) : TB(s.J1);
}

int16_t OPPSIT(int P, const TriangleBuffer& TB) {
    int16_t NOPP = 0;
    bool found = false;
    // Tested in this order, the last match wins.
    if (TB(2) == P) { NOPP = TB(6); found = true; }
    if (TB(3) == P) { NOPP = TB(7); found = true; }
    if (TB(4) == P) { NOPP = TB(5); found = true; }
    if (!found) suite::ERROR(10, "OPPSIT", "", 0.0f, static_cast<int16_t>(P));
    return NOPP;
}

void OPPNTS(int P, const TriangleBuffer& TB, int& K1, int& K2) {
    switch (vertex_slot(P, TB)) {
        case 2: K1 = 3; K2 = 4; break;
        case 3: K1 = 2; K2 = 4; break;
        case 4: K1 = 2; K2 = 3; break;
        default: suite::ERROR(10, "OPPNTS", "", 0.0f, static_cast<int16_t>(P)); break;
    }
}

EdgeSlots SPNTS(int PA, int PB, const TriangleBuffer& TB) {
    EdgeSlots e;
    // Each slot in turn; a later match overwrites an earlier one.
    for (int k = 2; k <= 4; ++k) {
        if (TB(k) == PA) e.IA = k;
        if (TB(k) == PB) e.IB = k;
    }
    if (e.IA == 0 || e.IB == 0 || e.IA == e.IB) {
        suite::ERROR(11, "SPNTS", "", 0.0f, static_cast<int16_t>(e.IA == 0 ? PA : PB));
        end_run();
    }
    e.IC = 9 - e.IA - e.IB;
    // The neighbour slot of an edge is that of its first vertex counter-clockwise.
    const auto edge = [](int from, int to) {
        const bool forward = from + 1 == to || (from == 4 && to == 2);
        return forward ? from + 3 : to + 3;
    };
    e.J1 = edge(e.IA, e.IB);
    e.J2 = edge(e.IB, e.IC);
    e.J3 = edge(e.IC, e.IA);
    return e;
}

}  // namespace model
