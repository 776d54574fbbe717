// xs2db: section files of both layouts to the database, the template, bad input, the dump and
// the command line. The programs run as a user runs them; the database is read back with the
// shared record codec.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plotdata/database_layout.hpp"
#include "support/test_support.hpp"

using testing_support::read_bytes;
using testing_support::run_tool;
using testing_support::write_file;

namespace {

namespace fs = std::filesystem;

// Existing ground in tolm's layout: a header with three pairs, then continuations.
const char* const tolm_exist =
    "EXIST       100.00    -10.00    100.00     -5.00    101.00      0.00    102.00\n"
    "*                       5.00    101.50     10.00    101.00\n"
    "EXIST       110.00    -10.00    100.50      0.00    102.50     10.00    101.50\n";

// Finish ground in sorvin's layout: a blank column, four pairs a line.
const char* const sorvin_finish =
    " FINISH    100.00   -4.0  100.00    0.0  100.08    4.0  100.00\n"
    " FINISH    110.00   -4.0  100.25    4.0  100.25\n";

// Sections keep the order of the file, so sections[0] is record 3, the first after the two leading
// records.
struct Database {
    plotdata::DatabaseHeader header;
    std::vector<plotdata::SectionRecord> sections;
};

// Only the first of the two leading records is decoded. The checks here are EXPECTs because a
// fatal gtest assertion needs a function returning void; a file shorter than two records therefore
// comes back with a default header and no sections, and the caller's own checks must catch that.
Database read_database(const fs::path& path) {
    const std::vector<uint8_t> bytes = read_bytes(path);
    Database db;
    const std::size_t n = plotdata::DATABASE_RECORD_LENGTH;
    EXPECT_EQ(bytes.size() % n, 0u);
    if (bytes.size() < 2 * n) return db;
    db.header = plotdata::decode_header({bytes.data(), n});
    // The bound on at + n leaves out a cut-off record at the end, so decoding does not run past
    // the bytes.
    for (std::size_t at = 2 * n; at + n <= bytes.size(); at += n) {
        db.sections.push_back(plotdata::decode_section({bytes.data() + at, n}));
    }
    return db;
}

// Compares one ground of a section, finish or existing, with the expected pairs of offset and
// elevation. The tolerance of 1e-4 allows for values held as floats.
void expect_line(const plotdata::SectionRecord& s, bool finish, const std::vector<std::pair<float, float>>& points) {
    const int count = finish ? s.finish_count : s.existing_count;
    EXPECT_EQ(finish ? s.has_finish : s.has_existing, true);
    // Stops this helper before the loop can index beyond the stored points. It leaves only the
    // helper, so the calling test carries on with its next check.
    ASSERT_EQ(count, static_cast<int>(points.size())) << s.station;
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(finish ? s.finish_offset[i] : s.existing_offset[i], points[i].first, 1e-4) << s.station << " " << i;
        EXPECT_NEAR(finish ? s.finish_elevation[i] : s.existing_elevation[i], points[i].second, 1e-4)
            << s.station << " " << i;
    }
}

// gtest builds a new fixture object for each test, so every test starts with a directory of its
// own. Within one test the files stay, and a later run sees what an earlier one left.
class Xs2db : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    // Input files are written into the same directory the tool is run with, so the tests can pass
    // bare file names.
    testing_support::ToolResult run(const std::vector<std::string>& args) {
        return run_tool("xs2db", dir.path(), args);
    }
    void file(const std::string& name, const std::string& text) { write_file(dir / name, text); }
};

}  // namespace

