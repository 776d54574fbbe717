// Line layouts, loading and renumbering of the converter, driven in-process.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "ptconv/command_lines.hpp"
#include "ptconv/converter.hpp"
#include "ptconv/point_table.hpp"
#include "support/test_support.hpp"

namespace {

using namespace ptconv;
using testing_support::ChangeDir;
using testing_support::TempDir;
using testing_support::write_file;

TEST(CommandLines, Layouts) {
    struct Case {
        std::string line;
        std::string expected;
    };
    // A blank stands before each field whatever its width, so a coordinate of ten columns such as
    // 512345.679 stays apart from its neighbours. The report's elevations widen in the same way.
    const Case cases[] = {
        {point_line("PATH", 3005.0, 5020.0, 53.75f), "PATH  3005.000  5020.000   53.75"},
        {point_line("*", -12.3456, 0.0004, -0.5f), "*   -12.346     0.000   -0.50"},
        // A coordinate that needs more than 9 columns widens its field instead of being lost.
        {point_line("POINTS", 512345.6789, 5123456.789, 1234.5f), "POINTS 512345.679 5123456.789 1234.50"},
        {point_line("*", 1.0, 2.0, 123456.75f), "*     1.000     2.000 123456.75"},
        {boundary_line("DEFINE_BOUNDARY", 2997.75, 5001.5), "DEFINE_BOUNDARY  2997.750  5001.500"},
        {boundary_line("INVERSE", 1.0, -2.0), "INVERSE     1.000    -2.000"},
        {changed_line(-3, -1003), "Point # -3 changed to -1003"},
        {elevations_line(10.5f, 12345.5f), "Els =  10.500    12345.500"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.line, c.expected);
}

// The free-form cards of the tools: values to a fixed number of decimals, and notes wrapped
// within the 80 columns terrain reads.
TEST(CommandLines, FreeFormCardsAndComments) {
    // Rounding -0.0004 to three decimals leaves zero, and the card shows it without a minus sign.
    // The same holds for -0.0 below.
    EXPECT_EQ(command_card("CENTER", {762447.7884, -0.0004, 346.2135}, 3), "CENTER 762447.788 0.000 346.214");
    EXPECT_EQ(command_card("POINTS", {-0.0, 1.5, -2.25}, 4), "POINTS 0.0000 1.5000 -2.2500");
    EXPECT_EQ(command_card("CLOSE", {}, 3), "CLOSE");
    // Six values of 11 columns and their blanks: 4 + 6 * 12 = 76 columns fit, 82 do not.
    EXPECT_EQ(command_card("PATH", {1e6, 1e6, 1e6, 1e6, 1e6, 1e6}, 3).size(), 76u);
    // Each 1e8 takes 13 columns and a blank, so the card would need 4 + 6 * 14 = 88 columns. It is
    // refused, not cut.
    EXPECT_THROW(command_card("PATH", {1e8, 1e8, 1e8, 1e8, 1e8, 1e8}, 3), std::length_error);

    const std::string w39(39, 'w');  // two of them and a blank make a card of 81 columns
    struct Case {
        std::string note;
        std::vector<std::string> cards;
    };
    // Any run of white space becomes one blank, line ends included, so a note cannot put a
    // BUILD_MODEL card of its own into the file. "! " leaves 78 columns: 39 + 1 + 38 fit exactly.
    // A longer word starts a new card and is split, 160 letters into 78, 78 and 4.
    const Case cases[] = {
        {"made  by\ttinconv", {"! made by tinconv"}},
        {"a\r\nBUILD_MODEL", {"! a BUILD_MODEL"}},
        {w39 + " " + std::string(38, 'v'), {"! " + w39 + " " + std::string(38, 'v')}},
        {w39 + " " + w39, {"! " + w39, "! " + w39}},
        {"x " + std::string(160, 'y'), {"! x", "! " + std::string(78, 'y'), "! " + std::string(78, 'y'), "! yyyy"}},
        {"", {"! "}},
    };
    for (const Case& c : cases) EXPECT_EQ(comment_cards(c.note), c.cards) << c.note;
}

TEST(PointTable, ReadsPointsInSinglePrecisionElevation) {
    // The point table is shared by the whole process, so each test that loads points must empty it
    // first.
    reset_points();
    std::istringstream input("12 5000.1 3000.2 10.1\ndesc\n");
    std::ostringstream screen;
    ASSERT_EQ(read_points(input, screen), LoadResult::loaded);
    ASSERT_EQ(points().count, 1);
    // Slots count from 1. The input gives north before east, and the elevation is held as a float,
    // hence 10.1f below.
    const PointSlot& p = points().slot[1];
    EXPECT_EQ(p.number, 12);
    EXPECT_EQ(p.north, 5000.1);
    EXPECT_EQ(p.east, 3000.2);
    EXPECT_EQ(p.elevation, 10.1f);
    EXPECT_EQ(screen.str(), "");
}

TEST(PointTable, NumbersOutsideSixteenBitsAreNotRead) {
    reset_points();
    std::istringstream input("32768 1 2 3\na\n-32768 4 5 6\nb\n");
    std::ostringstream screen;
    read_points(input, screen);
    // The refused record takes its description with it, so the next point lands in slot 1, with
    // -32768 as the lowest number accepted.
    EXPECT_EQ(points().count, 1);
    EXPECT_EQ(points().slot[1].number, -32768);
    EXPECT_EQ(screen.str(), "Point record not read: 32768 1 2 3\n");
}

// Found by fuzzing: a coordinate of 1E33 was written in full, a card of more than 80 columns
// holding a number beyond single precision, and TERRAIN read neither. Values beyond what
// TERRAIN takes (1E15) are not read, like any malformed record.
TEST(PointTable, CoordinatesBeyondWhatTerrainTakesAreNotRead) {
    reset_points();
    // The limit itself is accepted in all three values, on either side of zero. Beyond it the
    // cases cover north, east and elevation in turn, then nan and inf.
    std::istringstream input("1 1E15 -1E15 -1E15\na\n2 1.000001E15 5 6\nb\n3 4 -1E16 6\nc\n4 1 2 1E33\nd\n"
                             "5 1 2 nan\ne\n6 inf 2 3\nf\n");
    std::ostringstream screen;
    read_points(input, screen);
    EXPECT_EQ(points().count, 1);
    EXPECT_EQ(points().slot[1].north, 1E15);
    EXPECT_EQ(screen.str(),
              "Point record not read: 2 1.000001E15 5 6\nPoint record not read: 3 4 -1E16 6\n"
              "Point record not read: 4 1 2 1E33\nPoint record not read: 5 1 2 nan\n"
              "Point record not read: 6 inf 2 3\n");
    // The widest point written is a card TERRAIN reads whole.
    EXPECT_LE(point_line("POINTS", -1E15, -1E15, -1E15f).size(), 80u);
}

TEST(PointTable, RenumberingNeverWraps) {
    reset_points();
    std::istringstream input("32767 1 2 3\na\n32767 4 5 6\nb\n");
    std::ostringstream screen, report;
    read_points(input, screen);
    renumber(report);
    // 32767 + 1000 is more than sixteen bits hold, so the number is stored wider than the range
    // accepted on input. Wrapped, it would turn negative and find_point would miss it.
    EXPECT_EQ(points().slot[2].number, 33767);
    EXPECT_EQ(find_point(33767), 2);
}

TEST(PointTable, UsedSlotsAreListedOnce) {
    reset_points();
    // Slots 1, 2 and 3 are each marked 1000 times, and the list must still have three entries.
    for (int k = 0; k < 3000; ++k) mark_used(1 + k % 3);
    EXPECT_EQ(points().used_count, 3);
    EXPECT_TRUE(is_used(2));
    EXPECT_FALSE(is_used(4));
}

struct InProcess {
    int status;
    std::string screen;
    std::string errors;
};

// File names in the answers are resolved against the working directory, so a test that names files
// needs a ChangeDir in force before calling this.
InProcess run_in(const std::string& answers) {
    std::istringstream keyboard(answers);
    std::ostringstream screen, errors;
    const int status = run_converter(keyboard, screen, errors);
    return {status, screen.str(), errors.str()};
}

TEST(ConverterFiles, OpenFailuresGoToTheErrorStream) {
    TempDir dir;
    ChangeDir here(dir.path());
    write_file(dir / "points.txt", "1 2 3 4\nd\n");
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        const char* answers;
        const char* errors;
    };
    // The cases share one directory, so none may alter points.txt for those after it. A directory
    // or a device is refused as input, PTREC is refused in either role because the report goes
    // there, and the last case runs out of answers before the output name.
    const Case cases[] = {
        {"missing.txt\nout.cmd\n", "copy: Cannot open input file\n"},
        {"folder\nout.cmd\n", "copy: Cannot open input file\n"},
        {"/dev/zero\nout.cmd\n", "copy: Cannot open input file\n"},  // read as one endless line
        {"points.txt\nno/such/dir/out.cmd\n", "copy: Cannot open output file\n"},
        {"points.txt\npoints.txt\n", "copy: Cannot open output file\n"},
        {"points.txt\nPTREC\n", "copy: Cannot open output file\n"},
        {"PTREC\nout.cmd\n", "copy: Cannot open input file\n"},
        {"points.txt\n", "copy: End of input\n"},
    };
    for (const Case& c : cases) {
        const InProcess run = run_in(c.answers);
        EXPECT_EQ(run.status, 2) << c.answers;
        EXPECT_EQ(run.errors, c.errors) << c.answers;
    }
    // After all the failures together there is still no command file, and the input that was also
    // named as output has kept its contents.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.cmd"));
    EXPECT_EQ(testing_support::read_file(dir / "points.txt"), "1 2 3 4\nd\n");
}

TEST(ConverterFiles, ReportThatCannotBeCreated) {
    TempDir dir;
    ChangeDir here(dir.path());
    write_file(dir / "points.txt", "1 2 3 4\nd\n");
    // A directory of that name stops the report from being created as a file. The input is good,
    // so the report is the one thing that fails, and no command file may be left behind.
    std::filesystem::create_directory(dir / "PTREC");
    const InProcess run = run_in("points.txt\nout.cmd\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "copy: Cannot open file PTREC\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.cmd"));
}

}  // namespace
