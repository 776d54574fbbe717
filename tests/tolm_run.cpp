// TOLM end to end: the dialogue, a whole run over a hand-made model, and the layout of the
// cross-section file.
#include <gtest/gtest.h>

#include <limits>

#include <filesystem>
#include <string>
#include <vector>

#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "support/model_check.hpp"
#include "support/test_support.hpp"
#include "support/tolm_models.hpp"
#include "tolm/section_writer.hpp"
#include "tolm/tolm_state.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::ChangeDir;
using testing_support::read_file;
using testing_support::run_program;
using testing_support::split_lines;
using testing_support::TempDir;
using testing_support::write_file;

// Elevation above the model's base of 50, for x and y measured from the model's centre. The point
// 15 m west and 6 m south of it gives -1.5 - 1.2 = -2.7, which the cross-section file shows as
// 47.30.
float plane(float x, float y) { return 0.1f * x + 0.2f * y; }

// A 5 x 5 grid of 10 m cells about (1000, 2000), elevation 50 + 0.1 x + 0.2 y.
void write_site(const fs::path& dir) {
    // The mesh carries coordinates relative to the centre, from -20 to 20, so the origin and the
    // base elevation go in separately. Input commands and printed stations use the full values,
    // 1000 and 2000, not the mesh's own.
    model_check::write_model(dir, "SITE", 1000.0, 2000.0, 50.0, tolm_models::grid_mesh(5, 10.0f, plane));
}

// Heading north from (1000, 1994): sections at y = -6, 4 and 14 from x = -15 to 15, crossing
// the grid lines x = -10, 0, 10 and the cell diagonals at x = -16, -6, 4, 14.
const char* const input_file =
    "REFERENCE 1000 1000 1994\n"
    "INTERVAL 10\n"
    "EXTENT 15 15\n"
    "EXIST\n"
    "NE 20 0\n"
    "END\n";

// Each section has eight points at three pairs to a line, hence two full lines and one with two
// pairs. Stations 1000, 1010 and 1020 lie at y = -6, 4 and 14. The offsets are the same in all
// three because the grid repeats every 10 m, and each step north adds 0.2 * 10 = 2.00 to every
// elevation.
const std::vector<std::string> expected_sections = {
    "EXIST      1000.00    -15.00     47.30    -10.00     47.80     -6.00     48.20",
    "*                       0.00     48.80      4.00     49.20     10.00     49.80",
    "*                      14.00     50.20     15.00     50.30",
    "EXIST      1010.00    -15.00     49.30    -10.00     49.80     -6.00     50.20",
    "*                       0.00     50.80      4.00     51.20     10.00     51.80",
    "*                      14.00     52.20     15.00     52.30",
    "EXIST      1020.00    -15.00     51.30    -10.00     51.80     -6.00     52.20",
    "*                       0.00     52.80      4.00     53.20     10.00     53.80",
    "*                      14.00     54.20     15.00     54.30",
};

// The search resumes one character after the last match, not after its end, so overlapping matches
// count too: "aa" occurs twice in "aaa".
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Pads a file name with blanks to the 40 columns it takes up in the error message. The name must
// not be longer than 40 characters, because the subtraction is unsigned and would wrap round.
std::string name40(const std::string& name) { return name + std::string(40 - name.size(), ' '); }

// Gives each test its own directory, holding the model SITE and the commands in IN.TXT, and runs
// the real program there. Tests change the setup by rewriting IN.TXT or by putting an output file
// in place before the run.
class Run : public ::testing::Test {
protected:
    Run() {
        write_site(dir.path());
        write_file(dir / "IN.TXT", input_file);
    }
    // The answers stand one to a line, in the order of the questions: input file, cross-section
    // file, listing or not, listing name if wanted, model. An output file that already exists puts
    // a menu choice in between, so an answer missing or too many shifts all those after it.
    testing_support::RunResult tolm(const std::string& answers) {
        return run_program("tolm", dir.path(), answers);
    }
    std::vector<std::string> sections() const { return split_lines(read_file(dir / "OUT.XS")); }

    TempDir dir;
};

