#pragma once
// Where a section goes: its centreline on the sheet, the part of each ground line inside the
// frame, its height with all labels, and the height still free on the sheet.
#include <cstdint>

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
    // The section has something to draw (a ground line placed on the sheet).
    bool placed = false;
};

LAYOUT& layout();
void reset_layout();

// Sizes the current section; returns true when a new sheet must be started before drawing it.
bool CMPSIZ();
// Sets the page mapping for the current section.
void TRN2PG();
// Advances on the sheet after a section was drawn.
void NXTPLT();

}  // namespace murvo
