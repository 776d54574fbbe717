// The opening dialogue of TERRAIN, driven through piped answers as a user scripts it.
#include <gtest/gtest.h>

#include "suite/text.hpp"
#include "support/test_support.hpp"

using namespace testing_support;

namespace {

// Compares whole lines, so leading blanks, padding and the bell character "\a" must match exactly;
// a fragment of a longer line does not count.
bool has_line(const std::string& output, const std::string& line) {
    for (const auto& l : split_lines(output)) {
        if (l == line) return true;
    }
    return false;
}

// Four corners of a 10 by 10 square and two points inside it. ListingEchoesTheCards compares the
// first and third card with the listing, so a change of spacing or order here must be repeated
// there.
const char* kSmallSite =
    "POINTS 100 100 10  110 100 11  110 110 12  100 110 13\n"
    "POINTS 105 104 12.5  103 108 12\n"
    "BUILD_MODEL\n";

// Each case gives a longer start of the same dialogue and lets the input run out at the next
// question: input file, listing yes or no, listing name after y, model name after n.
TEST(TerrainDialogue, EndOfInputAtEachQuestionAborts) {
    struct Case {
        std::string answers;
        std::string abort_line;
    };
    // The leading blanks and the case of USER differ from question to question. The comparison is
    // exact, so these differences are part of what is checked.
    const Case cases[] = {
        {"", "  USER requested abort of TERRAIN"},
        {"site.cmd\n", " USER requested abort of TERRAIN"},
        {"site.cmd\ny\n", " USER requested abort of TERRAIN"},
        {"site.cmd\nn\n", " User requested abort of TERRAIN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        TempDir dir;
        write_file(dir / "site.cmd", kSmallSite);
        const RunResult run = run_program("terrain", dir.path(), c.answers);
        EXPECT_EQ(run.status, 0);
        const auto lines = split_lines(run.output);
        // Must stop the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.abort_line);  // no termination text after an abort
    }
}

// One run meets a refusal at several questions. nosuch.cmd and the 41-letter name are refused and
// SITE.CMD is taken; q is refused and y is taken; old.lis exists and brings up the menu, which
// refuses 7 and x; 2 asks for another name and new.lis is taken. The input then ends at the model
// name question.
TEST(TerrainDialogue, BannerAndRefusedAnswers) {
    TempDir dir;
    write_file(dir / "site.cmd", kSmallSite);
    write_file(dir / "old.lis", "old listing\n");
    // One character over the limit of 40.
    const std::string long_name(41, 'a');
    const RunResult run = run_program(
        "terrain", dir.path(),
        "nosuch.cmd\n" + long_name + "\nSITE.CMD\nq\ny\nold.lis\n7\nx\n2\nnew.lis\n");
    const std::string& out = run.output;
    EXPECT_EQ(run.status, 0);
    const auto lines = split_lines(out);
    // The highest index read below is 12, so at least 13 lines are needed.
    ASSERT_GT(lines.size(), 12u);
    EXPECT_EQ(lines[1], " " + std::string(54, '*'));
    EXPECT_EQ(lines[3], "       TERRAIN - version 2.09");
    EXPECT_EQ(lines[4], "       " + suite::pad("Earthwork Design Suite - Terrain Modelling Systems", 70));
    EXPECT_EQ(lines[12], " Enter name of TERRAIN input file ? ");
    EXPECT_TRUE(has_line(out, " ***ERROR*** could not open file " + suite::pad("nosuch.cmd", 40) + "\a"));
    EXPECT_TRUE(has_line(out, " ***ERROR*** name longer than 40 characters\a"));
    // The file is found whatever the letter case typed.
    EXPECT_TRUE(has_line(out, " ***ERROR*** invalid answer q\a"));
    EXPECT_TRUE(has_line(out, " **WARNING** file old.lis exists\a"));
    EXPECT_TRUE(has_line(out, " **WARNING** invalid selection        7"));
    // The menu: shown for the first answer, again after 7 and after the non-numeric x.
    const std::string menu = "\n\n\n     SELECT OPTION\n\n   1 - Overwrite file\n   2 - Select another file\n"
                             "   3 - QUIT\n\n\n Enter selection > \n";
    std::size_t count = 0;
    // The search restarts one character after each hit, so it counts every place where the whole
    // menu text appears.
    for (std::size_t at = out.find(menu); at != std::string::npos; at = out.find(menu, at + 1)) ++count;
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(read_file(dir / "old.lis"), "old listing\n");  // selection 2 kept it
    // The listing file exists even though the run is aborted at the question that follows it.
    EXPECT_TRUE(std::filesystem::exists(dir / "new.lis"));
    // This spelling, with "User", is the one for input that ends at the model name question, so it
    // also shows that the dialogue got that far.
    EXPECT_EQ(lines.back(), " User requested abort of TERRAIN");
}

// The 37-letter name is refused, then SITE brings up the menu. 5 and z bring it up again, 2 goes
// back to the name question, the second SITE brings it up a fourth time and 3 quits.
TEST(TerrainDialogue, ExistingModelMenu) {
    TempDir dir;
    write_file(dir / "site.cmd", kSmallSite);
    // The header file alone is enough for the model to count as existing. Its content is compared
    // at the end to show that nothing was overwritten.
    write_file(dir / "SITE.HED", "old");
    const std::string long_model(37, 'm');
    const RunResult run =
        run_program("terrain", dir.path(), "site.cmd\nn\n" + long_model + "\nSITE\n5\nz\n2\nSITE\n3\n");
    EXPECT_EQ(run.status, 0);
    // The bell stands between the file name and "exists" here, while in the listing file warning
    // it ends the line.
    const std::string block = " **WARNING** file SITE.HED\a exists\n\n          SELECT OPTION\n\n"
                              "     1 - overwrite files\n     2 - select another name\n     3 - quit\n\n"
                              "     SELECTION > \n";
    std::size_t count = 0;
    for (std::size_t at = run.output.find(block); at != std::string::npos; at = run.output.find(block, at + 1))
        ++count;
    EXPECT_EQ(count, 4u);  // first time, after 5, after z, and for the second SITE
    EXPECT_TRUE(has_line(run.output, " ***ERROR*** model name longer than 36 characters\a"));
    EXPECT_TRUE(has_line(run.output, " ***ERROR*** invalid response\a"));
    EXPECT_EQ(split_lines(run.output).back(), " User requested abort of TERRAIN");
    EXPECT_EQ(read_file(dir / "SITE.HED"), "old");
}

// A stop asked for by a card is a normal end with status 0, and its message must be the last line
// even though another card follows it.
TEST(TerrainDialogue, StopCardEndsWithoutTerminationText) {
    TempDir dir;
    write_file(dir / "stop.cmd", "POINTS 1 2 3\nSTOP\nPOINTS 4 5 6\n");
    const RunResult run = run_program("terrain", dir.path(), "stop.cmd\nn\nSITE\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(split_lines(run.output).back(), " STOP command in input file - TERRAIN terminated");
}

TEST(TerrainDialogue, ListingEchoesTheCards) {
    TempDir dir;
    write_file(dir / "site.cmd", kSmallSite);
    const RunResult run = run_program("terrain", dir.path(), "site.cmd\ny\nrun.lis\nSITE\n");
    const auto listing = split_lines(read_file(dir / "run.lis"));
    ASSERT_GE(listing.size(), 6u);
    // rfind with position 0 tests for a prefix: the listing has to open with a form feed directly
    // before the title.
    EXPECT_EQ(listing[0].rfind("\f TERRAIN - version 2.09", 0), 0u);
    EXPECT_NE(listing[0].find("PAGE    1"), std::string::npos);
    // Cards are echoed with one blank in front and start at the fourth line, so the three cards of
    // kSmallSite take indexes 3 to 5.
    EXPECT_EQ(listing[3], " POINTS 100 100 10  110 100 11  110 110 12  100 110 13");
    EXPECT_EQ(listing[5], " BUILD_MODEL");
}

}  // namespace

namespace {

// The scratch files are created after the catalogue is open, so their failures show as
// catalogue messages with the consequences of their severities.
TEST(TerrainDialogue, ScratchFileFailuresAreCatalogueMessages) {
    struct Case {
        const char* blocked;  // a directory of this name makes the file impossible to create
        std::vector<std::string> last_lines;
        bool abnormal;
    };
    // The severe failure ends with the termination lines and ABNORMALLY, the plain error with its
    // message and reporter. Both must still give a non-zero status.
    const Case cases[] = {
        {"SCRATCH",
         {" ***SEVERE** could not create the raw point scratch file", " **REPORTED BY** TMTPTF",
          " **SEVERE ERROR**   **execution terminated**", " ABNORMALLY"},
         true},
        {"SCRTC4", {" ***ERROR*** could not create the scratch file SCRTC4", " **REPORTED BY** TMPATH"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocked);
        TempDir dir;
        write_file(dir / "site.cmd", kSmallSite);
        std::filesystem::create_directory(dir / c.blocked);
        const RunResult run = run_program("terrain", dir.path(), "site.cmd\nn\nSITE\n");
        EXPECT_NE(run.status, 0);
        const auto lines = split_lines(run.output);
        ASSERT_GE(lines.size(), c.last_lines.size());
        // Takes as many lines from the end as the case expects; the size check above keeps the
        // start from falling before begin().
        const std::vector<std::string> tail(lines.end() - static_cast<long>(c.last_lines.size()), lines.end());
        EXPECT_EQ(tail, c.last_lines);
        EXPECT_EQ(run.output.find("not available"), std::string::npos);
    }
}

}  // namespace

namespace {

TEST(TerrainDialogue, SevereStopLeavesNoScratchFile) {
    // Two points on a path: the correction files exist when the mesh stage finds too few points.
    TempDir dir;
    write_file(dir / "line.cmd", "PATH 0 0 1 10 0 2\nCLOSE\n");
    const RunResult run = run_program("terrain", dir.path(), "line.cmd\nn\nSITE\n");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(split_lines(run.output).back(), " ABNORMALLY");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        left.push_back(entry.path().filename().string());
    }
    // Comparing the whole directory catches a leftover of any name, including a model file of
    // SITE.
    EXPECT_EQ(left, std::vector<std::string>{"line.cmd"});
}

}  // namespace
