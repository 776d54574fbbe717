// corridor as a command-line tool: help, version and usage faults, errors that name the file
// and line and leave no output behind, the alignment read with tolm's own messages, and the
// ground profile along the centreline.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/corridor_runs.hpp"
#include "support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using corridor_runs::run_corridor;
using testing_support::read_file;
using testing_support::split_lines;
using testing_support::TempDir;
using testing_support::write_file;

const char* const alignment = "REFERENCE 0 1000 2000\nINTERVAL 25\nEXTENT 5 5\nFINISH\nNE 100 0\nEND\n";

class Tool : public ::testing::Test {
protected:
    Tool() {
        write_file(dir / "road.tlm", alignment);
        write_file(dir / "road.grd", "0 12\n100 12\n");
        write_file(dir / "road.tpl", "LEFT EP 3.5 -2%\nRIGHT EP 3.5 -2%\n");
    }
    corridor_runs::ToolRun design(const std::string& alignment_file = "road.tlm") {
        return run_corridor(dir.path(), {alignment_file, "--grade", "road.grd", "--template", "road.tpl", "-o", "out.cmd"});
    }
    TempDir dir;
};

TEST_F(Tool, HelpVersionAndUsageFaults) {
    const auto help = run_corridor(dir.path(), {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: corridor ALIGNMENT --grade GRADELINE --template TEMPLATE", 0), 0u) << help.out;
    const auto version = run_corridor(dir.path(), {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("corridor ", 0), 0u);

    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{}, "corridor: no alignment file given"},
        {{"road.tlm", "--grade"}, "corridor: --grade: needs a value"},
        {{"road.tlm", "--frobnicate"}, "corridor: --frobnicate: unknown option"},
        {{"road.tlm", "--grade", "road.grd", "-o", "x.cmd"}, "the design needs --grade, --template and -o"},
        {{"road.tlm", "--profile", "M", "-o", "x"}, "--template and -o belong to the design"},
        {{"road.tlm", "--interval=-5", "--grade", "g", "--template", "t", "-o", "x"},
         "--interval: expected a positive number, got \"-5\""},
        {{"road.tlm", "--snap", "0.5", "--grade", "g", "--template", "t", "-o", "x"}, "the snap distance is at least 1"},
        {{"road.tlm", "--profile", "M", "--chart", "p.png"}, "--chart: the profile picture is not available in this build yet"},
        {{"a.tlm", "b.tlm"}, "b.tlm: only one alignment file may be given"},
    };
    for (const Case& c : cases) {
        const auto r = run_corridor(dir.path(), c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Try 'corridor --help'."), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(Tool, BadInputEndsWithTheFileAndLineAndLeavesNoOutput) {
    write_file(dir / "out.cmd", "earlier\n");
    write_file(dir / "road.grd", "0 12\n50 twelve\n100 12\n");
    auto r = design();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "corridor: road.grd:2: field 2 (twelve): not a number\n");
    EXPECT_EQ(read_file(dir / "out.cmd"), "earlier\n");

    // A grade line that stops short of the alignment's end.
    write_file(dir / "road.grd", "0 12\n80 12\n");
    r = design();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "corridor: road.grd: the grade line runs from 0+00.00 to 0+80.00, but the stations asked for run "
                     "from 0+00.00 to 1+00.00\n");
    EXPECT_EQ(read_file(dir / "out.cmd"), "earlier\n");
    // Nothing else is left in the directory: no temporary file.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) files += e.path().filename().string()[0] == '.' ? 100 : 1;
    EXPECT_EQ(files, 4);

    // An output that cannot be written.
    write_file(dir / "road.grd", "0 12\n100 12\n");
    r = run_corridor(dir.path(), {"road.tlm", "--grade", "road.grd", "--template", "road.tpl", "-o", "no/such/dir/x.cmd"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("corridor: no/such/dir/x.cmd: cannot be written: No such file or directory"), std::string::npos)
        << r.err;
}

TEST_F(Tool, AlignmentErrorsAreTolmsOwnMessagesWithTheLine) {
    // The REFERENCE card lacks its y, and a card has a bad number.
    write_file(dir / "bad.tlm", "REFERENCE 0 1000\nINTERVAL 25\nEXTENT 5 5\nFINISH\nNE 1x0 0\nEND\n");
    auto r = design("bad.tlm");
    EXPECT_EQ(r.status, 1);
    const auto lines = split_lines(r.err);
    ASSERT_GE(lines.size(), 3u) << r.err;
    EXPECT_EQ(lines[0], "bad.tlm:1: ***ERROR*** REFERENCE has the wrong number of values") << r.err;
    EXPECT_NE(r.err.find("bad.tlm:4: ***ERROR*** input errors (During PHASE I), see the messages above"), std::string::npos)
        << r.err;
    EXPECT_EQ(lines.back(), "corridor: bad.tlm: errors in the alignment, see the messages above");
    EXPECT_FALSE(fs::exists(dir / "out.cmd"));

    // Phase II: the bad number is marked under its field, on the card's own line.
    write_file(dir / "bad.tlm", "REFERENCE 0 1000 2000\nINTERVAL 25\nEXTENT 5 5\nFINISH\nNE 1x0 0\nEND\n");
    r = design("bad.tlm");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("bad.tlm:5: NE 1X0 0\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("bad.tlm:5:     ^^\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("bad.tlm:5: ***ERROR*** bad number in the field marked"), std::string::npos) << r.err;

    // A STOP card ends the reading.
    write_file(dir / "bad.tlm", "REFERENCE 0 1000 2000\nSTOP\n");
    r = design("bad.tlm");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("bad.tlm:2: STOP command in input file - TOLM terminated"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("corridor: bad.tlm: the file stops the run before the alignment ends"), std::string::npos);

    r = design("missing.tlm");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "corridor: missing.tlm: cannot be read\n");
}

TEST_F(Tool, ProfileFollowsTheModelAndTheGradeLine) {
    // A model of the plane z = 10 + 0.02 (y - 2000) + 0.01 (x - 1000), made by terrain.
    std::string points = "POINTS";
    int n = 0;
    for (int x = 980; x <= 1020; x += 10) {
        for (int y = 1980; y <= 2120; y += 10) {
            const double z = 10 + 0.02 * (y - 2000) + 0.01 * (x - 1000);
            points += (n++ == 0 ? " " : "\n* ") + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z);
        }
    }
    write_file(dir / "ground.cmd", points + "\nBUILD_MODEL\n");
    ASSERT_NE(corridor_runs::build_model(dir.path(), "ground.cmd", "GROUND").find(" NORMALLY"), std::string::npos);

    const auto r = run_corridor(dir.path(), {"road.tlm", "--profile", "GROUND", "--grade", "road.grd", "--csv", "p.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Along x = 1000 from y = 2000 north: ground 10 + 0.02 s, grade 12, difference 2 - 0.02 s.
    EXPECT_EQ(read_file(dir / "p.csv"),
              "station,ground,grade,difference\n"
              "0.000,10.000,12.000,2.000\n"
              "25.000,10.500,12.000,1.500\n"
              "50.000,11.000,12.000,1.000\n"
              "75.000,11.500,12.000,0.500\n"
              "100.000,12.000,12.000,0.000\n");
    EXPECT_NE(r.out.find("grade +0.000 % from 0+00.00 to 1+00.00"), std::string::npos) << r.out;

    // Without a grade line, on standard output; stations off the model have no ground.
    write_file(dir / "long.tlm", "REFERENCE 0 1000 2000\nINTERVAL 50\nEXTENT 5 5\nFINISH\nNE 150 0\nEND\n");
    const auto p = run_corridor(dir.path(), {"long.tlm", "--profile", "GROUND"});
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.out, "station,ground,grade,difference\n0.000,10.000,,\n50.000,11.000,,\n100.000,12.000,,\n150.000,,,\n");
    EXPECT_EQ(p.err, "corridor: warning: 1 of 4 stations lie outside the model: their ground is left empty\n");

    const auto missing = run_corridor(dir.path(), {"road.tlm", "--profile", "NOMODEL"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("corridor: NOMODEL: the model cannot be opened"), std::string::npos) << missing.err;
}

}  // namespace
