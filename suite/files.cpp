#include "suite/files.hpp"

#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "suite/environment.hpp"
#include "suite/program.hpp"

namespace suite {

namespace {

enum class Kind { text, sequential, direct, keyboard, screen };

struct OpenFile {
    Kind kind = Kind::text;
    std::string path;
    FILE* fp = nullptr;
    bool last_write = false;  // a stream must be repositioned between writing and reading
    int record_length = 0;
    std::vector<uint8_t> records;  // direct-access files live here until they are closed
    bool dirty = false;
    int lines = 0;  // text lines read so far
};

std::map<int, OpenFile>& table() {
    static std::map<int, OpenFile> files;
    return files;
}

struct Console {
    int keyboard = 5;
    int screen = 6;
    std::unique_ptr<std::istringstream> input;  // tests
    std::string* output = nullptr;              // tests
    std::function<void(std::string_view)> screen_lines;  // a tool that reports screen lines itself
} console;

bool file_exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

[[noreturn]] void io_error(const OpenFile& f, const char* what) {
    STOP("***ERROR*** input/output error: " + std::string(what) + " on file " + f.path, 2);
}

// Writes a direct-access buffer back to its file.
bool write_back(OpenFile& f) {
    if (f.kind != Kind::direct || !f.dirty) return true;
    FILE* out = std::fopen(f.path.c_str(), "wb");
    if (!out) return false;
    bool ok = f.records.empty() ||
              std::fwrite(f.records.data(), 1, f.records.size(), out) == f.records.size();
    ok = std::fclose(out) == 0 && ok;
    if (ok) f.dirty = false;
    return ok;
}

// Another unit may hold unwritten records of the same file: write them first.
void write_back_path(const std::string& path) {
    for (auto& [unit, f] : table()) {
        if (f.path == path) write_back(f);
    }
}

bool close_entry(int unit, bool remove) {
    auto it = table().find(unit);
    if (it == table().end()) return false;
    OpenFile& f = it->second;
    if (f.kind == Kind::keyboard || f.kind == Kind::screen) return false;
    bool failed = false;
    if (f.kind == Kind::direct) {
        if (!remove) failed = !write_back(f);
    } else if (f.fp) {
        failed = std::fclose(f.fp) != 0;
        f.fp = nullptr;
    }
    if (remove && std::remove(f.path.c_str()) != 0) failed = true;
    table().erase(it);
    return failed;
}

// Common first steps of the open routines: translate, replace a file opened as new.
std::string prepare(int unit, std::string_view name, bool is_new) {
    if (table().count(unit)) close_entry(unit, false);
    std::string path = LOGTRN(name);
    write_back_path(path);
    if (is_new && file_exists(path)) std::remove(path.c_str());
    return path;
}

bool open_stream(int unit, std::string_view name, bool is_new, Kind kind, int record_length) {
    const std::string path = prepare(unit, name, is_new);
    if (path.empty()) return true;
    FILE* fp = nullptr;
    if (is_new) {
        fp = std::fopen(path.c_str(), "w+b");
    } else {
        if (!file_exists(path)) return true;
        fp = std::fopen(path.c_str(), "r+b");
        if (!fp) fp = std::fopen(path.c_str(), "rb");
    }
    if (!fp) return true;
    OpenFile f;
    f.kind = kind;
    f.path = path;
    f.fp = fp;
    f.record_length = record_length;
    table()[unit] = std::move(f);
    return false;
}

OpenFile* find(int unit) {
    auto it = table().find(unit);
    return it == table().end() ? nullptr : &it->second;
}

OpenFile& require(int unit, const char* what) {
    OpenFile* f = find(unit);
    if (!f) STOP("***ERROR*** " + std::string(what) + " on unit " + std::to_string(unit) + ", which is not open", 2);
    return *f;
}

// Switches a stream between reading and writing. A write after a rewind or a read makes the
// written record the last one of the file, as sequential files have it: the rest is cut off,
// so a shorter rewrite never leaves old records behind it.
void position_for(OpenFile& f, bool writing) {
    if (f.fp && f.last_write != writing) {
        std::fseek(f.fp, 0, SEEK_CUR);
        if (writing) {
            const long here = std::ftell(f.fp);
            if (here >= 0 && ::ftruncate(::fileno(f.fp), static_cast<off_t>(here)) != 0) io_error(f, "write");
        }
    }
    f.last_write = writing;
}

}  // namespace

bool TXOPEN(int unit, std::string_view name, bool is_new, bool) {
    return open_stream(unit, name, is_new, Kind::text, 0);
}

bool TXAPND(int unit, std::string_view name) {
    if (open_stream(unit, name, false, Kind::text, 0)) return true;
    OpenFile& f = table()[unit];
    std::fseek(f.fp, 0, SEEK_END);
    f.last_write = true;
    return false;
}

bool BFOPEN(int unit, std::string_view name, int record_length, bool is_new, bool) {
    return open_stream(unit, name, is_new, Kind::sequential, record_length);
}

bool DAOPEN(int unit, std::string_view name, int record_length, bool is_new, bool) {
    if (record_length <= 0) return true;
    const std::string path = prepare(unit, name, is_new);
    OpenFile f;
    f.kind = Kind::direct;
    f.path = path;
    f.record_length = record_length;
    if (is_new) {
        FILE* fp = std::fopen(path.c_str(), "wb");
        if (!fp) return true;
        std::fclose(fp);
    } else {
        if (!file_exists(path)) return true;
        FILE* fp = std::fopen(path.c_str(), "rb");
        if (!fp) return true;
        std::fseek(fp, 0, SEEK_END);
        const long size = std::ftell(fp);
        std::fseek(fp, 0, SEEK_SET);
        if (size > 0) {
            f.records.resize(static_cast<std::size_t>(size));
            if (std::fread(f.records.data(), 1, f.records.size(), fp) != f.records.size()) {
                std::fclose(fp);
                return true;
            }
        }
        std::fclose(fp);
    }
    table()[unit] = std::move(f);
    return false;
}

bool FLCLOS(int unit, std::string_view, bool remove) {
    if (!find(unit)) return false;
    return close_entry(unit, remove);
}

FileTest FLTHER(std::string_view name) {
    const std::string path = LOGTRN(name);
    FileTest t;
    t.exists = file_exists(path);
    if (t.exists) t.full_name = path;
    return t;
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
    } else {
        if (!f.fp) io_error(f, "read");
        position_for(f, false);
        int c;
        bool any = false;
        while ((c = std::getc(f.fp)) != EOF) {
            any = true;
            if (c == '\n') break;
            line.push_back(static_cast<char>(c));
        }
        if (!any) return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++f.lines;
    return true;
}

int lines_read(int unit) {
    const OpenFile* f = find(unit);
    return f ? f->lines : 0;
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
    if (!f.fp) io_error(f, "write");
    position_for(f, true);
    if (std::fwrite(text.data(), 1, text.size(), f.fp) != text.size() || std::fputc('\n', f.fp) == EOF)
        io_error(f, "write");
}

void write_record(int unit, std::span<const uint8_t> data) {
    OpenFile& f = require(unit, "write");
    if (f.kind != Kind::sequential || !f.fp) io_error(f, "record write");
    position_for(f, true);
    RecordWriter length;
    length.u32(static_cast<uint32_t>(data.size() + 8));
    const auto& l = length.bytes();
    if (std::fwrite(l.data(), 1, 4, f.fp) != 4 ||
        (!data.empty() && std::fwrite(data.data(), 1, data.size(), f.fp) != data.size()) ||
        std::fwrite(l.data(), 1, 4, f.fp) != 4)
        io_error(f, "record write");
}

namespace {

// Reads one framed record; `problem` names what is wrong with a torn one.
RecordRead framed_record(int unit, std::vector<uint8_t>& data, const char*& problem) {
    data.clear();
    OpenFile& f = require(unit, "read");
    if (f.kind != Kind::sequential || !f.fp) io_error(f, "record read");
    position_for(f, false);
    // Short reads are the file's end unless the stream reports an error.
    auto torn = [&](const char* what) {
        if (std::ferror(f.fp)) io_error(f, "read");
        problem = what;
        return RecordRead::torn;
    };
    uint8_t head[4];
    const std::size_t got = std::fread(head, 1, 4, f.fp);
    if (got == 0) return std::ferror(f.fp) ? torn("read") : RecordRead::end;
    if (got != 4) return torn("truncated record");
    const uint32_t length = RecordReader(head).u32();
    if (length < 8) return torn("bad record length");
    // A corrupt length must not make us allocate beyond what the file holds.
    if (length > (1u << 20)) {
        const long here = std::ftell(f.fp);
        std::fseek(f.fp, 0, SEEK_END);
        const long size = std::ftell(f.fp);
        std::fseek(f.fp, here, SEEK_SET);
        if (size - here < static_cast<long>(length) - 4) return torn("truncated record");
    }
    data.resize(length - 8);
    uint8_t tail[4];
    if ((!data.empty() && std::fread(data.data(), 1, data.size(), f.fp) != data.size()) ||
        std::fread(tail, 1, 4, f.fp) != 4)
        return torn("truncated record");
    if (RecordReader(tail).u32() != length) return torn("record lengths do not match");
    return RecordRead::record;
}

}  // namespace

bool read_record(int unit, std::vector<uint8_t>& data) {
    const char* problem = "";
    const RecordRead r = framed_record(unit, data, problem);
    if (r == RecordRead::torn) io_error(*find(unit), problem);
    return r == RecordRead::record;
}

RecordRead read_framed_record(int unit, std::vector<uint8_t>& data) {
    const char* problem = "";
    return framed_record(unit, data, problem);
}

void rewind_file(int unit) {
    OpenFile& f = require(unit, "rewind");
    if (f.fp) {
        std::fflush(f.fp);
        std::rewind(f.fp);
        f.last_write = false;
    }
}

void write_direct(int unit, int record, std::span<const uint8_t> data) {
    OpenFile& f = require(unit, "write");
    if (f.kind != Kind::direct || record < 1) io_error(f, "direct write");
    const std::size_t length = static_cast<std::size_t>(f.record_length);
    const std::size_t offset = static_cast<std::size_t>(record - 1) * length;
    if (f.records.size() < offset + length) f.records.resize(offset + length, 0);
    const std::size_t n = std::min(length, data.size());
    std::memcpy(f.records.data() + offset, data.data(), n);
    if (n < length) std::memset(f.records.data() + offset + n, 0, length - n);
    f.dirty = true;
}

bool read_direct(int unit, int record, std::span<uint8_t> data) {
    OpenFile& f = require(unit, "read");
    if (f.kind != Kind::direct) io_error(f, "direct read");
    std::fill(data.begin(), data.end(), uint8_t{0});
    if (record < 1) return false;
    const std::size_t length = static_cast<std::size_t>(f.record_length);
    const std::size_t offset = static_cast<std::size_t>(record - 1) * length;
    if (offset >= f.records.size()) return false;
    const std::size_t n = std::min({length, data.size(), f.records.size() - offset});
    std::memcpy(data.data(), f.records.data() + offset, n);
    return true;
}

int direct_record_count(int unit) {
    const OpenFile& f = require(unit, "count");
    if (f.kind != Kind::direct || f.record_length <= 0) return 0;
    const std::size_t length = static_cast<std::size_t>(f.record_length);
    return static_cast<int>((f.records.size() + length - 1) / length);
}

void close_all_files() {
    std::vector<int> units;
    for (const auto& [unit, f] : table()) {
        if (f.kind != Kind::keyboard && f.kind != Kind::screen) units.push_back(unit);
    }
    for (int unit : units) close_entry(unit, false);
    std::cout.flush();
}

void reset_files() {
    for (auto& [unit, f] : table()) {
        if (f.fp) std::fclose(f.fp);
    }
    table().clear();
    console.input.reset();
    console.output = nullptr;
    console.screen_lines = nullptr;
    attach_console(5, 6);
}

void attach_console(int keyboard_unit, int screen_unit) {
    auto& t = table();
    for (auto it = t.begin(); it != t.end();) {
        if (it->second.kind == Kind::keyboard || it->second.kind == Kind::screen) it = t.erase(it);
        else ++it;
    }
    console.keyboard = keyboard_unit;
    console.screen = screen_unit;
    t[keyboard_unit].kind = Kind::keyboard;
    t[screen_unit].kind = Kind::screen;
}

void redirect_console(std::string keyboard_input, std::string* screen_output) {
    console.input = std::make_unique<std::istringstream>(std::move(keyboard_input));
    console.output = screen_output;
}

void send_screen_lines(std::function<void(std::string_view)> sink) { console.screen_lines = std::move(sink); }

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
RecordWriter& RecordWriter::f32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return u32(u);
}
RecordWriter& RecordWriter::f64(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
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
    const uint16_t u = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return static_cast<int16_t>(u);
}
uint32_t RecordReader::u32() {
    if (!take(4)) return 0;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(data_[pos_ + static_cast<std::size_t>(i)]) << (8 * i);
    pos_ += 4;
    return u;
}
int32_t RecordReader::i32() { return static_cast<int32_t>(u32()); }
float RecordReader::f32() {
    const uint32_t u = u32();
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}
double RecordReader::f64() {
    if (!take(8)) return 0;
    const uint64_t lo = u32();
    const uint64_t hi = u32();
    const uint64_t u = lo | (hi << 32);
    double v;
    std::memcpy(&v, &u, 8);
    return v;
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
