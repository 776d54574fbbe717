#pragma once
// Point-in-polygon test against the user boundary, and the walk from a triangle to the outer
// edge around a point. Shared by TERRAIN (boundary flagging, concavity filling) and TOLM
// (clipping section lines).
//
// Boundary arrays are those of TMBND, addressed 1..52 (element 0 unused): the polygon's
// vertices are entries 2..NB, entry 1 and entry NB + 1 are guard copies (entry 1 = entry NB,
// entry NB + 1 = entry 2) that ORGBND sets. A polygon therefore has at most 50 vertices.
#include <array>

#include "model/boundary.hpp"
#include "model/triangle_buffer.hpp"

namespace model {

using BoundaryArray = std::array<float, boundary_entries + 1>;

// Edge tables of a boundary, entry I (1-based) for the edge from vertex I to vertex I + 1.
struct BoundaryEdges {
    std::array<float, boundary_entries + 1> SL{};  // inverse slope dx/dy; not set when HZ(I)
    std::array<bool, boundary_entries + 1> HZ{};   // edge horizontal within 0.001
};

// Sets the guard entries, shifts the boundary in place from absolute to model coordinates
// (minus X0, Y0 of the model header) and returns the edge tables. An NB outside 2..51 leaves
// the arrays as they were and returns empty tables.
BoundaryEdges ORGBND(BoundaryArray& XB, BoundaryArray& YB, int NB);

// True when (X, Y) lies inside the polygon: an odd number of crossings of a ray towards
// decreasing X. An NB outside 2..51 gives false.
bool INSIDE(float X, float Y, const BoundaryArray& XB, const BoundaryArray& YB,
            const BoundaryEdges& edges, int NB);

// The two triangles at outer point P that carry its two outer edges, found by turning
// around P from triangle T: TB1 the one whose edge leaving P has no neighbour, TB2 the one
// whose edge arriving at P has none. The same triangle when P belongs to one triangle only.
struct OuterTriangles {
    TriangleBuffer TB1;
    TriangleBuffer TB2;
};
OuterTriangles BNDTRS(int P, int T);

}  // namespace model