TEST_F(Run, CutsEverySectionAndRemovesTheScratchFile) {
    const auto r = tolm("IN.TXT\nOUT.XS\nn\nSITE\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("TOLM - version 2.05"), std::string::npos);
    EXPECT_NE(r.output.find(" NORMALLY\n"), std::string::npos) << r.output;
    // The answer n to the listing question must leave no trace of a listing in the dialogue.
    EXPECT_EQ(r.output.find("LISTING"), std::string::npos);
    EXPECT_EQ(r.output.find("REPORTED BY"), std::string::npos) << r.output;
    EXPECT_EQ(sections(), expected_sections);
    EXPECT_FALSE(fs::exists(dir / "SCRATCH.TMP"));
}

TEST_F(Run, FinishGroundIsLabelled) {
    std::string finish = input_file;
    // EXIST is the first match in the commands, since EXTENT differs at its third letter. FINISH
    // is one letter longer, yet the station must stay in the same columns, as the expected line
    // below shows.
    finish.replace(finish.find("EXIST"), 5, "FINISH");
    write_file(dir / "IN.TXT", finish);
    tolm("IN.TXT\nOUT.XS\nn\nSITE\n");
    const auto lines = sections();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "FINISH     1000.00    -15.00     47.30    -10.00     47.80     -6.00     48.20");
}

TEST_F(Run, MissingInputFileIsAskedAgain) {
    const auto r = tolm("NOFILE\nIN.TXT\nOUT.XS\nn\nSITE\n");
    EXPECT_NE(r.output.find(" ***ERROR*** could not open file " + name40("NOFILE") + "\a\n"), std::string::npos)
        << r.output;
    EXPECT_EQ(count(r.output, "Enter name of TOLM input file ? "), 2);
    // The last input-file question comes before the first cross-section question: the name is
    // asked again on the spot, not after the rest of the dialogue.
    EXPECT_LT(r.output.rfind("Enter name of TOLM input file ? "), r.output.find("Enter name of CROSS SECTION"));
    EXPECT_EQ(sections(), expected_sections);
}

TEST_F(Run, ExistingCrossSectionFileIsAppendedTo) {
    write_file(dir / "OUT.XS", "EXIST       900.00      1.00      2.00\n");
    // The 2 answers the menu that the existing file brings up, and the n after it goes to the
    // listing question.
    const auto r = tolm("IN.TXT\nOUT.XS\n2\nn\nSITE\n");
    EXPECT_NE(r.output.find(" **WARNING** file OUT.XS exists\a\n"), std::string::npos) << r.output;
    const auto lines = sections();
    ASSERT_EQ(lines.size(), expected_sections.size() + 1);
    EXPECT_EQ(lines[0], "EXIST       900.00      1.00      2.00");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), expected_sections);
}

TEST_F(Run, ExistingCrossSectionFileIsOverwritten) {
    write_file(dir / "OUT.XS", "OLD\n");
    tolm("IN.TXT\nOUT.XS\n1\nn\nSITE\n");
    EXPECT_EQ(sections(), expected_sections);
}

TEST_F(Run, MenuAnswersThatAreNotChoices) {
    write_file(dir / "OUT.XS", "OLD\n");
    // 7 and x each bring the menu back and 3 leaves it, so it is shown three times. NEW.XS does
    // not exist yet and needs no menu of its own. The file first named must come through
    // untouched.
    const auto r = tolm("IN.TXT\nOUT.XS\n7\nx\n3\nNEW.XS\nn\nSITE\n");
    const std::string menu =
        "\n\n     SELECT OPTION\n\n   1 - Overwrite file\n   2 - Append to end of file\n"
        "   3 - Select another file\n   4 - QUIT\n\n\n";
    EXPECT_EQ(count(r.output, menu), 3) << r.output;
    EXPECT_EQ(count(r.output, " **WARNING** invalid selection        7\n"), 1) << r.output;
    EXPECT_EQ(read_file(dir / "OUT.XS"), "OLD\n");
    EXPECT_EQ(split_lines(read_file(dir / "NEW.XS")), expected_sections);
}

