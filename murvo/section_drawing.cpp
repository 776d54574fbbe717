#include "murvo/section_drawing.hpp"

#include <cmath>

#include "murvo/plot_primitives.hpp"
#include "murvo/section_database.hpp"
#include "murvo/section_layout.hpp"
#include "murvo/standards_file.hpp"

namespace murvo {

namespace {

// One ground line from its clipped left end through the points inside the frame to its
// clipped right end, then its point marks from the last point back to the first.
void ground_line(const GroundStd& std, const float* offsets, const float* elevations, int first,
                 int last, float left_x, float left_y, float right_x, float right_y) {
    const float g = layout().shift * standards().SHEET.horizontal_scale;
    NEWPEN(std.line_pen);
    LINSTL(std.line_style);
    ZPLOT(left_x + g, left_y, PEN_UP);
    for (int i = first; i <= last; ++i) ZPLOT(offsets[i - 1] + g, elevations[i - 1], PEN_DOWN);
    ZPLOT(right_x + g, right_y, PEN_DOWN);
    if (std.marks && first <= last) {
        NEWPEN(std.marker_pen);
        for (int i = last; i >= first; --i) {
            ZSYMBL(offsets[i - 1] + g, elevations[i - 1], std.marker_height, " ",
                   std.marker_symbol, std.marker_angle, -1);
        }
    }
}

void PLTFGR() {
    const XSECT& s = section();
    const LAYOUT& l = layout();
    const GroundStd& std = standards().FGSTD;
    if (!s.has_finish || !std.plot) return;
    ground_line(std, s.finish_offset.data(), s.finish_elevation.data(), l.finish_first,
                l.finish_last, l.finish_left_x, l.finish_left_y, l.finish_right_x,
                l.finish_right_y);
}

void PLTEXG() {
    const XSECT& s = section();
    const LAYOUT& l = layout();
    const GroundStd& std = standards().EXGSTD;
    if (!s.has_existing || !std.plot) return;
    ground_line(std, s.existing_offset.data(), s.existing_elevation.data(), l.existing_first,
                l.existing_last, l.existing_left_x, l.existing_left_y, l.existing_right_x,
                l.existing_right_y);
}

// A frame strip at y positions measured from `base` (sheet units, ground scaling off).
void frame_strip(const HorizontalStripStd& strip, float base) {
    if (!strip.on) return;
    const SheetStd& sheet = standards().SHEET;
    const float x1 = std::trunc(sheet.frame_left + 0.99f);
    const float x2 = std::trunc(sheet.frame_right + 0.01f);
    LINSTL(0);
    CLRSCL();
    if (strip.line) {
        NEWPEN(strip.line_pen);
        ZPLOT(x1, base + strip.line_y, PEN_UP);
        ZPLOT(x2, base + strip.line_y, PEN_DOWN);
    }
    if (strip.ticks) {
        NEWPEN(strip.tick_pen);
        for (float x = x2; !(x < x1 - 0.1f); x -= 1.0f) {
            ZPLOT(x, base + strip.tick_start_y, PEN_UP);
            ZPLOT(x, base + strip.tick_end_y, PEN_DOWN);
        }
    }
    if (strip.numbers) {
        NEWPEN(strip.number_pen);
        for (float x = x1; !(x > x2 + 0.1f); x += 1.0f) {
            STASUN(x, base + strip.number_y, strip.number_height,
                   (x - sheet.centreline) * sheet.horizontal_scale, 0.0f, -1, 2);
        }
    }
    SETSCL();
}

}  // namespace

void PLTXS() {
    // A section with nothing placed on the sheet is not drawn.
    if (!layout().placed) return;
    TRN2PG();
    PLTFGR();
    PLTEXG();
    NXTPLT();
}

void PLTTHS() { frame_strip(standards().TOPSCL, standards().SHEET.height); }
void PLTBHS() { frame_strip(standards().BOTSCL, 0.0f); }

}  // namespace murvo
