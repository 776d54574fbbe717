// The converter run end to end with piped answers, as a user scripts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.hpp"

namespace {

using namespace testing_support;

const std::string input_name = "survey_points_of_site.txt";   // longer than 13 characters
const std::string output_name = "site_terrain_commands.cmd";

const std::string menu =
    "Enter Selection\n1 = Path\n2 = Wash\n3 = Remove\n4 = Boundary\n5 = Quit\n6 = Translate\n\n";

// What one run leaves behind: exit status and screen text, the command file, and the renumbering
// report in PTREC.
struct Conversion {
    RunResult result;
    std::string commands;
    std::string report;
};

// Runs the converter on `points` with the two file names answered first, then `answers`.
Conversion convert(const TempDir& dir, const std::string& points, const std::string& answers) {
    write_file(dir / input_name, points);
    Conversion run;
    // The file names are relative, so the program has to run inside the temporary directory. Files
    // are read back after it has ended.
    run.result = run_program("ptconv", dir.path(), input_name + "\n" + output_name + "\n" + answers);
    run.commands = read_file(dir / output_name);
    run.report = read_file(dir / "PTREC");
    return run;
}

// The points stand in the file in the order 100, 101, 102, 5, 6, and a wash writes them in that
// order, not by number.
std::string survey() { return read_file(fixture("ptconv/survey.txt")); }

// The fixture's points as the converter writes them: easting, northing, elevation.
const std::string p100 = "  3000.000  5000.000   50.00";
// Each coordinate is a blank and nine columns with three decimals, the elevation a blank and seven
// columns with two. The keyword goes directly in front.
const std::string p101 = "  3020.000  5010.000   51.50";
const std::string p102 = "  3010.000  5030.000   52.25";
const std::string p5 = "  3005.000  5020.000   53.75";
const std::string p6 = "  3015.000  5015.000   54.50";

TEST(Converter, ShowsTheDialogue) {
    TempDir dir;
    // The answers select Path, give point 5, give the unknown 77, end the path with 0 and quit
    // with 5. An unknown number brings the same prompt again instead of ending the path.
    const Conversion run = convert(dir, survey(), "1\n5\n77\n0\n5\n");
    EXPECT_EQ(run.result.status, 0);
    EXPECT_EQ(run.result.output,
              "Enter input file name\nenter output file name\n"
              "Number of data points read into memory = 5\n\n" +
                  menu +
                  "Enter path point number\nEnter path point number\nPoint Not Found\n"
                  "Enter path point number\n" +
                  menu);
    // BUILD_MODEL is the last card and has no line end after it, which the comparisons of whole
    // command files below rely on.
    EXPECT_EQ(run.commands, "PATH" + p5 + "\nBUILD_MODEL");
}

TEST(Converter, PathThenWashOmitsThePathPoints) {
    TempDir dir;
    const Conversion run = convert(dir, survey(), "1\n5\n6\n0\n2\n5\n");
    EXPECT_EQ(run.result.status, 0);
    // The first point of a path carries the keyword and later ones a star. Points 5 and 6 are used
    // by the path, so the wash is left with 100, 101 and 102.
    EXPECT_EQ(run.commands, "PATH" + p5 + "\n*" + p6 + "\nPOINTS" + p100 + "\n*" + p101 + "\n*" +
                                p102 + "\nBUILD_MODEL");
}

TEST(Converter, EachWashWritesTheRemainingPointsAgain) {
    TempDir dir;
    // Remove takes 101, 102 and 5 out until its 0, leaving 100 and 6. A wash does not mark what it
    // writes as used, so the second one gives the same cards.
    const Conversion run = convert(dir, survey(), "3\n101\n102\n5\n0\n2\n2\n5\n");
    const std::string wash = "POINTS" + p100 + "\n*" + p6 + "\n";
    EXPECT_EQ(run.commands, wash + wash + "BUILD_MODEL");
}

TEST(Converter, WritesBoundaries) {
    // In these cases a boundary card has no elevation, and CLOSE is written just when at least one
    // point was found. With the offsets 1.5 and -2.25, point 100 goes from east 3000 and north
    // 5000 to 2997.750 and 5001.500. An unknown number still takes its two offsets, so the answers
    // after 77 must include them.
    struct Case {
        const char* answers;
        std::string commands;
    };
    const Case cases[] = {
        {"4\n100\n0 0\n101\n0 0\n102\n0 0\n0\n5\n",
         "DEFINE_BOUNDARY  3000.000  5000.000\nINVERSE  3020.000  5010.000\n"
         "INVERSE  3010.000  5030.000\nCLOSE\nBUILD_MODEL"},
        // Offsets are asked for every point: north first, then east.
        {"4\n100\n1.5 -2.25\n101\n-0.5\n0.75\n0\n5\n",
         "DEFINE_BOUNDARY  2997.750  5001.500\nINVERSE  3020.750  5009.500\nCLOSE\nBUILD_MODEL"},
        {"4\n0\n5\n", "BUILD_MODEL"},
        // The boundary starts at the first point that is found.
        {"4\n77\n0 0\n100\n0 0\n88\n0 0\n101\n0 0\n0\n5\n",
         "DEFINE_BOUNDARY  3000.000  5000.000\nINVERSE  3020.000  5010.000\nCLOSE\nBUILD_MODEL"},
        {"4\n77\n0 0\n0\n5\n", "BUILD_MODEL"},
    };
    for (const Case& c : cases) {
        // A fresh directory for each case keeps one run's command file from being read as the next
        // one's.
        TempDir dir;
        const Conversion run = convert(dir, survey(), c.answers);
        EXPECT_EQ(run.result.status, 0) << c.answers;
        EXPECT_EQ(run.commands, c.commands) << c.answers;
    }
}

TEST(Converter, PathStartsAtItsFirstPointFound) {
    TempDir dir;
    // The wash comes first and leaves point 100 free for the path. 77 is not found, so the PATH
    // keyword waits for 100; otherwise the path would begin with a star card that continues the
    // wash.
    const Conversion run = convert(dir, survey(), "2\n1\n77\n100\n0\n5\n");
    EXPECT_EQ(run.commands, "POINTS" + p100 + "\n*" + p101 + "\n*" + p102 + "\n*" + p5 + "\n*" + p6 +
                                "\nPATH" + p100 + "\nBUILD_MODEL");
    EXPECT_NE(run.result.output.find("Point Not Found\n"), std::string::npos);
}

TEST(Converter, TranslatesByPointNumber) {
    TempDir dir;
    // Numbers up to 100 (100, 5, 6) move by N 10 E 20, the others (101, 102) by N -1 E -2.
    const Conversion run = convert(dir, survey(), "6\n10 20\n-1 -2\n100\n2\n5\n");
    EXPECT_EQ(run.commands,
              "POINTS  3020.000  5010.000   50.00\n*  3018.000  5009.000   51.50\n"
              "*  3008.000  5029.000   52.25\n*  3025.000  5030.000   53.75\n"
              "*  3035.000  5025.000   54.50\nBUILD_MODEL");
    EXPECT_NE(run.result.output.find("Enter first N & E coordinate translations\n"
                                     "Enter second N & E coordinate translations\n"
                                     "Enter point number after which second translation applies\n"),
              std::string::npos);
}

// A translation or a boundary bias that would take a point beyond 1E15, where TERRAIN refuses
// it and the card would be longer than it reads, is refused: no point moves, no card is written.
TEST(Converter, TranslationsAndBiasesBeyondWhatTerrainTakesAreRefused) {
    struct Case {
        const char* answers;
        const char* said;
        std::string commands;
    };
    // In the second case two rounds add 8E14 to each north and a third would make 1.2E15. The 8E14
    // stays in the cards, so a refusal keeps the earlier rounds. In the third case the boundary
    // opens with 101, because the refused point 100 writes nothing.
    const Case cases[] = {
        // The second translation reaches 101 and 102 only; then a translation within bounds.
        {"6\n0 0\n1E300 0\n100\n6\n1 1\n1 1\n100\n2\n5\n", "Translation refused: point 101 would lie beyond 1E15\n",
         "POINTS  3001.000  5001.000   50.00\n*  3021.000  5011.000   51.50\n"
         "*  3011.000  5031.000   52.25\n*  3006.000  5021.000   53.75\n"
         "*  3016.000  5016.000   54.50\nBUILD_MODEL"},
        // Translations add up: a third of N 4E14 would take every point past 1E15.
        {"6\n4E14 0\n4E14 0\n0\n6\n4E14 0\n4E14 0\n0\n6\n4E14 0\n4E14 0\n0\n2\n5\n",
         "Translation refused: point 100 would lie beyond 1E15\n",
         "POINTS  3000.000 800000000005000.000   50.00\n*  3020.000 800000000005010.000   51.50\n"
         "*  3010.000 800000000005030.000   52.25\n*  3005.000 800000000005020.000   53.75\n"
         "*  3015.000 800000000005015.000   54.50\nBUILD_MODEL"},
        // A bias of 3E38 on the east: that point is left out of the boundary.
        {"4\n100\n0 3E38\n101\n0 0\n102\n0 0\n0\n5\n", "Bias refused: point 100 would lie beyond 1E15\n",
         "DEFINE_BOUNDARY  3020.000  5010.000\nINVERSE  3010.000  5030.000\nCLOSE\nBUILD_MODEL"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const Conversion run = convert(dir, survey(), c.answers);
        // A refusal is not an error of the run: the menu comes back, the remaining answers are
        // carried out and the status stays 0.
        EXPECT_EQ(run.result.status, 0) << c.answers;
        EXPECT_NE(run.result.output.find(c.said), std::string::npos) << run.result.output;
        EXPECT_EQ(run.commands, c.commands) << c.answers;
    }
}

TEST(Converter, AnySelectionButTheActionsQuits) {
    // Zero and negative selections count as quitting too, and still write the closing card.
    for (const char* selection : {"5\n", "9\n", "0\n", "-1\n"}) {
        TempDir dir;
        const Conversion run = convert(dir, survey(), selection);
        EXPECT_EQ(run.result.status, 0) << selection;
        EXPECT_EQ(run.commands, "BUILD_MODEL") << selection;
    }
}

TEST(Converter, RenumbersRepeatedNumbers) {
    TempDir dir;
    const std::string points =
        "7 200.0 100.0 10.5\nfirst seven\n-3 210.0 110.0 11.25\nfirst minus three\n"
        "7 220.0 120.0 12.126\nsecond seven\n-3 230.0 130.0 13.0\nsecond minus three\n";
    // A repeated number moves 1000 away from zero, so 7 becomes 1007 and -3 becomes -1003. The
    // first holder keeps its number, and the path finds the points under the new ones.
    const Conversion run = convert(dir, points, "1\n1007\n-1003\n7\n0\n5\n");
    // Each entry gives the elevation of the point that keeps the number, then that of the
    // renumbered one, to three decimals. The cards round to two, so 12.126 appears as 12.13.
    EXPECT_EQ(run.report,
              "Point # 7 changed to 1007\nEls =  10.500     12.126\n\n"
              "Point # -3 changed to -1003\nEls =  11.250     13.000\n\n");
    EXPECT_EQ(run.commands,
              "PATH   120.000   220.000   12.13\n*   130.000   230.000   13.00\n"
              "*   100.000   200.000   10.50\nBUILD_MODEL");
}

TEST(Converter, ThirdRepeatIsRenumberedTwice) {
    TempDir dir;
    const std::string points = "4 1 1 1\na\n4 2 2 2\nb\n4 3 3 3\nc\n";
    const Conversion run = convert(dir, points, "5\n");
    // The first 4 turns both later ones into 1004. Those two now clash, so the third point is
    // moved again, to 2004. The report lists each change, including the passing one.
    EXPECT_EQ(run.report,
              "Point # 4 changed to 1004\nEls =   1.000      2.000\n\n"
              "Point # 4 changed to 1004\nEls =   1.000      3.000\n\n"
              "Point # 1004 changed to 2004\nEls =   2.000      3.000\n\n");
}

TEST(Converter, SkipsWholeDescriptionAndDataLines) {
    TempDir dir;
    const std::string long_text(120, 'd');
    // A record is a data line and a description line, and what follows the fourth value is
    // ignored. The blank line before point 3 must be skipped: taken as a data line, it would make
    // point 3's values its description. Point 3 has no description at all.
    const std::string points = "1 10.0 20.0 30.0 trailing remarks of any length\n" + long_text +
                               "\n2 40.0 50.0 60.0\n" + long_text + "\n\n3 70.0 80.0 90.0\n";
    const Conversion run = convert(dir, points, "2\n5\n");
    EXPECT_NE(run.result.output.find("Number of data points read into memory = 3\n"), std::string::npos);
    EXPECT_EQ(run.commands,
              "POINTS    20.000    10.000   30.00\n*    50.000    40.000   60.00\n"
              "*    80.000    70.000   90.00\nBUILD_MODEL");
}

TEST(Converter, ReportsAndSkipsUnreadableRecords) {
    TempDir dir;
    // A bad record loses its description as well, which keeps the pairs in step. "2 10 20" must
    // not fetch its missing elevation from the next line.
    const std::string points = "1 10 20 30\na\nx 1 2 3\nbad\n2 10 20\nshort\n3 40 50 60\nc\n";
    const Conversion run = convert(dir, points, "2\n5\n");
    EXPECT_EQ(run.result.status, 1);  // a normal end after errors
    EXPECT_NE(run.result.output.find("Point record not read: x 1 2 3\n"
                                     "Point record not read: 2 10 20\n"
                                     "Number of data points read into memory = 2\n"),
              std::string::npos);
    EXPECT_EQ(run.commands, "POINTS    20.000    10.000   30.00\n*    50.000    40.000   60.00\nBUILD_MODEL");
}

std::string numbered_points(int count) {
    std::string text;
    // Each point takes two lines, the values and the description "p".
    for (int i = 1; i <= count; ++i) text += std::to_string(i) + " 1 2 3\np\n";
    return text;
}

TEST(Converter, PointTableHoldsAtMost998PointsWithAFinalLineEnd) {
    struct Case {
        std::string points;
        int status;
        const char* shown;
    };
    std::string without_end = numbered_points(999);
    // Dropping the last line end makes the difference: 999 points load without it, while the same
    // 999 with it are refused with status 2.
    without_end.pop_back();
    const Case cases[] = {
        {numbered_points(998), 0, "Number of data points read into memory = 998\n"},
        {without_end, 0, "Number of data points read into memory = 999\n"},
        {numbered_points(999), 2, "ALLOCATED ARRAY MEMORY EXCEEDED - REDUCE INPUT FILE SIZE\n"},
        {numbered_points(1200), 2, "ALLOCATED ARRAY MEMORY EXCEEDED - REDUCE INPUT FILE SIZE\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const Conversion run = convert(dir, c.points, "5\n");
        EXPECT_EQ(run.result.status, c.status) << c.shown;
        EXPECT_NE(run.result.output.find(c.shown), std::string::npos) << run.result.output.substr(0, 200);
    }
}

TEST(Converter, UsedListDoesNotOverflow) {
    TempDir dir;
    std::string answers = "3\n";
    // Far more answers than the survey has points: 1500 removals of one point, then a path that
    // names another 600 times. Repeats must not use up room in the list of used points.
    for (int i = 0; i < 1500; ++i) answers += "100\n";
    answers += "0\n1\n";
    for (int i = 0; i < 600; ++i) answers += "101\n";
    answers += "0\n2\n5\n";
    const Conversion run = convert(dir, survey(), answers);
    EXPECT_EQ(run.result.status, 0);
    const std::string path = "PATH" + p101 + "\n";
    std::string repeats;
    // The loop starts at 1 because the first of the 600 is the PATH card, leaving 599 star cards.
    // Each repeat is written, even though the point is already used.
    for (int i = 1; i < 600; ++i) repeats += "*" + p101 + "\n";
    EXPECT_EQ(run.commands, path + repeats + "POINTS" + p102 + "\n*" + p5 + "\n*" + p6 + "\nBUILD_MODEL");
}

TEST(Converter, RefusesAnswersThatAreNotNumbers) {
    TempDir dir;
    // Answers are read as words, not lines. "1 x" selects Path and offers x as a point, and "5 0"
    // gives point 5 and ends the path. A refused word repeats the prompt it answered.
    const Conversion run = convert(dir, survey(), "path\n1 x\n5 0\n5\n");
    EXPECT_EQ(run.result.status, 0);
    EXPECT_NE(run.result.output.find("Not a number: path\n" + menu), std::string::npos);
    EXPECT_NE(run.result.output.find("Not a number: x\nEnter path point number\n"), std::string::npos);
    EXPECT_EQ(run.commands, "PATH" + p5 + "\nBUILD_MODEL");
}

TEST(Converter, EndOfInputEndsTheRunWithoutBuildModel) {
    TempDir dir;
    // Input ends inside the path. The card already written stays in the file, but the missing
    // BUILD_MODEL and status 2 mark the run as incomplete.
    const Conversion run = convert(dir, survey(), "1\n5\n");
    EXPECT_EQ(run.result.status, 2);
    EXPECT_EQ(run.commands, "PATH" + p5 + "\n");
}

TEST(Converter, FileThatCannotBeOpenedEndsAbnormally) {
    TempDir dir;
    const RunResult missing = run_program("ptconv", dir.path(), "no_such_input_file.txt\nout.cmd\n");
    EXPECT_EQ(missing.status, 2);
    // A missing input must not leave an empty command file behind, although the report has been
    // created by then.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.cmd"));
    EXPECT_TRUE(std::filesystem::exists(dir / "PTREC"));

    // An output file that is the input file would be emptied before it is read.
    write_file(dir / input_name, survey());
    // The leading "./" makes the two names differ as text, so comparing the strings would not show
    // that they are one file.
    const RunResult same = run_program("ptconv", dir.path(), input_name + "\n./" + input_name + "\n");
    EXPECT_EQ(same.status, 2);
    EXPECT_EQ(read_file(dir / input_name), survey());
}

}  // namespace

namespace {

using namespace testing_support;

TEST(ConverterOutput, TerrainBuildsAModelFromIt) {
    if (!std::filesystem::exists(bin_dir() + "/terrain")) GTEST_SKIP() << "terrain is not built";
    TempDir dir;
    write_file(dir / "survey.txt", read_file(fixture("ptconv/survey.txt")));
    // The answers make a path of 5 and 6, a boundary and a wash. The biases, north first, push the
    // corners outwards: 100 to east 2999 and north 4999, 101 to 3021 and 5011, 102 to 3009 and
    // 5031.
    const RunResult converted = run_program("ptconv", dir.path(), "survey.txt\nsite.cmd\n1\n5\n6\n0\n4\n100\n-1 -1\n101\n1 1\n102\n1 -1\n0\n2\n5\n");
    ASSERT_EQ(converted.status, 0);
    const RunResult built = run_program("terrain", dir.path(), "site.cmd\nn\nSITE\n");
    EXPECT_EQ(built.status, 0) << built.output;
    EXPECT_NE(built.output.find("NORMALLY"), std::string::npos) << built.output;
    EXPECT_EQ(built.output.find("***ERROR***"), std::string::npos) << built.output;
    for (const char* file : {"SITE.HED", "SITE.PNT", "SITE.TRI"}) {
        std::error_code error;
        // On failure file_size returns the largest value of its type, which would pass this check,
        // so the error code has to be tested as well.
        EXPECT_GT(std::filesystem::file_size(dir / file, error), 0u) << file;
        EXPECT_FALSE(error) << file;
    }
}

}  // namespace
