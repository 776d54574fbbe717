/*
 * Decides where the current section sits on the sheet and how much height it takes. CMPSIZ leads:
 * XSIZE calls SHIFTX to choose the horizontal shift, CHKLOC clips the ground lines to the frame
 * there, and the resulting extents are rounded to whole grid steps. The results stay in one shared
 * LAYOUT, which also carries the shift and the free height from one section to the next. TRN2PG
 * then turns that layout into the page mapping, and NXTPLT takes the used height off the sheet, so
 * they follow CMPSIZ in that order.
 */
#include "murvo/section_layout.hpp"

#include <algorithm>
#include <cmath>

#include "murvo/annotations.hpp"
#include "murvo/plot_primitives.hpp"
#include "murvo/section_database.hpp"
#include "murvo/standards_file.hpp"
#include "suite/messages.hpp"

namespace murvo {

namespace {

LAYOUT current_layout;

bool finish_plotted() {
    const XSECT& s = section();
    return s.has_finish && standards().FGSTD.plot && s.finish_count > 0;
}

bool existing_plotted() {
    const XSECT& s = section();
    return s.has_existing && standards().EXGSTD.plot && s.existing_count > 0;
}

// The count is above zero only if finish_plotted() holds, so callers check that first.
Clip clip_finish(float shift) {
    const XSECT& s = section();
    return CHKLOC(s.finish_offset, s.finish_elevation, s.finish_count, shift);
}

Clip clip_existing(float shift) {
    const XSECT& s = section();
    return CHKLOC(s.existing_offset, s.existing_elevation, s.existing_count, shift);
}

// Called only for a clip that did not fail; the placed flag is what lets XSIZE read these fields.
void keep_finish(const Clip& c) {
    LAYOUT& l = current_layout;
    l.finish_first = c.first;
    l.finish_last = c.last;
    l.finish_left_x = c.left_x;
    l.finish_left_y = c.left_y;
    l.finish_right_x = c.right_x;
    l.finish_right_y = c.right_y;
    l.finish_placed = true;
}

void keep_existing(const Clip& c) {
    LAYOUT& l = current_layout;
    l.existing_first = c.first;
    l.existing_last = c.last;
    l.existing_left_x = c.left_x;
    l.existing_left_y = c.left_y;
    l.existing_right_x = c.right_x;
    l.existing_right_y = c.right_y;
    l.existing_placed = true;
}

}  // namespace

LAYOUT& layout() { return current_layout; }
// Also sets height_left to 0, and with that value CMPSIZ asks for a new sheet for a section it can
// place.
void reset_layout() { current_layout = LAYOUT{}; }

// A false result means either that the section fits or that it is not to be drawn; l.placed tells
// the two apart. Shift and height_left are not reset here, because they come from earlier
// sections.
bool CMPSIZ() {
    LAYOUT& l = current_layout;
    l.max = -9.9e9f;
    l.min = 9.9e9f;
    l.placed = false;
    reset_annotations();
    if (!finish_plotted() && !existing_plotted()) {
        // Nothing to place: the section is not drawn and leaves the sheet as it is.
        suite::ERROR(275, "CMPSIZ", " ", section().station, 0);
        return false;
    }
    if (XSIZE()) {
        reset_annotations();
        return false;
    }
    l.placed = true;

    const float vs = standards().SHEET.vertical_scale;
    // Grid lines lie one vertical scale apart. For a minimum of zero or more, the lowest one is
    // kept more than half a step below the ground: with a scale of 10, a minimum of 107 gives 100,
    // but 103 gives 90, since 105 is not below 103.
    l.lowest_grid = std::trunc(l.min / vs) * vs;
    if (!(l.lowest_grid + vs / 2.0f < l.min)) l.lowest_grid -= vs;
    l.top_grid = std::trunc(l.max / vs) * vs;

    STASIZ();
    if (finish_plotted()) DCHSIZ();
    CLNSIZ();
    HORSIZ();
    SLOPES();

    // The rounding comes after the sizing calls, so changes they make to min and max count.
    // Truncation goes towards zero, hence the extra step down below zero: with a scale of 10, -3
    // becomes -10. The top moves up a step even from a grid line: 127 gives 130, and 130 gives
    // 140.
    float low = std::trunc(l.min / vs);
    if (l.min < 0.0f) low -= 1.0f;
    l.min = std::min(low * vs, l.lowest_grid);
    l.max = (std::trunc(l.max / vs) + 1.0f) * vs;
    // A drawing more than a hundred frames tall fits no sheet, and its scale strips alone would
    // run to millions of ticks: it is reported and not drawn, and the sheet stays as it is.
    const SheetStd& sheet = standards().SHEET;
    const float frames = std::max(sheet.frame_top - sheet.frame_bottom, 1.0f);
    // Written as a negated <= so that a height that is not a number is refused too.
    if (!((l.max - l.min) / vs <= tallest_drawing_in_frames * frames)) {
        suite::ERROR(278, "CMPSIZ", " ", section().station, 0);
        l.placed = false;
        reset_annotations();
        return false;
    }
    // Ground height over vertical scale is sheet height; a section exactly as tall as the free
    // height still fits.
    return (l.max - l.min) / vs > l.height_left;
}

bool XSIZE() {
    if (SHIFTX()) return true;
    LAYOUT& l = current_layout;
    const XSECT& s = section();
    float top = -9.9e9f;
    float bottom = 9.9e9f;
    // A point that is not a finite number cannot be placed on the sheet.
    bool unplottable = false;
    // std::max and std::min keep their first argument when the second is NaN, so such a point
    // would vanish from the extents without the flag.
    auto take = [&](float y) {
        top = std::max(top, y);
        bottom = std::min(bottom, y);
        unplottable = unplottable || !std::isfinite(y);
    };
    auto take_point = [&](float x, float y) {
        take(y);
        unplottable = unplottable || !std::isfinite(x);
    };
    if (l.finish_placed) {
        top = bottom = l.finish_left_y;
        take_point(l.finish_left_x, l.finish_left_y);
        // When both frame edges fall between the same two points, first is greater than last, the
        // loop does not run and only the clipped ends count.
        for (int i = l.finish_first; i <= l.finish_last; ++i) {
            take_point(s.finish_offset[i - 1], s.finish_elevation[i - 1]);
        }
        take_point(l.finish_right_x, l.finish_right_y);
        const BreakPointStd& f = standards().FBPSTD;
        // These are the ends of the whole finish line, not the clipped ends.
        const int ends[] = {0, s.finish_count - 1};
        for (int i : ends) {
            const float x = s.finish_offset[i];
            const float y = s.finish_elevation[i];
            if (f.line) FINLIN(x, y);
            if (f.offset) FINOFF(x, y);
            if (f.elevation) FINELV(x, y);
        }
    }
    if (l.existing_placed) {
        take_point(l.existing_left_x, l.existing_left_y);
        for (int i = l.existing_first; i <= l.existing_last; ++i) {
            take_point(s.existing_offset[i - 1], s.existing_elevation[i - 1]);
        }
        take_point(l.existing_right_x, l.existing_right_y);
    }
    if (unplottable) {
        suite::ERROR(276, "XSIZE", " ", s.station, 0);
        return true;
    }
    // Merged with the stored values instead of replacing them, so anything the break point calls
    // put there is kept.
    l.min = std::min(l.min, bottom);
    l.max = std::max(l.max, top);
    return false;
}

bool SHIFTX() {
    LAYOUT& l = current_layout;
    const SheetStd& sheet = standards().SHEET;
    const XSECT& s = section();
    l.finish_placed = false;
    l.existing_placed = false;
    const bool reference_is_finish = finish_plotted();
    auto clip = [&](float shift) {
        return reference_is_finish ? clip_finish(shift) : clip_existing(shift);
    };

    float shift = sheet.centreline;
    Clip c = clip(shift);
    if (!(c.inside && !c.failed) && sheet.automatic_centreline) {
        const Clip previous = clip(l.shift);
        if (previous.inside && !previous.failed) {
            shift = l.shift;
            c = previous;
        } else {
            const float first = reference_is_finish ? s.finish_offset[0] : s.existing_offset[0];
            const float last = reference_is_finish ? s.finish_offset[s.finish_count - 1]
                                                   : s.existing_offset[s.existing_count - 1];
            // Truncated to a whole sheet unit. With a frame from 0 to 30, a scale of 10 and
            // offsets from -40 to 100, this is -(-15 + 3) = 12, which puts the middle offset 30 at
            // 3 + 12 = 15.
            shift = -std::trunc((sheet.frame_left - sheet.frame_right) / 2.0f +
                                (first + last) / (2.0f * sheet.horizontal_scale));
            c = clip(shift);
        }
    }
    if (c.failed) {
        suite::ERROR(157, "SHIFTX", " ", s.station, 0);
        return true;
    }
    l.shift = shift;
    if (reference_is_finish) {
        keep_finish(c);
        if (existing_plotted()) {
            // An existing line that cannot be clipped at this shift is left off the sheet.
            const Clip e = clip_existing(shift);
            if (!e.failed) keep_existing(e);
        }
    } else {
        keep_existing(c);
    }
    return false;
}

// Expects offsets ascending from left to right. Failed stays true until both ends are found, and
// inside can still be true on a failed clip, so test both.
Clip CHKLOC(std::span<const float> offsets, std::span<const float> elevations, int count,
            float shift) {
    Clip c;
    const SheetStd& sheet = standards().SHEET;
    const float hs = sheet.horizontal_scale;
    const int n = std::min<int>(count, static_cast<int>(std::min(offsets.size(), elevations.size())));
    if (n < 1) return c;

    // The frame edge as a ground offset: an edge at 0 with shift 12 and scale 10 lies at -120.
    const float xl = (sheet.frame_left - shift) * hs;
    c.inside = true;
    if (xl <= offsets[0]) {
        c.left_x = offsets[0];
        c.left_y = elevations[0];
        c.first = 1;
    } else {
        // The index counts from 1 and names the right-hand point of the pair around the edge. That
        // point is the first one inside on the left; on the right edge the last one inside is
        // index - 1.
        const Bracket b = BRACKT(offsets, xl, n);
        if (b.outside) return c;
        c.left_x = xl;
        c.left_y = GELV(offsets[b.index - 2], elevations[b.index - 2], offsets[b.index - 1],
                        elevations[b.index - 1], xl);
        c.first = static_cast<int16_t>(b.index);
        c.inside = false;
    }

    const float xr = (sheet.frame_right - shift) * hs;
    if (xr >= offsets[n - 1]) {
        c.right_x = offsets[n - 1];
        c.right_y = elevations[n - 1];
        c.last = static_cast<int16_t>(n);
    } else {
        const Bracket b = BRACKT(offsets, xr, n);
        if (b.outside) {
            c.inside = false;
            return c;
        }
        c.right_x = xr;
        c.right_y = GELV(offsets[b.index - 2], elevations[b.index - 2], offsets[b.index - 1],
                         elevations[b.index - 1], xr);
        c.last = static_cast<int16_t>(b.index - 1);
        c.inside = false;
    }
    c.failed = false;
    return c;
}

void TRN2PG() {
    const LAYOUT& l = current_layout;
    const SheetStd& sheet = standards().SHEET;
    XFORM& x = xform();
    x.x_factor = 1.0f / sheet.horizontal_scale;
    x.y_factor = 1.0f / sheet.vertical_scale;
    x.x_origin = 0.0f;
    if (l.down) {
        // Puts the top of the drawing at height_left: with a scale of 10, a top of 130 and 20
        // free, the origin is 7 and 130 maps to 13 + 7 = 20. Plotting up the page puts the bottom
        // at frame_top - height_left instead.
        x.y_origin = l.height_left - x.y_factor * l.max;
    } else {
        x.y_origin = sheet.frame_top - l.height_left - x.y_factor * l.min;
    }
    if (sheet.rotate) {
        x.rotation_width = sheet.width;
        x.no_rotation = false;
    } else {
        x.rotation_width = 0.0f;
        x.no_rotation = true;
    }
}

// Needs the y factor TRN2PG set for this section, and must use max and min before clearing them.
// One sheet unit is left as a gap: 20 free, less 40 ground units at 0.1, less 1, leaves 15.
void NXTPLT() {
    LAYOUT& l = current_layout;
    l.height_left = l.height_left - (l.max - l.min) * xform().y_factor - 1.0f;
    l.max = -9.99e9f;
    l.min = 9.99e9f;
}

}  // namespace murvo
