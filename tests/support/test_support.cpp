/*
 * Gives tests a scratch directory, file helpers and two ways to exercise the suite: as a child
 * process, or in-process after a reset. The run functions put their capture files in the test's
 * directory, pass a Child to run_child, then read the results and delete those files. The
 * in-process route resets the suite's shared state and captures the console in a string. Both the
 * working directory and the environment belong to the whole process, so the order of set-up and
 * clean-up matters.
 */
#include "support/test_support.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "suite/command_reader.hpp"
#include "suite/environment.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"

namespace testing_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "earthwork-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the string must be writable and is stored
    // only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

// The old directory is saved in the initialiser, before the change; nested objects must end in
// reverse order to get back to it.
ChangeDir::ChangeDir(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }
ChangeDir::~ChangeDir() {
    std::error_code ec;
    fs::current_path(previous_, ec);
}

void write_file(const fs::path& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<uint8_t> read_bytes(const fs::path& path) {
    const std::string s = read_file(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

void write_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A final line end adds no empty line, but empty lines inside the text are kept: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// A label starts a section and "*" continues the last one. "A 100 -5 10 5 10" gives station 100
// with points (-5, 10) and (5, 10); a following "* 8 12" appends (8, 12).
std::vector<CrossSection> read_cross_sections(const fs::path& path) {
    std::vector<CrossSection> sections;
    for (const std::string& line : split_lines(read_file(path))) {
        std::istringstream in(line);
        std::string label;
        in >> label;
        std::vector<double> values;
        double v;
        while (in >> v) values.push_back(v);
        std::size_t first = 0;
        if (label != "*") {
            sections.push_back({label, values.empty() ? 0 : values[0], {}});
            first = 1;
        }
        // A continuation before the first section has nothing to extend and is skipped.
        if (sections.empty()) continue;
        // Starts after the station on a labelled line; a last value without a partner is dropped.
        for (std::size_t i = first; i + 1 < values.size(); i += 2) {
            sections.back().points.emplace_back(values[i], values[i + 1]);
        }
    }
    return sections;
}

std::string bin_dir() { return EARTHWORK_BIN_DIR; }
std::string data_dir() { return EARTHWORK_DATA_DIR; }
fs::path fixture(const std::string& name) { return fs::path(EARTHWORK_FIXTURES) / name; }

namespace {

// A program run as a child in `dir`: standard input from `in`, standard output to `out` or,
// when that is empty, through a pipe into `piped` (which a file-size limit leaves alone),
// standard error to `err` or, when that is empty, where the tests' own goes.
struct Child {
    std::string path;
    std::vector<std::string> arguments;
    fs::path dir;
    fs::path in = "/dev/null";
    fs::path out;
    fs::path err;
    unsigned long max_file_bytes = 0;  // 0: no limit
};

// Runs the child to its end; returns its exit status, or 128 + the signal that ended it.
int run_child(const Child& c, std::string* piped = nullptr) {
    int pipe_ends[2] = {-1, -1};
    if (c.out.empty() && pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // The directory changes first, so relative file names in the Child are taken from `dir`.
        // Set-up failures leave through _exit, which does not flush stdio buffers copied from the
        // test process.
        if (chdir(c.dir.c_str()) != 0 || !std::freopen(c.in.c_str(), "rb", stdin)) _exit(127);
        if (c.out.empty()) {
            close(pipe_ends[0]);
            if (dup2(pipe_ends[1], 1) < 0) _exit(127);
        } else if (!std::freopen(c.out.c_str(), "wb", stdout)) {
            _exit(127);
        }
        if (!c.err.empty() && !std::freopen(c.err.c_str(), "wb", stderr)) _exit(127);
        if (c.max_file_bytes != 0) {
            std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
            // The limit and the ignored signal both survive exec, so they apply to the program
            // itself; the test process is unaffected.
            const rlimit limit{c.max_file_bytes, c.max_file_bytes};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
        }
        // reset_suite_for_test may have set this in the test process, and the child would inherit
        // it instead of finding its data beside the program.
        unsetenv("EARTHWORK_DATA");
        std::vector<char*> argv{const_cast<char*>(c.path.c_str())};
        for (const std::string& a : c.arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // PATH is searched only for a name without a slash. On success this does not return.
        execvp(c.path.c_str(), argv.data());
        _exit(127);
    }
    if (c.out.empty()) {
        // The parent's copy of the write end must be closed, or the loop below would never see the
        // end of the output. Reading comes before waitpid because a child blocked on a full pipe
        // would never exit.
        close(pipe_ends[1]);
        char buffer[4096];
        for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
            if (piped) piped->append(buffer, std::size_t(n));
        }
        close(pipe_ends[0]);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // For example, a child ended by signal 9 gives 137. A result of 127 can also mean that the
    // set-up or the exec failed.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

RunResult run_program(const std::string& program, const fs::path& dir, const std::string& input) {
    // Both files lie in `dir` while the program runs, so it can see them; they are gone when the
    // result is returned.
    const fs::path input_file = dir / ".test-input";
    const fs::path output_file = dir / ".test-output";
    write_file(input_file, input);
    RunResult result;
    result.status = run_child(Child{bin_dir() + "/" + program, {}, dir, input_file, output_file, {}});
    result.output = read_file(output_file);
    fs::remove(input_file);
    fs::remove(output_file);
    return result;
}

ToolResult run_tool(const std::string& tool, const fs::path& dir, const std::vector<std::string>& arguments) {
    const fs::path out_file = dir / ".test-stdout";
    const fs::path err_file = dir / ".test-stderr";
    std::string path = tool;
    // A bare name found in the build's directory wins over one on PATH; otherwise the name goes to
    // execvp unchanged.
    if (tool.find('/') == std::string::npos && fs::exists(bin_dir() + "/" + tool)) path = bin_dir() + "/" + tool;
    ToolResult result;
    result.status = run_child(Child{path, arguments, dir, "/dev/null", out_file, err_file});
    result.out = read_file(out_file);
    result.err = read_file(err_file);
    fs::remove(out_file);
    fs::remove(err_file);
    return result;
}

RunResult run_program_limited(const std::string& program, const fs::path& dir, const std::string& input,
                              unsigned long max_file_bytes) {
    const fs::path input_file = dir / ".test-input";
    write_file(input_file, input);
    RunResult result;
    // The empty output path selects the pipe. Output sent to a regular file would itself be cut
    // off at the limit.
    result.status = run_child(Child{bin_dir() + "/" + program, {}, dir, input_file, {}, {}, max_file_bytes},
                              &result.output);
    fs::remove(input_file);
    return result;
}

void reset_suite_for_test(const std::string& keyboard_input, std::string* screen_output) {
    // Terrain is the starting program; a test of another one selects it after this call, as
    // start_murvo does.
    suite::set_program(suite::Program::terrain);
    suite::reset_files();
    suite::reset_environment();
    suite::reset_messages();
    suite::reset_command_reader();
    suite::set_clock_for_tests(nullptr);
    suite::redirect_console(keyboard_input, screen_output);
    setenv("EARTHWORK_DATA", EARTHWORK_DATA_DIR, 1);
}

void SuiteTest::SetUp() {
    // `cd` is declared after `dir` and so destroyed before it: the old working directory is
    // restored before the temporary one is removed.
    cd = std::make_unique<ChangeDir>(dir.path());
    reset_suite_for_test("", &screen);
}

void write_catalogue(const fs::path& path, const std::vector<CatalogueEntry>& entries) {
    // The records go end to end into one buffer with no framing added here, so an entry's place in
    // the vector alone decides its record number.
    suite::RecordWriter w;
    for (const CatalogueEntry& e : entries) {
        w.i16(static_cast<int16_t>(e.kind)).i16(static_cast<int16_t>(e.severity)).text(e.layout, 80);
    }
    write_bytes(path, w.bytes());
}

}  // namespace testing_support
