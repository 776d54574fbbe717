// quantities as a command-line tool: help and version, wrong use, faults in the inputs that
// leave every output as it was, the CSV and the charts read back by real clients.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "plotdata/database_layout.hpp"
#include "support/test_support.hpp"
#include "support/tool_runner.hpp"

using testing_support::read_file;
using testing_support::split_lines;
using testing_support::TempDir;
using testing_support::write_file;
using tool_runner::files_in;
using testing_support::run_tool;

namespace {

// EXIST and FINISH sections at 0, 100 and 200 in tolm's layout: flat ground at 10 from -20 to
// 20, a box cut 1 deep and 10 wide at 0 and 200 and a fill 1 high at 100.
void write_sections(const TempDir& dir) {
    // Existing ground is level at 10 in each of the three sections, so any area the tool finds
    // comes from the finish shape alone. The cases further down count on these stations and
    // levels.
    write_file(dir / "exist.xs",
               "EXIST       0.00    -20.00     10.00     20.00     10.00\n"
               "EXIST     100.00    -20.00     10.00     20.00     10.00\n"
               "EXIST     200.00    -20.00     10.00     20.00     10.00\n");
    std::string finish;
    // Only the first element names std::pair; the list's type is deduced from it and the bare
    // braces after it convert to that type. "  0.00" is padded to the six characters of "100.00",
    // so the station ends in the same column on each FINISH line.
    for (const auto& [station, level] : {std::pair{"  0.00", "9.00"}, {"100.00", "11.00"}, {"200.00", "9.00"}}) {
        // The section runs (-20,10), (-5,10), (-5,level), (5,level), (5,10), (20,10). The repeated
        // offsets at -5 and 5 give the box vertical sides, so its area is exactly 10 wide x 1 =
        // 10, cut where level is 9.00 and fill where it is 11.00. The last three points go on a
        // "*" continuation line.
        finish += std::string("FINISH    ") + station + "    -20.00     10.00     -5.00     10.00     -5.00      " + level +
                  "\n*                      5.00      " + level + "      5.00     10.00     20.00     10.00\n";
    }
    write_file(dir / "finish.xs", finish);
}

}  // namespace

