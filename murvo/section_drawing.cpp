/*
 * Draws one cross section on its sheet from the current section, its layout and the drawing
 * standards. PLTXS sets the order: elevation scales, section scale, stacked lines, finish and
 * existing ground, then annotations. These parts pass ground coordinates to the Z calls, so sheet
 * distances are first multiplied by the sheet's scales. The frame strips instead work in sheet
 * units with scaling switched off, and switch it on again for whatever follows. The line stack and
 * the annotation table are emptied once drawn.
 */
#include "murvo/section_drawing.hpp"

#include <cmath>

#include "murvo/annotations.hpp"
#include "murvo/plot_primitives.hpp"
#include "murvo/section_database.hpp"
#include "murvo/section_layout.hpp"
#include "murvo/standards_file.hpp"

namespace murvo {

namespace {

// Ground units per sheet unit, used to turn sheet distances into the coordinates ZPLOT expects
// while scaling is on.
float hs() { return standards().SHEET.horizontal_scale; }
float vs() { return standards().SHEET.vertical_scale; }

// One ground line from its clipped left end through the points inside the frame to its
// clipped right end, then its point marks from the last point back to the first.
void ground_line(const GroundStd& std, const float* offsets, const float* elevations, int first,
                 int last, float left_x, float left_y, float right_x, float right_y) {
    // The layout's shift is in sheet units, the offsets in ground units.
    const float g = layout().shift * hs();
    NEWPEN(std.line_pen);
    LINSTL(std.line_style);
    ZPLOT(left_x + g, left_y, PEN_UP);
    // first and last count from 1 and are both included. If first exceeds last, no point lies
    // between and the line runs straight from the left end to the right end. One pen-up move
    // before the loop lets a dash pattern run on through all the points.
    for (int i = first; i <= last; ++i) ZPLOT(offsets[i - 1] + g, elevations[i - 1], PEN_DOWN);
    ZPLOT(right_x + g, right_y, PEN_DOWN);
    if (std.marks && first <= last) {
        NEWPEN(std.marker_pen);
        for (int i = last; i >= first; --i) {
            // Count -1 asks SYMBOL for a single symbol, so the blank text is not used.
            ZSYMBL(offsets[i - 1] + g, elevations[i - 1], std.marker_height, " ",
                   std.marker_symbol, std.marker_angle, -1);
        }
    }
}

// One elevation strip at sheet x positions measured from `edge`.
void elevation_strip(const VerticalStripStd& strip, float edge) {
    if (!strip.on) return;
    const LAYOUT& l = layout();
    const float v = vs();
    auto at = [&](float x) { return (edge + x) * hs(); };
    if (strip.line) {
        LINSTL(0);
        NEWPEN(strip.line_pen);
        ZPLOT(at(strip.line_x), l.top_grid, PEN_UP);
        ZPLOT(at(strip.line_x), l.lowest_grid, PEN_DOWN);
    }
    if (strip.ticks) {
        LINSTL(0);
        NEWPEN(strip.tick_pen);
        // A step too small to change the elevation ends the loop.
        for (float e = l.lowest_grid; !(e > l.top_grid + 0.1f) && e + v != e; e += v) {
            ZPLOT(at(strip.tick_start_x), e, PEN_UP);
            ZPLOT(at(strip.tick_end_x), e, PEN_DOWN);
        }
    }
    if (strip.numbers) {
        NEWPEN(strip.number_pen);
        for (float e = l.top_grid; !(e < l.lowest_grid - 0.01f) && e - v != e; e -= v) {
            // Lowers the text by half its height, converted to elevation, so that it is centred on
            // its grid line: height 0.1 at scale 5 is lowered by 0.25.
            ZNUMBR(at(strip.number_x), e - strip.number_height * v / 2.0f, strip.number_height, e,
                   0.0f, -1);
        }
    }
}

// A frame strip at y positions measured from `base` (sheet units, ground scaling off).
void frame_strip(const HorizontalStripStd& strip, float base) {
    if (!strip.on) return;
    const SheetStd& sheet = standards().SHEET;
    // The whole sheet units inside the frame, allowing a 0.01 overshoot at either side: a frame
    // from 0.5 to 16.5 gives 1 to 16, and a left edge of exactly 1 stays 1.
    const float x1 = std::trunc(sheet.frame_left + 0.99f);
    const float x2 = std::trunc(sheet.frame_right + 0.01f);
    LINSTL(0);
    // The positions below are already sheet units and must not be scaled; MAPPER still applies the
    // quarter turn if it is on.
    CLRSCL();
    if (strip.line) {
        NEWPEN(strip.line_pen);
        ZPLOT(x1, base + strip.line_y, PEN_UP);
        ZPLOT(x2, base + strip.line_y, PEN_DOWN);
    }
    if (strip.ticks) {
        NEWPEN(strip.tick_pen);
        for (float x = x2; !(x < x1 - 0.1f) && x - 1.0f != x; x -= 1.0f) {
            ZPLOT(x, base + strip.tick_start_y, PEN_UP);
            ZPLOT(x, base + strip.tick_end_y, PEN_DOWN);
        }
    }
    if (strip.numbers) {
        NEWPEN(strip.number_pen);
        for (float x = x1; !(x > x2 + 0.1f) && x + 1.0f != x; x += 1.0f) {
            // The label is the ground distance from the centreline, with its "+" centred on the
            // tick's x: at x = 10, with centreline 8 and scale 10, it is 20 and reads "0+20".
            STASUN(x, base + strip.number_y, strip.number_height,
                   (x - sheet.centreline) * sheet.horizontal_scale, 0.0f, -1, 2);
        }
    }
    // The section parts draw in ground coordinates and would land in the wrong place if scaling
    // stayed off.
    SETSCL();
}

}  // namespace

void PLTVRT() {
    elevation_strip(standards().LFTVSC, 0.0f);
    // Positions in the right strip count from the sheet's right edge, so a negative x lies on the
    // sheet.
    elevation_strip(standards().RGTVSC, standards().SHEET.width);
}

void PLTHOR() {
    const HorizontalStripStd& strip = standards().SECSCL;
    if (!strip.on) return;
    const SheetStd& sheet = standards().SHEET;
    const LAYOUT& l = layout();
    const float h = hs();
    // Sheet distances above the base become elevations, as the base is itself an elevation.
    auto y_at = [&](float y) { return l.section_scale_base + y * vs(); };
    // Whole units at least half a unit inside the frame, tighter than in frame_strip: a frame from
    // 0.5 to 16.5 gives 2 to 16, and one from 1 to 16 gives 2 to 15.
    const float x1 = std::trunc(sheet.frame_left + 1.5f);
    const float x2 = std::trunc(sheet.frame_right - 0.5f);
    LINSTL(0);
    if (strip.line) {
        NEWPEN(strip.line_pen);
        ZPLOT(x1 * h, y_at(strip.line_y), PEN_UP);
        ZPLOT(x2 * h, y_at(strip.line_y), PEN_DOWN);
    }
    if (strip.ticks) {
        NEWPEN(strip.tick_pen);
        for (float x = x2; !(x < x1 - 0.5f) && x - 1.0f != x; x -= 1.0f) {
            ZPLOT(x * h, y_at(strip.tick_start_y), PEN_UP);
            ZPLOT(x * h, y_at(strip.tick_end_y), PEN_DOWN);
        }
    }
    if (strip.numbers) {
        NEWPEN(strip.number_pen);
        for (float x = x1; !(x > x2 + 0.5f) && x + 1.0f != x; x += 1.0f) {
            // Takes off the shift that ground_line adds, so a label shows the true offset of the
            // ground drawn above it. With shift 8 and scale 10, x = 10 is offset 20.
            STASUN(x * h, y_at(strip.number_y), strip.number_height, (x - l.shift) * h, 0.0f, -1,
                   2);
        }
    }
}

void PLTLIN() {
    LINSTK& stack = line_stack();
    if (stack.count == 0) return;
    // Stacked lines are drawn as ground coordinates whatever scaling state was left behind.
    SETSCL();
    for (int i = 0; i < stack.count; ++i) {
        const StackedLine& s = stack.line[i];
        NEWPEN(s.pen);
        LINSTL(s.style);
        ZPLOT(s.x1, s.y1, PEN_UP);
        ZPLOT(s.x2, s.y2, PEN_DOWN);
    }
    // Emptied so that the next section does not draw these lines again.
    stack.count = 0;
}

void PLTFGR() {
    const XSECT& s = section();
    const LAYOUT& l = layout();
    const GroundStd& std = standards().FGSTD;
    // Needs finish data in the section, plotting switched on in the standards, and a place found
    // by the layout; without the last, the clipped ends are not used.
    if (!s.has_finish || !std.plot || !l.finish_placed) return;
    ground_line(std, s.finish_offset.data(), s.finish_elevation.data(), l.finish_first,
                l.finish_last, l.finish_left_x, l.finish_left_y, l.finish_right_x,
                l.finish_right_y);
}

void PLTEXG() {
    const XSECT& s = section();
    const LAYOUT& l = layout();
    const GroundStd& std = standards().EXGSTD;
    if (!s.has_existing || !std.plot || !l.existing_placed) return;
    ground_line(std, s.existing_offset.data(), s.existing_elevation.data(), l.existing_first,
                l.existing_last, l.existing_left_x, l.existing_left_y, l.existing_right_x,
                l.existing_right_y);
}

void PLTANN() {
    ANNTBL& table = annotations();
    for (int i = 0; i < table.count; ++i) {
        const Annotation& a = table.entry[i];
        NEWPEN(annotation_pen(a.code));
        const int decimals = annotation_decimals(a.code);
        if (annotation_is(a.code, ANN_NUMBER)) {
            ZNUMBR(a.x, a.y, a.height, a.value, a.angle, decimals);
        } else if (annotation_is(a.code, ANN_STATION)) {
            STASUN(a.x, a.y, a.height, a.value, a.angle, decimals, 1);
        } else if (annotation_is(a.code, ANN_SLOPE)) {
            ZNUMBR(a.x, a.y, a.height, a.value, a.angle, decimals);
            // The ":1" follows directly after the number, so it must use SYMBOL: ZSYMBL would
            // scale the CONTINUE value like a coordinate. The angle therefore has to be mapped
            // separately here.
            const Mapped m = MAPPER(a.x, a.y, a.angle);
            SYMBOL(CONTINUE, CONTINUE, a.height, ":1", 0, m.angle, 2);
        } else if (annotation_is(a.code, ANN_CENTRELINE)) {
            ZSYMBL(a.x, a.y, a.height, "L", 0, a.angle, 1);
            // Overlaps the two letters into a centreline mark, with the C a third of a height to
            // the left of the L and half a height above it. The scales turn these sheet distances
            // into ground units.
            ZSYMBL(a.x - a.height / 3.0f * hs(), a.y + a.height / 2.0f * vs(), a.height, "C", 0,
                   a.angle, 1);
        } else if (annotation_is(a.code, ANN_WORD)) {
            ZSYMBL(a.x, a.y, a.height, "STATION", 0, a.angle, 7);
        } else if (annotation_is(a.code, ANN_STATION_CENTRED)) {
            STASUN(a.x, a.y, a.height, a.value, a.angle, decimals, 2);
        } else {
            // An unknown code waits for the operator, then the loop goes on with the next entry.
            system_pause("BAD TYPE IN ANNTBL - PLTANN");
        }
    }
    table.count = 0;
}

void PLTXS() {
    // A section with nothing placed on the sheet is not drawn.
    if (!layout().placed) return;
    // Reached just for a placed section, so a skipped one calls neither TRN2PG nor NXTPLT.
    TRN2PG();
    PLTVRT();
    PLTHOR();
    PLTLIN();
    PLTFGR();
    PLTEXG();
    PLTANN();
    NXTPLT();
}

// The top strip measures its y positions from the sheet's upper edge, the bottom strip from 0.
void PLTTHS() { frame_strip(standards().TOPSCL, standards().SHEET.height); }
void PLTBHS() { frame_strip(standards().BOTSCL, 0.0f); }

}  // namespace murvo
