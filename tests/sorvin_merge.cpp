// The merger run end to end: answers piped in, the merged file compared line by line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace {

using namespace testing_support;

struct Merge {
    RunResult result;
    std::string merged;
};

Merge merge(const TempDir& dir, const std::string& first, const std::string& second) {
    write_file(dir / "first.sec", first);
    write_file(dir / "second.sec", second);
    Merge m;
    m.result = run_program("sorvin", dir.path(), "first.sec\nsecond.sec\nmerged.sec\n");
    m.merged = read_file(dir / "merged.sec");
    return m;
}

bool shows(const RunResult& r, const std::string& text) { return r.output.find(text) != std::string::npos; }

std::string exist() { return read_file(fixture("sorvin/exist.txt")); }
std::string finish() { return read_file(fixture("sorvin/finish.txt")); }

// The fixtures' sections in the merger's layout.
const std::string e100 = " EXIST     100.00  -10.0  100.00    0.0  101.00   10.0  102.00\n";
const std::string e200 = " EXIST     200.00  -10.0  200.00    0.0  201.00   10.0  202.00   20.0  203.00\n";
const std::string f150 = " FINISH    150.00   -5.0  150.00    5.0  151.00\n";
const std::string f200 =
    " FINISH    200.00   -5.0  200.00    5.0  201.00   12.3  202.00   13.0  203.00\n"
    " *                  14.0  204.00\n";
const std::string f250 = " FINISH    250.00   -1.0  250.00\n";

TEST(Merger, OrdersSectionsByStationFileOneFirst) {
    TempDir dir;
    const Merge m = merge(dir, exist(), finish());
    EXPECT_EQ(m.result.status, 0);
    EXPECT_EQ(m.merged, e100 + f150 + e200 + f200 + f250);
    EXPECT_TRUE(shows(m.result, " SORVIN input file #1 ?  \n SORVIN input file #2 ?  \n SORVIN output file ?  \n"));
    EXPECT_TRUE(shows(m.result, "SORVIN version 1.20 \n"));
    EXPECT_TRUE(m.result.output.ends_with(" NORMALLY\n")) << m.result.output;
    // Messages never go into the merged file, and here there are none.
    EXPECT_FALSE(shows(m.result, "**REPORTED BY**"));
}

TEST(Merger, EqualStationsKeepFileOrder) {
    TempDir dir;
    const Merge m = merge(dir, finish(), exist());
    EXPECT_EQ(m.merged, e100 + f150 + f200 + e200 + f250);
}

