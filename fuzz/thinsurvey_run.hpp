#pragma once
// A whole thinsurvey run for the targets of its readers: it ends with status 0 and command files
// TERRAIN reads without a fault, or with status 1 or 2, a message and no command file.
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "thinsurvey/program.hpp"

namespace fuzz {

inline void thin(const std::vector<std::string>& arguments) {
    reset_all();
    std::vector<std::string> words{"thinsurvey"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    // The program's own top level, its streams caught.
    std::ostringstream out, err;
    std::streambuf* const terminal = std::cout.rdbuf(out.rdbuf());
    std::streambuf* const errors = std::cerr.rdbuf(err.rdbuf());
    const int status = toolkit::run_tool(thinsurvey::INFO, int(argv.size()), argv.data(), thinsurvey::run_thinsurvey);
    std::cout.rdbuf(terminal);
    std::cerr.rdbuf(errors);
    reset_all();
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("OUT", 0) == 0 && entry.path().extension() == ".cmd") written.push_back(name);
    }
    if (status != 0) {
        if ((status != 1 && status != 2) || err.str().empty()) fail("thinsurvey ended with status " + std::to_string(status), err.str());
        if (!written.empty()) fail("thinsurvey refused its input but wrote " + written.front(), err.str());
        return;
    }
    if (written.empty()) fail("thinsurvey wrote no command file", out.str());
    for (const std::string& name : written) {
        const std::string problem = command_file_problem(name);
        if (!problem.empty()) fail("thinsurvey wrote a command file TERRAIN does not read", problem);
        std::filesystem::remove(name);
    }
}

}  // namespace fuzz
