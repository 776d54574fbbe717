#pragma once
// Helpers for the tests: temporary directories, files, and running a program with piped answers.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace testing_support {

// A fresh temporary directory, removed with everything in it when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Makes `dir` the working directory for the lifetime of the object.
class ChangeDir {
public:
    explicit ChangeDir(const std::filesystem::path& dir);
    ~ChangeDir();

private:
    std::filesystem::path previous_;
};

void write_file(const std::filesystem::path& path, const std::string& contents);
std::string read_file(const std::filesystem::path& path);
std::vector<uint8_t> read_bytes(const std::filesystem::path& path);
void write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// Lines of a text, without their line ends.
std::vector<std::string> split_lines(const std::string& text);

// One section of a cross-section file (tolm's or sorvin's layout): its label, station and
// (offset, elevation) points.
struct CrossSection {
    std::string label;
    double station = 0;
    std::vector<std::pair<double, double>> points;
};
std::vector<CrossSection> read_cross_sections(const std::filesystem::path& path);

struct RunResult {
    std::string output;  // everything written to standard output
    int status = -1;     // exit status
};

// Runs build/bin/<program> in `dir` with `input` as standard input. The installation data
// directory is found beside the program, as in a real installation.
RunResult run_program(const std::string& program, const std::filesystem::path& dir,
                      const std::string& input);

struct ToolResult {
    std::string out;  // standard output
    std::string err;  // standard error
    int status = -1;
};
// Runs build/bin/<tool> in `dir` with arguments and no standard input; a program that is not
// one of the build's (pdfinfo) is a path or found on PATH.
ToolResult run_tool(const std::string& tool, const std::filesystem::path& dir,
                    const std::vector<std::string>& arguments);
// The same, with every file the program writes limited to `max_file_bytes`: a write past the
// limit fails as on a full disk. The output comes through a pipe, which the limit leaves alone.
RunResult run_program_limited(const std::string& program, const std::filesystem::path& dir,
                              const std::string& input, unsigned long max_file_bytes);

std::string bin_dir();
std::string data_dir();
std::filesystem::path fixture(const std::string& name);

// Resets every shared record of the suite library and redirects the console to strings, so a
// test can drive routines in-process. Installation data come from the build's data directory.
void reset_suite_for_test(const std::string& keyboard_input, std::string* screen_output);

// A test run in a fresh temporary directory, which is the working directory, with the suite
// reset and the console captured in `screen`.
class SuiteTest : public ::testing::Test {
protected:
    void SetUp() override;
    TempDir dir;
    std::unique_ptr<ChangeDir> cd;
    std::string screen;
};

// One record of a message catalogue written by a test.
struct CatalogueEntry {
    int kind;
    int severity;
    std::string layout;
};
// Writes a catalogue whose record n holds entries[n - 1].
void write_catalogue(const std::filesystem::path& path, const std::vector<CatalogueEntry>& entries);

}  // namespace testing_support
