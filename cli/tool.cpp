#include "cli/tool.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace cli {

void error(std::string_view tool, std::string_view message) {
    std::cout.flush();
    std::cerr << tool << ": " << message << '\n';
}

void warning(std::string_view tool, std::string_view message) {
    std::cout.flush();
    std::cerr << tool << ": warning: " << message << '\n';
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
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    return ok;
}

std::string shortest(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace cli
