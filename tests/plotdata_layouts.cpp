// The shared layouts: the FORMAT file's groups and fields at their byte offsets, the
// database's header and section fields at theirs. Offsets are the documented ones, written out
// here by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <set>
#include <string>

#include "plotdata/database_layout.hpp"
#include "plotdata/standards_layout.hpp"

using namespace plotdata;

namespace {

// Reads four bytes as a float, so the caller's offset must leave four bytes in the record. Copying
// avoids an unaligned read: the header's fields begin at offsets such as 242, not a multiple of
// four.
float f32_at(const std::vector<uint8_t>& b, int at) {
    float v;
    std::memcpy(&v, &b.at(static_cast<std::size_t>(at)), 4);  // the test machine is little-endian
    return v;
}

// The low byte comes first, so 45 is stored as 2D 00. The cast restores the sign: FF FF is put
// together as 65535 and becomes -1.
int16_t i16_at(const std::vector<uint8_t>& b, int at) {
    return static_cast<int16_t>(b.at(static_cast<std::size_t>(at)) | (b.at(static_cast<std::size_t>(at) + 1) << 8));
}

// Throws on an unknown name, so a misspelt or renamed field fails the test instead of giving some
// other field's offset.
const StandardsField& field(std::string_view group, std::string_view name) {
    for (const StandardsField& f : standards_fields()) {
        if (f.group == group && f.name == name) return f;
    }
    throw std::runtime_error("no field " + std::string(group) + "." + std::string(name));
}

}  // namespace

TEST(StandardsLayout, GroupsFollowEachOtherInFileOrder) {
    const std::pair<const char*, int> sizes[] = {
        {"SHEET", 78},  {"LFTVSC", 42}, {"RGTVSC", 42}, {"BOTSCL", 42}, {"TOPSCL", 42},
        {"STALBL", 36}, {"CLNSTD", 48}, {"EXGSTD", 24}, {"SLPSTD", 16}, {"DCHSTD", 66},
        {"FBPSTD", 52}, {"FGSTD", 24},  {"SECSCL", 42}, {"LSTYLE", 110},
    };
    // Running sum of the sizes so far, which is where the next group has to begin: SHEET takes 0
    // to 77, so LFTVSC starts at 78.
    int offset = 0;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        EXPECT_EQ(standards_groups[i].name, sizes[i].first);
        EXPECT_EQ(standards_groups[i].offset, offset) << sizes[i].first;
        EXPECT_EQ(standards_groups[i].size, sizes[i].second) << sizes[i].first;
        offset += sizes[i].second;
    }
    // The fourteen sizes add up to 664, so no bytes are left over after LSTYLE.
    EXPECT_EQ(offset, STANDARDS_RECORD_BYTES);
}

// No two fields share a byte, and every field lies inside its group.
TEST(StandardsLayout, FieldsDoNotOverlapAndStayInTheirGroups) {
    // Every byte claimed by a field so far, counted from the start of the record.
    std::set<int> used;
    for (const StandardsField& f : standards_fields()) {
        const int begin = group_offset(f.group);
        // The lambda is called on the spot to look up the group's size. A group missing from the
        // table gives 0, so end equals begin and the field fails the upper bound below.
        const int end = begin + [&] {
            for (const StandardsGroup& g : standards_groups)
                if (g.name == f.group) return g.size;
            return 0;
        }();
        std::vector<std::pair<int, int>> spans;
        // Reals and logicals take four bytes, integers two. A pattern has two separate spans, its
        // two-byte count and its ten two-byte elements, because all the counts stand together
        // ahead of the elements.
        switch (f.type) {
            case FieldType::real:
            case FieldType::logical: spans = {{f.offset, 4}}; break;
            case FieldType::int16: spans = {{f.offset, 2}}; break;
            case FieldType::pattern: spans = {{f.offset, 2}, {f.element_offset, 20}}; break;
        }
        for (auto [at, n] : spans) {
            EXPECT_GE(at, begin) << f.group << "." << f.name;
            EXPECT_LE(at + n, end) << f.group << "." << f.name;
            // insert reports false when the byte is already in the set, which is how an overlap
            // shows itself.
            for (int b = at; b < at + n; ++b) EXPECT_TRUE(used.insert(b).second) << f.group << "." << f.name;
        }
    }
    // 664 bytes less the unused ones: 14 and 8 in SHEET, 6 in DCHSTD.
    EXPECT_EQ(used.size(), 664u - 14 - 8 - 6);
}

