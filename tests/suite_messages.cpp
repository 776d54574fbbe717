/*
 * Checks how numbered messages are laid out, where they go and when they end a program, plus the
 * banner, the page header and the width check on the catalogue. The fixture writes a small
 * catalogue, but a test must open it with OPNERR before ERROR can find a layout in it. Output for
 * unit 6 gathers in the shared string screen, which is cleared between cases. A severe message
 * arrives as a thrown ProgramStop, which report turns into an optional. The last two tests do
 * without the fixture: one measures layouts directly, the other runs the catalogue compiler as a
 * separate process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "suite/text.hpp"
#include "support/test_support.hpp"

using namespace testing_support;

namespace {

struct MessageFixture : SuiteTest {
    void SetUp() override {
        SuiteTest::SetUp();
        // An entry holds a kind, a severity and a layout, and its place in the list is its message
        // number. The kind picks the value handed to the layout: none for 1, the real for 2 and 3,
        // the integer for 4, the text for 5. The tests refer to these numbers, so a new entry
        // belongs at the end.
        write_catalogue(dir / "ERRMSG.$CT",
                        {{1, 2, "(A,'NO POINTS')"},                         // 1
                         {2, 1, "(A,'VALUE ',F8.3)"},                       // 2
                         {3, 2, "(A,'STATION ',I5,'+',F5.2)"},              // 3
                         {4, 3, "(A,'COUNT ',I4)"},                         // 4
                         {5, 4, "(A,'FILE ',A)"},                           // 5
                         {4, 2, "(A,'TEXT ',A)"},                           // 6: layout does not fit kind 4
                         {1, 0, "(A,'ODD SEVERITY',/,1X,'SECOND LINE')"}}); // 7
    }

    // Runs ERROR and tells whether it stopped the program, and with which text.
    std::optional<suite::ProgramStop> report(int number, const char* routine, const char* text = " ",
                                             float real = 0, int16_t integer = 0) {
        // Only ProgramStop is caught, so another exception still fails the test. An empty result
        // means that ERROR returned and the program would go on.
        try {
            suite::ERROR(number, routine, text, real, integer);
        } catch (const suite::ProgramStop& stop) {
            return stop;
        }
        return std::nullopt;
    }
};

TEST_F(MessageFixture, FormatsEachKind) {
    // The third argument is the listing's unit, 0 when there is none, and the fourth is the
    // screen's.
    suite::OPNERR(10, "ERRMSG.$CT", 0, 6);
    struct Case {
        int number;
        float real;
        int16_t integer;
        const char* text;
        std::vector<std::string> lines;
    };
    // Kind 3 splits its real into hundreds and remainder: 1234.56 gives 12 and 34.56. For -1234.56
    // the remainder -34.56 needs six characters, one more than F5.2 has, so that field fills with
    // asterisks while -12 still fits I5. Severity 0 is shown with the same word as severity 1.
    const Case cases[] = {
        {1, 0, 0, " ", {" ***ERROR*** NO POINTS", " **REPORTED BY** RDTMIN"}},
        {2, 2.5f, 0, " ", {" **WARNING** VALUE    2.500", " **REPORTED BY** RDTMIN"}},
        {3, 1234.56f, 0, " ", {" ***ERROR*** STATION    12+34.56", " **REPORTED BY** RDTMIN"}},
        {3, -1234.56f, 0, " ", {" ***ERROR*** STATION   -12+*****", " **REPORTED BY** RDTMIN"}},
        // 1e30 in single precision is 1000000015047466219876688855040: hundreds beyond any
        // field, remainder 40.
        {3, 1e30f, 0, " ", {" ***ERROR*** STATION *****+40.00", " **REPORTED BY** RDTMIN"}},
        {7, 0, 0, " ", {" **WARNING** ODD SEVERITY", " SECOND LINE", " **REPORTED BY** RDTMIN"}},
        // A layout that does not fit its values: the not-available line, no reporter line.
        {6, 0, 5, " ", {" ***ERROR***    6 from program - message not available"}},
        {99, 0, 0, " ", {" ***ERROR***   99 from program - message not available"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        screen.clear();
        EXPECT_FALSE(report(c.number, "RDTMIN", c.text, c.real, c.integer));
        EXPECT_EQ(split_lines(screen), c.lines);
    }
}

TEST_F(MessageFixture, WritesToListingAndScreen) {
    ASSERT_FALSE(suite::TXOPEN(11, "RUN.LIS", true));
    suite::OPNERR(10, "ERRMSG.$CT", 11, 6);
    EXPECT_FALSE(report(1, "RDTMIN"));
    // The listing must be closed before it is read, because a new file takes its name in the
    // directory only at the close.
    suite::FLCLOS(11, "RUN.LIS", false);
    EXPECT_EQ(screen, " ***ERROR*** NO POINTS\n **REPORTED BY** RDTMIN\n");
    EXPECT_EQ(read_file(dir / "RUN.LIS"), screen);
}

TEST_F(MessageFixture, SevereStopsAsEachProgramDoes) {
    struct Case {
        suite::Program program;
        int number;
        bool stops;
        const char* text;
    };
    // Message 4 has severity 3, which stops terrain, tolm and murvo but lets sorvin and velkaro go
    // on. Message 5 has severity 4, which stops sorvin too. The stop text also depends on the
    // program: ABNORMALLY for terrain and tolm, empty for murvo and sorvin.
    const Case cases[] = {
        {suite::Program::terrain, 4, true, "ABNORMALLY"},
        {suite::Program::tolm, 4, true, "ABNORMALLY"},
        {suite::Program::murvo, 4, true, ""},
        {suite::Program::sorvin, 4, false, ""},
        {suite::Program::velkaro, 4, false, ""},
        {suite::Program::sorvin, 5, true, ""},
        {suite::Program::terrain, 5, true, "ABNORMALLY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        suite::set_program(c.program);
        suite::OPNERR(10, "ERRMSG.$CT", 0, 6);
        screen.clear();
        const auto stop = report(c.number, "TRIOPT", "X.DAT", 0, 7);
        ASSERT_EQ(stop.has_value(), c.stops);
        // Without a stop the optional is empty and must not be dereferenced below.
        if (!c.stops) continue;
        EXPECT_EQ(stop->text, c.text);
        EXPECT_NE(stop->status, 0);
        EXPECT_NE(screen.find(" **REPORTED BY** TRIOPT\n **SEVERE ERROR**   **execution terminated**\n"),
                  std::string::npos);
    }
}

TEST_F(MessageFixture, MissingCatalogue) {
    std::filesystem::remove(dir / "ERRMSG.$CT");
    setenv("EARTHWORK_DATA", dir.path().c_str(), 1);  // no installation copy either
    suite::OPNERR(10, "ERRMSG.$CT", 0, 6);
    EXPECT_EQ(screen,
              "     ***ERROR*** could not open ERRMSG.$CT\n     error detected in OPNERR\n\n\n");
    screen.clear();
    // Apart from velkaro, tested below, a run outlives the missing catalogue: the message keeps
    // its number, set in five columns, but loses its text and its reporter line.
    EXPECT_FALSE(report(26, "RDTMIN"));
    EXPECT_EQ(screen, " ***ERROR***   26 from program - message not available\n");

    suite::set_program(suite::Program::velkaro);
    try {
        suite::OPNERR(10, "ERRMSG.$CT", 0, 6);
        FAIL() << "velkaro cannot run without its catalogue";
    } catch (const suite::ProgramStop& stop) {
        EXPECT_EQ(stop.text, "");
    }
}

// The fixture has written the catalogue, but no OPNERR call comes first, so even the screen unit
// has to come from a default.
TEST_F(MessageFixture, MessageBeforeTheCatalogueIsOpenGoesToTheScreen) {
    EXPECT_FALSE(report(15, "TMTPTF"));
    EXPECT_EQ(screen, " ***ERROR***   15 from program - message not available\n");
}

TEST_F(MessageFixture, BannerClock) {
    struct Case {
        suite::ClockTime time;
        const char* date;
        const char* clock;
    };
    // The hours cover both ends of the twelve-hour clock: 0 becomes 12 am, 12 stays 12 pm and 13
    // becomes 1 pm. Day, hour, minute and second are padded with a blank, not a zero, to two
    // columns.
    const Case cases[] = {
        {{2026, 1, 5, 0, 30, 0, 0}, "       Date:  5-Jan-2026", "       Time: 12:30: 0 am"},
        {{2026, 12, 22, 12, 0, 0, 0}, "       Date: 22-Dec-2026", "       Time: 12: 0: 0 pm"},
        {{1999, 7, 31, 13, 5, 7, 0}, "       Date: 31-Jul-1999", "       Time:  1: 5: 7 pm"},
        {{2001, 3, 1, 9, 5, 3, 0}, "       Date:  1-Mar-2001", "       Time:  9: 5: 3 am"},
    };
    for (const auto& c : cases) {
        screen.clear();
        suite::reset_messages();
        suite::set_clock_for_tests(&c.time);
        suite::BANNER(6, "TERRAIN - version 2.09");
        const auto lines = split_lines(screen);
        ASSERT_EQ(lines.size(), 12u);
        EXPECT_EQ(lines[0], "");
        EXPECT_EQ(lines[1], " " + std::string(54, '*'));
        EXPECT_EQ(lines[3], "       TERRAIN - version 2.09");
        // Seven blanks of indent, then the notice padded to its full 70 columns.
        EXPECT_EQ(lines[4].size(), 7u + 70u);
        EXPECT_EQ(lines[6], c.date);
        EXPECT_EQ(lines[7], c.clock);
        EXPECT_EQ(lines[8], "");
        EXPECT_EQ(lines[9], lines[1]);
        EXPECT_EQ(lines[10], "");
        EXPECT_EQ(lines[11], "");
    }
    // The clock was given the address of an array element, so it is reset while the array still
    // exists.
    suite::set_clock_for_tests(nullptr);
}

TEST_F(MessageFixture, MurvoAndSorvinShowAFixedMakerLine) {
    // TERRAIN shows its notice in all 70 columns; MURVO and SORVIN a fixed line of their own,
    // without the notice's padding, and they set no notice.
    for (suite::Program p : {suite::Program::terrain, suite::Program::murvo, suite::Program::sorvin}) {
        suite::reset_messages();
        suite::set_program(p);
        screen.clear();
        suite::BANNER(6, "T");
        const auto lines = split_lines(screen);
        ASSERT_EQ(lines.size(), 12u);
        const bool fixed = p != suite::Program::terrain;
        // Comparing two truth values checks both directions at once: 77 columns for terrain,
        // another length for the fixed lines.
        EXPECT_EQ(lines[4].size() == 77u, !fixed);
        EXPECT_EQ(lines[4].rfind("       Earthwork design suite - ", 0), 0u);
        // The line starts with seven blanks, so equality can hold only because trim leaves leading
        // blanks alone; what it detects is padding at the end.
        EXPECT_EQ(lines[4] == suite::trim(lines[4]), fixed);
        EXPECT_EQ(suite::page_header().notice_length == 0, fixed);
    }
}

TEST_F(MessageFixture, PageHeader) {
    const suite::ClockTime t{2026, 12, 22, 13, 5, 7, 0};
    suite::set_clock_for_tests(&t);
    suite::SETNTC("Maker line");
    const std::string title = "A TITLE THAT IS LONGER THAN THIRTY CHARACTERS";
    suite::BANNER(6, title);
    EXPECT_NE(screen.find("       " + title + "\n"), std::string::npos);  // whole in the banner
    ASSERT_FALSE(suite::TXOPEN(11, "P.LIS", true));
    // PGHEAD takes its output unit from the shared page state, and its title and notice from the
    // earlier BANNER and SETNTC calls.
    suite::page_state().LSUNIT = 11;
    suite::PGHEAD();
    suite::FLCLOS(11, "P.LIS", false);
    const auto lines = split_lines(read_file(dir / "P.LIS"));
    ASSERT_EQ(lines.size(), 3u);
    // The title is cut to 30 characters, here ending in "THAN TH", so that date, time and page
    // number keep their columns.
    EXPECT_EQ(lines[0], "\f " + title.substr(0, 30) + std::string(11, ' ') + "22-Dec-2026" + std::string(5, ' ') +
                            " 1: 5: 7 pm" + std::string(6, ' ') + "PAGE    1");
    EXPECT_EQ(lines[1].rfind(" Maker line  ", 0), 0u);
    EXPECT_EQ(lines[2], "");
    // The three header lines already count as used on the page, and PAGENO holds the number of the
    // next page, not of the one just begun.
    EXPECT_EQ(suite::page_state().LINUSD, 3);
    EXPECT_EQ(suite::page_state().PAGENO, 2);
    suite::set_clock_for_tests(nullptr);
}

}  // namespace

namespace {

using namespace testing_support;

TEST(CatalogueWidth, MessagesAreMeasuredWithTheWidestValuesOfTheirKind) {
    struct Case {
        int kind;
        const char* layout;
        int longest_text;
        std::vector<std::size_t> widths;  // of each line; none: the layout does not fit the kind
    };
    // The first line includes the 13 columns of the longest word, " ***ERROR*** ". So F8.3 after
    // "value " gives 13 + 6 + 8 = 27, and a 40-character name after "file " gives 13 + 5 + 40 =
    // 58. A continuation line has no word: 1 + 40 = 41.
    const Case cases[] = {
        {1, "(A,'fixed text')", 40, {23}},
        {2, "(A,'value ',F8.3)", 40, {27}},
        {3, "(A,'at ',I5,'+',F5.2)", 40, {27}},
        {4, "(A,'point ',I6)", 40, {25}},
        {5, "(A,'file ',A)", 40, {58}},
        {5, "(A,'file ',A)", 8, {26}},
        {5, "(A,'name:',/,1X,A)", 40, {18, 41}},
        {9, "(A,'any other kind shows the word only')", 40, {47}},
        {4, "(A,'text ',A)", 40, {}},
        {2, "(A,'value ',I4)", 40, {}},
    };
    for (const Case& c : cases) {
        const auto lines = suite::widest_message(c.kind, c.layout, c.longest_text);
        std::vector<std::size_t> widths;
        if (lines)
            for (const std::string& line : *lines) widths.push_back(line.size());
        EXPECT_EQ(widths, c.widths) << c.layout;
    }
}

// The build compiles the catalogue with this check: a message wider than 80 columns, or one
// whose layout does not fit its kind, fails it.
TEST(CatalogueWidth, CompilerRefusesAMessageWiderThanTheScreen) {
    TempDir dir;
    const std::string compiler = bin_dir() + "/../tools/catalogue_compiler";
    // Returns the exit status with the error text. Each call overwrites the source and the error
    // file, so the text is read back at once.
    auto compile = [&](const std::string& source) {
        write_file(dir / "errmsg.txt", source);
        const std::string command = "'" + compiler + "' '" + (dir / "OUT.CT").string() + "' '" +
                                    (dir / "errmsg.txt").string() + "' 2>'" + (dir / "errors").string() + "'";
        const int status = std::system(command.c_str());
        return std::pair{status, read_file(dir / "errors")};
    };
    // 13 + 67 columns: fits; 13 + 68: one column too many.
    EXPECT_EQ(compile("1 1 2 (A,'" + std::string(67, 'x') + "')\n").first, 0);
    const auto wide = compile("1 1 2 (A,'" + std::string(68, 'x') + "')\n");
    EXPECT_NE(wide.first, 0);
    EXPECT_NE(wide.second.find("message 1 is 81 columns wide"), std::string::npos) << wide.second;
    // A name of 40 characters unless the kind says the texts are shorter.
    EXPECT_NE(compile("5 5 1 (A,'" + std::string(28, 'x') + "',A)\n").first, 0);
    // With 40 characters the line would take 13 + 28 + 40 = 81 columns; the 27 after the colon
    // brings it down to 68.
    EXPECT_EQ(compile("5 5:27 1 (A,'" + std::string(28, 'x') + "',A)\n").first, 0);
    const auto unfit = compile("6 4 1 (A,'text ',A)\n");
    EXPECT_NE(unfit.first, 0);
    EXPECT_NE(unfit.second.find("cannot be applied to the values of kind 4"), std::string::npos) << unfit.second;
    // This layout suits kind 5 and would be narrow enough, so it is the text length of 0 that is
    // refused.
    EXPECT_NE(compile("7 5:0 1 (A,A)\n").first, 0);
}

}  // namespace
