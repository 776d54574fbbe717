#pragma once
// Triangle shape optimisation by diagonal swaps, its flag store, and the point-to-line
// distance that the segment forcing uses as well.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/plan_distance.hpp"

namespace terrain {

// A point as the geometry routines take it: X, Y, Z in model coordinates.
using PointXYZ = std::array<float, 3>;

// The optimisation flags, one byte per triangle (255 examined and optimal, 0 to be examined),
// held in memory. The stage still creates its flag file "OPTSCR" (512-byte records) and removes
// it at the end, so that a flag file that cannot be created ends the run as before; nothing is
// written to it, since no result depends on where the flags are kept.
inline constexpr int flag_record_length = 512;
inline constexpr int flag_file_unit = 18;  // a file number no other file of the run uses
inline constexpr uint8_t flag_optimal = 255;

struct OPTBLK {
    int handle = flag_file_unit;
    std::vector<uint8_t> flags;  // flags[t - 1] is triangle t's, for t = 1..NTRI
};

OPTBLK& optimisation_flags();
void reset_optimisation_flags();

// Creates the flag file and sets every flag to 0 (message 59 and the end of the run when the
// file cannot be created).
void CREOPT();
// The flag of triangle T (0 outside 1..NTRI).
uint8_t LISOPT(int T);
// Sets it; ignored unless 1 <= T <= NTRI.
void SETOPT(int T, uint8_t V);
// Advances T to the next triangle whose flag is 0; returns DONE (true when there is none, T
// then unchanged).
bool NXTNOP(int& T);

// The longest side of triangle P1 P2 P3: 1 (P1-P2), 2 (P2-P3) or 3 (P3-P1); ties keep the
// earlier side.
int LONGSD(const PointXYZ& P1, const PointXYZ& P2, const PointXYZ& P3);

// Whether diagonal PA-PB of the quadrilateral PA PC PB PD is to be swapped for PC-PD.
bool NOTOPT(const PointXYZ& PA, const PointXYZ& PB, const PointXYZ& PC, const PointXYZ& PD,
            bool SLIVER);

// Plan distance from P to the line L1-L2 and the foot of the perpendicular (its Z along the
// line); returns ONSEG, the foot lying on the segment. A line shorter than 0.001 gives false
// and leaves DIST and FOOT as they were.
// The distance from a point to a line, from the point's plan distances A and B to the line's
// ends and the line's length L (at least 0.001): the formula of PDIST.
inline float line_distance(float A, float B, float L) {
    // Position of the foot of the perpendicular along the line, from its first end.
    const float T = (A * A + L * L - B * B) / (2.0f * L);
    return T > A ? 0.0f : std::sqrt(std::fabs(T * T - A * A));
}

inline bool PDIST(const PointXYZ& P, const PointXYZ& L1, const PointXYZ& L2, float& DIST, PointXYZ& FOOT) {
    const float L = model::DIST2(L1[0], L1[1], L2[0], L2[1]);
    if (L < 0.001f) return false;
    const float A = model::DIST2(P[0], P[1], L1[0], L1[1]);
    const float B = model::DIST2(P[0], P[1], L2[0], L2[1]);
    const float T = (A * A + L * L - B * B) / (2.0f * L);
    const bool ONSEG = 0.0f <= T && T <= L;
    DIST = line_distance(A, B, L);
    for (std::size_t k = 0; k < 3; ++k) FOOT[k] = L1[k] + (T / L) * (L2[k] - L1[k]);
    return ONSEG;
}

}  // namespace terrain
