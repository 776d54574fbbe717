/*
 * Converts the drawing standards between the structs in memory and the bytes of the two file
 * records, and tests their values. A single table, built on first use, gives each field its byte
 * offset, type, range and an accessor returning a pointer into a Standards object. Encoding,
 * decoding and range tests walk that table or take a row from it, so a field's place and limits
 * are stated once. Decoding stores values as they come; a caller that needs them checked calls
 * usable_standards afterwards, or in_range field by field. The small version record is handled
 * apart, with fixed offsets.
 */
#include "plotdata/standards_layout.hpp"

#include <cmath>

#include "plotdata/byte_fields.hpp"

namespace plotdata {

namespace {

// One field: group, member, byte offset inside the group, type and range.
#define FIELD(G, member, at, type, range)                                                      \
    StandardsField {                                                                           \
        #G, #member, group_offset(#G) + (at), 0, FieldType::type, FieldRange::range,              \
            [](Standards& s) -> FieldRef { return &s.G.member; }                               \
    }

// Offsets follow the file's packed sizes, not the struct's layout: a logical takes 4 bytes, an
// int16 2 and a real 4. The last field starts at 38 and ends at 42, the size of the group. With
// RGTVSC at 120, its tick_pen lands at byte 120 + 22 = 142.
#define VERTICAL_STRIP(G)                                                                      \
    FIELD(G, line, 0, logical, logical), FIELD(G, line_pen, 4, int16, int16),                  \
        FIELD(G, line_x, 6, real, finite), FIELD(G, ticks, 10, logical, logical),              \
        FIELD(G, tick_start_x, 14, real, finite), FIELD(G, tick_end_x, 18, real, finite),      \
        FIELD(G, tick_pen, 22, int16, int16), FIELD(G, numbers, 24, logical, logical),         \
        FIELD(G, number_pen, 28, int16, int16), FIELD(G, number_height, 30, real, finite),     \
        FIELD(G, number_x, 34, real, finite), FIELD(G, on, 38, logical, logical)

// The tick pen comes before the tick positions here.
#define HORIZONTAL_STRIP(G)                                                                    \
    FIELD(G, line, 0, logical, logical), FIELD(G, line_pen, 4, int16, int16),                  \
        FIELD(G, line_y, 6, real, finite), FIELD(G, ticks, 10, logical, logical),              \
        FIELD(G, tick_pen, 14, int16, int16), FIELD(G, tick_start_y, 16, real, finite),        \
        FIELD(G, tick_end_y, 20, real, finite), FIELD(G, numbers, 24, logical, logical),       \
        FIELD(G, number_pen, 28, int16, int16), FIELD(G, number_height, 30, real, finite),     \
        FIELD(G, number_y, 34, real, finite), FIELD(G, on, 38, logical, logical)

// Shared by EXGSTD and FGSTD, which differ only in their group offset. The marker angle at 20 ends
// the group at 24 bytes, so a field added here would run into the next group.
#define GROUND(G)                                                                              \
    FIELD(G, plot, 0, logical, logical), FIELD(G, line_pen, 4, int16, int16),                  \
        FIELD(G, line_style, 6, int16, line_style), FIELD(G, marks, 8, logical, logical),      \
        FIELD(G, marker_pen, 12, int16, int16), FIELD(G, marker_symbol, 14, int16, int16),     \
        FIELD(G, marker_height, 16, real, finite), FIELD(G, marker_angle, 20, real, finite)

// Builds the table row of dash pattern k, which must be 0 to 4 because it indexes both arrays
// below unchecked. Unlike the other rows it needs two offsets, since a pattern's count and its
// elements are stored apart.
StandardsField pattern(int k) {
    static constexpr std::string_view names[] = {"pattern1", "pattern2", "pattern3", "pattern4",
                                                 "pattern5"};
    // The accessor in a row is a plain function pointer, and only a lambda without captures
    // converts to one. None of these can therefore capture k, and each pattern has its own lambda
    // with the index written out.
    static FieldRef (*const refs[])(Standards&) = {
        [](Standards& s) -> FieldRef { return PatternRef{&s.LSTYLE.count[0], &s.LSTYLE.element[0]}; },
        [](Standards& s) -> FieldRef { return PatternRef{&s.LSTYLE.count[1], &s.LSTYLE.element[1]}; },
        [](Standards& s) -> FieldRef { return PatternRef{&s.LSTYLE.count[2], &s.LSTYLE.element[2]}; },
        [](Standards& s) -> FieldRef { return PatternRef{&s.LSTYLE.count[3], &s.LSTYLE.element[3]}; },
        [](Standards& s) -> FieldRef { return PatternRef{&s.LSTYLE.count[4], &s.LSTYLE.element[4]}; },
    };
    // LSTYLE starts at 554, so k = 2 has its count at 554 + 4 = 558 and its elements at 554 + 10 +
    // 40 = 604. For k = 4 the elements start at 644 and end at 664, exactly the end of the record.
    const int base = group_offset("LSTYLE");
    // Five counts first, then the five patterns of ten elements.
    return {"LSTYLE", names[k], base + 2 * k, base + 10 + 2 * PATTERN_ELEMENTS * k,
            FieldType::pattern, FieldRange::pattern, refs[k]};
}

// Lists the rows group by group in file order. The group name in a row is also the key for its
// offset, so it has to match an entry of standards_groups: group_offset gives -1 for an unknown
// name, which would shift the fields silently.
std::vector<StandardsField> make_fields() {
    // Offsets are written out because the file has gaps and unaligned reals that the structs do
    // not reproduce. The last field of a group should end where the next group begins: DCHSTD at
    // 370 has symbol at 62, which ends at 370 + 62 + 4 = 436, the start of FBPSTD.
    std::vector<StandardsField> f = {
        FIELD(SHEET, width, 0, real, sheet_dimension),
        FIELD(SHEET, height, 4, real, sheet_dimension),
        FIELD(SHEET, frame_left, 8, real, sheet_dimension),
        FIELD(SHEET, frame_bottom, 12, real, sheet_dimension),
        FIELD(SHEET, frame_right, 16, real, sheet_dimension),
        FIELD(SHEET, frame_top, 20, real, sheet_dimension),
        FIELD(SHEET, rotate, 24, logical, logical),
        FIELD(SHEET, border, 28, logical, logical),
        FIELD(SHEET, border_pen, 32, int16, int16),
        FIELD(SHEET, frame, 34, logical, logical),
        FIELD(SHEET, frame_pen, 38, int16, int16),
        // 40: 14 bytes not used
        FIELD(SHEET, centreline, 54, real, replaced),
        FIELD(SHEET, horizontal_scale, 58, real, replaced),
        FIELD(SHEET, vertical_scale, 62, real, replaced),
        // 66: 8 bytes not used
        FIELD(SHEET, automatic_centreline, 74, logical, logical),

        VERTICAL_STRIP(LFTVSC),
        VERTICAL_STRIP(RGTVSC),
        HORIZONTAL_STRIP(BOTSCL),
        HORIZONTAL_STRIP(TOPSCL),

        FIELD(STALBL, station, 0, logical, logical),
        FIELD(STALBL, station_pen, 4, int16, int16),
        FIELD(STALBL, station_height, 6, real, finite),
        FIELD(STALBL, station_x, 10, real, finite),
        FIELD(STALBL, station_y, 14, real, finite),
        FIELD(STALBL, word, 18, logical, logical),
        FIELD(STALBL, word_pen, 22, int16, int16),
        FIELD(STALBL, word_height, 24, real, finite),
        FIELD(STALBL, word_x, 28, real, finite),
        FIELD(STALBL, word_y, 32, real, finite),

        FIELD(CLNSTD, line, 0, logical, logical),
        FIELD(CLNSTD, line_y1, 4, real, finite),
        FIELD(CLNSTD, line_y2, 8, real, finite),
        FIELD(CLNSTD, line_pen, 12, int16, int16),
        FIELD(CLNSTD, line_style, 14, int16, line_style),
        FIELD(CLNSTD, symbol, 16, logical, logical),
        FIELD(CLNSTD, symbol_pen, 20, int16, int16),
        FIELD(CLNSTD, symbol_height, 22, real, finite),
        FIELD(CLNSTD, symbol_y, 26, real, finite),
        FIELD(CLNSTD, elevation, 30, logical, logical),
        FIELD(CLNSTD, elevation_pen, 34, int16, int16),
        FIELD(CLNSTD, elevation_height, 36, real, finite),
        FIELD(CLNSTD, elevation_y, 40, real, finite),
        FIELD(CLNSTD, elevation_x, 44, real, finite),

        GROUND(EXGSTD),

        FIELD(SLPSTD, write, 0, logical, logical),
        FIELD(SLPSTD, decimals, 4, int16, int16),
        FIELD(SLPSTD, pen, 6, int16, int16),
        FIELD(SLPSTD, height, 8, real, finite),
        FIELD(SLPSTD, distance, 12, real, finite),

        FIELD(DCHSTD, line, 0, logical, logical),
        FIELD(DCHSTD, line_y1, 4, real, finite),
        FIELD(DCHSTD, line_y2, 8, real, finite),
        FIELD(DCHSTD, line_pen, 12, int16, int16),
        FIELD(DCHSTD, line_style, 14, int16, line_style),
        FIELD(DCHSTD, elevation, 16, logical, logical),
        FIELD(DCHSTD, elevation_height, 20, real, finite),
        FIELD(DCHSTD, elevation_pen, 24, int16, int16),
        FIELD(DCHSTD, elevation_y, 26, real, finite),
        FIELD(DCHSTD, elevation_x, 30, real, finite),
        FIELD(DCHSTD, offset, 34, logical, logical),
        FIELD(DCHSTD, offset_height, 38, real, finite),
        FIELD(DCHSTD, offset_pen, 42, int16, int16),
        FIELD(DCHSTD, offset_y, 44, real, finite),
        FIELD(DCHSTD, offset_x, 48, real, finite),
        // 52: 6 bytes not used
        FIELD(DCHSTD, symbol_y, 58, real, finite),
        FIELD(DCHSTD, symbol, 62, logical, logical),

        FIELD(FBPSTD, line, 0, logical, logical),
        FIELD(FBPSTD, line_y1, 4, real, finite),
        FIELD(FBPSTD, line_pen, 8, int16, int16),
        FIELD(FBPSTD, line_style, 10, int16, line_style),
        FIELD(FBPSTD, line_y2, 12, real, finite),
        FIELD(FBPSTD, offset, 16, logical, logical),
        FIELD(FBPSTD, offset_y, 20, real, finite),
        FIELD(FBPSTD, offset_x, 24, real, finite),
        FIELD(FBPSTD, offset_height, 28, real, finite),
        FIELD(FBPSTD, offset_pen, 32, int16, int16),
        FIELD(FBPSTD, elevation, 34, logical, logical),
        FIELD(FBPSTD, elevation_y, 38, real, finite),
        FIELD(FBPSTD, elevation_x, 42, real, finite),
        FIELD(FBPSTD, elevation_height, 46, real, finite),
        FIELD(FBPSTD, elevation_pen, 50, int16, int16),

        GROUND(FGSTD),
        HORIZONTAL_STRIP(SECSCL),
    };
    // LSTYLE is the last group in the record, so appending its patterns here keeps the table in
    // file order.
    for (int k = 0; k < 5; ++k) f.push_back(pattern(k));
    return f;
}

#undef GROUND
#undef HORIZONTAL_STRIP
#undef VERTICAL_STRIP
#undef FIELD

}  // namespace

// The table is built by the first call and shared by all later ones. The reference stays valid
// until the program ends, and the vector is const, so callers may keep pointers to its rows.
const std::vector<StandardsField>& standards_fields() {
    static const std::vector<StandardsField> fields = make_fields();
    return fields;
}

// Writes each field at its table offset. The type of a row selects both the writer and the variant
// alternative, so it must agree with the member its accessor points to; std::get throws on a
// mismatch.
std::vector<uint8_t> encode_standards(const Standards& standards) {
    // The accessors take a non-const Standards, so the values are read from a copy and the
    // caller's object can stay const.
    Standards s = standards;
    // Starting from zeros gives the unused gaps, such as bytes 40 to 53 of SHEET, a defined
    // content.
    std::vector<uint8_t> record(STANDARDS_RECORD_BYTES, 0);
    for (const StandardsField& f : standards_fields()) {
        const FieldRef ref = f.at(s);
        switch (f.type) {
            case FieldType::real: put_f32(record, f.offset, *std::get<float*>(ref)); break;
            case FieldType::int16: put_i16(record, f.offset, *std::get<int16_t*>(ref)); break;
            case FieldType::logical: put_flag(record, f.offset, *std::get<bool*>(ref)); break;
            case FieldType::pattern: {
                const PatternRef p = std::get<PatternRef>(ref);
                put_i16(record, f.offset, *p.count);
                // All ten elements are written whatever the count says, so values beyond the count
                // survive a write and a read.
                for (int i = 0; i < PATTERN_ELEMENTS; ++i) {
                    put_i16(record, f.element_offset + 2 * i, (*p.elements)[static_cast<std::size_t>(i)]);
                }
                break;
            }
        }
    }
    return record;
}

// Overwrites the fields named in the table and leaves everything else in s alone, which is how the
// dash state survives. Values are not checked here, so a pattern count or line style may be out of
// range afterwards.
void decode_standards(std::span<const uint8_t> record, Standards& s) {
    for (const StandardsField& f : standards_fields()) {
        const FieldRef ref = f.at(s);
        switch (f.type) {
            case FieldType::real: *std::get<float*>(ref) = f32_at(record, f.offset); break;
            case FieldType::int16: *std::get<int16_t*>(ref) = i16_at(record, f.offset); break;
            case FieldType::logical: *std::get<bool*>(ref) = flag_at(record, f.offset); break;
            case FieldType::pattern: {
                const PatternRef p = std::get<PatternRef>(ref);
                *p.count = i16_at(record, f.offset);
                for (int i = 0; i < PATTERN_ELEMENTS; ++i) {
                    (*p.elements)[static_cast<std::size_t>(i)] = i16_at(record, f.element_offset + 2 * i);
                }
                break;
            }
        }
    }
}

// Reads the value through the accessor and changes nothing; the reference is non-const only
// because the accessor asks for one. The row's range must suit its type, as the range alone
// decides which alternative is taken from the variant.
bool in_range(const StandardsField& field, Standards& s) {
    const FieldRef ref = field.at(s);
    switch (field.range) {
        case FieldRange::finite: return std::isfinite(*std::get<float*>(ref));
        // Also turns away NaN and infinities without a separate test, since a comparison with NaN
        // is false and infinity exceeds the limit. Exactly 1000 or -1000 is accepted.
        case FieldRange::sheet_dimension: return std::fabs(*std::get<float*>(ref)) <= largest_sheet_dimension;
        case FieldRange::replaced:
        case FieldRange::int16:
        case FieldRange::logical: return true;
        case FieldRange::line_style: {
            const int16_t v = *std::get<int16_t*>(ref);
            return v >= 0 && v <= 5;
        }
        case FieldRange::pattern: {
            const PatternRef p = std::get<PatternRef>(ref);
            // A count of zero means no pattern, and the elements are then not looked at.
            if (*p.count == 0) return true;
            // This test must come before the loop, because it keeps the index inside the
            // ten-element array.
            if (*p.count < 2 || *p.count > PATTERN_ELEMENTS) return false;
            // Only the elements in use count: with a count of 2, the elements 100, 50, 0 pass,
            // while with a count of 3 the zero fails.
            for (int i = 0; i < *p.count; ++i) {
                if ((*p.elements)[static_cast<std::size_t>(i)] < 1) return false;
            }
            return true;
        }
    }
    // Reached only when the range holds a value outside the enumeration, which is then treated as
    // out of range.
    return false;
}

// Looks only at the finite and sheet_dimension fields and stops at the first bad one. A line style
// of 9 or a pattern count of 1 does not make the result false; in_range reports those.
bool usable_standards(const Standards& standards) {
    Standards s = standards;
    for (const StandardsField& f : standards_fields()) {
        if ((f.range == FieldRange::finite || f.range == FieldRange::sheet_dimension) && !in_range(f, s)) return false;
    }
    return true;
}

std::vector<uint8_t> encode_version_record(const VersionRecord& v) {
    std::vector<uint8_t> record(VERSION_RECORD_BYTES, 0);
    put_i16(record, 0, v.unused);
    put_i16(record, 2, v.version);
    return record;
}

// The braces fill the members in declaration order, so the two reads must stay in this order. The
// version is returned as found, without comparing it to FORMAT_VERSION.
VersionRecord decode_version_record(std::span<const uint8_t> record) {
    return {i16_at(record, 0), i16_at(record, 2)};
}

}  // namespace plotdata