// A field of each kind and group lands where the layout documents it.
TEST(StandardsLayout, EncoderPutsFieldsAtTheirOffsets) {
    Standards s;
    s.SHEET.frame_top = 22.5f;
    s.SHEET.frame_pen = 3;
    s.SHEET.automatic_centreline = true;
    s.RGTVSC.tick_pen = 4;
    s.BOTSCL.tick_pen = 2;
    s.BOTSCL.tick_start_y = 0.3f;
    s.STALBL.word_y = -0.9f;
    s.CLNSTD.elevation_x = 0.1f;
    s.EXGSTD.marker_symbol = 5;
    s.SLPSTD.distance = 0.15f;
    s.DCHSTD.symbol_y = 0.7f;
    s.DCHSTD.symbol = true;
    s.FBPSTD.elevation_pen = 4;
    s.FGSTD.line_style = 3;
    s.SECSCL.on = true;
    s.LSTYLE.count[4] = 3;
    // The last element of the last pattern, so its offset tests the far end of the record.
    s.LSTYLE.element[4][9] = 75;
    const std::vector<uint8_t> r = encode_standards(s);
    ASSERT_EQ(r.size(), 664u);
    EXPECT_EQ(f32_at(r, 20), 22.5f);
    EXPECT_EQ(i16_at(r, 38), 3);
    // A true logical is checked by its first byte, which is FF.
    EXPECT_EQ(r[74], 0xFF);
    // Offsets are written as the group's start plus the place within it. RGTVSC follows SHEET and
    // LFTVSC, so it starts at 78 + 42 = 120.
    EXPECT_EQ(i16_at(r, 120 + 22), 4);
    EXPECT_EQ(i16_at(r, 162 + 14), 2);
    EXPECT_EQ(f32_at(r, 162 + 16), 0.3f);
    EXPECT_EQ(f32_at(r, 246 + 32), -0.9f);
    EXPECT_EQ(f32_at(r, 282 + 44), 0.1f);
    EXPECT_EQ(i16_at(r, 330 + 14), 5);
    EXPECT_EQ(f32_at(r, 354 + 12), 0.15f);
    EXPECT_EQ(f32_at(r, 370 + 58), 0.7f);
    EXPECT_EQ(r[370 + 62], 0xFF);
    EXPECT_EQ(i16_at(r, 436 + 50), 4);
    EXPECT_EQ(i16_at(r, 488 + 6), 3);
    EXPECT_EQ(r[512 + 38], 0xFF);
    EXPECT_EQ(i16_at(r, 554 + 8), 3);
    // Five counts take 10 bytes and each earlier pattern 20, so this is 554 + 10 + 80 + 18 = 662,
    // the last two bytes of the record.
    EXPECT_EQ(i16_at(r, 554 + 10 + 4 * 20 + 18), 75);
    EXPECT_EQ(field("DCHSTD", "symbol").offset, 432);
    // The elements of the second pattern lie past the 10 bytes of counts and the 20 of the first
    // pattern.
    EXPECT_EQ(field("LSTYLE", "pattern2").element_offset, 554 + 30);

    Standards back;
    decode_standards(r, back);
    // Comparing the encoded bytes covers every stored field at once, including those left at their
    // defaults.
    EXPECT_EQ(encode_standards(back), r);
}

TEST(StandardsLayout, MurvoUsesOnlyFiniteValuesAndSheetsItCanAddress) {
    Standards s;
    EXPECT_TRUE(usable_standards(s));
    // The one value here that may be NaN without making the standards unusable.
    s.SHEET.horizontal_scale = std::nanf("");  // replaced by the dialogue
    EXPECT_TRUE(usable_standards(s));
    s.SHEET.frame_right = 1000.5f;
    EXPECT_FALSE(usable_standards(s));
    // Put back within range so that the infinity set next is the only reason left for a refusal.
    s.SHEET.frame_right = 30;
    s.SLPSTD.height = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(usable_standards(s));
}

