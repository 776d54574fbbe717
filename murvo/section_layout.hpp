#pragma once
// Where a section goes: its centreline on the sheet, the part of each ground line inside the
// frame, its height with all labels, and the height still free on the sheet.
#include <cstdint>
#include <span>

namespace murvo {

struct LAYOUT {
    float max = -9.9e9f;  // highest elevation of the drawing (ground units)
    float min = 9.9e9f;   // lowest elevation of the drawing
    // Existing points inside the frame (point numbers from 1) and the clipped ends.
    int16_t existing_first = 0;
    int16_t existing_last = 0;
    float existing_left_x = 0, existing_left_y = 0, existing_right_x = 0, existing_right_y = 0;
    // The same for the finish points.
    int16_t finish_first = 0;
    int16_t finish_last = 0;
    float finish_left_x = 0, finish_left_y = 0, finish_right_x = 0, finish_right_y = 0;
    float shift = 0;               // sheet x of the section's centreline (sheet units)
    float lowest_grid = 0;         // elevation of the lowest grid line
    float top_grid = 0;            // highest grid line at or below max before labels
    float height_left = 0;         // height still free on the sheet (sheet units)
    float section_scale_base = 0;  // grid elevation under the section, base of its offset scale
    bool down = false;             // plot down the page
    // Which ground lines were placed on the sheet, and whether the section has anything to
    // draw at all.
    bool existing_placed = false;
    bool finish_placed = false;
    bool placed = false;
};

LAYOUT& layout();
void reset_layout();

// Sizes the current section; returns true when a new sheet must be started before drawing it.
bool CMPSIZ();
inline constexpr float tallest_drawing_in_frames = 100.0f;
// Ground extents of the section inside the frame; returns true when it failed.
bool XSIZE();
// Horizontal placement; returns true when the reference line cannot be placed in the frame.
bool SHIFTX();

// A line clipped to the frame at a shift.
struct Clip {
    bool inside = false;  // wholly inside the frame
    int16_t first = 0, last = 0;
    float left_x = 0, left_y = 0, right_x = 0, right_y = 0;
    bool failed = true;
};
Clip CHKLOC(std::span<const float> offsets, std::span<const float> elevations, int count,
            float shift);
// Sets the page mapping for the current section.
void TRN2PG();
// Advances on the sheet after a section was drawn.
void NXTPLT();

}  // namespace murvo
