// The drawing-standards (FORMAT) file: field offsets, logical values, version and length
// checks, and the file-name dialogue.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <functional>
#include <string>
#include <vector>

#include "murvo/standards_file.hpp"
#include "suite/files.hpp"
#include "suite/program.hpp"
#include "support/murvo_standards_writer.hpp"
#include "support/murvo_test_fixture.hpp"
#include "support/test_support.hpp"

using namespace murvo;
using plotdata::group_offset;

namespace {

// Every open, read and close in these tests goes through this one unit, so a file has to be
// released before the next one is opened on it.
constexpr int FORMAT_UNIT = 1;

// Each test writes a standards file, has it read through read() or GETSTD, and then checks three
// results: the return value, the shared record behind standards(), and the text collected in
// screen.
class StandardsTest : public murvo_fixtures::MurvoTest {
protected:
    StandardsTest() : MurvoTest(murvo_fixtures::STANDARDS, murvo_fixtures::Catalogue::open) {}

    // Both BFOPEN and REDSTD return true on failure, so a true result here means the file was
    // refused. The file must open, otherwise the test itself fails. The unit is closed before
    // returning, whatever REDSTD answered, because several tests call this in a loop.
    bool read(const std::string& name) {
        EXPECT_FALSE(suite::BFOPEN(FORMAT_UNIT, name, 0, false));
        const bool failed = REDSTD(FORMAT_UNIT);
        suite::FLCLOS(FORMAT_UNIT, name, false);
        return failed;
    }
};

// The copy goes byte by byte because many fields are not aligned: SHEET.centreline starts at byte
// 54, which is not a multiple of 4. There is no bounds check, so at + 4 must not exceed the size
// of b.
void put_f32(std::vector<uint8_t>& b, int at, float v) {
    std::memcpy(&b[static_cast<std::size_t>(at)], &v, 4);  // the test machine is little-endian
}
// Stores the low byte first by shifting, so unlike put_f32 it does not depend on the byte order of
// the machine. For example 150 becomes 0x96, 0x00. Two bytes must be available at the offset.
void put_i16(std::vector<uint8_t>& b, int at, int16_t v) {
    b[static_cast<std::size_t>(at)] = static_cast<uint8_t>(v & 0xFF);
    b[static_cast<std::size_t>(at) + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// One field of each kind in every group, placed by its byte offset in the record.
TEST_F(StandardsTest, FieldsComeFromTheirOffsets) {
    // In all three tables `at` is a byte offset from the start of the second record, and `get`
    // fetches the member that should receive the value stored there. A wrong offset in the reader
    // then shows up as a mismatch that names the offset.
    struct Real { int at; float value; std::function<float(const Standards&)> get; };
    struct Int { int at; int16_t value; std::function<int16_t(const Standards&)> get; };
    struct Flag { int at; std::function<bool(const Standards&)> get; };
    // SHEET fields are given by plain record offsets; fields of the other groups are counted from
    // group_offset of their group.
    const Real reals[] = {
        {0, 36.5f, [](const Standards& s) { return s.SHEET.width; }},
        {20, 22.25f, [](const Standards& s) { return s.SHEET.frame_top; }},
        {54, 9.0f, [](const Standards& s) { return s.SHEET.centreline; }},
        {62, 2.5f, [](const Standards& s) { return s.SHEET.vertical_scale; }},
        {group_offset("LFTVSC") + 34, 1.75f, [](const Standards& s) { return s.LFTVSC.number_x; }},
        {group_offset("RGTVSC") + 18, -1.5f, [](const Standards& s) { return s.RGTVSC.tick_end_x; }},
        {group_offset("BOTSCL") + 16, 0.3f, [](const Standards& s) { return s.BOTSCL.tick_start_y; }},
        {group_offset("TOPSCL") + 34, -0.8f, [](const Standards& s) { return s.TOPSCL.number_y; }},
        {group_offset("STALBL") + 32, 0.6f, [](const Standards& s) { return s.STALBL.word_y; }},
        {group_offset("CLNSTD") + 44, -0.4f, [](const Standards& s) { return s.CLNSTD.elevation_x; }},
        {group_offset("EXGSTD") + 20, 45.0f, [](const Standards& s) { return s.EXGSTD.marker_angle; }},
        {group_offset("SLPSTD") + 12, 0.15f, [](const Standards& s) { return s.SLPSTD.distance; }},
        {group_offset("DCHSTD") + 58, 0.7f, [](const Standards& s) { return s.DCHSTD.symbol_y; }},
        {group_offset("DCHSTD") + 48, 0.9f, [](const Standards& s) { return s.DCHSTD.offset_x; }},
        {group_offset("FBPSTD") + 12, -0.2f, [](const Standards& s) { return s.FBPSTD.line_y2; }},
        {group_offset("FBPSTD") + 46, 0.12f, [](const Standards& s) { return s.FBPSTD.elevation_height; }},
        {group_offset("FGSTD") + 16, 0.08f, [](const Standards& s) { return s.FGSTD.marker_height; }},
        {group_offset("SECSCL") + 6, 1.1f, [](const Standards& s) { return s.SECSCL.line_y; }},
    };
    // The LSTYLE rows follow from its layout: five 2-byte counts fill bytes 0 to 9, so count[4] is
    // at 8. The elements follow in rows of ten 2-byte values, 20 bytes a row, so element[row][k]
    // is at 10 + 20 * row + 2 * k. The last one, element[4][9], is at 10 + 80 + 18 = 108.
    const Int ints[] = {
        {32, 3, [](const Standards& s) { return s.SHEET.border_pen; }},
        {38, 4, [](const Standards& s) { return s.SHEET.frame_pen; }},
        {group_offset("LFTVSC") + 22, 2, [](const Standards& s) { return s.LFTVSC.tick_pen; }},
        {group_offset("BOTSCL") + 14, 3, [](const Standards& s) { return s.BOTSCL.tick_pen; }},
        {group_offset("STALBL") + 22, 4, [](const Standards& s) { return s.STALBL.word_pen; }},
        {group_offset("CLNSTD") + 14, 2, [](const Standards& s) { return s.CLNSTD.line_style; }},
        {group_offset("EXGSTD") + 14, 5, [](const Standards& s) { return s.EXGSTD.marker_symbol; }},
        {group_offset("SLPSTD") + 4, 1, [](const Standards& s) { return s.SLPSTD.decimals; }},
        {group_offset("DCHSTD") + 24, 3, [](const Standards& s) { return s.DCHSTD.elevation_pen; }},
        {group_offset("DCHSTD") + 42, 2, [](const Standards& s) { return s.DCHSTD.offset_pen; }},
        {group_offset("FBPSTD") + 50, 4, [](const Standards& s) { return s.FBPSTD.elevation_pen; }},
        {group_offset("FGSTD") + 6, 3, [](const Standards& s) { return s.FGSTD.line_style; }},
        {group_offset("SECSCL") + 28, 2, [](const Standards& s) { return s.SECSCL.number_pen; }},
        {group_offset("LSTYLE") + 8, 4, [](const Standards& s) { return s.LSTYLE.count[4]; }},
        {group_offset("LSTYLE") + 10 + 2, 150, [](const Standards& s) { return s.LSTYLE.element[0][1]; }},
        {group_offset("LSTYLE") + 10 + 4 * 20 + 18, 75, [](const Standards& s) { return s.LSTYLE.element[4][9]; }},
    };
    const Flag flags[] = {
        {24, [](const Standards& s) { return s.SHEET.rotate; }},
        {74, [](const Standards& s) { return s.SHEET.automatic_centreline; }},
        {group_offset("LFTVSC") + 38, [](const Standards& s) { return s.LFTVSC.on; }},
        {group_offset("TOPSCL") + 24, [](const Standards& s) { return s.TOPSCL.numbers; }},
        {group_offset("STALBL") + 18, [](const Standards& s) { return s.STALBL.word; }},
        {group_offset("CLNSTD") + 30, [](const Standards& s) { return s.CLNSTD.elevation; }},
        {group_offset("DCHSTD") + 62, [](const Standards& s) { return s.DCHSTD.symbol; }},
        {group_offset("FBPSTD") + 34, [](const Standards& s) { return s.FBPSTD.elevation; }},
        {group_offset("FGSTD") + 8, [](const Standards& s) { return s.FGSTD.marks; }},
        {group_offset("SECSCL") + 38, [](const Standards& s) { return s.SECSCL.on; }},
    };
    // 664 bytes is the full length of the second record; one byte less is refused. The zero fill
    // matters too: whatever the tables do not set must read back as zero or false, which the
    // border and LFTVSC.line checks rely on.
    std::vector<uint8_t> record(664, 0);
    for (const Real& r : reals) put_f32(record, r.at, r.value);
    for (const Int& i : ints) put_i16(record, i.at, i.value);
    // Only the first byte of each logical is set, the remaining bytes stay zero, and the field
    // must still read as true.
    for (const Flag& f : flags) record[static_cast<std::size_t>(f.at)] = 0xFF;
    murvo_fixtures::write_standards_records(dir / "STD.FMT", murvo_fixtures::version_record(257),
                                            record);
    ASSERT_FALSE(read("STD.FMT"));
    const Standards& s = standards();
    // Exact comparison is right for the reals, because the four bytes are only copied and no
    // arithmetic is done on them.
    for (const Real& r : reals) EXPECT_EQ(r.get(s), r.value) << "offset " << r.at;
    for (const Int& i : ints) EXPECT_EQ(i.get(s), i.value) << "offset " << i.at;
    for (const Flag& f : flags) EXPECT_TRUE(f.get(s)) << "offset " << f.at;
    // SHEET.border starts at byte 28, between the rotate flag at 24, which is set, and border_pen
    // at 32, also set. Reading it from a neighbouring offset would make it true.
    EXPECT_FALSE(s.SHEET.border);
    EXPECT_FALSE(s.LFTVSC.line);
    // A file that is accepted must be read without any message.
    EXPECT_TRUE(screen.empty()) << screen;
}

TEST_F(StandardsTest, AnyNonZeroFirstByteIsTrue) {
    struct Case { uint8_t first; uint8_t later; bool expected; };
    // 0x40 has its lowest bit clear, so a test of that bit alone would wrongly give false. The
    // last case is the opposite: a non-zero second byte must not make the value true.
    const Case cases[] = {{1, 0, true}, {0xFF, 0, true}, {0x40, 0, true}, {0, 0, false},
                          {0, 0xFF, false}};
    for (const Case& c : cases) {
        std::vector<uint8_t> record = plotdata::encode_standards(Standards{});
        record[28] = c.first;      // SHEET: draw the border
        record[29] = c.later;
        // The same byte is tried in a second group, where the logical is the first field, so the
        // rule is not checked for SHEET alone.
        record[group_offset("EXGSTD")] = c.first;  // EXGSTD: plot the line
        murvo_fixtures::write_standards_records(dir / "STD.FMT",
                                                murvo_fixtures::version_record(257), record);
        restart("");
        ASSERT_FALSE(read("STD.FMT"));
        EXPECT_EQ(standards().SHEET.border, c.expected) << int(c.first) << " " << int(c.later);
        EXPECT_EQ(standards().EXGSTD.plot, c.expected) << int(c.first);
    }
}

// At least one field is changed in nearly every group, so that a group read from the wrong place
// does not pass by matching the sample values.
TEST_F(StandardsTest, WriterAndReaderAgreeOnEveryGroup) {
    Standards s = murvo_fixtures::sample_standards();
    s.SHEET.rotate = true;
    s.RGTVSC.number_height = 0.2f;
    s.BOTSCL.line_pen = 3;
    s.STALBL.station_x = -1.25f;
    s.CLNSTD.symbol_height = 0.3f;
    s.SLPSTD.pen = 2;
    s.DCHSTD.line_y2 = -0.5f;
    s.FBPSTD.offset_pen = 4;
    s.SECSCL.tick_end_y = 0.2f;
    s.LSTYLE.count[2] = 3;
    s.LSTYLE.element[2] = {10, 20, 30};
    murvo_fixtures::write_standards_file(dir / "STD.FMT", s);
    ASSERT_FALSE(read("STD.FMT"));
    // Comparing the encoded bytes covers all the fields the writer stores in one step. A field the
    // writer left out would look equal on both sides, which is why two members are also checked
    // directly below.
    EXPECT_EQ(plotdata::encode_standards(standards()), plotdata::encode_standards(s));
    EXPECT_EQ(standards().SHEET.width, 36.0f);
    EXPECT_EQ(standards().LSTYLE.element[2][2], 30);
}

TEST_F(StandardsTest, Version256IsRejectedAfterBothRecordsWereRead) {
    Standards s = murvo_fixtures::sample_standards();
    // A width different from the sample's 36 shows that the value found after the refusal came
    // from this file.
    s.SHEET.width = 48;
    murvo_fixtures::write_standards_file(dir / "STD.FMT", s, 256);
    EXPECT_TRUE(read("STD.FMT"));
    EXPECT_NE(screen.find("version   256 is not 257"), std::string::npos) << screen;
    EXPECT_NE(screen.find("REDSTD"), std::string::npos);
    EXPECT_EQ(standards().SHEET.width, 48.0f);  // the groups stay loaded
}

TEST_F(StandardsTest, ARealThatIsNotFiniteIsRejected) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { const char* what; int at; float value; bool rejected; };
    // The limit on sheet and frame dimensions applies to the magnitude and includes its end: 1000
    // passes and -1001 is refused. A marker height has no such limit, so 3.0e38 is accepted there
    // but refused as a frame edge.
    const Case cases[] = {
        {"sheet width not a number", 0, nan, true},
        {"frame left minus infinity", 8, -inf, true},
        {"tick start infinite", group_offset("BOTSCL") + 16, inf, true},
        {"marker height not a number", group_offset("FGSTD") + 16, nan, true},
        {"section strip number y", group_offset("SECSCL") + 34, nan, true},
        // The centreline and the scales are always replaced by the dialogue.
        {"centreline", 54, nan, false},
        {"horizontal scale", 58, inf, false},
        {"vertical scale", 62, nan, false},
        {"a very large marker height", group_offset("FGSTD") + 16, 3.0e38f, false},
        // Sheet and frame dimensions beyond 1000 units cannot be plotted.
        {"frame right far off the sheet", 16, 3.0e38f, true},
        {"frame left far off the sheet", 8, -1001.0f, true},
        {"sheet width of 1000", 0, 1000.0f, false},
    };
    // Each record starts from valid sample standards with a single value replaced, so a refusal
    // can only come from that value.
    for (const Case& c : cases) {
        std::vector<uint8_t> record =
            plotdata::encode_standards(murvo_fixtures::sample_standards());
        put_f32(record, c.at, c.value);
        murvo_fixtures::write_standards_records(dir / "STD.FMT",
                                                murvo_fixtures::version_record(257), record);
        restart("");
        EXPECT_EQ(read("STD.FMT"), c.rejected) << c.what;
        // The message must appear exactly when the file is refused. Dimensions that are finite but
        // too large are reported with the same words. Cases that pass after a refused one need a
        // screen without the earlier text, hence the restart.
        EXPECT_EQ(screen.find("not finite") != std::string::npos, c.rejected) << c.what << screen;
    }
    // A wrong version is reported before the values.
    std::vector<uint8_t> record = plotdata::encode_standards(Standards{});
    // This file has two reasons to be refused, version 256 and a width that is not a number, and
    // only the first may be reported.
    put_f32(record, 0, nan);
    murvo_fixtures::write_standards_records(dir / "STD.FMT", murvo_fixtures::version_record(256),
                                            record);
    restart("");
    EXPECT_TRUE(read("STD.FMT"));
    EXPECT_NE(screen.find("is not 257"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("not finite"), std::string::npos) << screen;
}

TEST_F(StandardsTest, ShortOrMissingRecordsAreRejected) {
    const std::vector<uint8_t> full = plotdata::encode_standards(Standards{});
    struct Case { const char* what; std::vector<uint8_t> file; };
    std::vector<uint8_t> short_second = murvo_fixtures::frame_record(murvo_fixtures::version_record(257));
    // The framing of this record is correct and only its content is one byte short, so the reader
    // has to compare the length with what it needs.
    const auto r2 = murvo_fixtures::frame_record(std::vector<uint8_t>(full.begin(), full.end() - 1));
    short_second.insert(short_second.end(), r2.begin(), r2.end());
    std::vector<uint8_t> truncated = murvo_fixtures::frame_record(murvo_fixtures::version_record(257));
    const auto r3 = murvo_fixtures::frame_record(full);
    // Only the first 100 bytes of the framed record are kept, so its leading length promises more
    // data than the file holds.
    truncated.insert(truncated.end(), r3.begin(), r3.begin() + 100);
    // A record is stored between two 4-byte lengths, low byte first, and the length counts both of
    // them. In the mismatch case 12 is 4 + 4 bytes of data + 4, but the closing length says 13. A
    // length of 4 is impossible, since the two lengths alone take 8.
    const Case cases[] = {
        {"empty file", {}},
        {"only the version record", murvo_fixtures::frame_record(murvo_fixtures::version_record(257))},
        {"a version record of 2 bytes", murvo_fixtures::frame_record({1, 1})},
        {"second record of 663 bytes", short_second},
        {"file ending inside the second record", truncated},
        {"trailing length that does not match", {12, 0, 0, 0, 0, 0, 1, 1, 13, 0, 0, 0}},
        {"length shorter than its own fields", {4, 0, 0, 0}},
        {"file ending inside a length", {12, 0}},
    };
    for (const Case& c : cases) {
        // The bytes are written as they stand, with no framing added, so that broken framing
        // reaches the reader.
        testing_support::write_bytes(dir / "STD.FMT", c.file);
        restart("");
        EXPECT_TRUE(read("STD.FMT")) << c.what;
        EXPECT_NE(screen.find("cannot be read in full"), std::string::npos) << c.what << screen;
        EXPECT_NE(screen.find("REDSTD"), std::string::npos) << c.what;
    }
}

TEST_F(StandardsTest, DialogueAsksAgainUntilAFileIsRead) {
    murvo_fixtures::write_standards_file(dir / "OLD.FMT", Standards{}, 256);
    murvo_fixtures::write_standards_file(dir / "GOOD.FMT", murvo_fixtures::sample_standards());
    // The three answers take the three ways through the dialogue: a file that cannot be opened,
    // one that opens but has the wrong version, and one that is accepted. They are typed in lower
    // case although the files on disk have upper-case names.
    restart("missing.fmt\nold.fmt\ngood.fmt\n");
    GETSTD(5, 6, FORMAT_UNIT);
    EXPECT_EQ(standards().SHEET.width, 36.0f);
    EXPECT_TRUE(suite::is_open(FORMAT_UNIT));  // kept open: no output of the run may replace it
    const auto lines = testing_support::split_lines(screen);
    int prompts = 0;
    for (const auto& l : lines)
        if (l == " What is the name of the FORMAT file ? ") ++prompts;
    // One prompt for each answer: both refusals ask again, and the accepted file ends the loop.
    EXPECT_EQ(prompts, 3);
    EXPECT_NE(screen.find("could not open FORMAT file missing.fmt"), std::string::npos) << screen;
    EXPECT_NE(screen.find("GETSTD"), std::string::npos);
    EXPECT_NE(screen.find("is not 257"), std::string::npos);
}

// A badly framed file is one to refuse; any other read error still ends the run with the
// input/output message (recovering by catching the stop swallowed that message).
TEST_F(StandardsTest, ReadErrorThatIsNotAFramingFaultEndsTheRun) {
    // Reading /proc/self/mem at its start fails with an input/output error: nothing is mapped
    // at address 0.
    restart("/proc/self/mem\ngood.fmt\n");
    // A good file is waiting as the second answer. If the read error were treated as a refusal,
    // GETSTD would ask again, load this file and return, and the FAIL below would be reached.
    murvo_fixtures::write_standards_file(dir / "GOOD.FMT", murvo_fixtures::sample_standards());
    try {
        GETSTD(5, 6, FORMAT_UNIT);
        FAIL() << "a read error was taken for a file to refuse";
    } catch (const suite::ProgramStop& stop) {
        EXPECT_EQ(stop.text, "***ERROR*** input/output error: read on file /proc/self/mem");
        EXPECT_NE(stop.status, 0);
    }
    EXPECT_EQ(screen.find("cannot be read in full"), std::string::npos) << screen;
}

TEST_F(StandardsTest, EndOfInputEndsTheRunWithoutStopText) {
    // The only answer names a file that does not exist, so GETSTD asks again and finds the input
    // at its end.
    restart("missing.fmt\n");
    try {
        GETSTD(5, 6, FORMAT_UNIT);
        FAIL() << "GETSTD returned";
    } catch (const suite::ProgramStop& stop) {
        EXPECT_EQ(stop.text, "");
        EXPECT_EQ(stop.status, 0);
    }
    const std::string tail = "\n\n\n     >>> User requested TERMINATION <<<\n\n\n";
    // This must stop the test when the screen is shorter than the tail: the unsigned subtraction
    // in the next line would wrap round and substr would throw.
    ASSERT_GE(screen.size(), tail.size());
    EXPECT_EQ(screen.substr(screen.size() - tail.size()), tail) << screen;
}

}  // namespace
