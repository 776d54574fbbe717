#pragma once
// Cutting the model along a section line: locating the start, walking from triangle to
// triangle, and gathering the ground points of the section.
#include <utility>
#include <vector>

#include "model/triangle_buffer.hpp"
#include "tolm/section_geometry.hpp"

namespace tolm {

// Cuts every section line of the scratch file and writes each section whose offsets do not run
// back.
void CUTXRS();

// True when the offsets of the section cut never decrease; otherwise reports the station (the
// section is then not written, for no reader could use it).
bool XSCHK();

// Cuts the section of the current section-line record. Returns true when the section is
// skipped (the line does not meet the model).
bool SECCUT();

// Finds where the section starts and makes that triangle current; the first point is added.
// Returns true when the section is to be skipped.
bool CBGTRI();

// Point location by a walk from the model centre towards q, or, where the walk misses q, among
// the triangles near it. On success the current triangle holds q and q, with its elevation,
// is the first point.
bool LOCTRI(P3 q);

// Entry of the line l-r into the model through the outer edge.
bool LOCBND(P3 l, P3 r);

// The walk along the section line from the current triangle to r.
void CUTHRU(P3 l, P3 r);

// Adds a point to the section; returns true when the list is full (the point is not added).
bool PUTXPT(P3 p);
// Adds the right end r as the section's last point, in place of a last point that coincides
// with it.
bool PUTXPT_END(P3 r);

struct Exit {
    bool ok = false;   // an exit was found
    P3 p;              // the point where the walk leaves the triangle
    int next = 0;      // the triangle beyond (0: the line leaves the model)
    bool end = false;  // r lies in the triangle: the walk is over
    int slot = 0;      // neighbour slot of the edge crossed
};
// Leaving triangle TB along l-r, not back into `previous`.
Exit TRIXRS(P3 l, P3 r, const model::TriangleBuffer& TB, int previous);

struct Around {
    bool found = false;  // a candidate (or r itself) was found
    P3 p;
    int next = 0;   // the triangle across the crossed edge
    int from = 0;   // the triangle whose edge was crossed, or the one that holds r
    bool end = false;
};
// Looks at the triangles around vertex v for the edge opposite v that l-r crosses nearest r
// (nearer than `best`, which is updated). `start` 0: begin at the point's own triangle.
Around AROUND(int v, P3 l, P3 r, int start, float& best);

// Records every step of the walks as (previous, current) triangle pairs while set (tests).
void set_walk_trace(std::vector<std::pair<int, int>>* trace);

}  // namespace tolm
