#pragma once
// Contour triangle reorganisation: triangles whose three vertices are consecutive points of one
// contour are flat across the contour's bend; chains of them are removed by diagonal swaps.
#include <array>
#include <cstdint>

#include "model/triangle_buffer.hpp"

namespace terrain {

inline constexpr int queue_length = 64;  // points of one line held at a time
inline constexpr int chain_length = 40;  // flat triangles of one chain recorded for swapping

// The current contour line, streamed from the correction file. Position p (from 1) is held in
// points[(p - 1) mod 64] while first <= p <= last.
struct CONQUE {
    int first = 0;
    int last = 0;
    int16_t line = 0;
    int16_t pending_line = 0;  // the record read ahead, not yet taken into the queue
    int16_t pending_point = 0;
    bool eof = false;          // the correction file is exhausted
    std::array<int16_t, queue_length> points{};
};

struct TRISTK {
    int16_t depth = 0;
    std::array<int16_t, chain_length> apex{};
    std::array<int16_t, chain_length> triangle{};
};

CONQUE& contour_queue();
TRISTK& flat_stack();
void reset_contour_state();

using Points3 = std::array<int16_t, 3>;

// Loads the next line into the queue; returns DONE, true when no line remains.
bool STRTQU();

struct Window {
    Points3 PTS{};
    bool END = true;  // one of the positions is not available
};
Window GET3PT(int I1, int I2, int I3);

// Searches the triangles around PTS(2) for the one with vertices PTS; found: TB holds it.
bool P3TRNG(const Points3& PTS, model::TriangleBuffer& TB);
bool LCHK3(const Points3& PTS, const model::TriangleBuffer& TB);

void CLRSTK();
void PSHTRI(int P, int T);
struct Popped {
    int16_t P = 0;
    int16_t T = 0;
    bool EMPTY = true;
};
Popped POPTRI();

// Whether TB and TB2, which share the edge between TB's vertex slots K1 and K2, form a strictly
// convex quadrilateral.
bool LMOD(const model::TriangleBuffer& TB, int K1, int K2, const model::TriangleBuffer& TB2);
// Swaps that shared edge for the other diagonal; both buffers are updated and written.
void REORT(model::TriangleBuffer& TB, int K1, int K2, model::TriangleBuffer& TB2);

}  // namespace terrain
