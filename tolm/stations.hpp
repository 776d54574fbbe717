#pragma once
// Stations along the alignment and the section line at each of them: generated element by
// element while phase II builds the alignment, clipped to the boundary, and kept one record a
// section in the scratch file until the cut.
#include <functional>

#include "tolm/section_geometry.hpp"

namespace tolm {

// One element of the alignment as phase II builds it: a straight from the start point to the
// end point, or a circular curve about (mx, my) (sense +1 left, -1 right).
struct Element {
    bool curve = false;
    float station0 = 0, x0 = 0, y0 = 0;    // start station and point
    float station1 = 0, x1 = 0, y1 = 0;    // end station and point
    float mx = 0, my = 0, radius = 0, sense = 0;
};

// The alignment at one station of an element: the alignment point and the way across it.
struct Frame {
    bool curve = false;
    float ax = 0, ay = 0;  // the alignment point
    float ux = 0, uy = 0;  // straight: the unit vector along it
    float mx = 0, my = 0, radius = 0, sense = 0, ex = 0, ey = 0;  // curve: centre and direction out
};
Frame station_frame(const Element& e, float station);

// The point `offset` to the right of the alignment (negative: to the left) across the frame.
P2 across(const Frame& f, float offset);

// Where the stations go. Without a sink (TOLM) each section line is clipped and written to the
// scratch file; a tool that builds on the alignment takes every element and station itself.
struct StationSink {
    std::function<void(const Element&)> element;                // each element as it starts
    std::function<void(const Element&, float station)> station;  // each station on it
};
void set_station_sink(const StationSink* sink);  // nullptr: the scratch file

// Cuts the straight from the current position to the element end. Returns done: the last
// station has been passed.
bool PRCLIN();

// Cuts the circular curve about the centre held in the radius point (sense +1 left, -1 right).
bool PRCCRV(float radius, float delta, float sense);

// Whether the element ending at `end_station` would give more sections than an element may
// (regular stations from the cut station on, up to the last station, and the selected ones).
bool too_many_sections(float end_station);

// Advances the cut station; returns done when it has passed the last station.
bool GNXSTA();

// Clips the section line and appends it to the scratch file.
void WRTXRS(float station, float cx, float cy, float lx, float ly, float rx, float ry);

// Clips the section line to the boundary, moving the ends that lie outside onto it. Returns
// false when the section is to be dropped.
bool CLPXRS(float station, float& lx, float& ly, float& rx, float& ry);

// Reads the next scratch record into the section-line record; returns true at end of file.
bool REDXRS();

// Back to the first scratch record.
void rewind_scratch();

}  // namespace tolm
