#include "suite/files.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "suite/environment.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"

namespace suite {

namespace fs = std::filesystem;

namespace {

enum class Kind { text, sequential, direct, keyboard, screen };

// Where a file is on disk: its device and inode when it exists, and its absolute path with
// symbolic links resolved as far as they exist.
struct Identity {
    bool exists = false;
    bool regular = false;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string canonical;
};

Identity identify(const std::string& path) {
    Identity id;
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    const fs::path resolved = fs::weakly_canonical(absolute, ec);
    id.canonical = (ec ? absolute.lexically_normal() : resolved).string();
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        id.exists = true;
        id.regular = S_ISREG(st.st_mode);
        id.dev = st.st_dev;
        id.ino = st.st_ino;
    }
    return id;
}

bool same_identity(const Identity& a, const Identity& b) {
    if (a.exists && b.exists) return a.dev == b.dev && a.ino == b.ino;
    return a.canonical == b.canonical;
}

}  // namespace

namespace detail {

struct OpenFile {
    bool open = false;
    Kind kind = Kind::text;
    std::string path;  // the translated name; for an output, the name it is put in place under
    std::string temp;  // an output's temporary name, or a scratch file's own file on disk
    Identity id;       // of `path` when the file was opened
    Identity temp_id;  // of `temp` as the run created it
    FILE* fp = nullptr;
    bool memory = false;           // the contents live in `image`
    std::vector<uint8_t> image;    // direct files and scratch files
    std::size_t pos = 0;           // next byte of a sequential image
    std::vector<uint8_t> buffer;   // one record read from a stream
    std::vector<char> ahead;       // a text file's bytes read from its stream, not yet taken as lines
    std::size_t ahead_pos = 0;     // the first byte of `ahead` not yet taken
    bool last_write = false;       // a stream must be repositioned between writing and reading
    bool written = false;          // something was written to the file
    int record_length = 0;
    bool dirty = false;            // an image that must be written at close
    bool output = false;           // opened as new or for appending
    bool whole = false;            // put in place only by FLCLOS
    bool scratch = false;
    bool failed = false;           // a write failed: the file is given up, later writes dropped
    bool partial = false;          // a direct file of which only the first bytes were read
    std::uintmax_t disk_bytes = 0; // an existing direct file's size when it was opened
    bool line_complete = true;     // the last line read had a line end
    int lines = 0;                 // text lines read so far
};

unsigned table_generation = 0;

}  // namespace detail

using detail::OpenFile;

