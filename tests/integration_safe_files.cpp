// TERRAIN end to end on safe files: a write that fails (a file-size limit, as on a full disk)
// ends the run abnormally with the file's name and leaves no model or the previous one whole;
// a failed start leaves no model files; outputs that are the run's own inputs are refused and
// asked again; logical names cannot make two files one; a user file that bears a scratch
// file's name is left alone; command files with carriage-return line ends read as lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/test_support.hpp"

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

const std::string points =
    "POINTS 0 0 1 10 0 2 0 10 3 10 10 4 5 5 5\n"
    "* 20 0 2 20 10 3 0 20 4 10 20 5 20 20 6\n"
    "BUILD_MODEL\n";
const std::string other_points = "POINTS 0 0 1 30 0 2 0 30 3 30 30 4 15 15 5\nBUILD_MODEL\n";

std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name[0] != '.') names.insert(name);
    }
    return names;
}

struct Model {
    std::vector<uint8_t> hed, pnt, tri;
    bool operator==(const Model&) const = default;
};

Model model_in(const fs::path& dir, const std::string& name = "SITE") {
    return {read_bytes(dir / (name + ".HED")), read_bytes(dir / (name + ".PNT")), read_bytes(dir / (name + ".TRI"))};
}

TEST(SafeTerrainFiles, FailedWriteLeavesNoModelOrThePreviousOneWhole) {
    TempDir dir;
    write_file(dir / "site.cmd", points);
    // The point file (10 points, 160 bytes) is the first put in place and cannot be written.
    const RunResult fresh = run_program_limited("terrain", dir.path(), "site.cmd\nn\nSITE\n", 150);
    EXPECT_EQ(fresh.status, 2) << fresh.output;
    EXPECT_NE(fresh.output.find(" ***SEVERE** cannot write file SITE.PNT\n             File too large\n"),
              std::string::npos)
        << fresh.output;
    EXPECT_NE(fresh.output.find("\n ABNORMALLY\n"), std::string::npos);
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"site.cmd"}));

    // Over an older model: the old files stay as they were.
    write_file(dir / "other.cmd", other_points);
    ASSERT_EQ(run_program("terrain", dir.path(), "other.cmd\nn\nSITE\n").status, 0);
    const Model old = model_in(dir.path());
    ASSERT_EQ(old.pnt.size(), 5u * 16);
    const RunResult over = run_program_limited("terrain", dir.path(), "site.cmd\nn\nSITE\n1\n", 150);
    EXPECT_EQ(over.status, 2) << over.output;
    EXPECT_TRUE(model_in(dir.path()) == old);
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"other.cmd", "site.cmd", "SITE.HED", "SITE.PNT", "SITE.TRI"}));

    // A listing that cannot be written ends the run abnormally too.
    const RunResult listing = run_program("terrain", dir.path(), "site.cmd\ny\n/dev/full\nNEW\n");
    EXPECT_EQ(listing.status, 2) << listing.output;
    EXPECT_NE(listing.output.find("cannot write file /dev/full"), std::string::npos) << listing.output;
}

TEST(SafeTerrainFiles, FailedStartLeavesNoModelFiles) {
    TempDir dir;
    write_file(dir / "empty.cmd", "SET_BIAS 1 2 3\nBUILD_MODEL\n");
    const RunResult r = run_program("terrain", dir.path(), "empty.cmd\nn\nSITE\n");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"empty.cmd"}));

    write_file(dir / "site.cmd", points);
    ASSERT_EQ(run_program("terrain", dir.path(), "site.cmd\nn\nSITE\n").status, 0);
    const Model old = model_in(dir.path());
    EXPECT_EQ(run_program("terrain", dir.path(), "empty.cmd\nn\nSITE\n1\n").status, 2);
    EXPECT_TRUE(model_in(dir.path()) == old);
    // The end of the answers at the model-name question: nothing either.
    EXPECT_EQ(run_program("terrain", dir.path(), "site.cmd\nn\n").status, 0);
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"empty.cmd", "site.cmd", "SITE.HED", "SITE.PNT", "SITE.TRI"}));
}

