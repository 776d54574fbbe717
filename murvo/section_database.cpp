#include "murvo/section_database.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "suite/files.hpp"
#include "suite/messages.hpp"

namespace murvo {

namespace {

constexpr int DATABASE_UNIT = 2;
constexpr int HEADER_RECORD = 1;

XSECT current_section;
DBPOS current_position;

void read_floats(suite::RecordReader& in, std::span<float> values) {
    for (float& v : values) v = in.f32();
}

// A count read from the database, limited to what its table holds. Returns true when it had
// to be limited.
bool limit_count(int16_t& count, int maximum) {
    if (count >= 0 && count <= maximum) return false;
    count = static_cast<int16_t>(count < 0 ? 0 : maximum);
    return true;
}

// Reads section record `record` into the current section; false when the record is not there.
bool read_section(int record, const char* routine) {
    std::vector<uint8_t> data(DATABASE_RECORD_LENGTH);
    if (!suite::read_direct(DATABASE_UNIT, record, data)) return false;
    suite::RecordReader in(data);
    XSECT& s = current_section;
    s = XSECT{};
    s.station = in.f32();
    read_floats(in, s.existing_offset);
    read_floats(in, s.existing_elevation);
    read_floats(in, s.finish_offset);
    read_floats(in, s.finish_elevation);
    for (SlopeTable* t : {&s.left_fill, &s.left_cut, &s.right_fill, &s.right_cut}) {
        read_floats(in, t->ratio);
        read_floats(in, t->width);
    }
    read_floats(in, s.left_ditch.offset);
    read_floats(in, s.left_ditch.elevation);
    read_floats(in, s.right_ditch.offset);
    read_floats(in, s.right_ditch.elevation);
    s.left_fill_tie = in.f32();
    s.left_cut_tie = in.f32();
    s.right_fill_tie = in.f32();
    s.right_cut_tie = in.f32();
    s.finish_shift = in.f32();
    s.existing_count = in.i16();
    s.finish_count = in.i16();
    s.left_fill.rows = in.i16();
    s.left_cut.rows = in.i16();
    s.right_fill.rows = in.i16();
    s.right_cut.rows = in.i16();
    s.left_ditch.count = in.i16();
    s.right_ditch.count = in.i16();
    s.has_existing = in.flag();
    s.has_finish = in.flag();

    // The database comes from outside the suite: no count may reach past its table.
    // Every count is limited, so none of the calls may be skipped.
    const bool existing_limited = limit_count(s.existing_count, MAX_SECTION_POINTS);
    const bool finish_limited = limit_count(s.finish_count, MAX_SECTION_POINTS);
    const bool left_limited = limit_count(s.left_ditch.count, MAX_DITCH_POINTS);
    const bool right_limited = limit_count(s.right_ditch.count, MAX_DITCH_POINTS);
    const bool points = existing_limited || finish_limited;
    const bool ditches = left_limited || right_limited;
    bool rows = false;
    for (SlopeTable* t : {&s.left_fill, &s.left_cut, &s.right_fill, &s.right_cut}) {
        rows = limit_count(t->rows, MAX_SLOPE_ROWS) || rows;
    }
    if (points) suite::ERROR(270, routine, " ", s.station, 0);
    if (ditches) suite::ERROR(271, routine, " ", s.station, 0);
    if (rows) suite::ERROR(272, routine, " ", s.station, 0);
    return true;
}

std::span<const float> existing_offsets() {
    return {current_section.existing_offset.data(), current_section.existing_offset.size()};
}

// Existing segment containing x, or outside.
Bracket existing_segment(float x) {
    return BRACKT(existing_offsets(), x, current_section.existing_count);
}

// Existing-ground elevation at x on segment i (points i-1 and i).
float existing_at(int i, float x) {
    const XSECT& s = current_section;
    return GELV(s.existing_offset[i - 2], s.existing_elevation[i - 2], s.existing_offset[i - 1],
                s.existing_elevation[i - 1], x);
}

void insert_finish_front(float x, float y) {
    XSECT& s = current_section;
    for (int i = s.finish_count; i > 0; --i) {
        s.finish_offset[i] = s.finish_offset[i - 1];
        s.finish_elevation[i] = s.finish_elevation[i - 1];
    }
    s.finish_offset[0] = x;
    s.finish_elevation[0] = y;
    ++s.finish_count;
}

void append_finish(float x, float y) {
    XSECT& s = current_section;
    s.finish_offset[s.finish_count] = x;
    s.finish_elevation[s.finish_count] = y;
    ++s.finish_count;
}

// One side slope. `outward` is -1 toward decreasing offsets (left, inserting in front of the
// finish list) and +1 toward increasing offsets (right, appending after it).
SlopeEnd build_slope(int segment, const SlopeTable& table, float tie_width, int outward,
                     const char* routine, int beyond_message) {
    XSECT& s = current_section;
    const bool left = outward < 0;
    auto add = [&](float x, float y) {
        if (left) {
            insert_finish_front(x, y);
        } else {
            append_finish(x, y);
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
        const Bracket b = existing_segment(nx);
        if (b.outside) {
            suite::ERROR(beyond_message, routine, " ", s.station, 0);
            end.failed = true;
            return end;
        }
        end.segment = b.index;
    }

    // No row met the ground: tie in to the existing ground the tie width further out.
    const float tx = left ? end.x - tie_width : end.x + tie_width;
    const Bracket b = existing_segment(tx);
    if (b.outside) {
        suite::ERROR(beyond_message, routine, " ", s.station, 0);
        end.failed = true;
        return end;
    }
    const float ty = existing_at(b.index, tx);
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
SlopeResult side_slope(bool left, const char* routine, int beyond_message) {
    const XSECT& s = current_section;
    const int at = left ? 0 : s.finish_count - 1;
    const float x = s.finish_offset[at];
    const float y = s.finish_elevation[at];
    const Bracket b = existing_segment(x);
    if (b.outside) {
        suite::ERROR(beyond_message, routine, " ", s.station, 0);
        return {0, true};
    }
    const bool cut = existing_at(b.index, x) >= y;
    SlopeEnd end;
    if (left) {
        end = cut ? LFTSLP(b.index, s.left_cut, s.left_cut_tie)
                  : LFTSLP(b.index, s.left_fill, s.left_fill_tie);
    } else {
        end = cut ? RGHSLP(b.index, s.right_cut, s.right_cut_tie)
                  : RGHSLP(b.index, s.right_fill, s.right_fill_tie);
    }
    return {end.inserted, end.failed};
}

}  // namespace

XSECT& section() { return current_section; }
DBPOS& database_position() { return current_position; }

void reset_section_database() {
    current_section = XSECT{};
    current_position = DBPOS{};
}

bool OPNXST(std::string_view name) {
    if (!suite::FLTHER(name).exists) return true;
    if (suite::DAOPEN(DATABASE_UNIT, name, DATABASE_RECORD_LENGTH, false)) return true;
    if (BEGER()) {
        suite::FLCLOS(DATABASE_UNIT, name, false);
        return true;
    }
    return false;
}

bool BEGER() {
    std::vector<uint8_t> data(DATABASE_RECORD_LENGTH);
    if (!suite::read_direct(DATABASE_UNIT, HEADER_RECORD, data)) return true;
    suite::RecordReader in(data);
    in.skip(242);
    DBPOS& p = current_position;
    p.database_first = in.f32();
    p.database_last = in.f32();
    p.finish_shift = in.f32();
    p.existing_offset_shift = in.f32();
    in.skip(4);
    p.last_record = in.i16();
    // A header naming more records than the file holds would read past its end.
    const int records = suite::direct_record_count(DATABASE_UNIT);
    if (p.last_record > records) {
        p.last_record = static_cast<int16_t>(std::min(records, 32767));
        suite::ERROR(273, "BEGER", " ", 0.0f, p.last_record);
    }
    return false;
}

bool READX() {
    DBPOS& p = current_position;
    XSECT& s = current_section;
    p.read_failed = false;
    s.has_existing = false;
    s.has_finish = false;

    // A range of just the first or just the last section is allowed.
    bool bad_first = false, bad_last = false;
    if (p.first > p.database_last) bad_first = true;
    if (p.first < p.database_first - 0.9f) bad_first = true;
    if (p.last < p.database_first) bad_last = true;
    if (p.last > p.database_last + 0.9f) bad_last = true;
    if (bad_first) suite::ERROR(118, "READX", " ", p.first, 0);
    if (bad_last) suite::ERROR(119, "READX", " ", p.last, 0);
    if (bad_first || bad_last) {
        p.read_failed = true;
        return true;
    }

    int record = HEADER_RECORD + 2;
    for (;; ++record) {
        if (record > p.last_record || !read_section(record, "READX")) {
            suite::ERROR(118, "READX", " ", p.first, 0);
            p.read_failed = true;
            return true;
        }
        if (!(s.station + 1.0f < p.first)) break;
    }
    p.next_record = static_cast<int16_t>(record + 1);
    if (std::fabs(s.station - p.first) > 1.0f) {
        suite::ERROR(118, "READX", " ", p.first, 0);
        p.read_failed = true;
        return true;
    }
    MOVE();
    return false;
}

bool RDBEG() {
    if (READX()) return true;
    ASEMBL();
    return false;
}

bool NEXTX() {
    DBPOS& p = current_position;
    XSECT& s = current_section;
    if (std::fabs(s.station - p.last) <= 1.0f) return true;
    if (p.next_record > p.last_record || !read_section(p.next_record, "NEXTX")) {
        suite::ERROR(119, "NEXTX", " ", p.last, 0);
        p.read_failed = true;
        return true;
    }
    MOVE();
    ++p.next_record;
    return p.read_failed || s.station - 1.0f > p.last;
}

bool RDNXT() {
    if (NEXTX()) return true;
    ASEMBL();
    return false;
}

void MOVE() {
    XSECT& s = current_section;
    const DBPOS& p = current_position;
    const float raise = p.finish_shift + s.finish_shift;
    for (int i = 0; i < s.finish_count; ++i) s.finish_elevation[i] += raise;
    for (int i = 0; i < s.existing_count; ++i) s.existing_offset[i] -= p.existing_offset_shift;
}

void ASEMBL() {
    XSECT& s = current_section;
    if (!s.has_existing || !s.has_finish) return;
    s.left_ditch_start = 0;
    s.right_ditch_start = 0;
    s.left_hinge = 0;
    s.right_hinge = 0;
    s.left_ditch_added = false;
    s.right_ditch_added = false;
    // Nothing to complete without a finish line to start from.
    if (s.finish_count < 1) return;

    LFTDCH();
    RGHDCH();

    s.left_ditch_start = 1;
    const SlopeResult left = LSLP();
    s.left_ditch_start = static_cast<int16_t>(left.inserted + 1);
    s.left_hinge = left.failed ? int16_t{0} : static_cast<int16_t>(left.inserted + 1);
    s.right_ditch_start = static_cast<int16_t>(s.finish_count - s.right_ditch.count);

    s.right_hinge = s.finish_count;
    const SlopeResult right = RSLP();
    if (right.failed) s.right_hinge = 0;
}

void LFTDCH() {
    XSECT& s = current_section;
    const Ditch& d = s.left_ditch;
    if (d.count <= 0) return;
    if (s.finish_count + d.count > MAX_SECTION_POINTS) {
        suite::ERROR(116, "LFTDCH", " ", s.station, 0);
        return;
    }
    const float x0 = s.finish_offset[0];
    const float y0 = s.finish_elevation[0];
    const float px = x0 + d.offset[0];
    const float py = y0 + d.elevation[0];
    const Bracket b = existing_segment(px);
    if (b.outside) {
        suite::ERROR(142, "LFTDCH", " ", s.station, 0);
        return;
    }
    if (!(existing_at(b.index, px) > py)) return;
    // The ditch is stored from the outside in; inserting its last point first keeps that order.
    for (int i = d.count - 1; i >= 0; --i) insert_finish_front(x0 + d.offset[i], y0 + d.elevation[i]);
    s.left_ditch_added = true;
}

void RGHDCH() {
    XSECT& s = current_section;
    const Ditch& d = s.right_ditch;
    if (d.count <= 0) return;
    if (s.finish_count + d.count > MAX_SECTION_POINTS) {
        suite::ERROR(106, "RGHDCH", " ", s.station, 0);
        return;
    }
    const float x0 = s.finish_offset[s.finish_count - 1];
    const float y0 = s.finish_elevation[s.finish_count - 1];
    const float px = x0 + d.offset[d.count - 1];
    const float py = y0 + d.elevation[d.count - 1];
    const Bracket b = existing_segment(px);
    if (b.outside) {
        suite::ERROR(143, "RGHDCH", " ", s.station, 0);
        return;
    }
    if (!(existing_at(b.index, px) > py)) return;
    for (int i = 0; i < d.count; ++i) append_finish(x0 + d.offset[i], y0 + d.elevation[i]);
    s.right_ditch_added = true;
}

SlopeResult LSLP() { return side_slope(true, "LSLP", 120); }
SlopeResult RSLP() { return side_slope(false, "RSLP", 121); }

SlopeEnd LFTSLP(int segment, const SlopeTable& table, float tie_width) {
    return build_slope(segment, table, tie_width, -1, "LFTSLP", 120);
}

SlopeEnd RGHSLP(int segment, const SlopeTable& table, float tie_width) {
    return build_slope(segment, table, tie_width, +1, "RGHSLP", 121);
}

Bracket BRACKT(std::span<const float> offsets, float x, int count) {
    const int n = std::min<int>(count, static_cast<int>(offsets.size()));
    for (int i = 2; i <= n; ++i) {
        if (offsets[i - 2] <= x && x <= offsets[i - 1]) return {i, false};
    }
    return {0, true};
}

float GELV(float x1, float y1, float x2, float y2, float x) {
    if (std::fabs(x2 - x1) <= 0.01f) return std::min(y1, y2);
    return y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}

bool GETPNT(std::span<const float> offsets, std::span<const float> elevations, int count, float x,
            float& y) {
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
        const float b1 = y1 - m1 * x1;
        const float b2 = y3 - m2 * x3;
        c.x = (b2 - b1) / (m1 - m2);
        c.y = m1 * c.x + b1;
    }
    constexpr float widen = 0.05f;
    const bool on_ground = c.x >= std::min(x1, x2) - widen && c.x <= std::max(x1, x2) + widen;
    const bool on_slope = c.x >= std::min(x3, x4) - widen && c.x <= std::max(x3, x4) + widen;
    c.found = on_ground && on_slope;
    return c;
}

}  // namespace murvo