TEST(Merger, EmptyInputGivesTheOtherFileRewritten) {
    struct Case {
        std::string first, second, merged;
    };
    const Case cases[] = {
        {"", finish(), f150 + f200 + f250},
        {exist(), "", e100 + e200},
        {"", "", ""},
        {"! only a comment\n\n", "END\n", ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const Merge m = merge(dir, c.first, c.second);
        EXPECT_EQ(m.result.status, 0);
        EXPECT_EQ(m.merged, c.merged);
    }
}

TEST(Merger, ReadsItsOwnOutputAgain) {
    TempDir dir;
    const Merge once = merge(dir, exist(), finish());
    const Merge twice = merge(dir, once.merged, "");
    EXPECT_EQ(twice.merged, once.merged);
    const Merge doubled = merge(dir, once.merged, once.merged);
    EXPECT_EQ(doubled.merged, e100 + e100 + f150 + f150 + e200 + e200 + f200 + f200 + f250 + f250);
}

TEST(Merger, DropsFaultySectionsAndGoesOn) {
    struct Case {
        const char* name;
        std::string first;
        std::string merged;
        std::string message;
    };
    std::string many = "EXIST 300\n";
    for (int i = 0; i < 101; ++i) many += "* " + std::to_string(i) + " 1\n";
    const Case cases[] = {
        {"decreasing offsets", "EXIST 100 -5 1 -6 2\nEXIST 200 1 2\n", " EXIST     200.00    1.0    2.00\n",
         " ***ERROR*** offsets decrease in the section at    1+ 0.00 - section dropped\n **REPORTED BY** GINPUT\n"},
        {"decreasing on a continuation line", "EXIST 100 1 1\n* 2 2 1.5 3\n* 4 4\nEXIST 200 1 2\n",
         " EXIST     200.00    1.0    2.00\n", "offsets decrease in the section at    1+ 0.00"},
        {"more than 100 points", many + "EXIST 400 1 2\n", " EXIST     400.00    1.0    2.00\n",
         " ***ERROR*** more than 100 points in the section at    3+ 0.00\n"},
        // The header that ends a section without points is kept for the next section.
        {"header without points", "EXIST 100\nEXIST 200 1 2\n", " EXIST     200.00    1.0    2.00\n",
         " ***ERROR*** no points in the section at    1+ 0.00 - section dropped\n"},
        {"no points on the continuation lines", "EXIST 100\n*\nEXIST 200 1 2\n",
         " EXIST     200.00    1.0    2.00\n", "no points in the section at    1+ 0.00"},
        {"header without points at the end", "EXIST 100 5\n", "", "no points in the section at    1+ 0.00"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const Merge m = merge(dir, c.first, "");
        EXPECT_EQ(m.result.status, 1) << c.name;  // a normal end after errors
        EXPECT_EQ(m.merged, c.merged) << c.name;
        EXPECT_TRUE(shows(m.result, c.message)) << c.name << "\n" << m.result.output;
    }
}

// A file that ends inside its last line was cut short: the section of that line is dropped with
// a message naming the file, the sections before it are merged, and the run ends with the
// status for errors.
TEST(Merger, SectionFileCutInsideALineIsSaidSo) {
    const std::string whole = "EXIST 100 -10 100 0 101\nEXIST 200 -10 200 0 201\n* 10 20";
    for (const std::string& first : std::vector<std::string>{whole, whole + "2.5", "EXIST 100 -10 100 0 101\nEXIST 200 -10 2"}) {
        TempDir dir;
        const Merge m = merge(dir, first, "");
        EXPECT_EQ(m.result.status, 1) << first;
        EXPECT_EQ(m.merged, " EXIST     100.00  -10.0  100.00    0.0  101.00\n") << first;
        EXPECT_TRUE(shows(m.result, " ***ERROR*** section file first.sec\n"
                                    "             ends inside a line: its last section is dropped\n"
                                    " **REPORTED BY** GINPUT\n"))
            << m.result.output;
    }
    // The same file with its last line ended is whole.
    TempDir dir;
    const Merge m = merge(dir, whole + "\n", "");
    EXPECT_EQ(m.result.status, 0) << m.result.output;
    EXPECT_EQ(m.merged, " EXIST     100.00  -10.0  100.00    0.0  101.00\n"
                        " EXIST     200.00  -10.0  200.00    0.0  201.00   10.0   20.00\n");
}

TEST(Merger, ReadsSectionsByTheReadingRules) {
    struct Case {
        const char* name;
        std::string first;
        std::string merged;
    };
    const Case cases[] = {
        {"station only, then a continuation line", "FINISH 100\n* 1 2 3 4\n",
         " FINISH    100.00    1.0    2.00    3.0    4.00\n"},
        {"trailing single value ignored", "EXIST 100 1 2 3\n", " EXIST     100.00    1.0    2.00\n"},
        {"equal offsets accepted", "EXIST 100 1 2 1 3\n", " EXIST     100.00    1.0    2.00    1.0    3.00\n"},
        {"stray continuation lines skipped", "* 1 2\n* 3 4\nEXIST 100 1 2\n", " EXIST     100.00    1.0    2.00\n"},
        {"rejected lines skipped", "EXIST 100 1 2\nEXIST 1.5.2 1 2\nexist 300 1 2\n* 3 4\nFINISH 400 1 2\n",
         " EXIST     100.00    1.0    2.00\n FINISH    400.00    1.0    2.00\n"},
        {"comma fields and comments", "EXIST 100,-.5,2 ! left edge\n", " EXIST     100.00   -0.5    2.00\n"},
        {"END ends the file", "EXIST 100 1 2\nEND\nEXIST 200 1 2\n", " EXIST     100.00    1.0    2.00\n"},
        {"negative station", "EXIST -50 1 2\n", " EXIST     -50.00    1.0    2.00\n"},
        // Numbers are built digit by digit in single precision: 0.35 becomes 0.35000002 and
        // 1.35 becomes 1.3499999, which the one-decimal offsets show.
        {"single-precision numbers", "EXIST 100 0.35 1 1.35 2\n", " EXIST     100.00    0.4    1.00    1.3    2.00\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const Merge m = merge(dir, c.first, "");
        EXPECT_EQ(m.merged, c.merged) << c.name << "\n" << m.result.output;
    }
}

TEST(Merger, OddContinuationLineLosesItsLastValue) {
    TempDir dir;
    const Merge m = merge(dir, "EXIST 100 1 2\n* 3 4 5\n", "");
    EXPECT_EQ(m.merged, " EXIST     100.00    1.0    2.00    3.0    4.00\n");
    EXPECT_TRUE(shows(m.result, " **WARNING** odd number of values on a line of the section at    1+ 0.00\n"));
}

TEST(Merger, UsesOnlyTheStoredValuesOfALineWithTooMany) {
    // 26 values: the reader keeps 25 (station and 12 pairs) and reports the rest.
    std::string header = "EXIST 100";
    std::string expected = " EXIST     100.00";
    for (int i = 1; i <= 12; ++i) header += " " + std::to_string(i) + " 7";
    header += " 99\n";
    std::string merged = " EXIST     100.00    1.0    7.00    2.0    7.00    3.0    7.00    4.0    7.00\n";
    merged += " *                   5.0    7.00    6.0    7.00    7.0    7.00    8.0    7.00\n";
    merged += " *                   9.0    7.00   10.0    7.00   11.0    7.00   12.0    7.00\n";
    TempDir dir;
    const Merge m = merge(dir, header, "");
    EXPECT_EQ(m.merged, merged);
    EXPECT_TRUE(shows(m.result, "too many values")) << m.result.output;
}

TEST(Merger, SectionsThatDoNotFitTheColumnsAreRefusedOnceEach) {
    // A station of 9.9E9 is not the end-of-file station: each section is met once. Neither fits
    // the 9 columns of the station; written as asterisks they could not be read back.
    TempDir dir;
    const Merge m = merge(dir, "EXIST 9900000000 1 2\n", "FINISH 100 1 2\nFINISH 99000000000 3 4\n");
    EXPECT_EQ(m.merged, " FINISH    100.00    1.0    2.00\n");
    const std::string refused = " ***ERROR*** section*****+";
    std::size_t shown = 0;
    for (std::size_t at = m.result.output.find(refused); at != std::string::npos;
         at = m.result.output.find(refused, at + 1))
        ++shown;
    EXPECT_EQ(shown, 2u) << m.result.output;
    EXPECT_TRUE(shows(m.result, " not written: a value is too wide for its column\n **REPORTED BY** WRTSCT\n"));
}

TEST(Merger, RefusesValuesThatWouldRunIntoTheFieldBefore) {
    // Offsets have 7 columns and elevations 8; a number that fills its field would touch the
    // one before it. The first offset of a continuation line follows blanks and may fill it.
    struct Case {
        const char* name;
        std::string first;
        std::string merged;
    };
    std::string eight = "EXIST 100";
    for (int i = 0; i < 4; ++i) eight += " " + std::to_string(i) + " 1";
    const Case cases[] = {
        {"station fills its field", "EXIST 123456.78 1 2\n", " EXIST  123456.78    1.0    2.00\n"},
        {"offset too wide for its field", "EXIST 100 -12345.6 2\n", ""},
        {"offset fills its field", "EXIST 100 -1234.5 2\n", ""},
        {"offset leaves one blank", "EXIST 100 -123.4 2\n", " EXIST     100.00 -123.4    2.00\n"},
        {"elevation fills its field", "EXIST 100 1 12345.67\n", ""},
        {"first offset of a continuation line", eight + " 99999.4 1\n",
         " EXIST     100.00    0.0    1.00    1.0    1.00    2.0    1.00    3.0    1.00\n"
         " *               99999.4    1.00\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const Merge m = merge(dir, c.first, "");
        EXPECT_EQ(m.merged, c.merged) << c.name;
        EXPECT_EQ(shows(m.result, "too wide for its column"), c.merged.empty()) << c.name << "\n" << m.result.output;
    }
}

TEST(MergerDialogue, ReasksFilesThatCannotBeOpened) {
    TempDir dir;
    write_file(dir / "first.sec", exist());
    write_file(dir / "second.sec", finish());
    const RunResult r =
        run_program("sorvin", dir.path(), "missing.sec\nfirst.sec\nsecond.sec\nfirst.sec\nmerged.sec\n");
    EXPECT_EQ(r.status, 0);
    const std::string refused = "\n\n \a*** COULD NOT OPEN FILE ***\n";
    EXPECT_TRUE(shows(r, " SORVIN input file #1 ?  " + refused + " SORVIN input file #1 ?  \n")) << r.output;
    // The output may not replace an input.
    EXPECT_TRUE(shows(r, " SORVIN output file ?  " + refused +
                             " ***ERROR*** first.sec is a file this run already reads or writes\a\n"
                             " SORVIN output file ?  \n"))
        << r.output;
    EXPECT_EQ(read_file(dir / "first.sec"), exist());
    EXPECT_EQ(read_file(dir / "merged.sec"), e100 + f150 + e200 + f200 + f250);
}

TEST(MergerDialogue, EndOfInputEndsNormally) {
    for (const char* answers : {"", "first.sec\n", "first.sec\nsecond.sec\n"}) {
        TempDir dir;
        write_file(dir / "first.sec", exist());
        write_file(dir / "second.sec", finish());
        const RunResult r = run_program("sorvin", dir.path(), answers);
        EXPECT_EQ(r.status, 0) << answers;
        EXPECT_TRUE(r.output.ends_with("  \n\n\n User termination of program\n NORMALLY\n")) << r.output;
    }
}

}  // namespace

namespace {

using namespace testing_support;

TEST(Merger, SectionWithAnUnreadableLineIsDroppedWithAMessage) {
    // Section 100 lost the points of its rejected continuation line: merged, it would pass for
    // a whole section. The rejected header takes its continuation line with it.
    TempDir dir;
    write_file(dir / "first.sec", "EXIST 100 1 2\n* 3 4\n* 5 x\n* 7 8\nEXIST 1.5.2 1 2\n* 9 9\nEXIST 300 1 2\n");
    write_file(dir / "second.sec", "");
    const RunResult r = run_program("sorvin", dir.path(), "first.sec\nsecond.sec\nmerged.sec\n");
    EXPECT_EQ(read_file(dir / "merged.sec"), " EXIST     300.00    1.0    2.00\n");
    EXPECT_NE(r.output.find("bad number"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" ***ERROR*** unreadable line in the section at    1+ 0.00 - section dropped\n"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(" ***ERROR*** section header cannot be read - section dropped\n"), std::string::npos)
        << r.output;
}

}  // namespace

namespace {

using namespace testing_support;

// With another number of keywords the end of a file would not read as END: SORVIN wrote
// message 131 without end (5 lines) or spun silently (3 lines).
TEST(MergerStartUp, KeywordFileOfAnotherLengthEndsTheRun) {
    for (const char* keywords : {"FINISH\nEXIST\n*\nEND\nSTOP\n", "FINISH\nEXIST\n*\n"}) {
        TempDir dir;
        write_file(dir / "SORVIN.CMD", keywords);
        write_file(dir / "first.sec", "EXIST 100\n");
        write_file(dir / "second.sec", "");
        const RunResult r = run_program("sorvin", dir.path(), "first.sec\nsecond.sec\nmerged.sec\n");
        EXPECT_NE(r.status, 0) << keywords;
        EXPECT_NE(r.output.find(" ***SEVERE** keyword file does not hold the expected commands: SORVIN.CMD\n"
                                " **REPORTED BY** SORVIN\n"),
                  std::string::npos)
            << r.output;
        // Before any question is asked, and without the normal end.
        EXPECT_EQ(r.output.find("SORVIN input file #1"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("NORMALLY"), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir / "merged.sec"));
    }
}

}  // namespace

// A value that shows as zero is written without a sign, as TOLM writes it: offsets just left
// of the centre (-0.04) and an elevation of -0.001.
TEST(Merger, ValuesThatShowAsZeroHaveNoSign) {
    TempDir dir;
    const Merge m = merge(dir, "FINISH    300.00     -0.04    -0.001      5.00     -0.003\n", "");
    EXPECT_EQ(m.merged, " FINISH    300.00    0.0    0.00    5.0    0.00\n");
}
