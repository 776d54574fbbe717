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
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

ChangeDir::ChangeDir(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }
ChangeDir::~ChangeDir() {
    std::error_code ec;
    fs::current_path(previous_, ec);
}

void write_file(const fs::path& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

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

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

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
        if (sections.empty()) continue;
        for (std::size_t i = first; i + 1 < values.size(); i += 2) {
            sections.back().points.emplace_back(values[i], values[i + 1]);
        }
    }
    return sections;
}

std::string bin_dir() { return EARTHWORK_BIN_DIR; }
std::string data_dir() { return EARTHWORK_DATA_DIR; }
fs::path fixture(const std::string& name) { return fs::path(EARTHWORK_FIXTURES) / name; }

RunResult run_program(const std::string& program, const fs::path& dir, const std::string& input) {
    const fs::path input_file = dir / ".test-input";
    const fs::path output_file = dir / ".test-output";
    write_file(input_file, input);
    RunResult result;
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        FILE* in = std::freopen(input_file.c_str(), "rb", stdin);
        FILE* out = std::freopen(output_file.c_str(), "wb", stdout);
        if (!in || !out) _exit(127);
        unsetenv("EARTHWORK_DATA");
        const std::string path = bin_dir() + "/" + program;
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.output = read_file(output_file);
    fs::remove(input_file);
    fs::remove(output_file);
    return result;
}

ToolResult run_tool(const std::string& tool, const fs::path& dir, const std::vector<std::string>& arguments) {
    const fs::path out_file = dir / ".test-stdout";
    const fs::path err_file = dir / ".test-stderr";
    ToolResult result;
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        FILE* in = std::freopen("/dev/null", "rb", stdin);
        FILE* out = std::freopen(out_file.c_str(), "wb", stdout);
        FILE* err = std::freopen(err_file.c_str(), "wb", stderr);
        if (!in || !out || !err) _exit(127);
        unsetenv("EARTHWORK_DATA");
        std::string path = tool;
        if (tool.find('/') == std::string::npos && fs::exists(bin_dir() + "/" + tool)) path = bin_dir() + "/" + tool;
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(path.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(out[0]);
        if (chdir(dir.c_str()) != 0 || !std::freopen(input_file.c_str(), "rb", stdin) || dup2(out[1], 1) < 0) _exit(127);
        std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        const rlimit limit{max_file_bytes, max_file_bytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
        unsetenv("EARTHWORK_DATA");
        const std::string path = bin_dir() + "/" + program;
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    RunResult result;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    fs::remove(input_file);
    return result;
}

void reset_suite_for_test(const std::string& keyboard_input, std::string* screen_output) {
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
    cd = std::make_unique<ChangeDir>(dir.path());
    reset_suite_for_test("", &screen);
}

void write_catalogue(const fs::path& path, const std::vector<CatalogueEntry>& entries) {
    suite::RecordWriter w;
    for (const CatalogueEntry& e : entries) {
        w.i16(static_cast<int16_t>(e.kind)).i16(static_cast<int16_t>(e.severity)).text(e.layout, 80);
    }
    write_bytes(path, w.bytes());
}

}  // namespace testing_support
