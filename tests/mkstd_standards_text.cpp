// mkstd: the standards as text and back, the defaults, FORMAT files of any version and length,
// bad text, and the command line.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "toolkit/settings_text.hpp"
#include "mkstd/standards_text.hpp"
#include "plotdata/standards_layout.hpp"
#include "suite/files.hpp"
#include "support/test_support.hpp"

using plotdata::Standards;
using testing_support::read_bytes;
using testing_support::read_file;
using testing_support::run_tool;
using testing_support::write_file;

namespace {

namespace fs = std::filesystem;

// Standards with something unusual in every kind of field.
Standards varied() {
    Standards s = mkstd::default_standards();
    s.SHEET.frame_left = 2.3f;
    s.SHEET.centreline = -0.0f;
    s.SHEET.horizontal_scale = 1e-7f;
    s.SHEET.vertical_scale = 3.0e38f;
    s.SHEET.rotate = true;
    s.LFTVSC.number_height = 0.1f;
    s.RGTVSC.tick_pen = -32768;
    s.STALBL.word_pen = 32767;
    s.CLNSTD.line_style = 5;
    s.SLPSTD.decimals = -1;
    s.LSTYLE.count[1] = 10;
    s.LSTYLE.element[1] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 32767};
    s.LSTYLE.count[2] = 0;
    s.LSTYLE.element[2] = {};
    return s;
}

// A FORMAT file of two records as given, framed by the file layer itself.
void write_records(const fs::path& path, const std::vector<uint8_t>& first, const std::vector<uint8_t>& second) {
    ASSERT_FALSE(suite::BFOPEN(3, path.string(), 0, true));
    suite::write_record(3, first);
    suite::write_record(3, second);
    ASSERT_FALSE(suite::FLCLOS(3, path.string(), false));
}

class StandardsText : public testing_support::SuiteTest {};

}  // namespace

// The defaults name every field once, read without error, and give standards murvo takes.
TEST_F(StandardsText, DefaultsNameEveryFieldOnce) {
    const toolkit::SettingsText text = toolkit::read_settings(mkstd::default_text(), "defaults");
    EXPECT_TRUE(text.errors.empty());
    std::map<std::string, int> named;
    for (const toolkit::SettingLine& line : text.lines) ++named[line.name];
    for (const plotdata::StandardsField& f : plotdata::standards_fields()) {
        const std::string name = std::string(f.group) + "." + std::string(f.name);
        EXPECT_EQ(named[name], 1) << name;
    }
    EXPECT_EQ(named.size(), plotdata::standards_fields().size());
    const Standards d = mkstd::default_standards();
    EXPECT_TRUE(plotdata::usable_standards(d));
    EXPECT_EQ(d.SHEET.width, 36.0f);
    EXPECT_EQ(d.LSTYLE.count[1], 4);
}

// Text to standards to text gives the same text; standards to text to standards the same record.
TEST_F(StandardsText, TextAndStandardsRoundTrip) {
    const Standards s = varied();
    const std::string text = mkstd::standards_text(s);
    Standards back;  // from zeros: the text names every field
    EXPECT_TRUE(mkstd::apply_text(text, "dump", back).empty());
    EXPECT_EQ(plotdata::encode_standards(back), plotdata::encode_standards(s));
    EXPECT_EQ(mkstd::standards_text(back), text);
    EXPECT_NE(text.find("SHEET.frame_left = 2.3\n"), std::string::npos);
    EXPECT_NE(text.find("SHEET.centreline = -0\n"), std::string::npos);
    EXPECT_NE(text.find("SHEET.rotate = yes\n"), std::string::npos);
    EXPECT_NE(text.find("LSTYLE.pattern2 = 1 2 3 4 5 6 7 8 9 32767\n"), std::string::npos);
    EXPECT_NE(text.find("LSTYLE.pattern3 =\n"), std::string::npos);
}

