#pragma once
// The exact decisions of the walk along a section line: where the line l-r leaves a triangle
// (across an edge or through a vertex), which triangle it enters beyond a vertex it runs
// through, and whether a point lies in a triangle. Each is decided with the exact orientation
// test on the single-precision coordinates, so that a line through a model point or along an
// edge goes on into the right triangle whatever rounding does. A triangle may list its vertices
// either way round.
#include "model/triangle_buffer.hpp"
#include "tolm/section_geometry.hpp"

namespace tolm {

struct Passage {
    enum Kind { none, edge, corner } kind = none;
    int from_slot = 0, to_slot = 0;  // vertex slots of the edge crossed
    int neighbour_slot = 0;          // the neighbour across that edge
    int vertex = 0;                  // the vertex the line leaves through
};

// Where the line from l towards r leaves triangle TB: across the inside of an edge, or through a
// vertex (the line passing through the triangle to it, or running along an edge to its end
// ahead). `none` when the line only touches the triangle or misses it, and for a triangle of no
// area.
Passage exit_of(const model::TriangleBuffer& TB, P3 l, P3 r);

// The triangle round vertex V (from triangle `start`, which has V) that the line l-r, running
// exactly through V, enters beyond it: across its inside, or along one of its edges that runs on
// from V. 0 when there is none: the line leaves the model at V.
int enter_beyond(int V, int start, P3 l, P3 r);

// q lies in triangle TB, edges included.
bool holds_exactly(const model::TriangleBuffer& TB, P3 q);

// The point where the line l-r crosses the edge x-y, which it crosses between its ends: from
// the two ends' distances to the line, the elevation interpolated along x-y.
P3 edge_crossing(P3 l, P3 r, P3 x, P3 y);

// The crossing found in single precision, unless it lies farther from `exact` than points that
// coincide for a section (0.05, the tolerance of LEQ3): there it went astray.
P3 checked_crossing(P3 found, P3 exact);

}  // namespace tolm
