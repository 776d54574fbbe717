#pragma once
// Completing a section's finish line down to the existing ground: the ditches and the cut or
// fill side slopes of the section's template (ASEMBL), with the geometry on point lists they
// use. murvo assembles every section it plots with these routines; whatever else needs the
// completed design line uses the same ones.
//
// Point numbers kept in the records (hinge points, ditch scan starts, segment indices) count
// from 1, 0 meaning none; the lists themselves are stored from index 0. Problems are reported
// as catalogue messages with the section's station.
#include <cstdint>
#include <span>

#include "plotdata/database_layout.hpp"

namespace plotdata {

// A section as read, and what the assembly adds to it.
struct XSECT : SectionRecord {
    int16_t left_ditch_start = 0;   // finish point number of the left ditch's first point
    int16_t right_ditch_start = 0;  // finish point just before the right ditch
    bool left_ditch_added = false;
    bool right_ditch_added = false;
    int16_t left_hinge = 0;   // finish point where the left side slope begins, 0: no slope
    int16_t right_hinge = 0;  // finish point where the right side slope begins, 0: no slope
};

// The database's shifts (MOVE): every finish elevation raised by the header's finish shift
// plus the section's own, every existing offset reduced by the header's existing offset shift.
void apply_shifts(XSECT& section, float finish_shift, float existing_offset_shift);

// Completes the finish line with ditches and side slopes; nothing is added unless the section
// has both grounds.
void ASEMBL(XSECT& section);
void LFTDCH(XSECT& section);
void RGHDCH(XSECT& section);

// One side slope built from the end of the finish line: the points inserted and whether the
// slope failed.
struct SlopeResult {
    int inserted = 0;
    bool failed = false;
};
SlopeResult LSLP(XSECT& section);
SlopeResult RSLP(XSECT& section);
struct SlopeEnd {
    int segment = 0;  // existing segment at the end point
    float x = 0, y = 0;
    int inserted = 0;
    bool failed = false;
};
SlopeEnd LFTSLP(XSECT& section, int segment, const SlopeTable& table, float tie_width);
SlopeEnd RGHSLP(XSECT& section, int segment, const SlopeTable& table, float tie_width);

// Geometry on point lists (offsets increasing).
struct Bracket {
    int index = 0;  // point number i >= 2 with offsets(i-1) <= x <= offsets(i)
    bool outside = true;
};
Bracket BRACKT(std::span<const float> offsets, float x, int count);
// Elevation at x on the line through the two points; the lower elevation when the offsets
// differ by 0.01 or less.
float GELV(float x1, float y1, float x2, float y2, float x);
// Elevation of a point list at offset x into y; returns true (outside) and leaves y alone when
// x lies outside the list.
bool GETPNT(std::span<const float> offsets, std::span<const float> elevations, int count, float x,
            float& y);
struct Crossing {
    float x = 0, y = 0;
    bool found = false;
};
// Intersection of segment 1-2 with segment 3-4, counted when its offset lies within both
// segments' offset ranges widened by 0.05 at each end.
Crossing CROSS(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

}  // namespace plotdata