namespace {

constexpr int kUnits = 100;

std::array<OpenFile, kUnits> open_files;

std::array<OpenFile, kUnits>& table() { return open_files; }

// Puts an opened file in the table under its unit.
void install(int unit, OpenFile&& f) {
    table()[static_cast<std::size_t>(unit)] = std::move(f);
    ++detail::table_generation;
}

struct Console {
    int keyboard = 5;
    int screen = 6;
    std::unique_ptr<std::istringstream> input;  // tests
    std::string* output = nullptr;              // tests
    std::function<void(std::string_view)> screen_lines;  // a tool that reports screen lines itself
} console;

std::string failure_reason;
std::string failing_writes;  // tests: path part whose writes fail
std::string failing_removals;  // tests: path part whose removal fails

constexpr const char* in_use_reason = "already in use by this run";
constexpr const char* not_regular_reason = "not a regular file";

bool is_regular(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

inline OpenFile* find(int unit) {
    if (unit < 0 || unit >= kUnits) return nullptr;
    OpenFile& f = open_files[static_cast<std::size_t>(unit)];
    return f.open ? &f : nullptr;
}

// Fails an open: records why and returns the error flag.
bool refuse(std::string reason) {
    failure_reason = std::move(reason);
    return true;
}
bool refuse_errno() { return refuse(std::strerror(errno)); }

[[noreturn, gnu::noinline]] void io_error(const OpenFile& f, const char* what) {
    STOP("***ERROR*** input/output error: " + std::string(what) + " on file " + f.path, 2);
}

[[noreturn, gnu::noinline]] void not_open(int unit, const char* what) {
    STOP("***ERROR*** " + std::string(what) + " on unit " + std::to_string(unit) + ", which is not open", 2);
}

inline OpenFile& require(int unit, const char* what) {
    OpenFile* f = find(unit);
    if (!f) not_open(unit, what);
    return *f;
}

bool injected_failure(const OpenFile& f) {
    return !failing_writes.empty() && f.path.find(failing_writes) != std::string::npos;
}

// Removes a file the run created, provided it is still that regular file. False only when
// that file is there and could not be removed: one already gone, or no longer the run's own,
// needs no removing.
bool remove_own(const std::string& path, const Identity& created) {
    if (path.empty()) return true;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
    if (created.exists && (st.st_dev != created.dev || st.st_ino != created.ino)) return true;
    if (!failing_removals.empty() && path.find(failing_removals) != std::string::npos) return false;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// Gives up a file: its stream is closed, its temporary file removed, the final name untouched.
// False when the temporary file could not be removed.
bool discard(OpenFile& f) {
    if (f.fp) std::fclose(f.fp);
    f.fp = nullptr;
    const bool removed = f.temp.empty() || remove_own(f.temp, f.temp_id);
    f.temp.clear();
    f.image.clear();
    f.image.shrink_to_fit();
    ++detail::table_generation;
    return removed;
}

void forget(OpenFile& f) {
    f = OpenFile{};
    ++detail::table_generation;
}

// A write failed: the file is given up (the old file stays as it was), the failure reported
// with the file's name, and the run ends abnormally.
[[noreturn]] void write_failed(OpenFile& f, int error, const char* routine) {
    const std::string path = f.path;
    discard(f);
    f.failed = true;
    report_write_failure(routine, path, std::strerror(error));
    STOP(program().severe_has_text ? "ABNORMALLY" : "", 2);
}

int error_or(int fallback) { return errno != 0 ? errno : fallback; }

// Writes bytes to a stream, failing as a full disk does when the tests ask for it.
bool put_bytes(OpenFile& f, const void* data, std::size_t n) {
    if (injected_failure(f)) {
        errno = ENOSPC;
        return false;
    }
    errno = 0;
    return n == 0 || std::fwrite(data, 1, n, f.fp) == n;
}

// Creates the run's own file beside `final_path` under a unique name; returns its descriptor.
int create_beside(const std::string& final_path, const char* suffix, std::string& created) {
    std::string pattern = final_path + suffix + "XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd >= 0) created = pattern;
    return fd;
}

mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool is_scratch_name(std::string_view name) {
    std::string n;
    for (char c : name) {
        if (c != ' ') n.push_back((c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c);
    }
    for (const std::string& s : program().scratch_names) {
        if (n == s) return true;
    }
    return false;
}

// A file the run reads or writes already (any open file, or an installation file of the
// program) that an output would overwrite. A device or a pipe is written in place, never
// truncated or replaced: it may take more than one output, though it is no input's output.
bool conflicts_with_run(const Identity& id, int except_unit) {
    const bool written_in_place = id.exists && !id.regular;
    for (int u = 0; u < kUnits; ++u) {
        const OpenFile& f = table()[static_cast<std::size_t>(u)];
        if (u == except_unit || !f.open || f.scratch || f.kind == Kind::keyboard || f.kind == Kind::screen) continue;
        if (written_in_place && f.output) continue;
        if (same_identity(id, f.id)) return true;
    }
    for (const std::string& name : program().installation_inputs) {
        const std::string path = installation_file(name);
        struct stat st;
        if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // The installation file exists: an output is that file only when it exists as that very
        // file (one that does not exist yet cannot resolve to it).
        if (id.exists && id.dev == st.st_dev && id.ino == st.st_ino) return true;
    }
    return false;
}

// An input that is one of the run's open outputs.
bool conflicts_with_outputs(const Identity& id, int except_unit) {
    for (int u = 0; u < kUnits; ++u) {
        const OpenFile& f = table()[static_cast<std::size_t>(u)];
        if (u != except_unit && f.open && f.output && !f.scratch && same_identity(id, f.id)) return true;
    }
    return false;
}

void close_quietly(int unit);

// Copies the file at `from` to the open descriptor, ending it with a line end when `text` and
// it does not end with one; false on a read or write failure.
bool copy_into(const std::string& from, int fd, bool text) {
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    char buf[65536];
    std::size_t n;
    char last = '\n';
    bool ok = true;
    while (ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0) {
        last = buf[n - 1];
        for (std::size_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(fd, buf + done, n - done);
            if (w <= 0) ok = false;
            else done += static_cast<std::size_t>(w);
        }
    }
    ok = ok && !std::ferror(in);
    std::fclose(in);
    if (ok && text && last != '\n') ok = ::write(fd, "\n", 1) == 1;
    return ok;
}

// Opens `name` as an output on `unit`: a scratch file, a new file or (`append`) an existing
// text file continued.
bool open_output(int unit, std::string_view name, Kind kind, int record_length, bool append) {
    if (unit < 0 || unit >= kUnits) return refuse("no such file number");
    close_quietly(unit);
    const std::string path = LOGTRN(name);
    if (path.empty()) return refuse("no name");
    OpenFile f;
    f.kind = kind;
    f.path = path;
    f.record_length = record_length;
    f.output = true;
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (!append && kind != Kind::text && is_scratch_name(name)) {
        // Held in memory; the run's own file on disk reserves the place under a unique name.
        if (exists && !S_ISREG(st.st_mode)) return refuse(not_regular_reason);
        const int fd = create_beside(path, ".", f.temp);
        if (fd < 0) return refuse_errno();
        ::close(fd);
        f.temp_id = identify(f.temp);
        f.id = f.temp_id;
        f.scratch = true;
        f.memory = true;
        f.open = true;
        install(unit, std::move(f));
        return false;
    }
    f.id = identify(path);
    if (conflicts_with_run(f.id, unit)) return refuse(in_use_reason);
    if (exists && S_ISDIR(st.st_mode)) return refuse("a directory");
    if (append && !exists) return refuse(std::strerror(ENOENT));
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe is written as it is: never truncated, never removed.
        f.fp = std::fopen(path.c_str(), append ? "ab" : "wb");
        if (!f.fp) return refuse_errno();
        f.last_write = true;
        f.memory = kind == Kind::direct;
        f.open = true;
        install(unit, std::move(f));
        return false;
    }
    // The temporary file lies beside the file that will be replaced (a link's target).
    const std::string final_path = exists ? f.id.canonical : path;
    const int fd = create_beside(final_path, ".partial-", f.temp);
    if (fd < 0) return refuse_errno();
    ::fchmod(fd, exists ? (st.st_mode & 07777) : new_file_mode());
    f.temp_id = identify(f.temp);
    if (append && !copy_into(path, fd, kind == Kind::text)) {
        const int error = errno;
        ::close(fd);
        remove_own(f.temp, f.temp_id);
        return refuse(std::strerror(error != 0 ? error : EIO));
    }
    if (kind == Kind::direct) {
        ::close(fd);
        f.memory = true;
        f.dirty = true;
    } else {
        f.fp = ::fdopen(fd, "w+b");
        if (!f.fp) {
            const int error = errno;
            ::close(fd);
            remove_own(f.temp, f.temp_id);
            return refuse(std::strerror(error));
        }
        std::fseek(f.fp, 0, SEEK_END);
        f.last_write = true;
    }
    f.open = true;
    install(unit, std::move(f));
    return false;
}

// Opens an existing regular file on `unit` for reading (a stream may be written in place). Of a
// direct file at most `most_bytes` are read.
bool open_existing(int unit, std::string_view name, Kind kind, int record_length,
                   std::size_t most_bytes = SIZE_MAX) {
    if (unit < 0 || unit >= kUnits) return refuse("no such file number");
    close_quietly(unit);
    const std::string path = LOGTRN(name);
    if (path.empty()) return refuse("no name");
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return refuse_errno();
    if (!S_ISREG(st.st_mode)) return refuse(not_regular_reason);
    OpenFile f;
    f.kind = kind;
    f.path = path;
    f.record_length = record_length;
    f.id = identify(path);
    if (conflicts_with_outputs(f.id, unit)) return refuse(in_use_reason);
    FILE* fp = std::fopen(path.c_str(), kind == Kind::direct ? "rb" : "r+b");
    if (!fp && kind != Kind::direct) fp = std::fopen(path.c_str(), "rb");
    if (!fp) return refuse_errno();
    if (kind == Kind::direct) {
        std::fseek(fp, 0, SEEK_END);
        const long size = std::ftell(fp);
        std::fseek(fp, 0, SEEK_SET);
        f.disk_bytes = size > 0 ? static_cast<std::uintmax_t>(size) : 0;
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uintmax_t>(f.disk_bytes, most_bytes));
        f.partial = wanted < f.disk_bytes;
        if (wanted > 0) {
            f.image.resize(wanted);
            if (std::fread(f.image.data(), 1, f.image.size(), fp) != f.image.size()) {
                std::fclose(fp);
                return refuse("read error");
            }
        }
        std::fclose(fp);
        f.memory = true;
    } else {
        f.fp = fp;
    }
    f.open = true;
    install(unit, std::move(f));
    return false;
}

// Writes a direct file's image to the file it is put in place from; false on failure.
bool write_image(OpenFile& f, const std::string& to) {
    if (injected_failure(f)) {
        errno = ENOSPC;
        return false;
    }
    errno = 0;
    FILE* out = std::fopen(to.c_str(), "wb");
    if (!out) return false;
    bool ok = f.image.empty() || std::fwrite(f.image.data(), 1, f.image.size(), out) == f.image.size();
    const int write_error = errno;
    ok = std::fclose(out) == 0 && ok;
    if (!ok && errno == 0) errno = write_error != 0 ? write_error : EIO;
    return ok;
}

// Completes a file before it is put in place: its data are all written and its stream closed.
// Returns 0, or the error that stopped it.
int complete(OpenFile& f) {
    if (f.scratch) return 0;
    if (f.fp && !f.output && !f.written) {
        // A file only read has nothing to write out, whatever its reading met (a read error
        // leaves the stream's error set).
        std::fclose(f.fp);
        f.fp = nullptr;
        return 0;
    }
    if (f.fp) {
        if (injected_failure(f) && f.output) {
            std::fclose(f.fp);
            f.fp = nullptr;
            return ENOSPC;
        }
        errno = 0;
        const bool flushed = std::fflush(f.fp) == 0 && !std::ferror(f.fp);
        const int flush_error = error_or(EIO);
        const bool closed = std::fclose(f.fp) == 0;
        const int close_error = error_or(EIO);
        f.fp = nullptr;
        if (!flushed) return flush_error;
        if (!closed) return close_error;
        if (f.memory && f.output && f.temp.empty()) {
            // A direct file on a device: its records go out now.
            return write_image(f, f.path) ? 0 : error_or(EIO);
        }
        return 0;
    }
    if (f.memory && f.dirty) {
        if (f.temp.empty()) {
            // An existing direct file that was changed: replaced whole, as a new one would be.
            struct stat st;
            const mode_t mode = ::stat(f.path.c_str(), &st) == 0 ? (st.st_mode & 07777) : new_file_mode();
            const int fd = create_beside(f.id.canonical, ".partial-", f.temp);
            if (fd < 0) return error_or(EIO);
            ::fchmod(fd, mode);
            ::close(fd);
            f.temp_id = identify(f.temp);
        }
        if (!write_image(f, f.temp)) return error_or(EIO);
    }
    return 0;
}

// Puts a completed file in place under its name; returns 0 or the error.
int put_in_place(OpenFile& f) {
    if (f.scratch) {
        remove_own(f.temp, f.temp_id);
        return 0;
    }
    if (f.temp.empty()) return 0;
    const std::string final_path = f.id.exists ? f.id.canonical : f.path;
    if (::rename(f.temp.c_str(), final_path.c_str()) != 0) {
        const int error = errno;
        remove_own(f.temp, f.temp_id);
        return error;
    }
    return 0;
}

// Closes one file, keeping it; a failure to write it ends the run through write_failed.
void close_keeping(OpenFile& f) {
    int error = complete(f);
    if (error == 0) error = put_in_place(f);
    if (error != 0) write_failed(f, error, "FLCLOS");
    forget(f);
}

// Closes a unit being reopened, as the open routines do first.
void close_quietly(int unit) {
    OpenFile* f = find(unit);
    if (!f) return;
    if (f->failed || f->whole) {
        discard(*f);
        forget(*f);
        return;
    }
    close_keeping(*f);
}

// Switches a stream between reading and writing. A write after a rewind or a read makes the
// written record the last one of the file, as sequential files have it: the rest is cut off,
// so a shorter rewrite never leaves old records behind it.
void position_for(OpenFile& f, bool writing) {
    if (writing) f.written = true;
    if (f.memory) {
        if (writing && !f.last_write) f.image.resize(f.pos);
        f.last_write = writing;
        return;
    }
    if (f.fp && f.last_write != writing) {
        // Bytes read ahead for lines not yet asked for go back to the stream.
        const auto unread = static_cast<long>(f.ahead.size() - f.ahead_pos);
        f.ahead.clear();
        f.ahead_pos = 0;
        std::fseek(f.fp, -unread, SEEK_CUR);
        if (writing) {
            const long here = std::ftell(f.fp);
            if (here >= 0 && ::ftruncate(::fileno(f.fp), static_cast<off_t>(here)) != 0) {
                write_failed(f, error_or(EIO), "FLWRIT");
            }
        }
    }
    f.last_write = writing;
}

void write_stream(OpenFile& f, const void* data, std::size_t n) {
    if (!put_bytes(f, data, n)) write_failed(f, error_or(EIO), "FLWRIT");
}

RecordRead read_framed(OpenFile& f, std::vector<uint8_t>* into, std::size_t expected, const uint8_t** view) {
    position_for(f, false);
    if (f.memory) {
        const std::size_t left = f.image.size() - f.pos;
        if (left == 0) return RecordRead::end;
        if (left < 8) return RecordRead::damaged;
        const uint32_t length = codec::get_u32(f.image.data() + f.pos);
        if (length < 8 || length > left) return RecordRead::damaged;
        if (codec::get_u32(f.image.data() + f.pos + length - 4) != length) return RecordRead::damaged;
        if (expected != SIZE_MAX && length - 8 != expected) return RecordRead::damaged;
        const uint8_t* data = f.image.data() + f.pos + 4;
        if (into) into->assign(data, data + (length - 8));
        if (view) *view = data;
        f.pos += length;
        return RecordRead::ok;
    }
    // A short read is the file's end, or a record cut short there, unless the stream reports
    // an error: that is no fault of the file's framing, and ends the run.
    auto short_read = [&f](RecordRead what) {
        if (std::ferror(f.fp)) io_error(f, "read");
        return what;
    };
    uint8_t head[4];
    const std::size_t got = std::fread(head, 1, 4, f.fp);
    if (got == 0) return short_read(RecordRead::end);
    if (got != 4) return short_read(RecordRead::damaged);
    const uint32_t length = codec::get_u32(head);
    if (length < 8) return RecordRead::damaged;
    if (expected != SIZE_MAX && length - 8 != expected) return RecordRead::damaged;
    // A corrupt length must not make us allocate beyond what the file holds.
    if (length > (1u << 20)) {
        const long here = std::ftell(f.fp);
        std::fseek(f.fp, 0, SEEK_END);
        const long size = std::ftell(f.fp);
        std::fseek(f.fp, here, SEEK_SET);
        if (size - here < static_cast<long>(length) - 4) return RecordRead::damaged;
    }
    std::vector<uint8_t>& data = into ? *into : f.buffer;
    data.resize(length - 8);
    uint8_t tail[4];
    if ((!data.empty() && std::fread(data.data(), 1, data.size(), f.fp) != data.size()) ||
        std::fread(tail, 1, 4, f.fp) != 4)
        return short_read(RecordRead::damaged);
    if (codec::get_u32(tail) != length) return RecordRead::damaged;
    if (view) *view = data.data();
    return RecordRead::ok;
}

}  // namespace

// ---- opening and closing ----

bool TXOPEN(int unit, std::string_view name, bool is_new, bool) {
    failure_reason.clear();
    return is_new ? open_output(unit, name, Kind::text, 0, false) : open_existing(unit, name, Kind::text, 0);
}

bool TXAPND(int unit, std::string_view name) {
    failure_reason.clear();
    return open_output(unit, name, Kind::text, 0, true);
}

bool BFOPEN(int unit, std::string_view name, int record_length, bool is_new, bool) {
    failure_reason.clear();
    return is_new ? open_output(unit, name, Kind::sequential, record_length, false)
                  : open_existing(unit, name, Kind::sequential, record_length);
}

bool DAOPEN(int unit, std::string_view name, int record_length, bool is_new, bool) {
    failure_reason.clear();
    if (record_length <= 0) return refuse("no record length");
    return is_new ? open_output(unit, name, Kind::direct, record_length, false)
                  : open_existing(unit, name, Kind::direct, record_length);
}

bool open_direct_input(int unit, std::string_view name, int record_length, std::size_t most_bytes) {
    failure_reason.clear();
    if (record_length <= 0) return refuse("no record length");
    return open_existing(unit, name, Kind::direct, record_length, most_bytes);
}

bool FLCLOS(int unit, std::string_view, bool remove) {
    OpenFile* f = find(unit);
    if (!f || f->kind == Kind::keyboard || f->kind == Kind::screen) return false;
    if (remove || f->failed) {
        const bool removed = discard(*f);
        forget(*f);
        return !removed;
    }
    close_keeping(*f);
    return false;
}

void keep_only_when_closed(int unit) {
    if (OpenFile* f = find(unit); f && f->output && !f->scratch) f->whole = true;
}

void close_together(std::initializer_list<int> units) {
    std::vector<OpenFile*> files;
    for (int unit : units) {
        OpenFile& f = require(unit, "close");
        files.push_back(&f);
    }
    auto give_up = [&files](OpenFile& failed, int error) {
        for (OpenFile* f : files) {
            if (f != &failed) {
                discard(*f);
                forget(*f);
            }
        }
        write_failed(failed, error, "FLCLOS");
    };
    for (OpenFile* f : files) {
        if (f->failed) give_up(*f, EIO);
        if (const int error = complete(*f); error != 0) give_up(*f, error);
    }
    if (!files.empty()) {
        OpenFile& last = *files.back();
        const std::string final_path = last.id.exists ? last.id.canonical : last.path;
        if (is_regular(final_path) && !last.temp.empty()) ::unlink(final_path.c_str());
    }
    for (OpenFile* f : files) {
        if (const int error = put_in_place(*f); error != 0) give_up(*f, error);
        forget(*f);
    }
}

FileTest FLTHER(std::string_view name) {
    const std::string path = LOGTRN(name);
    FileTest t;
    t.exists = is_regular(path);
    if (t.exists) t.full_name = path;
    return t;
}

bool in_use(std::string_view name) {
    const std::string path = LOGTRN(name);
    return !path.empty() && conflicts_with_run(identify(path), -1);
}

bool same_file(std::string_view a, std::string_view b) {
    return same_identity(identify(LOGTRN(a)), identify(LOGTRN(b)));
}

const std::string& open_failure() { return failure_reason; }

namespace {
std::string trimmed(std::string_view name) {
    std::string shown(name);
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return shown;
}
}  // namespace

std::string in_use_line(std::string_view name) {
    return " ***ERROR*** " + trimmed(name) + " is a file this run already reads or writes\a";
}

std::string open_failure_line(std::string_view name) {
    if (failure_reason == in_use_reason) return in_use_line(name);
    if (failure_reason == not_regular_reason) return " ***ERROR*** " + trimmed(name) + " is not a regular file\a";
    return {};
}

int16_t ILS(int16_t value, int count) {
    const auto bits = static_cast<uint16_t>(value);
    if (count >= 16 || count <= -16) return 0;
    const uint16_t shifted = count >= 0 ? static_cast<uint16_t>(bits << count) : static_cast<uint16_t>(bits >> -count);
    return static_cast<int16_t>(shifted);
}

bool is_open(int unit) { return find(unit) != nullptr; }

std::string file_path(int unit) {
    const OpenFile* f = find(unit);
    return f ? f->path : std::string();
}

// ---- text ----

bool read_line(int unit, std::string& line) {
    line.clear();
    OpenFile& f = require(unit, "read");
    if (f.kind == Kind::keyboard) {
        std::cout.flush();
        std::istream& in = console.input ? static_cast<std::istream&>(*console.input) : std::cin;
        if (!std::getline(in, line)) {
            line.clear();
            return false;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++f.lines;
        return true;
    }
    if (!f.fp) io_error(f, "read");
    position_for(f, false);
    // The stream is read in large blocks, and each line found in them at once.
    constexpr std::size_t block = 65536;
    const auto fill = [&f]() {
        if (f.ahead_pos < f.ahead.size()) return true;
        f.ahead.resize(block);
        f.ahead.resize(std::fread(f.ahead.data(), 1, block, f.fp));
        f.ahead_pos = 0;
        return !f.ahead.empty();
    };
    bool any = false;
    bool complete = false;
    while (!complete && fill()) {
        any = true;
        const char* from = f.ahead.data() + f.ahead_pos;
        const char* end = f.ahead.data() + f.ahead.size();
        // The line ends at its first line feed, or at a carriage return before it.
        const auto n = static_cast<std::size_t>(end - from);
        const char* feed = static_cast<const char*>(std::memchr(from, '\n', n));
        const char* back = static_cast<const char*>(std::memchr(from, '\r', feed ? static_cast<std::size_t>(feed - from) : n));
        const char* stop = back ? back : feed ? feed : end;
        line.append(from, static_cast<std::size_t>(stop - from));
        f.ahead_pos = static_cast<std::size_t>(stop - f.ahead.data());
        if (stop == end) continue;
        complete = true;
        ++f.ahead_pos;
        // A carriage return ends the line too, alone or before a line feed.
        if (*stop == '\r' && fill() && f.ahead[f.ahead_pos] == '\n') ++f.ahead_pos;
    }
    if (!any) return false;
    f.line_complete = complete;
    ++f.lines;
    return true;
}

int lines_read(int unit) {
    const OpenFile* f = find(unit);
    return f ? f->lines : 0;
}

bool last_line_complete(int unit) {
    const OpenFile* f = find(unit);
    return !f || f->line_complete;
}

void write_line(int unit, std::string_view text) {
    OpenFile& f = require(unit, "write");
    if (f.kind == Kind::screen) {
        if (console.screen_lines) {
            console.screen_lines(text);
        } else if (console.output) {
            console.output->append(text);
            console.output->push_back('\n');
        } else {
            std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
            std::cout.put('\n');
        }
        return;
    }
    if (f.failed) return;
    if (!f.fp) io_error(f, "write");
    position_for(f, true);
    write_stream(f, text.data(), text.size());
    write_stream(f, "\n", 1);
}

// ---- sequential binary ----

namespace detail {

OpenFile& sequential_file(int unit) {
    OpenFile& f = require(unit, "record access");
    if (f.kind != Kind::sequential || (!f.fp && !f.memory && !f.failed)) io_error(f, "record access");
    return f;
}

void append_record(OpenFile& f, const uint8_t* framed, std::size_t bytes) {
    if (f.failed) return;
    position_for(f, true);
    if (f.memory) {
        f.image.insert(f.image.end(), framed, framed + bytes);
        f.pos = f.image.size();
        return;
    }
    write_stream(f, framed, bytes);
}

const uint8_t* next_record(OpenFile& f, std::size_t data_length) {
    if (f.failed) return nullptr;
    const uint8_t* view = nullptr;
    switch (read_framed(f, nullptr, data_length, &view)) {
        case RecordRead::ok: return view;
        case RecordRead::end: return nullptr;
        case RecordRead::damaged: break;
    }
    io_error(f, "damaged record");
}

}  // namespace detail

void write_record(int unit, std::span<const uint8_t> data) {
    OpenFile& f = detail::sequential_file(unit);
    if (f.failed) return;
    uint8_t length[4];
    codec::put_u32(length, static_cast<uint32_t>(data.size() + 8));
    position_for(f, true);
    if (f.memory) {
        f.image.insert(f.image.end(), length, length + 4);
        f.image.insert(f.image.end(), data.begin(), data.end());
        f.image.insert(f.image.end(), length, length + 4);
        f.pos = f.image.size();
        return;
    }
    write_stream(f, length, 4);
    write_stream(f, data.data(), data.size());
    write_stream(f, length, 4);
}

RecordRead try_read_record(int unit, std::vector<uint8_t>& data) {
    data.clear();
    OpenFile& f = detail::sequential_file(unit);
    if (f.failed) return RecordRead::end;
    return read_framed(f, &data, SIZE_MAX, nullptr);
}

bool read_record(int unit, std::vector<uint8_t>& data) {
    switch (try_read_record(unit, data)) {
        case RecordRead::ok: return true;
        case RecordRead::end: return false;
        case RecordRead::damaged: break;
    }
    io_error(require(unit, "read"), "damaged record");
}

void rewind_file(int unit) {
    OpenFile& f = require(unit, "rewind");
    if (f.memory) {
        f.pos = 0;
        f.last_write = false;
    } else if (f.fp) {
        if (std::fflush(f.fp) != 0 && f.output) write_failed(f, error_or(EIO), "FLWRIT");
        std::rewind(f.fp);
        f.ahead.clear();
        f.ahead_pos = 0;
        f.last_write = false;
    }
}

// ---- direct access ----

namespace detail {

DirectImage direct_image(int unit, std::size_t record_length) {
    OpenFile& f = require(unit, "record access");
    if (f.kind != Kind::direct || static_cast<std::size_t>(f.record_length) != record_length)
        io_error(f, "record access of the wrong length");
    return DirectImage{&f, f.image.data(), f.image.size(), &f.dirty};
}

uint8_t* direct_record_for_write(OpenFile& f, int record) {
    if (record < 1 || f.partial) io_error(f, "direct write");
    const std::size_t length = static_cast<std::size_t>(f.record_length);
    const std::size_t offset = static_cast<std::size_t>(record - 1) * length;
    if (f.image.size() < offset + length) {
        f.image.resize(offset + length, 0);
        ++table_generation;  // typed views of the records look again
    }
    f.dirty = true;
    return f.image.data() + offset;
}

int direct_count(const OpenFile& f) {
    const std::size_t length = static_cast<std::size_t>(f.record_length);
    return static_cast<int>((f.image.size() + length - 1) / length);
}

}  // namespace detail

void write_direct(int unit, int record, std::span<const uint8_t> data) {
    OpenFile& f = require(unit, "write");
    if (f.kind != Kind::direct) io_error(f, "direct write");
    uint8_t* p = detail::direct_record_for_write(f, record);
    const std::size_t length = static_cast<std::size_t>(f.record_length);
    const std::size_t n = std::min(length, data.size());
    std::memcpy(p, data.data(), n);
    if (n < length) std::memset(p + n, 0, length - n);
}

bool read_direct(int unit, int record, std::span<uint8_t> data) {
    OpenFile& f = require(unit, "read");
    if (f.kind != Kind::direct) io_error(f, "direct read");
    std::fill(data.begin(), data.end(), uint8_t{0});
    if (record < 1) return false;
    const std::size_t length = static_cast<std::size_t>(f.record_length);
    const std::size_t offset = static_cast<std::size_t>(record - 1) * length;
    if (offset >= f.image.size()) return false;
    const std::size_t n = std::min({length, data.size(), f.image.size() - offset});
    std::memcpy(data.data(), f.image.data() + offset, n);
    return true;
}

int direct_record_count(int unit) {
    const OpenFile& f = require(unit, "count");
    if (f.kind != Kind::direct || f.record_length <= 0) return 0;
    return detail::direct_count(f);
}

std::size_t direct_byte_count(int unit) {
    const OpenFile& f = require(unit, "count");
    return f.kind == Kind::direct ? f.image.size() : 0;
}

std::uintmax_t direct_file_bytes(int unit) {
    const OpenFile& f = require(unit, "count");
    if (f.kind != Kind::direct) return 0;
    return f.partial ? f.disk_bytes : f.image.size();
}

// ---- the end of a run ----

bool close_all_files() {
    bool all_written = true;
    // Outputs first, while the catalogue can still serve a message about them.
    for (const bool outputs : {true, false}) {
        for (OpenFile& f : table()) {
            if (!f.open || f.kind == Kind::keyboard || f.kind == Kind::screen || f.output != outputs) continue;
            if (f.whole || f.failed) {
                discard(f);
                forget(f);
                continue;
            }
            try {
                close_keeping(f);
            } catch (const ProgramStop&) {
                all_written = false;
            }
        }
    }
    std::cout.flush();
    return all_written;
}

void reset_files() {
    failing_removals.clear();
    for (OpenFile& f : table()) {
        if (f.fp) std::fclose(f.fp);
        if (f.scratch || f.output) remove_own(f.temp, f.temp_id);
        forget(f);
    }
    console.input.reset();
    console.output = nullptr;
    console.screen_lines = nullptr;
    failure_reason.clear();
    failing_writes.clear();
    attach_console(5, 6);
}

void attach_console(int keyboard_unit, int screen_unit) {
    for (OpenFile& f : table()) {
        if (f.open && (f.kind == Kind::keyboard || f.kind == Kind::screen)) forget(f);
    }
    console.keyboard = keyboard_unit;
    console.screen = screen_unit;
    for (const auto& [unit, kind] : {std::pair{keyboard_unit, Kind::keyboard}, std::pair{screen_unit, Kind::screen}}) {
        if (unit < 0 || unit >= kUnits) continue;
        OpenFile& f = table()[static_cast<std::size_t>(unit)];
        f = OpenFile{};
        f.open = true;
        f.kind = kind;
        ++detail::table_generation;
    }
}

void redirect_console(std::string keyboard_input, std::string* screen_output) {
    console.input = std::make_unique<std::istringstream>(std::move(keyboard_input));
    console.output = screen_output;
}

void send_screen_lines(std::function<void(std::string_view)> sink) { console.screen_lines = std::move(sink); }

void fail_writes_for_tests(std::string path_part) { failing_writes = std::move(path_part); }
void fail_removals_for_tests(std::string path_part) { failing_removals = std::move(path_part); }

// ---- little-endian fields ----

RecordWriter& RecordWriter::i16(int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    data_.push_back(static_cast<uint8_t>(u & 0xFF));
    data_.push_back(static_cast<uint8_t>(u >> 8));
    return *this;
}
RecordWriter& RecordWriter::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) data_.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
    return *this;
}
RecordWriter& RecordWriter::i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
RecordWriter& RecordWriter::f32(float v) { return u32(std::bit_cast<uint32_t>(v)); }
RecordWriter& RecordWriter::f64(double v) {
    const auto u = std::bit_cast<uint64_t>(v);
    u32(static_cast<uint32_t>(u & 0xFFFFFFFFu));
    return u32(static_cast<uint32_t>(u >> 32));
}
RecordWriter& RecordWriter::flag(bool v) {
    data_.push_back(v ? 255 : 0);
    data_.insert(data_.end(), 3, 0);
    return *this;
}
RecordWriter& RecordWriter::byte(uint8_t v) {
    data_.push_back(v);
    return *this;
}
RecordWriter& RecordWriter::text(std::string_view s, int width) {
    for (int i = 0; i < width; ++i) {
        data_.push_back(static_cast<std::size_t>(i) < s.size() ? static_cast<uint8_t>(s[static_cast<std::size_t>(i)]) : ' ');
    }
    return *this;
}

