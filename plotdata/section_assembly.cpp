/*
 * Extends a section's finish line outward on both sides until it ends on the existing ground.
 * ASEMBL drives the work: ditches go in first because the side slopes start from whatever point
 * then ends the line, and the left side is finished before the right so that the right hinge is
 * numbered in the shifted list. Each slope picks a cut or fill table, then steps row by row
 * looking for a crossing with the ground, and ties in if none is found. All steps share the finish
 * arrays and finish_count of one XSECT, whose counts must already be within their tables.
 */
#include "plotdata/section_assembly.hpp"

#include <algorithm>
#include <cmath>

#include "suite/messages.hpp"

namespace plotdata {

namespace {

// Existing segment containing x, or outside.
Bracket existing_segment(const XSECT& s, float x) {
    // Passes the whole array with the count; BRACKT uses the smaller of the two, so it never reads
    // past the array.
    return BRACKT({s.existing_offset.data(), s.existing_offset.size()}, x, s.existing_count);
}

// Existing-ground elevation at x on segment i (points i-1 and i).
float existing_at(const XSECT& s, int i, float x) {
    // Segment numbers start at 2, so segment 2 uses indices 0 and 1. Call this only with an index
    // from a bracket that is not outside.
    return GELV(s.existing_offset[i - 2], s.existing_elevation[i - 2], s.existing_offset[i - 1],
                s.existing_elevation[i - 1], x);
}

// Moves the points up from the back, so that none is overwritten before it is copied. The caller
// must have checked that finish_count is below MAX_SECTION_POINTS, and every finish point number
// noted earlier grows by one.
void insert_finish_front(XSECT& s, float x, float y) {
    for (int i = s.finish_count; i > 0; --i) {
        s.finish_offset[i] = s.finish_offset[i - 1];
        s.finish_elevation[i] = s.finish_elevation[i - 1];
    }
    s.finish_offset[0] = x;
    s.finish_elevation[0] = y;
    ++s.finish_count;
}

void append_finish(XSECT& s, float x, float y) {
    s.finish_offset[s.finish_count] = x;
    s.finish_elevation[s.finish_count] = y;
    ++s.finish_count;
}

// One side slope. `outward` is -1 toward decreasing offsets (left, inserting in front of the
// finish list) and +1 toward increasing offsets (right, appending after it).
SlopeEnd build_slope(XSECT& s, int segment, const SlopeTable& table, float tie_width, int outward,
                     const char* routine, int beyond_message) {
    // Left and right share this code: the side decides which end of the list is read, the sign of
    // the horizontal step and where points are added.
    const bool left = outward < 0;
    auto add = [&](float x, float y) {
        if (left) {
            insert_finish_front(s, x, y);
        } else {
            append_finish(s, x, y);
        }
    };
    SlopeEnd end;
    end.segment = segment;
    const int at = left ? 0 : s.finish_count - 1;
    end.x = s.finish_offset[at];
    end.y = s.finish_elevation[at];

    for (int j = 0; j < table.rows; ++j) {
        const float width = table.width[j];
        const float nx = left ? end.x - width : end.x + width;
        // The ratio is signed and the width is not: from (-12, 100) on the left, a row of width 6
        // and ratio -0.5 ends at (-18, 97).
        const float ny = end.y + width * table.ratio[j];
        // The first existing segment met, from the one under the end point outward.
        for (int k = end.segment; k >= 2 && k <= s.existing_count; k += outward) {
            const Crossing c = CROSS(s.existing_offset[k - 2], s.existing_elevation[k - 2],
                                     s.existing_offset[k - 1], s.existing_elevation[k - 1], end.x,
                                     end.y, nx, ny);
            if (c.found) {
                if (s.finish_count >= MAX_SECTION_POINTS) {
                    suite::ERROR(106, routine, " ", s.station, 0);
                    end.failed = true;
                    return end;
                }
                // The crossing replaces the end of the row and finishes the slope, so further rows
                // and the tie width go unused.
                add(c.x, c.y);
                ++end.inserted;
                end.segment = k;
                end.x = c.x;
                end.y = c.y;
                return end;
            }
        }
        if (s.finish_count >= MAX_SECTION_POINTS) {
            suite::ERROR(106, routine, " ", s.station, 0);
            end.failed = true;
            return end;
        }
        add(nx, ny);
        ++end.inserted;
        end.x = nx;
        end.y = ny;
        // The row's end is already in the list when this check fails, so a failed slope can leave
        // points behind; inserted counts them.
        const Bracket b = existing_segment(s, nx);
        if (b.outside) {
            suite::ERROR(beyond_message, routine, " ", s.station, 0);
            end.failed = true;
            return end;
        }
        end.segment = b.index;
    }

    // No row met the ground: tie in to the existing ground the tie width further out.
    const float tx = left ? end.x - tie_width : end.x + tie_width;
    const Bracket b = existing_segment(s, tx);
    if (b.outside) {
        suite::ERROR(beyond_message, routine, " ", s.station, 0);
        end.failed = true;
        return end;
    }
    // The tie point takes its elevation from the ground itself, so the slope closes there. A table
    // with no rows comes straight here and ties in from the end of the finish line.
    const float ty = existing_at(s, b.index, tx);
    if (s.finish_count >= MAX_SECTION_POINTS) {
        suite::ERROR(106, routine, " ", s.station, 0);
        end.failed = true;
        return end;
    }
    add(tx, ty);
    ++end.inserted;
    end.segment = b.index;
    end.x = tx;
    end.y = ty;
    return end;
}

// Chooses the cut or the fill table by the ground at the end of the finish line and builds the
// slope.
SlopeResult side_slope(XSECT& s, bool left, const char* routine, int beyond_message) {
    const int at = left ? 0 : s.finish_count - 1;
    const float x = s.finish_offset[at];
    const float y = s.finish_elevation[at];
    const Bracket b = existing_segment(s, x);
    if (b.outside) {
        suite::ERROR(beyond_message, routine, " ", s.station, 0);
        return {0, true};
    }
    // Ground at or above the end of the finish line means cut: ground 101 over a finish elevation
    // of 98 takes the cut table, and equal elevations do too.
    const bool cut = existing_at(s, b.index, x) >= y;
    SlopeEnd end;
    if (left) {
        end = cut ? LFTSLP(s, b.index, s.left_cut, s.left_cut_tie)
                  : LFTSLP(s, b.index, s.left_fill, s.left_fill_tie);
    } else {
        end = cut ? RGHSLP(s, b.index, s.right_cut, s.right_cut_tie)
                  : RGHSLP(s, b.index, s.right_fill, s.right_fill_tie);
    }
    return {end.inserted, end.failed};
}

}  // namespace

// Run this once and before ASEMBL: a second call shifts again, and raising the finish line later
// would lift its tie points off the ground. Header shift 0.5 and section shift 0.25 raise each
// counted finish point by 0.75.
void apply_shifts(XSECT& s, float finish_shift, float existing_offset_shift) {
    const float raise = finish_shift + s.finish_shift;
    for (int i = 0; i < s.finish_count; ++i) s.finish_elevation[i] += raise;
    for (int i = 0; i < s.existing_count; ++i) s.existing_offset[i] -= existing_offset_shift;
}

void ASEMBL(XSECT& s) {
    if (!s.has_existing || !s.has_finish) return;
    s.left_ditch_start = 0;
    s.right_ditch_start = 0;
    s.left_hinge = 0;
    s.right_hinge = 0;
    s.left_ditch_added = false;
    s.right_ditch_added = false;
    // Nothing to complete without a finish line to start from.
    if (s.finish_count < 1) return;

    LFTDCH(s);
    RGHDCH(s);

    s.left_ditch_start = 1;
    const SlopeResult left = LSLP(s);
    // Points inserted in front push the old first point up: after 2 insertions it is number 3.
    // This holds for a failed slope too, as its points stay in the list.
    s.left_ditch_start = static_cast<int16_t>(left.inserted + 1);
    s.left_hinge = left.failed ? int16_t{0} : static_cast<int16_t>(left.inserted + 1);
    s.right_ditch_start = static_cast<int16_t>(s.finish_count - s.right_ditch.count);

    // Taken after the left slope and before the right one, when the last point is still where the
    // right slope begins. Points appended later do not change its number.
    s.right_hinge = s.finish_count;
    const SlopeResult right = RSLP(s);
    if (right.failed) s.right_hinge = 0;
}

void LFTDCH(XSECT& s) {
    const Ditch& d = s.left_ditch;
    if (d.count <= 0) return;
    // Room is checked for the whole ditch beforehand, so it is added complete or not at all.
    if (s.finish_count + d.count > MAX_SECTION_POINTS) {
        suite::ERROR(116, "LFTDCH", " ", s.station, 0);
        return;
    }
    // Copied before the inserts, which replace point 0; reading it inside the loop would make each
    // ditch point relative to the one before.
    const float x0 = s.finish_offset[0];
    const float y0 = s.finish_elevation[0];
    const float px = x0 + d.offset[0];
    const float py = y0 + d.elevation[0];
    const Bracket b = existing_segment(s, px);
    if (b.outside) {
        suite::ERROR(142, "LFTDCH", " ", s.station, 0);
        return;
    }
    // The ditch is added only where the ground is strictly above its outermost point; at equal
    // height it is left out.
    if (!(existing_at(s, b.index, px) > py)) return;
    // The ditch is stored from the outside in; inserting its last point first keeps that order.
    for (int i = d.count - 1; i >= 0; --i) insert_finish_front(s, x0 + d.offset[i], y0 + d.elevation[i]);
    s.left_ditch_added = true;
}

void RGHDCH(XSECT& s) {
    const Ditch& d = s.right_ditch;
    if (d.count <= 0) return;
    if (s.finish_count + d.count > MAX_SECTION_POINTS) {
        suite::ERROR(106, "RGHDCH", " ", s.station, 0);
        return;
    }
    // The last finish point has to be saved here, because each append below makes another point
    // the last.
    const float x0 = s.finish_offset[s.finish_count - 1];
    const float y0 = s.finish_elevation[s.finish_count - 1];
    const float px = x0 + d.offset[d.count - 1];
    const float py = y0 + d.elevation[d.count - 1];
    const Bracket b = existing_segment(s, px);
    if (b.outside) {
        suite::ERROR(143, "RGHDCH", " ", s.station, 0);
        return;
    }
    if (!(existing_at(s, b.index, px) > py)) return;
    for (int i = 0; i < d.count; ++i) append_finish(s, x0 + d.offset[i], y0 + d.elevation[i]);
    s.right_ditch_added = true;
}

SlopeResult LSLP(XSECT& s) { return side_slope(s, true, "LSLP", 120); }
SlopeResult RSLP(XSECT& s) { return side_slope(s, false, "RSLP", 121); }

SlopeEnd LFTSLP(XSECT& s, int segment, const SlopeTable& table, float tie_width) {
    return build_slope(s, segment, table, tie_width, -1, "LFTSLP", 120);
}

SlopeEnd RGHSLP(XSECT& s, int segment, const SlopeTable& table, float tie_width) {
    return build_slope(s, segment, table, tie_width, +1, "RGHSLP", 121);
}

// Segments include both ends and the search runs upward, so a shared point belongs to the lower
// segment: with offsets 0, 10, 20, x = 10 gives index 2. Fewer than two points always give
// outside.
Bracket BRACKT(std::span<const float> offsets, float x, int count) {
    const int n = std::min<int>(count, static_cast<int>(offsets.size()));
    for (int i = 2; i <= n; ++i) {
        if (offsets[i - 2] <= x && x <= offsets[i - 1]) return {i, false};
    }
    return {0, true};
}

// Between (0, 10) and (20, 14), x = 5 gives 10 + 4 * 5 / 20 = 11. The near-vertical case avoids
// dividing by almost nothing. An x beyond the points is extrapolated, so callers bracket it first.
float GELV(float x1, float y1, float x2, float y2, float x) {
    if (std::fabs(x2 - x1) <= 0.01f) return std::min(y1, y2);
    return y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}

bool GETPNT(std::span<const float> offsets, std::span<const float> elevations, int count, float x,
            float& y) {
    // The shorter list bounds the count, so both can be indexed with the bracket found.
    const int n = std::min<int>(count, static_cast<int>(std::min(offsets.size(), elevations.size())));
    const Bracket b = BRACKT(offsets, x, n);
    if (b.outside) return true;
    y = GELV(offsets[b.index - 2], elevations[b.index - 2], offsets[b.index - 1],
             elevations[b.index - 1], x);
    return false;
}

Crossing CROSS(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    Crossing c;
    const bool vertical_ground = x1 == x2;
    const bool vertical_slope = x3 == x4;
    // Vertical lines are sorted out first, as their gradient would divide by zero. Two verticals,
    // like parallel lines below, report no crossing even if they coincide.
    if (vertical_ground && vertical_slope) return c;
    if (vertical_ground) {
        const float m = (y4 - y3) / (x4 - x3);
        c.x = x1;
        c.y = y3 + m * (c.x - x3);
    } else if (vertical_slope) {
        const float m = (y2 - y1) / (x2 - x1);
        c.x = x3;
        c.y = y1 + m * (c.x - x1);
    } else {
        const float m1 = (y2 - y1) / (x2 - x1);
        const float m2 = (y4 - y3) / (x4 - x3);
        if (m1 == m2) return c;
        // Each line becomes y = m * x + b. Ground (0, 0) to (10, 10) and slope (0, 10) to (10, 0)
        // give m1 = 1, b1 = 0, m2 = -1, b2 = 10, so x = 10 / 2 = 5 and y = 5.
        const float b1 = y1 - m1 * x1;
        const float b2 = y3 - m2 * x3;
        c.x = (b2 - b1) / (m1 - m2);
        c.y = m1 * c.x + b1;
    }
    // Keeps a crossing that rounding puts just past a joint: for a segment ending at 10, an offset
    // of 10.04 still counts and 10.06 does not.
    constexpr float widen = 0.05f;
    const bool on_ground = c.x >= std::min(x1, x2) - widen && c.x <= std::max(x1, x2) + widen;
    const bool on_slope = c.x >= std::min(x3, x4) - widen && c.x <= std::max(x3, x4) + widen;
    c.found = on_ground && on_slope;
    return c;
}

}  // namespace plotdata
