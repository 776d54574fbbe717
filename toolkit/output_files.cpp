#include "toolkit/output_files.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "toolkit/command_line.hpp"
#include "toolkit/messages.hpp"

namespace toolkit {

namespace {

std::string system_error_text() { return std::strerror(errno); }

}  // namespace

OutputFiles::~OutputFiles() {
    for (const Pending& p : pending_) {
        std::error_code ec;
        std::filesystem::remove(p.temporary, ec);
    }
}

int OutputFiles::create_temporary(const std::filesystem::path& path) {
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
    std::string pattern = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw ToolError(path.string() + ": cannot create the file: " + system_error_text());
    pending_.push_back({pattern, path});
    // mkstemp makes the file private; an output gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    return fd;
}

void OutputFiles::drop_last() {
    std::error_code ec;
    std::filesystem::remove(pending_.back().temporary, ec);
    pending_.pop_back();
}

void OutputFiles::add(const std::filesystem::path& path, std::string_view contents) {
    const int fd = create_temporary(path);
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string why = system_error_text();
            ::close(fd);
            throw ToolError(cannot_write(path, why));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) throw ToolError(cannot_write(path, system_error_text()));
}

void OutputFiles::add(const std::filesystem::path& path, const Writer& write) {
    ::close(create_temporary(path));
    bool written = false;
    try {
        written = write(pending_.back().temporary);
    } catch (...) {
        drop_last();
        throw;
    }
    if (!written) {
        drop_last();
        throw ToolError(cannot_write(path));
    }
}

void OutputFiles::commit() {
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (std::rename(pending_[i].temporary.c_str(), pending_[i].final.c_str()) != 0) {
            const std::string why = system_error_text();
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i));
            throw ToolError(cannot_write(pending_.front().final, why));
        }
    }
    pending_.clear();
}

std::string printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text) out.push_back(c >= 32 && c < 127 ? static_cast<char>(c) : '_');
    return out;
}

}  // namespace toolkit
