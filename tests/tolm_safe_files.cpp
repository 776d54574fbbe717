// TOLM end to end on safe files: the cross-section file replaces (or extends) the old one only
// at the end of a complete run; outputs named after the run's files are asked again; a model
// whose files disagree is refused; errors in the input give the status for errors; the scratch
// file touches nothing of the user's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "support/model_check.hpp"
#include "support/test_support.hpp"
#include "support/tolm_models.hpp"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// A 5 x 5 grid of 10 m cells about (1000, 2000), and an alignment of three sections across it.
class SafeTolmFiles : public ::testing::Test {
protected:
    SafeTolmFiles() {
        model_check::write_model(dir.path(), "SITE", 1000.0, 2000.0, 50.0,
                                 tolm_models::grid_mesh(5, 10.0f, [](float x, float y) { return 0.1f * x + 0.2f * y; }));
        write_file(dir / "IN.TXT", input);
    }
    RunResult tolm(const std::string& answers) { return run_program("tolm", dir.path(), answers); }

    const std::string input = "REFERENCE 1000 1000 1994\nINTERVAL 10\nEXTENT 15 15\nEXIST\nNE 20 0\nEND\n";
    const std::string old_sections = "EXIST       900.00      1.00      2.00\n";
    TempDir dir;
};

TEST_F(SafeTolmFiles, OldSectionFileStaysUntilTheRunIsComplete) {
    // A STOP card ends the run before any section: the old file is left as it was.
    write_file(dir / "OUT.XS", old_sections);
    write_file(dir / "STOP.TXT", "REFERENCE 1000 1000 1994\nSTOP\n");
    for (const char* choice : {"1", "2"}) {
        const RunResult stopped = tolm("STOP.TXT\nOUT.XS\n" + std::string(choice) + "\nn\nSITE\n");
        EXPECT_EQ(stopped.status, 0) << stopped.output;
        EXPECT_EQ(read_file(dir / "OUT.XS"), old_sections) << choice;
    }
    // A write that fails: the run ends abnormally and the old file is whole.
    const RunResult failed = run_program_limited("tolm", dir.path(), "IN.TXT\nOUT.XS\n1\nn\nSITE\n", 100);
    EXPECT_EQ(failed.status, 2) << failed.output;
    EXPECT_NE(failed.output.find(" ***SEVERE** cannot write file OUT.XS\n"), std::string::npos) << failed.output;
    EXPECT_EQ(read_file(dir / "OUT.XS"), old_sections);
    // Appended to at the end of a complete run.
    const RunResult appended = tolm("IN.TXT\nOUT.XS\n2\nn\nSITE\n");
    EXPECT_EQ(appended.status, 0) << appended.output;
    const std::string sections = read_file(dir / "OUT.XS");
    EXPECT_EQ(sections.rfind(old_sections + "EXIST      1000.00    -15.00     47.30", 0), 0u) << sections;
    EXPECT_EQ(split_lines(sections).size(), 10u);
    for (const auto& e : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(e.path().filename().string().find("partial"), std::string::npos) << e.path();
    }
}

TEST_F(SafeTolmFiles, OutputsNamedAfterTheRunsFilesAreAskedAgain) {
    const RunResult r = tolm("IN.TXT\nin.txt\nOUT.XS\ny\nOUT.XS\nLIST.LIS\nSITE\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(" ***ERROR*** in.txt is a file this run already reads or writes\a\n"
                            " Enter name of CROSS SECTION file ? \n"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(" ***ERROR*** OUT.XS is a file this run already reads or writes\a\n"
                            " Enter name of LISTING file ? \n"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(read_file(dir / "IN.TXT"), input);
    EXPECT_EQ(split_lines(read_file(dir / "OUT.XS")).size(), 9u);
    // A device is written in place, and may take both the sections and the listing.
    const RunResult device = tolm("IN.TXT\n/dev/null\ny\n/dev/null\nSITE\n");
    EXPECT_EQ(device.status, 0) << device.output;
    EXPECT_EQ(device.output.find("already reads or writes"), std::string::npos) << device.output;
    EXPECT_NE(device.output.find(" NORMALLY"), std::string::npos) << device.output;
    // A model whose point file is the cross-section file is not opened, and the point file
    // stays as it was.
    const auto points = read_bytes(dir / "SITE.PNT");
    const RunResult model = tolm("IN.TXT\nSITE.PNT\n1\nn\nSITE\n");
    EXPECT_NE(model.output.find(" ***ERROR*** cannot open terrain model point file\n SITE.PNT\n"), std::string::npos)
        << model.output;
    EXPECT_EQ(read_bytes(dir / "SITE.PNT"), points);
}

TEST_F(SafeTolmFiles, ModelWhoseFilesDisagreeIsRefusedAndAskedAgain) {
    auto pnt = read_bytes(dir / "SITE.PNT");
    pnt.resize(pnt.size() - 16);  // a copy cut short
    write_bytes(dir / "CUT.PNT", pnt);
    fs::copy_file(dir / "SITE.TRI", dir / "CUT.TRI");
    // The header of SITE naming CUT.PNT and CUT.TRI in record 1.
    auto hed = read_bytes(dir / "SITE.HED");
    const std::string names = "CUT.PNT" + std::string(33, ' ') + "CUT.TRI" + std::string(33, ' ');
    std::copy(names.begin(), names.end(), hed.begin() + 4);
    write_bytes(dir / "CUT.HED", hed);
    const RunResult r = tolm("IN.TXT\nOUT.XS\nn\nCUT\nSITE\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(" ***ERROR*** model point file CUT.PNT\n"
                            "             does not match the point count of its header\n"
                            " **REPORTED BY** OPNDTM\n"
                            " Enter TERRAIN MODEL name ? \n"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(split_lines(read_file(dir / "OUT.XS")).size(), 9u);
}

TEST_F(SafeTolmFiles, ErrorsInTheInputGiveTheStatusForErrors) {
    write_file(dir / "TYPO.TXT", "REFERENCE 1000 1000 1994\nINTREVAL 10\nINTERVAL 10\nEXTENT 15 15\nEXIST\nNE 20 0\nEND\n");
    const RunResult r = tolm("TYPO.TXT\nOUT.XS\nn\nSITE\n");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(" NORMALLY\n"), std::string::npos);
    EXPECT_EQ(split_lines(read_file(dir / "OUT.XS")).size(), 9u);
}

TEST_F(SafeTolmFiles, ScratchFileTouchesNothingOfTheUsers) {
    // The input file bears the scratch file's name.
    write_file(dir / "scratch.tmp", input);
    const RunResult r = tolm("scratch.tmp\nOUT.XS\nn\nSITE\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(read_file(dir / "scratch.tmp"), input);
    // The scratch file's name mapped to a pipe: refused, and the pipe left alone.
    fs::remove(dir / "scratch.tmp");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    write_file(dir / "EVIRON", "SCRATCH.TMP=pipe\n");
    const RunResult piped = tolm("IN.TXT\nPIPED.XS\nn\nSITE\n");
    EXPECT_EQ(piped.status, 2) << piped.output;
    EXPECT_NE(piped.output.find(" ***ERROR*** could not open scratch file\n"), std::string::npos) << piped.output;
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_FALSE(fs::exists(dir / "PIPED.XS"));
}

}  // namespace
