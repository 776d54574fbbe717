#pragma once
// Triangle shape optimisation by diagonal swaps, its on-disk flag store, and the point-to-line
// distance that the segment forcing uses as well.
#include <array>
#include <cstdint>

namespace terrain {

// A point as the geometry routines take it: X, Y, Z in model coordinates.
using PointXYZ = std::array<float, 3>;

// The optimisation flags, one byte per triangle (255 examined and optimal, 0 to be examined),
// in the file "OPTSCR" of 512-byte records; one record is cached.
inline constexpr int flag_record_length = 512;
inline constexpr int flag_file_unit = 18;  // a file number no other file of the run uses
inline constexpr uint8_t flag_optimal = 255;

struct OPTBLK {
    int16_t current = 0;  // record held in `flags`
    int handle = flag_file_unit;
    bool changed = false;  // `flags` differ from the record on disk
    int16_t records = 0;
    std::array<uint8_t, flag_record_length> flags{};
};

OPTBLK& optimisation_flags();
void reset_optimisation_flags();

void CREOPT();
void WRTOPT();
void REDOPT(int IB);
uint8_t LISOPT(int T);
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
bool PDIST(const PointXYZ& P, const PointXYZ& L1, const PointXYZ& L2, float& DIST, PointXYZ& FOOT);

}  // namespace terrain
