// Safe files: outputs put in place only when complete, scratch files that touch nothing but
// their own, outputs that would replace a file of the run refused, write failures reported
// with the file's name, and the exit status of every way a run can end.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "suite/environment.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "support/test_support.hpp"

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

// The names in the directory, so that a test sees every file a routine left behind.
std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

using SafeFiles = SuiteTest;

TEST_F(SafeFiles, NewFileReplacesTheOldOneOnlyWhenClosed) {
    write_file(dir / "OUT.TXT", "old\n");
    fs::permissions(dir / "OUT.TXT", fs::perms(0640));
    ASSERT_FALSE(suite::TXOPEN(7, "OUT.TXT", true));
    suite::write_line(7, "new");
    EXPECT_EQ(read_file(dir / "OUT.TXT"), "old\n");
    ASSERT_FALSE(suite::FLCLOS(7, "OUT.TXT", false));
    EXPECT_EQ(read_file(dir / "OUT.TXT"), "new\n");
    EXPECT_EQ(fs::status(dir / "OUT.TXT").permissions(), fs::perms(0640));  // the old file's mode
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"OUT.TXT"}));

    // Closed with deletion, a new file leaves the old one as it was, or no file at all.
    ASSERT_FALSE(suite::TXOPEN(7, "OUT.TXT", true));
    suite::write_line(7, "newer");
    ASSERT_FALSE(suite::DAOPEN(12, "NEW.DAT", 4, true));
    suite::write_direct(12, 1, std::vector<uint8_t>{1, 2, 3, 4});
    suite::FLCLOS(7, "OUT.TXT", true);
    suite::FLCLOS(12, "NEW.DAT", true);
    EXPECT_EQ(read_file(dir / "OUT.TXT"), "new\n");
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"OUT.TXT"}));
}

TEST_F(SafeFiles, AtTheEndWholeResultsNotClosedAreDiscardedOtherOutputsKept) {
    write_file(dir / "RESULT.XS", "old result\n");
    ASSERT_FALSE(suite::TXOPEN(8, "RESULT.XS", true));
    suite::keep_only_when_closed(8);
    suite::write_line(8, "half a result");
    ASSERT_FALSE(suite::TXOPEN(11, "LIST.TXT", true));
    suite::write_line(11, "listing");
    EXPECT_TRUE(suite::close_all_files());
    EXPECT_EQ(read_file(dir / "RESULT.XS"), "old result\n");
    EXPECT_EQ(read_file(dir / "LIST.TXT"), "listing\n");
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"LIST.TXT", "RESULT.XS"}));
}

TEST_F(SafeFiles, AppendingCopiesTheFileAndStartsOnALineOfItsOwn) {
    write_file(dir / "SECTIONS.XS", "a\nb");  // cut inside its last line
    ASSERT_FALSE(suite::TXAPND(8, "SECTIONS.XS"));
    suite::write_line(8, "c");
    EXPECT_EQ(read_file(dir / "SECTIONS.XS"), "a\nb");
    suite::FLCLOS(8, "SECTIONS.XS", false);
    EXPECT_EQ(read_file(dir / "SECTIONS.XS"), "a\nb\nc\n");
    EXPECT_TRUE(suite::TXAPND(8, "MISSING.XS"));
}

TEST_F(SafeFiles, ScratchFilesTouchNothingButTheirOwn) {
    // A user file that bears a scratch file's name in another letter case, open as an input.
    write_file(dir / "scratch", "the user's own file\n");
    ASSERT_FALSE(suite::TXOPEN(7, "scratch", false));
    ASSERT_FALSE(suite::BFOPEN(8, "SCRATCH", 26, true));
    EXPECT_EQ(names_in(dir.path()).size(), 2u);  // the run's own file beside it
    for (uint8_t b : {1, 2}) suite::write_record(8, std::vector<uint8_t>(26, b));
    suite::rewind_file(8);
    std::vector<uint8_t> data;
    ASSERT_TRUE(suite::read_record(8, data));
    EXPECT_EQ(data, std::vector<uint8_t>(26, 1));
    suite::FLCLOS(8, "SCRATCH", false);  // kept or not, a scratch file goes when it is closed
    suite::FLCLOS(7, "scratch", false);
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"scratch"}));
    EXPECT_EQ(read_file(dir / "scratch"), "the user's own file\n");

    // A scratch file's logical name mapped to something that is not a regular file (an existing
    // file of the name would win over the logical name).
    fs::remove(dir / "scratch");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    write_file(dir / "EVIRON", "SCRATCH=" + (dir / "pipe").string() + "\n");
    suite::EVLOAD(15);
    EXPECT_TRUE(suite::BFOPEN(8, "SCRATCH", 26, true));
    EXPECT_EQ(suite::open_failure(), "not a regular file");
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
}