TEST_F(StandardsText, TextSetsOnlyTheFieldsItNames) {
    Standards s = mkstd::default_standards();
    const auto errors = mkstd::apply_text(
        "SHEET.frame_left = 2.3   # a comment\n\n  LSTYLE.pattern2 = 200 100\nEXGSTD.line_pen = 2\n"
        "SHEET.border = no\nSHEET.height = +20\nCLNSTD.line_y2 = -1e-1\n",
        "t", s);
    EXPECT_TRUE(errors.empty()) << errors.front();
    Standards want = mkstd::default_standards();
    want.SHEET.frame_left = 2.3f;
    want.LSTYLE.count[1] = 2;
    want.LSTYLE.element[1] = {200, 100};
    want.EXGSTD.line_pen = 2;
    want.SHEET.border = false;
    want.SHEET.height = 20;
    want.CLNSTD.line_y2 = -0.1f;
    EXPECT_EQ(plotdata::encode_standards(s), plotdata::encode_standards(want));
}

TEST_F(StandardsText, BadTextNamesTheLineAndTheField) {
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"SHEET.widht = 3", "t:1: SHEET.widht: SHEET has no field widht"},
        {"SHEETS.width = 3", "t:1: SHEETS.width: there is no group SHEETS"},
        {"width = 3", "t:1: width: expected GROUP.field"},
        {"SHEET.width 3", "t:1: expected NAME = VALUE"},
        {"\nSHEET.width = wide", "t:2: SHEET.width: \"wide\" is not a number"},
        {"SHEET.width = nan", "t:1: SHEET.width: \"nan\" is not a number"},
        {"SHEET.width = 1001", "t:1: SHEET.width: 1001 must be a number from -1000 to 1000"},
        {"SHEET.width = 1 2", "t:1: SHEET.width: takes one value, not 2"},
        {"SHEET.width =", "t:1: SHEET.width: takes one value, not 0"},
        {"SHEET.border_pen = 1.5", "t:1: SHEET.border_pen: \"1.5\" is not a whole number"},
        {"SHEET.border_pen = 40000", "t:1: SHEET.border_pen: 40000 must be a whole number from -32768 to 32767"},
        {"FGSTD.line_style = 6", "t:1: FGSTD.line_style: 6 must be a line style from 0 to 5"},
        {"SHEET.rotate = true", "t:1: SHEET.rotate: \"true\" must be yes or no"},
        {"LSTYLE.pattern1 = 100", "t:1: LSTYLE.pattern1: has 1 length;"},
        {"LSTYLE.pattern1 = 100 0", "t:1: LSTYLE.pattern1: \"0\" must be 2 to 10 lengths from 1 to 32767, or none"},
        {"LSTYLE.pattern1 = 1 1 1 1 1 1 1 1 1 1 1", "t:1: LSTYLE.pattern1: has 11 lengths;"},
        {"SHEET.width = 3\nSHEET.width = 4", "t:2: SHEET.width: given again (first on line 1)"},
        {"[stations 0 10]", "t:1: drawing standards have no headings"},
    };
    for (const Case& c : cases) {
        Standards s;
        const auto errors = mkstd::apply_text(c.text, "t", s);
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << c.text << "\n" << errors[0];
    }
    // All errors of a text are reported, in the order of the lines.
    Standards s;
    const auto errors = mkstd::apply_text("x = 1\nSHEET.width = a\nSHEET.nothing = 1\n", "t", s);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].substr(0, 4), "t:1:");
    EXPECT_EQ(errors[2].substr(0, 4), "t:3:");
}

