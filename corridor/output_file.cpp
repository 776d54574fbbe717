/*
 * Writes a text to standard output or, for a file, through a temporary that replaces the target
 * only at the end. Each failure before or at the rename removes the temporary, so the old target
 * stays as it was.
 */
#include "corridor/output_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

#include "corridor/text_input.hpp"

namespace corridor {

void write_whole_file(const std::string& path, const std::string& text) {
    if (path == "-") {
        std::cout << text;
        std::cout.flush();
        if (!std::cout) throw InputError("standard output: cannot be written");
        return;
    }
    const std::filesystem::path target(path);
    // In the target's own directory, because rename cannot cross file systems.
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) throw InputError(path + ": cannot be written: " + std::strerror(errno));
    const char* data = text.data();
    std::size_t left = text.size();
    bool ok = true;
    while (ok && left > 0) {
        // write may take fewer bytes than asked, so the loop moves on by n.
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) {
            data += n;
            left -= std::size_t(n);
        }
    }
    // Kept now, as the calls below can overwrite errno.
    const int error = ok ? 0 : errno;
    // A new file gets the usual permissions rather than mkstemp's owner-only ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ok = ok && ::fchmod(fd, 0666 & ~mask) == 0;
    // close stands first so that the descriptor is released even after a failure.
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int why = error != 0 ? error : errno;
        std::remove(temporary.c_str());
        throw InputError(path + ": cannot be written: " + std::strerror(why));
    }
}

}  // namespace corridor
