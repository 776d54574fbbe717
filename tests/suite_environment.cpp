/*
 * Checks how the name table is loaded from the EVIRON file and how file names are then translated
 * through it. Tests write EVIRON into the temporary directory, run EVLOAD on it and look either at
 * the table behind environment() or at what LOGTRN makes of a name. The table and the current
 * program are global state, so a translation depends on the last load, the last set_program and
 * the files present at that moment.
 */
#include <gtest/gtest.h>

#include "suite/environment.hpp"
#include "suite/files.hpp"
#include "suite/program.hpp"
#include "support/test_support.hpp"

using namespace testing_support;

namespace {

// load hands a stop back as a value, so one test can go through several loads in a row; an empty
// result means the file was accepted.
struct EnvironmentFixture : SuiteTest {
    std::optional<suite::ProgramStop> load(const std::string& contents) {
        write_file(dir / "EVIRON", contents);
        try {
            suite::EVLOAD(15);
        } catch (const suite::ProgramStop& stop) {
            return stop;
        }
        return std::nullopt;
    }
};

TEST_F(EnvironmentFixture, ParsesEntries) {
    // Six lines give three entries: those without a sign, blank or with an empty name are dropped.
    // The split is at the first equals sign, so A gets B=C, and blanks are trimmed at the ends but
    // kept inside a value.
    ASSERT_FALSE(load("no sign here\n\n  SCRATCH =  /tmp/x y  \n=empty name\nA=B=C\nsite=lower\n"));
    const suite::ENVTBL& env = suite::environment();
    EXPECT_TRUE(env.loaded);
    ASSERT_EQ(env.count, 3);
    EXPECT_EQ(env.names[0], "SCRATCH");
    EXPECT_EQ(env.values[0], "/tmp/x y");
    EXPECT_EQ(env.names[1], "A");
    EXPECT_EQ(env.values[1], "B=C");
    EXPECT_EQ(env.names[2], "site");
}

TEST_F(EnvironmentFixture, StopsOnTooManyEntriesAndLongValues) {
    std::string forty;
    for (int i = 1; i <= 40; ++i) forty += "N" + std::to_string(i) + "=v\n";
    // Only real entries count towards the limit of 40, so a further line without a sign still
    // loads.
    EXPECT_FALSE(load(forty + "no equals sign\n"));
    const auto full = load(forty + "N41=v\n");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->text, "***ERROR*** environment exhausted");
    const auto long_value = load("LONG=" + std::string(41, 'x') + "\n");
    ASSERT_TRUE(long_value);
    EXPECT_NE(long_value->status, 0);
    // A value of 40 characters just fits. This load follows one that filled the table, so it
    // passes only if loading starts from an empty table.
    EXPECT_FALSE(load("FIT=" + std::string(40, 'x') + "\n"));
}

TEST_F(EnvironmentFixture, MissingEnvironmentFileStops) {
    // The test's own directory has no EVIRON, and naming it here keeps an installed one from being
    // found instead.
    setenv("EARTHWORK_DATA", dir.path().c_str(), 1);
    try {
        suite::EVLOAD(15);
        FAIL();
    } catch (const suite::ProgramStop& stop) {
        EXPECT_EQ(stop.text, "***ERROR*** could not open environemt file");
    }
}

// An empty EARTHWORK_DATA is taken as unset: the installation beside the program is used.
TEST_F(EnvironmentFixture, EmptyDataDirectoryCountsAsUnset) {
    unsetenv("EARTHWORK_DATA");
    const std::string beside_program = suite::installation_data_dir();
    setenv("EARTHWORK_DATA", "", 1);
    EXPECT_EQ(suite::installation_data_dir(), beside_program);
    // Without this, two empty results would also compare equal above.
    EXPECT_FALSE(beside_program.empty());
}

TEST_F(EnvironmentFixture, TranslatesNames) {
    std::filesystem::create_directory(dir / "other");
    ASSERT_FALSE(load("SCRATCH=other/scr.dat\nsite.hed=never\nLONGNAMEOFSEVENTEEN=other/long\nSHORT=other/short\n"));
    struct Case {
        suite::Program program;
        const char* name;
        const char* expected;
    };
    // Neither spelling asked for below is the one on disk, so both need the search that ignores
    // case.
    write_file(dir / "Survey.Cmd", "");
    const Case cases[] = {
        {suite::Program::terrain, "scratch", "other/scr.dat"},         // upper-cased to match
        {suite::Program::terrain, "  SCRATCH  ", "other/scr.dat"},
        {suite::Program::terrain, "site.hed", "site.hed"},             // lower-case entries never match
        {suite::Program::terrain, "new.dat", "new.dat"},               // case kept for new files
        {suite::Program::terrain, "survey.cmd", "Survey.Cmd"},         // found ignoring case
        {suite::Program::terrain, "SURVEY.CMD", "Survey.Cmd"},
        {suite::Program::terrain, "LONGNAMEOFSEVENTEEN", "other/long"},
        {suite::Program::sorvin, "LONGNAMEOFSEVENTEEN", "LONGNAMEOFSEVENTEEN"},  // over 16: used whole
        {suite::Program::sorvin, "short", "other/short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is loaded once and outlives the change of program; only the lookup rules
        // differ.
        suite::set_program(c.program);
        EXPECT_EQ(suite::LOGTRN(c.name), c.expected);
    }
    // An existing file wins over the logical name, except in sorvin and velkaro.
    write_file(dir / "SCRATCH", "");
    suite::set_program(suite::Program::terrain);
    EXPECT_EQ(suite::LOGTRN("SCRATCH"), "SCRATCH");
    suite::set_program(suite::Program::velkaro);
    EXPECT_EQ(suite::LOGTRN("SCRATCH"), "other/scr.dat");
}

TEST_F(EnvironmentFixture, ExactCaseWinsAndPathsWork) {
    std::filesystem::create_directory(dir / "surveys");
    write_file(dir / "surveys" / "site.cmd", "exact");
    write_file(dir / "surveys" / "SITE.CMD", "upper");
    EXPECT_EQ(suite::LOGTRN("surveys/site.cmd"), "surveys/site.cmd");
    // Neither file has this exact spelling; capitals sort before small letters, so SITE.CMD comes
    // first.
    EXPECT_EQ(suite::LOGTRN("surveys/Site.cmd"), "surveys/SITE.CMD");  // first in sorted order
    // Opening must pick the same file as the translation, which the line read from it shows.
    ASSERT_FALSE(suite::TXOPEN(7, "surveys/site.cmd", false));
    std::string line;
    ASSERT_TRUE(suite::read_line(7, line));
    EXPECT_EQ(line, "exact");
}

}  // namespace
