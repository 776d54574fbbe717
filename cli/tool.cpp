/*
 * Gives command-line tools their messages, exit statuses and whole-file reading and writing.
 * Status 0 means success, 1 a failed run or failed output, and 2 a wrong command line. The
 * functions keep no state between calls; the caller passes the tool's name and returns the status
 * it gets back.
 */
#include "cli/tool.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace cli {

// Standard output is flushed first, so that when both streams go to one place the message follows
// the text already printed.
void error(std::string_view tool, std::string_view message) {
    std::cout.flush();
    std::cerr << tool << ": " << message << '\n';
}

void warning(std::string_view tool, std::string_view message) {
    std::cout.flush();
    std::cerr << tool << ": warning: " << message << '\n';
}

std::optional<int> help_or_version(std::string_view tool, const std::vector<std::string>& args,
                                   std::string_view usage) {
    // An empty result tells the caller to carry on, so --help beside another argument is not
    // answered here.
    if (args.size() != 1) return std::nullopt;
    if (args[0] == "--help") {
        std::cout << usage;
    } else if (args[0] == "--version") {
        std::cout << version_line(tool) << '\n';
    } else {
        return std::nullopt;
    }
    // The stream tests false after a failed write, such as on a full disk, and the status is then
    // 1.
    return std::cout.flush() ? 0 : 1;
}

int refuse(std::string_view tool, const std::vector<std::string>& errors, std::string_view not_written) {
    for (const std::string& e : errors) error(tool, e);
    error(tool, not_written);
    return 1;
}

int show(std::string_view tool, const std::string& error_text, const std::vector<std::string>& warnings,
         std::string_view text) {
    if (!error_text.empty()) {
        error(tool, error_text);
        return 1;
    }
    for (const std::string& w : warnings) warning(tool, w);
    std::cout << text;
    return std::cout.flush() ? 0 : 1;
}

int usage_error(std::string_view tool, std::string_view message) {
    error(tool, message);
    std::cerr << "Try '" << tool << " --help'.\n";
    return 2;
}

std::string version_line(std::string_view tool) {
    return std::string(tool) + " (earthwork design suite) " + std::string(suite_version);
}

bool write_whole(const std::filesystem::path& path,
                 const std::function<bool(const std::filesystem::path& temporary)>& write,
                 std::string& problem) {
    namespace fs = std::filesystem;
    problem.clear();
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // The file must be in the target's own directory because a rename cannot cross file systems.
    // For out.cmd the pattern is .out.cmd.XXXXXX.
    std::string pattern = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        problem = "cannot create a file in " + dir.string() + ": " + std::strerror(errno);
        return false;
    }
    // mkstemp makes the file readable by its owner only; the result gets the usual mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    // mkstemp has replaced the X's in place, so `pattern` now holds the real name.
    const fs::path temporary = pattern;
    bool ok = write(temporary);
    if (ok) {
        std::error_code ec;
        fs::rename(temporary, path, ec);
        if (ec) {
            problem = "cannot write " + path.string() + ": " + ec.message();
            ok = false;
        }
    }
    if (!ok) {
        // A failed removal is ignored so that `problem` keeps the first cause.
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    return ok;
}

bool read_text(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    // An empty file sets the fail bit on `all`, not on `in`, so it still reads as empty text with
    // the result true.
    all << in.rdbuf();
    text = all.str();
    return !in.bad();
}

std::string without_error_mark(std::string text) {
    const std::string mark = "***ERROR*** ";
    // Searching backwards from position 0 matches only at the start; a mark further on stays.
    if (text.rfind(mark, 0) == 0) text.erase(0, mark.size());
    return text;
}

std::string shortest(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the end comes from result.ptr. 1.5f gives "1.5".
    return std::string(text, result.ptr);
}

}  // namespace cli
