#pragma once
// The file layer: every file of a program behind one table of small file numbers.
// Four kinds: text files, sequential binary files (each record framed by its 32-bit length
// L = data + 8 before and after), fixed-length-record (direct-access) files, and the console.
// Every name passes through logical-name translation (LOGTRN) before it is opened.
// Open and close routines return the error flag: true when the operation failed.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace suite {

bool TXOPEN(int unit, std::string_view name, bool is_new, bool spare = false);
bool TXAPND(int unit, std::string_view name);
bool BFOPEN(int unit, std::string_view name, int record_length, bool is_new, bool spare = false);
bool DAOPEN(int unit, std::string_view name, int record_length, bool is_new, bool spare = false);
bool FLCLOS(int unit, std::string_view name, bool remove);

struct FileTest {
    bool exists = false;
    std::string full_name;  // the file's path when it exists
};
FileTest FLTHER(std::string_view name);

// 16-bit logical shift: left for count >= 0, right without sign extension otherwise.
int16_t ILS(int16_t value, int count);

bool is_open(int unit);
// Path of the open file (after translation), empty for the console or a closed unit.
std::string file_path(int unit);

// Text files and the console. read_line returns false at end of file (end of input on the
// keyboard); the line comes without its line end (a trailing carriage return is dropped too).
bool read_line(int unit, std::string& line);
void write_line(int unit, std::string_view line);
// Number of lines read so far from a text file (the line number of the last one read).
int lines_read(int unit);

// Sequential binary files. read_record returns false at end of file; a trailing length that
// does not match the leading one stops the program with a read-error message.
void write_record(int unit, std::span<const uint8_t> data);
bool read_record(int unit, std::vector<uint8_t>& data);
// read_record for a reader that refuses a badly framed file itself: a length or a record cut
// short by the end of the file, or a trailing length that does not match, gives `torn`
// instead of stopping the program. Any other read error still stops it.
enum class RecordRead { record, end, torn };
RecordRead read_framed_record(int unit, std::vector<uint8_t>& data);
void rewind_file(int unit);

// Fixed-length-record files, records counted from 1. Records are held in memory and written
// back on close, so an access costs no system call. read_direct returns false for a record
// past the end of the file; a short `data` is padded with zero bytes.
void write_direct(int unit, int record, std::span<const uint8_t> data);
bool read_direct(int unit, int record, std::span<uint8_t> data);
int direct_record_count(int unit);

// Writes back every buffer and closes every file (run at program termination).
void close_all_files();
// Forgets every open file without writing (tests), then attaches the console units again.
void reset_files();

// The console: keyboard reads standard input, screen writes standard output, unless the
// tests redirect them to strings.
void attach_console(int keyboard_unit, int screen_unit);
void redirect_console(std::string keyboard_input, std::string* screen_output);
// Hands every screen line to `sink` as it is written (nullptr: the screen again).
void send_screen_lines(std::function<void(std::string_view)> sink);

// Little-endian field packing for binary records.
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