TEST(SafeTerrainFiles, OutputsThatAreItsInputsAreAskedAgain) {
    TempDir dir;
    write_file(dir / "SITE.PNT", points);  // the command file bears a model file's name
    const RunResult r = run_program("terrain", dir.path(), "SITE.PNT\ny\nsite.pnt\nlist.txt\nSITE\nMODEL\n");
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string refused = " ***ERROR*** site.pnt is a file this run already reads or writes\a\n"
                                " Enter name of LISTING file ? \n";
    EXPECT_NE(r.output.find(refused), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" ***ERROR*** SITE.PNT is a file this run already reads or writes\a\n"
                            " Enter the TERRAIN MODEL name ? \n"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(read_file(dir / "SITE.PNT"), points);
    EXPECT_TRUE(fs::exists(dir / "MODEL.HED"));
    EXPECT_FALSE(fs::exists(dir / "SITE.HED"));
}

TEST(SafeTerrainFiles, LogicalNamesCannotMakeTwoFilesOne) {
    TempDir dir;
    write_file(dir / "site.cmd", points);
    // Two model files made one: the model name is asked again.
    write_file(dir / "EVIRON", "SITE.TRI=SITE.HED\n");
    const RunResult two = run_program("terrain", dir.path(), "site.cmd\nn\nSITE\nGOOD\n");
    EXPECT_EQ(two.status, 0) << two.output;
    EXPECT_NE(two.output.find(" ***ERROR*** the model files SITE.HED, SITE.PNT and SITE.TRI are not three files\a\n"
                              " Enter the TERRAIN MODEL name ? \n"),
              std::string::npos)
        << two.output;
    const Model good = model_in(dir.path(), "GOOD");

    // Scratch files made one with each other or with a model file: each is the run's own.
    write_file(dir / "EVIRON", "TMPPTF=GOOD.TRI\nSCRATCH=GOOD.TRI\nSCRTC1=GOOD.TRI\nOPTSCR=GOOD.TRI\n");
    const RunResult scratch = run_program("terrain", dir.path(), "site.cmd\nn\nGOOD\n1\n");
    EXPECT_EQ(scratch.status, 0) << scratch.output;
    EXPECT_TRUE(model_in(dir.path(), "GOOD") == good);
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"EVIRON", "GOOD.HED", "GOOD.PNT", "GOOD.TRI", "site.cmd"}));

    // A scratch file's name mapped to what is not a regular file: refused, and left alone.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    write_file(dir / "EVIRON", "SCRATCH=pipe\n");
    const RunResult pipe = run_program("terrain", dir.path(), "site.cmd\nn\nPIPED\n");
    EXPECT_EQ(pipe.status, 2) << pipe.output;
    EXPECT_NE(pipe.output.find("could not create the raw point scratch file"), std::string::npos) << pipe.output;
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_FALSE(fs::exists(dir / "PIPED.HED"));
}

TEST(SafeTerrainFiles, UserFileWithAScratchNameIsLeftAlone) {
    TempDir dir;
    write_file(dir / "scratch", points);  // the command file itself
    write_file(dir / "Tmpptf", "the user's notes\n");
    const RunResult r = run_program("terrain", dir.path(), "scratch\nn\nSITE\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(read_file(dir / "scratch"), points);
    EXPECT_EQ(read_file(dir / "Tmpptf"), "the user's notes\n");
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"scratch", "Tmpptf", "SITE.HED", "SITE.PNT", "SITE.TRI"}));
}

// Old Macintosh line ends (a carriage return alone) and DOS ones read as lines: the model is
// the one the same cards with line feeds make.
TEST(SafeTerrainFiles, CommandFilesWithCarriageReturnsReadAsLines) {
    TempDir dir;
    const std::string cards = "POINTS 0 0 1 10 0 2 0 10 3\n* 10 10 4 5 5 5\nPATH 0 0 1 10 10 4\nBUILD_MODEL\n";
    write_file(dir / "lf.cmd", cards);
    ASSERT_EQ(run_program("terrain", dir.path(), "lf.cmd\nn\nLF\n").status, 0);
    const Model expected = model_in(dir.path(), "LF");
    for (const std::string end : {"\r", "\r\n"}) {
        std::string text;
        for (char c : cards) {
            if (c == '\n') text += end;
            else text.push_back(c);
        }
        write_file(dir / "other.cmd", text);
        const RunResult r = run_program("terrain", dir.path(), "other.cmd\nn\nOTHER\n" + std::string(fs::exists(dir / "OTHER.HED") ? "1\n" : ""));
        EXPECT_EQ(r.status, 0) << r.output;
        const Model got = model_in(dir.path(), "OTHER");
        EXPECT_EQ(got.pnt, expected.pnt) << (end == "\r" ? "CR" : "CRLF");
        EXPECT_EQ(got.tri, expected.tri);
    }
}

}  // namespace
