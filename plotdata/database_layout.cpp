/*
 * Converts header and section records between structs and 1856-byte images, field by field at the
 * offsets of the layout header. Each encoder has a decoder that walks the same fields, and both go
 * through the small array helpers here, so a field added or moved on one side must change on the
 * other. Decoding takes counts exactly as stored; limit_counts is the separate step that brings
 * them within their tables, and it belongs between decoding and any loop over a count.
 */
#include "plotdata/database_layout.hpp"

#include "plotdata/byte_fields.hpp"

namespace plotdata {

namespace {

// Element i goes to at + 4 * i, so the third value of a table at 120 starts at byte 128. The
// array's size alone sets how many are written, whatever count the record holds. Running past the
// end of b throws, because put_f32 writes through at().
template <std::size_t N>
void put_reals(std::vector<uint8_t>& b, int at, const std::array<float, N>& values) {
    for (std::size_t i = 0; i < N; ++i) put_f32(b, at + 4 * static_cast<int>(i), values[i]);
}

// The mirror of put_reals with the same stride. Elements past the end of a short record become 0
// instead of throwing, since f32_at fills missing bytes with zeros.
template <std::size_t N>
void get_reals(std::span<const uint8_t> b, int at, std::array<float, N>& values) {
    for (std::size_t i = 0; i < N; ++i) values[i] = f32_at(b, at + 4 * static_cast<int>(i));
}

template <std::size_t N>
void put_bytes(std::vector<uint8_t>& b, int at, const std::array<uint8_t, N>& values) {
    for (std::size_t i = 0; i < N; ++i) b.at(static_cast<std::size_t>(at) + i) = values[i];
}

template <std::size_t N>
void get_bytes(std::span<const uint8_t> b, int at, std::array<uint8_t, N>& values) {
    for (std::size_t i = 0; i < N; ++i) values[i] = byte_at(b, at + static_cast<int>(i));
}

// A slope table: its four ratios, then its four widths; the rows are counted elsewhere.
void put_table(std::vector<uint8_t>& b, int at, const SlopeTable& t) {
    // The widths follow the four ratios directly: for the table at 1604 the ratios take 1604 to
    // 1619 and the widths 1620 to 1635, and the next table starts at 1636.
    put_reals(b, at, t.ratio);
    put_reals(b, at + 4 * MAX_SLOPE_ROWS, t.width);
}

void get_table(std::span<const uint8_t> b, int at, SlopeTable& t) {
    get_reals(b, at, t.ratio);
    get_reals(b, at + 4 * MAX_SLOPE_ROWS, t.width);
}

// A count limited to 0..maximum; true when it had to be.
bool limit(int16_t& count, int maximum) {
    // With a maximum of 5, a count of 7 becomes 5 and -1 becomes 0, while 0 and 5 themselves pass
    // unchanged.
    if (count >= 0 && count <= maximum) return false;
    count = static_cast<int16_t>(count < 0 ? 0 : maximum);
    return true;
}

}  // namespace

// Fields are placed one at a time because the layout is packed: reals start at offsets such as 242
// and 273, which a plain copy of the struct with its padding would not match. The buffer starts as
// zeros, so bytes 311 to 1855 are written as 0.
std::vector<uint8_t> encode_header(const DatabaseHeader& h) {
    namespace o = header_offset;
    std::vector<uint8_t> b(DATABASE_RECORD_LENGTH, 0);
    put_reals(b, o::table1, h.table1);
    put_reals(b, o::table2, h.table2);
    put_i16(b, o::unused_240, h.unused_240);
    put_f32(b, o::first_station, h.first_station);
    put_f32(b, o::last_station, h.last_station);
    put_f32(b, o::finish_shift, h.finish_shift);
    put_f32(b, o::existing_offset_shift, h.existing_offset_shift);
    put_bytes(b, o::unused_258, h.unused_258);
    put_i16(b, o::last_record, h.last_record);
    put_bytes(b, o::unused_264, h.unused_264);
    put_reals(b, o::unused_273, h.unused_273);
    put_i16(b, o::unused_289, h.unused_289);
    put_reals(b, o::unused_291, h.unused_291);
    return b;
}

// Must read the fields at the offsets encode_header uses. last_record is returned as stored,
// possibly negative or larger than the file, so the caller has to bound it.
DatabaseHeader decode_header(std::span<const uint8_t> b) {
    namespace o = header_offset;
    DatabaseHeader h;
    get_reals(b, o::table1, h.table1);
    get_reals(b, o::table2, h.table2);
    h.unused_240 = i16_at(b, o::unused_240);
    h.first_station = f32_at(b, o::first_station);
    h.last_station = f32_at(b, o::last_station);
    h.finish_shift = f32_at(b, o::finish_shift);
    h.existing_offset_shift = f32_at(b, o::existing_offset_shift);
    get_bytes(b, o::unused_258, h.unused_258);
    h.last_record = i16_at(b, o::last_record);
    get_bytes(b, o::unused_264, h.unused_264);
    get_reals(b, o::unused_273, h.unused_273);
    h.unused_289 = i16_at(b, o::unused_289);
    get_reals(b, o::unused_291, h.unused_291);
    return h;
}

// The fields fill the record without a gap, from the station at 0 to the second logical ending at
// 1855, so a field made wider here would overwrite its neighbour.
std::vector<uint8_t> encode_section(const SectionRecord& s) {
    namespace o = section_offset;
    std::vector<uint8_t> b(DATABASE_RECORD_LENGTH, 0);
    put_f32(b, o::station, s.station);
    put_reals(b, o::existing_offset, s.existing_offset);
    put_reals(b, o::existing_elevation, s.existing_elevation);
    put_reals(b, o::finish_offset, s.finish_offset);
    put_reals(b, o::finish_elevation, s.finish_elevation);
    put_table(b, o::left_fill, s.left_fill);
    put_table(b, o::left_cut, s.left_cut);
    put_table(b, o::right_fill, s.right_fill);
    put_table(b, o::right_cut, s.right_cut);
    put_reals(b, o::left_ditch_offset, s.left_ditch.offset);
    put_reals(b, o::left_ditch_elevation, s.left_ditch.elevation);
    put_reals(b, o::right_ditch_offset, s.right_ditch.offset);
    put_reals(b, o::right_ditch_elevation, s.right_ditch.elevation);
    put_f32(b, o::left_fill_tie, s.left_fill_tie);
    put_f32(b, o::left_cut_tie, s.left_cut_tie);
    put_f32(b, o::right_fill_tie, s.right_fill_tie);
    put_f32(b, o::right_cut_tie, s.right_cut_tie);
    put_f32(b, o::finish_shift, s.finish_shift);
    put_i16(b, o::existing_count, s.existing_count);
    put_i16(b, o::finish_count, s.finish_count);
    // Row counts do not sit with their tables but among the other counts from 1832 on, which is
    // why put_table leaves them out.
    put_i16(b, o::left_fill_rows, s.left_fill.rows);
    put_i16(b, o::left_cut_rows, s.left_cut.rows);
    put_i16(b, o::right_fill_rows, s.right_fill.rows);
    put_i16(b, o::right_cut_rows, s.right_cut.rows);
    put_i16(b, o::left_ditch_count, s.left_ditch.count);
    put_i16(b, o::right_ditch_count, s.right_ditch.count);
    put_flag(b, o::has_existing, s.has_existing);
    put_flag(b, o::has_finish, s.has_finish);
    return b;
}

// The counts may lie outside their tables after this, so run limit_counts before using them as
// loop bounds or indices.
SectionRecord decode_section(std::span<const uint8_t> b) {
    namespace o = section_offset;
    SectionRecord s;
    s.station = f32_at(b, o::station);
    get_reals(b, o::existing_offset, s.existing_offset);
    get_reals(b, o::existing_elevation, s.existing_elevation);
    get_reals(b, o::finish_offset, s.finish_offset);
    get_reals(b, o::finish_elevation, s.finish_elevation);
    get_table(b, o::left_fill, s.left_fill);
    get_table(b, o::left_cut, s.left_cut);
    get_table(b, o::right_fill, s.right_fill);
    get_table(b, o::right_cut, s.right_cut);
    get_reals(b, o::left_ditch_offset, s.left_ditch.offset);
    get_reals(b, o::left_ditch_elevation, s.left_ditch.elevation);
    get_reals(b, o::right_ditch_offset, s.right_ditch.offset);
    get_reals(b, o::right_ditch_elevation, s.right_ditch.elevation);
    s.left_fill_tie = f32_at(b, o::left_fill_tie);
    s.left_cut_tie = f32_at(b, o::left_cut_tie);
    s.right_fill_tie = f32_at(b, o::right_fill_tie);
    s.right_cut_tie = f32_at(b, o::right_cut_tie);
    s.finish_shift = f32_at(b, o::finish_shift);
    s.existing_count = i16_at(b, o::existing_count);
    s.finish_count = i16_at(b, o::finish_count);
    s.left_fill.rows = i16_at(b, o::left_fill_rows);
    s.left_cut.rows = i16_at(b, o::left_cut_rows);
    s.right_fill.rows = i16_at(b, o::right_fill_rows);
    s.right_cut.rows = i16_at(b, o::right_cut_rows);
    s.left_ditch.count = i16_at(b, o::left_ditch_count);
    s.right_ditch.count = i16_at(b, o::right_ditch_count);
    // Only the first byte of a logical decides, so a stored 1 0 0 0 reads as true and would be
    // encoded again as 255 0 0 0.
    s.has_existing = flag_at(b, o::has_existing);
    s.has_finish = flag_at(b, o::has_finish);
    return s;
}

// Changes the section in place and reports by kind, not by field: a left ditch count of 9 becomes
// 5 and sets ditches, whichever side it came from.
LimitedCounts limit_counts(SectionRecord& s) {
    LimitedCounts l;
    // Every count is limited, so none of the calls may be skipped.
    const bool existing = limit(s.existing_count, MAX_SECTION_POINTS);
    const bool finish = limit(s.finish_count, MAX_SECTION_POINTS);
    const bool left = limit(s.left_ditch.count, MAX_DITCH_POINTS);
    const bool right = limit(s.right_ditch.count, MAX_DITCH_POINTS);
    l.points = existing || finish;
    l.ditches = left || right;
    for (SlopeTable* t : {&s.left_fill, &s.left_cut, &s.right_fill, &s.right_cut}) {
        // limit stands on the left of || on purpose: with l.rows first, one bad table would
        // short-circuit the call and leave the later tables unlimited.
        l.rows = limit(t->rows, MAX_SLOPE_ROWS) || l.rows;
    }
    return l;
}

}  // namespace plotdata