TEST_F(SafeFiles, ClosingWithDeletionSaysWhenTheRunsOwnFileStays) {
    // The run's own file of a scratch file is the one name in the directory.
    const auto own_file = [this] {
        const std::set<std::string> names = names_in(dir.path());
        return names.size() == 1 ? dir / *names.begin() : fs::path();
    };
    ASSERT_FALSE(suite::DAOPEN(8, "SCRATCH", 16, true));
    EXPECT_FALSE(suite::FLCLOS(8, "SCRATCH", true));
    EXPECT_TRUE(names_in(dir.path()).empty());

    ASSERT_FALSE(suite::DAOPEN(8, "SCRATCH", 16, true));
    const fs::path stays = own_file();
    suite::fail_removals_for_tests("SCRATCH");
    EXPECT_TRUE(suite::FLCLOS(8, "SCRATCH", true));
    suite::fail_removals_for_tests("");
    EXPECT_TRUE(fs::exists(stays));
    fs::remove(stays);

    // Gone already, or no longer the run's own (another file in its place, which stays): there
    // is nothing to remove.
    ASSERT_FALSE(suite::DAOPEN(8, "SCRATCH", 16, true));
    fs::remove(own_file());
    EXPECT_FALSE(suite::FLCLOS(8, "SCRATCH", true));
    ASSERT_FALSE(suite::DAOPEN(8, "SCRATCH", 16, true));
    const fs::path replaced = own_file();
    write_file(dir / "other", "another file\n");
    fs::rename(dir / "other", replaced);
    EXPECT_FALSE(suite::FLCLOS(8, "SCRATCH", true));
    EXPECT_EQ(read_file(replaced), "another file\n");
}

TEST_F(SafeFiles, OutputsThatAreFilesOfTheRunAreRefused) {
    write_file(dir / "IN.TXT", "input\n");
    ASSERT_EQ(::link((dir / "IN.TXT").c_str(), (dir / "LINKED.TXT").c_str()), 0);
    ASSERT_FALSE(suite::TXOPEN(7, "IN.TXT", false));
    for (const std::string& name : std::vector<std::string>{"IN.TXT", "in.txt", "./IN.TXT", (dir / "LINKED.TXT").string()}) {
        EXPECT_TRUE(suite::in_use(name)) << name;
        EXPECT_TRUE(suite::TXOPEN(11, name, true)) << name;
        EXPECT_EQ(suite::open_failure_line(name), " ***ERROR*** " + name + " is a file this run already reads or writes\a");
    }
    EXPECT_TRUE(suite::BFOPEN(14, "IN.TXT", 0, true));
    EXPECT_TRUE(suite::DAOPEN(12, "IN.TXT", 12, true));
    EXPECT_TRUE(suite::TXAPND(8, "IN.TXT"));
    EXPECT_EQ(read_file(dir / "IN.TXT"), "input\n");

    // An input that is an open output, and an output that is an installation file.
    write_file(dir / "OUT.TXT", "old\n");
    ASSERT_FALSE(suite::TXOPEN(11, "OUT.TXT", true));
    EXPECT_TRUE(suite::TXOPEN(9, "OUT.TXT", false));
    EXPECT_TRUE(suite::in_use(suite::installation_file("ERRMSG.$CT")));
    EXPECT_FALSE(suite::in_use("OTHER.TXT"));
    EXPECT_TRUE(suite::same_file("IN.TXT", "LINKED.TXT"));
    EXPECT_TRUE(suite::same_file("NEW.TXT", "./NEW.TXT"));  // not there yet: the same name
    EXPECT_FALSE(suite::same_file("NEW.TXT", "NEW2.TXT"));
}

TEST_F(SafeFiles, OnlyRegularFilesAreReplacedAndNothingElseIsRemoved) {
    fs::create_directory(dir / "FOLDER");
    EXPECT_TRUE(suite::TXOPEN(11, "FOLDER", true));
    EXPECT_TRUE(fs::is_directory(dir / "FOLDER"));
    // A pipe or a device is written as it is and never removed.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    ASSERT_FALSE(suite::TXOPEN(11, "/dev/null", true));
    suite::write_line(11, "to nowhere");
    // Written in place, a device or a pipe can take a second output.
    EXPECT_FALSE(suite::in_use("/dev/null"));
    ASSERT_FALSE(suite::BFOPEN(14, "/dev/null", 0, true));
    suite::FLCLOS(14, "/dev/null", false);
    suite::FLCLOS(11, "/dev/null", true);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // A file the run did not create stays, whatever the close asks.
    write_file(dir / "KEEP.DAT", "kept\n");
    ASSERT_FALSE(suite::DAOPEN(12, "KEEP.DAT", 5, false));
    suite::FLCLOS(12, "KEEP.DAT", true);
    EXPECT_EQ(read_file(dir / "KEEP.DAT"), "kept\n");
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
}

