#pragma once
// Stations along the alignment and the section line at each of them: generated element by
// element while phase II builds the alignment, clipped to the boundary, and kept one record a
// section in the scratch file until the cut.
#include "tolm/section_geometry.hpp"

namespace tolm {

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
