// The input stages in a real TERRAIN run: what the user sees and how the run ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.hpp"

using testing_support::read_file;
using testing_support::run_program;
using testing_support::split_lines;
using testing_support::TempDir;
using testing_support::write_file;

namespace {

// Compares whole lines, including the leading blank, so a longer line that merely contains the
// text does not count.
bool has_line(const std::string& output, const std::string& line) {
    for (const std::string& l : split_lines(output))
        if (l == line) return true;
    return false;
}

}  // namespace

TEST(TerrainInputProgram, HowTheRunEnds) {
    struct Case {
        const char* label;
        const char* commands;
        const char* line;  // a line the run shows
        bool normal_end;   // NORMALLY
        int status;        // 0 normal, 1 normal after errors, 2 abnormal
    };
    // The closing word and the exit status are separate: STOP ends with status 0 but without
    // NORMALLY, while a refused POINTS 1 2 beside five good points still gives a model and
    // NORMALLY, with status 1.
    const Case cases[] = {
        {"no point", "SET_BIAS 1 2 3\nBUILD_MODEL\n",
         " ***ERROR*** no input points: there is nothing to build a model from", false, 2},
        {"stop card", "POINTS 1 2 3\nSTOP\n", " STOP command in input file - TERRAIN terminated", false, 0},
        {"input errors", "POINTS 0 0 1 10 0 2 0 10 3 10 10 4 5 5 5\nPOINTS 1 2\n",
         " ***ERROR*** input errors (Input data errors), see the messages above", true, 1},
        {"a small model", "POINTS 0 0 1 10 0 2 0 10 3 10 10 4 5 5 5\nPATH 0 0 1 10 10 4\n",
         " Sorting the point file", true, 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        write_file(dir / "input.cmd", c.commands);
        // Answers the prompts in order: the command file, n for no listing, and the model name.
        const auto result = run_program("terrain", dir.path(), "input.cmd\nn\nsite\n");
        EXPECT_TRUE(has_line(result.output, " Reading input data")) << c.label << result.output;
        EXPECT_TRUE(has_line(result.output, c.line)) << c.label << result.output;
        EXPECT_EQ(has_line(result.output, " NORMALLY"), c.normal_end) << c.label;
        EXPECT_EQ(result.status, c.status) << c.label << result.output;
        // The point file stage is reached only in the cases that end normally; the other two stop
        // while the input is being read.
        EXPECT_EQ(result.output.find(" Creating point file") != std::string::npos, c.normal_end) << c.label;
        if (c.normal_end) {
            for (const char* scratch : {"SCRATCH", "SCRTC1", "SCRTC2"})
                EXPECT_FALSE(std::filesystem::exists(dir / scratch)) << c.label << scratch;
        }
    }
}

// Accepted and refused cards must both appear in the listing, and an error must reach both the
// listing and the screen.
TEST(TerrainInputProgram, ListingEchoesCardsAndMessages) {
    TempDir dir;
    write_file(dir / "input.cmd", "POINTS 1 2 3\nSET_RANGE -1\n");
    // With y the next answer names the listing file, so the model name moves to fourth place.
    const auto result = run_program("terrain", dir.path(), "input.cmd\ny\nlist.txt\nsite\n");
    // One card is refused, and a single point cannot make a mesh, so the run cannot end with
    // status 0.
    EXPECT_NE(result.status, 0);
    const std::string listing = read_file(dir / "list.txt");
    EXPECT_TRUE(has_line(listing, " POINTS 1 2 3")) << listing;
    EXPECT_TRUE(has_line(listing, " SET_RANGE -1")) << listing;
    EXPECT_TRUE(has_line(listing, " ***ERROR*** values out of range for SET_RANGE")) << listing;
    EXPECT_TRUE(has_line(result.output, " ***ERROR*** values out of range for SET_RANGE")) << result.output;
}