TEST_F(SafeFiles, FailedWritesAreReportedWithTheFileNameAndLeaveTheOldFile) {
    struct Case {
        const char* what;
        bool catalogue;
    };
    const Case cases[] = {{"without the catalogue", false}, {"with the catalogue", true}};
    const std::string shown = " ***SEVERE** cannot write file OUT.DAT\n             No space left on device\n";
    for (const Case& c : cases) {
        for (const char* kind : {"text", "sequential", "direct"}) {
            reset_suite_for_test("", &screen);
            screen.clear();
            if (c.catalogue) suite::OPNERR(10, "ERRMSG.$CT", 0, 6);
            write_file(dir / "OUT.DAT", "old\n");
            suite::fail_writes_for_tests("OUT.DAT");
            const std::string k = kind;
            ASSERT_FALSE(k == "text" ? suite::TXOPEN(8, "OUT.DAT", true)
                                     : k == "sequential" ? suite::BFOPEN(8, "OUT.DAT", 0, true)
                                                         : suite::DAOPEN(8, "OUT.DAT", 4, true));
            try {
                if (k == "text") suite::write_line(8, "new");
                if (k == "sequential") suite::write_record(8, std::vector<uint8_t>{1});
                if (k == "direct") suite::write_direct(8, 1, std::vector<uint8_t>{1, 2, 3, 4});
                suite::FLCLOS(8, "OUT.DAT", false);
                ADD_FAILURE() << c.what << " " << kind << ": the failure went unnoticed";
            } catch (const suite::ProgramStop& stop) {
                EXPECT_EQ(stop.status, suite::exit_abnormal);
                EXPECT_EQ(stop.text, "ABNORMALLY");
            }
            EXPECT_NE(screen.find(shown), std::string::npos) << c.what << " " << kind << "\n" << screen;
            // A record or a line fails as it is written, an image when it is written at close.
            const std::string reporter = std::string(" **REPORTED BY** ") + (k == "direct" ? "FLCLOS" : "FLWRIT");
            EXPECT_EQ(screen.find(reporter) != std::string::npos, c.catalogue) << c.what << " " << kind;
            EXPECT_NE(screen.find(" **SEVERE ERROR**   **execution terminated**\n"), std::string::npos);
            EXPECT_EQ(read_file(dir / "OUT.DAT"), "old\n") << kind;
            EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"OUT.DAT"})) << kind;
            suite::write_line(8, "dropped");  // the failed file takes no more writes
        }
    }
    // At the end of the run: the failure is reported and the close says so.
    reset_suite_for_test("", &screen);
    ASSERT_FALSE(suite::TXOPEN(11, "LIST.TXT", true));
    suite::write_line(11, "listing");
    suite::fail_writes_for_tests("LIST.TXT");
    EXPECT_FALSE(suite::close_all_files());
    EXPECT_NE(screen.find("cannot write file LIST.TXT"), std::string::npos) << screen;
    EXPECT_FALSE(fs::exists(dir / "LIST.TXT"));
}

