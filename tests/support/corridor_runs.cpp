#include "support/corridor_runs.hpp"

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "support/test_support.hpp"

namespace corridor_runs {

namespace fs = std::filesystem;
using testing_support::read_file;

ToolRun run_corridor(const fs::path& dir, const std::vector<std::string>& args) {
    const fs::path out = dir / ".corridor-out", err = dir / ".corridor-err";
    const std::string program = testing_support::bin_dir() + "/corridor";
    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        if (!std::freopen("/dev/null", "rb", stdin) || !std::freopen(out.c_str(), "wb", stdout) ||
            !std::freopen(err.c_str(), "wb", stderr)) {
            _exit(127);
        }
        unsetenv("EARTHWORK_DATA");
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ToolRun r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = read_file(out);
    r.err = read_file(err);
    fs::remove(out);
    fs::remove(err);
    return r;
}

std::vector<Section> read_sections(const fs::path& path) {
    std::vector<Section> sections;
    for (const std::string& line : testing_support::split_lines(read_file(path))) {
        std::istringstream in(line);
        std::string label;
        in >> label;
        std::vector<double> values;
        for (double v; in >> v;) values.push_back(v);
        if (label != "*") {
            if (values.empty()) continue;
            sections.push_back(Section{values[0], {}});
            values.erase(values.begin());
        }
        if (sections.empty()) continue;
        for (std::size_t i = 0; i + 1 < values.size(); i += 2) sections.back().points.emplace_back(values[i], values[i + 1]);
    }
    return sections;
}

std::string build_model(const fs::path& dir, const std::string& command_file, const std::string& name) {
    return testing_support::run_program("terrain", dir, command_file + "\nn\n" + name + "\n").output;
}

std::string cut_sections(const fs::path& dir, const std::string& alignment, const std::string& name,
                         const std::string& sections) {
    return testing_support::run_program("tolm", dir, alignment + "\n" + sections + "\nn\n" + name + "\n").output;
}

double elevation_at(const Section& s, double offset) {
    for (const auto& [o, z] : s.points) {
        if (std::fabs(o - offset) < 0.005) return z;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace corridor_runs
