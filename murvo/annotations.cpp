/*
 * Places the labels, lines and slope ratios of one cross section, and widens the layout's
 * elevation range to make room for them. Sheet distances from the standards are multiplied by the
 * horizontal or vertical scale and added to ground offsets and elevations. The results go through
 * PSHANN and PSHLIN, which drop what falls outside the frame, store the rest in two shared tables
 * and record the elevations reached. Order matters: the station labels can fall back on that range
 * and the scale strip is based on its minimum, so both depend on what was pushed before them.
 */
#include "murvo/annotations.hpp"

#include <algorithm>
#include <cmath>

#include "model/single_trig.hpp"
#include "murvo/plot_primitives.hpp"
#include "murvo/section_database.hpp"
#include "murvo/section_layout.hpp"
#include "murvo/standards_file.hpp"

namespace murvo {

namespace {

// Both tables are shared state: PSHANN and PSHLIN append to them until reset_annotations empties
// them.
ANNTBL annotation_table;
LINSTK stacked_lines;

constexpr float DEGREES_PER_RADIAN = 57.29578f;
constexpr float RADIANS_PER_DEGREE = 0.0174533f;

float hs() { return standards().SHEET.horizontal_scale; }
float vs() { return standards().SHEET.vertical_scale; }

// The frame's left and right edges as ground offsets of the current section.
float frame_left_offset() { return (standards().SHEET.frame_left - layout().shift) * hs(); }
// Subtracting the shift here matches adding it when an entry is stored. With frame_right 30, shift
// 5 and scale 10 the limit is offset 250, which is stored as 300, the frame edge itself.
float frame_right_offset() { return (standards().SHEET.frame_right - layout().shift) * hs(); }

float power10(int n) {
    float p = 1.0f;
    for (int i = 0; i < n; ++i) p *= 10.0f;
    return p;
}

// The higher and lower ground elevation at an offset, each ground only when the section has
// it, it is plotted and the offset lies on it.
struct Reference {
    // The values stay 0 when neither ground is found, so callers test available() before using hi
    // and lo.
    float hi = 0, lo = 0;
    float finish = 0, existing = 0;
    bool has_finish = false, has_existing = false;
    bool available() const { return has_finish || has_existing; }
};

Reference reference_at(float x) {
    const XSECT& s = section();
    const Standards& st = standards();
    Reference r;
    if (s.has_finish && st.FGSTD.plot) {
        // GETPNT returns true on failure, hence the negation.
        r.has_finish = !GETPNT(s.finish_offset, s.finish_elevation, s.finish_count, x, r.finish);
    }
    if (s.has_existing && st.EXGSTD.plot) {
        r.has_existing =
            !GETPNT(s.existing_offset, s.existing_elevation, s.existing_count, x, r.existing);
    }
    if (r.has_finish && r.has_existing) {
        r.hi = std::max(r.finish, r.existing);
        r.lo = std::min(r.finish, r.existing);
    } else if (r.has_finish) {
        r.hi = r.lo = r.finish;
    } else if (r.has_existing) {
        r.hi = r.lo = r.existing;
    }
    return r;
}

// Zero or more: up from hi; negative: down from lo.
float above_below(float offset, float hi, float lo) {
    // With a vertical scale of 10, hi 105 and lo 100, an offset of 2 gives 125 and an offset of -2
    // gives 80.
    return offset >= 0.0f ? hi + offset * vs() : lo + offset * vs();
}

// A label reading upward from its start (angle 90): its start elevation and offset.
float vertical_label_y(float offset, float hi, float lo, float value, float height) {
    if (offset >= 0.0f) return hi + offset * vs();
    // The text runs upward from its start, so below the ground the start drops by the text length
    // as well. With length 1, offset -0.5, scale 10 and lo 100 it starts at 85 and ends at 95,
    // half a sheet unit below lo.
    const float s = STRING(value, height, 2);
    return lo - (s - offset) * vs();
}

float vertical_label_x(float base, float offset, float height) {
    if (offset < 0.0f) return base + offset * hs();
    // Text turned to 90 degrees has its body to the left of its baseline, so on the right side the
    // height is added to keep the whole gap clear.
    if (offset > 0.0f) return base + (offset + height) * hs();
    return base - height / 2.0f * hs();
}

void take_in(float y) {
    LAYOUT& l = layout();
    l.max = std::max(l.max, y);
    l.min = std::min(l.min, y);
}

void ditch(int start, int count) {
    const XSECT& s = section();
    const Standards& st = standards();
    const DitchBottom bottom = FINDCL(std::span<const float>(s.finish_offset.data(), s.finish_count),
                                      std::span<const float>(s.finish_elevation.data(), s.finish_count),
                                      start, count);
    if (bottom.failed) return;
    const float xd = bottom.x;
    const float yd = bottom.y;
    // A ditch bottom exactly on a frame edge is skipped too, as both comparisons are strict.
    if (!(frame_left_offset() < xd && xd < frame_right_offset())) return;
    // Without a plotted existing ground, hi and lo both stay at the ditch bottom.
    float ye = yd;
    if (s.has_existing && st.EXGSTD.plot) {
        GETPNT(s.existing_offset, s.existing_elevation, s.existing_count, xd, ye);
    }
    const float hi = std::max(yd, ye);
    const float lo = std::min(yd, ye);
    const DitchStd& d = st.DCHSTD;
    if (d.line) DCHLIN(xd, hi, lo);
    if (d.elevation) DCHELV(xd, yd, hi, lo);
    if (d.offset) DCHOFF(xd, hi, lo);
    if (d.symbol) DCHLAB(xd, hi, lo);
}

void slope_label(float x1, float y1, float x2, float y2, bool right) {
    // The ratio is dx / dy from left to right, so the right side is negated to give ground falling
    // away from the hinge a positive ratio on both sides. From (-16, 98) to (-10, 100) it is 3;
    // from (10, 100) to (16, 98) it is -3, pushed as 3.
    const SlopeLabel label = GETSLP(x1, y1, x2, y2);
    if (!label.ok) return;
    const SlopeStd& sl = standards().SLPSTD;
    PSHANN(label.x, label.y, right ? -label.ratio : label.ratio, sl.height, sl.pen, sl.decimals,
           label.angle, ANN_SLOPE);
}

}  // namespace

ANNTBL& annotations() { return annotation_table; }
LINSTK& line_stack() { return stacked_lines; }

void reset_annotations() {
    annotation_table = ANNTBL{};
    stacked_lines = LINSTK{};
}

// These three undo the packing at the end of PSHANN: bits 0-2 hold decimals + 1, so that -1 fits,
// bit 2 + type marks the type, and bits 12-15 hold the pen. Two decimals, type 1 and pen 3 give 3
// + 8 + 12288 = 12299.
int annotation_decimals(uint16_t code) { return (code & 7) - 1; }
int annotation_pen(uint16_t code) { return (code >> 12) & 0xF; }
bool annotation_is(uint16_t code, int type) { return (code >> (2 + type)) & 1; }

// Estimates the label's extent from its character count, rejects it if it crosses a frame edge,
// and otherwise stores it. The x passed in is an unshifted section offset. When the table is full,
// the label is dropped after a pause.
void PSHANN(float x, float y, float value, float height, int pen, int decimals, float angle,
            int type) {
    ANNTBL& t = annotation_table;
    if (t.count >= MAX_ANNOTATIONS) {
        system_pause("too many annotations");
        return;
    }
    float n = 0;
    float hh = height;
    if (type == ANN_CENTRELINE) {
        n = 2;
        hh = 1.6f * height;
    } else if (type == ANN_WORD) {
        n = 7;
        x -= 3.0f * height * hs();
    } else {
        const float p = power10(std::max(decimals, 0));
        // Counts the characters of the number as it will be rounded. For 12.34 with 2 decimals v
        // is 12.345, its logarithm 1.09, and 1.09 + 2 + 2 truncates to 5. Raising v to at least 1
        // keeps the leading zero of a fraction: 0.50 counts 4.
        float v = (std::fabs(value * p) + 0.5f) / p;
        if (v < 1.0f) v = 1.0f;
        n = std::trunc(std::log10(v) + 2.0f + static_cast<float>(decimals));
        if (value < 0.0f) n += 1.0f;
        if (type == ANN_STATION) n += 1.0f;
        if (type == ANN_SLOPE) n += 2.0f;
    }
    const float a = angle * RADIANS_PER_DEGREE;
    const float A = hh * model::cos_single(a) * hs();
    const float B = hh * model::sin_single(a) * vs();

    const float xs[] = {x, x - B, x + n * A, x + n * A - B};
    const float right = *std::max_element(std::begin(xs), std::end(xs));
    const float left = *std::min_element(std::begin(xs), std::end(xs));
    // This return comes before take_in and the count, so a rejected label neither uses an entry
    // nor widens the elevation range.
    if (right > frame_right_offset() || left < frame_left_offset()) return;

    for (float v : {y, y + A, y + n * B, y + n * B + A}) take_in(v);

    Annotation& e = t.entry[t.count++];
    e.x = x + layout().shift * hs();
    e.y = y;
    e.value = value;
    e.height = height;
    // Turns the ground angle into the angle on the sheet, where the two scales differ. With
    // horizontal scale 20 and vertical 10, 45 degrees becomes atan2(2, 1), about 63.4 degrees; 90
    // stays upright.
    e.angle = model::atan2_single(model::sin_single(a) * hs(), model::cos_single(a) * vs()) * DEGREES_PER_RADIAN;
    const unsigned decimal_bits = static_cast<unsigned>(decimals + 1) & 7u;
    const unsigned type_bit = type >= 1 && type <= 6 ? 1u << (2 + type) : 0u;
    // The remainder keeps the pen in 0 to 6, so pen 7 is stored as 0.
    const unsigned pen_bits = static_cast<unsigned>(pen % 7) & 0xFu;
    e.code = static_cast<uint16_t>(decimal_bits | type_bit | (pen_bits << 12));
}

void PSHLIN(float x1, float y1, float x2, float y2, int pen, int style) {
    // Only x1 is tested against the frame; CLNSIZ, DCHLIN and FINLIN pass equal x values. Lines
    // outside the frame return before the check for a full stack and so cause no pause.
    if (x1 < frame_left_offset() || x1 > frame_right_offset()) return;
    LINSTK& st = stacked_lines;
    if (st.count >= MAX_STACKED_LINES) {
        system_pause("stack overflow - PSHLIN");
        return;
    }
    const float g = layout().shift * hs();
    st.line[st.count++] = {x1 + g, y1, x2 + g, y2, static_cast<int16_t>(pen),
                           static_cast<int16_t>(style)};
    take_in(y1);
    take_in(y2);
}

void STASIZ() {
    const StationLabelStd& sl = standards().STALBL;
    const LAYOUT& l = layout();
    auto place = [&](float x_offset, float y_offset) {
        const float x = x_offset * hs();
        const Reference r = reference_at(x);
        // Where no ground lies at the offset, the range collected so far stands in. The station is
        // pushed first and may widen that range, which then moves the word.
        const float hi = r.available() ? r.hi : l.max;
        const float lo = r.available() ? r.lo : l.min;
        return std::pair<float, float>(x, above_below(y_offset, hi, lo));
    };
    if (sl.station) {
        const auto [x, y] = place(sl.station_x, sl.station_y);
        PSHANN(x, y, section().station, sl.station_height, sl.station_pen, 2, 0.0f,
               ANN_STATION_CENTRED);
    }
    if (sl.word) {
        const auto [x, y] = place(sl.word_x, sl.word_y);
        PSHANN(x, y, 0.0f, sl.word_height, sl.word_pen, 0, 0.0f, ANN_WORD);
    }
}

void CLNSIZ() {
    const CentrelineStd& c = standards().CLNSTD;
    const Reference r = reference_at(0.0f);
    if (!r.available()) return;
    if (c.line) {
        PSHLIN(0.0f, above_below(c.line_y1, r.hi, r.lo), 0.0f, above_below(c.line_y2, r.hi, r.lo),
               c.line_pen, c.line_style);
    }
    if (c.symbol) {
        PSHANN(0.0f, above_below(c.symbol_y, r.hi, r.lo), 0.0f, c.symbol_height, c.symbol_pen, 0,
               0.0f, ANN_CENTRELINE);
    }
    if (c.elevation) {
        // The finished ground takes precedence; the existing elevation is written only when there
        // is no finished one at the centreline.
        const float value = r.has_finish ? r.finish : r.existing;
        const float h = c.elevation_height;
        const float y = vertical_label_y(c.elevation_y, r.hi, r.lo, value, h);
        // Beside the centreline by the sign of the x offset; on it, half a height as a ground
        // offset.
        const float x = c.elevation_x == 0.0f ? h / 2.0f : vertical_label_x(0.0f, c.elevation_x, h);
        PSHANN(x, y, value, h, c.elevation_pen, 2, 90.0f, ANN_NUMBER);
    }
}

DitchBottom FINDCL(std::span<const float> offsets, std::span<const float> elevations, int start,
                   int count) {
    DitchBottom b;
    const int n = static_cast<int>(std::min(offsets.size(), elevations.size()));
    const int first = std::max(start, 1);
    // Points are numbered from 1 and the range covers start to start + count inclusive, cut to the
    // points there are. Empty spans give last 0 and return as failed.
    const int last = std::min(start + count, n);
    if (first > last) return b;
    int lowest = first;
    for (int i = first + 1; i <= last; ++i) {
        if (elevations[i - 1] < elevations[lowest - 1]) lowest = i;
    }
    // A lowest point at either end means the ground is still falling there, so it is no ditch
    // bottom. It also guarantees that the next point, read below, exists.
    if (lowest == first || lowest == last) return b;
    b.y = elevations[lowest - 1];
    // On a tie the first lowest point was kept, so a flat bottom shows as an equal next point and
    // its middle is used. Offsets 10, 12, 14, 16 with elevations 5, 3, 3, 5 give x 13.
    if (elevations[lowest] == b.y) {
        b.x = (offsets[lowest - 1] + offsets[lowest]) / 2.0f;
    } else {
        b.x = offsets[lowest - 1];
    }
    b.failed = false;
    return b;
}

void DCHSIZ() {
    const XSECT& s = section();
    if (!s.has_finish) return;
    if (s.left_ditch_added) ditch(s.left_ditch_start, s.left_ditch.count);
    if (s.right_ditch_added) ditch(s.right_ditch_start, s.right_ditch.count);
}

void DCHLIN(float x, float hi, float lo) {
    const DitchStd& d = standards().DCHSTD;
    PSHLIN(x, above_below(d.line_y1, hi, lo), x, above_below(d.line_y2, hi, lo), d.line_pen,
           d.line_style);
}

void DCHELV(float x, float y, float hi, float lo) {
    const DitchStd& d = standards().DCHSTD;
    const float h = d.elevation_height;
    PSHANN(vertical_label_x(x, d.elevation_x, h), vertical_label_y(d.elevation_y, hi, lo, y, h), y,
           h, d.elevation_pen, 2, 90.0f, ANN_NUMBER);
}

void DCHOFF(float x, float hi, float lo) {
    const DitchStd& d = standards().DCHSTD;
    const float h = d.offset_height;
    // The offset x is both the position and the value written.
    PSHANN(vertical_label_x(x, d.offset_x, h), vertical_label_y(d.offset_y, hi, lo, x, h), x, h,
           d.offset_pen, 2, 90.0f, ANN_STATION);
}

void DCHLAB(float x, float hi, float lo) {
    const DitchStd& d = standards().DCHSTD;
    // The symbol borrows the height and pen of the elevation label.
    PSHANN(x, above_below(d.symbol_y, hi, lo), 0.0f, d.elevation_height, d.elevation_pen, 0, 0.0f,
           ANN_CENTRELINE);
}

void FINLIN(float x, float y) {
    const BreakPointStd& f = standards().FBPSTD;
    PSHLIN(x, y + f.line_y1 * vs(), x, y + f.line_y2 * vs(), f.line_pen, f.line_style);
}

void FINOFF(float x, float y) {
    const BreakPointStd& f = standards().FBPSTD;
    const float h = f.offset_height;
    // A break point has a single elevation, so y serves as both hi and lo.
    PSHANN(vertical_label_x(x, f.offset_x, h), vertical_label_y(f.offset_y, y, y, x, h), x, h,
           f.offset_pen, 2, 90.0f, ANN_STATION);
}

void FINELV(float x, float y) {
    const BreakPointStd& f = standards().FBPSTD;
    const float h = f.elevation_height;
    PSHANN(vertical_label_x(x, f.elevation_x, h), vertical_label_y(f.elevation_y, y, y, y, h), y,
           h, f.elevation_pen, 2, 90.0f, ANN_NUMBER);
}

void HORSIZ() {
    const HorizontalStripStd& sc = standards().SECSCL;
    if (!sc.on) return;
    LAYOUT& l = layout();
    // Rounds the lowest elevation so far to a whole multiple of the vertical scale: 103.7 at scale
    // 10 gives 100. Anything pushed later does not move this base.
    const float base = std::trunc(l.min / vs()) * vs();
    l.section_scale_base = base;
    if (sc.line) take_in(base + sc.line_y * vs());
    if (sc.ticks) {
        take_in(base + sc.tick_start_y * vs());
        take_in(base + sc.tick_end_y * vs());
    }
    if (sc.numbers) {
        l.min = std::min(l.min, base + sc.number_y * vs());
        l.max = std::max(l.max, base + (sc.number_y + sc.number_height) * vs());
    }
}

SlopeLabel GETSLP(float x1, float y1, float x2, float y2) {
    SlopeLabel label;
    const SlopeStd& sl = standards().SLPSTD;
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    // Nearly level segments get no label, which also keeps dy from being zero in the ratio.
    if (std::fabs(dy) <= 0.01f) return label;
    // The segment's length is measured on the sheet, so it compares directly with the text length
    // plus one height of clearance at each end.
    const float ls = std::sqrt((dx / hs()) * (dx / hs()) + (dy / vs()) * (dy / vs()));
    label.ratio = dx / dy;
    const float needed = STRING(label.ratio, sl.height, sl.decimals) + 2.0f * sl.height;
    if (needed > ls) return label;
    const float ux = dx / (ls * hs());
    const float uy = dy / (ls * vs());
    const float d = sl.distance;
    const float along = (ls - needed) / 2.0f;
    // (ux, uy) is the unit direction on the sheet and (-uy, ux) its left normal. The start is
    // moved along to centre the text and sideways by the standard distance, which is above the
    // line when dx is positive.
    label.x = x1 + hs() * (along * ux - d * uy);
    label.y = y1 + vs() * (along * uy + d * ux);
    label.angle = model::atan2_single(dy, dx) * DEGREES_PER_RADIAN;
    label.ok = true;
    return label;
}

void SLOPES() {
    const XSECT& s = section();
    const Standards& st = standards();
    const LAYOUT& l = layout();
    if (!s.has_finish || !st.FGSTD.plot || !st.SLPSTD.write || !l.finish_placed) return;
    const auto& x = s.finish_offset;
    const auto& y = s.finish_elevation;
    // Labels run from the left end of the placed ground in to the hinge. With finish_first 3 and
    // hinge 5 the segments are end to 3, 3 to 4 and 4 to 5. A hinge of 0 means none.
    if (s.left_hinge != 0 && l.finish_first <= s.left_hinge) {
        slope_label(l.finish_left_x, l.finish_left_y, x[l.finish_first - 1], y[l.finish_first - 1],
                    false);
        for (int k = l.finish_first + 1; k <= s.left_hinge; ++k) {
            slope_label(x[k - 2], y[k - 2], x[k - 1], y[k - 1], false);
        }
    }
    if (s.right_hinge != 0 && l.finish_last >= s.right_hinge) {
        // The right side mirrors this: hinge outward first, then the last point to the right end.
        for (int k = s.right_hinge + 1; k <= l.finish_last; ++k) {
            slope_label(x[k - 2], y[k - 2], x[k - 1], y[k - 1], true);
        }
        slope_label(x[l.finish_last - 1], y[l.finish_last - 1], l.finish_right_x, l.finish_right_y,
                    true);
    }
}

}  // namespace murvo