TEST_F(StandardsText, FileWrittenAndReadBack) {
    const Standards s = varied();
    mkstd::write_format_file(dir / "A.FMT", s);
    // Two framed records: 4 + 8 and 664 + 8 bytes.
    const std::vector<uint8_t> bytes = read_bytes(dir / "A.FMT");
    ASSERT_EQ(bytes.size(), 12u + 672u);
    EXPECT_EQ(bytes[0], 12);
    EXPECT_EQ(bytes[6], 1);  // version 257 = 0x0101
    EXPECT_EQ(bytes[7], 1);
    const mkstd::FormatFile f = mkstd::read_format_file(dir / "A.FMT");
    EXPECT_TRUE(f.error.empty()) << f.error;
    EXPECT_TRUE(f.warnings.empty());
    EXPECT_EQ(plotdata::encode_standards(f.standards), plotdata::encode_standards(s));
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

// Files murvo refuses are still printed, with a warning for each thing it refuses.
TEST_F(StandardsText, OldShortAndOddFilesArePrintedWithWarnings) {
    Standards s = varied();
    s.SHEET.width = 48;
    write_records(dir / "OLD.FMT", plotdata::encode_version_record({0, 256}), plotdata::encode_standards(s));
    mkstd::FormatFile f = mkstd::read_format_file(dir / "OLD.FMT");
    EXPECT_TRUE(f.error.empty());
    ASSERT_EQ(f.warnings.size(), 1u);
    EXPECT_NE(f.warnings[0].find("version 256, not 257"), std::string::npos) << f.warnings[0];
    EXPECT_EQ(f.standards.SHEET.width, 48.0f);

    std::vector<uint8_t> record = plotdata::encode_standards(s);
    record.resize(100);  // SHEET and part of LFTVSC
    write_records(dir / "SHORT.FMT", plotdata::encode_version_record({}), record);
    f = mkstd::read_format_file(dir / "SHORT.FMT");
    EXPECT_TRUE(f.error.empty());
    ASSERT_FALSE(f.warnings.empty());
    EXPECT_NE(f.warnings[0].find("holds 100 bytes, not 664"), std::string::npos) << f.warnings[0];
    EXPECT_EQ(f.standards.SHEET.width, 48.0f);
    EXPECT_EQ(f.standards.SECSCL.number_height, 0.0f);
    // The missing patterns read as none, which is in range: a dump of it reads back.
    Standards back;
    EXPECT_TRUE(mkstd::apply_text(mkstd::standards_text(f.standards), "d", back).empty());

    record = plotdata::encode_standards(s);
    record[556] = 12;  // a count of 12 elements for pattern 2
    record[0] = 0;     // sheet width not a number: 0x7FC00000
    record[1] = 0;
    record[2] = 0xC0;
    record[3] = 0x7F;
    write_records(dir / "ODD.FMT", plotdata::encode_version_record({}), record);
    f = mkstd::read_format_file(dir / "ODD.FMT");
    ASSERT_EQ(f.warnings.size(), 2u);
    EXPECT_NE(f.warnings[0].find("SHEET.width holds nan"), std::string::npos) << f.warnings[0];
    EXPECT_NE(f.warnings[0].find("murvo refuses it"), std::string::npos);
    EXPECT_NE(f.warnings[1].find("LSTYLE.pattern2 has a count of 12 (shown: 1 2 3 4 5 6 7 8 9 32767)"),
              std::string::npos)
        << f.warnings[1];

    // The dialogue replaces the centreline, so murvo takes one that is not a number; the text
    // cannot give it back, and the warning says so.
    s = varied();
    s.SHEET.centreline = std::nanf("");
    write_records(dir / "NAN.FMT", plotdata::encode_version_record({}), plotdata::encode_standards(s));
    f = mkstd::read_format_file(dir / "NAN.FMT");
    ASSERT_EQ(f.warnings.size(), 1u);
    EXPECT_NE(f.warnings[0].find("SHEET.centreline holds nan, not a number"), std::string::npos) << f.warnings[0];
    EXPECT_EQ(f.warnings[0].find("murvo refuses"), std::string::npos) << f.warnings[0];
}

TEST_F(StandardsText, UnreadableFilesAreErrors) {
    struct Case { const char* what; std::vector<uint8_t> bytes; const char* error; };
    const Case cases[] = {
        {"empty", {}, "BAD.FMT: the file is empty"},
        {"version record of 2 bytes", {10, 0, 0, 0, 1, 1, 10, 0, 0, 0}, "the version record holds 2 bytes"},
        {"only the version record", {12, 0, 0, 0, 0, 0, 1, 1, 12, 0, 0, 0}, "BAD.FMT: holds no standards record"},
        {"lengths that do not match", {12, 0, 0, 0, 0, 0, 1, 1, 13, 0, 0, 0},
         "the version record is a damaged record"},
        {"a standards record cut short", {12, 0, 0, 0, 0, 0, 1, 1, 12, 0, 0, 0, 160, 2, 0, 0, 1, 2, 3},
         "the standards record is a damaged record"},
    };
    for (const Case& c : cases) {
        testing_support::write_bytes(dir / "BAD.FMT", c.bytes);
        const mkstd::FormatFile f = mkstd::read_format_file(dir / "BAD.FMT");
        EXPECT_NE(f.error.find(c.error), std::string::npos) << c.what << ": " << f.error;
    }
    EXPECT_NE(mkstd::read_format_file(dir / "NONE.FMT").error.find("cannot open"), std::string::npos);
    // A read error of the disk is no damaged record: /proc/self/mem read at its start fails so.
    EXPECT_EQ(mkstd::read_format_file("/proc/self/mem").error, "input/output error: read on file /proc/self/mem");
}

// The program: dump, mkstd, dump gives the same text, and mkstd, dump, mkstd the same file;
// errors name the line and the field and leave no file behind.
TEST_F(StandardsText, CommandLine) {
    write_file(dir / "road.std", "SHEET.frame_left = 2.3\nLSTYLE.pattern2 = 200 100\nEXGSTD.line_pen = 2\n");
    auto run = [&](const std::vector<std::string>& args) { return run_tool("mkstd", dir.path(), args); };
    ASSERT_EQ(run({"road.std", "a.fmt"}).status, 0);
    const auto dump1 = run({"--dump", "a.fmt"});
    ASSERT_EQ(dump1.status, 0) << dump1.err;
    EXPECT_TRUE(dump1.err.empty());
    write_file(dir / "dump1.std", dump1.out);
    ASSERT_EQ(run({"dump1.std", "b.fmt"}).status, 0);
    EXPECT_EQ(read_bytes(dir / "a.fmt"), read_bytes(dir / "b.fmt"));
    EXPECT_EQ(run({"--dump", "b.fmt"}).out, dump1.out);
    EXPECT_NE(dump1.out.find("EXGSTD.line_pen = 2\n"), std::string::npos);

    // The defaults as a start: they make the file an empty text makes.
    const auto defaults = run({"--defaults"});
    EXPECT_EQ(defaults.out, read_file(fs::path(EARTHWORK_FIXTURES) / ".." / ".." / "data" / "standards.txt"));
    write_file(dir / "defaults.std", defaults.out);
    write_file(dir / "empty.std", "");
    ASSERT_EQ(run({"defaults.std", "c.fmt"}).status, 0);
    ASSERT_EQ(run({"empty.std", "d.fmt"}).status, 0);
    EXPECT_EQ(read_bytes(dir / "c.fmt"), read_bytes(dir / "d.fmt"));

    // An error in the text: the existing file stays as it was, and nothing else is written.
    write_file(dir / "bad.std", "SHEET.frame_left = 2.3\nSHEET.rotate = maybe\n");
    const std::vector<uint8_t> before = read_bytes(dir / "a.fmt");
    const auto bad = run({"bad.std", "a.fmt"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "mkstd: bad.std:2: SHEET.rotate: \"maybe\" must be yes or no\nmkstd: no FORMAT file written\n");
    EXPECT_EQ(read_bytes(dir / "a.fmt"), before);
    EXPECT_EQ(run({"bad.std", "new.fmt"}).status, 1);
    EXPECT_FALSE(fs::exists(dir / "new.fmt"));
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }

    EXPECT_EQ(run({"--help"}).status, 0);
    EXPECT_NE(run({"--help"}).out.find("Usage: mkstd TEXT FORMAT"), std::string::npos);
    EXPECT_EQ(run({"--version"}).out, "mkstd (earthwork design suite) 1.0\n");
    EXPECT_EQ(run({}).status, 2);
    EXPECT_EQ(run({"--frobnicate", "x"}).status, 2);
    EXPECT_EQ(run({"--dump"}).status, 2);
    const auto missing = run({"none.std", "e.fmt"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "mkstd: none.std: cannot open the file\n");
    EXPECT_EQ(run({"--dump", "none.fmt"}).err, "mkstd: none.fmt: cannot open the file\n");
    fs::create_directory(dir / "folder");
    EXPECT_EQ(run({"--dump", "folder"}).err, "mkstd: folder: cannot read the file: Is a directory\n");
}