TEST_F(Run, QuitAtTheMenuAborts) {
    write_file(dir / "OUT.XS", "OLD\n");
    const auto r = tolm("IN.TXT\nOUT.XS\n4\n");
    EXPECT_NE(r.output.find("\n USER requested abort\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("NORMALLY"), std::string::npos);
    EXPECT_EQ(read_file(dir / "OUT.XS"), "OLD\n");
}

// The answers run out one question later in each case. The wording differs between the questions,
// down to the leading blanks and the "of TOLM", so each case has its own line to look for. An
// abort still returns status 0, so only the missing NORMALLY tells it from a complete run.
TEST_F(Run, EndOfAnswersAborts) {
    struct Case {
        const char* answers;
        const char* line;
    };
    const Case cases[] = {
        {"", "\n  USER requested abort of TOLM\n"},
        {"IN.TXT\n", "\n USER requested abort\n"},
        {"IN.TXT\nOUT.XS\n", "\n USER requested abort\n"},
        {"IN.TXT\nOUT.XS\nn\n", "\n USER requested abort of TOLM\n"},
    };
    for (const Case& c : cases) {
        // An OUT.XS left by an earlier case would bring up the menu, which would then take the
        // answer meant for the listing question.
        fs::remove(dir / "OUT.XS");
        const auto r = tolm(c.answers);
        EXPECT_NE(r.output.find(c.line), std::string::npos) << c.answers << r.output;
        EXPECT_EQ(r.output.find("NORMALLY"), std::string::npos) << c.answers;
        EXPECT_EQ(r.status, 0) << c.answers;
    }
}

TEST_F(Run, ListingEchoesTheInput) {
    // q is neither yes nor no, so the listing question is put again and takes the y that follows.
    const auto r = tolm("IN.TXT\nOUT.XS\nq\ny\nLIST.LIS\nSITE\n");
    EXPECT_NE(r.output.find(" ***ERROR*** invalid answer q\a\n"), std::string::npos) << r.output;
    const std::string listing = read_file(dir / "LIST.LIS");
    // Stops the test here on an empty listing, since the next check reads its first character.
    ASSERT_FALSE(listing.empty());
    EXPECT_EQ(listing[0], '\f');
    EXPECT_NE(listing.find("\n REFERENCE 1000 1000 1994\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\n NE 20 0\n"), std::string::npos) << listing;
    EXPECT_EQ(sections(), expected_sections);

    // An existing listing: the three-option menu, overwritten on 1.
    const auto again = tolm("IN.TXT\nOUT.XS\n1\nY\nLIST.LIS\n1\nSITE\n");
    EXPECT_NE(again.output.find("   2 - Select another file\n   3 - QUIT\n"), std::string::npos) << again.output;
    // The first run already left one REFERENCE line in the listing. A count of one after the
    // second run shows the file was replaced and not added to.
    EXPECT_EQ(count(read_file(dir / "LIST.LIS"), "REFERENCE"), 1);
}

TEST_F(Run, UnknownModelIsAskedAgain) {
    const auto r = tolm("IN.TXT\nOUT.XS\nn\nNOSITE\nSITE\n");
    EXPECT_EQ(count(r.output, "Enter TERRAIN MODEL name ? "), 2) << r.output;
    EXPECT_NE(r.output.find("cannot open terrain model header file"), std::string::npos) << r.output;
    EXPECT_EQ(sections(), expected_sections);
}

TEST_F(Run, StopInTheInputWritesNothingAndLeavesNoScratchFile) {
    // The commands break off after EXTENT, with no ground, alignment or END line. The run reports
    // this as a STOP.
    write_file(dir / "IN.TXT", "REFERENCE 1000 1000 1994\nINTERVAL 10\nEXTENT 15 15\n");
    const auto r = tolm("IN.TXT\nOUT.XS\nn\nSITE\n");
    EXPECT_NE(r.output.find("\n STOP command in input file - TOLM terminated\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("NORMALLY"), std::string::npos);
    EXPECT_EQ(read_file(dir / "OUT.XS"), "");
    EXPECT_FALSE(fs::exists(dir / "SCRATCH.TMP"));
}

// Found by fuzzing: a plane of 10 by 10 points with one point moved (point 86 from y = -80 to
// y = 0) has triangles that overlap, and the cut at station 120 walked back through them: TOLM
// wrote that section with decreasing offsets, which the merger then refused. Every section TOLM
// writes through such a model reads back whole.
TEST(OverlappingModel, EverySectionWrittenReadsBack) {
    TempDir dir;
    write_file(dir / "design.cmd", read_file(testing_support::fixture("hostile/plane.cmd")));
    ASSERT_EQ(run_program("terrain", dir.path(), "design.cmd\nn\nFZ\n").status, 0);
    model_check::ModelOnDisk model = model_check::read_model(dir.path(), "FZ");
    // These two checks pin the fixture down: index 85 is point 86, counted from one. If the plane
    // were laid out differently, moving that point would no longer make the overlap this test is
    // about.
    ASSERT_EQ(model.mesh.points.size(), 100u);
    ASSERT_EQ(model.mesh.points[85].Y, -80.0f);
    model.mesh.points[85].Y = 0;
    // Only the one coordinate changes. The triangles keep their corner numbers and neighbours, so
    // those that use the moved point now lie over others.
    model_check::write_model(dir.path(), "FZ", model.x0, model.y0, model.z0, model.mesh, model.zmin, model.zmax);
    write_file(dir / "IN.TLM",
               "REFERENCE 0 5000 10080\nINTERVAL 30\nEXTENT 100 100\nEXIST\nNE 100 90\nLEFT CURVE 50 90\n"
               "RIGHT CURVE 20 45\nEND\n");
    const auto r = run_program("tolm", dir.path(), "IN.TLM\nOUT.XS\nn\nFZ\n");
    EXPECT_TRUE(r.output.ends_with(" NORMALLY\n")) << r.output;
    const std::string sections = read_file(dir / "OUT.XS");
    // Station 150 is the one after 120 at an interval of 30, so the run went on past the
    // troublesome section.
    EXPECT_NE(sections.find("EXIST       150.00"), std::string::npos);
    // The merger wants two section files. With the second one empty, anything it reports comes
    // from what TOLM wrote.
    write_file(dir / "E.SEC", "");
    const auto merged = run_program("sorvin", dir.path(), "OUT.XS\nE.SEC\nM.SEC\n");
    EXPECT_EQ(merged.output.find("**REPORTED BY**"), std::string::npos) << merged.output;
}

// Calls WRTSEC directly on points put into the shared state by hand, with no model and no cut, so
// that values a real section would hardly give can be tried against the column layout.
class Writer : public ::testing::Test {
protected:
    // Sets everything up afresh on each call, so a test may call it repeatedly and find in screen
    // only the messages of the last call. Returns the lines of the file, none if the section was
    // refused.
    std::vector<std::string> write(bool finish, float station, const std::vector<std::pair<float, float>>& pairs) {
        screen.clear();
        testing_support::reset_suite_for_test("", &screen);
        suite::set_program(suite::Program::tolm);
        suite::OPNERR(10, "ERRMSG.$CT", 0, 6);
        // Must come before the alignment, station and points are set, as it would wipe them. The
        // loop below also counts on it to bring the number of points back to zero.
        tolm::reset_tolm_state();
        tolm::alignment().finish = finish;
        tolm::section_line().station = station;
        auto& s = tolm::section_points();
        for (const auto& [offset, elevation] : pairs) {
            s.offsets[std::size_t(s.count)] = offset;
            s.elevations[std::size_t(s.count)] = elevation;
            ++s.count;
        }
        // TXOPEN returns true on failure, hence the check for false.
        EXPECT_FALSE(suite::TXOPEN(tolm::units().cross_section, "W.XS", true));
        tolm::WRTSEC();
        // The file is closed before it is read back, so that everything written has reached it.
        suite::FLCLOS(tolm::units().cross_section, "W.XS", false);
        return split_lines(read_file(dir / "W.XS"));
    }
    // The directory must be declared before cd, which is built from its path. Members are
    // destroyed in reverse order, so cd also goes first.
    TempDir dir;
    ChangeDir cd{dir.path()};
    std::string screen;
};

// Three pairs fill a line exactly, and no empty continuation line may follow.
TEST_F(Writer, ThreePointsMakeOneLine) {
    EXPECT_EQ(write(false, 1000, {{-5, 101.25f}, {0, 102}, {5, 99.5f}}),
              (std::vector<std::string>{
                  "EXIST      1000.00     -5.00    101.25      0.00    102.00      5.00     99.50"}));
}

// The star and 17 blanks take up the 18 columns of label and station, so pairs on a continuation
// line stand under those of the first. The offset -0.001 also has to lose its sign when it rounds
// to 0.00.
TEST_F(Writer, FourPointsContinueOnASecondLine) {
    EXPECT_EQ(write(true, 12.5f, {{-5, 1}, {-0.001f, 2}, {5, 3}, {123456.78f, -4}}),
              (std::vector<std::string>{
                  "FINISH       12.50     -5.00      1.00      0.00      2.00      5.00      3.00",
                  "*" + std::string(17, ' ') + " 123456.78     -4.00"}));
}

// Values that round to zero with two decimals show as 0.00, the station too: 0.005 in single
// precision is 0.00499999989, 0.0051 is above the half.
TEST_F(Writer, ValuesThatRoundToZeroShowNoSign) {
    // Four of the five values round to zero and print without a sign. -0.0051 rounds to -0.01 and
    // keeps its sign, so the sign is dropped by the rounded value and not by the size of the
    // input.
    EXPECT_EQ(write(false, -0.004f, {{-0.005f, -0.001f}, {0.005f, -0.0051f}}),
              (std::vector<std::string>{
                  "EXIST         0.00      0.00      0.00      0.00     -0.01"}));
}

TEST_F(Writer, ShortSectionStopsAfterItsLastPair) {
    EXPECT_EQ(write(false, 1000, {{0, 7}}), (std::vector<std::string>{"EXIST      1000.00      0.00      7.00"}));
}

// A value too wide for its 10 columns became asterisks, or ran into the number before it, and
// the merger then dropped the section without saying why: such a section is not written.
TEST_F(Writer, SectionThatDoesNotFitItsColumnsIsNotWritten) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float station;
        std::vector<std::pair<float, float>> pairs;
        bool written;
    };
    // A number may fill all 10 columns only where blanks stand before it: the station after its
    // label and the first offset after the star. Elsewhere it needs one blank of its own.
    // -12345.75 has 9 characters and passes, while -123456.80 has 10 and would touch the number
    // before it. 12345678.00 has 11 and fits nowhere.
    const Case cases[] = {
        {"station fills its field after the label", 1234567.5f, {{0, 7}}, true},
        {"station too wide", 12345678.0f, {{0, 7}}, false},
        {"offset fills its field", 1000, {{-123456.8f, 7}}, false},
        {"offset leaves one blank", 1000, {{-12345.75f, 7}}, true},
        {"elevation fills its field", 1000, {{0, 1234567.5f}}, false},
        {"elevation not a number", 1000, {{0, 7}, {1, nan}}, false},
        {"first offset of a continuation line fills its field", 1000, {{0, 1}, {1, 1}, {2, 1}, {1234567.5f, 1}}, true},
        {"second offset of a continuation line fills its field", 1000, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {1234567.5f, 1}}, false},
    };
    for (const Case& c : cases) {
        const auto lines = write(false, c.station, c.pairs);
        // One bad value drops the whole section. In the last case the first three pairs would fit,
        // yet the file must stay empty rather than hold half a section.
        EXPECT_EQ(!lines.empty(), c.written) << c.name;
        // Both sides are true when the section is written, and both false when it is refused, so
        // this one check covers a missing message as well as a needless one.
        EXPECT_EQ(screen.find("not written: a value is too wide for its column\n **REPORTED BY** WRTSEC\n") ==
                      std::string::npos,
                  c.written)
            << c.name << "\n" << screen;
    }
    // The same full-width offset as in the table, checked here for its exact text: it follows the
    // blanks directly and keeps all its digits.
    EXPECT_EQ(write(false, 1000, {{0, 1}, {1, 1}, {2, 1}, {1234567.5f, 1}}),
              (std::vector<std::string>{"EXIST      1000.00      0.00      1.00      1.00      1.00      2.00      1.00",
                                        "*" + std::string(17, ' ') + "1234567.50      1.00"}));
    EXPECT_TRUE(screen.find(" ***ERROR*** section") == std::string::npos) << screen;
    // The message gives the station in plus notation, 1234.5 as 12+34.50, so that the user can
    // find the section that was left out.
    write(false, 1234.5f, {{-123456.8f, 7}});
    EXPECT_NE(screen.find(" ***ERROR*** section   12+34.50 not written"), std::string::npos) << screen;
}

}  // namespace
