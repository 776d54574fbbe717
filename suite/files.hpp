#pragma once
// The file layer: every file of a program behind one table of small file numbers.
// Four kinds: text files, sequential binary files (each record framed by its 32-bit length
// L = data + 8 before and after), fixed-length-record (direct-access) files, and the console.
// Every name passes through logical-name translation (LOGTRN) before it is opened.
// Open and close routines return the error flag: true when the operation failed.
//
// Safe files:
// - A file opened as new is written under a temporary name beside it and renamed into place
//   when it is closed, so the old file stays whole until the new one is. A whole result (a
//   model file, a section file: see keep_only_when_closed) is renamed only by FLCLOS; a run
//   that ends any other way leaves the old file as it was. Other outputs (listings, plot
//   files) are put in place however the run ends.
// - The program's scratch files (named in its traits) are held in memory; on disk the run
//   creates a file of its own under a unique name beside the translated one, and removes it
//   when the scratch file is closed. Nothing else is ever removed.
// - An output that is a file the run already reads or writes (or one of its installation
//   files), and an input that is one of its open outputs, are refused.
// - A write that fails, at any time, is reported with the file's name and ends the run
//   abnormally; the file is left as it was.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "suite/record_codec.hpp"

namespace suite {

bool TXOPEN(int unit, std::string_view name, bool is_new, bool spare = false);
// Appending to an existing text file: its contents are copied under the temporary name and
// the new lines follow them there.
bool TXAPND(int unit, std::string_view name);
bool BFOPEN(int unit, std::string_view name, int record_length, bool is_new, bool spare = false);
bool DAOPEN(int unit, std::string_view name, int record_length, bool is_new, bool spare = false);
// Opens an existing fixed-length-record file for reading, holding at most its first `most_bytes`
// in memory: for a file that another file names (a model's point file, named in its header),
// whose size the reader knows from what it needs, so that a damaged name cannot make the run
// read a file of any size. A file read in part cannot be written; direct_file_bytes gives its
// whole size.
bool open_direct_input(int unit, std::string_view name, int record_length, std::size_t most_bytes);
// Closes a file: an output is completed and put in place, or, with `remove`, discarded. Only a
// file the run created is ever deleted: `remove` on a file that was there before just closes it.
// With `remove`, true when the run's own file is still there and could not be deleted.
bool FLCLOS(int unit, std::string_view name, bool remove);

// Marks the output open on `unit` as a whole result: it replaces the old file only when FLCLOS
// closes it; a run that ends without that leaves no trace of it.
void keep_only_when_closed(int unit);

// Closes whole results that are read together. Each is completed first; then the old file of
// the last one (the one through which readers find the others) is removed, and all are renamed
// into place in order, the last one last: no mixture of old and new files is ever readable
// under the final names.
void close_together(std::initializer_list<int> units);

struct FileTest {
    bool exists = false;
    std::string full_name;  // the file's path when it exists
};
FileTest FLTHER(std::string_view name);

// True when `name` (translated) is a file that this run already reads or writes, or one of its
// installation files: such a file may not be opened as an output.
bool in_use(std::string_view name);
// The dialogue line for such a name: " ***ERROR*** <name> is a file this run already reads or
// writes" and the bell.
std::string in_use_line(std::string_view name);
// True when the two names (translated) are one file, existing or not.
bool same_file(std::string_view a, std::string_view b);
// Why the last open failed: empty when it did not, else a few words ("No such file or directory",
// "already in use by this run", "not a regular file").
const std::string& open_failure();
// The line a dialogue shows after a refused name when open_failure() explains more than "could
// not open" does (a file in use, a file that is not a regular file); empty otherwise.
std::string open_failure_line(std::string_view name);

// 16-bit logical shift: left for count >= 0, right without sign extension otherwise.
int16_t ILS(int16_t value, int count);

bool is_open(int unit);
// Path of the open file (after translation), empty for the console or a closed unit.
std::string file_path(int unit);

// Text files and the console. read_line returns false at end of file (end of input on the
// keyboard); the line comes without its line end: a line feed, a carriage return and line
// feed, or a carriage return alone. last_line_complete tells whether the last line read from a
// file had a line end (the last line of a file cut short has none), also after end of file.
bool read_line(int unit, std::string& line);
bool last_line_complete(int unit);
void write_line(int unit, std::string_view line);
// Number of lines read so far from a text file (the line number of the last one read).
int lines_read(int unit);

// Sequential binary files. read_record returns false at end of file; a record cut short or a
// trailing length that does not match the leading one stops the program with a read-error
// message. try_read_record reports those as `damaged` and lets the caller decide.
void write_record(int unit, std::span<const uint8_t> data);
bool read_record(int unit, std::vector<uint8_t>& data);
enum class RecordRead { ok, end, damaged };
RecordRead try_read_record(int unit, std::vector<uint8_t>& data);
void rewind_file(int unit);

// Fixed-length-record files, records counted from 1. Records are held in memory and written
// at close, so an access costs no system call. read_direct returns false for a record past the
// end of the file; a short `data` is padded with zero bytes.
void write_direct(int unit, int record, std::span<const uint8_t> data);
bool read_direct(int unit, int record, std::span<uint8_t> data);
int direct_record_count(int unit);
std::size_t direct_byte_count(int unit);  // the bytes held: the file's size, unless read in part
std::uintmax_t direct_file_bytes(int unit);  // the file's whole size in bytes

namespace detail {
struct OpenFile;
// A fixed-length-record file's records as the run holds them, so that typed access reads and
// writes them in place. Valid while table_generation keeps its value.
struct DirectImage {
    OpenFile* file = nullptr;
    uint8_t* data = nullptr;
    std::size_t size = 0;   // bytes
    bool* dirty = nullptr;  // the image must be written at close
};
// The image of the fixed-length-record file open on `unit`; a unit that is not open, or a
// record length other than the file's, stops the program with an input/output error.
DirectImage direct_image(int unit, std::size_t record_length);
uint8_t* direct_record_for_write(OpenFile& f, int record);    // grows the file as needed
int direct_count(const OpenFile& f);
OpenFile& sequential_file(int unit);
void append_record(OpenFile& f, const uint8_t* framed, std::size_t bytes);
const uint8_t* next_record(OpenFile& f, std::size_t data_length);  // nullptr at end of file
// Changes whenever a file is opened or closed and whenever a fixed-length-record file grows,
// so that a view of a file's records kept between accesses knows when to look again.
extern unsigned table_generation;
}  // namespace detail

// Typed records of a fixed-length-record file open on `unit`, whose record length must be
// R::size. It refers to the unit's open file and follows it as the file grows; the unit must
// stay open while it is used.
template <BinaryRecord R> class DirectFile {
public:
    explicit DirectFile(int unit) : unit_(unit) { look(); }
    // Reads record n into `record`; false (and `record` untouched) when there is no record n.
    bool read(int n, R& record) {
        const uint8_t* p = at(n);
        if (!p) return false;
        decode(p, record);
        return true;
    }
    // Record n, or a record of zeros when there is none.
    R get(int n) {
        R record{};
        read(n, record);
        return record;
    }
    void write(int n, const R& record) {
        uint8_t* p = at(n);
        if (!p) [[unlikely]] {
            p = detail::direct_record_for_write(*image_.file, n);
            look();
        } else if (!*image_.dirty) {
            *image_.dirty = true;
        }
        encode(record, p);
    }
    int count() {
        look_again();
        return detail::direct_count(*image_.file);
    }

private:
    int unit_;
    unsigned generation_ = 0;
    detail::DirectImage image_;

    void look() {
        image_ = detail::direct_image(unit_, R::size);
        generation_ = detail::table_generation;
    }
    void look_again() {
        if (generation_ != detail::table_generation) [[unlikely]] look();
    }
    // Record n in the image, nullptr when there is none.
    uint8_t* at(int n) {
        look_again();
        if (n < 1) return nullptr;
        const std::size_t end = static_cast<std::size_t>(n) * R::size;
        if (end > image_.size) return nullptr;
        return image_.data + (end - R::size);
    }
};

// Typed records of a sequential binary file open on `unit`; every record holds R::size bytes.
template <BinaryRecord R> class SequentialFile {
public:
    explicit SequentialFile(int unit) : f_(&detail::sequential_file(unit)) {}
    void write(const R& record) {
        uint8_t framed[R::size + 8];
        codec::put_u32(framed, static_cast<uint32_t>(R::size + 8));
        encode(record, framed + 4);
        codec::put_u32(framed + 4 + R::size, static_cast<uint32_t>(R::size + 8));
        detail::append_record(*f_, framed, sizeof framed);
    }
    // False at end of file; a record of another length stops the program with a read error.
    bool read(R& record) {
        const uint8_t* p = detail::next_record(*f_, R::size);
        if (!p) return false;
        decode(p, record);
        return true;
    }

private:
    detail::OpenFile* f_;
};

// Closes every file at the end of a run: outputs are put in place, whole results that were not
// closed are discarded, scratch files removed. Returns false when a file could not be written
// (reported already).
bool close_all_files();
// Forgets every open file without writing (tests), then attaches the console units again.
void reset_files();

// The console: keyboard reads standard input, screen writes standard output, unless the
// tests redirect them to strings.
void attach_console(int keyboard_unit, int screen_unit);
void redirect_console(std::string keyboard_input, std::string* screen_output);
// Hands every screen line to `sink` as it is written (nullptr: the screen again).
void send_screen_lines(std::function<void(std::string_view)> sink);

// Tests: every write to a file whose path contains `path_part` fails as on a full disk (an
// empty text ends that).
void fail_writes_for_tests(std::string path_part);
// Tests: the removal of a file the run created whose path contains `path_part` fails, as in a
// directory the run may no longer change (an empty text ends that).
void fail_removals_for_tests(std::string path_part);

// Little-endian field packing for binary records built field by field.
class RecordWriter {
public:
    RecordWriter& i16(int16_t v);
    RecordWriter& i32(int32_t v);
    RecordWriter& u32(uint32_t v);
    RecordWriter& f32(float v);
    RecordWriter& f64(double v);
    RecordWriter& flag(bool v);                         // 4 bytes: 255 0 0 0 or 0 0 0 0
    RecordWriter& byte(uint8_t v);
    RecordWriter& text(std::string_view s, int width);  // blank padded or cut
    const std::vector<uint8_t>& bytes() const { return data_; }
    std::size_t size() const { return data_.size(); }

private:
    std::vector<uint8_t> data_;
};

// Reads fields in order; reading past the end yields zeros and clears ok().
class RecordReader {
public:
    explicit RecordReader(std::span<const uint8_t> data) : data_(data) {}
    int16_t i16();
    int32_t i32();
    uint32_t u32();
    float f32();
    double f64();
    bool flag();  // true when the first byte is not 0
    uint8_t byte();
    std::string text(int width);
    void skip(std::size_t n);
    bool ok() const { return ok_; }
    std::size_t remaining() const { return data_.size() - pos_; }

private:
    bool take(std::size_t n);
    std::span<const uint8_t> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace suite
