#include "murvo/section_layout.hpp"

#include <algorithm>
#include <cmath>

#include "murvo/plot_primitives.hpp"
#include "murvo/section_database.hpp"
#include "murvo/standards_file.hpp"

namespace murvo {

namespace {

LAYOUT current_layout;

// Takes a whole ground line in, from its first to its last point.
void place_line(const float* offsets, const float* elevations, int count, int16_t& first,
                int16_t& last, float& left_x, float& left_y, float& right_x, float& right_y) {
    LAYOUT& l = current_layout;
    first = 1;
    last = static_cast<int16_t>(count);
    left_x = offsets[0];
    left_y = elevations[0];
    right_x = offsets[count - 1];
    right_y = elevations[count - 1];
    for (int i = 0; i < count; ++i) {
        l.max = std::max(l.max, elevations[i]);
        l.min = std::min(l.min, elevations[i]);
    }
    l.placed = true;
}

}  // namespace

LAYOUT& layout() { return current_layout; }
void reset_layout() { current_layout = LAYOUT{}; }

bool CMPSIZ() {
    LAYOUT& l = current_layout;
    const XSECT& s = section();
    const Standards& st = standards();
    l.max = -9.9e9f;
    l.min = 9.9e9f;
    l.placed = false;
    l.shift = st.SHEET.centreline;
    if (s.has_finish && st.FGSTD.plot && s.finish_count > 0) {
        place_line(s.finish_offset.data(), s.finish_elevation.data(), s.finish_count,
                   l.finish_first, l.finish_last, l.finish_left_x, l.finish_left_y,
                   l.finish_right_x, l.finish_right_y);
    }
    if (s.has_existing && st.EXGSTD.plot && s.existing_count > 0) {
        place_line(s.existing_offset.data(), s.existing_elevation.data(), s.existing_count,
                   l.existing_first, l.existing_last, l.existing_left_x, l.existing_left_y,
                   l.existing_right_x, l.existing_right_y);
    }
    // Nothing to place: the section is not drawn and leaves the sheet as it is.
    if (!l.placed) return false;

    const float vs = st.SHEET.vertical_scale;
    l.lowest_grid = std::trunc(l.min / vs) * vs;
    if (!(l.lowest_grid + vs / 2.0f < l.min)) l.lowest_grid -= vs;
    l.top_grid = std::trunc(l.max / vs) * vs;

    float low = std::trunc(l.min / vs);
    if (l.min < 0.0f) low -= 1.0f;
    l.min = std::min(low * vs, l.lowest_grid);
    l.max = (std::trunc(l.max / vs) + 1.0f) * vs;
    return (l.max - l.min) / vs > l.height_left;
}

void TRN2PG() {
    const LAYOUT& l = current_layout;
    const SheetStd& sheet = standards().SHEET;
    XFORM& x = xform();
    x.x_factor = 1.0f / sheet.horizontal_scale;
    x.y_factor = 1.0f / sheet.vertical_scale;
    x.x_origin = 0.0f;
    if (l.down) {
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

void NXTPLT() {
    LAYOUT& l = current_layout;
    l.height_left = l.height_left - (l.max - l.min) * xform().y_factor - 1.0f;
    l.max = -9.99e9f;
    l.min = 9.99e9f;
}

}  // namespace murvo
