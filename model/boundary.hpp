#pragma once
// The boundary: one closed polygon read from boundary cards (a start point, then INVERSE
// points and quadrant-bearing legs, then CLOSE), shared by TERRAIN and TOLM.
#include <array>
#include <cstdint>

#include "suite/command_reader.hpp"

namespace model {

inline constexpr int boundary_entries = 52;  // vertices 2..51 plus the two guard entries
inline constexpr int boundary_last_vertex = 51;

// Vertices are entries 2..NB of XB and YB (1-based; element 0 is unused). Entries 1 and NB + 1
// are left free for the wrap-around copies placed there before the polygon is tested.
struct TMBND {
    int16_t NB = 1;         // index of the last vertex stored; 1 when there is none
    bool defined = false;   // set when the boundary was closed with at least three vertices
    std::array<float, boundary_entries + 1> XB{};  // absolute coordinates, input bias included
    std::array<float, boundary_entries + 1> YB{};
};

TMBND& boundary();
void reset_boundary();

// Added to the coordinates of the start card and of INVERSE cards (TERRAIN's input bias; TOLM
// has none).
struct BoundaryBias {
    double x = 0;
    double y = 0;
};

// Reads a whole boundary, starting with the values of the start card and reading cards up to
// CLOSE (or the end of the file) with the command reader's maximum `maximum`. The caller loads
// BOUNDARY.CMD before the call and its own vocabulary after it. Returns the error flag: set when
// any card of the boundary failed. A polygon of fewer than three vertices is reported and left
// not defined, so nothing is clipped by it.
bool DEFBND(const suite::Card& start, int maximum, BoundaryBias bias = {});

// One boundary card each; they return their error flag.
bool NVRSBD(const suite::Card& card, BoundaryBias bias = {});
bool NEBD(const suite::Card& card);
bool NWBD(const suite::Card& card);
bool SEBD(const suite::Card& card);
bool SWBD(const suite::Card& card);

}  // namespace model