TEST(QuantitiesTool, HelpAndVersion) {
    TempDir dir;
    const auto help = run_tool("quantities", dir.path(), {"--help"});
    EXPECT_EQ(help.status, 0);
    // rfind with start position 0 can match only at the very beginning, so this asks that the help
    // text starts with the usage line.
    EXPECT_EQ(help.out.rfind("Usage: quantities [options] DATABASE\n", 0), 0u) << help.out;
    for (const char* option : {"--from", "--to", "--method", "--alignment", "--fill-factor", "--join", "--free-haul",
                               "--surfaces", "--boundary", "--csv", "--chart", "--output"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    const auto version = run_tool("quantities", dir.path(), {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "quantities (earthwork design suite) 1.0\n");
}

TEST(QuantitiesTool, WrongUseIsStatusTwoAndWritesNothing) {
    TempDir dir;
    write_sections(dir);
    // args is the command line after the tool's name; message is the error text without the
    // "quantities: " prefix and the closing hint, which the loop adds.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Several cases sit just beside a valid form: 2+00 is station 200 and so lies after 100, and
    // in "--surfaces SITE --csv q.csv" the next option must not be taken for the missing second
    // value. The two spellings "--surfaces A B" and "--surfaces=C D" count as the same option.
    const Case cases[] = {
        {{}, "give a database, section files, or --surfaces EXISTING DESIGN"},
        {{"exist.xs", "--bogus"}, "unknown option --bogus"},
        {{"exist.xs", "finish.xs", "--method", "simpson"}, "--method must be end-area or prismoidal, not 'simpson'"},
        {{"exist.xs", "finish.xs", "--fill-factor", "0"}, "--fill-factor needs a number greater than 0, not '0'"},
        {{"exist.xs", "finish.xs", "--fill-factor", "x"}, "--fill-factor needs a number greater than 0, not 'x'"},
        {{"exist.xs", "finish.xs", "--free-haul", "-5"}, "--free-haul needs a number greater than 0, not '-5'"},
        {{"exist.xs", "finish.xs", "--from", "12+345"}, "--from needs a station such as 1234.56 or 12+34.56, not '12+345'"},
        {{"exist.xs", "finish.xs", "--from", "2+00", "--to", "100"}, "--to lies before --from"},
        {{"exist.xs", "finish.xs", "--chart", "q.gif"}, "--chart q.gif: a picture's name must end in .svg, .pdf or .png"},
        {{"exist.xs", "exist.xs"}, "exist.xs is given twice"},
        {{"--surfaces", "SITE"}, "option --surfaces needs 2 values"},
        {{"--surfaces", "SITE", "--csv", "q.csv"}, "option --surfaces needs 2 values"},
        {{"--surfaces", "A", "B", "--surfaces=C", "D"}, "option --surfaces is given twice"},
        {{"--surfaces", "SITE", "ROAD", "--csv", "q.csv"}, "--csv works on sections: give a database or section files"},
        {{"exist.xs", "--boundary", "b.txt"}, "--boundary needs --surfaces"},
    };
    for (const Case& c : cases) {
        const auto r = run_tool("quantities", dir.path(), c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        // The whole error stream is compared, so a second message or a stray warning fails the
        // case as surely as a wrong text.
        EXPECT_EQ(r.err, std::string("quantities: ") + c.message + "\nTry 'quantities --help' for more information.\n");
        EXPECT_EQ(r.out, "");
    }
    // One directory serves all the cases and is listed after the last, so a q.csv or q.gif left
    // behind by any of them shows up here.
    EXPECT_EQ(files_in(dir.path()), (std::set<std::string>{"exist.xs", "finish.xs"}));
}

TEST(QuantitiesTool, FaultsInTheInputsLeaveTheOutputsAsTheyWere) {
    TempDir dir;
    write_sections(dir);
    // The old output is written once and not restored between cases. A run that replaced it would
    // fail its own comparison or that of a later case.
    write_file(dir / "q.csv", "old\n");
    write_file(dir / "decreasing.xs", "EXIST     100.00    -20.00     10.00     20.00     10.00\n"
                                      "EXIST      50.00    -20.00     10.00     20.00     10.00\n");
    // The count constructor is needed for a file of 100 zero bytes; a string built from a literal
    // of zeros would end at the first one.
    write_file(dir / "short.xsd", std::string(100, '\0'));
    // A directory given as an input can be opened but not read, which reaches a different message
    // from that of a missing file.
    std::filesystem::create_directory(dir / "folder");
    write_file(dir / "bad.tlm", "REFERENCE 0 5000 8000\nINTERVAL 50\nFINISH\nNE 100 90\nEND\n");
    struct Case {
        std::vector<std::string> args;
        // A null message marks a case of wrong use: it expects status 2 and no particular text.
        const char* message;
    };
    const Case cases[] = {
        {{"missing.xs"}, "quantities: missing.xs: cannot open the file"},
        {{"folder"}, "quantities: folder: cannot read the file: Is a directory"},
        {{"exist.xs", "decreasing.xs"}, "quantities: decreasing.xs: at station 0+50.00: the station decreases (after 1+00.00)"},
        {{"short.xsd"}, "quantities: short.xsd: holds no header record (100 bytes)"},
        {{"short.xsd", "exist.xs"}, nullptr},  // a database is read alone: wrong use
        {{"exist.xs", "finish.xs", "--alignment", "bad.tlm"}, "quantities: bad.tlm: errors in the alignment, see the messages above"},
        {{"exist.xs", "finish.xs", "--from", "300"}, "quantities: no section lies between the stations asked for (3+00.00 to the last)"},
        {{"--surfaces", "NONE", "NONE"}, "quantities: NONE"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--csv", "q.csv"});
        // Surfaces refuse --csv as wrong use, which would hide the fault meant here. Cutting the
        // list back to three drops the two arguments just added and leaves "--surfaces NONE NONE".
        if (c.args.front() == "--surfaces") args.resize(3);
        const auto r = run_tool("quantities", dir.path(), args);
        if (!c.message) {
            EXPECT_EQ(r.status, 2) << r.err;
            continue;
        }
        EXPECT_EQ(r.status, 1) << c.message << "\n" << r.err;
        // A search rather than an equality, because other messages may come first: the alignment
        // case says itself that its errors stand above.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(read_file(dir / "q.csv"), "old\n");
    }
    EXPECT_EQ(files_in(dir.path()),
              (std::set<std::string>{"exist.xs", "finish.xs", "q.csv", "decreasing.xs", "short.xsd", "bad.tlm", "folder"}));
}

// Every fault of the inputs on a line of its own that names the file and begins with the tool's
// name; the warnings that explain an empty database come before the fault.
TEST(QuantitiesTool, FaultsNameTheirFilesOneALine) {
    TempDir dir;
    // Both names are missing, so the run must go on to the second file after the first fault and
    // close with a line for the run as a whole.
    auto r = run_tool("quantities", dir.path(), {"none1.xs", "none2.xs"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "quantities: none1.xs: cannot open the file\nquantities: none2.xs: cannot open the file\n"
                     "quantities: no quantities worked out\n");
    plotdata::DatabaseHeader h;
    // The header claims five records while the file is made to hold just one, which is what the
    // warning below reports.
    h.last_record = 5;
    std::vector<uint8_t> bytes = plotdata::encode_header(h);
    // Brings the file to exactly one record, with zeros after the header, so that the header can
    // be read and nothing follows it.
    bytes.resize(plotdata::DATABASE_RECORD_LENGTH, 0);
    testing_support::write_bytes(dir / "cut.xsd", bytes);
    r = run_tool("quantities", dir.path(), {"cut.xsd"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "quantities: warning: cut.xsd: the header names record 5 as the last, but the file holds 1 records\n"
                     "quantities: cut.xsd: the database holds no section\n");
}

TEST(QuantitiesTool, TheReportCsvAndChartsWrittenWhole) {
    TempDir dir;
    write_sections(dir);
    const auto r = run_tool("quantities", dir.path(),
                            {"exist.xs", "finish.xs", "-o", "q.txt", "--csv", "q.csv", "--chart", "q.svg"});
    // Stops the test here on failure, since the checks that follow read the files this run should
    // have written.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string report = read_file(dir / "q.txt");
    // Cut and fill alike between each pair of stations: the ordinate stays at zero, no balance.
    EXPECT_NE(report.find(" Balance stations none\n"), std::string::npos) << report;
    // Each line of the table is a station in the report and a row in the CSV.
    const std::vector<std::string> csv = split_lines(read_file(dir / "q.csv"));
    // One heading row and the three stations; the rows are indexed below, so a wrong count must
    // end the test.
    ASSERT_EQ(csv.size(), 4u);
    EXPECT_EQ(csv[0].rfind("station,cut_area,fill_area,", 0), 0u);
    // The first station has none before it, so the eight fields for an interval are empty and the
    // running totals are zero. The sixth field is the finish level less the ground, 9 - 10 = -1.
    EXPECT_EQ(csv[1], "0.00,10.000,0.000,10.000,0.000,-1.000,,,,,,,,,0.000,0.000,0.000,");
    // Between 0 and 100 the cut area falls from 10 to 0 and the fill area rises from 0 to 10: (10
    // + 0) / 2 x 100 = 500 of each. The running totals are then 500 and 500, and their difference
    // is 0.
    EXPECT_EQ(csv[2], "100.00,0.000,10.000,0.000,10.000,1.000,500.000,500.000,500.000,500.000,0.000,0.000,0.000,0.000,"
                      "500.000,500.000,0.000,");

    // The charts in each format, opened by their readers.
    for (const char* name : {"q.pdf", "q.png", "Q.SVG"}) {
        // q.svg exists from the first run; Q.SVG checks that a capital ending is accepted too.
        const auto c = run_tool("quantities", dir.path(), {"exist.xs", "finish.xs", "--chart", name});
        EXPECT_EQ(c.status, 0) << name << c.err;
    }
    EXPECT_EQ(run_tool("rsvg-convert", dir.path(), {"q.svg", "-o", "from-svg.png"}).status, 0);
    EXPECT_EQ(run_tool("rsvg-convert", dir.path(), {"Q.SVG", "-o", "from-SVG.png"}).status, 0);
    const auto info = run_tool("pdfinfo", dir.path(), {"q.pdf"});
    // The newline after the 1 keeps a count such as 10 from matching; the run of blanks is
    // pdfinfo's own padding.
    EXPECT_TRUE(std::regex_search(info.out, std::regex("Pages:\\s+1\n"))) << info.out;
    EXPECT_TRUE(std::regex_search(info.out, std::regex("Page size:\\s+720 x 720 pts"))) << info.out;
    EXPECT_TRUE(std::regex_search(info.out, std::regex("Title:\\s+Earthwork quantities: exist.xs finish.xs"))) << info.out;
    const std::string png = read_file(dir / "q.png");
    // Guards the fixed positions read below, which lie within the first 24 bytes of a PNG.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // A PNG stores its width in bytes 16 to 19, highest first, and the lower two are enough here:
    // 720 / 72 x 96 = 960 = 3 x 256 + 192. Without the casts, 192 could be read as a negative
    // char.
    EXPECT_EQ(static_cast<unsigned char>(png[18]) << 8 | static_cast<unsigned char>(png[19]), 960);  // 720 pt at 96 dpi
}