TEST(DatabaseLayout, SectionFieldsLandAtTheirOffsets) {
    SectionRecord s;
    s.station = 1234.5f;
    s.existing_offset[0] = -40;
    // The last place of a table of 100. It is stored at 404 + 396 = 800, directly before the
    // finish offsets at 804.
    s.existing_elevation[99] = 7;
    s.finish_offset[1] = 3;
    s.finish_elevation[0] = 101;
    s.left_fill.ratio[0] = -0.5f;
    s.left_cut.width[3] = 9;
    s.right_fill.ratio[1] = -0.25f;
    s.right_cut.width[0] = 40;
    s.left_ditch.offset[0] = -2.5f;
    s.left_ditch.elevation[4] = -1;
    s.right_ditch.offset[1] = 2.5f;
    s.right_ditch.elevation[0] = -1.5f;
    s.left_fill_tie = 1;
    s.left_cut_tie = 2;
    s.right_fill_tie = 3;
    s.right_cut_tie = 4;
    s.finish_shift = 0.25f;
    s.existing_count = 17;
    s.finish_count = 9;
    s.left_fill.rows = 1;
    s.left_cut.rows = 4;
    s.right_fill.rows = 2;
    s.right_cut.rows = 3;
    s.left_ditch.count = 5;
    s.right_ditch.count = 2;
    s.has_existing = false;
    s.has_finish = true;
    const std::vector<uint8_t> r = encode_section(s);
    // Has to hold before the reads below, which go up to byte 1852.
    ASSERT_EQ(r.size(), 1856u);
    EXPECT_EQ(f32_at(r, 0), 1234.5f);
    EXPECT_EQ(f32_at(r, 4), -40.0f);
    EXPECT_EQ(f32_at(r, 404 + 99 * 4), 7.0f);
    EXPECT_EQ(f32_at(r, 804 + 4), 3.0f);
    EXPECT_EQ(f32_at(r, 1204), 101.0f);
    EXPECT_EQ(f32_at(r, 1604), -0.5f);
    // A slope table holds its four ratios first and then its four widths, so width[3] lies 16 + 12
    // bytes into it.
    EXPECT_EQ(f32_at(r, 1636 + 16 + 12), 9.0f);
    EXPECT_EQ(f32_at(r, 1668 + 4), -0.25f);
    EXPECT_EQ(f32_at(r, 1700 + 16), 40.0f);
    EXPECT_EQ(f32_at(r, 1732), -2.5f);
    // Ditches keep five offsets and then five elevations, each 20 bytes long. The left ditch's
    // offsets start at 1732 and its elevations at 1752.
    EXPECT_EQ(f32_at(r, 1752 + 16), -1.0f);
    EXPECT_EQ(f32_at(r, 1772 + 4), 2.5f);
    EXPECT_EQ(f32_at(r, 1792), -1.5f);
    EXPECT_EQ(f32_at(r, 1812), 1.0f);
    EXPECT_EQ(f32_at(r, 1816), 2.0f);
    EXPECT_EQ(f32_at(r, 1820), 3.0f);
    EXPECT_EQ(f32_at(r, 1824), 4.0f);
    EXPECT_EQ(f32_at(r, 1828), 0.25f);
    // In stored order: existing and finish points, rows of left fill, left cut, right fill and
    // right cut, then left and right ditch points. All eight differ except the two 2s, so most
    // swaps would show.
    const int counts[] = {17, 9, 1, 4, 2, 3, 5, 2};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(i16_at(r, 1832 + 2 * i), counts[i]) << i;
    // The two logicals close the record, four bytes each: false begins with 00 and true with FF.
    EXPECT_EQ(r[1848], 0);
    EXPECT_EQ(r[1852], 0xFF);

    const SectionRecord back = decode_section(r);
    EXPECT_EQ(encode_section(back), r);
}

TEST(DatabaseLayout, HeaderFieldsLandAtTheirOffsets) {
    DatabaseHeader h;
    h.first_station = 100;
    h.last_station = 1520;
    h.finish_shift = 0.5f;
    h.existing_offset_shift = -2;
    h.last_record = 45;
    h.unused_289 = 7;  // kept as read
    const std::vector<uint8_t> r = encode_header(h);
    // The header fills a record of the same length as a section.
    ASSERT_EQ(r.size(), 1856u);
    EXPECT_EQ(f32_at(r, 242), 100.0f);
    EXPECT_EQ(f32_at(r, 246), 1520.0f);
    EXPECT_EQ(f32_at(r, 250), 0.5f);
    EXPECT_EQ(f32_at(r, 254), -2.0f);
    EXPECT_EQ(i16_at(r, 262), 45);
    EXPECT_EQ(i16_at(r, 289), 7);
    // Decoding and encoding again has to give back every byte, the unused word at 289 included.
    EXPECT_EQ(encode_header(decode_header(r)), r);
}

TEST(DatabaseLayout, CountsBeyondTheirTablesAreLimited) {
    // The three counts put into a record, then whether points, ditches and rows should each be
    // reported as limited.
    struct Case { int16_t points, ditch, rows; bool p, d, r; };
    // The first case sits exactly on the limits of 100, 5 and 4 and must pass unreported. The
    // others each break one limit, above or below, so only that one flag may be set.
    const Case cases[] = {
        {100, 5, 4, false, false, false},
        {101, 5, 4, true, false, false},
        {-1, 0, 0, true, false, false},
        {0, 6, 0, false, true, false},
        {0, 0, -3, false, false, true},
    };
    for (const Case& c : cases) {
        // A new record for each case, so that a count corrected in one cannot carry over into the
        // next.
        SectionRecord s;
        s.existing_count = c.points;
        s.right_ditch.count = c.ditch;
        s.right_cut.rows = c.rows;
        // Corrects the counts in the record itself and returns which kinds it had to change, so s
        // is examined again below.
        const LimitedCounts l = limit_counts(s);
        EXPECT_EQ(l.points, c.p) << c.points;
        EXPECT_EQ(l.ditches, c.d) << c.ditch;
        EXPECT_EQ(l.rows, c.r) << c.rows;
        EXPECT_GE(s.existing_count, 0);
        EXPECT_LE(s.existing_count, 100);
        EXPECT_LE(s.right_ditch.count, 5);
        EXPECT_GE(s.right_cut.rows, 0);
    }
}
