#pragma once
// Path and contour enforcement: the correction files in sorted point numbers, and the forcing
// of every line segment into the mesh as an edge, by splitting the edges it crosses and by
// snapping nearby vertices onto it.
#include <cstdint>

#include "model/triangle_buffer.hpp"
#include "terrain/shape_optimise.hpp"

namespace terrain {

// Record of the number map "SCRTC5" for an input point that is not in the point file.
inline constexpr int16_t dropped_point = -55;

// One point slot of the segment forcing: the point number and its point record.
struct PathPoint {
    int16_t number = 0;
    float X = 0;
    float Y = 0;
    float Z = 0;
    int16_t PTRI = 0;
    int16_t PNEXT = 0;

    PointXYZ xyz() const { return {X, Y, Z}; }
};

struct PATHCOM {
    model::TriangleBuffer TB, TB2, TB3, TB4;
    int16_t start = 0;     // the triangle the search around PA began with
    int16_t line = 0;      // current line number
    int16_t triangles_added = 0;
    int16_t points_added = 0;
    int16_t triangles_reorganised = 0;
    // PA segment start, PB segment end, PC PD the edge opposite PA in TB, PE the vertex beyond
    // that edge, PF the new point.
    PathPoint PA, PB, PC, PD, PE, PF;
};

PATHCOM& path_state();
void reset_path_state();

// Reads on in the correction file `H` to the next point of line CURID (PB); a record of
// another line starts that line (PA, CURID). Returns EOF.
bool RDNXPT(int H, int16_t& CURID);
// Forces segment PA-PB into the mesh: from PA's triangle round PA (the mesh's walk around a
// point) to the triangle that holds the segment or the edge it crosses.
void FNDPTH();
void BGSRCH();
bool PTHCHK();
bool FARCRS();
bool NEARPT();
bool MAKPTH();
void SPLIT();

// Whether the open segments P1-P2 and P3-P4 cross (plan only; nearly parallel ones do not).
bool LCROS(const PointXYZ& P1, const PointXYZ& P2, const PointXYZ& P3, const PointXYZ& P4);
// The crossing of line P1-P2 with line P3-P4, its Z interpolated along P1-P2.
PointXYZ CROSS(const PointXYZ& P1, const PointXYZ& P2, const PointXYZ& P3, const PointXYZ& P4);

}  // namespace terrain