// An EXIST file of tolm and a FINISH file of sorvin make one section a station, both grounds
// as read, the header naming the first and last station and the last record.
TEST_F(Xs2db, BothLayoutsMakeOneSectionAStation) {
    file("exist.xs", tolm_exist);
    file("finish.xs", sorvin_finish);
    // Each file keeps its own layout, so both have to be recognised within a single run.
    const auto r = run({"exist.xs", "finish.xs", "-o", "DB.XSD"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    const Database db = read_database(dir / "DB.XSD");
    EXPECT_EQ(db.header.first_station, 100.0f);
    EXPECT_EQ(db.header.last_station, 110.0f);
    // Records count from 1 and sections begin at record 3, so two sections end at record 4.
    EXPECT_EQ(db.header.last_record, 4);
    EXPECT_EQ(db.header.finish_shift, 0.0f);
    ASSERT_EQ(db.sections.size(), 2u);
    const plotdata::SectionRecord& a = db.sections[0];
    EXPECT_EQ(a.station, 100.0f);
    // Three pairs come from the header line and two from the continuation, joined into one line of
    // five points.
    expect_line(a, false, {{-10, 100}, {-5, 101}, {0, 102}, {5, 101.5f}, {10, 101}});
    expect_line(a, true, {{-4, 100}, {0, 100.08f}, {4, 100}});
    // Without a template: no ditches, no slopes.
    EXPECT_EQ(a.left_ditch.count, 0);
    // Slopes and ditches come from a template alone, so their counts and tie widths must be zero
    // here.
    EXPECT_EQ(a.right_cut.rows, 0);
    EXPECT_EQ(a.left_cut_tie, 0.0f);
    expect_line(db.sections[1], false, {{-10, 100.5f}, {0, 102.5f}, {10, 101.5f}});
    expect_line(db.sections[1], true, {{-4, 100.25f}, {4, 100.25f}});

    // The same sections merged into one file (by sorvin, or by hand in its layout).
    file("merged.xs",
         " EXIST     100.00  -10.0  100.00   -5.0  101.00    0.0  102.00    5.0  101.50\n"
         " *                  10.0  101.00\n"
         " FINISH    100.00   -4.0  100.00    0.0  100.08    4.0  100.00\n"
         " EXIST     110.00  -10.0  100.50    0.0  102.50   10.0  101.50\n"
         " FINISH    110.00   -4.0  100.25    4.0  100.25\n");
    // Four pairs now stand on the first line and the fifth on the continuation. Comparing the
    // bytes shows that neither the layout, the line breaks nor the number of input files leaves a
    // trace in the database.
    ASSERT_EQ(run({"merged.xs", "-o", "MERGED.XSD"}).status, 0);
    EXPECT_EQ(read_bytes(dir / "MERGED.XSD"), read_bytes(dir / "DB.XSD"));
}

TEST_F(Xs2db, TemplateGivesDitchesSlopesAndShiftsByStationRange) {
    file("exist.xs", tolm_exist);
    file("finish.xs", sorvin_finish);
    // Settings before the first heading go to the database header, those below a heading to the
    // sections in its range. finish_shift appears in both places and the two are stored
    // separately. Station 100 falls in 95 to 105 and station 110 in 105.5 to 200.
    file("road.tpl",
         "finish_shift = 0.5        # header\n"
         "existing_offset_shift = -2\n"
         "[stations 95 105]\n"
         "left_ditch = -2 -1  -1 -1\n"
         "right_ditch = 1 -1  2 -0.5  3 0\n"
         "left_cut = 0.5 4  0 2  0.5 20\n"
         "right_fill = -0.5 30\n"
         "left_cut_tie = 3\n"
         "right_fill_tie = 1.5\n"
         "finish_shift = 0.25\n"
         "[stations 105.5 200]\n"
         "right_cut = 1 10\n");
    const auto r = run({"--template", "road.tpl", "exist.xs", "finish.xs", "-o", "DB.XSD"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Database db = read_database(dir / "DB.XSD");
    EXPECT_EQ(db.header.finish_shift, 0.5f);
    EXPECT_EQ(db.header.existing_offset_shift, -2.0f);
    ASSERT_EQ(db.sections.size(), 2u);
    // The first range's data (murvo's own reader checks them field for field), the ditches in
    // storage order.
    const plotdata::SectionRecord& a = db.sections[0];
    // The numbers are read in pairs, so the four values of left_ditch make two points.
    EXPECT_EQ(a.left_ditch.count, 2);
    EXPECT_EQ(a.left_ditch.offset[0], -2.0f);  // the outer point first
    EXPECT_EQ(a.right_ditch.count, 3);
    EXPECT_EQ(a.right_ditch.offset[2], 3.0f);  // the outer point last
    // Six numbers make three rows of ratio and width.
    EXPECT_EQ(a.left_cut.rows, 3);
    EXPECT_EQ(a.right_fill_tie, 1.5f);
    // The section holds its own 0.25; the header's 0.5 is neither added to it nor replaced by it.
    EXPECT_EQ(a.finish_shift, 0.25f);
    // The elevations are stored as read: murvo applies the shifts.
    EXPECT_NEAR(a.finish_elevation[1], 100.08f, 1e-4);
    const plotdata::SectionRecord& b = db.sections[1];
    EXPECT_EQ(b.left_ditch.count, 0);
    EXPECT_EQ(b.right_cut.rows, 1);
    EXPECT_EQ(b.right_cut.width[0], 10.0f);
    // The second range sets no finish_shift, and the header's 0.5 is not copied down, so the
    // section has 0.
    EXPECT_EQ(b.finish_shift, 0.0f);

    // A station in no range carries nothing, with a warning.
    file("narrow.tpl", "[stations 100 100]\nleft_cut = 1 1\n");
    // The range from 100 to 100 still takes in station 100, as both ends belong to it. Only
    // station 110 is left out, which is a warning and not a failure.
    const auto w = run({"-t", "narrow.tpl", "exist.xs", "finish.xs", "-o", "N.XSD"});
    EXPECT_EQ(w.status, 0);
    EXPECT_EQ(w.err,
              "xs2db: warning: 1 of 2 sections lie in no station range of the template: no ditches or slopes "
              "there\n");
}

TEST_F(Xs2db, BadTemplatesNameTheLine) {
    struct Case { const char* text; const char* error; };
    // Limits are passed by the least amount: twelve numbers make six ditch points where five are
    // allowed, and ten make five slope rows where four are allowed. Ranges 0 to 10 and 10 to 20
    // overlap because station 10 belongs to both.
    const Case cases[] = {
        {"left_cut = 1 1\n", "t.tpl:1: left_cut: before the first [stations FIRST LAST] only finish_shift and"},
        {"[stations 0 10]\nleft_ditch = -1 0  -2 0\n", "t.tpl:2: left_ditch: points must go from left to right"},
        {"[stations 0 10]\nleft_ditch = 1 2 3 4 5 6 7 8 9 10 11 12\n", "t.tpl:2: left_ditch: has more than 5 points"},
        {"[stations 0 10]\nright_cut = 1 2 3\n", "t.tpl:2: right_cut: needs rows of ratio and width"},
        {"[stations 0 10]\nright_cut = 1 0\n", "t.tpl:2: right_cut: a row's width must be greater than 0"},
        {"[stations 0 10]\nright_cut = 1 1 1 1 1 1 1 1 1 1\n", "t.tpl:2: right_cut: has more than 4 rows"},
        {"[stations 0 10]\nleft_cut_tie = -1\n", "t.tpl:2: left_cut_tie: a tie width must not be negative"},
        {"[stations 0 10]\nleft_cut_tie = 1 2\n", "t.tpl:2: left_cut_tie: takes one number"},
        {"[stations 0 10]\nfinish_shift = up\n", "t.tpl:2: finish_shift: \"up\" is not a number"},
        {"[stations 0 10]\nditch = 1 1\n", "t.tpl:2: ditch: there is no such setting"},
        {"[stations 0 10]\nleft_cut_tie = 1\nleft_cut_tie = 2\n", "t.tpl:3: left_cut_tie: given again in this part"},
        {"[stations 0 10]\n[stations 10 20]\n", "t.tpl:2: stations 10 to 20 overlap the range of line 1"},
        {"[stations 20 10]\n", "t.tpl:1: the range's first station is beyond its last"},
        {"[station 0 10]\n", "t.tpl:1: a heading must be [stations FIRST LAST]"},
        {"[stations 0 10\n", "t.tpl:1: a heading must end with \"]\""},
    };
    file("exist.xs", tolm_exist);
    for (const Case& c : cases) {
        file("t.tpl", c.text);
        const auto r = run({"-t", "t.tpl", "exist.xs", "-o", "DB.XSD"});
        EXPECT_EQ(r.status, 1) << c.text;
        // A match at position 0 means the output starts with the expected text. The rest of the
        // message is left open, so an entry may stop in mid-sentence.
        EXPECT_EQ(r.err.rfind(std::string("xs2db: ") + c.error, 0), 0u) << c.text << "\n" << r.err;
        EXPECT_NE(r.err.find("xs2db: no database written\n"), std::string::npos);
        // All the cases share one directory, so a database left by one case would make the later
        // ones fail here as well.
        EXPECT_FALSE(fs::exists(dir / "DB.XSD"));
    }
}

// Faults in the section files: an error naming the file and the station, and no database,
// an old one of that name staying as it was.
TEST_F(Xs2db, BadSectionFilesAreRefused) {
    std::string many;
    // The first pass writes the header with its point and the other hundred write continuations,
    // giving 101 points, one more than a section may have.
    for (int i = 0; i < 101; ++i) many += (i ? "* " : "EXIST 100.00 ") + std::to_string(i) + " 1\n";
    struct Case { const char* what; std::vector<std::string> files; std::vector<std::string> errors; };
    // The first error of each case must open the output; the others may stand anywhere in it.
    // Stations are reported as hundreds plus the rest, so 110.00 reads 1+10.00. In the repeated
    // station it is the second EXIST that is at fault, since a FINISH at the same station is
    // normal.
    const Case cases[] = {
        {"decreasing station", {"EXIST 110.00 0 1\nEXIST 100.00 0 1\n"},
         {"xs2db: a.xs: at station 1+00.00: the station decreases (after 1+10.00)"}},
        {"repeated station", {"EXIST 100.00 0 1\nFINISH 100.00 0 1\nEXIST 100.00 0 1\n"},
         {"xs2db: a.xs: at station 1+00.00: the station is repeated"}},
        {"more than 100 points", {many}, {"xs2db: a.xs: at station 1+00.00:", "more than 100 points in the section"}},
        {"a point that is not a number", {"EXIST 100.00 -10 1x0.00 10 100\n"},
         {"xs2db: a.xs: before the first section: a line the reader refuses:", "^^^^^",
          "bad number in the field marked"}},
        // The section reader drops a section that lost a line, and says so.
        {"a bad number on a continuation line", {"EXIST 100.00 -10 100\n* 0 1O1\nEXIST 110.00 0 1\n"},
         {"xs2db: a.xs: at station 1+00.00:", "bad number", "unreadable line in the section"}},
        {"offsets going back", {"EXIST 100.00 -10 100 -12 100\n"},
         {"xs2db: a.xs: at station 1+00.00:", "offsets decrease in the section"}},
        {"an odd number of values", {"EXIST 100.00 -10 100\n* 0 1 2\n"},
         {"xs2db: a.xs: at or just after station 1+00.00:", "odd number of values"}},
        {"a header without points", {"EXIST 100.00\nEXIST 110.00 0 1\n"},
         {"xs2db: a.xs: at station 1+00.00:", "no points in the section"}},
        {"a header without a station", {"EXIST 100.00 0 1\nFINISH\n"},
         {"xs2db: a.xs: after station 1+00.00: a section header without a station"}},
        {"a continuation first", {"* 0 1\nEXIST 100.00 0 1\n"},
         {"xs2db: a.xs: before the first section: a continuation line (\"*\") without its header"}},
        {"a label in lower case", {"exist 100.00 0 1\n"},
         {"xs2db: a.xs: before the first section", "unrecognised command"}},
        {"one ground in two files", {"EXIST 100.00 0 1\n", "EXIST 100.00 0 2\n"},
         {"xs2db: b.xs: station 1+00.00: the existing ground is given again (first in a.xs)"}},
        {"no sections", {"! nothing\n"}, {"xs2db: a.xs: holds no section"}},
        {"no sections in two files", {"! nothing\n", "\n"}, {"xs2db: a.xs, b.xs: none of them holds a section"}},
    };
    // Written once before the loop and compared after every case, so a refused run that touches
    // the old file is caught.
    file("DB.XSD", "an old database");
    for (const Case& c : cases) {
        std::vector<std::string> args;
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            // Files are named by position, a.xs and then b.xs, which are the names the expected
            // messages use.
            const std::string name = std::string(1, static_cast<char>('a' + i)) + ".xs";
            file(name, c.files[i]);
            args.push_back(name);
        }
        args.insert(args.end(), {"-o", "DB.XSD"});
        const auto r = run(args);
        EXPECT_EQ(r.status, 1) << c.what;
        for (const std::string& e : c.errors) EXPECT_NE(r.err.find(e), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_EQ(r.err.rfind(c.errors.front(), 0), 0u) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find("xs2db: no database written\n"), std::string::npos) << c.what;
        EXPECT_EQ(testing_support::read_file(dir / "DB.XSD"), "an old database") << c.what;
    }
}

TEST_F(Xs2db, MoreSectionsThanADatabaseHoldsAreRefused) {
    std::string text;
    // The loop includes MAX_SECTIONS itself and so writes one section too many. Stations run from
    // 0 to 32765, making 32766 sections, and the last is the one reported as 327+65.00.
    for (int i = 0; i <= plotdata::MAX_SECTIONS; ++i) text += "EXIST " + std::to_string(i) + ".00 0 1\n";
    file("long.xs", text);
    const auto r = run({"long.xs", "-o", "DB.XSD"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "xs2db: 32766 sections, more than a database holds (32765); the first too many is at station "
                     "327+65.00\nxs2db: no database written\n");
    EXPECT_FALSE(fs::exists(dir / "DB.XSD"));
}

TEST_F(Xs2db, AStationWithOneGroundIsWarnedAbout) {
    file("exist.xs", tolm_exist);
    // The std::string is needed because two C strings cannot be joined with +. Station 120 has no
    // partner in the existing ground.
    file("finish.xs", std::string(sorvin_finish) + " FINISH    120.00   -4.0  100.25    4.0  100.25\n");
    const auto r = run({"exist.xs", "finish.xs", "-o", "DB.XSD"});
    EXPECT_EQ(r.status, 0);
    // The whole error output is compared, so stations 100 and 110, which have both grounds, must
    // bring no warning.
    EXPECT_EQ(r.err, "xs2db: warning: finish.xs: station 1+20.00 has finish ground only\n");
    const Database db = read_database(dir / "DB.XSD");
    ASSERT_EQ(db.sections.size(), 3u);
    // The section is kept despite the missing ground: its flag is false and its count 0, and it
    // still sets the header's last station.
    EXPECT_FALSE(db.sections[2].has_existing);
    EXPECT_EQ(db.sections[2].existing_count, 0);
    EXPECT_TRUE(db.sections[2].has_finish);
    EXPECT_EQ(db.header.last_station, 120.0f);
}

TEST_F(Xs2db, DumpShowsTheHeaderAndEverySection) {
    // Station 150 has finish ground only and lies outside the template's range, so the dump also
    // has to show an absent ground and empty settings.
    file("a.xs", "EXIST 100.00 -10 100 10 101.5\nFINISH 100.00 -4 100.25 4 100.25\nFINISH 150.00 0 99\n");
    file("t.tpl",
         "finish_shift = 0.5\n[stations 100 100]\nleft_ditch = -2 -1  -1 -1\nright_cut = 0.5 20\nright_cut_tie = 2\n");
    ASSERT_EQ(run({"-t", "t.tpl", "a.xs", "-o", "DB.XSD"}).status, 0);
    const auto d = run({"--dump", "DB.XSD"});
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(d.err, "");
    // The full text is fixed, down to "1 point" against "2 points". The finish_shift of 0.5
    // appears only in the header part; record 3 shows 0 because its range sets none. A missing
    // ground reads "existing = no", while a setting without values keeps its name with nothing
    // after the sign.
    EXPECT_EQ(d.out,
              "# cross-section database: 2 sections\n"
              "first_station = 100\nlast_station = 150\nfinish_shift = 0.5\nexisting_offset_shift = 0\n"
              "last_record = 4\n"
              "\n[record 3]\nstation = 100\n"
              "existing = 2 points\n  -10 100\n  10 101.5\n"
              "finish = 2 points\n  -4 100.25\n  4 100.25\n"
              "left_ditch = -2 -1  -1 -1\nright_ditch =\nleft_fill =\nleft_cut =\nright_fill =\nright_cut = 0.5 20\n"
              "left_fill_tie = 0\nleft_cut_tie = 0\nright_fill_tie = 0\nright_cut_tie = 2\nfinish_shift = 0\n"
              "\n[record 4]\nstation = 150\n"
              "existing = no\n"
              "finish = 1 point\n  0 99\n"
              "left_ditch =\nright_ditch =\nleft_fill =\nleft_cut =\nright_fill =\nright_cut =\n"
              "left_fill_tie = 0\nleft_cut_tie = 0\nright_fill_tie = 0\nright_cut_tie = 0\nfinish_shift = 0\n");

    // A database from elsewhere with more promised than held is shown as far as it goes.
    plotdata::DatabaseHeader h;
    h.last_record = 9;
    std::vector<uint8_t> bytes = plotdata::encode_header(h);
    // Three whole records and ten bytes more: with 1856 bytes a record that is 5578 bytes. The
    // third record is the only section, filled with zeros, while the header names record 9 as the
    // last.
    bytes.resize(3 * plotdata::DATABASE_RECORD_LENGTH + 10, 0);
    testing_support::write_bytes(dir / "ODD.XSD", bytes);
    const auto odd = run({"--dump", "ODD.XSD"});
    EXPECT_EQ(odd.status, 0);
    // Both mismatches are told on the error output, yet the status stays 0 and the one section
    // present is counted.
    EXPECT_NE(odd.err.find("not a whole number of 1856-byte records"), std::string::npos) << odd.err;
    EXPECT_NE(odd.err.find("names record 9 as the last, but the file holds 3 records"), std::string::npos);
    EXPECT_NE(odd.out.find("# cross-section database: 1 section\n"), std::string::npos) << odd.out;
    file("SHORT.XSD", "short");
    // Five bytes do not make even one record, so there is nothing to show and the dump fails.
    EXPECT_EQ(run({"--dump", "SHORT.XSD"}).status, 1);
}

TEST_F(Xs2db, CommandLine) {
    // The section file really exists, so the cases below fail for their arguments and not for a
    // missing input.
    file("exist.xs", tolm_exist);
    EXPECT_EQ(run({"--help"}).status, 0);
    EXPECT_NE(run({"--help"}).out.find("Usage: xs2db [--template TEMPLATE] SECTIONS... -o DATABASE"),
              std::string::npos);
    EXPECT_EQ(run({"--version"}).out, "xs2db (earthwork design suite) 1.0\n");
    struct Case { std::vector<std::string> args; const char* error; };
    const Case cases[] = {
        {{}, "no cross-section files given"},
        {{"exist.xs"}, "no database given (-o DATABASE)"},
        {{"exist.xs", "-o"}, "option -o needs a value"},
        {{"exist.xs", "--frobnicate", "-o", "x"}, "unknown option --frobnicate"},
        {{"exist.xs", "exist.xs", "-o", "x"}, "exist.xs is given twice"},
        {{"--dump", "x", "exist.xs"}, "--dump takes one database and nothing else"},
    };
    for (const Case& c : cases) {
        const auto r = run(c.args);
        // Status 2 marks a wrong command line, and the hint to --help follows each such message.
        // Faults in the files themselves give status 1 without the hint.
        EXPECT_EQ(r.status, 2) << c.error;
        EXPECT_EQ(r.err, std::string("xs2db: ") + c.error + "\nTry 'xs2db --help' for more information.\n");
    }
    const auto missing = run({"none.xs", "-o", "x"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "xs2db: none.xs: cannot open the file\nxs2db: no database written\n");
    EXPECT_EQ(run({"-t", "none.tpl", "exist.xs", "-o", "x"}).err, "xs2db: none.tpl: cannot open the file\n");
    // A directory can be opened for reading on Linux but not read, so the message says "cannot
    // read" with the system's reason, not "cannot open" as for the missing file.
    std::filesystem::create_directory(dir / "folder");
    EXPECT_EQ(run({"folder", "-o", "x"}).err, "xs2db: folder: cannot read the file: Is a directory\nxs2db: no database written\n");
}