bool RecordReader::take(std::size_t n) {
    if (!ok_ || data_.size() - pos_ < n) {
        ok_ = false;
        return false;
    }
    return true;
}
int16_t RecordReader::i16() {
    if (!take(2)) return 0;
    const uint16_t u = codec::get_u16(data_.data() + pos_);
    pos_ += 2;
    return static_cast<int16_t>(u);
}
uint32_t RecordReader::u32() {
    if (!take(4)) return 0;
    const uint32_t u = codec::get_u32(data_.data() + pos_);
    pos_ += 4;
    return u;
}
int32_t RecordReader::i32() { return static_cast<int32_t>(u32()); }
float RecordReader::f32() { return std::bit_cast<float>(u32()); }
double RecordReader::f64() {
    if (!take(8)) return 0;
    const uint64_t u = codec::get_u64(data_.data() + pos_);
    pos_ += 8;
    return std::bit_cast<double>(u);
}
bool RecordReader::flag() {
    if (!take(4)) return false;
    const bool v = data_[pos_] != 0;
    pos_ += 4;
    return v;
}
uint8_t RecordReader::byte() {
    if (!take(1)) return 0;
    return data_[pos_++];
}
std::string RecordReader::text(int width) {
    if (width <= 0 || !take(static_cast<std::size_t>(width))) return std::string();
    std::string s(reinterpret_cast<const char*>(data_.data() + pos_), static_cast<std::size_t>(width));
    pos_ += static_cast<std::size_t>(width);
    return s;
}
void RecordReader::skip(std::size_t n) {
    if (take(n)) pos_ += n;
}

}  // namespace suite
