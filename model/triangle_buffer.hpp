#pragma once
// The triangle buffer: a triangle in working memory as seven 16-bit words, addressed by slot
// 1..7 as TB(k): slot 1 the triangle number, slots 2-4 the vertices V1 V2 V3, slots 5-7 the
// neighbours N1 N2 N3. The neighbour across the edge that starts at the vertex in slot k is in
// slot k + 3.
#include <array>
#include <cstdint>

#include "model/model_files.hpp"

namespace model {

struct TriangleBuffer {
    std::array<int16_t, 7> word{};

    int16_t& operator()(int slot) { return word[static_cast<std::size_t>(slot - 1)]; }
    int16_t operator()(int slot) const { return word[static_cast<std::size_t>(slot - 1)]; }
    bool operator==(const TriangleBuffer&) const = default;
};

// Reads triangle TB(1) into TB(2..7) (GETTRI: an out-of-range number leaves them as they were).
inline void GTRIRC(TriangleBuffer& TB) {
    TriangleRecord t{TB(2), TB(3), TB(4), TB(5), TB(6), TB(7)};
    GETTRI(TB(1), t);
    TB(2) = t.V1;
    TB(3) = t.V2;
    TB(4) = t.V3;
    TB(5) = t.N1;
    TB(6) = t.N2;
    TB(7) = t.N3;
}
// Writes TB(2..7) as triangle TB(1) (PUTTRI).
inline void PTRIRC(const TriangleBuffer& TB) {
    PUTTRI(TB(1), TriangleRecord{TB(2), TB(3), TB(4), TB(5), TB(6), TB(7)});
}

namespace detail {
// Vertex slot (2, 3 or 4) of the first vertex equal to P, 0 when P is not a vertex.
inline int vertex_slot(int P, const TriangleBuffer& TB) {
    return TB(2) == P ? 2 : TB(3) == P ? 3 : TB(4) == P ? 4 : 0;
}
// A triangle that lacks a vertex it must have: the message, and the run ends.
[[noreturn, gnu::cold]] void missing_vertex(int message, const char* routine, int P);
}  // namespace detail

struct SideSlots {
    int J1 = 0;  // neighbour slot of the edge leaving P (P to the next vertex counter-clockwise)
    int J2 = 0;  // neighbour slot of the edge arriving at P
};
// Slots of the two edges at vertex P. P not a vertex of TB: message 10, the run ends.
inline SideSlots ADJSID(int P, const TriangleBuffer& TB) {
    const int k = detail::vertex_slot(P, TB);
    if (k == 0) [[unlikely]] detail::missing_vertex(10, "ADJSID", P);
    return SideSlots{k + 3, k == 2 ? 7 : k + 2};
}

// The next triangle around vertex P after leaving KPREV: TB(J1), or TB(J2) when TB(J1) is
// KPREV. 0 when the outer edge is reached.
inline int16_t NXTTRI(int P, const TriangleBuffer& TB, int KPREV) {
    const SideSlots s = ADJSID(P, TB);
    return TB(s.J1) == KPREV ? TB(s.J2) : TB(s.J1);
}

// The neighbour opposite vertex P. P not a vertex: message 10 and 0; the run goes on.
int16_t OPPSIT(int P, const TriangleBuffer& TB);

// Vertex slots of the two vertices other than P. P not a vertex: message 10, K1 and K2 are
// left as they were; the run goes on.
void OPPNTS(int P, const TriangleBuffer& TB, int& K1, int& K2);

struct EdgeSlots {
    int IA = 0, IB = 0, IC = 0;  // vertex slots of PA, PB and the third vertex
    int J1 = 0, J2 = 0, J3 = 0;  // neighbour slots across PA-PB, PB-third, third-PA
};
// Locates edge PA-PB in TB. PA or PB not a vertex, or both in one slot: message 11, the run
// ends.
inline EdgeSlots SPNTS(int PA, int PB, const TriangleBuffer& TB) {
    // The slot of each point; where a point fills two slots the later one counts.
    const int IA = TB(4) == PA ? 4 : TB(3) == PA ? 3 : TB(2) == PA ? 2 : 0;
    const int IB = TB(4) == PB ? 4 : TB(3) == PB ? 3 : TB(2) == PB ? 2 : 0;
    if (IA == 0 || IB == 0 || IA == IB) [[unlikely]] detail::missing_vertex(11, "SPNTS", IA == 0 ? PA : PB);
    const int IC = 9 - IA - IB;
    // The neighbour slot of an edge is that of its first vertex counter-clockwise. When PB
    // follows PA in slot order (2, 3, 4, 2) the edges PA-PB, PB-PC, PC-PA start at PA, PB and
    // PC; otherwise at PB, PC and PA.
    const bool forward = IB == (IA == 4 ? 2 : IA + 1);
    return forward ? EdgeSlots{IA, IB, IC, IA + 3, IB + 3, IC + 3} : EdgeSlots{IA, IB, IC, IB + 3, IC + 3, IA + 3};
}

}  // namespace model