// Files read together are put in place together: a file that cannot be written leaves all the
// old files, and the old file through which the others are found goes before the new ones come.
TEST_F(SafeFiles, FilesClosedTogetherArePutInPlaceTogether) {
    for (const char* name : {"A.PNT", "A.TRI", "A.HED"}) write_file(dir / name, std::string("old ") + name);
    auto open_three = [] {
        ASSERT_FALSE(suite::DAOPEN(20, "A.PNT", 4, true));
        ASSERT_FALSE(suite::DAOPEN(12, "A.TRI", 4, true));
        ASSERT_FALSE(suite::BFOPEN(14, "A.HED", 0, true));
        for (int unit : {20, 12, 14}) suite::keep_only_when_closed(unit);
        suite::write_direct(20, 1, std::vector<uint8_t>{'n', 'e', 'w', 'P'});
        suite::write_direct(12, 1, std::vector<uint8_t>{'n', 'e', 'w', 'T'});
        suite::write_record(14, std::vector<uint8_t>{'H'});
    };
    open_three();
    suite::fail_writes_for_tests("A.TRI");
    EXPECT_THROW(suite::close_together({20, 12, 14}), suite::ProgramStop);
    EXPECT_NE(screen.find("cannot write file A.TRI"), std::string::npos) << screen;
    for (const char* name : {"A.PNT", "A.TRI", "A.HED"}) EXPECT_EQ(read_file(dir / name), std::string("old ") + name);
    EXPECT_EQ(names_in(dir.path()).size(), 3u);

    suite::fail_writes_for_tests("");
    open_three();
    suite::close_together({20, 12, 14});
    EXPECT_EQ(read_file(dir / "A.PNT"), "newP");
    EXPECT_EQ(read_file(dir / "A.TRI"), "newT");
    EXPECT_EQ(read_bytes(dir / "A.HED"), (std::vector<uint8_t>{9, 0, 0, 0, 'H', 9, 0, 0, 0}));

    // The directory removed before the files are put in place.
    fs::create_directory(dir / "out");
    ASSERT_FALSE(suite::DAOPEN(20, "out/B.PNT", 4, true));
    suite::write_direct(20, 1, std::vector<uint8_t>{1, 2, 3, 4});
    fs::remove_all(dir / "out");
    screen.clear();
    EXPECT_THROW(suite::FLCLOS(20, "out/B.PNT", false), suite::ProgramStop);
    EXPECT_NE(screen.find("cannot write file out/B.PNT\n             No such file or directory\n"), std::string::npos)
        << screen;
}

TEST_F(SafeFiles, CarriageReturnsEndLines) {
    write_file(dir / "CARDS.CMD", "A 1\rB 2\r\nC 3\n\rD 4");
    ASSERT_FALSE(suite::TXOPEN(7, "CARDS.CMD", false));
    std::vector<std::string> lines;
    std::string line;
    while (suite::read_line(7, line)) {
        lines.push_back(line);
        EXPECT_EQ(suite::last_line_complete(7), line != "D 4") << line;
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"A 1", "B 2", "C 3", "", "D 4"}));
    EXPECT_FALSE(suite::last_line_complete(7));  // the file ends inside its last line
}

// The exit status of each way a run ends. The test catalogue holds a warning (1), an error (2)
// and a severe message (3).
TEST_F(SafeFiles, ExitStatusSaysHowTheRunEnded) {
    write_catalogue(dir / "ERRMSG.$CT", {{1, 1, "(A,'warned')"}, {1, 2, "(A,'wrong')"}, {1, 3, "(A,'severe')"}});
    auto with_catalogue = [](std::function<void()> body) {
        return [body] {
            suite::OPNERR(10, "ERRMSG.$CT", 0, 6);
            body();
        };
    };
    struct Case {
        const char* what;
        std::function<void()> body;
        int status;
        const char* shown;  // a line the run shows
    };
    const Case cases[] = {
        {"normal end", [] { suite::stop_normally(); }, 0, ""},
        {"a warning", [] { suite::ERROR(1, "T", " ", 0, 0); suite::stop_normally(); }, 0, " **WARNING** warned"},
        {"an error", [] { suite::ERROR(2, "T", " ", 0, 0); suite::stop_normally(); }, 1, " ***ERROR*** wrong"},
        {"an error, then a stop asked for", [] { suite::ERROR(2, "T", " ", 0, 0); suite::stop_requested(); }, 0, ""},
        {"a refused answer asked again",
         [] { suite::ask_until_usable([] { suite::ERROR(2, "T", " ", 0, 0); }); suite::stop_normally(); }, 0, ""},
        {"a severe message", [] { suite::ERROR(3, "T", " ", 0, 0); }, 2, " **SEVERE ERROR**   **execution terminated**"},
        {"an abnormal stop", [] { suite::STOP("", 1); }, 2, ""},
        {"memory exhausted", [] { throw std::bad_alloc(); }, 2, " **INTERNAL* the run cannot go on: not enough memory"},
        {"a library's failure", [] { throw std::runtime_error("bad thing"); }, 2, "the run cannot go on: bad thing"},
    };
    for (const Case& c : cases) {
        reset_suite_for_test("", &screen);
        screen.clear();
        const int status = suite::run_program(suite::Program::terrain, with_catalogue([&c] {
            // A scratch file open when the run ends goes with it.
            EXPECT_FALSE(suite::BFOPEN(8, "SCRATCH", 26, true));
            c.body();
        }));
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_NE(screen.find(c.shown), std::string::npos) << c.what << "\n" << screen;
        EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"ERRMSG.$CT"})) << c.what;
    }
}

}  // namespace
