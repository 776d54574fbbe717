#pragma once
// Runs one of the new command-line tools (or a client such as rsvg-convert) in a directory
// with arguments, and keeps what it wrote on standard output and standard error (header only).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace tool_runner {

struct ToolRun {
    int status = -1;
    std::string out, err;
};

// `program` is a tool of the build (plotconv) or a path or a name found on PATH.
inline ToolRun run(const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& dir) {
    const std::filesystem::path out_file = dir / ".tool-out", err_file = dir / ".tool-err";
    std::string path = program;
    if (program.find('/') == std::string::npos &&
        std::filesystem::exists(testing_support::bin_dir() + "/" + program)) {
        path = testing_support::bin_dir() + "/" + program;
    }
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        if (!std::freopen("/dev/null", "rb", stdin) || !std::freopen(out_file.c_str(), "wb", stdout) ||
            !std::freopen(err_file.c_str(), "wb", stderr)) {
            _exit(127);
        }
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(path.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ToolRun r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = testing_support::read_file(out_file);
    r.err = testing_support::read_file(err_file);
    std::filesystem::remove(out_file);
    std::filesystem::remove(err_file);
    return r;
}

// The names of the files in a directory.
inline std::set<std::string> files_in(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

}  // namespace tool_runner
