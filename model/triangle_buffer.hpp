#pragma once
// The triangle buffer: a triangle in working memory as seven 16-bit words, addressed by slot
// 1..7 as TB(k): slot 1 the triangle number, slots 2-4 the vertices V1 V2 V3, slots 5-7 the
// neighbours N1 N2 N3. The neighbour across the edge that starts at the vertex in slot k is in
// slot k + 3.
#include <array>
#include <cstdint>

namespace model {

struct TriangleBuffer {
    std::array<int16_t, 7> word{};

    int16_t& operator()(int slot) { return word[static_cast<std::size_t>(slot - 1)]; }
    int16_t operator()(int slot) const { return word[static_cast<std::size_t>(slot - 1)]; }
    bool operator==(const TriangleBuffer&) const = default;
};

// Reads triangle TB(1) into TB(2..7) (GETTRI: an out-of-range number leaves them as they were).
void GTRIRC(TriangleBuffer& TB);
// Writes TB(2..7) as triangle TB(1) (PUTTRI).
void PTRIRC(const TriangleBuffer& TB);

struct SideSlots {
    int J1 = 0;  // neighbour slot of the edge leaving P (P to the next vertex counter-clockwise)
    int J2 = 0;  // neighbour slot of the edge arriving at P
};
// Slots of the two edges at vertex P. P not a vertex of TB: message 10, the run ends.
SideSlots ADJSID(int P, const TriangleBuffer& TB);

// The next triangle around vertex P after leaving KPREV: TB(J1), or TB(J2) when TB(J1) is
// KPREV. 0 when the outer edge is reached.
int16_t NXTTRI(int P, const TriangleBuffer& TB, int KPREV);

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
EdgeSlots SPNTS(int PA, int PB, const TriangleBuffer& TB);

}  // namespace model
