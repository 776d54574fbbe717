// corridor as a command-line tool: help, version and usage faults, errors that name the file
// and line and leave no output behind, the alignment read with tolm's own messages, and the
// ground profile along the centreline.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/corridor_runs.hpp"
#include "support/test_support.hpp"
#include "support/tool_runner.hpp"

namespace {

namespace fs = std::filesystem;
using corridor_runs::run_corridor;
using testing_support::read_file;
using testing_support::split_lines;
using testing_support::TempDir;
using testing_support::write_file;
using testing_support::run_tool;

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
        {{"road.tlm", "--grade"}, "corridor: option --grade needs a value"},
        {{"road.tlm", "--frobnicate"}, "corridor: unknown option --frobnicate"},
        {{"road.tlm", "--grade", "road.grd", "-o", "x.cmd"}, "the design needs --grade, --template and -o"},
        {{"road.tlm", "--profile", "M", "-o", "x"}, "--template and -o belong to the design"},
        {{"road.tlm", "--interval=-5", "--grade", "g", "--template", "t", "-o", "x"},
         "--interval needs a number greater than 0, not '-5'"},
        {{"road.tlm", "--snap", "0.5", "--grade", "g", "--template", "t", "-o", "x"}, "--snap needs a number of at least 1, not '0.5'"},
        {{"road.tlm", "--profile", "M", "--chart", "p.gif"}, "--chart p.gif: a picture's name must end in .svg, .pdf or .png"},
        {{"road.tlm", "--grade", "g", "--template", "t", "-o", "x", "--chart", "p.svg"}, "--csv and --chart belong to --profile"},
        {{"a.tlm", "b.tlm"}, "b.tlm: only one alignment file may be given"},
    };
    for (const Case& c : cases) {
        const auto r = run_corridor(dir.path(), c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Try 'corridor --help' for more information."), std::string::npos);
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

    // Design points TERRAIN would refuse: an alignment far out, a grade line far up. Before, the
    // alignment's made the point index's cells overflow.
    write_file(dir / "far.tlm", "REFERENCE 0 5000000000000000000000000000000 2000\nINTERVAL 25\nEXTENT 5 5\nFINISH\nNE 100 0\nEND\n");
    write_file(dir / "road.grd", "0 12\n100 12\n");
    for (const auto& [alignment_file, grade] : {std::pair{"far.tlm", "0 12\n100 12\n"}, std::pair{"road.tlm", "0 1E20\n100 1E20\n"}}) {
        write_file(dir / "road.grd", grade);
        r = design(alignment_file);
        EXPECT_EQ(r.status, 1) << alignment_file;
        EXPECT_EQ(r.err.rfind("corridor: station ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(") lies beyond 1E15, more than terrain takes\n"), std::string::npos) << r.err;
        EXPECT_EQ(read_file(dir / "out.cmd"), "earlier\n");
    }

    // An output that cannot be written.
    write_file(dir / "road.grd", "0 12\n100 12\n");
    r = run_corridor(dir.path(), {"road.tlm", "--grade", "road.grd", "--template", "road.tpl", "-o", "no/such/dir/x.cmd"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("corridor: no/such/dir/x.cmd: cannot create the file: No such file or directory"), std::string::npos)
        << r.err;
}

TEST_F(Tool, NotesNamingLongFilesKeepToTheCards) {
    // The first note names the three files: 121 columns, with a word of 90 in it. The second
    // counts 7 rows (every 25 m, and an apron row before and after) of 5 points, the centre
    // one of them.
    const std::string name = std::string(80, 'a') + "_road.tlm";
    fs::copy_file(dir / "road.tlm", dir / name);
    ASSERT_EQ(design(name).status, 0);
    const std::string cmd = read_file(dir / "out.cmd");
    std::string notes;
    for (const std::string& line : split_lines(cmd)) {
        EXPECT_LE(line.size(), 80u) << line;
        if (line.rfind("! ", 0) == 0 && notes.find("break lines") == std::string::npos) notes += line.substr(2) + "|";
    }
    EXPECT_EQ(notes, "Design surface made by corridor from|" + name.substr(0, 78) + "|" + name.substr(78) +
                         ", road.grd and road.tpl|5 stations from 0+00.00 to 1+00.00, 35 points, 5 break lines|");
    const std::string terrain = corridor_runs::build_model(dir.path(), "out.cmd", "DES");
    EXPECT_EQ(terrain.find("longer than 80"), std::string::npos) << terrain;
    EXPECT_NE(terrain.find(" NORMALLY"), std::string::npos) << terrain;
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
    EXPECT_EQ(r.err, "corridor: missing.tlm: cannot open the file\n");
    // A directory opens as a file would: it must not pass for an empty alignment.
    std::filesystem::create_directory(dir / "folder.tlm");
    r = design("folder.tlm");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "corridor: folder.tlm: cannot read the file: Is a directory\n");
}

// A model GROUND of the plane z = 10 + 0.02 (y - 2000) + 0.01 (x - 1000), made by terrain.
void build_plane(const TempDir& dir) {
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
}

TEST_F(Tool, ProfileFollowsTheModelAndTheGradeLine) {
    build_plane(dir);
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

    // The model named as the other tools take it: by its header, or from another directory.
    const std::string by_file = "station,ground,grade,difference\n0.000,10.000,,\n50.000,11.000,,\n100.000,12.000,,\n";
    const auto header = run_corridor(dir.path(), {"road.tlm", "--profile", "GROUND.HED", "--interval", "50"});
    ASSERT_EQ(header.status, 0) << header.err;
    EXPECT_EQ(header.out, by_file);
    fs::create_directory(dir / "job");
    fs::copy_file(dir / "road.tlm", dir / "job" / "road.tlm");
    const auto away = run_corridor(dir / "job", {"road.tlm", "--profile", "../GROUND", "--interval", "50"});
    ASSERT_EQ(away.status, 0) << away.err;
    EXPECT_EQ(away.out, by_file);

    // A missing model in one line; the model's own files are no output.
    const auto missing = run_corridor(dir.path(), {"road.tlm", "--profile", "NOMODEL"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "corridor: NOMODEL.HED: no such model header\n");
    const std::string points = read_file(dir / "GROUND.PNT");
    const auto onto = run_corridor(dir.path(), {"road.tlm", "--profile", "GROUND", "--csv", "./GROUND.PNT"});
    EXPECT_EQ(onto.status, 1);
    EXPECT_EQ(onto.err, "corridor: ./GROUND.PNT: would replace GROUND.PNT, which the run reads\n");
    const auto above = run_corridor(dir / "job", {"road.tlm", "--profile", "../GROUND", "--csv", "../GROUND.TRI"});
    EXPECT_EQ(above.err, "corridor: ../GROUND.TRI: would replace ../GROUND.TRI, which the run reads\n");
    EXPECT_EQ(read_file(dir / "GROUND.PNT"), points);
}

TEST_F(Tool, ProfileChartsOpenInTheirReaders) {
    build_plane(dir);
    const std::string title = "Profile along road.tlm over GROUND, grade line road.grd";
    for (const char* chart : {"p.svg", "p.pdf", "P.PNG"}) {
        const auto r = run_corridor(dir.path(), {"road.tlm", "--profile", "GROUND", "--grade", "road.grd", "--csv",
                                                 "p.csv", "--chart", chart});
        ASSERT_EQ(r.status, 0) << chart << r.err;
        EXPECT_TRUE(fs::exists(dir / "p.csv"));
    }
    EXPECT_EQ(run_tool("rsvg-convert", dir.path(), {"p.svg", "-o", "from-svg.png"}).status, 0);
    EXPECT_GT(fs::file_size(dir / "from-svg.png"), 1000u);

    const auto info = run_tool("pdfinfo", dir.path(), {"p.pdf"});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_TRUE(std::regex_search(info.out, std::regex("Pages:\\s+1\n"))) << info.out;
    EXPECT_TRUE(std::regex_search(info.out, std::regex("Page size:\\s+960 x 480 pts"))) << info.out;
    EXPECT_NE(info.out.find("Title:           " + title + "\n"), std::string::npos) << info.out;
    // The texts as a reader of the page finds them: title, axes, legend, station ticks 0 to 100.
    const auto text = run_tool("pdftotext", dir.path(), {"p.pdf", "-"});
    ASSERT_EQ(text.status, 0) << text.err;
    for (const char* word : {"Station", "Elevation", "existing ground", "grade line", "VIP", "100", "12"}) {
        EXPECT_NE(text.out.find(word), std::string::npos) << word << "\n" << text.out;
    }
    EXPECT_NE(text.out.find(title), std::string::npos) << text.out;

    // 960 x 480 points at 96 dots per inch.
    const auto png = testing_support::read_bytes(dir / "P.PNG");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    const auto u32 = [&](std::size_t at) { return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]; };
    EXPECT_EQ(u32(16), 1280);
    EXPECT_EQ(u32(20), 640);

    // The CSV and the picture are put in place together: a picture that cannot be written
    // leaves no CSV either, and no temporary file.
    const auto before = tool_runner::files_in(dir.path());
    const auto r = run_corridor(dir.path(), {"road.tlm", "--profile", "GROUND", "--csv", "q.csv", "--chart",
                                             "no/such/dir/p.svg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("corridor: no/such/dir/p.svg: cannot create the file"), std::string::npos) << r.err;
    EXPECT_EQ(tool_runner::files_in(dir.path()), before);
}

}  // namespace
