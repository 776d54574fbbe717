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

std::string both_written(const std::filesystem::path& second, const std::filesystem::path& first) {
    return second.string() + ": is the same file as " + first.string() + ", which the run also writes";
}

}  // namespace

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) return true;
    // Both there but different files; or one not there yet: then only the same name is one file.
    if (!ec) return false;
    // From an absolute path: a relative name none of whose directories is there comes back
    // relative, and unresolved, from weakly_canonical.
    const auto resolved = [&ec](const std::filesystem::path& p) {
        const std::filesystem::path full = std::filesystem::absolute(p, ec);
        return ec ? p.lexically_normal() : std::filesystem::weakly_canonical(full, ec);
    };
    const std::filesystem::path ca = resolved(a);
    if (ec) return a.lexically_normal() == b.lexically_normal();
    const std::filesystem::path cb = resolved(b);
    if (ec) return a.lexically_normal() == b.lexically_normal();
    return ca == cb;
}

void refuse_overwrite(const std::vector<std::filesystem::path>& outputs,
                      const std::vector<std::filesystem::path>& inputs) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].empty()) continue;
        for (const std::filesystem::path& input : inputs) {
            if (!input.empty() && same_file(outputs[i], input)) {
                throw ToolError(outputs[i].string() + ": would replace " + input.string() + ", which the run reads");
            }
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (!outputs[j].empty() && same_file(outputs[i], outputs[j])) {
                throw ToolError(both_written(outputs[i], outputs[j]));
            }
        }
    }
}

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

void OutputFiles::refuse_twice(const std::filesystem::path& path) const {
    for (const Pending& p : pending_) {
        if (same_file(path, p.final)) throw ToolError(both_written(path, p.final));
    }
}

void OutputFiles::add(const std::filesystem::path& path, std::string_view contents) {
    refuse_twice(path);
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
    refuse_twice(path);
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
    // Each file that is there already is kept under a second name (a hard link) until every
    // file of the set is in place, so that a rename that fails part-way can put back what the
    // renames before it replaced, and remove what they added. Where no link can be made the
    // old file cannot be put back, and the failure names it.
    std::vector<std::filesystem::path> kept(pending_.size());
    std::vector<bool> existed(pending_.size(), false);
    const auto drop_kept = [&] {
        for (const std::filesystem::path& k : kept) {
            if (!k.empty()) ::unlink(k.c_str());
        }
    };
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        struct stat st {};
        if (::lstat(pending_[i].final.c_str(), &st) != 0) continue;
        existed[i] = true;
        const std::filesystem::path name = pending_[i].temporary.string() + ".old";
        if (!S_ISDIR(st.st_mode) && ::link(pending_[i].final.c_str(), name.c_str()) == 0) kept[i] = name;
    }
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (std::rename(pending_[i].temporary.c_str(), pending_[i].final.c_str()) == 0) continue;
        const std::string why = system_error_text();
        std::string replaced;
        for (std::size_t j = 0; j < i; ++j) {
            const char* final = pending_[j].final.c_str();
            const bool undone = existed[j] ? !kept[j].empty() && std::rename(kept[j].c_str(), final) == 0
                                           : ::unlink(final) == 0;
            if (undone) kept[j].clear();
            else replaced += (replaced.empty() ? "" : ", ") + pending_[j].final.string();
        }
        drop_kept();
        const bool sole = pending_.size() == 1;  // a set of one needs no word about the others
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i));
        std::string message = cannot_write(pending_.front().final, why);
        if (!replaced.empty()) message += "; already replaced: " + replaced;
        else if (!sole) message += "; no file of the set was replaced";
        throw ToolError(message);
    }
    drop_kept();
    pending_.clear();
}

std::string printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text) out.push_back(c >= 32 && c < 127 ? static_cast<char>(c) : '_');
    return out;
}

}  // namespace toolkit
